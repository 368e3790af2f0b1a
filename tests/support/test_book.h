#pragma once
// The small book of the tests: the base tables from data/schema.sql brought up to date by the
// program's schema upgrade, helpers to add accounts, vouchers and entries of both periods and
// statement models, and to read what is stored. The period is 1.1.2012-31.12.2012, the previous
// one 2011. The connection and the settings are reset after every test.

#include "db/database.h"
#include "platform/report/report_output.h"
#include "qt_printing.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kontava::test {

// An entry's flags and description; no description stores Null.
struct EntryFlags {
    bool opening = false;
    bool automatic = false;
    QString description{};
};

class Book {
public:
    // Builds the book and points DatabasePath and the settings of the period and the reports at it.
    Book();

    // A name of nullopt stores Null.
    qint32 addAccount(qint32 number, const std::optional<QString>& name);
    qint32 addVoucher(qint32 number, const QDate& date, const QString& description = {}, bool opening = false,
                      bool closing = false);
    // An opening-entries voucher (number 0, toAvaustosite True).
    qint32 addOpeningVoucher(const QDate& date);
    // amount as the invariant text "100.25"
    qint32 addEntry(qint32 voucherId, qint32 accountId, const QString& side, const QString& amount,
                    const EntryFlags& flags = {});

    // A previous-period voucher (toE) with the given key.
    qint32 addPreviousVoucherWithKey(qint32 key, qint32 number, const QDate& date);
    // A previous-period voucher and entries; keys are the largest plus one.
    qint32 addPreviousVoucher(qint32 number, const QDate& date, bool opening = false);
    qint32 addPreviousEntryTo(qint32 voucherId, qint32 accountId, const QString& side, const QString& amount);
    // An entry of previous-period voucher 1.
    qint32 addPreviousEntry(qint32 accountId, const QString& side, const QString& amount, bool opening);

    // A statement model (ma) and a row of it (mr); the row's flags by name.
    qint32 addModel(const QString& name, qint16 type, qint32 incomeModelId = 0);
    struct Row {
        qint32 parent = 0;
        qint32 order = 0;
        QString side = QStringLiteral("K");
        QString accounts; // mrTilit as stored
        QString formula;  // mrKaava as stored
        bool turnover = false;
        bool equation = false;
        bool profit = false;
        qint32 tlId = 0;
        QString entrySide;
    };
    qint32 addRow(qint32 modelId, const QString& text, const Row& row);
    // mrTilit of accounts: "12,15,".
    static QString ids(std::initializer_list<qint32> accounts);
    // A key of table Settings, section "KONTAVA" (added or replaced).
    void setSetting(const QString& key, const QString& value);

    // A full disk without a small disk: the program's connection when open (and any other given),
    // and every connection opened until freeDisk, may not grow the book (PRAGMA max_page_count at
    // the current size), and every row added to or changed in the vouchers, entries, templates,
    // template rows, models and model rows brings pages of ballast along, so each such write needs
    // room and fails with SQLITE_FULL (db::err::DiskFull) as on a full disk. Deletes still go
    // through. freeDisk allows the growth again and takes the ballast away.
    void fillDisk(std::initializer_list<db::Database> alsoThrough = {});
    void freeDisk(std::initializer_list<db::Database> alsoThrough = {});

    db::Database database() const;
    // SQL that the program's own layer does not run (triggers), on a connection of the test's own.
    void runBeside(const std::string& sql) const;
    // What keeps the program from writing, each until the returned function lifts it: the book
    // file made read-only, or another program holding the book's write lock (with the layer's wait
    // for a lock cut short).
    [[nodiscard]] std::function<void()> makeReadOnly() const;
    [[nodiscard]] std::function<void()> holdWriteLock() const;
    // The single value of a query (Null when there is no row).
    db::Value scalar(const QString& sql, const db::Params& params = {}) const;
    int count(const QString& table, const QString& where = {}) const;
    // Every row of a query, each value as text (amounts in invariant form, dates ISO, Null "<null>").
    std::vector<QStringList> rows(const QString& sql) const;
    // Every row of each table, in the order of its key (the first column): equal before and after
    // an action when the action wrote nothing to them.
    std::vector<std::vector<QStringList>> tableRows(const QStringList& tables) const;

    QString path;

private:
    std::vector<db::Database> programsConnection() const;
};

db::Currency eur(const char* invariantText);

// The report templates of reports/ copied into the test's program folder.
void installReportTemplates();

// The preview window and the printer of the tests: the laid-out report is kept, nothing shown.
class CapturedOutput final : public report::ReportOutput {
public:
    std::optional<QString> showPreview(std::shared_ptr<const report::PageModel> model,
                                       const report::PrintJob& job) override;
    std::optional<QString> print(const report::PageModel& model, const report::PrintJob& job) override;

    // The last report and its job; empty when none.
    std::shared_ptr<const report::PageModel> model;
    report::PrintJob job;
    int previews = 0;
    int prints = 0;
    int runs = 0; // previews and prints
    // The text dump of the last report, empty when none.
    QString dump() const;
};

// Points the program's report control at the book through the database layer and at a CapturedOutput,
// and returns that output.
std::shared_ptr<CapturedOutput> CaptureReports();

} // namespace kontava::test
