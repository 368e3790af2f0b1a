/*
 * Wires the main window's maintenance menu to its commands. Each item is looked up by object name,
 * enabled and connected to a lambda that calls a maintenance routine or opens one of the backup
 * stick windows. Items that are not found stay as they are. The folder backup borrows the main
 * window for its hourglass progress, and the restore updates the caption when the book's name
 * changes.
 */
#include "shell/maintenance/ui/maintenance_menu.h"

#include "platform/widgets/window_registry.h"
#include "shell/maintenance/database_templates.h"
#include "shell/maintenance/folder_backup.h"
#include "shell/maintenance/typed_commands.h"
#include "shell/maintenance/ui/frmBackup.h"
#include "shell/maintenance/ui/frmBackupManagement.h"
#include "shell/maintenance/ui/frmBackupRestore.h"
#include "shell/maintenance/ui/hourglass_progress.h"
#include "shell/settings.h"

#include <QAction>
#include <QPointer>
#include <functional>

namespace kontava {

void ConnectMaintenanceMenu(QWidget& mainWindow) {
    // An item missing from the window is skipped silently, so it keeps whatever enabled state the
    // form gave it.
    auto wire = [&mainWindow](const char* name, std::function<void()> command) {
        QAction* item = mainWindow.findChild<QAction*>(QString::fromLatin1(name));
        if (!item) {
            return;
        }
        item->setEnabled(true);
        QObject::connect(item, &QAction::triggered, &mainWindow, std::move(command));
    };
    // The commands hold a guarded pointer, which reads as null once the main window is gone.
    QPointer<QWidget> main(&mainWindow);

    wire("mLuoTietokantaMallistaYhdistys", [] { LuoTietokantaMallista(BookTemplate::Yhdistys); });
    wire("mLuoTietokantaMallistaAOY", [] { LuoTietokantaMallista(BookTemplate::AOY); });
    wire("mLuoTietokantaMallistaTervakko", [] { LuoTietokantaMallista(BookTemplate::Tervakko); });
    wire("mLuoTietokantaMallistaKuparo", [] { LuoTietokantaMallista(BookTemplate::Kuparo); });
    wire("mLuoTietokantaNykyisesta", [] { LuoTietokantaNykyisesta(); });
    wire("mMuokkaaTietokantaa", [] { MuokkaaTietokantaa(); });
    wire("mVarmistus", [main] {
        // The progress takes the possibly null window; its StepDone checks for null before
        // repainting.
        HourglassProgress progress(main);
        Varmistus(progress);
    });
    wire("mPalautus", [main] {
        // The name is read before the restore so that a changed name can be detected afterwards.
        const QString name = Settings().AssociationName;
        Palautus();
        // A restored book taken into use brings its own name into the caption as well.
        if (main && Settings().AssociationName != name) {
            main->setWindowTitle(Settings().AppTitle + QStringLiteral(" - ") + Settings().AssociationName);
        }
    });
    wire("mKopiotikkuVarmistus", [] { WindowRegistry::show<frmBackup>(); });
    wire("mKopiotikkuPalautus", [] { WindowRegistry::show<frmBackupRestore>(); });
    wire("mKopioTikkuHallinta", [] { WindowRegistry::show<frmBackupManagement>(); });
    // The parent entries of the submenus are enabled as well, without commands of their own.
    for (const char* subMenu :
         {"mKopioTikkuAction", "mVarmistusKansioonAction", "mLuoTietokantaMallistaAction"}) {
        if (QAction* item = mainWindow.findChild<QAction*>(QString::fromLatin1(subMenu))) {
            item->setEnabled(true);
        }
    }
}

} // namespace kontava
