/*
 * The main window of the program: a fixed-size bar whose menus and buttons open the voucher,
 * statement, account, settings, service and about windows, and whose close command ends the
 * program. The constructor builds the menus, the maintenance menu and the button row in that
 * order, then installs process-wide hooks for record errors and for closing other windows; the
 * destructor removes the window-closing hook again. Load is called after construction: it sets
 * where reports go, runs startup, and either ends the program or shows the window. Sulje closes
 * the other windows first, then this one and the database, and only then ends the program.
 */
#include "mainwindow/frmMain.h"

#include "accounts/ui/frmTilitNew.h"
#include "db/errors.h"
#include "platform/prompts/prompts.h"
#include "platform/report/report_control.h"
#include "platform/report/ui/report_qt_output.h"
#include "platform/shell/system.h"
#include "platform/widgets/window_registry.h"
#include "records/record.h"
#include "settingswindow/frmAsetukset.h"
#include "shell/about/frmAboutOrvanta.h"
#include "shell/about/frmService.h"
#include "shell/dbc.h"
#include "shell/dialogs/form_position.h"
#include "shell/dialogs/frmDBHuomautus.h"
#include "shell/dialogs/window_command.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/maintenance/ui/maintenance_menu.h"
#include "shell/messages.h"
#include "shell/report_access.h"
#include "shell/reports/report_preparation.h"
#include "shell/schema_upgrade.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/support.h"
#include "shell/web_pages.h"
#include "shell/windows_closer.h"
#include "statements/older/ui/frmTulosJaTaseOLD.h"
#include "statements/ui/frmNewTulosJaTase.h"
#include "vouchers/older/ui/frmTositteet.h"
#include "vouchers/templates/cTositeTarkistus.h"
#include "vouchers/ui/frmNewTositteet.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <functional>

namespace kontava {

namespace {

using VoucherMode = frmNewTositteet::Mode;

// The window the voucher commands open: the older one when the settings ask for it.
void OpenVoucherWindow(VoucherMode mode) {
    // The setting is read again on each call, so a changed choice applies to the next opening.
    if (Settings().UseOldVoucherWindow) {
        // The two window kinds have their own mode types; any mode other than Opening or Closing
        // becomes Ordinary.
        frmTositteet::Open(mode == VoucherMode::Opening   ? frmTositteet::Mode::Opening
                           : mode == VoucherMode::Closing ? frmTositteet::Mode::Closing
                                                          : frmTositteet::Mode::Ordinary);
        return;
    }
    frmNewTositteet::Open(mode);
}

// The statement window, or the older one when the settings ask for it.
void OpenStatementWindow() {
    if (Settings().UseOldStatementWindow) {
        frmTulosJaTaseOLD::Open();
        return;
    }
    frmNewTulosJaTase::Open();
}

// A failure while opening a window: "Odottamaton virhe: <number> / <description>".
void OpenReportingFailure(const std::function<void()>& open) {
    RunWindowCommand(FailureWording::NumberAndText(QStringLiteral("Odottamaton virhe: ")), open);
}

// The preview window's file and printer choosers and messages, through the program's prompts.
class ReportPreviewPrompts : public report::PreviewPrompts {
public:
    // A cancelled save dialog gives an empty string rather than an empty optional. The filter is
    // written as description, bar, pattern.
    QString choosePdfPath(const QString& suggestedName) override {
        FileDialogOptions options;
        options.title = QStringLiteral("Tallenna PDF-tiedostona");
        options.folder = documentsFolder();
        options.filter = QStringLiteral("PDF (*.pdf)|*.pdf");
        options.fileName = suggestedName;
        return prompts().saveFile(options).value_or(QString());
    }
    void showError(const QString& text) override { prompts().critical(text); }
    // The report side and the prompts use separate PrinterChoice types, so all four fields are
    // copied across in both directions; a cancelled chooser gives nullopt.
    std::optional<report::PrinterChoice> choosePrinter(const report::PrinterChoice& current) override {
        const auto chosen = prompts().choosePrinter(
            PrinterChoice{current.name, current.driver, current.port, current.outputFile});
        if (!chosen) {
            return std::nullopt;
        }
        return report::PrinterChoice{chosen->name, chosen->driver, chosen->port, chosen->outputFile};
    }
};

// The opening- and closing-entry commands pass a failure over without a word to the user; the
// program's log keeps it.
void OpenIgnoringFailure(const std::function<void()>& open) {
    // catch (...) takes every exception type, so nothing thrown while these two windows open
    // leaves the menu handler.
    try {
        open();
    } catch (...) {
        LogFailure("opening the opening or closing entries");
    }
}

} // namespace

// buildButtons must run before any addButton call, because it creates the central widget and the
// layout that addButton adds to.
frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Kontava"));
    buildMenus();
    ConnectMaintenanceMenu(*this);
    buildButtons();
    // The bar keeps its size whatever the user does.
    setFixedSize(kWidthPixels, kHeightPixels);
    // A record that fails to store itself when released is told to the user whichever window let
    // it go, once that window's handler has finished or at the latest before the program ends.
    SetRecordErrorReporter([](const QString& message) { ShowInfoLater(message); });
    // The closer is handed a list of windows to leave open: this main window and the caller, if
    // the caller is a widget.
    SetWindowsCloser([this](const QObject* caller) {
        // Only the end of the program closes them so.
        const ProgramEndingScope ending;
        return CloseOtherWindows({this, qobject_cast<const QWidget*>(caller)});
    });
}

frmMain::~frmMain() {
    // The installed closer captures this, so it is cleared here; otherwise a later call would
    // reach a destroyed window.
    SetWindowsCloser({});
}

// frmMain holds no report control of its own and returns whatever MainReportControl gives.
report::ReportControl& frmMain::CrystalReport1() {
    return MainReportControl();
}

void frmMain::ResetReportFormulas() {
    // The kontava:: qualifier is needed: an unqualified call here would find this member of the
    // same name and call itself.
    kontava::ResetReportFormulas(CrystalReport1());
}

QAction* frmMain::addItem(QMenu* menu, const char* name, const QString& caption) {
    // Actions are parented to the window, not the menu, so buildMenus can look them up later with
    // findChild on the window by object name.
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    menu->addAction(action);
    return action;
}

QAction* frmMain::addSeparator(QMenu* menu, const char* name) {
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    separator->setObjectName(QString::fromLatin1(name));
    menu->addAction(separator);
    return separator;
}

QMenu* frmMain::addSubMenu(QMenu* menu, const char* name, const QString& caption) {
    auto* sub = new QMenu(caption, this);
    sub->setObjectName(QString::fromLatin1(name));
    // The submenu's own action gets the name plus "Action", for example mKopioTikku becomes
    // mKopioTikkuAction, so it does not share the menu's object name.
    sub->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Action"));
    menu->addMenu(sub);
    return sub;
}

// Items are created first and connected later through findChild, so each name passed to findChild
// must match the one given to addItem exactly. Items named here but never connected, such as the
// backup and database-model entries, do nothing from this file.
void frmMain::buildMenus() {
    auto* mTiedosto = new QMenu(QStringLiteral("&Tiedosto"), this);
    mTiedosto->setObjectName(QStringLiteral("mTiedosto"));
    menuBar()->addMenu(mTiedosto);
    addItem(mTiedosto, "mTositteet", QStringLiteral("&Tositteet"));
    addItem(mTiedosto, "mTulosJaTase", QStringLiteral("T&ulos ja tase"));
    addItem(mTiedosto, "mTilit", QStringLiteral("T&ilit"));
    addSeparator(mTiedosto, "mVali2");
    addItem(mTiedosto, "mAsetukset", QStringLiteral("&Asetukset"));
    addItem(mTiedosto, "mAvausviennit", QStringLiteral("Avausviennit"));
    addItem(mTiedosto, "mTilinpaatosviennit", QStringLiteral("Tilinpäätösviennit"));
    addSeparator(mTiedosto, "mVali4");
    QMenu* mKopioTikku = addSubMenu(mTiedosto, "mKopioTikku", QStringLiteral("Varmistus Kopiotikulle"));
    addItem(mKopioTikku, "mKopiotikkuVarmistus", QStringLiteral("Varmuuskopio"));
    addItem(mKopioTikku, "mKopiotikkuPalautus", QStringLiteral("Palautus"));
    addItem(mKopioTikku, "mKopioTikkuHallinta", QStringLiteral("Hallinta"));
    QMenu* mVarmistusKansioon =
        addSubMenu(mTiedosto, "mVarmistusKansioon", QStringLiteral("Varmistus kansioon"));
    addItem(mVarmistusKansioon, "mVarmistus", QStringLiteral("Tietokannan &varmuuskopio"));
    addItem(mVarmistusKansioon, "mPalautus", QStringLiteral("Tietokannan palautus"));
    addSeparator(mTiedosto, "mVali3");
    QAction* mSulje = addItem(mTiedosto, "mSulje", QStringLiteral("&Sulje"));
    connect(mSulje, &QAction::triggered, this, &frmMain::Sulje);
    // Voucher, statement and account openings show a failure to the user; the opening and closing
    // entries only log it.
    connect(findChild<QAction*>(QStringLiteral("mTositteet")), &QAction::triggered, this,
            [] { OpenReportingFailure([] { OpenVoucherWindow(VoucherMode::Ordinary); }); });
    connect(findChild<QAction*>(QStringLiteral("mAvausviennit")), &QAction::triggered, this,
            [] { OpenIgnoringFailure([] { OpenVoucherWindow(VoucherMode::Opening); }); });
    connect(findChild<QAction*>(QStringLiteral("mTilinpaatosviennit")), &QAction::triggered, this,
            [] { OpenIgnoringFailure([] { OpenVoucherWindow(VoucherMode::Closing); }); });
    connect(findChild<QAction*>(QStringLiteral("mTilit")), &QAction::triggered, this,
            [] { OpenReportingFailure([] { frmTilitNew::Open(); }); });

    auto* mTietokanta = new QMenu(QStringLiteral("T&ietokanta"), this);
    mTietokanta->setObjectName(QStringLiteral("mTietokanta"));
    menuBar()->addMenu(mTietokanta);
    addItem(mTietokanta, "mMuokkaaTietokantaa", QStringLiteral("Muokkaa tietokantaa"));
    QMenu* mLuo =
        addSubMenu(mTietokanta, "mLuoTietokantaMallista", QStringLiteral("Luo tietokanta mallista"));
    addItem(mLuo, "mLuoTietokantaMallistaYhdistys", QStringLiteral("Yhdistyksen malli"));
    addItem(mLuo, "mLuoTietokantaMallistaAOY", QStringLiteral("Asunto OY:n malli"));
    addItem(mLuo, "mLuoTietokantaMallistaTervakko", QStringLiteral("Tervakko"));
    addItem(mLuo, "mLuoTietokantaMallistaKuparo", QStringLiteral("Kuparoliitto"));
    addSeparator(mLuo, "mVali7");
    addItem(mLuo, "mLuoTietokantaNykyisesta", QStringLiteral("Kopio nykyisestä"));
    addSeparator(mTietokanta, "mVali5");
    addItem(mTietokanta, "mService", QStringLiteral("Huoltotiedoston lähetys"));

    // Tietoja is a plain action placed directly on the menu bar, so a click triggers it without
    // opening a menu.
    auto* mTietoja = new QAction(QStringLiteral("Tietoja"), this);
    mTietoja->setObjectName(QStringLiteral("mTietoja"));
    menuBar()->addAction(mTietoja);
    connect(findChild<QAction*>(QStringLiteral("mAsetukset")), &QAction::triggered, this,
            [] { WindowRegistry::show<frmAsetukset>(); });
    connect(findChild<QAction*>(QStringLiteral("mService")), &QAction::triggered, this,
            [] { frmService::ShowModal(); });
    connect(mTietoja, &QAction::triggered, this, [] { frmAboutOrvanta::ShowModal(); });

    connect(findChild<QAction*>(QStringLiteral("mTulosJaTase")), &QAction::triggered, this,
            [] { OpenReportingFailure(OpenStatementWindow); });
}

QPushButton* frmMain::addButton(const char* name, const QString& caption, const QString& tip) {
    // Call this only after buildButtons has set the central widget and its layout; each button is
    // appended at the right end of the row.
    auto* button = new QPushButton(caption, centralWidget());
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    button->setMinimumHeight(40);
    centralWidget()->layout()->addWidget(button);
    return button;
}

// The row holds the framed about button at the left, then the buttons in the order they are added.
// The frame's fixed size policy keeps it from stretching when the row lays out.
void frmMain::buildButtons() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(8, 6, 8, 6);

    auto* frame = new QFrame(central);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    auto* about = new QToolButton(frame);
    about->setObjectName(QStringLiteral("cAboutOrvanta"));
    about->setIcon(QIcon(ProgramPicture()));
    about->setIconSize(QSize(48, 48));
    about->setAutoRaise(true);
    connect(about, &QToolButton::clicked, this, [] { frmAboutOrvanta::ShowModal(); });
    frameLayout->addWidget(about);
    row->addWidget(frame);

    QPushButton* tositteet =
        addButton("cTositteet", QStringLiteral("Tositteet"), QStringLiteral("Avaa Tositteet"));
    connect(tositteet, &QPushButton::clicked, this,
            [] { OpenReportingFailure([] { OpenVoucherWindow(VoucherMode::Ordinary); }); });
    QPushButton* tulosJaTase =
        addButton("cTulosJaTase", QStringLiteral("Tulos ja tase"), QStringLiteral("Avaa Tulos ja tase"));
    connect(tulosJaTase, &QPushButton::clicked, this, [] { OpenReportingFailure(OpenStatementWindow); });
    QPushButton* tilit = addButton("cTilit", QStringLiteral("Tilit"), QStringLiteral("Avaa Tilit"));
    connect(tilit, &QPushButton::clicked, this, [] { OpenReportingFailure([] { frmTilitNew::Open(); }); });
    QPushButton* kayttotuki = addButton("cKayttotuki", QStringLiteral("Käyttötuki"),
                                        QStringLiteral("Avaa käyttötukisivu selainohjelmaan"));
    connect(kayttotuki, &QPushButton::clicked, this, [] { ShellOpen(UserSupportPageAddress(), 0); });
    QPushButton* sulje = addButton("cSulje", QStringLiteral("Sulje"), QString());
    // The Sulje button and the Sulje menu item share the same slot, so both take the same closing
    // path.
    connect(sulje, &QPushButton::clicked, this, &frmMain::Sulje);
}

void frmMain::Load() {
    // Reports show in the preview window and go to the printer through the window side.
    CrystalReport1().setOutput(
        std::make_shared<report::QtReportOutput>(std::make_shared<ReportPreviewPrompts>()));
    SetRepairedBookCheck(CheckRepairedBook);
    StartUp startUp;
    startUp.Run();
    // When startup ends because of a lock, the program ends before the window has a title, a
    // position or is shown.
    if (startUp.EndsForLock()) {
        endProgramNow(0);
        return;
    }
    setWindowTitle(startUp.Caption());
    show();
    // The position is restored after show(); closeEvent stores it again.
    LoadFormPosition(this);
    if (startUp.ShouldShowDemoNotice()) {
        ShowDemoNotice();
    }
}

void frmMain::ShowDemoNotice() {
    frmDBHuomautus notice(this);
    notice.exec();
}

void frmMain::UpdateDatabase(db::Database& database) {
    kontava::UpdateDatabase(database);
}

void frmMain::Sulje() {
    // The scope covers every closing step that follows. If another window refuses to close,
    // nothing else has been closed yet and the program goes on.
    const ProgramEndingScope ending;
    if (!CloseOtherWindows({this})) {
        return; // the user kept that window open, with its work
    }
    // Order matters: this window closes first, so its closeEvent stores the position; then the
    // database closes, and only then does the program end.
    close();
    SharedDBC().SuljeDB();
    endProgramNow(0);
}

void frmMain::closeEvent(QCloseEvent* event) {
    // The event is always accepted. Closing the window this way does not take Sulje's steps of
    // closing the other windows and the database.
    StoreFormPosition(this);
    event->accept();
}

} // namespace kontava
