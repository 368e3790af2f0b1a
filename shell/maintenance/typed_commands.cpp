/*
 * Runs the maintenance commands typed at the database menu's prompt. MuokkaaTietokantaa asks for
 * the text, opens the shared book and hands both to RunTypedCommand. RunTypedCommand upper-cases
 * the text and looks it up whole in a fixed table of command texts, notices and delete or update
 * routines, and runs a match through RunInTransaction. Text that starts with POISTA VIENNIT goes
 * instead to DeleteAccountEntries, which parses an account number and deletes that account's
 * entries. Every path returns a Finnish notice, and a thrown error becomes a notice with its
 * number and description.
 */
#include "shell/maintenance/typed_commands.h"

#include "db/database.h"
#include "db/transaction.h"
#include "platform/prompts/prompts.h"
#include "shell/dbc.h"
#include "shell/field_values.h"
#include "shell/maintenance/maintenance_errors.h"
#include "shell/messages.h"

#include <functional>
#include <optional>

namespace kontava {
namespace {

const QString kDeleteEntries = QStringLiteral("POISTA VIENNIT");

void DeleteCurrentVouchers(db::Database& d) {
    d.Execute(QStringLiteral("DELETE FROM to"), db::Inconsistent);
    d.Execute(QStringLiteral("DELETE FROM vi"), db::Inconsistent);
}

void DeletePreviousVouchers(db::Database& d) {
    d.Execute(QStringLiteral("DELETE FROM toE"), db::Inconsistent);
    d.Execute(QStringLiteral("DELETE FROM viE"), db::Inconsistent);
}

// Models of one type (1 income statement, 2 balance sheet) with their rows.
void DeleteModels(db::Database& d, int type) {
    // The rows go first because their subquery finds the models of this type, and it would match
    // nothing once the ma rows are deleted.
    d.Execute(QStringLiteral("DELETE FROM mr WHERE mrmaID IN (SELECT maID FROM ma WHERE maTyyppi = ?)"),
              {db::Value(type)}, db::Inconsistent);
    d.Execute(QStringLiteral("DELETE FROM ma WHERE maTyyppi = ?"), {db::Value(type)}, db::Inconsistent);
}

void DeleteIncomeModels(db::Database& d) {
    DeleteModels(d, 1);
}

void DeleteBalanceModels(db::Database& d) {
    DeleteModels(d, 2);
}

void DeleteAccounts(db::Database& d) {
    d.Execute(QStringLiteral("DELETE FROM tl"), db::Inconsistent);
}

void CopyVoucherDescriptions(db::Database& d) {
    db::Recordset vouchers =
        d.OpenRecordset(QStringLiteral("SELECT toID, toSelite FROM to"), db::RecordsetType::Snapshot);
    // Each voucher's description is written onto the entries whose vitoID is its toID, and a null
    // description becomes an empty string.
    while (!vouchers.Eof()) {
        d.Execute(QStringLiteral("UPDATE vi SET viSelite = ? WHERE vitoID = ?"),
                  {db::Value(NzString(vouchers.Field(QStringLiteral("toSelite")), QString())),
                   vouchers.Field(QStringLiteral("toID"))});
        vouchers.MoveNext();
    }
    vouchers.Close();
}

// The key of the first account with this number, nothing when no account has it.
std::optional<qint64> AccountWithNumber(db::Database& d, int number) {
    db::Recordset accounts = d.OpenRecordset(QStringLiteral("SELECT tlID FROM tl WHERE tlNumero = ?"),
                                             db::RecordsetType::Snapshot, {db::Value(number)});
    std::optional<qint64> id;
    // Only the first row is read, so when several accounts share the number, the first one
    // returned wins.
    if (!accounts.Eof()) {
        id = accounts.Field(QStringLiteral("tlID")).toInt64();
    }
    accounts.Close();
    return id;
}

// A whole typed text, the notice shown when it succeeds, and the routine run on the open book.
struct Command {
    QString text;
    QString notice;
    std::function<void(db::Database&)> run;
};

const QList<Command>& commands() {
    // The table is built once, on the first call. POISTA KAIKKI runs all five deletions inside one
    // transaction.
    static const QList<Command> list = {
        {QStringLiteral("POISTA KAIKKI"), QStringLiteral("Kaikki poistettu."),
         [](db::Database& d) {
             DeleteCurrentVouchers(d);
             DeletePreviousVouchers(d);
             DeleteIncomeModels(d);
             DeleteBalanceModels(d);
             DeleteAccounts(d);
         }},
        {QStringLiteral("POISTA NYKYISET TOSITTEET"), QStringLiteral("Nykyiset tositteet poistettu."),
         DeleteCurrentVouchers},
        {QStringLiteral("POISTA EDELLISET TOSITTEET"), QStringLiteral("Edelliset tositteet poistettu."),
         DeletePreviousVouchers},
        {QStringLiteral("POISTA TULOSLASKELMAMALLIT"), QStringLiteral("Tuloslaskelmamallit poistettu."),
         DeleteIncomeModels},
        {QStringLiteral("POISTA TASEMALLIT"), QStringLiteral("Tasemallit poistettu."), DeleteBalanceModels},
        {QStringLiteral("POISTA TILIT"), QStringLiteral("Tilit poistettu."), DeleteAccounts},
        {QStringLiteral("TARKISTA SELITTEET"), QStringLiteral("Selitetekstit tarkistettu."),
         CopyVoucherDescriptions},
    };
    return list;
}

QString failedNotice(const std::exception& e) {
    return QStringLiteral("Komento ei onnistunut, tietokantaa ei muutettu.\n\nVirhe: ") + ErrorOf(e).Text();
}

QString RunInTransaction(db::Database& database, const std::function<void(db::Database&)>& run,
                         const QString& notice) {
    try {
        // The routine runs between opening the transaction and commit. When it throws, commit is
        // skipped and the error becomes the failure notice in place of the given one.
        db::Transaction transaction(database);
        run(database);
        transaction.commit();
    } catch (const std::exception& e) {
        return failedNotice(e);
    }
    return notice;
}

QString DeleteAccountEntries(db::Database& database, const QString& AccountText) {
    bool isNumber = false;
    // Leading and trailing spaces are dropped before parsing: POISTA VIENNIT 3000 arrives here as
    // " 3000" and parses to 3000. Text that is not a whole number stops here, before the book is
    // touched.
    const int number = AccountText.trimmed().toInt(&isNumber);
    if (!isNumber) {
        return QStringLiteral("Tilinumero ") + AccountText.trimmed() +
               QStringLiteral(" ei ole kelvollinen. Vientejä ei poistettu.");
    }
    try {
        db::Transaction transaction(database);
        // The account lookup and both deletions share one transaction. Returning for a missing
        // account leaves it uncommitted, with nothing deleted.
        const std::optional<qint64> id = AccountWithNumber(database, number);
        if (!id) {
            return QStringLiteral("Tiliä ") + QString::number(number) +
                   QStringLiteral(" ei löydy. Vientejä ei poistettu.");
        }
        // The entries in vi and in viE are both removed for the account's key.
        database.Execute(QStringLiteral("DELETE FROM vi WHERE vitlID = ?"), {*id});
        database.Execute(QStringLiteral("DELETE FROM viE WHERE viEtlID = ?"), {*id});
        transaction.commit();
    } catch (const std::exception& e) {
        return failedNotice(e);
    }
    return QStringLiteral("Viennit tililtä ") + AccountText + QStringLiteral(" poistettu.");
}

} // namespace

QString RunTypedCommand(db::Database& database, const QString& typed) {
    // Upper-casing makes the match ignore case, so poista tilit equals POISTA TILIT.
    const QString command = typed.toUpper();
    for (const Command& c : commands()) {
        if (command == c.text) {
            return RunInTransaction(database, c.run, c.notice);
        }
    }
    // More than one character must follow the prefix, so POISTA VIENNIT alone, or with one
    // trailing character, is reported as unknown.
    if (command.size() > kDeleteEntries.size() + 1 && command.startsWith(kDeleteEntries)) {
        return DeleteAccountEntries(database, command.mid(kDeleteEntries.size()));
    }
    return QStringLiteral("Komentoa ei löydy, tarkista komento.\n\nAntamasi komento: ") + command;
}

void MuokkaaTietokantaa() {
    // Cancel gives no value, which becomes empty and ends here like an empty answer.
    const QString typed = prompts().input(QStringLiteral("Anna Kontava komento")).value_or(QString());
    if (typed.isEmpty()) {
        return;
    }
    QString notice;
    try {
        // A failure to open the book gets its own notice, separate from the command failures that
        // RunTypedCommand reports.
        db::Database database = SharedDBC().AvaaDB();
        notice = RunTypedCommand(database, typed);
    } catch (const std::exception& e) {
        notice = QStringLiteral("Tietokantaa ei voi avata.\n\nVirhe: ") + ErrorOf(e).Text();
    }
    ShowInfo(notice);
}

} // namespace kontava
