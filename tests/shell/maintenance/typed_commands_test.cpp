// The typed commands of the database menu on a copy of the demonstration book.
#include "db/database.h"
#include "maintenance_fixture.h"
#include "shell/dbc.h"
#include "shell/maintenance/typed_commands.h"
#include "shell/settings.h"

#include <QMap>

using namespace kontava;
using namespace kontava::test;

namespace {

// Row counts of the tables the commands touch, and of two they must not touch.
QMap<QString, qint64> counts(const QString& book) {
    // The counts are keyed by table name, so before and after can be compared entry by entry.
    QMap<QString, qint64> n;
    for (const char* table : {"to", "vi", "toE", "viE", "tl", "mr", "Settings"}) {
        n[QString::fromLatin1(table)] =
            number(book, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QString::fromLatin1(table)));
    }
    // ma is split by maTyyppi, and mr by the type of its model, because income models and balance
    // models are removed by separate commands.
    n[QStringLiteral("ma1")] = number(book, QStringLiteral("SELECT COUNT(*) FROM ma WHERE maTyyppi = 1"));
    n[QStringLiteral("ma2")] = number(book, QStringLiteral("SELECT COUNT(*) FROM ma WHERE maTyyppi = 2"));
    n[QStringLiteral("mr1")] = number(
        book,
        QStringLiteral("SELECT COUNT(*) FROM mr WHERE mrmaID IN (SELECT maID FROM ma WHERE maTyyppi = 1)"));
    n[QStringLiteral("mr2")] = number(
        book,
        QStringLiteral("SELECT COUNT(*) FROM mr WHERE mrmaID IN (SELECT maID FROM ma WHERE maTyyppi = 2)"));
    return n;
}

class TypedCommandsTest : public MaintenanceTest {
protected:
    // Each test starts from the demonstration book and records its counts before any command runs.
    void SetUp() override {
        MaintenanceTest::SetUp();
        book = useDemoBook();
        before = counts(book);
    }

    // Opens the shared connection and hands it to RunTypedCommand, returning the notice text the
    // command produces.
    QString run(const QString& typed) {
        db::Database database = SharedDBC().AvaaDB();
        return RunTypedCommand(database, typed);
    }

    QString book;
    QMap<QString, qint64> before;
};

struct EmptyingCase {
    const char* typed;
    const char* notice;
    QStringList emptied; // the counts that drop to 0; all others stay
};

TEST_F(TypedCommandsTest, EachCommandEmptiesItsTablesAndNoOthers) {
    const QList<EmptyingCase> cases = {
        {"POISTA KAIKKI",
         "Kaikki poistettu.",
         {"to", "vi", "toE", "viE", "tl", "mr", "ma1", "ma2", "mr1", "mr2"}},
        {"POISTA NYKYISET TOSITTEET", "Nykyiset tositteet poistettu.", {"to", "vi"}},
        {"poista edelliset tositteet", "Edelliset tositteet poistettu.", {"toE", "viE"}},
        {"POISTA TULOSLASKELMAMALLIT", "Tuloslaskelmamallit poistettu.", {"ma1", "mr1"}},
        {"Poista Tasemallit", "Tasemallit poistettu.", {"ma2", "mr2"}},
        {"poista tilit", "Tilit poistettu.", {"tl"}},
    };
    // These tables must hold rows to begin with, or emptying them would prove nothing.
    ASSERT_GT(before["vi"], 0);
    ASSERT_GT(before["viE"], 0);
    ASSERT_GT(before["mr1"], 0);
    ASSERT_GT(before["mr2"], 0);
    for (const EmptyingCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // The connection is closed and demo1.mdb is copied over the book, so no case sees the
        // deletions of an earlier one.
        SharedDBC().SuljeDB();
        bookCopy(QStringLiteral("demo1.mdb"), book);
        // The mixed-case commands show that commands are matched regardless of letter case.
        EXPECT_EQ(run(QString::fromUtf8(c.typed)), QString::fromUtf8(c.notice));
        const QMap<QString, qint64> after = counts(book);
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (c.emptied.contains(it.key())) {
                EXPECT_EQ(after[it.key()], 0) << it.key().toStdString();
            } else if (it.key() != QLatin1String("mr")) {
                EXPECT_EQ(after[it.key()], it.value()) << it.key().toStdString();
            }
        }
    }
}

TEST_F(TypedCommandsTest, ABalanceModelStaysWhenItsIncomeModelIsRemoved) {
    // The precondition is that one balance model points through maTulosMaID to an income model.
    // Removing the income models must still leave that balance model and its rows.
    ASSERT_EQ(number(book, QStringLiteral("SELECT COUNT(*) FROM ma b JOIN ma t ON b.maTulosMaID = t.maID "
                                          "WHERE b.maTyyppi = 2 AND t.maTyyppi = 1")),
              1)
        << "the demonstration book links its balance sheet to its income statement";
    EXPECT_EQ(run(QStringLiteral("POISTA TULOSLASKELMAMALLIT")),
              QStringLiteral("Tuloslaskelmamallit poistettu."));
    EXPECT_EQ(counts(book)["ma2"], before["ma2"]);
    EXPECT_EQ(counts(book)["mr2"], before["mr2"]);
}

TEST_F(TypedCommandsTest, AnUnknownCommandSaysSoAndChangesNothing) {
    const QString contents = bookContents(book);
    // A trailing space, an unknown verb, a run-together suffix and a stray letter are each
    // rejected as a whole. The notice repeats the command in upper case.
    for (const char* typed : {"POISTA TILIT ", "TYHJENNÄ KAIKKI", "POISTA VIENNIT5", "x"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(run(QString::fromUtf8(typed)),
                  QStringLiteral("Komentoa ei löydy, tarkista komento.\n\nAntamasi komento: ") +
                      QString::fromUtf8(typed).toUpper());
    }
    // The connection is closed before the file is read, so the comparison sees the book as
    // written.
    SharedDBC().SuljeDB();
    EXPECT_EQ(bookContents(book), contents);
}

TEST_F(TypedCommandsTest, CheckingDescriptionsCopiesEachVoucherTextOntoItsEntries) {
    // Voucher 9001 has a text containing quote marks and voucher 9002 has a NULL text. Their
    // entries start with different texts.
    exec(book,
         QStringLiteral(
             "INSERT INTO \"to\" (toID, toNumero, toPvm, toSelite) VALUES "
             "(9001, 901, '2024-03-01', 'Kahvi ''Paulig'' ja pulla'), (9002, 902, '2024-03-02', NULL)"));
    exec(book,
         QStringLiteral("INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite) VALUES "
                        "(9001, 1, 'D', 5, 'vanha'), (9001, 2, 'K', 5, NULL), (9002, 1, 'D', 7, 'vanha')"));
    EXPECT_EQ(run(QStringLiteral("tarkista selitteet")), QStringLiteral("Selitetekstit tarkistettu."));
    SharedDBC().SuljeDB();
    // Both entries of 9001 get the voucher text with its quotes intact, and the entry of 9002 gets
    // an empty string for the NULL text.
    EXPECT_EQ(
        number(book,
               QStringLiteral(
                   "SELECT COUNT(*) FROM vi WHERE vitoID = 9001 AND viSelite = 'Kahvi ''Paulig'' ja pulla'")),
        2);
    EXPECT_EQ(number(book, QStringLiteral("SELECT COUNT(*) FROM vi WHERE vitoID = 9002 AND viSelite = ''")),
              1);
    // No entry anywhere in the book differs from its voucher's text, with NULL and empty treated
    // as equal.
    EXPECT_EQ(number(book, QStringLiteral("SELECT COUNT(*) FROM vi v JOIN \"to\" t ON v.vitoID = t.toID "
                                          "WHERE IFNULL(v.viSelite, '') <> IFNULL(t.toSelite, '')")),
              0);
}

TEST_F(TypedCommandsTest, DeletingEntriesRemovesOneAccountsEntriesFromBothPeriods) {
    // Account 45 has entries in both periods; account 46 too, and keeps them.
    exec(book,
         QStringLiteral(
             "INSERT INTO tl (tlID, tlNumero, tlNimi) VALUES (9045, 45, 'Testi'), (9046, 46, 'Toinen')"));
    exec(book,
         QStringLiteral(
             "INSERT INTO vi (vitoID, vitlID, viArvo) VALUES (1, 9045, 1), (1, 9045, 2), (1, 9046, 3)"));
    exec(book, QStringLiteral("INSERT INTO viE (viEID, viEtoID, viEtlID, viEArvo) VALUES "
                              "(90001, 1, 9045, 1), (90002, 1, 9045, 2), (90003, 1, 9046, 3)"));
    const qint64 vouchers = before["to"];

    // The notice keeps the text after VIENNIT as typed, so " 45" gives two spaces and "46", typed
    // without a space, gives one.
    EXPECT_EQ(run(QStringLiteral("POISTA VIENNIT 45")), QStringLiteral("Viennit tililtä  45 poistettu."));
    SharedDBC().SuljeDB();
    EXPECT_EQ(number(book, QStringLiteral("SELECT COUNT(*) FROM vi WHERE vitlID = 9045")), 0);
    EXPECT_EQ(number(book, QStringLiteral("SELECT COUNT(*) FROM viE WHERE viEtlID = 9045")), 0);
    EXPECT_EQ(number(book, QStringLiteral("SELECT COUNT(*) FROM vi WHERE vitlID = 9046")), 1);
    EXPECT_EQ(number(book, QStringLiteral("SELECT COUNT(*) FROM viE WHERE viEtlID = 9046")), 1);
    // Only the entries go: the account row and every voucher remain.
    EXPECT_EQ(number(book, QStringLiteral("SELECT COUNT(*) FROM tl WHERE tlID = 9045")), 1);
    EXPECT_EQ(number(book, QStringLiteral("SELECT COUNT(*) FROM \"to\"")), vouchers);

    EXPECT_EQ(run(QStringLiteral("POISTA VIENNIT46")), QStringLiteral("Viennit tililtä 46 poistettu."));
    SharedDBC().SuljeDB();
    EXPECT_EQ(number(book, QStringLiteral("SELECT COUNT(*) FROM vi WHERE vitlID = 9046")), 0);
}

TEST_F(TypedCommandsTest, DeletingEntriesOfAnAccountThatIsNotThereSaysSoAndDeletesNothing) {
    // Regression: a number no account has was reported as deleted.
    const QString contents = bookContents(book);
    // A missing number and a non-numeric name get different notices. The name is shown in upper
    // case, and the file stays unchanged.
    EXPECT_EQ(run(QStringLiteral("POISTA VIENNIT 99999")),
              QStringLiteral("Tiliä 99999 ei löydy. Vientejä ei poistettu."));
    EXPECT_EQ(run(QStringLiteral("POISTA VIENNIT kassa")),
              QStringLiteral("Tilinumero KASSA ei ole kelvollinen. Vientejä ei poistettu."));
    SharedDBC().SuljeDB();
    EXPECT_EQ(bookContents(book), contents);
}

TEST_F(TypedCommandsTest, ACommandThatFailsHalfWayLeavesTheBookAsItWas) {
    // Regression: the statements ran one by one, so a failure kept the deletions made before it.
    // The accounts are deleted last; a trigger refuses that.
    exec(book,
         QStringLiteral(
             "CREATE TRIGGER keep_accounts BEFORE DELETE ON tl BEGIN SELECT RAISE(ABORT, 'estetty'); END"));
    const QString contents = bookContents(book);
    const QString notice = run(QStringLiteral("POISTA KAIKKI"));
    EXPECT_TRUE(
        notice.startsWith(QStringLiteral("Komento ei onnistunut, tietokantaa ei muutettu.\n\nVirhe: ")))
        << notice.toStdString();
    SharedDBC().SuljeDB();
    // Unchanged contents mean the earlier deletions were rolled back together with the failed one.
    EXPECT_EQ(bookContents(book), contents);
    // The connection is usable afterwards: no transaction was left open.
    EXPECT_EQ(run(QStringLiteral("POISTA NYKYISET TOSITTEET")),
              QStringLiteral("Nykyiset tositteet poistettu."));
}

TEST_F(TypedCommandsTest, TheMenuCommandAsksRunsAndTellsOnTheSharedBook) {
    // The fake prompt answers the input box with the command. MuokkaaTietokantaa then shows the
    // input box and the notice, in that order.
    prompts.answerInput(QStringLiteral("poista tilit"));
    MuokkaaTietokantaa();
    ASSERT_EQ(prompts.shown().size(), 2);
    EXPECT_EQ(prompts.shown()[0].kind, PromptKind::Input);
    EXPECT_EQ(prompts.shown()[0].text, QStringLiteral("Anna Kontava komento"));
    EXPECT_EQ(prompts.shown()[0].title, QStringLiteral("Kontava"));
    EXPECT_EQ(prompts.shown()[1].text, QStringLiteral("Tilit poistettu."));
    EXPECT_TRUE(SharedDBC().IsOpen()); // the connection stays open
    SharedDBC().SuljeDB();
    EXPECT_EQ(number(book, QStringLiteral("SELECT COUNT(*) FROM tl")), 0);
}

TEST_F(TypedCommandsTest, AnEmptyAnswerOrCancelDoesNothing) {
    const QString contents = bookContents(book);
    // The first call gets an empty answer and the second a cancel. Neither runs a command or shows
    // a notice.
    prompts.answerInput(QString()).cancel(PromptKind::Input);
    MuokkaaTietokantaa();
    MuokkaaTietokantaa();
    EXPECT_EQ(prompts.shown().size(), 2); // the two input boxes, no notice
    SharedDBC().SuljeDB();
    EXPECT_EQ(bookContents(book), contents);
}

} // namespace
