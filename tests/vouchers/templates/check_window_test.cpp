// The voucher-check window, offscreen, with scripted prompts.
#include "db/database.h"
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/shell/system.h"
#include "platform/widgets/window_registry.h"
#include "qt_printing.h"
#include "shell/dbc.h"
#include "shell/settings.h"
#include "template_book.h"
#include "vouchers/templates/ui/frmTositeTarkistusVirheet.h"
#include "window_driving.h"

#include <QFile>
#include <QLabel>
#include <sqlite3.h>

using namespace kontava;
using namespace kontava::test;

namespace {

// The fixture holds a book with Kassa, scripted prompts that record every text, recorded system
// services, and the window that open() found. TearDown closes every registered window and runs
// events so that no window outlives the book.
class CheckWindow : public ::testing::Test {
protected:
    void TearDown() override {
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }

    // Open can refuse and let its window go through a deferred delete. Sending those deletes first
    // means find returns nullptr when no window stayed open, which the settings tests rely on.
    frmTositeTarkistusVirheet* open() {
        frmTositeTarkistusVirheet::Open();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window = WindowRegistry::find<frmTositeTarkistusVirheet>();
        return window;
    }
    QStringList lines() const {
        return listLines(control<QListWidget>(window, QStringLiteral("lstVirheet")));
    }

    TemplateBook book;
    ScriptedPrompts prompts;
    RecordingSystemServices system;
    frmTositeTarkistusVirheet* window = nullptr;
    qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
};

} // namespace

// A book without faults shows a single line saying the check ran without errors, and asks nothing.
TEST_F(CheckWindow, ABookWithoutFaultsSaysSo) {
    ASSERT_TRUE(open());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tositteiden tarkistus"));
    EXPECT_EQ(lines(), QStringList{QStringLiteral("Tarkistus suoritettu virheettömästi.")});
    EXPECT_EQ(control<QPushButton>(window, QStringLiteral("cTarkista"))->toolTip(),
              QStringLiteral("Tarkista tositteiden päivämäärät ja viennit"));
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(CheckWindow, ListsTheFindingsAndChecksAgainOnlyWhenAsked) {
    const qint32 closing = book.addVoucher(5, QDate(2013, 1, 1), QStringLiteral("Päätös"), true, true);
    book.addEntry(closing, kassa, QStringLiteral("D"), QStringLiteral("1"));
    book.addEntry(closing, kassa, QStringLiteral("K"), QStringLiteral("1"));
    ASSERT_TRUE(open());
    EXPECT_EQ(lines(), QStringList{QStringLiteral(
                           "Tarkista päätöstosite: Tositteen no: 5 päivä ei kuulu tilikauteen.")});

    // Voucher 6 adds an account fault. A second Open only raises the window, so the list keeps its
    // one line until cTarkista runs the check again. The opening voucher's line then gets its own
    // prefix.
    const qint32 opening = book.addVoucher(6, QDate(2012, 1, 1), QStringLiteral("Avaus"), true);
    book.addEntry(opening, 0, QStringLiteral("D"), QStringLiteral("0"));
    frmTositeTarkistusVirheet::Open();
    EXPECT_EQ(lines().size(), 1) << "opening an open window only brings it forward";
    click(window, QStringLiteral("cTarkista"));
    EXPECT_EQ(lines(),
              (QStringList{
                  QStringLiteral("Tarkista päätöstosite: Tositteen no: 5 päivä ei kuulu tilikauteen."),
                  QStringLiteral("Tarkista avaustosite: Jokin tilivalinta puuttuu tositteelta no: 6."),
              }));

    // cSulje closes the window, and after the deferred delete the registry no longer finds it.
    click(window, QStringLiteral("cSulje"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowRegistry::find<frmTositeTarkistusVirheet>(), nullptr);
}

// The orphan entry is there to test whether the check ran, since the check deletes orphans. For an
// empty and for an unknown path, open returns nullptr with one settings prompt, and vi still holds
// the entry. The path is set back so later code uses the book.
TEST_F(CheckWindow, WithoutABookItAsksToCheckTheSettingsAndCloses) {
    const qint32 key = book.addVoucher(1, QDate(2012, 1, 1));
    book.addEntry(key + 1, kassa, QStringLiteral("D"), QStringLiteral("1")); // an orphan entry
    for (const QString& path : {QString(), QStringLiteral("unknown")}) {
        SCOPED_TRACE(path.toStdString());
        prompts.clearShown();
        Settings().DatabasePath = path;
        EXPECT_EQ(open(), nullptr);
        EXPECT_EQ(prompts.texts(),
                  QStringList{QStringLiteral("Tarkista tietokanta asetukset asetusikkunasta!")});
    }
    Settings().DatabasePath = book.path;
    EXPECT_EQ(book.count(QStringLiteral("vi")), 1) << "no check ran";
}

// A path to a missing file gives one prompt: the settings text, a newline, and an error text. The
// length check only shows that some error follows.
TEST_F(CheckWindow, ABookThatFailsToOpenIsToldWithItsError) {
    Settings().DatabasePath = book.path + QStringLiteral(".puuttuu");
    EXPECT_EQ(open(), nullptr);
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().front().startsWith(
        QStringLiteral("Tarkista tietokanta asetukset asetusikkunasta!\n")))
        << prompts.texts().front().toStdString();
    EXPECT_GT(prompts.texts().front().size(), 50);
    Settings().DatabasePath = book.path;
}

// Regression: with another program holding the book's write lock, counting the vouchers'
// shortcomings as the voucher window opened waited and failed with nothing told.
TEST_F(CheckWindow, ACountThatMeetsAnotherProgramsLockSaysSoAndAsksNothing) {
    // The shared connection is closed so a second connection can take an exclusive lock on the
    // file. The busy timeout drops to 100 so the wait is short. The lock-failure counter must rise
    // by exactly one.
    SharedDBC().SuljeDB();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(book.path).constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    const int timeout = db::Engine::BusyTimeout();
    db::Engine::SetBusyTimeout(100);
    const int failures = db::Engine::LockFailures();
    EXPECT_FALSE(AskToOpenVoucherCheck(ProgramVoucherCheck()));
    EXPECT_EQ(db::Engine::LockFailures() - failures, 1);
    // The timeout, the lock and the second connection are all released before the prompt is
    // compared, so later tests find the file free.
    db::Engine::SetBusyTimeout(timeout);
    sqlite3_exec(holder, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // In the words of a lock met while writing: the program runs on, so no restart is bidden.
    EXPECT_EQ(
        prompts.texts(),
        QStringList{QStringLiteral("Tositteiden tarkistusta ei voitu tehdä, koska toinen ohjelma kirjoittaa "
                                   "parhaillaan tietokantaan. Mitään ei muutettu. Yritä uudelleen valikon "
                                   "kohdasta Tositteiden tarkistus.\n") +
                    Settings().DatabasePath});
}
