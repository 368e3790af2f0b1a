// New books from the templates and from the book in use.
#include "db/database.h"
#include "maintenance_fixture.h"
#include "raw_book.h"
#include "shell/dbc.h"
#include "shell/maintenance/database_templates.h"
#include "shell/maintenance/typed_commands.h"
#include "shell/settings.h"
#include "shell/windows_closer.h"
#include "test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fstream>
#include <ovsetts/IniFiles.h>

using namespace kontava;
using namespace kontava::test;

namespace {

// The three texts below are compared whole against what the fake prompts recorded, so any change
// of wording in the commands must be made here too; kNamePrompt is the name question, which a
// template run shows second, after the template's notice.
const QString kNamePrompt = QStringLiteral("Anna uudelle tietokannalle nimi (max. 8 kirjainta).");
// Shown only after the template or book was copied and the new path stored; the test with the
// settings file that cannot be written checks that it is absent there.
const QString kCopied = QStringLiteral(
    "Mallitietokanta on kopioitu ja se tulee käyttöön, kun Kontava seuraavan kerran käynnistetään.");
// Several tests require this to be the last text shown before the program ends, so nothing may be
// told after the book is closed.
const QString kClosing = QStringLiteral("Kontava suljetaan, koska tietokanta on vaihdettu.");

// The folder where both commands create new books: Kontava under the test's documents directory.
QString booksFolder() {
    return QString::fromStdString((documentsDir() / "Kontava").string());
}

// Reads the Database= entry from the ini file on disk rather than from the in-memory settings, so
// a test can tell whether the new path was really written for the next start. A missing or
// unreadable file, or one without the key, gives an empty string, which the refusal tests expect.
QString iniDatabase() {
    QFile file(QString::fromStdString((iniDir() / "ovkontava.ini").string()));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Database="))) {
            // mid(9) skips the nine characters of "Database="; for "Database=/x/seura.mdb\r" the
            // trim leaves "/x/seura.mdb", so a CRLF line end does not break the comparison.
            return line.mid(9).trimmed();
        }
    }
    return {};
}

class TemplatesTest : public MaintenanceTest {
protected:
    // Puts the four templates into the program's mallit folder, where the template command copies
    // from, and sets a fixed old path so each test can see whether a command replaced it.
    void SetUp() override {
        MaintenanceTest::SetUp();
        for (const char* name : {"perusmalli.mdb", "aoymalli.mdb", "tervakko.mdb", "kuparo.mdb"}) {
            copyFromBuildProgramDir(std::filesystem::path("mallit") / name);
        }
        Settings().DatabasePath = QStringLiteral("/ei/vanha.mdb");
    }
};

TEST_F(TemplatesTest, EachTemplateBecomesANewBookAndTheProgramEnds) {
    const QList<std::pair<BookTemplate, QString>> templates = {
        {BookTemplate::Yhdistys, QStringLiteral("seura")},
        {BookTemplate::AOY, QStringLiteral("taloyhti")},
        {BookTemplate::Tervakko, QStringLiteral("tervakko")},
        {BookTemplate::Kuparo, QStringLiteral("kuparo")},
    };
    for (const auto& [which, name] : templates) {
        SCOPED_TRACE(name.toStdString());
        // Clears the fake's records so the text list and the ending count checked below cover only
        // this template's run; without it the second template would see two endings.
        prompts.clearShown();
        system.endings.clear();
        // Queued before the command, so the fake answers the command's name question with it.
        prompts.answerInput(name);
        LuoTietokantaMallista(which);

        // Names of at most eight characters, "taloyhti" being exactly eight, are used as given.
        const QString book = booksFolder() + QLatin1Char('/') + name + QStringLiteral(".mdb");
        ASSERT_TRUE(QFileInfo(book).isFile());
        EXPECT_TRUE(QFileInfo(book).isWritable());
        EXPECT_TRUE(opensAndReads(book));
        // The count on tl must be positive, so the new book holds the template's rows rather than
        // being an empty database.
        EXPECT_GT(number(book, QStringLiteral("SELECT COUNT(*) FROM tl")), 0);
        // Both the setting in memory and the file on disk must name the new book, since the next
        // start reads the file.
        EXPECT_EQ(Settings().DatabasePath, book);
        EXPECT_EQ(iniDatabase(), book);
        EXPECT_EQ(prompts.texts(), (QStringList{TemplateNotice(which), kNamePrompt, kCopied, kClosing}));
        EXPECT_EQ(system.endings.size(), 1);
    }
}

// The settings file names the book of the next start: when it cannot be written, ending the
// program would start it again on the old book, so it keeps running on that one and says so.
TEST_F(TemplatesTest, ASettingsFileThatCannotBeWrittenKeepsTheProgramOnItsBook) {
    // A regular file where a folder is expected, so the ini folder under it cannot be created and
    // the settings file cannot be written.
    const auto blocker = tempRoot() / "tavallinen tiedosto";
    std::ofstream(blocker) << "ei kansio\n";
    ::setenv("KONTAVA_INI_DIR", (blocker / "config").c_str(), 1);
    prompts.answerInput(QStringLiteral("seura"));
    LuoTietokantaMallista(BookTemplate::Yhdistys);

    const QString book = booksFolder() + QStringLiteral("/seura.mdb");
    EXPECT_TRUE(QFileInfo(book).isFile()); // the new book is there for the user
    // The setting keeps the fixture's old path, matching the program running on.
    EXPECT_EQ(Settings().DatabasePath, QStringLiteral("/ei/vanha.mdb"));
    EXPECT_FALSE(system.ended());
    ASSERT_FALSE(prompts.texts().isEmpty());
    EXPECT_EQ(prompts.texts().last(),
              QStringLiteral("Asetustiedostoon ei voitu tallentaa, joten Kontava käyttää edelleen nykyistä "
                             "tietokantaa.\nUusi tietokanta on tiedostossa ") +
                  book);
    // The copied message would promise the new book at the next start, which would be false here.
    EXPECT_FALSE(prompts.texts().contains(kCopied));
}

// Every notice begins with the same start; Kuparo gets only that, Yhdistys and Tervakko share one
// extra paragraph, AOY has another.
TEST_F(TemplatesTest, TheNoticesOfTheTemplates) {
    const QString start = QStringLiteral(
        "Tämä toiminto luo uuden tietokannan kirjanpidon pohjaksi\n\nTietokantaan luodaan valmiiksi tilit ja "
        "tuloslaskelma- ja tasemallit, joiden pohjalta kirjanpitoa voi lähteä tekemään.");
    EXPECT_EQ(TemplateNotice(BookTemplate::Kuparo), start);
    EXPECT_EQ(TemplateNotice(BookTemplate::Yhdistys),
              start +
                  QStringLiteral("\nPohjaksi tulevaan tilikarttaan on syytä nimetä tilejä uudestaan valmiina "
                                 "olevien \ntilinimien kuten 'Tulotili 1' osalta toimintaa kuvaaviksi."));
    EXPECT_EQ(TemplateNotice(BookTemplate::Tervakko), TemplateNotice(BookTemplate::Yhdistys));
    EXPECT_EQ(TemplateNotice(BookTemplate::AOY),
              start + QStringLiteral("\nPohjaksi tulevaan tilikarttaan voi tarvittaessa lisätä ja siitä voi "
                                     "poistaa tilejä."));
}

// "yhdistys2024" keeps its first eight characters, "yhdistys"; "yhdistysXYZ" cuts to the same
// name, so the second run, with another template, must refuse it as taken instead of writing over
// the first book.
TEST_F(TemplatesTest, ALongNameIsCutToEightCharacters) {
    prompts.answerInput(QStringLiteral("yhdistys2024"));
    LuoTietokantaMallista(BookTemplate::Yhdistys);
    EXPECT_TRUE(QFileInfo::exists(booksFolder() + QStringLiteral("/yhdistys.mdb")));

    // The cut name is the one found taken.
    prompts.clearShown();
    system.endings.clear();
    prompts.answerInput(QStringLiteral("yhdistysXYZ"));
    LuoTietokantaMallista(BookTemplate::AOY);
    EXPECT_EQ(prompts.texts().last(),
              QStringLiteral("Nimi: yhdistys on jo käytössä. Toiminto keskeytetään."));
    EXPECT_FALSE(system.ended());
}

TEST_F(TemplatesTest, RefusedNamesChangeNothing) {
    // A null notice means the expected text is the name after "Nimi: ", followed by the shared
    // invalid-name text.
    struct Case {
        const char* name;
        const char* notice;
    };
    const QString invalid = QStringLiteral(
        " ei kelpaa tietokannan nimeksi. Anna pelkkä nimi ilman kansiota, pisteitä alussa, kahta peräkkäistä "
        "pistettä tai merkkejä \\ / : * ? \" < > |. Toiminto keskeytetään.");
    // "   " expects the invalid-name text, not the empty-name one, so a blank name is not trimmed
    // to empty before it is checked.
    const QList<Case> cases = {
        {"", "Tietokannan nimi ei voi olla tyhjä. Toiminto keskeytetään."},
        // Regression: these reached the path and left the documents folder.
        {"../x", nullptr},
        {"a/b", nullptr},
        {"a\\b", nullptr},
        {"c:kirja", nullptr},
        {"..", nullptr},
        {".piilo", nullptr},
        {"   ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clearShown();
        prompts.answerInput(QString::fromUtf8(c.name));
        LuoTietokantaMallista(BookTemplate::Yhdistys);
        // For "a/b" the expected text is "Nimi: a/b" followed by invalid.
        const QString expected = c.notice ? QString::fromUtf8(c.notice)
                                          : QStringLiteral("Nimi: ") + QString::fromUtf8(c.name) + invalid;
        EXPECT_EQ(prompts.texts().last(), expected);
    }
    // A cancelled name question ends with the same message as an empty name.
    prompts.cancel(PromptKind::Input);
    LuoTietokantaMallista(BookTemplate::Yhdistys);
    EXPECT_EQ(prompts.texts().last(),
              QStringLiteral("Tietokannan nimi ei voi olla tyhjä. Toiminto keskeytetään."));

    EXPECT_FALSE(system.ended());
    EXPECT_EQ(Settings().DatabasePath, QStringLiteral("/ei/vanha.mdb"));
    EXPECT_EQ(iniDatabase(), QString());
    // No book appeared in the temp root, and "../x" did not create x.mdb in the documents folder,
    // the parent of the books folder.
    EXPECT_EQ(
        QDir(QString::fromStdString(tempRoot().string())).entryList(QStringList{QStringLiteral("*.mdb")}),
        QStringList());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString((documentsDir() / "x.mdb").string())));
}

TEST_F(TemplatesTest, AMissingTemplateIsReportedAndNothingChanges) {
    // Removed after SetUp copied it, so the template command finds no source.
    QFile::remove(QString::fromStdString((programDir() / "mallit" / "kuparo.mdb").string()));
    prompts.answerInput(QStringLiteral("uusi"));
    LuoTietokantaMallista(BookTemplate::Kuparo);
    // Only the start is compared; it must carry the target path and error 53 for a missing file.
    EXPECT_TRUE(prompts.texts().last().startsWith(
        QStringLiteral("Tietokannan kopiointi ei onnistunut: \n") + booksFolder() +
        QStringLiteral("/uusi.mdb\n\nVirhe: 53: Tiedostoa ei löydy")))
        << prompts.texts().last().toStdString();
    // A failed copy leaves no partial book at the target.
    EXPECT_FALSE(QFileInfo::exists(booksFolder() + QStringLiteral("/uusi.mdb")));
    EXPECT_FALSE(system.ended());
    EXPECT_EQ(iniDatabase(), QString());
}

TEST_F(TemplatesTest, ACopyOfTheOpenBookHoldsWhatTheProgramWroteAndTheConnectionStaysOpenForIt) {
    const QString book = useDemoBook();
    // Written through the program's connection and not yet in the book's own file.
    db::Database open = SharedDBC().AvaaDB();
    open.Execute(QStringLiteral("UPDATE tl SET tlNimi = 'Uusi nimi' WHERE tlNumero = 1910"));
    bool openWhenTheWindowsClose = false;
    // Records whether that connection is still open when the windows close, and returns true so
    // the closing goes on.
    SetWindowsCloser([&](const QObject*) {
        openWhenTheWindowsClose = open.IsOpen();
        return true;
    });

    prompts.answerInput(QStringLiteral("kopio"));
    LuoTietokantaNykyisesta();
    // Reset so nothing calls a callback holding references to this test's locals after it returns.
    SetWindowsCloser({});

    const QString copy = booksFolder() + QStringLiteral("/kopio.mdb");
    ASSERT_TRUE(QFileInfo(copy).isFile());
    EXPECT_EQ(number(copy, QStringLiteral("SELECT COUNT(*) FROM tl WHERE tlNimi = 'Uusi nimi'")), 1);
    // Still open as the windows close before the copy, so they store into it; closed only as the
    // program ends.
    EXPECT_TRUE(openWhenTheWindowsClose);
    EXPECT_FALSE(open.IsOpen());
    EXPECT_EQ(prompts.texts().first(), CopyOfCurrentNotice());
    EXPECT_EQ(Settings().DatabasePath, copy);
    EXPECT_TRUE(system.ended());
}

// The files named after a new book's name in the books folder.
QStringList filesNamed(const QString& name) {
    // The pattern name.mdb* also catches the -wal and -shm files beside the book; hidden files are
    // included and the list is sorted by name.
    return QDir(booksFolder())
        .entryList({name + QStringLiteral(".mdb*")}, QDir::Files | QDir::Hidden, QDir::Name);
}

// Regression: the new book was copied under a name beside which a log lay (left by a book of that
// name that was deleted without it), and the first start read that log into the new book.
TEST_F(TemplatesTest, ANewBookIsReadWithoutALogLeftBesideItsName) {
    // false runs the template command, true the copy of the book in use, against the same leftover
    // log.
    for (const bool fromCurrent : {false, true}) {
        SCOPED_TRACE(fromCurrent ? "Kopio nykyisestä" : "Yhdistyksen malli");
        prompts.clearShown();
        system.endings.clear();
        const QString source =
            fromCurrent ? useDemoBook()
                        : QString::fromStdString((programDir() / "mallit" / "perusmalli.mdb").string());
        const QString name = fromCurrent ? QStringLiteral("kopio") : QStringLiteral("uusi");
        const QString target = booksFolder() + QLatin1Char('/') + name + QStringLiteral(".mdb");
        // Makes a book at the target name with a log beside it, then removes the book itself,
        // leaving only the log files a deleted book would leave.
        bookCopy(QStringLiteral("demo1.mdb"), target);
        CrashDuring(target, Crash::Log, "UPDATE [to] SET toSelite = 'OLD-WAL' WHERE toNumero = 2");
        QFile::remove(target);
        // Taken before the command, so the new book must equal its source and not carry the old
        // log's change.
        const QString expected = contentsWithLog(source);

        prompts.answerInput(name);
        fromCurrent ? LuoTietokantaNykyisesta() : LuoTietokantaMallista(BookTemplate::Yhdistys);
        EXPECT_EQ(prompts.texts().last(), kClosing);
        // Only the book file remains, so the leftover log files were removed or replaced.
        EXPECT_EQ(filesNamed(name), QStringList{name + QStringLiteral(".mdb")});
        EXPECT_EQ(contentsWithLog(target), expected);
    }
}

// A new book takes the read and write bits of the book or template it was copied from, never the
// execute bits, and the owner may always write in it, also when the template was write-protected.
TEST_F(TemplatesTest, ANewBookTakesTheReadAndWriteBitsOfItsSource) {
    // Octal modes: the source's read and write bits are kept, execute bits dropped and owner write
    // added, so 0444 gives 0644, 0755 gives 0755 & 0666 = 0644, and 0600 stays 0600.
    const struct {
        const char* name;
        bool fromCurrent;
        int sourceMode;
        int expected;
    } cases[] = {
        {"a private template", false, 0600, 0600},
        {"a write-protected template", false, 0444, 0644},
        {"a template with execute bits", false, 0755, 0644},
        {"a copy of a private book", true, 0600, 0600},
    };
    // Gives each case its own name, uusi1 to uusi4, so no run is refused as a name already taken.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        prompts.clearShown();
        system.endings.clear();
        const QString source =
            c.fromCurrent ? useDemoBook()
                          : QString::fromStdString((programDir() / "mallit" / "perusmalli.mdb").string());
        setMode(source, c.sourceMode);
        const QString name = QStringLiteral("uusi%1").arg(n);
        prompts.answerInput(name);
        c.fromCurrent ? LuoTietokantaNykyisesta() : LuoTietokantaMallista(BookTemplate::Yhdistys);
        EXPECT_EQ(prompts.texts().last(), kClosing);
        EXPECT_EQ(modeOf(booksFolder() + QLatin1Char('/') + name + QStringLiteral(".mdb")), c.expected);
    }
}

// Regression: both commands ended the program with the book still open, so its last changes
// stayed in the log beside it and a copy of the book file alone lacked them.
TEST_F(TemplatesTest, TheBookFileAloneHoldsEverythingStoredWhenTheProgramEnds) {
    for (const bool fromCurrent : {false, true}) {
        SCOPED_TRACE(fromCurrent ? "Kopio nykyisestä" : "Yhdistyksen malli");
        // Each iteration uses its own book, a.mdb or b.mdb, so the second starts from an unchanged
        // demo book.
        const QString book = useDemoBook(fromCurrent ? QStringLiteral("a.mdb") : QStringLiteral("b.mdb"));
        const QString entriesOfBank = QStringLiteral(
            "SELECT COUNT(*) FROM vi WHERE vitlID = (SELECT tlID FROM tl WHERE tlNumero = 1910)");
        ASSERT_GT(number(book, entriesOfBank), 0);
        // The typed command given here must remove the vi rows counted by entriesOfBank; the next
        // assertion checks the change still sits in the -wal file.
        prompts.answerInput(QStringLiteral("POISTA VIENNIT 1910"));
        MuokkaaTietokantaa();
        ASSERT_GT(QFileInfo(book + QStringLiteral("-wal")).size(), 0) << "the change is in the log";

        // Defaults that fail the checks below if onEnd never runs: open true and entries -1.
        struct AtTheEnd {
            bool open = true;
            QStringList sideFiles;
            qint64 entries = -1;
            QStringList told;
        } end;
        // Runs as the program ends and records the state at that moment: the connection, the side
        // files, what the book file alone holds, and the texts shown so far.
        system.onEnd = [&] {
            end.open = SharedDBC().IsOpen();
            for (const char* side : {"-wal", "-shm"}) {
                if (QFileInfo::exists(book + QLatin1String(side))) {
                    end.sideFiles << QString::fromLatin1(side);
                }
            }
            // Copies the book file without its log; had the change stayed only in the log, this
            // copy would still count the deleted rows.
            const QString alone = tempPath(QStringLiteral("yksin.mdb"));
            QFile::remove(alone);
            QFile::copy(book, alone);
            end.entries = number(alone, entriesOfBank);
            end.told = prompts.texts();
        };
        prompts.clearShown();
        system.endings.clear();
        prompts.answerInput(fromCurrent ? QStringLiteral("kopioa") : QStringLiteral("uusib"));
        fromCurrent ? LuoTietokantaNykyisesta() : LuoTietokantaMallista(BookTemplate::Yhdistys);
        // Cleared so the callback, which captures this iteration's locals, is not called later.
        system.onEnd = {};

        ASSERT_EQ(system.endings.size(), 1);
        EXPECT_FALSE(end.open);
        EXPECT_EQ(end.sideFiles, QStringList{});
        EXPECT_EQ(end.entries, 0);
        EXPECT_EQ(end.told.last(), kClosing);
        // The texts at the end equal those after the command returns, so nothing was shown after
        // the book was closed.
        EXPECT_EQ(end.told, prompts.texts()) << "nothing is told after the book is closed";
    }
}

} // namespace
