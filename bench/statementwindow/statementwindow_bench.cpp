// kontava-statementwindowbench [VOUCHERS]: the statement window on a generated book of about 100 000
// entries (40 000 vouchers by default) with a statutory income-statement model, a balance-sheet
// model linked to it (the generator's) and a model of 300 rows: opening the window (account list and the tree
// of every model), and each statement kind computed by the statement engine and laid out by its template (not
// printed). Beside each, the raw SQLite reads of the same rows. Best of five runs.
#if __has_include("statements/statement_engine.h")
#include "bench_support.h"
#include "book_settings.h"
#include "bookgen.h"
#include "db/database.h"
#include "platform/prompts/prompts.h"
#include "platform/report/db/report_db_source.h"
#include "platform/report/report_control.h"
#include "platform/widgets/window_registry.h"
#include "raw_sqlite.h"
#include "shell/dbc.h"
#include "shell/report_access.h"
#include "shell/schema_upgrade.h"
#include "shell/settings.h"
#include "statements/statement_engine.h"
#include "statements/statement_print.h"
#include "statements/ui/frmNewTulosJaTase.h"
#define KONTAVA_HAS_ENGINE 1
#endif

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <stdexcept>

namespace {

using namespace kontava;

using bench::bestOfFive;
using bench::rawRows;

// Messages go to standard error: nothing may wait for a click here.
class PrintedPrompts final : public Prompts {
public:
    void message(MessageIcon, const QString& text) override {
        std::fprintf(stderr, "viesti: %s\n", qPrintable(text));
    }
    Answer question(const QString& text, MessageIcon) override {
        std::fprintf(stderr, "kysymys: %s\n", qPrintable(text));
        return Answer::No;
    }
    std::optional<QString> input(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> openFile(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<PrinterChoice> choosePrinter(const PrinterChoice&) override { return std::nullopt; }

protected:
    std::optional<QString> saveFileDialog(const FileDialogOptions&) override { return std::nullopt; }
};

// The tables of the models and the work tables, as the program's schema has them, for a
// generated book that lacks them.
void addStatementTables(db::Database& book) {
    QFile file(QStringLiteral(KONTAVA_SOURCE_DIR "/data/schema.sql"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read data/schema.sql");
    }
    const QString schema = QString::fromUtf8(file.readAll());
    for (const char* table : {"ma", "mr", "tula", "tase"}) {
        if (book.HasTable(QString::fromLatin1(table))) {
            continue;
        }
        const QRegularExpression create(
            QStringLiteral("CREATE TABLE %1 \\(.*?\\n\\);").arg(QLatin1String(table)),
            QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = create.match(schema);
        if (!m.hasMatch()) {
            throw std::runtime_error(std::string("no CREATE TABLE in schema.sql for ") + table);
        }
        QString ddl = m.captured(0);
        ddl.remove(QRegularExpression(QStringLiteral("--[^\\n]*")));
        book.Execute(ddl.chopped(1));
    }
    book.RefreshTableDefs();
}

qint32 insertModel(db::Database& book, const QString& name, int type, qint32 incomeModel) {
    book.Execute(
        QStringLiteral("INSERT INTO ma (maNimi, maTyyppi, maSuojattu, maTulosMaID) VALUES (?, ?, 0, ?)"),
        {name, type, incomeModel});
    return book.OpenRecordset(QStringLiteral("SELECT MAX(maID) FROM ma")).Field(0).toLong();
}

qint32 insertRow(db::Database& book, qint32 model, qint32 parent, int order, const QString& text,
                 const QString& side, const QString& accounts, bool turnover = false, bool profit = false,
                 const QString& formula = {}) {
    book.Execute(
        QStringLiteral("INSERT INTO mr (mrmaID, mrBelongsToGroup, mrGroupOrder, mrTeksti, mrSaldoPuoli, "
                       "mrTilit, mrKaava, mrIsLiikevaihto, mrIsEquation, mrIsVoitto, mrtlID, mrviTyyppi) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '')"),
        {model, parent, order, text, side, accounts, formula, turnover, !formula.isEmpty(), profit});
    return book.OpenRecordset(QStringLiteral("SELECT MAX(mrID) FROM mr")).Field(0).toLong();
}

// The ids of the accounts numbered from..to, as a stored account list.
QString accountList(db::Database& book, int from, int to) {
    QString list;
    db::Recordset rs = book.OpenRecordset(
        QStringLiteral("SELECT tlID FROM tl WHERE tlNumero >= ? AND tlNumero <= ? ORDER BY tlNumero"),
        db::RecordsetType::ForwardOnly, {from, to});
    for (; !rs.Eof(); rs.MoveNext()) {
        list += QString::number(rs.Field(0).toLong()) + QLatin1Char(',');
    }
    return list;
}

// The generated book's statutory models (1 the income statement, 2 the balance sheet linked to
// it) and, beside them, a model of 300 rows for the tree.
void addLargeModel(db::Database& book) {
    // A model of 300 rows: 30 groups of 9 leaves and 30 sub-groups.
    const qint32 big = insertModel(book, QStringLiteral("Suuri malli"), 1, 0);
    for (int g = 0; g < 30; ++g) {
        const qint32 group =
            insertRow(book, big, 0, g, QStringLiteral("Ryhmä %1").arg(g + 1), QStringLiteral("K"), {});
        const qint32 sub =
            insertRow(book, big, group, 0, QStringLiteral("Alaryhmä %1").arg(g + 1), QStringLiteral("K"), {});
        for (int r = 0; r < 8; ++r) {
            insertRow(book, big, r < 4 ? sub : group, r + 1,
                      QStringLiteral("Rivi %1.%2").arg(g + 1).arg(r + 1), QStringLiteral("K"),
                      accountList(book, 3000 + (g * 8 + r) % 100 * 10, 3000 + (g * 8 + r) % 100 * 10));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    const int vouchers = argc > 1 ? std::atoi(argv[1]) : 40000;
    QTemporaryDir dir;
    qputenv("KONTAVA_INI_DIR", QFile::encodeName(dir.path()));
    const QString path = dir.filePath(QStringLiteral("suuri.mdb"));
    const qint64 entries = bench::generateBook(path, {vouchers, 200});

    PrintedPrompts printed;
    setPrompts(&printed);
    test::PointSettingsAtBook(path, QStringLiteral("Suuri Yhdistys ry"), 2024);
    SettingsState& s = Settings();
    db::Database book = SharedDBC().AvaaDB();
    addStatementTables(book);
    UpdateDatabase(book);
    addLargeModel(book);
    // The generator's statutory models and the balance sheet's profit account.
    const qint32 incomeModel = 1;
    const qint32 balanceModel = 2;
    s.ProfitAccountID =
        book.OpenRecordset(QStringLiteral("SELECT setString FROM Settings WHERE setKey = 'VoittoTaseella'"))
            .Field(0)
            .toString()
            .toInt();

    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    std::printf("book: %lld entries of the current period, %d accounts, %lld model rows\n",
                static_cast<long long>(entries), 200,
                static_cast<long long>(rawRows(raw, "SELECT mrID FROM mr")));
    std::printf("%-44s %8s %10s %10s %9s\n", "what (ms, best of five)", "rows", "kontava", "raw", "aim");

    // The window's load: the account list and the tree of every model.
    // Built, shown and painted once, as the main window's button opens it.
    const double open = bestOfFive([] {
        auto* window = new frmNewTulosJaTase();
        window->show();
        QApplication::processEvents();
        delete window;
    });
    const double rawTree = bestOfFive([raw] {
        rawRows(raw, "SELECT tlID, tlNumero, tlNimi FROM tl ORDER BY tlNumero");
        rawRows(raw, "SELECT maID, maTyyppi, maNimi FROM ma ORDER BY maTyyppi, maNimi");
        rawRows(raw, "SELECT mrID, mrmaID, mrBelongsToGroup, mrTeksti FROM mr ORDER BY mrGroupOrder, mrID");
    });
    bench::printFigure(44, "open: account list and tree of all models", rawRows(raw, "SELECT mrID FROM mr"),
                       open, rawTree, 300);

#ifdef KONTAVA_HAS_ENGINE
    MainReportControl().setDataSource(std::make_shared<report::DatabaseDataSource>());
    const QDate start(2024, 1, 1);
    const QDate end(2024, 12, 31);
    const auto run = [&](bool balance, bool wide) {
        statements::StatementEngine engine(book, statements::PeriodFromSettings(), s.ProfitAccountID);
        statements::StatementOptions options;
        options.perAccount = true;
        engine.setOptions(options);
        engine.setTurnoverNotice(false);
        const statements::Outcome out = balance ? engine.RunBalanceSheet(balanceModel, start, end)
                                                : engine.RunIncomeStatement(incomeModel, start, end);
        if (!out.ok) {
            throw std::runtime_error(out.messages.join(QLatin1Char(' ')).toStdString());
        }
        statements::StatementPrint print;
        print.balanceSheet = balance;
        print.wide = wide;
        print.start = start;
        print.end = end;
        statements::SetPrintPeriod(print, statements::PeriodFromSettings());
        print.associationName = s.AssociationName;
        statements::PrepareStatementPrint(MainReportControl(), print);
        const report::PageModel pages = MainReportControl().layout();
        (void)pages;
    };
    const double rawSums = bestOfFive([raw] {
        rawRows(raw, "SELECT vitlID, viTyyppi, SUM(viArvo) FROM vi GROUP BY vitlID, viTyyppi");
        rawRows(raw, "SELECT viEtlID, viETyyppi, SUM(viEArvo) FROM viE GROUP BY viEtlID, viETyyppi");
    });
    for (const auto& [balance, wide, name] :
         {std::tuple{false, true, "income statement, extensive, per account"},
          std::tuple{false, false, "income statement, concise, per account"},
          std::tuple{true, true, "balance sheet, extensive, per account"},
          std::tuple{true, false, "balance sheet, concise, per account"}}) {
        const double ms = bestOfFive([&] { run(balance, wide); });
        const qint64 lines = rawRows(raw, balance ? "SELECT * FROM tase" : "SELECT * FROM tula");
        bench::printFigure(44, name, lines, ms, rawSums, 1000);
    }
#else
    std::printf("statement runs: the statement engine is not in this tree\n");
#endif
    sqlite3_close(raw);
    setPrompts(nullptr);
    return 0;
}
