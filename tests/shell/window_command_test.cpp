// The one wrapper of the windows' commands: each wording of each kind of failure, as the user sees
// it, and what the wrapper does around the message.
#include "db/errors.h"
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/report/report_error.h"
#include "shell/dialogs/window_command.h"
#include "shell/settings.h"

#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace kontava;

namespace {

// A book error with its number and text, which the wordings below tell as "3000" and "levy
// täynnä".
const std::function<void()> kBookFails = [] { throw db::DbError(3000, QStringLiteral("levy täynnä")); };
const std::function<void()> kOtherFails = [] { throw std::runtime_error("muisti loppui"); };
// A thrown value of no exception type, which every wording tells as "tuntematon virhe".
const std::function<void()> kUnknownFails = [] { throw 42; };
const std::function<void()> kReportFails = [] {
    // A report error carrying its own number and message; the accounts wording shows that message
    // bare.
    throw report::ReportException({20515, QStringLiteral("Raportin tulostus epäonnistui.")});
};

// One row of the table. The wording is built by a function called once per row. told is the exact
// text of the single message expected, and icon defaults to Information for the rows that name
// none.
struct WordingCase {
    const char* name;
    std::function<FailureWording()> wording;
    std::function<void()> command;
    QString told;
    MessageIcon icon = MessageIcon::Information;
};

TEST(WindowCommand, EachWordingTellsEachKindOfFailureAsTheWindowsDo) {
    // With this lead, NumberAndText tells the number, " / " and the text, using 0 as the number of
    // a failure that has none, e.g. "Odottamaton virhe: 0 / muisti loppui".
    const QString slash = QStringLiteral("Odottamaton virhe: ");
    const QString check = QStringLiteral("Tarkista tietokanta asetukset asetusikkunasta!");
    // With "\r\n" as separator and the Critical icon, the number and the text go on separate
    // lines, e.g. "Virhe: 3000\r\nlevy täynnä".
    const auto saved = [] {
        return FailureWording::NumberAndText(QStringLiteral("Virhe: "), QStringLiteral("\r\n"),
                                             MessageIcon::Critical);
    };
    // The tail is appended after the failure's text, so the unknown failure reads "...virhe:
    // tuntematon virhe\n\nasenna tulostin".
    const auto fonts = [] {
        return FailureWording::Lead(QStringLiteral("Fonttien latauksessa tapahtui virhe: "),
                                    MessageIcon::Information, QStringLiteral("\n\nasenna tulostin"));
    };
    // Across the rows, Numbered tells a book error as "Tietokantavirhe <number>: " and anything
    // else as "Odottamaton virhe: ". Accounts drops the number and tells a report error's message
    // alone. CheckSettings joins the check text, the given separator (a bare "\n" when none is
    // given) and the failure's text.
    const std::vector<WordingCase> cases = {
        {"numbered, book", FailureWording::Numbered, kBookFails,
         QStringLiteral("Tietokantavirhe 3000: levy täynnä")},
        {"numbered, other", FailureWording::Numbered, kOtherFails,
         QStringLiteral("Odottamaton virhe: muisti loppui")},
        {"numbered, unknown", FailureWording::Numbered, kUnknownFails,
         QStringLiteral("Odottamaton virhe: tuntematon virhe")},
        {"main window, book", [&] { return FailureWording::NumberAndText(slash); }, kBookFails,
         QStringLiteral("Odottamaton virhe: 3000 / levy täynnä")},
        {"main window, other", [&] { return FailureWording::NumberAndText(slash); }, kOtherFails,
         QStringLiteral("Odottamaton virhe: 0 / muisti loppui")},
        {"main window, unknown", [&] { return FailureWording::NumberAndText(slash); }, kUnknownFails,
         QStringLiteral("Odottamaton virhe: 0 / tuntematon virhe")},
        {"saving a model, book", saved, kBookFails, QStringLiteral("Virhe: 3000\r\nlevy täynnä"),
         MessageIcon::Critical},
        {"saving a model, unknown", saved, kUnknownFails, QStringLiteral("Virhe: 0\r\ntuntematon virhe"),
         MessageIcon::Critical},
        {"accounts, book", FailureWording::Accounts, kBookFails,
         QStringLiteral("Tietokantavirhe: levy täynnä")},
        {"accounts, report", FailureWording::Accounts, kReportFails,
         QStringLiteral("Raportin tulostus epäonnistui.")},
        {"accounts, other", FailureWording::Accounts, kOtherFails,
         QStringLiteral("Tapahtui virhe: muisti loppui")},
        {"accounts, unknown", FailureWording::Accounts, kUnknownFails,
         QStringLiteral("Tapahtui virhe: tuntematon virhe")},
        {"lead, book", [] { return FailureWording::Lead(QStringLiteral("Tositehaku epäonnistui: ")); },
         kBookFails, QStringLiteral("Tositehaku epäonnistui: levy täynnä")},
        {"lead, other, plain box",
         [] { return FailureWording::Lead(QStringLiteral("Tapahtui virhe: "), MessageIcon::None); },
         kOtherFails, QStringLiteral("Tapahtui virhe: muisti loppui"), MessageIcon::None},
        {"lead with a tail, unknown", fonts, kUnknownFails,
         QStringLiteral("Fonttien latauksessa tapahtui virhe: tuntematon virhe\n\nasenna tulostin")},
        {"settings, book", [] { return FailureWording::CheckSettings(QStringLiteral("\r\n")); }, kBookFails,
         check + QStringLiteral("\r\nlevy täynnä")},
        {"settings, other", [] { return FailureWording::CheckSettings(); }, kOtherFails,
         check + QStringLiteral("\nmuisti loppui")},
    };
    for (const WordingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new ScriptedPrompts for each row keeps shown() to that row's messages, so the count of
        // exactly one is per row.
        ScriptedPrompts prompts;
        // A command that throws makes RunWindowCommand return false after telling the failure.
        EXPECT_FALSE(RunWindowCommand(c.wording(), c.command));
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_EQ(prompts.shown()[0].text, c.told);
        EXPECT_EQ(prompts.shown()[0].icon, c.icon);
    }
}

// Regression: a failed statement's text was shown with the statement itself appended. The window
// tells the book's words; the statements go to the log.
TEST(WindowCommand, AFailedStatementIsToldWithoutItsSqlAndLoggedWithIt) {
    // The handler must be a lambda without captures to convert to a QtMessageHandler function
    // pointer, so the lines go to a static list. The list is cleared because a static keeps lines
    // from earlier runs.
    static QStringList logged;
    logged.clear();
    // The previous handler is kept and reinstalled right after the command, so only the wrapper's
    // line for this failure is collected.
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });
    ScriptedPrompts prompts;
    EXPECT_FALSE(RunWindowCommand(FailureWording::Numbered(), [] {
        // The error carries, besides its number and text, the statement as written and the
        // engine's expanded statement. The message shows only "3026: Levy on täynnä", while the
        // one log line adds both statements as [SQL: ...] and [SQLite: ...].
        throw db::DbError(db::err::DiskFull, QStringLiteral("Levy on täynnä"),
                          QStringLiteral("INSERT INTO vi (viArvo) VALUES (?)"), 13,
                          QStringLiteral("INSERT INTO vi (viArvo) VALUES (?1)"));
    }));
    qInstallMessageHandler(before);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tietokantavirhe 3026: Levy on täynnä")});
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged[0],
              QStringLiteral("Kontava: a window's command failed: 3026: Levy on täynnä [SQL: INSERT "
                             "INTO vi (viArvo) VALUES (?)] [SQLite: INSERT INTO vi (viArvo) VALUES "
                             "(?1)]"));
}

TEST(WindowCommand, ACommandThatRunsThroughTellsNothingAndNeedsNoPuttingBack) {
    ScriptedPrompts prompts;
    bool ran = false;
    bool putBack = false;
    // On success the wrapper returns true, shows nothing and never calls the third function, the
    // one that puts the window back.
    EXPECT_TRUE(RunWindowCommand(
        FailureWording::Numbered(), [&ran] { ran = true; }, [&putBack] { putBack = true; }));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(putBack);
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST(WindowCommand, TheWindowIsPutBackBeforeTheFailureIsTold) {
    ScriptedPrompts prompts;
    // It stays -1 if the putting-back function is never called; 0 shows that it ran before any
    // message was shown.
    qsizetype toldWhenPutBack = -1;
    EXPECT_FALSE(RunWindowCommand(FailureWording::Numbered(), kUnknownFails,
                                  [&] { toldWhenPutBack = prompts.shown().size(); }));
    EXPECT_EQ(toldWhenPutBack, 0);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Odottamaton virhe: tuntematon virhe")});
}

TEST(WindowCommand, AWindowWithoutABookOrWithAFailingReadTellsSoAndCloses) {
    // stays is both what ReadBookOrClose returns and whether the window is still visible after it.
    // A false result has also hidden the window.
    struct Case {
        const char* name;
        QString path;
        std::function<void()> read;
        QString told;
        bool stays;
    };
    // A path of "unknown" or an empty path counts as no book and tells the check text alone. A
    // failing read adds the separator passed in and the failure's text.
    const QString check = QStringLiteral("Tarkista tietokanta asetukset asetusikkunasta!");
    const std::vector<Case> cases = {
        {"no book", QStringLiteral("unknown"), [] {}, check, false},
        {"no book set", QString(), [] {}, check, false},
        {"failing read", QStringLiteral("kirja.kdb"), kOtherFails,
         check + QStringLiteral("\r\nmuisti loppui"), false},
        {"read", QStringLiteral("kirja.kdb"), [] {}, QString(), true},
        // Another program's lock waited out (the engine's busy code) is told as such.
        {"locked by another program", QStringLiteral("kirja.kdb"),
         [] { throw db::DbError(db::err::Locked, QStringLiteral("Tietokanta on lukittu"), {}, 5); },
         QStringLiteral("Tietokanta on toisen ohjelman käytössä, eikä Kontava voi avata sitä. Sulje muut "
                        "tietokantaa käyttävät ohjelmat ja käynnistä Kontava uudelleen.\nkirja.kdb"),
         false},
        // A change that waited for another program's write lock: nothing was stored, try again.
        {"change met another program's write", QStringLiteral("kirja.kdb"),
         [] {
             // The same lock code with a statement attached tells that nothing was stored, rather
             // than that the book could not be opened. The text is followed by "\n" and the book's
             // path.
             throw db::DbError(db::err::Locked, QStringLiteral("Tietokanta on lukittu"),
                               QStringLiteral("INSERT INTO to (toNumero) VALUES (1)"), 5);
         },
         QStringLiteral(
             "Muutosta ei voitu tallentaa, koska toinen ohjelma kirjoittaa parhaillaan tietokantaan. "
             "Mitään ei tallennettu. Yritä uudelleen.\nkirja.kdb"),
         false},
        // Another window of this program fails at once, with no engine code: told as before.
        {"held by another window", QStringLiteral("kirja.kdb"),
         [] { throw db::DbError(db::err::Locked, QStringLiteral("varattu")); },
         check + QStringLiteral("\r\nvarattu"), false},
    };
    // Each row overwrites the shared settings' database path, so the value is saved here and
    // restored after the loop.
    const QString before = Settings().DatabasePath;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompts prompts;
        Settings().DatabasePath = c.path;
        QWidget window;
        // The window is shown first, so that isVisible afterwards tells whether ReadBookOrClose
        // closed it.
        window.show();
        EXPECT_EQ(ReadBookOrClose(&window, QStringLiteral("\r\n"), c.read), c.stays);
        EXPECT_EQ(window.isVisible(), c.stays);
        EXPECT_EQ(prompts.texts(), c.told.isEmpty() ? QStringList{} : QStringList{c.told});
    }
    Settings().DatabasePath = before;
}

} // namespace
