// The main window's maintenance menu items reach their commands and windows.
#include "maintenance_fixture.h"
#include "platform/widgets/window_registry.h"
#include "shell/maintenance/frmBackup.h"
#include "shell/maintenance/frmBackupManagement.h"
#include "shell/maintenance/frmBackupRestore.h"
#include "shell/settings.h"
#include "shell/ui/frmMain.h"

#include <QAction>

using namespace kontava;
using namespace kontava::test;

namespace {

class MaintenanceMenuTest : public MaintenanceTest {
protected:
    void TearDown() override {
        WindowRegistry::closeAll();
        MaintenanceTest::TearDown();
    }
    QAction* item(const char* name) {
        QAction* found = main.findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    frmMain main;
};

TEST_F(MaintenanceMenuTest, TheItemsAreOn) {
    for (const char* name :
         {"mKopiotikkuVarmistus", "mKopiotikkuPalautus", "mKopioTikkuHallinta", "mVarmistus", "mPalautus",
          "mMuokkaaTietokantaa", "mLuoTietokantaMallistaYhdistys", "mLuoTietokantaMallistaAOY",
          "mLuoTietokantaMallistaTervakko", "mLuoTietokantaMallistaKuparo", "mLuoTietokantaNykyisesta",
          "mKopioTikkuAction", "mVarmistusKansioonAction", "mLuoTietokantaMallistaAction"}) {
        EXPECT_TRUE(item(name)->isEnabled()) << name;
    }
}

TEST_F(MaintenanceMenuTest, TheStickItemsOpenOneWindowEach) {
    item("mKopiotikkuVarmistus")->trigger();
    item("mKopiotikkuPalautus")->trigger();
    item("mKopioTikkuHallinta")->trigger();
    item("mKopiotikkuVarmistus")->trigger();
    ASSERT_NE(WindowRegistry::find<frmBackup>(), nullptr);
    ASSERT_NE(WindowRegistry::find<frmBackupRestore>(), nullptr);
    ASSERT_NE(WindowRegistry::find<frmBackupManagement>(), nullptr);
    EXPECT_TRUE(WindowRegistry::find<frmBackup>()->isVisible());
    EXPECT_EQ(WindowRegistry::count(), 3);
}

TEST_F(MaintenanceMenuTest, TheCommandItemsAskTheirFirstQuestion) {
    prompts.cancel(PromptKind::Input);
    item("mMuokkaaTietokantaa")->trigger();
    prompts.cancel(PromptKind::Input);
    item("mLuoTietokantaMallistaKuparo")->trigger();
    prompts.cancel(PromptKind::OpenFile);
    item("mPalautus")->trigger();
    const QStringList texts = prompts.texts();
    ASSERT_EQ(texts.size(), 5);
    EXPECT_EQ(texts[0], QStringLiteral("Anna Kontava komento"));
    EXPECT_EQ(texts[2], QStringLiteral("Anna uudelle tietokannalle nimi (max. 8 kirjainta)."));
    EXPECT_EQ(prompts.shown()[4].options.title, QStringLiteral("Valitse palautettava tietokanta"));
}

TEST_F(MaintenanceMenuTest, TheFolderBackupRunsFromTheMenu) {
    useDemoBook();
    Settings().BackupFolder = makeFolder(QStringLiteral("varmistus")) + QLatin1Char('/');
    item("mVarmistus")->trigger();
    EXPECT_EQ(prompts.texts().last(),
              QStringLiteral("Tietokannan varmuuskopiointi ja uudelleenjärjestely valmis."));
}

} // namespace
