// A folder restore and the windows that show the book it takes out of use or overwrites: each
// closes first, its work stored into the book it came from; and a window whose book went out of
// use under it can always be closed.
#include "accounts/ui/frmTilitNew.h"
#include "maintenance_fixture.h"
#include "mainwindow/frmMain.h"
#include "platform/recordview/record_view.h"
#include "platform/report/report_control.h"
#include "platform/widgets/window_registry.h"
#include "settingswindow/frmAsetukset.h"
#include "shell/dbc.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/report_access.h"
#include "shell/schema_upgrade.h"
#include "shell/settings.h"
#include "shell/settings_save/settings_save.h"
#include "statements/older/ui/frmTulosJaTaseOLD.h"
#include "statements/ui/frmNewTulosJaTase.h"
#include "test_book.h"
#include "test_environment.h"
#include "vouchers/older/ui/frmTositteet.h"
#include "vouchers/ui/frmNewTositteet.h"
#include "window_driving.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdlib>
#include <fstream>
#include <sqlite3.h>

using namespace kontava;
using namespace kontava::test;

namespace {

const QString kTakeIntoUse = QStringLiteral("Otetaanko palautettu tietokanta käyttöön?");
const QString kReplace = QStringLiteral("Tiedosto on jo olemassa, korvataanko varmuuskopiolla?");
const QString kLost = QStringLiteral(
    "Tietokanta on vaihdettu, eikä ikkunan muutoksia voitu tallentaa.\n\nTallentamattomat muutokset "
    "menetetään.");
const QString kCloseAndLose = QStringLiteral(
    "Muutoksia ei voitu tallentaa.\n\nSuljetaanko silti? Tallentamattomat muutokset menetetään.");

const QString kNotRestored = QStringLiteral("Palautusta ei tehty, koska kaikkia ikkunoita ei suljettu.");
const QString kSettingsQuestion = QStringLiteral("Asetuksia on muutettu, tallennetaanko?");

// Texts joined, so that a failure shows them readably.
std::string joined(const QStringList& texts) {
    return texts.join(QLatin1Char('|')).toStdString();
}

// The book the settings file names.
QString iniDatabase() {
    QFile file(QString::fromStdString((iniDir() / "ovkontava.ini").string()));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Database="))) {
            return line.mid(9).trimmed();
        }
    }
    return {};
}

// A key of table Settings as the book stores it.
QString stored(const QString& path, const char* key) {
    return text(path, QStringLiteral("SELECT COALESCE((SELECT setString FROM Settings WHERE setSection = "
                                     "'KONTAVA' AND setKey = '%1'), '')")
                          .arg(QLatin1String(key)));
}

class RestoreWindowsTest : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        frmNewTositteet::SetVoucherCheck({});
        frmTositteet::SetVoucherCheck({});
        book = useDemoBook();
        const QString backups = makeFolder(QStringLiteral("varmistus"));
        Settings().BackupFolder = backups + QLatin1Char('/');
        backup = bookCopy(QStringLiteral("demo1.mdb"), backups + QStringLiteral("/vanha.mdb"));
        exec(backup, QStringLiteral("UPDATE [to] SET toSelite = 'Palautettu' WHERE toNumero = 2"));
        restored = QString::fromStdString((documentsDir() / "Kontava" / "vanha.mdb").string());
        ASSERT_TRUE(SwitchBook(book, BookSwitch::Now));
        db::Database opened = SharedDBC().AvaaDB();
        UpdateDatabase(opened);
        LoadSettings(opened);
        account = number(book, QStringLiteral("SELECT tlID FROM tl WHERE tlNumero = 1910"));
        row = number(book, QStringLiteral("SELECT MIN(mrID) FROM mr"));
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
        Settings().UseOldVoucherWindow = false;
        MaintenanceTest::TearDown();
    }

    void trigger(const char* name) {
        QAction* item = main.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        item->trigger();
    }

    // The voucher window on the first voucher, the chart on account 1910 and the statement window
    // on the first model row, as the user opens them; with typed, a text typed into each.
    void openWindows(bool typed) {
        trigger("mTositteet");
        vouchers = WindowRegistry::find<frmNewTositteet>();
        ASSERT_NE(vouchers, nullptr);
        click(vouchers, QStringLiteral("cEnsimmäinen"));
        ASSERT_FALSE(vouchers->curTosite->IsEmpty());

        trigger("mTilit");
        chart = WindowRegistry::find<frmTilitNew>();
        ASSERT_NE(chart, nullptr);
        clickNode(chart, control<QTreeWidget>(chart, QStringLiteral("tvTilit")),
                  chart->FindNode(QString::number(account) + QStringLiteral("ID")));

        trigger("mTulosJaTase");
        statements = WindowRegistry::find<frmNewTulosJaTase>();
        ASSERT_NE(statements, nullptr);
        clickNode(statements, control<QTreeWidget>(statements, QStringLiteral("tvMalli")),
                  statements->FindNode(QStringLiteral("mr") + QString::number(row)));
        ASSERT_EQ(statements->curModelRow->id(), row);

        if (typed) {
            type(control<QLineEdit>(vouchers, QStringLiteral("tTositeSelite")),
                 QStringLiteral("Kesken tosite"));
            type(control<QLineEdit>(chart, QStringLiteral("tNimi")), QStringLiteral("Kesken tili"));
            type(control<QLineEdit>(statements, QStringLiteral("tOtsake")), QStringLiteral("Kesken rivi"));
        }
        prompts.clearShown();
    }
    static void clickNode(QWidget* window, QTreeWidget* tree, QTreeWidgetItem* node) {
        ASSERT_TRUE(node) << window->objectName().toStdString();
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) {
            p->setExpanded(true);
        }
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    }

    // How many of the three typed texts the book holds.
    qint64 typedIn(const QString& path) const {
        return number(path,
                      QStringLiteral("SELECT (SELECT COUNT(*) FROM [to] WHERE toSelite = 'Kesken tosite') + "
                                     "(SELECT COUNT(*) FROM tl WHERE tlNimi = 'Kesken tili') + "
                                     "(SELECT COUNT(*) FROM mr WHERE mrTeksti = 'Kesken rivi')"));
    }
    QStringList openWindowNames() const {
        QStringList names;
        for (const QWidget* w : windows()) {
            if (w && w->isVisible()) {
                names << w->objectName();
            }
        }
        return names;
    }
    QList<QWidget*> windows() const { return {vouchers.data(), chart.data(), statements.data()}; }
    // The first voucher's description as the voucher window, opened again, shows it.
    QString firstVoucherShown() {
        trigger("mTositteet");
        frmNewTositteet* w = WindowRegistry::find<frmNewTositteet>();
        click(w, QStringLiteral("cEnsimmäinen"));
        return control<QLineEdit>(w, QStringLiteral("tTositeSelite"))->text();
    }

    frmMain main;
    QString book;
    QString backup;
    QString restored;
    qint64 account = 0;
    qint64 row = 0;
    // Closed windows go: each is deleted as it closes.
    QPointer<frmNewTositteet> vouchers;
    QPointer<frmTilitNew> chart;
    QPointer<frmNewTulosJaTase> statements;
};

// Regression: the windows stayed bound to the closed book after a restore taken into use, and
// "Selaa", a list click, "Sulje" and the close box all said "Tietokantavirhe 3420: Tietokanta on
// suljettu", so the window could neither be used nor closed.
TEST_F(RestoreWindowsTest, TheWindowsCloseFirstStoringTheirWorkIntoTheOldBook) {
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed" : "nothing typed");
        Settings().DatabasePath = book;
        QFile::remove(restored);
        openWindows(typed);
        prompts.answerOpenFile(backup).answerSaveFile(restored).answerYes();
        trigger("mPalautus");

        EXPECT_EQ(joined(openWindowNames()), "");
        EXPECT_EQ(joined(prompts.texts().mid(2)), joined({kTakeIntoUse}));
        EXPECT_EQ(typedIn(book), typed ? 3 : 0);
        EXPECT_EQ(typedIn(restored), 0) << "nothing of the old book goes into the restored one";
        EXPECT_EQ(Settings().DatabasePath, restored);
        EXPECT_FALSE(SharedDBC().IsOpen());

        prompts.clearShown();
        EXPECT_EQ(firstVoucherShown().toStdString(), "Palautettu");
        EXPECT_EQ(joined(prompts.texts()), "");
        WindowRegistry::closeAll();
    }
}

// A window whose work the book refuses asks, as on closing; one kept open stops the restore with
// nothing copied and the settings as they were.
TEST_F(RestoreWindowsTest, AWindowKeptOpenStopsTheRestoreBeforeTheCopy) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept open" : "closed, its work lost");
        Settings().DatabasePath = book;
        QFile::remove(restored);
        openWindows(false);
        // An amount without an account: the voucher cannot be left.
        QLineEdit* amount = control<QLineEdit>(vouchers, QStringLiteral("tDebetSumma_5"));
        type(amount, QStringLiteral("12"));
        leaveTo(control<QLineEdit>(vouchers, QStringLiteral("tTositeSelite")));
        prompts.clearShown();
        prompts.answerOpenFile(backup).answerSaveFile(restored);
        keep ? prompts.answerNo() : prompts.answerYes().answerYes();
        trigger("mPalautus");

        const QStringList told = prompts.texts().mid(2);
        ASSERT_GE(told.size(), 2);
        EXPECT_EQ(told[0], QStringLiteral("Tarkista tilivalinta."));
        EXPECT_EQ(told[1], kCloseAndLose);
        EXPECT_EQ(vouchers && vouchers->isVisible(), keep);
        EXPECT_EQ(QFileInfo::exists(restored), !keep);
        EXPECT_EQ(Settings().DatabasePath, keep ? book : restored);
        EXPECT_EQ(told.contains(kTakeIntoUse), !keep);
        if (keep) {
            // Regression: the restore stopped without a word, so the user took it as done.
            EXPECT_EQ(joined(told.mid(2)), joined({kNotRestored}));
            EXPECT_EQ(iniDatabase(), book);
            // The window goes on with its voucher on the old book.
            paste(amount, QString());
            leaveTo(control<QLineEdit>(vouchers, QStringLiteral("tTositeSelite")));
        }
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }
}

// Regression: on a book that refused writes, a row text typed into the older statement window
// failed to store on every closing and kept the window, so every restore stopped. Now the failure
// is told once and the question asked: "Ei" keeps the window with its typing and stops the
// restore, "Kyllä" lets the typing go and the restore goes on.
TEST_F(RestoreWindowsTest, TheOlderStatementWindowOnARefusingBookAsksOnceAndEiStopsTheRestore) {
    for (const WritesRefused how : {WritesRefused::ReadOnly, WritesRefused::DiskFull}) {
        for (const bool keep : {true, false}) {
            SCOPED_TRACE(std::string(how == WritesRefused::ReadOnly ? "read only" : "disk full") +
                         (keep ? ", Ei" : ", Kyllä"));
            Settings().DatabasePath = book;
            QFile::remove(restored);
            // The book closed, so that the window's own connections meet the refusal.
            SharedDBC().SuljeDB();
            const QString before = bookContents(book);
            {
                const RefusedBook refused(book, how);
                Settings().UseOldStatementWindow = true;
                trigger("mTulosJaTase");
                QPointer<frmTulosJaTaseOLD> window = WindowRegistry::find<frmTulosJaTaseOLD>();
                ASSERT_NE(window, nullptr);
                clickNode(window, control<QTreeWidget>(window, QStringLiteral("tvMalli")),
                          window->FindNode(QStringLiteral("mr") + QString::number(row)));
                QLineEdit* typed = control<QLineEdit>(window, QStringLiteral("tOtsake"));
                type(typed, QStringLiteral("Kesken rivi"));
                prompts.clearShown();
                prompts.answerOpenFile(backup).answerSaveFile(restored);
                keep ? prompts.answerNo() : prompts.answerYes().answerNo();
                trigger("mPalautus");

                const QString failure = refused.refusedText();
                EXPECT_EQ(joined(prompts.texts().mid(2)),
                          joined(keep ? QStringList{failure, kCloseAndLose, kNotRestored}
                                      : QStringList{failure, kCloseAndLose, kTakeIntoUse}));
                EXPECT_EQ(window && window->isVisible(), keep);
                EXPECT_EQ(QFileInfo::exists(restored), !keep);
                EXPECT_EQ(Settings().DatabasePath, book);
                if (keep) {
                    EXPECT_EQ(typed->text(), QStringLiteral("Kesken rivi"));
                    EXPECT_EQ(iniDatabase(), book);
                    prompts.answerYes();
                    EXPECT_TRUE(window->close());
                }
                WindowRegistry::closeAll();
                QApplication::processEvents();
                SharedDBC().SuljeDB();
            }
            EXPECT_EQ(bookContents(book), before) << "nothing of the typing stored";
            EXPECT_EQ(typedIn(book), 0);
        }
    }
}

// "When the save target is the book in use and its replacement is confirmed": the windows close,
// storing their work into the book, before the copy overwrites it.
TEST_F(RestoreWindowsTest, ReplacingTheBookInUseStoresTheTypedWorkBeforeTheBookIsReplaced) {
    openWindows(true);
    struct Probe : QObject {
        std::function<void()> onHide;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Hide && onHide) {
                onHide();
            }
            return false;
        }
    } probe;
    // What the book file holds as the last of the three windows closes.
    qint64 storedWhenClosed = -1;
    probe.onHide = [&] { storedWhenClosed = typedIn(book); };
    for (QWidget* w : windows()) {
        w->installEventFilter(&probe);
    }

    prompts.answerOpenFile(backup).answerSaveFile(book).answerYes().answerNo();
    trigger("mPalautus");

    EXPECT_EQ(joined(prompts.texts().mid(2)), joined({kReplace, kTakeIntoUse}));
    EXPECT_EQ(storedWhenClosed, 3);
    EXPECT_EQ(joined(openWindowNames()), "");
    EXPECT_EQ(bookContents(book), bookContents(backup));
    EXPECT_EQ(Settings().DatabasePath, book);
    prompts.clearShown();
    EXPECT_EQ(firstVoucherShown().toStdString(), "Palautettu");
    EXPECT_EQ(joined(prompts.texts()), "");
}

// Part of the regression above: a window whose book went out of use under it (another book chosen
// in the settings window, or restored content put in the book's place) closes whatever it holds;
// what it could not store is told as lost, once per window.
TEST_F(RestoreWindowsTest, AWindowWhoseBookWentOutOfUseCanAlwaysBeClosed) {
    const QString other =
        bookCopy(QStringLiteral("demo1.mdb"), tempPath(QStringLiteral("toinen/toinen.mdb")));
    const QString before = bookContents(book);
    for (const bool replaced : {false, true}) {
        for (const bool typed : {false, true}) {
            SCOPED_TRACE(std::string(replaced ? "replaced" : "switched") + (typed ? ", typed" : ""));
            Settings().DatabasePath = book;
            openWindows(typed);
            SharedDBC().SuljeDB();
            if (replaced) {
                SharedDBC().BookReplaced();
            } else {
                Settings().DatabasePath = other;
            }
            for (QWidget* w : windows()) {
                ASSERT_NE(w, nullptr);
                EXPECT_TRUE(w->close()) << w->objectName().toStdString();
            }
            QApplication::processEvents();
            EXPECT_EQ(joined(openWindowNames()), "");
            const QStringList lost = typed ? QStringList{kLost, kLost, kLost} : QStringList{};
            EXPECT_EQ(joined(prompts.texts()), joined(lost));
            EXPECT_EQ(bookContents(book), before);
            EXPECT_EQ(bookContents(other), before);
            WindowRegistry::closeAll();
        }
    }
}

// Regression: a restore closed the settings window as its close box does, so a typed name and
// margin were lost without the question its "Sulje" asks. Now it asks: "Kyllä" stores them into
// the book in use before the copy, "Ei" stores nothing, and a save stopped by a field keeps the
// window open, which stops the restore.
TEST_F(RestoreWindowsTest, TheSettingsWindowClosesAsItsSuljeDoesBeforeTheRestore) {
    const QString margin = QStringLiteral("Syötä marginaaliksi ainoastaan numeroita.");
    const struct {
        const char* name;
        bool yes;
        const char* typedMargin;
        bool stores;
        bool restores;
    } cases[] = {
        {"Kyllä", true, "40", true, true},
        {"Ei", false, "40", false, true},
        {"Kyllä with an emptied margin", true, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().DatabasePath = book;
        ASSERT_TRUE(SwitchBook(book, BookSwitch::Now));
        exec(book,
             QStringLiteral("UPDATE Settings SET setString = 'Demoyhdistys ry' WHERE setKey = 'Yhdistys'"));
        exec(book, QStringLiteral("DELETE FROM Settings WHERE setKey = 'MargVas'"));
        QFile::remove(restored);
        trigger("mAsetukset");
        QPointer<frmAsetukset> settings = WindowRegistry::find<frmAsetukset>();
        ASSERT_TRUE(settings);
        type(control<QLineEdit>(settings, QStringLiteral("tYhdistys")), QStringLiteral("Uusi seura"));
        paste(control<QLineEdit>(settings, QStringLiteral("tMargVas")), QString::fromLatin1(c.typedMargin));
        prompts.clearShown();
        prompts.answerOpenFile(backup).answerSaveFile(restored);
        c.yes ? prompts.answerYes() : prompts.answerNo();
        if (c.restores) {
            prompts.answerNo(); // not taken into use
        }
        trigger("mPalautus");

        const QStringList after = c.restores ? QStringList{kTakeIntoUse} : QStringList{margin, kNotRestored};
        EXPECT_EQ(joined(prompts.texts().mid(2)), joined(QStringList{kSettingsQuestion} + after));
        EXPECT_EQ(stored(book, "Yhdistys").toStdString(), c.stores ? "Uusi seura" : "Demoyhdistys ry");
        EXPECT_EQ(stored(book, "MargVas").toStdString(), c.stores ? "40" : "");
        ASSERT_EQ(QFileInfo::exists(restored), c.restores);
        if (c.restores) {
            EXPECT_EQ(stored(restored, "Yhdistys").toStdString(), "Demoyhdistys ry");
        }
        EXPECT_EQ(settings && settings->isVisible(), !c.restores);
        EXPECT_EQ(iniDatabase(), book);
        EXPECT_EQ(Settings().DatabasePath, book);
        if (settings) {
            settings->Peru();
        }
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }
}

// The close box still closes it without a question, and so does the main window's "Sulje".
TEST_F(RestoreWindowsTest, OnlyTheRoadsToAnotherBookAskTheSettingsQuestion) {
    for (const bool closeBox : {true, false}) {
        SCOPED_TRACE(closeBox ? "close box" : "the main window's Sulje");
        trigger("mAsetukset");
        QPointer<frmAsetukset> settings = WindowRegistry::find<frmAsetukset>();
        ASSERT_TRUE(settings);
        type(control<QLineEdit>(settings, QStringLiteral("tYhdistys")), QStringLiteral("Uusi seura"));
        prompts.clearShown();
        if (closeBox) {
            EXPECT_TRUE(settings->close());
        } else {
            main.Sulje();
            EXPECT_TRUE(system.ended());
        }
        EXPECT_EQ(joined(prompts.texts()), "");
        EXPECT_EQ(stored(book, "Yhdistys").toStdString(), "Demoyhdistys ry");
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }
}

// A voucher deleted under a voucher window (here straight in the book, as the typed command or the
// other voucher window does) stores nothing: the restore's closing asks that window's one
// question, and "Ei" keeps the window with its typing and stops the restore with nothing copied.
TEST_F(RestoreWindowsTest, AVoucherDeletedUnderAVoucherWindowAsksOnceAndEiStopsTheRestore) {
    for (const bool older : {false, true}) {
        for (const bool keep : {true, false}) {
            SCOPED_TRACE(std::string(older ? "older window" : "voucher window") +
                         (keep ? ", kept" : ", closed"));
            Settings().DatabasePath = book;
            Settings().UseOldVoucherWindow = older;
            QFile::remove(restored);
            trigger("mTositteet");
            QPointer<QWidget> window;
            qint64 shown = 0;
            if (older) {
                frmTositteet* w = WindowRegistry::find<frmTositteet>();
                ASSERT_NE(w, nullptr);
                window = w;
                shown = w->Data1().Recordset().Field(QStringLiteral("toID")).toInt64();
            } else {
                frmNewTositteet* w = WindowRegistry::find<frmNewTositteet>();
                ASSERT_NE(w, nullptr);
                window = w;
                click(w, QStringLiteral("cEnsimmäinen"));
                shown = w->curTosite->id();
            }
            ASSERT_NE(shown, 0);
            QLineEdit* description = control<QLineEdit>(window, QStringLiteral("tTositeSelite"));
            type(description, QStringLiteral("Kesken tosite"));
            exec(book, QStringLiteral("DELETE FROM vi WHERE vitoID = %1").arg(shown));
            exec(book, QStringLiteral("DELETE FROM [to] WHERE toID = %1").arg(shown));
            const QString afterDeletion = bookContents(book);

            prompts.clearShown();
            prompts.answerOpenFile(backup).answerSaveFile(restored);
            keep ? prompts.answerNo() : prompts.answerYes().answerYes();
            trigger("mPalautus");

            const QStringList told = prompts.texts().mid(2);
            EXPECT_EQ(joined(told), joined(keep ? QStringList{kCloseAndLose, kNotRestored}
                                                : QStringList{kCloseAndLose, kTakeIntoUse}));
            EXPECT_EQ(window && window->isVisible(), keep);
            EXPECT_EQ(QFileInfo::exists(restored), !keep);
            EXPECT_EQ(Settings().DatabasePath, keep ? book : restored);
            SharedDBC().SuljeDB();
            EXPECT_EQ(bookContents(book), afterDeletion) << "nothing of the deleted voucher stored";
            if (keep) {
                EXPECT_EQ(description->text(), QStringLiteral("Kesken tosite"));
                prompts.answerYes();
                EXPECT_TRUE(window->close());
            }
            WindowRegistry::closeAll();
            QApplication::processEvents();
        }
    }
}

// The settings of the book in use as the program holds them, and the margins on its report
// control, one line each, to tell whether a road changed them.
QStringList programSettings() {
    const SettingsState& s = Settings();
    const auto& control = MainReportControl();
    return {s.DatabasePath,
            s.AssociationName,
            s.PeriodStart.toString(Qt::ISODate) + u' ' + s.PeriodEnd.toString(Qt::ISODate),
            s.PrevPeriodStart.toString(Qt::ISODate) + u' ' + s.PrevPeriodEnd.toString(Qt::ISODate),
            s.ReportStartDate.toString(Qt::ISODate) + u' ' + s.ReportEndDate.toString(Qt::ISODate),
            QString::number(s.CalcAccountID) + u' ' + QString::number(s.ProfitAccountID),
            s.EmailAddress,
            QStringLiteral("%1 %2 %3 %4")
                .arg(control.topMargin())
                .arg(control.bottomMargin())
                .arg(control.leftMargin())
                .arg(control.rightMargin())};
}

// Table Settings of a book, key and value a line each, in key order.
QStringList settingsRows(const QString& path) {
    return text(path,
                QStringLiteral("SELECT group_concat(setKey || '=' || setString, '|') FROM (SELECT setKey, "
                               "setString FROM Settings WHERE setSection = 'KONTAVA' ORDER BY setKey)"))
        .split(u'|');
}

class RestoredSettingsTest : public RestoreWindowsTest {
protected:
    void SetUp() override {
        RestoreWindowsTest::SetUp();
        main.setWindowTitle(QStringLiteral("Kontava - Demoyhdistys ry"));
        // Another association's book of 2025, holding every key the settings window stores in the
        // form it stores them, and another balance account than the book in use.
        copy2025 = bookCopy(QStringLiteral("demo1.mdb"),
                            QFileInfo(backup).absolutePath() + QStringLiteral("/seura-b.mdb"));
        exec(copy2025, QStringLiteral("UPDATE [to] SET toPvm = '2025' || substr(toPvm, 5)"));
        exec(copy2025, QStringLiteral("UPDATE [to] SET toSelite = 'Seura B:n vuokra' WHERE toNumero = 2"));
        calcAccount2025 = number(copy2025, QStringLiteral("SELECT tlID FROM tl WHERE tlNumero = 1900"));
        ASSERT_NE(calcAccount2025, Settings().CalcAccountID);
        exec(copy2025, QStringLiteral("DELETE FROM Settings"));
        const QStringList keys = {QStringLiteral("Yhdistys=Seura B"),
                                  QStringLiteral("TilikausiAlku=1.1.2025"),
                                  QStringLiteral("TilikausiLoppu=31.12.2025"),
                                  QStringLiteral("EdTilikausiAlku=1.1.2024"),
                                  QStringLiteral("EdTilikausiLoppu=31.12.2024"),
                                  QStringLiteral("LaskettavaTili=%1").arg(calcAccount2025),
                                  QStringLiteral("VoittoTaseella=%1").arg(Settings().ProfitAccountID),
                                  QStringLiteral("Email=b@seura-b.fi"),
                                  QStringLiteral("SMTP=posti.seura-b.fi"),
                                  QStringLiteral("VaakaTulostus=0"),
                                  QStringLiteral("VanhatMallit=0"),
                                  QStringLiteral("VanhatTositteet=0"),
                                  QStringLiteral("AutomaattisestiUusiTosite=0"),
                                  QStringLiteral("Fontti=Times New Roman"),
                                  QStringLiteral("FonttiKoko=10"),
                                  QStringLiteral("MargYla=5"),
                                  QStringLiteral("MargAla=6"),
                                  QStringLiteral("MargVas=20"),
                                  QStringLiteral("MargOik=8")};
        for (const QString& key : keys) {
            exec(copy2025,
                 QStringLiteral("INSERT INTO Settings (setSection, setKey, setString) VALUES ('KONTAVA', "
                                "'%1', '%2')")
                     .arg(key.section(u'=', 0, 0), key.section(u'=', 1)));
        }
        stored2025 = settingsRows(copy2025);
        restored = QFileInfo(restored).absolutePath() + QStringLiteral("/seura-b.mdb");
        inUse = programSettings();
        ASSERT_EQ(inUse.value(2).toStdString(), "2026-01-01 2026-12-31");
    }

    QString copy2025;
    qint64 calcAccount2025 = 0;
    QStringList stored2025;
    QStringList inUse;
};

// Regression: a restored book taken into use went on with the settings of the book it replaced,
// since only the settings file and DatabasePath learned the new book: a typed 5.3.2025 was moved
// to 5.3.2026, the journal named the other association, and the settings window's "Tallenna"
// wrote the other book's values over the restored book's own.
TEST_F(RestoredSettingsTest, ARestoredBookTakenIntoUseBringsItsOwnSettings) {
    const auto output = CaptureReports();
    prompts.answerOpenFile(copy2025).answerSaveFile(restored).answerYes();
    trigger("mPalautus");

    EXPECT_EQ(joined(prompts.texts().mid(2)), joined({kTakeIntoUse}));
    EXPECT_EQ(iniDatabase(), restored);
    EXPECT_EQ(joined(programSettings()),
              joined({restored, QStringLiteral("Seura B"), QStringLiteral("2025-01-01 2025-12-31"),
                      QStringLiteral("2024-01-01 2024-12-31"), QStringLiteral("2025-01-01 2025-12-31"),
                      QStringLiteral("%1 %2").arg(calcAccount2025).arg(Settings().ProfitAccountID),
                      QStringLiteral("b@seura-b.fi"), QStringLiteral("240 288 960 384")}));
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Kontava - Seura B"));

    // A date of the restored book's period stays as typed.
    prompts.clearShown();
    trigger("mTositteet");
    frmNewTositteet* w = WindowRegistry::find<frmNewTositteet>();
    ASSERT_NE(w, nullptr);
    // Leaving the date field, where the date is taken into the period, needs the window active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    click(w, QStringLiteral("cUusi"));
    const qint64 key = w->curTosite->id();
    ASSERT_NE(key, 0);
    type(control<QLineEdit>(w, QStringLiteral("tTositepvm")), QStringLiteral("5.3.2025"));
    leaveTo(control<QLineEdit>(w, QStringLiteral("tTositeSelite")));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("tTositepvm"))->text().toStdString(), "5.3.2025");
    type(control<QLineEdit>(w, QStringLiteral("tTositeSelite")), QStringLiteral("Kevään laskut"));
    click(w, QStringLiteral("cTallenna"));
    EXPECT_EQ(text(restored, QStringLiteral("SELECT toPvm FROM [to] WHERE toID = %1").arg(key)).toStdString(),
              "2025-03-05");

    // The journal offers the restored book's period and names its association.
    QString offered;
    DialogScript script({[&offered](QDialog& d) {
                             offered = control<QLineEdit>(&d, QStringLiteral("tAlkupvm"))->text() + u' ' +
                                       control<QLineEdit>(&d, QStringLiteral("tLoppupvm"))->text();
                             click(&d, QStringLiteral("cSeuraava"));
                         },
                         [](QDialog& d) { click(&d, QStringLiteral("cTulosta")); }});
    w->findChild<QAction*>(QStringLiteral("mPaivakirja"))->trigger();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(offered.toStdString(), "1.1.2025 31.12.2025");
    ASSERT_EQ(output->runs, 1) << joined(prompts.texts());
    const QStringList lines = output->dump().split(u'\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Seura B | Sivu"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Päiväkirja -- 1.1.2025 - 31.12.2025 |")))
        << lines[2].toStdString();
    EXPECT_FALSE(output->dump().contains(QStringLiteral("Demoyhdistys"))) << output->dump().toStdString();
    w->close();
    QApplication::processEvents();

    // The settings window shows the restored book's values, and its "Tallenna" keeps them.
    trigger("mAsetukset");
    QPointer<frmAsetukset> settings = WindowRegistry::find<frmAsetukset>();
    ASSERT_TRUE(settings);
    const auto field = [&settings](const char* name) {
        return control<QLineEdit>(settings, QString::fromLatin1(name))->text().toStdString();
    };
    EXPECT_EQ(field("tTietokanta"), restored.toStdString());
    EXPECT_EQ(field("tYhdistys"), "Seura B");
    EXPECT_EQ(field("tTilikausiAlku"), "1.1.2025");
    EXPECT_EQ(field("tTilikausiLoppu"), "31.12.2025");
    EXPECT_EQ(field("tEmail"), "b@seura-b.fi");
    EXPECT_EQ(field("tMargVas"), "20");
    auto* balance = control<QComboBox>(settings, QStringLiteral("cmbLaskettavaTili"));
    EXPECT_EQ(balance->currentData(kItemDataRole).toLongLong(), calcAccount2025);
    click(settings, QStringLiteral("cTallenna"));
    QApplication::processEvents();
    EXPECT_FALSE(settings && settings->isVisible()) << joined(prompts.texts());
    EXPECT_EQ(joined(settingsRows(restored)), joined(stored2025));
    EXPECT_EQ(iniDatabase(), restored);
}

// A restored book that the program cannot open or upgrade is told as the settings window's choice
// of a book tells it, and leaves the settings file, the book in use and its settings as they were;
// so does "Ei" to taking it into use, and a settings file that cannot be written.
TEST_F(RestoredSettingsTest, ARestoredBookNotTakenIntoUseLeavesTheProgramOnItsBook) {
    // A file of the engine that holds no book: it passes the restore's check of the copy.
    const QString noBook = QFileInfo(copy2025).absolutePath() + QStringLiteral("/muu.mdb");
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(noBook).constData(), &file), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(file, "CREATE TABLE muistio (rivi TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(file);
    const QString otherVersion =
        bookCopy(QStringLiteral("demo1.mdb"),
                 QFileInfo(copy2025).absolutePath() + QStringLiteral("/vanha-versio.mdb"));
    exec(otherVersion, QStringLiteral("DROP TABLE vi"));
    const auto blocker = tempRoot() / "tavallinen tiedosto";
    std::ofstream(blocker) << "ei kansio\n";
    const std::string iniFolder = qEnvironmentVariable("KONTAVA_INI_DIR").toStdString();

    const struct {
        const char* name;
        QString source;
        bool yes;
        bool iniBlocked;
    } cases[] = {
        {"Ei", copy2025, false, false},
        {"no book of Kontava", noBook, true, false},
        {"a book that does not upgrade", otherVersion, true, false},
        {"a settings file that cannot be written", copy2025, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = QFileInfo(restored).absolutePath() + u'/' + QFileInfo(c.source).fileName();
        QFile::remove(target);
        prompts.clearShown();
        prompts.answerOpenFile(c.source).answerSaveFile(target);
        c.yes ? prompts.answerYes() : prompts.answerNo();
        if (c.iniBlocked) {
            ::setenv("KONTAVA_INI_DIR", (blocker / "config").c_str(), 1);
        }
        trigger("mPalautus");
        ::setenv("KONTAVA_INI_DIR", iniFolder.c_str(), 1);

        ASSERT_TRUE(QFileInfo::exists(target));
        const QStringList told = prompts.texts().mid(3);
        EXPECT_EQ(joined(programSettings()), joined(inUse));
        EXPECT_EQ(iniDatabase(), book);
        EXPECT_EQ(main.windowTitle(), QStringLiteral("Kontava - Demoyhdistys ry"));
        if (c.iniBlocked) {
            EXPECT_EQ(
                joined(told),
                joined({QStringLiteral("Asetustiedostoon ei voitu tallentaa, joten Kontava käyttää edelleen "
                                       "nykyistä tietokantaa.\nUusi tietokanta on tiedostossa ") +
                        target}));
        } else if (c.yes) {
            // The settings window's choice of the same file tells the same.
            ASSERT_EQ(told.size(), 1) << joined(told);
            EXPECT_TRUE(told[0].startsWith(QStringLiteral("Tiedosto ei ole Kontavan tietokanta")) &&
                        told[0].endsWith(u'\n' + target))
                << told[0].toStdString();
            prompts.clearShown();
            prompts.answerOpenFile(target);
            EXPECT_FALSE(ChooseDatabase(book).has_value());
            EXPECT_EQ(joined(prompts.texts().mid(1)), joined(told));
            EXPECT_EQ(joined(programSettings()), joined(inUse));
        } else {
            EXPECT_EQ(joined(told), "");
        }
        // The program goes on with the book in use.
        prompts.clearShown();
        EXPECT_EQ(firstVoucherShown().toStdString(), "Kerhohuoneen vuokra, tammikuu")
            << joined(prompts.texts());
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }
}

} // namespace
