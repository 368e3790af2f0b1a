#pragma once
// Connects the main window's maintenance menu items (found by their names) to their commands
// and enables them: new books from templates, typed commands, folder backup and restore, and
// the three windows of the backup stick.

class QWidget;

namespace kontava {

void ConnectMaintenanceMenu(QWidget& mainWindow);

} // namespace kontava
