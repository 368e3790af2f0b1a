// The settings window's book choice and the new-book commands put another book in use: the other
// windows close first, their typed work stored into the book it came from, and one kept open
// stops the road with nothing of the other book read or made.
#include "accounts/ui/frmTilitNew.h"
#include "maintenance_fixture.h"
#include "mainwindow/frmMain.h"
#include "platform/recordview/record_view.h"
#include "platform/widgets/window_registry.h"
#include "settingswindow/frmAsetukset.h"
#include "shell/dbc.h"
#include "shell/schema_upgrade.h"
#include "shell/settings.h"
#include "statements/older/ui/frmTulosJaTaseOLD.h"
#include "statements/ui/frmNewTulosJaTase.h"
#include "test_environment.h"
#include "vouchers/older/ui/frmTositteet.h"
#include "vouchers/ui/frmNewTositteet.h"
#include "window_driving.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>
#include <functional>
#include <vector>

using namespace kontava;
using namespace kontava::test;

namespace {

const QString kCloseAndLose = QStringLiteral(
    "Muutoksia ei voitu tallentaa.\n\nSuljetaanko silti? Tallentamattomat muutokset menetetään.");
const QString kNotSwitched = QStringLiteral("Tietokantaa ei vaihdettu, koska kaikkia ikkunoita ei suljettu.");
const QString kNotCreated =
    QStringLiteral("Uutta tietokantaa ei luotu, koska kaikkia ikkunoita ei suljettu.");
const QString kSettingsQuestion = QStringLiteral("Asetuksia on muutettu, tallennetaanko?");
const QString kNamePrompt = QStringLiteral("Anna uudelle tietokannalle nimi (max. 8 kirjainta).");
const QString kCopied = QStringLiteral(
    "Mallitietokanta on kopioitu ja se tulee käyttöön, kun Kontava seuraavan kerran käynnistetään.");
const QString kEnding = QStringLiteral("Kontava suljetaan, koska tietokanta on vaihdettu.");

std::string joined(const QStringList& texts) {
    return texts.join(QLatin1Char('|')).toStdString();
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString iniPath() {
    return QString::fromStdString((iniDir() / "ovkontava.ini").string());
}

// What a window shows of the book, and the text typed into it.
struct Shown {
    const char* window;
    const char* field;
    QString typed;
};

class BookChangeWindowsTest : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        frmNewTositteet::SetVoucherCheck({});
        frmTositteet::SetVoucherCheck({});
        copyFromBuildProgramDir(std::filesystem::path("mallit") / "perusmalli.mdb");
        bookA = useDemoBook(QStringLiteral("a.mdb"));
        bookB = bookCopy(QStringLiteral("demo1.mdb"), tempPath(QStringLiteral("toinen/b.mdb")));
        exec(bookB, QStringLiteral("UPDATE [to] SET toSelite = 'Kirja B' WHERE toNumero = 2"));
        exec(bookB, QStringLiteral("UPDATE tl SET tlNimi = 'Pankki B' WHERE tlNumero = 1910"));
        row = number(bookA, QStringLiteral("SELECT MIN(mrID) FROM mr"));
        exec(bookB, QStringLiteral("UPDATE [to] SET toSelite = 'Viimeinen B' WHERE toNumero = "
                                   "(SELECT MAX(toNumero) FROM [to])"));
        exec(bookB, QStringLiteral("UPDATE mr SET mrTeksti = 'Rivi B' WHERE mrID = %1").arg(row));
        exec(bookB, QStringLiteral("UPDATE mr SET mrTeksti = 'Toinen rivi B' WHERE mrID = %1").arg(row + 1));
        exec(bookB, QStringLiteral("UPDATE Settings SET setString = 'Seura B' WHERE setKey = 'Yhdistys'"));
        ASSERT_TRUE(SwitchBook(bookA, BookSwitch::Now));
        db::Database opened = SharedDBC().AvaaDB();
        UpdateDatabase(opened);
        LoadSettings(opened);
        account = number(bookA, QStringLiteral("SELECT tlID FROM tl WHERE tlNumero = 1910"));
        main.show();
    }
    void TearDown() override {
        // Unsaved settings would ask their question while the windows close.
        if (auto* settings = WindowRegistry::find<frmAsetukset>()) {
            settings->Peru();
        }
        WindowRegistry::closeAll();
        QApplication::processEvents();
        frmNewTositteet::SetVoucherCheck({});
        frmTositteet::SetVoucherCheck({});
        MaintenanceTest::TearDown();
    }

    void trigger(const char* name) {
        QAction* item = main.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        item->trigger();
    }

    static void clickNode(QWidget* window, const QString& key) {
        auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("tvMalli"));
        if (!tree) {
            tree = window->findChild<QTreeWidget*>(QStringLiteral("tvTilit"));
        }
        ASSERT_TRUE(tree) << window->objectName().toStdString();
        QTreeWidgetItem* node = nullptr;
        if (auto* chart = qobject_cast<frmTilitNew*>(window)) {
            node = chart->FindNode(key);
        } else if (auto* statements = qobject_cast<frmNewTulosJaTase*>(window)) {
            node = statements->FindNode(key);
        } else if (auto* older = qobject_cast<frmTulosJaTaseOLD*>(window)) {
            node = older->FindNode(key);
        }
        ASSERT_TRUE(node) << key.toStdString();
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) {
            p->setExpanded(true);
        }
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    }

    // Each kind of window the roads close, opened on its first voucher, account 1910 or first
    // model row; the older voucher window on the last voucher, so the two voucher windows hold
    // different vouchers.
    std::vector<QPointer<QWidget>> openEach() {
        std::vector<QPointer<QWidget>> opened;
        auto& vouchers = frmNewTositteet::Open(frmNewTositteet::Mode::Ordinary);
        click(&vouchers, QStringLiteral("cEnsimmäinen"));
        opened.emplace_back(&vouchers);
        auto& older = frmTositteet::Open(frmTositteet::Mode::Ordinary);
        click(&older, QStringLiteral("cViimeinen"));
        opened.emplace_back(&older);
        auto& chart = frmTilitNew::Open();
        clickNode(&chart, QString::number(account) + QStringLiteral("ID"));
        opened.emplace_back(&chart);
        frmNewTulosJaTase::Open();
        auto* statements = WindowRegistry::find<frmNewTulosJaTase>();
        clickNode(statements, QStringLiteral("mr") + QString::number(row));
        opened.emplace_back(statements);
        frmTulosJaTaseOLD::Open();
        auto* olderStatements = WindowRegistry::find<frmTulosJaTaseOLD>();
        clickNode(olderStatements, QStringLiteral("mr") + QString::number(row + 1));
        opened.emplace_back(olderStatements);
        return opened;
    }
    // What each window of openEach holds typed, in the same order.
    static std::vector<Shown> typedWork() {
        return {{"frmNewTositteet", "tTositeSelite", QStringLiteral("Kesken tosite")},
                {"frmTositteet", "tTositeSelite", QStringLiteral("Kesken vanha tosite")},
                {"frmTilitNew", "tNimi", QStringLiteral("Kesken tili")},
                {"frmNewTulosJaTase", "tOtsake", QStringLiteral("Kesken rivi")},
                {"frmTulosJaTaseOLD", "tOtsake", QStringLiteral("Kesken vanha rivi")}};
    }
    void typeInto(const std::vector<QPointer<QWidget>>& windows) {
        const auto work = typedWork();
        for (size_t i = 0; i < windows.size(); ++i) {
            ASSERT_TRUE(windows[i]);
            type(control<QLineEdit>(windows[i], QString::fromLatin1(work[i].field)), work[i].typed);
        }
    }
    // The typed texts that the book holds.
    static QStringList typedIn(const QString& path) {
        QStringList found;
        for (const Shown& w : typedWork()) {
            const QString sql = QStringLiteral("SELECT (SELECT COUNT(*) FROM [to] WHERE toSelite = '%1') + "
                                               "(SELECT COUNT(*) FROM tl WHERE tlNimi = '%1') + "
                                               "(SELECT COUNT(*) FROM mr WHERE mrTeksti = '%1')")
                                    .arg(w.typed);
            if (number(path, sql) > 0) {
                found << w.typed;
            }
        }
        return found;
    }
    // Puts the typed texts that a book took back to "x", so that the next case tells its own.
    static void forgetTypedWork(const QString& path) {
        for (const Shown& w : typedWork()) {
            exec(path, QStringLiteral("UPDATE [to] SET toSelite = 'x' WHERE toSelite = '%1'").arg(w.typed));
            exec(path, QStringLiteral("UPDATE tl SET tlNimi = 'x' WHERE tlNimi = '%1'").arg(w.typed));
            exec(path, QStringLiteral("UPDATE mr SET mrTeksti = 'x' WHERE mrTeksti = '%1'").arg(w.typed));
        }
    }
    static QStringList typedTexts() {
        QStringList texts;
        for (const Shown& w : typedWork()) {
            texts << w.typed;
        }
        return texts;
    }
    static QStringList openNames(const std::vector<QPointer<QWidget>>& windows) {
        QStringList names;
        for (const auto& w : windows) {
            if (w && w->isVisible()) {
                names << w->objectName();
            }
        }
        return names;
    }
    // What each window shows when opened again on the same voucher, account or row.
    QStringList shownOnOpening() {
        // The closed windows go before new ones open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList shown;
        const auto windows = openEach();
        const auto work = typedWork();
        for (size_t i = 0; i < windows.size(); ++i) {
            shown << control<QLineEdit>(windows[i], QString::fromLatin1(work[i].field))->text();
        }
        return shown;
    }

    frmAsetukset& openSettings() {
        trigger("mAsetukset");
        auto* settings = WindowRegistry::find<frmAsetukset>();
        EXPECT_NE(settings, nullptr);
        return *settings;
    }
    // A voucher row with an amount and no account: the window cannot be left without asking.
    frmNewTositteet& voucherThatCannotBeLeft() {
        auto& vouchers = frmNewTositteet::Open(frmNewTositteet::Mode::Ordinary);
        click(&vouchers, QStringLiteral("cEnsimmäinen"));
        type(control<QLineEdit>(&vouchers, QStringLiteral("tDebetSumma_5")), QStringLiteral("12"));
        leaveTo(control<QLineEdit>(&vouchers, QStringLiteral("tTositeSelite")));
        return vouchers;
    }
    static void letGo(frmNewTositteet& vouchers) {
        paste(control<QLineEdit>(&vouchers, QStringLiteral("tDebetSumma_5")), QString());
        leaveTo(control<QLineEdit>(&vouchers, QStringLiteral("tTositeSelite")));
    }
    // The settings window's choice of book B, or "Kopio nykyisestä" under name, with one window on the
    // way asking its one question, answered "Ei" when keep. The settings window of the choice.
    QPointer<frmAsetukset> runBookRoad(bool choice, bool keep, const QString& name) {
        QPointer<frmAsetukset> settings;
        if (choice) {
            settings = &openSettings();
            prompts.clearShown();
            prompts.answerOpenFile(bookB);
            keep ? prompts.answerNo() : prompts.answerYes();
            click(settings, QStringLiteral("cTietokantavalita"));
        } else {
            prompts.clearShown();
            prompts.answerInput(name);
            keep ? prompts.answerNo() : prompts.answerYes();
            trigger("mLuoTietokantaNykyisesta");
        }
        return settings;
    }
    // Where the road ended (the book in use, the new book, the program's end), then every window
    // closed and the shared connection too.
    void expectRoadEndAndCloseAll(bool choice, bool keep, const QString& created, QWidget* window,
                                  frmAsetukset* settings) {
        EXPECT_EQ(Settings().DatabasePath, keep ? bookA : choice ? bookB : created);
        EXPECT_EQ(QFileInfo::exists(created), !choice && !keep);
        EXPECT_EQ(system.ended(), !choice && !keep);
        if (settings) {
            settings->Peru();
        }
        if (window && window->isVisible()) {
            prompts.answerYes();
            EXPECT_TRUE(window->close());
        }
        WindowRegistry::closeAll();
        QApplication::processEvents();
        SharedDBC().SuljeDB();
    }

    frmMain main;
    QString bookA;
    QString bookB;
    qint64 account = 0;
    qint64 row = 0;
};

// Regression: the choice left the windows open on the old book, so they went on storing into it
// (a new voucher landed in the old book only) or failed with "Tietokanta on suljettu", and the
// work typed before the choice was never asked about.
TEST_F(BookChangeWindowsTest, TheBookChoiceClosesTheOtherWindowsStoringTheirWorkIntoTheOldBook) {
    const auto windows = openEach();
    typeInto(windows);
    frmAsetukset& settings = openSettings();
    prompts.clearShown();
    prompts.answerOpenFile(bookB);
    click(&settings, QStringLiteral("cTietokantavalita"));

    EXPECT_EQ(joined(openNames(windows)), "");
    EXPECT_TRUE(settings.isVisible());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(joined(prompts.texts().mid(1)), "");
    EXPECT_EQ(joined(typedIn(bookA)), joined(typedTexts()));
    EXPECT_EQ(joined(typedIn(bookB)), "");
    EXPECT_EQ(Settings().DatabasePath, bookB);
    EXPECT_EQ(control<QLineEdit>(&settings, QStringLiteral("tTietokanta"))->text(), bookB);
    EXPECT_EQ(control<QLineEdit>(&settings, QStringLiteral("tYhdistys"))->text(), QStringLiteral("Seura B"));

    prompts.clearShown();
    EXPECT_EQ(joined(shownOnOpening()),
              joined({QStringLiteral("Kirja B"), QStringLiteral("Viimeinen B"), QStringLiteral("Pankki B"),
                      QStringLiteral("Rivi B"), QStringLiteral("Toinen rivi B")}));
    EXPECT_EQ(joined(prompts.texts()), "");
}

// A window kept open drops the choice before anything of the chosen book is read.
TEST_F(BookChangeWindowsTest, AWindowKeptOpenDropsTheBookChoice) {
    const QByteArray iniBefore = fileBytes(iniPath());
    const QByteArray bBefore = fileBytes(bookB);
    frmNewTositteet& vouchers = voucherThatCannotBeLeft();
    frmAsetukset& settings = openSettings();
    prompts.clearShown();
    prompts.answerOpenFile(bookB).answerNo();
    click(&settings, QStringLiteral("cTietokantavalita"));

    EXPECT_EQ(joined(prompts.texts().mid(1)),
              joined({QStringLiteral("Tarkista tilivalinta."), kCloseAndLose, kNotSwitched}));
    EXPECT_TRUE(vouchers.isVisible());
    EXPECT_EQ(control<QLineEdit>(&settings, QStringLiteral("tTietokanta"))->text(), bookA);
    EXPECT_EQ(Settings().DatabasePath, bookA);
    EXPECT_FALSE(settings.Changed());
    EXPECT_EQ(fileBytes(iniPath()), iniBefore);
    EXPECT_EQ(fileBytes(bookB), bBefore);
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        EXPECT_FALSE(QFileInfo::exists(bookB + QLatin1String(side))) << side;
    }
    letGo(vouchers);
}

// A cancel, and a choice of the book in use, close nothing: every window keeps its typing.
TEST_F(BookChangeWindowsTest, ACancelOrTheBookInUseClosesNoWindow) {
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancel" : "the book in use");
        const auto windows = openEach();
        typeInto(windows);
        frmAsetukset& settings = openSettings();
        prompts.clearShown();
        cancel ? prompts.cancel(PromptKind::OpenFile) : prompts.answerOpenFile(bookA);
        click(&settings, QStringLiteral("cTietokantavalita"));

        EXPECT_EQ(openNames(windows).size(), windows.size());
        const auto work = typedWork();
        for (size_t i = 0; i < windows.size(); ++i) {
            ASSERT_TRUE(windows[i]);
            EXPECT_EQ(control<QLineEdit>(windows[i], QString::fromLatin1(work[i].field))->text(),
                      work[i].typed)
                << work[i].window;
        }
        EXPECT_EQ(joined(prompts.texts().mid(1)), "");
        EXPECT_EQ(Settings().DatabasePath, bookA);
        EXPECT_EQ(joined(typedIn(bookA)), "");
        WindowRegistry::closeAll();
        QApplication::processEvents();
        forgetTypedWork(bookA);
    }
}

// Regression: with a window kept open both commands still copied the book and named the copy in
// the settings file, then went on running on the old book, whose later work the next start no
// longer opened.
TEST_F(BookChangeWindowsTest, ANewBookCommandWithAWindowKeptOpenMakesNothing) {
    for (const bool fromCurrent : {false, true}) {
        SCOPED_TRACE(fromCurrent ? "Kopio nykyisestä" : "Yhdistyksen malli");
        frmNewTositteet& vouchers = voucherThatCannotBeLeft();
        const QByteArray iniBefore = fileBytes(iniPath());
        prompts.clearShown();
        prompts.answerInput(QStringLiteral("uusi")).answerNo();
        trigger(fromCurrent ? "mLuoTietokantaNykyisesta" : "mLuoTietokantaMallistaYhdistys");

        EXPECT_EQ(joined(prompts.texts().mid(1)),
                  joined({kNamePrompt, QStringLiteral("Tarkista tilivalinta."), kCloseAndLose, kNotCreated}));
        EXPECT_TRUE(vouchers.isVisible());
        EXPECT_FALSE(
            QFileInfo::exists(QString::fromStdString((documentsDir() / "Kontava" / "uusi.mdb").string())));
        EXPECT_EQ(fileBytes(iniPath()), iniBefore);
        EXPECT_EQ(Settings().DatabasePath, bookA);
        EXPECT_FALSE(system.ended());
        letGo(vouchers);
        // The program goes on with the old book.
        prompts.clearShown();
        type(control<QLineEdit>(&vouchers, QStringLiteral("tTositeSelite")), QStringLiteral("Jatkuu"));
        click(&vouchers, QStringLiteral("cTallenna"));
        EXPECT_EQ(number(bookA, QStringLiteral("SELECT COUNT(*) FROM [to] WHERE toSelite = 'Jatkuu'")), 1);
        EXPECT_EQ(joined(prompts.texts()), "");
        exec(bookA, QStringLiteral("UPDATE [to] SET toSelite = 'Ennen' WHERE toSelite = 'Jatkuu'"));
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }
}

// Regression: the copy was made before the windows stored their work, so a description typed
// into a voucher window was in the old book only and the next start opened the copy without it.
TEST_F(BookChangeWindowsTest, ANewBookCommandClosesTheWindowsBeforeTheCopy) {
    for (const bool fromCurrent : {false, true}) {
        SCOPED_TRACE(fromCurrent ? "Kopio nykyisestä" : "Yhdistyksen malli");
        const QString name = fromCurrent ? QStringLiteral("kopio") : QStringLiteral("malli");
        const QString created = QString::fromStdString((documentsDir() / "Kontava").string()) +
                                QLatin1Char('/') + name + QStringLiteral(".mdb");
        ASSERT_TRUE(SwitchBook(bookA, BookSwitch::Now));
        exec(bookA,
             QStringLiteral("UPDATE Settings SET setString = 'Demoyhdistys ry' WHERE setKey = 'Yhdistys'"));
        const auto windows = openEach();
        typeInto(windows);
        QPointer<frmAsetukset> settings = &openSettings();
        type(control<QLineEdit>(settings, QStringLiteral("tYhdistys")), QStringLiteral("Uusi seura"));
        prompts.clearShown();
        system.endings.clear();
        prompts.answerInput(name).answerYes();
        trigger(fromCurrent ? "mLuoTietokantaNykyisesta" : "mLuoTietokantaMallistaYhdistys");

        EXPECT_EQ(joined(prompts.texts().mid(1)), joined({kNamePrompt, kSettingsQuestion, kCopied, kEnding}));
        EXPECT_EQ(joined(openNames(windows)), "");
        EXPECT_FALSE(settings && settings->isVisible());
        EXPECT_TRUE(system.ended());
        ASSERT_TRUE(QFileInfo::exists(created));
        EXPECT_EQ(Settings().DatabasePath, created);
        EXPECT_TRUE(fileBytes(iniPath()).contains(("Database=" + created).toUtf8()));
        EXPECT_EQ(joined(typedIn(bookA)), joined(typedTexts()));
        const QString nameStored = QStringLiteral("SELECT COUNT(*) FROM Settings WHERE setKey = 'Yhdistys' "
                                                  "AND setString = 'Uusi seura'");
        EXPECT_EQ(number(bookA, nameStored), 1);
        EXPECT_EQ(joined(typedIn(created)), fromCurrent ? joined(typedTexts()) : "");
        EXPECT_EQ(number(created, nameStored), fromCurrent ? 1 : 0);
        for (const char* side : {"-wal", "-shm"}) {
            EXPECT_FALSE(QFileInfo::exists(created + QLatin1String(side))) << side;
        }
        WindowRegistry::closeAll();
        QApplication::processEvents();
        forgetTypedWork(bookA);
    }
}

// A voucher deleted under a voucher window, with work typed on it, asks its one question on these
// roads too: "Ei" keeps the window with its typing and stops the road, "Kyllä" lets the voucher go
// with nothing of it stored, and the road goes on.
TEST_F(BookChangeWindowsTest, AVoucherDeletedUnderAVoucherWindowAsksOnceAndEiStopsTheRoad) {
    int made = 0;
    for (const bool choice : {true, false}) {
        for (const bool older : {false, true}) {
            for (const bool keep : {true, false}) {
                SCOPED_TRACE(std::string(choice ? "book choice" : "Kopio nykyisestä") +
                             (older ? ", older window" : ", voucher window") + (keep ? ", Ei" : ", Kyllä"));
                ASSERT_TRUE(SwitchBook(bookA, BookSwitch::Now));
                system.endings.clear();
                QPointer<QWidget> window;
                qint64 shown = 0;
                if (older) {
                    auto& w = frmTositteet::Open(frmTositteet::Mode::Ordinary);
                    click(&w, QStringLiteral("cViimeinen"));
                    window = &w;
                    shown = w.Data1().Recordset().Field(QStringLiteral("toID")).toInt64();
                } else {
                    auto& w = frmNewTositteet::Open(frmNewTositteet::Mode::Ordinary);
                    click(&w, QStringLiteral("cEnsimmäinen"));
                    window = &w;
                    shown = w.curTosite->id();
                }
                ASSERT_NE(shown, 0);
                type(control<QLineEdit>(window, QStringLiteral("tTositeSelite")),
                     QStringLiteral("Kesken tosite"));
                exec(bookA, QStringLiteral("DELETE FROM vi WHERE vitoID = %1").arg(shown));
                exec(bookA, QStringLiteral("DELETE FROM [to] WHERE toID = %1").arg(shown));
                const QString afterDeletion = bookContents(bookA);
                const QString created = QString::fromStdString((documentsDir() / "Kontava").string()) +
                                        QStringLiteral("/uusi%1.mdb").arg(++made);

                const QPointer<frmAsetukset> settings =
                    runBookRoad(choice, keep, QStringLiteral("uusi%1").arg(made));

                QStringList told;
                if (choice) {
                    told = keep ? QStringList{kCloseAndLose, kNotSwitched} : QStringList{kCloseAndLose};
                } else {
                    told = keep ? QStringList{kNamePrompt, kCloseAndLose, kNotCreated}
                                : QStringList{kNamePrompt, kCloseAndLose, kCopied, kEnding};
                }
                EXPECT_EQ(joined(prompts.texts().mid(1)), joined(told));
                EXPECT_EQ(window && window->isVisible(), keep);
                if (keep) {
                    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("tTositeSelite"))->text(),
                              QStringLiteral("Kesken tosite"));
                }
                expectRoadEndAndCloseAll(choice, keep, created, window, settings);
                EXPECT_EQ(bookContents(bookA), afterDeletion) << "nothing of the deleted voucher stored";
                if (QFileInfo::exists(created)) {
                    EXPECT_EQ(bookContents(created), afterDeletion);
                }
            }
        }
    }
}

// Regression: on a book that refused writes, a row text typed into the older statement window
// failed to store on every closing and kept the window, so the book choice and the new-book
// commands stopped each time. Now the failure is told once and the question asked: "Ei" keeps the
// window with its typing and stops the road, "Kyllä" lets the typing go and the road goes on.
TEST_F(BookChangeWindowsTest, TheOlderStatementWindowOnARefusingBookAsksOnceAndEiStopsTheRoad) {
    int made = 0;
    for (const WritesRefused how : {WritesRefused::ReadOnly, WritesRefused::DiskFull}) {
        for (const bool choice : {true, false}) {
            for (const bool keep : {true, false}) {
                SCOPED_TRACE(std::string(how == WritesRefused::ReadOnly ? "read only" : "disk full") +
                             (choice ? ", book choice" : ", Kopio nykyisestä") + (keep ? ", Ei" : ", Kyllä"));
                ASSERT_TRUE(SwitchBook(bookA, BookSwitch::Now));
                system.endings.clear();
                // The book closed, so that the window's own connections meet the refusal.
                SharedDBC().SuljeDB();
                const QString before = bookContents(bookA);
                const QString created = QString::fromStdString((documentsDir() / "Kontava").string()) +
                                        QStringLiteral("/vanha%1.mdb").arg(++made);
                {
                    const RefusedBook refused(bookA, how);
                    frmTulosJaTaseOLD::Open();
                    QPointer<frmTulosJaTaseOLD> window = WindowRegistry::find<frmTulosJaTaseOLD>();
                    ASSERT_TRUE(window);
                    clickNode(window, QStringLiteral("mr") + QString::number(row + 1));
                    QLineEdit* typed = control<QLineEdit>(window, QStringLiteral("tOtsake"));
                    type(typed, QStringLiteral("Kesken vanha rivi"));

                    const QPointer<frmAsetukset> settings =
                        runBookRoad(choice, keep, QStringLiteral("vanha%1").arg(made));

                    const QString failure = refused.refusedText();
                    QStringList told;
                    if (choice) {
                        told = keep ? QStringList{failure, kCloseAndLose, kNotSwitched}
                                    : QStringList{failure, kCloseAndLose};
                    } else {
                        told = keep ? QStringList{kNamePrompt, failure, kCloseAndLose, kNotCreated}
                                    : QStringList{kNamePrompt, failure, kCloseAndLose, kCopied, kEnding};
                    }
                    EXPECT_EQ(joined(prompts.texts().mid(1)), joined(told));
                    EXPECT_EQ(window && window->isVisible(), keep);
                    if (keep) {
                        EXPECT_EQ(typed->text(), QStringLiteral("Kesken vanha rivi"));
                    }
                    expectRoadEndAndCloseAll(choice, keep, created, window, settings);
                }
                EXPECT_EQ(bookContents(bookA), before) << "nothing of the typing stored";
                if (QFileInfo::exists(created)) {
                    EXPECT_EQ(bookContents(created), before);
                }
            }
        }
    }
}

} // namespace
