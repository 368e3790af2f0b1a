/*
 * Builds the account-balances, account-ledger and daily-balances windows in code, placing every
 * widget in twips on a central widget sized to the design. Each window keeps its rows in a vector,
 * and a PagedListGrid shows one page of them: when the grid emits Scrolled, ShowPage hands the
 * rows to showRows, which maps each column to a row field. The update button and F5 recompute the
 * rows through the account views, and every handler runs through RunHandler. Printing goes through
 * printRoad, and closing stores the window's position.
 */
#include "accounts/ui/account_view_windows.h"

#include "accounts/account_reports.h"
#include "accounts/ui/paged_list_grid.h"
#include "accounts/ui/window_support.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_registry.h"
#include "shell/dialogs/form_position.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/number_text.h"
#include "shell/report_access.h"
#include "shell/reportdialogs/frmTulostus.h"
#include "shell/reports/report_preparation.h"
#include "shell/settings.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>

namespace kontava {

namespace {

using Kind = PagedListGrid::Kind;

// What the name and description columns need beyond the design's widths.
constexpr int kWiderNameTwips = 1065;
constexpr int kWiderDescriptionTwips = 720;
// What an amount column and its total need beyond the design's width to show
// "-999 999 999 999,99 €" whole.
constexpr int kWiderAmountTwips = 390;
// kAmountTwips is 1635 + 390 = 2025 and the step is 1740 + 390 = 2130, so neighbouring amount
// columns keep a gap of 105 twips.
constexpr int kAmountTwips = 1635 + kWiderAmountTwips;
// From one amount column to the next.
constexpr int kAmountStepTwips = 1740 + kWiderAmountTwips;

QWidget* makeCentral(QMainWindow* window, const char* name, const QString& caption, int widthTwips,
                     int heightTwips) {
    window->setObjectName(QLatin1String(name));
    window->setWindowTitle(caption);
    auto* central = new QWidget(window);
    central->setObjectName(QStringLiteral("centralwidget"));
    window->setCentralWidget(central);
    // The design's client area, with a margin on the right and at the bottom: the design's
    // rightmost button and frames end at its very edge. The menu bar comes on top of it.
    constexpr int kMarginTwips = 120;
    // For the balances window, 9360 + 1065 + 1170 = 11595 twips of design width plus the margin of
    // 120 gives a minimum width of 11715 twips.
    central->setMinimumSize(twipsToPixels(widthTwips + kMarginTwips),
                            twipsToPixels(heightTwips + kMarginTwips));
    return central;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, int left, int top) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Every button of these windows has the same size, 1515 by 495 twips.
    PlaceTwips(button, left, top, 1515, 495);
    return button;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                  bool right = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    PlaceTwips(label, left, top, width, 255);
    // Right alignment is asked for by makeHeaders for amount headers and by makeTotals for every
    // sum; every other label is left-aligned.
    label->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return label;
}

QFrame* makeFrame(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    PlaceTwips(frame, left, top, width, height);
    return frame;
}

QScrollBar* makeScrollBar(QWidget* parent, int left, int top) {
    auto* bar = new QScrollBar(Qt::Vertical, parent);
    bar->setObjectName(QStringLiteral("scrlBar"));
    PlaceTwips(bar, left, top, 315, 5835);
    // The bar lies inside the list frame's area: in the balances window the frame runs from 60 to
    // 11550 and the bar starts at 11175. It is therefore raised above the frame, which was made
    // before it.
    bar->raise();
    return bar;
}

QAction* makeAction(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key = {}) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    return action;
}

QAction* makeSeparator(QMenu* menu) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QStringLiteral("m1"));
    return separator;
}

// The header row, the list frame and, with totals, the totals row of a view; columns as the grid's.
struct ViewFrames {
    QFrame* header;
    QFrame* list;
    QFrame* totals;
};
ViewFrames makeFrames(QWidget* central, int width, bool totals) {
    // The header runs from 480 to 1275 and the list starts at 1260, so they overlap by 15 twips;
    // the totals begin at 7335, where the list of 6075 twips ends.
    return {makeFrame(central, "Frame1", 60, 480, width, 795),
            makeFrame(central, "frameTiedot", 60, 1260, width, 6075),
            totals ? makeFrame(central, "Frame3", 60, 7335, width, 735) : nullptr};
}

void makeHeaders(QFrame* header, const std::vector<std::pair<const char*, QString>>& names,
                 const std::vector<PagedListGrid::Column>& columns) {
    // Walks the names, so columns needs at least as many entries as there are names; each header
    // takes its column's left edge and width.
    for (size_t i = 0; i < names.size(); ++i) {
        const PagedListGrid::Column& c = columns[i];
        makeLabel(header, names[i].first, names[i].second, c.leftTwips, 300, c.widthTwips,
                  c.kind == Kind::Amount);
    }
}

// The totals row: "Yhteensä", then the debit, credit and difference sums from debitLeft on, under
// the grid's amount columns.
TotalsRow makeTotals(QFrame* totals, int debitLeft) {
    makeLabel(totals, "lblYhteensa", QStringLiteral("Yhteensä"), 120, 240, 2835);
    // Each sum label is as wide as an amount column and sits one step of 2130 right of the one
    // before, as the grid's amount columns do.
    const auto sum = [totals](const char* name, int left) {
        return makeLabel(totals, name, QString(), left, 240, kAmountTwips, true);
    };
    return {sum("lblDebetSumma", debitLeft), sum("lblKreditSumma", debitLeft + kAmountStepTwips),
            sum("lblErotusSumma", debitLeft + 2 * kAmountStepTwips)};
}

// The top row of a view of one account: the update button, the account chooser (which gets the
// focus) and the close button at closeLeft.
struct ChooserRow {
    QPushButton* cPaivita;
    AccountChooser* chooser;
    QPushButton* cSulje;
};
ChooserRow makeChooserRow(QWidget* central, int closeLeft) {
    QPushButton* cPaivita = makeButton(central, "cPaivita", QStringLiteral("&Päivitä tiedot"), 0, 0);
    makeLabel(central, "lblTilinNimi", QStringLiteral("Tilin nimi:"), 1680, 120, 1275);
    auto* cmbTilit = new QComboBox(central);
    cmbTilit->setObjectName(QStringLiteral("cmbTilit"));
    PlaceTwips(cmbTilit, 3060, 60, 2895, 315);
    auto* chooser = new AccountChooser(cmbTilit);
    QPushButton* cSulje = makeButton(central, "cSulje", QStringLiteral("&Sulje"), closeLeft, 0);
    // Tab goes from the chooser to the update button rather than in creation order, where the
    // button comes first.
    QWidget::setTabOrder(cmbTilit, cPaivita);
    cmbTilit->setFocus(Qt::OtherFocusReason);
    return {cPaivita, chooser, cSulje};
}

// Shows a page of rows whose columns are the fields named, in order; a column past them shows the
// last field.
template <auto... Fields, class Row> void showRows(PagedListGrid& grid, const std::vector<Row>& rows) {
    grid.ShowPage(static_cast<qsizetype>(rows.size()), [&rows](qsizetype i, int column) {
        const Row& row = rows[static_cast<size_t>(i)];
        PagedListGrid::Cell cell;
        int k = 0;
        ((k++ == column || k == int(sizeof...(Fields)) ? (cell = row.*Fields, true) : false) || ...);
        return cell;
    });
}

void closeOnUnload(QMainWindow* window, QCloseEvent* event) {
    // The position is stored on every close, by the close box too.
    StoreFormPosition(window);
    event->accept();
}

// Runs the print road of a view: the print options, then the report.
void printRoad(QWidget* window, const std::function<void()>& print) {
    StartReportRoad();
    frmTulostus::ShowModal(window);
    // A cancelled options dialog ends the road before the report is prepared.
    if (Settings().PrintCancelled) {
        return;
    }
    print();
}

} // namespace

void TotalsRow::Show(db::Currency debit, db::Currency credit) const {
    debet->setText(CurrencyAmountText(debit));
    kredit->setText(CurrencyAmountText(credit));
    // The difference is computed here from the two sums, debit minus credit, rather than passed
    // in.
    erotus->setText(CurrencyAmountText(debit - credit));
}

// ---------------------------------------------------------------------------------------------
// Account balances

frmTilienSaldot::frmTilienSaldot(QWidget* parent) : QMainWindow(parent) {
    // The account column holds the longest account names of the books in the program's font
    // ("1040 Muut pitkävaikutteiset menot (perusparannukset)"); what lies right of it moves over.
    constexpr int w = kWiderNameTwips;
    // The amount columns are wider as well; what lies right of them moves over.
    constexpr int a = 3 * kWiderAmountTwips;
    QWidget* central =
        makeCentral(this, "frmTilienSaldot", QStringLiteral("Tilien saldot"), 9360 + w + a, 8070);
    QPushButton* cPaivitaSaldot =
        makeButton(central, "cPaivitaSaldot", QStringLiteral("&Päivitä saldot"), 0, 0);
    QPushButton* cSulje = makeButton(central, "cSulje", QStringLiteral("&Sulje"), 7860 + w + a, 0);

    // The Debet column begins at 3600 + 1065 = 4665 twips, Kredit at 4665 + 2130 = 6795 and Erotus
    // at 8925.
    const std::vector<PagedListGrid::Column> columns{
        {"lblTili", Kind::Text, 120, 3375 + w},
        {"lblDebet", Kind::Amount, 3600 + w, kAmountTwips},
        {"lblKredit", Kind::Amount, 3600 + w + kAmountStepTwips, kAmountTwips},
        {"lblErotus", Kind::Amount, 3600 + w + 2 * kAmountStepTwips, kAmountTwips}};
    // The frames are 9255 + 2235 = 11490 twips wide, 105 less than the window's design width.
    const ViewFrames frames = makeFrames(central, 9255 + w + a, true);
    makeHeaders(frames.header,
                {{"lblTiliHeader", QStringLiteral("Tili")},
                 {"lblDebetHeader", QStringLiteral("Debet")},
                 {"lblKreditHeader", QStringLiteral("Kredit")},
                 {"lblErotusHeader", QStringLiteral("Erotus")}},
                columns);
    // The debit left edge is the Debet column's, so each total sits under its own column.
    totals_ = makeTotals(frames.totals, 3600 + w);
    grid_ = new PagedListGrid(frames.list, makeScrollBar(central, 8940 + w + a, 1320), columns, 8820 + w + a);

    QMenu* mTiedosto = menuBar()->addMenu(QStringLiteral("Tiedosto"));
    mTiedosto->setObjectName(QStringLiteral("mTiedosto"));
    QAction* mPaivitaSaldot =
        makeAction(mTiedosto, "mPaivitaSaldot", QStringLiteral("Päivitä saldot"), Qt::Key_F5);
    QAction* mTulosta = makeAction(mTiedosto, "mTulosta", QStringLiteral("Tulosta"), Qt::Key_F7);
    makeSeparator(mTiedosto);
    QAction* mSulje = makeAction(mTiedosto, "mSulje", QStringLiteral("Sulje"));

    // One lambda serves both the button and F5, so both run the same handler through RunHandler.
    const auto update = [this] { RunHandler([this] { cPaivitaSaldot_Click(); }); };
    connect(cPaivitaSaldot, &QPushButton::clicked, this, update);
    connect(mPaivitaSaldot, &QAction::triggered, this, update);
    connect(mTulosta, &QAction::triggered, this, [this] { RunHandler([this] { mTulosta_Click(); }); });
    connect(cSulje, &QPushButton::clicked, this, &QWidget::close);
    connect(mSulje, &QAction::triggered, this, &QWidget::close);
    // Scrolling redraws from the rows already held; nothing is read from the book.
    connect(grid_, &PagedListGrid::Scrolled, this, [this] { ShowPage(); });

    // Load.
    LoadFormPosition(this);
    RunHandler([this] {
        // The count at load is kept so that an update can tell whether the chart has changed in
        // size.
        iCountAtLoad = AccountCount();
        InitRows(iCountAtLoad);
        CalcBalances();
    });
}

frmTilienSaldot::~frmTilienSaldot() = default;

frmTilienSaldot& frmTilienSaldot::Open() {
    return WindowRegistry::show<frmTilienSaldot>();
}

void frmTilienSaldot::closeEvent(QCloseEvent* event) {
    closeOnUnload(this, event);
}

void frmTilienSaldot::InitRows(qint64 count) {
    // At least a page of slots is made, so a short chart still fills the grid with blank rows.
    slots_ = static_cast<qsizetype>(std::max<qint64>(count, PagedListGrid::kVisibleRows));
    // Every slot starts as an empty row with zero amounts.
    rows_.assign(static_cast<size_t>(slots_), BalanceRow{});
    grid_->InitRows(false);
    grid_->SetScrollRange(slots_);
}

void frmTilienSaldot::ClearRows() {
    rows_.assign(2, BalanceRow{});
    slots_ = 2;
    grid_->ClearRows();
}

void frmTilienSaldot::ShowPage() {
    showRows<&BalanceRow::Tili, &BalanceRow::Debet, &BalanceRow::Kredit, &BalanceRow::Erotus>(*grid_, rows_);
}

void frmTilienSaldot::CalcBalances() {
    // The kontava:: qualifier calls the free function; unqualified, the name would find this
    // member itself.
    const Balances balances = kontava::CalcBalances();
    // The slots past the accounts stay blank rows of zeros; a chart that grew since the rows were
    // made gets slots of its own.
    rows_.assign(
        static_cast<size_t>(std::max<qsizetype>(slots_, static_cast<qsizetype>(balances.rows.size()))),
        BalanceRow{});
    // rows_ has just been sized to at least the number of balances, so the copy stays within it.
    std::copy(balances.rows.begin(), balances.rows.end(), rows_.begin());
    // The list reaches every row: the count at load may come back after the rows were made for
    // another count, and the rows are then not made anew.
    if (static_cast<qsizetype>(rows_.size()) > slots_) {
        slots_ = static_cast<qsizetype>(rows_.size());
        grid_->GrowScrollRange(slots_);
    }
    // The totals come from the computation, not from summing the slots.
    totals_.Show(balances.totalDebet, balances.totalKredit);
    ShowPage();
}

void frmTilienSaldot::cPaivitaSaldot_Click() {
    cMouseCursor busy;
    busy.SetCursor(this, 11);
    const qint64 count = AccountCount();
    // Only a changed count rebuilds the rows; with the same count the slots stay and are
    // overwritten.
    if (count != iCountAtLoad) {
        ClearRows();
        InitRows(count);
    }
    CalcBalances();
}

void frmTilienSaldot::mTulosta_Click() {
    // The report prints tlSaldot as the last CalcBalances left it; printing computes nothing.
    printRoad(this, [] { PrintAccountBalances(MainReportControl()); });
}

// ---------------------------------------------------------------------------------------------
// Account ledger

frmTilitarkastelu::frmTilitarkastelu(QWidget* parent) : QMainWindow(parent) {
    // The description column holds the longest voucher descriptions of the books in the program's
    // font; what lies right of it moves over.
    constexpr int w = kWiderDescriptionTwips;
    // The amount columns are wider as well; what lies right of them moves over.
    constexpr int a = 3 * kWiderAmountTwips;
    QWidget* central =
        makeCentral(this, "frmTilitarkastelu", QStringLiteral("Tilien tarkastelu"), 11400 + w + a, 8070);
    // The close button moves right by the wider description and amount columns, to 9900 + 720 +
    // 1170 = 11790.
    const auto [cPaivita, chooser, cSulje] = makeChooserRow(central, 9900 + w + a);
    chooser_ = chooser;

    // Debet begins at 5820 + 720 = 6540 twips, and Kredit and Erotus each one step of 2130 further
    // right.
    const std::vector<PagedListGrid::Column> columns{
        {"lblNumero", Kind::WholeNumber, 120, 1155},
        {"lblPaiva", Kind::Date, 1335, 1215},
        {"lblSelite", Kind::Text, 2640, 3135 + w},
        {"lblDebet", Kind::Amount, 5820 + w, kAmountTwips},
        {"lblKredit", Kind::Amount, 5820 + w + kAmountStepTwips, kAmountTwips},
        {"lblErotus", Kind::Amount, 5820 + w + 2 * kAmountStepTwips, kAmountTwips}};
    const ViewFrames frames = makeFrames(central, 11355 + w + a, true);
    makeHeaders(frames.header,
                {{"Label1", QStringLiteral("Numero")},
                 {"lblPvmHeader", QStringLiteral("Päivä")},
                 {"Label3", QStringLiteral("Selite")},
                 {"lblDebetHeader", QStringLiteral("Debet")},
                 {"lblKreditHeader", QStringLiteral("Kredit")},
                 {"lblErotusHeader", QStringLiteral("Erotus")}},
                columns);
    totals_ = makeTotals(frames.totals, 5820 + w);
    grid_ =
        new PagedListGrid(frames.list, makeScrollBar(central, 11040 + w + a, 1350), columns, 10980 + w + a);

    QMenu* mTiedosto = menuBar()->addMenu(QStringLiteral("Tiedosto"));
    mTiedosto->setObjectName(QStringLiteral("mTiedosto"));
    QAction* mPaivita = makeAction(mTiedosto, "mPaivita", QStringLiteral("Päivitä"), Qt::Key_F5);
    QAction* mTulosta = makeAction(mTiedosto, "mTulosta", QStringLiteral("Tulosta"), Qt::Key_F7);
    makeSeparator(mTiedosto);
    QAction* mSulje = makeAction(mTiedosto, "mSulje", QStringLiteral("Sulje"));

    const auto update = [this] { RunHandler([this] { cPaivita_Click(); }); };
    connect(cPaivita, &QPushButton::clicked, this, update);
    connect(mPaivita, &QAction::triggered, this, update);
    connect(mTulosta, &QAction::triggered, this, [this] { RunHandler([this] { mTulosta_Click(); }); });
    // The button and the menu go through cSulje_Click, which empties the list first; the close box
    // goes straight to closeEvent.
    const auto close = [this] { RunHandler([this] { cSulje_Click(); }); };
    connect(cSulje, &QPushButton::clicked, this, close);
    connect(mSulje, &QAction::triggered, this, close);
    connect(grid_, &PagedListGrid::Scrolled, this, [this] { ShowPage(); });

    // Load.
    LoadFormPosition(this);
    // The grid rows are made before the chooser is filled. FillLedger(0) then empties
    // tlTarkastelut and shows the empty list.
    grid_->InitRows(true);
    RunHandler([this] {
        chooser_->Fill();
        FillLedger(0);
    });
}

frmTilitarkastelu::~frmTilitarkastelu() = default;

frmTilitarkastelu& frmTilitarkastelu::Open() {
    return WindowRegistry::show<frmTilitarkastelu>();
}

void frmTilitarkastelu::closeEvent(QCloseEvent* event) {
    closeOnUnload(this, event);
}

void frmTilitarkastelu::FillLedger(qint32 account) {
    // As in the balances window, kontava:: names the free function rather than this member.
    ledger_ = kontava::FillLedger(account);
    // The scroll range is the number of rows, which is 0 for account 0.
    grid_->SetScrollRange(static_cast<qsizetype>(ledger_.rows.size()));
    totals_.Show(ledger_.totalDebet, ledger_.totalKredit);
    ShowPage();
}

void frmTilitarkastelu::ShowPage() {
    if (!bHasRows()) {
        grid_->BlankPage();
        return;
    }
    showRows<&LedgerRow::Numero, &LedgerRow::Paiva, &LedgerRow::Selite, &LedgerRow::Debet, &LedgerRow::Kredit,
             &LedgerRow::Erotus>(*grid_, ledger_.rows);
}

void frmTilitarkastelu::cPaivita_Click() {
    // With nothing chosen, the list and the work table stay as they were.
    if (const auto account = chooser_->Chosen()) {
        FillLedger(*account);
    }
}

void frmTilitarkastelu::cSulje_Click() {
    // The work table is left empty by the button, not by the close box.
    FillLedger(0);
    close();
}

void frmTilitarkastelu::mTulosta_Click() {
    // Prints tlTarkastelut as the last FillLedger left it, which need not be the account now shown
    // in the chooser.
    printRoad(this, [this] { PrintAccountLedger(MainReportControl()); });
}

// ---------------------------------------------------------------------------------------------
// Daily balances

frmPaivaSaldot::frmPaivaSaldot(QWidget* parent) : QMainWindow(parent) {
    // The amount columns are as wide as the other views' ("-98 765 431 614,67 €" lost its minus
    // sign); each one and what lies right of them move over.
    constexpr int d = kWiderAmountTwips;
    // Each of the four amount columns grows by d, so the window grows by 4 × 390 = 1560 twips.
    // Debet stays at 2820, while Kredit moves by d, Erotus by 2d and Saldo by 3d.
    constexpr int a = 4 * kWiderAmountTwips;
    QWidget* central =
        makeCentral(this, "frmPaivaSaldot", QStringLiteral("Kontava - Päiväsaldot"), 10155 + a, 7410);
    const auto [cPaivita, chooser, cSulje] = makeChooserRow(central, 8580 + a);
    chooser_ = chooser;

    const std::vector<PagedListGrid::Column> columns{{"lblPaiva", Kind::Date, 75, 1215},
                                                     {"lblDebet", Kind::Amount, 2820, kAmountTwips},
                                                     {"lblKredit", Kind::Amount, 4560 + d, kAmountTwips},
                                                     {"lblErotus", Kind::Amount, 6300 + 2 * d, kAmountTwips},
                                                     {"lblSaldo", Kind::Amount, 7980 + 3 * d, kAmountTwips}};
    const ViewFrames frames = makeFrames(central, 10035 + a, false);
    makeHeaders(frames.header,
                {{"lblPvmHeader", QStringLiteral("Päivä")},
                 {"lblDebetHeader", QStringLiteral("Debet")},
                 {"lblKreditHeader", QStringLiteral("Kredit")},
                 {"lblErotusHeader", QStringLiteral("Erotus")},
                 {"lblSaldoHeader", QStringLiteral("Saldo yht.")}},
                columns);
    // Here the scroll bar is a child of the list frame, so its position is measured within the
    // frame rather than within the window.
    grid_ = new PagedListGrid(frames.list, makeScrollBar(frames.list, 9660 + a, 180), columns, 9660 + a);

    QMenu* mTiedosto = menuBar()->addMenu(QStringLiteral("&Tiedosto"));
    mTiedosto->setObjectName(QStringLiteral("mTiedosto"));
    QAction* mPaivita = makeAction(mTiedosto, "mPaivita", QStringLiteral("Päivitä"), Qt::Key_F5);
    makeSeparator(mTiedosto);
    QAction* mSulje = makeAction(mTiedosto, "mSulje", QStringLiteral("Sulje"));

    const auto update = [this] { RunHandler([this] { cPaivita_Click(); }); };
    connect(cPaivita, &QPushButton::clicked, this, update);
    connect(mPaivita, &QAction::triggered, this, update);
    const auto close = [this] { RunHandler([this] { cSulje_Click(); }); };
    connect(cSulje, &QPushButton::clicked, this, close);
    connect(mSulje, &QAction::triggered, this, close);
    connect(grid_, &PagedListGrid::Scrolled, this, [this] { ShowPage(); });

    // Load.
    LoadFormPosition(this);
    grid_->InitRows(true);
    // Load fills the chooser and shows the empty list of account 0.
    RunHandler([this] {
        chooser_->Fill();
        FillDailyBalances(0);
    });
}

frmPaivaSaldot::~frmPaivaSaldot() = default;

frmPaivaSaldot& frmPaivaSaldot::Open() {
    return WindowRegistry::show<frmPaivaSaldot>();
}

void frmPaivaSaldot::closeEvent(QCloseEvent* event) {
    closeOnUnload(this, event);
}

void frmPaivaSaldot::FillDailyBalances(qint32 account) {
    const SettingsState& s = Settings();
    // The days are bounded by the period start and end in the settings as they stand at this call.
    days_ = kontava::FillDailyBalances(account, s.PeriodStart, s.PeriodEnd);
    // The scroll range is the number of days found.
    grid_->SetScrollRange(static_cast<qsizetype>(days_.size()));
    ShowPage();
}

void frmPaivaSaldot::ShowPage() {
    if (!bHasRows()) {
        grid_->BlankPage();
        // An empty list shows the notice "Ei tapahtumia." on the blanked page.
        grid_->ShowNotice(0, 0, QStringLiteral("Ei tapahtumia."));
        return;
    }
    showRows<&DailyBalanceRow::Paiva, &DailyBalanceRow::Debet, &DailyBalanceRow::Kredit,
             &DailyBalanceRow::Erotus, &DailyBalanceRow::Saldo>(*grid_, days_);
}

void frmPaivaSaldot::cPaivita_Click() {
    if (const auto account = chooser_->Chosen()) {
        FillDailyBalances(*account);
    }
}

void frmPaivaSaldot::cSulje_Click() {
    // Account 0 gives no days, so the list is emptied before the window closes; unlike the ledger,
    // no work table is involved.
    FillDailyBalances(0);
    close();
}

} // namespace kontava
