#pragma once
// The main window: runs the start-up in Load(), then stays as a small bar of fixed size whose
// buttons and menus open the other windows. It owns the program's report control.

#include <QMainWindow>

class QAction;
class QMenu;
class QPushButton;
class QToolButton;

namespace db {
class Database;
}

namespace kontava {

namespace report {
class ReportControl;
}

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // 8970 x 2025 twips.
    static constexpr int kWidthPixels = 598;
    static constexpr int kHeightPixels = 135;

    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The load handler: the whole start-up, then the window shows at its stored place, and the
    // demonstration notice when it applies.
    void Load();

    // The one report control of the program (also reachable as MainReportControl()).
    report::ReportControl& CrystalReport1();
    // Clears what the previous report left on CrystalReport1; every report builder calls it after
    // the print options.
    void ResetReportFormulas();

    // The schema upgrade of a book opened elsewhere (the settings window).
    static void UpdateDatabase(db::Database& database);

    // "Sulje": every other window closes through its own closing (its checks and saves); when
    // one of them stays open, the program goes on. Then this window closes, storing its place,
    // the book is closed and the program ends at once.
    void Sulje();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* addItem(QMenu* menu, const char* name, const QString& caption);
    QAction* addSeparator(QMenu* menu, const char* name);
    QMenu* addSubMenu(QMenu* menu, const char* name, const QString& caption);
    QPushButton* addButton(const char* name, const QString& caption, const QString& tip);
    void buildMenus();
    void buildButtons();
    void ShowDemoNotice();
};

} // namespace kontava
