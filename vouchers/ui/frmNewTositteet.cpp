#include "vouchers/ui/frmNewTositteet.h"

#include "accounts/account_choices.h"
#include "accounts/ui/account_view_windows.h"
#include "db/errors.h"
#include "db/finnish_date.h"
#include "db/transaction.h"
#include "platform/prompts/prompts.h"
#include "platform/shell/system.h"
#include "platform/widgets/window_registry.h"
#include "shell/dbc.h"
#include "shell/dialogs/form_position.h"
#include "shell/dialogs/window_command.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/messages.h"
#include "shell/number_text.h"
#include "shell/settings.h"
#include "ui_frmNewTositteet.h"
#include "vouchers/entry_widgets/entry_widgets.h"
#include "vouchers/input_text.h"
#include "vouchers/journal/ui/journal_commands.h"
#include "vouchers/templates/cTositePohjat.h"
#include "vouchers/templates/cTositeTarkistus.h"
#include "vouchers/templates/template_voucher.h"
#include "vouchers/templates/ui/frmTositeHaku.h"
#include "vouchers/templates/ui/frmTositeTarkistusVirheet.h"
#include "vouchers/templates/ui/frmTositepohja.h"
#include "vouchers/voucher_list_model.h"
#include "vouchers/voucher_queries.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QValidator>
#include <climits>

namespace kontava {

namespace {

constexpr int kVisibleRows = 6;
constexpr int kHourglass = 11;

// A voucher keeps a number of 0 or more: negative numbers are the general ledger's auxiliary
// vouchers, which its next print deletes. An edit that would bring a minus sign into the number is
// refused whole, so the box keeps its text and caret; the window sounds the refusal.
class NoMinusSign : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& /*pos*/) const override {
        return input.contains(QLatin1Char('-')) || input.contains(QChar(0x2212)) ? Invalid : Acceptable;
    }
};

} // namespace

frmNewTositteet::frmNewTositteet(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::frmNewTositteet>()) {
    ui->setupUi(this);
    for (int r = 0; r < kVisibleRows; ++r) {
        cmbDebetTili[r] = findChild<QComboBox*>(QStringLiteral("cmbDebetTili_%1").arg(r));
        tDebetSumma[r] = findChild<QLineEdit*>(QStringLiteral("tDebetSumma_%1").arg(r));
        cmbKreditTili[r] = findChild<QComboBox*>(QStringLiteral("cmbKreditTili_%1").arg(r));
        tKreditSumma[r] = findChild<QLineEdit*>(QStringLiteral("tKreditSumma_%1").arg(r));
    }
    for (int i = 0; i < 4; ++i) {
        cPikavalinta[i] = findChild<QPushButton*>(QStringLiteral("cPikavalinta_%1").arg(i + 1));
    }
    wire();
}

frmNewTositteet::~frmNewTositteet() {
    const RecordReleaseScope together;
    releaseRows();
    curTosite.reset();
}

void frmNewTositteet::VoucherCheckChanged() {
    ui->mTositteidenTarkistus->setEnabled(static_cast<bool>(Check().openWindow));
}

void frmNewTositteet::OpenInMode(bool avausvienti, bool avaustosite, bool paatosvienti, bool paatostosite,
                                 const QString& caption) {
    if (!m_loaded) {
        bAvaustosite = avaustosite;
        bAvausvienti = avausvienti;
        bPaatostosite = paatostosite;
        bPaatosvienti = paatosvienti;
        setWindowTitle(caption);
        try {
            Load();
        } catch (...) {
            // The opener tells the failure in its own words, or passes it over.
            deleteLater();
            throw;
        }
    } else {
        // Only the flags and the caption: the shown voucher and the list stay until the user
        // moves on or browses.
        bAvaustosite = avaustosite;
        bAvausvienti = avausvienti;
        bPaatostosite = paatostosite;
        bPaatosvienti = paatosvienti;
        setWindowTitle(caption);
    }
    WindowRegistry::bringForward(*this);
}

void frmNewTositteet::wire() {
    auto connectCommand = [this](auto* sender, auto signal, void (frmNewTositteet::*command)()) {
        connect(sender, signal, this, [this, command] { run([this, command] { (this->*command)(); }); });
    };
    connectCommand(ui->cUusi, &QPushButton::clicked, &frmNewTositteet::cmdNew);
    connectCommand(ui->cUusiTosite, &QPushButton::clicked, &frmNewTositteet::cmdNew);
    connectCommand(ui->mUusi, &QAction::triggered, &frmNewTositteet::cmdNew);
    connectCommand(ui->cTallenna, &QPushButton::clicked, &frmNewTositteet::cmdSave);
    connectCommand(ui->mTallenna, &QAction::triggered, &frmNewTositteet::cmdSave);
    connectCommand(ui->cPoista, &QPushButton::clicked, &frmNewTositteet::cmdDelete);
    connectCommand(ui->mPoista, &QAction::triggered, &frmNewTositteet::cmdDelete);
    connectCommand(ui->cPeru, &QPushButton::clicked, &frmNewTositteet::cmdUndo);
    connectCommand(ui->mPeru, &QAction::triggered, &frmNewTositteet::cmdUndo);
    connectCommand(ui->cSelaa, &QPushButton::clicked, &frmNewTositteet::cmdBrowse);
    connectCommand(ui->mSelaa, &QAction::triggered, &frmNewTositteet::cmdBrowse);
    connectCommand(ui->cEnsimmäinen, &QPushButton::clicked, &frmNewTositteet::cmdFirst);
    connectCommand(ui->mEnsimmaiseen, &QAction::triggered, &frmNewTositteet::cmdFirst);
    connectCommand(ui->cEdellinen, &QPushButton::clicked, &frmNewTositteet::cmdPrevious);
    connectCommand(ui->mEdelliseen, &QAction::triggered, &frmNewTositteet::cmdPrevious);
    connectCommand(ui->cSeuraava, &QPushButton::clicked, &frmNewTositteet::cmdNext);
    connectCommand(ui->mSeuraavaan, &QAction::triggered, &frmNewTositteet::cmdNext);
    connectCommand(ui->cViimeinen, &QPushButton::clicked, &frmNewTositteet::cmdLast);
    connectCommand(ui->mViimeiseen, &QAction::triggered, &frmNewTositteet::cmdLast);
    connectCommand(ui->cSulje, &QPushButton::clicked, &frmNewTositteet::cmdClose);
    connectCommand(ui->mSulje, &QAction::triggered, &frmNewTositteet::cmdClose);
    connectCommand(ui->cLisaaVienteja, &QPushButton::clicked, &frmNewTositteet::cmdAddRow);
    connect(ui->mTositteidenTarkistus, &QAction::triggered, this, [this] { cmdVoucherCheck(); });
    connectCommand(ui->cHaku, &QPushButton::clicked, &frmNewTositteet::cmdSearch);
    connectCommand(ui->mHaku, &QAction::triggered, &frmNewTositteet::cmdSearch);
    connectCommand(ui->mMuokkaaTositepohjia, &QAction::triggered, &frmNewTositteet::cmdEditTemplates);
    for (int i = 1; i <= 4; ++i) {
        connect(cPikavalinta[i - 1], &QPushButton::clicked, this,
                [this, i] { applyTemplate([i] { return cTositePohjat().PikavalintaPohja(i); }); });
    }
    connect(ui->mTositepohjaX_0, &QAction::triggered, this, [this] { applyTemplateItem(0); });
    connect(ui->mPaivakirja, &QAction::triggered, this, [this] { PrintJournal(reportHooks(), this); });
    connect(ui->mPaakirja, &QAction::triggered, this, [this] { PrintGeneralLedger(reportHooks(), this); });
    // The account views: opened modeless, nothing checked or saved first.
    connect(ui->mTilienSaldot, &QAction::triggered, this, [] { frmTilienSaldot::Open(); });
    connect(ui->mTilitarkastelu, &QAction::triggered, this, [] { frmTilitarkastelu::Open(); });
    connect(ui->mTilinPaivasaldot, &QAction::triggered, this, [] { frmPaivaSaldot::Open(); });

    ui->mTositteidenTarkistus->setEnabled(static_cast<bool>(Check().openWindow));

    m_list = new VoucherListModel(this);
    ui->lstTositteet->setModel(m_list);
    connect(ui->lstTositteet->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { onListChanged(current.isValid() ? current.row() : -1); });
    connect(ui->lstTositteet, &QListView::clicked, this, [this](const QModelIndex& index) {
        // A click on the selected line whose voucher is not the one shown (after a delete); a
        // click refused by the check left the list on the shown voucher's line.
        if (curTosite && index == ui->lstTositteet->currentIndex() &&
            m_list->keyAt(index.row()) != curTosite->id()) {
            onListChanged(index.row());
        }
    });

    ui->tTositenumero->setValidator(new NoMinusSign(ui->tTositenumero));
    connect(ui->tTositenumero, &QLineEdit::inputRejected, this, [] { BeepIfEnabled(); });
    connect(ui->tTositenumero, &QLineEdit::textChanged, this, [this] { onNumberChanged(); });
    connect(ui->tTositepvm, &QLineEdit::textChanged, this, [this] { onDateChanged(); });
    connect(ui->tTositeSelite, &QLineEdit::textChanged, this, [this] { onDescriptionChanged(); });
    for (QLineEdit* box : {ui->tTositenumero, ui->tTositepvm, ui->tTositeSelite}) {
        InstallEnterAsTab(box);
        box->installEventFilter(this);
    }
    SelectAllOnFocus(ui->tTositepvm);
    SelectAllOnFocus(ui->tTositeSelite);

    for (int r = 0; r < kVisibleRows; ++r) {
        for (QComboBox* choice : {cmbDebetTili[r], cmbKreditTili[r]}) {
            PrepareAccountChoice(choice, this);
        }
        for (QLineEdit* box : {tDebetSumma[r], tKreditSumma[r]}) {
            PrepareAmountBox(box, this);
        }
        connect(tDebetSumma[r], &QLineEdit::textChanged, this,
                [this, r] { run([this, r] { onAmountChanged(r, true); }); });
        connect(tKreditSumma[r], &QLineEdit::textChanged, this,
                [this, r] { run([this, r] { onAmountChanged(r, false); }); });
    }
    connect(ui->scrlViennit, &QScrollBar::valueChanged, this, [this](int value) { ShowRows(value); });
    setScrollFor(5);
}

bool frmNewTositteet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        return IsWindowKey(event, {Qt::Key_A, Qt::Key_S, Qt::Key_D, Qt::Key_F, Qt::Key_H, Qt::Key_Z});
    }
    if (watched == ui->tTositepvm) {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (text == QLatin1String("+") || text == QLatin1String("-")) {
                onDateKey(text == QLatin1String("+") ? 1 : -1);
                return true;
            }
        } else if (IsLeavingField(event)) {
            onDateLeft();
        }
        return false;
    }
    if (!IsLeavingField(event)) {
        return false;
    }
    for (int r = 0; r < kVisibleRows; ++r) {
        if (watched == cmbDebetTili[r] || watched == cmbKreditTili[r]) {
            const bool debit = watched == cmbDebetTili[r];
            run([this, r, debit] { onAccountLeft(r, debit); });
            return false;
        }
        if (watched == tDebetSumma[r] || watched == tKreditSumma[r]) {
            const bool debit = watched == tDebetSumma[r];
            run([this, r, debit] { onAmountLeft(r, debit); });
            return false;
        }
    }
    return false;
}

bool frmNewTositteet::event(QEvent* event) {
    const bool result = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate && m_loaded) {
        OfferVoucherCheckOnce(bTositteidenKaynnistysTarkistus, Check());
    }
    return result;
}

// ---- Load, unload and the rows ----

void frmNewTositteet::Load() {
    LoadFormPosition(this);
    bTositteidenKaynnistysTarkistus = true;
    ListUpdating = false;
    Editor.ClearRows(VoucherEditor::InitialRowCount(MaxLkmViennitPerTosite()));
    setScrollFor(RowCount() - 1);
    InitRowPlaceholders();
    ClearSums();
    FillAccountCombos();
    FillVoucherList();
    RefreshTemplateChoices();
    LoadVoucher(Editor.EmptyHead);
    m_loaded = true;
}

void frmNewTositteet::closeEvent(QCloseEvent* event) {
    if (!m_loaded) {
        event->accept();
        return;
    }
    try {
        if (curTosite && curTosite->BookGone()) {
            // Nothing of it can be stored any more: the window closes all the same.
            if (Editor.HoldsChanges()) {
                TellChangesLostWithBook();
            }
            Editor.ForgetCurrent();
        } else if (ShownVoucherDeleted()) {
            // Nothing of it can be stored: it goes, after the one question when typed on; "Ei"
            // keeps the window open, also as the program ends.
            if (!MayLetGoOfDeletedVoucher(Editor.HoldsTypedWork())) {
                event->ignore();
                return;
            }
            m_pending.Forget();
        } else if ((curTosite && !ValidateVoucher()) || !LeaveVoucher()) {
            // Told already, by the check or by the book; the typed voucher stays unless the
            // program is ending and the user lets it go, nothing of it stored.
            if (!ProgramEnding() || !AskToCloseAndLose()) {
                event->ignore();
                return;
            }
            DropVoucher();
        }
        const RecordReleaseScope together;
        releaseRows();
        curTosite.reset();
    } catch (...) {
        // Unloading goes on whatever failed on the way; the log keeps it.
        LogFailure("releasing the voucher window's records on closing");
    }
    StoreFormPosition(this);
    m_loaded = false;
    event->accept();
}

void frmNewTositteet::releaseRows() {
    // Entries before their voucher, each side by row, as the release-save stores them.
    for (size_t i = 0; i < Editor.DebitRows.size(); ++i) {
        Editor.DebitRows[i].reset();
        if (i < Editor.CreditRows.size()) {
            Editor.CreditRows[i].reset();
        }
    }
}

qint16 frmNewTositteet::MaxLkmViennitPerTosite() {
    // Up to the visible rows every voucher fits: only larger ones need counting side by side.
    return kontava::MaxLkmViennitPerTosite(kVisibleRows);
}

void frmNewTositteet::setScrollFor(int lastIndex) {
    QScrollBar* bar = ui->scrlViennit;
    const QSignalBlocker block(bar);
    m_scrollOn = lastIndex > 5;
    if (m_scrollOn) {
        bar->setEnabled(true);
        bar->setRange(0, lastIndex - 5);
        bar->setPageStep(kVisibleRows);
    } else {
        bar->setRange(0, 0);
        bar->setEnabled(false);
    }
    bar->setValue(0);
}

int frmNewTositteet::scrollValue() const {
    return m_scrollOn ? ui->scrlViennit->value() : 0;
}

void frmNewTositteet::InitRowPlaceholders() {
    Editor.InitPlaceholders();
}

void frmNewTositteet::FillVoucherList() {
    QList<VoucherListLine> lines = VoucherListLines(bAvaustosite, bPaatostosite);
    const bool updating = ListUpdating;
    ListUpdating = true;
    m_list->setLines(std::move(lines));
    ListUpdating = updating;
}

void frmNewTositteet::LoadVoucher(std::shared_ptr<cTosite> voucher) {
    // The voucher shown before goes first and stores its pending changes as it is released, it and
    // its entries in one transaction.
    {
        const RecordReleaseScope together;
        disconnect(m_nameConnection);
        if (Editor.Load(std::move(voucher))) {
            setScrollFor(RowCount() - 1);
        }
        m_nameConnection = connect(curTosite.get(), &cTosite::NameChanged, this,
                                   [this](qint32 id, const QString& sName) { onNameChanged(id, sName); });
    }
    ShowVoucher();
}

void frmNewTositteet::ShowVoucher() {
    if (curTosite && !curTosite->IsEmpty()) {
        EnableVoucherControls(true);
        {
            const QSignalBlocker block(ui->scrlViennit);
            ui->scrlViennit->setValue(0);
        }
        ui->tTositenumero->setText(QString::number(curTosite->Numero()));
        ui->tTositepvm->setText(db::ShortDateText(curTosite->Paiva()));
        {
            // Showing is no typing: entries made in the older window keep descriptions of their own.
            const QScopedValueRollback showing(m_showingDescription, true);
            ui->tTositeSelite->setText(curTosite->Selite());
        }
        ShowRows(0);
        ShowBalance();
    } else {
        ClearVoucherFields();
        EnableVoucherControls(false);
        ShowBalance();
    }
}

void frmNewTositteet::ShowRows(int s) {
    {
        // Showing the stored amounts is no typing: nothing of the rows may change.
        const QScopedValueRollback showing(m_showingRows, true);
        for (int r = 0; r < kVisibleRows && r + s < RowCount(); ++r) {
            const auto& debit = Editor.DebitRows[size_t(r + s)];
            const auto& credit = Editor.CreditRows[size_t(r + s)];
            SelectAccountById(cmbDebetTili[r], debit->tlID());
            tDebetSumma[r]->setText(
                debit->IsEmpty() ? QString()
                                 : Editor.RefusedText(true, r + s).value_or(PlainAmountText(debit->Arvo())));
            SelectAccountById(cmbKreditTili[r], credit->tlID());
            tKreditSumma[r]->setText(
                credit->IsEmpty()
                    ? QString()
                    : Editor.RefusedText(false, r + s).value_or(PlainAmountText(credit->Arvo())));
        }
    }
    try {
        UpdateSums();
    } catch (const db::DbError& e) {
        if (e.number() != db::err::Overflow) {
            throw;
        }
        ClearSums(); // totals past the amount range have no figure to show
    }
}

void frmNewTositteet::SelectAccountById(QComboBox* choice, qint32 key) {
    ChooseAccount(choice, key);
}

void frmNewTositteet::FillAccountCombos() {
    const QList<AccountChoice> accounts = AccountChoices();
    for (int r = 0; r < kVisibleRows; ++r) {
        FillAccountChoice(cmbDebetTili[r], QStringLiteral(" "), accounts);
        FillAccountChoice(cmbKreditTili[r], QStringLiteral(" "), accounts);
    }
}

void frmNewTositteet::RefreshTemplateChoices() {
    for (QAction* item : mTositepohjaX) {
        delete item;
    }
    mTositepohjaX.clear();
    const RecordCollection<cTositePohja> all = cTositePohjat().All();
    if (all.Count() == 0) {
        ui->mTositepohjaX_0->setVisible(false);
    }
    for (int k = 0; k < all.Count(); ++k) {
        QAction* item = ui->mTositepohjaX_0;
        if (k > 0) {
            item = new QAction(this);
            item->setObjectName(QStringLiteral("mTositepohjaX_%1").arg(k));
            ui->mTositepohjat->addAction(item);
            connect(item, &QAction::triggered, this, [this, k] { applyTemplateItem(k); });
            mTositepohjaX.push_back(item);
        }
        // A name is no access key: "&" shows as itself.
        item->setText(QString(all.at(k)->Nimi()).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setVisible(true);
    }
    for (int i = 1; i <= 4; ++i) {
        QPushButton* button = cPikavalinta[i - 1];
        const std::shared_ptr<cTositePohja> pohja = cTositePohjat().PikavalintaPohja(i);
        if (pohja->IsEmpty()) {
            button->setEnabled(false);
            button->setVisible(false);
            button->setText(QString());
        } else {
            button->setEnabled(true);
            button->setText(QStringLiteral("(&%1) ").arg(i) +
                            QString(pohja->Nimi()).replace(QLatin1Char('&'), QStringLiteral("&&")));
            button->setVisible(true);
        }
    }
}

void frmNewTositteet::applyTemplateItem(int k) {
    applyTemplate([k]() -> std::shared_ptr<cTositePohja> {
        const RecordCollection<cTositePohja> all = cTositePohjat().All();
        return k < all.Count() ? all.at(k) : nullptr;
    });
}

void frmNewTositteet::applyTemplate(const std::function<std::shared_ptr<cTositePohja>()>& find) {
    run([this, &find] {
        if (!CheckAndLeaveVoucher()) {
            return;
        }
        const std::shared_ptr<cTositePohja> pohja = find();
        if (!pohja || pohja->IsEmpty()) {
            return;
        }
        LoadVoucher(NewVoucherFromTemplate(*pohja));
        ui->tTositepvm->setFocus(Qt::OtherFocusReason);
    });
}

std::shared_ptr<cTosite> frmNewTositteet::NewVoucherFromTemplate(const cTositePohja& pohja) {
    // The voucher and the entries of the template are stored together or not at all.
    db::Database book = SharedDBC().AvaaDB();
    db::Transaction transaction(book);
    std::shared_ptr<cTosite> voucher;
    try {
        voucher = NewVoucher();
        FillVoucherFromTemplate(*voucher, pohja);
        transaction.commit();
    } catch (...) {
        // Rolled back: its release may not store the voucher again (nor tell a second failure).
        if (voucher) {
            voucher->setIsEmpty(true);
        }
        throw;
    }
    return voucher;
}

void frmNewTositteet::cmdSearch() {
    // A voucher deleted under the window goes before the search, which then starts from none.
    if (ShownVoucherDeleted() ? !LetGoOfDeletedVoucher() : !ValidateVoucher()) {
        return;
    }
    frmTositeHaku::ShowModal(this);
    if (Settings().FoundVoucherID == 0) {
        return;
    }
    if (!LeaveVoucher()) {
        return;
    }
    cMouseCursor cursor;
    cursor.SetCursor(this, kHourglass);
    auto voucher = std::make_shared<cTosite>();
    if (voucher->Read(Settings().FoundVoucherID)) {
        LoadVoucher(std::move(voucher));
    }
}

void frmNewTositteet::cmdEditTemplates() {
    // The voucher shown stays as it is, pending edits included.
    frmTositepohja::ShowModal(this);
    RefreshTemplateChoices();
}

void frmNewTositteet::ClearSums() {
    kontava::ClearSums(ui->lblDebetSumma, ui->lblKreditSumma, ui->lblErotus);
}

db::Currency frmNewTositteet::UpdateSums() {
    const SideSums sums = Editor.Sums();
    ShowSums(ui->lblDebetSumma, ui->lblKreditSumma, ui->lblErotus, sums);
    return sums.difference();
}

void frmNewTositteet::ShowBalance() {
    const qint32 account = Settings().CalcAccountID;
    if (account == 0) {
        ui->lblHalutunTilinSaldo->setText(QStringLiteral("- -"));
        return;
    }
    SideSums totals = AccountTotalsExcept(account, curTosite ? curTosite->id() : 0);
    totals += Editor.RowsOnAccount(account);
    ui->lblHalutunTilinSaldo->setText(CurrencyAmountText(totals.difference()));
}

bool frmNewTositteet::CheckAutoNewVoucher() {
    // Completeness looks at the visible rows through what their boxes show.
    std::array<ShownRow, kVisibleRows> rows;
    for (int r = 0; r < kVisibleRows; ++r) {
        rows[size_t(r)] = {ChosenIndex(cmbDebetTili[r]) >= 1, tDebetSumma[r]->text(),
                           ChosenIndex(cmbKreditTili[r]) >= 1, tKreditSumma[r]->text()};
    }
    return StartsNewVoucher(
        Settings().AutoNewVoucher, [this] { return UpdateSums(); }, rows,
        [this] { return IsLastVoucherNumber(curTosite->Numero()); });
}

void frmNewTositteet::ClearVoucherFields() {
    ui->tTositenumero->setText(QString());
    ui->tTositepvm->setText(QString());
    ui->tTositeSelite->setText(QString());
    BlankRowBoxes({cmbDebetTili, tDebetSumma, cmbKreditTili, tKreditSumma});
}

void frmNewTositteet::EnableVoucherControls(bool bEnable) {
    EnableEntryFields({ui->frameTosite, ui->frameViennit, ui->lblTositeNumero, ui->tTositenumero,
                       ui->lblTositePvm, ui->tTositepvm, ui->lblTositeSelite, ui->tTositeSelite,
                       ui->lblDebetTili, ui->lblDebetSums, ui->lblKreditSums, ui->lblKreditTili,
                       ui->lblErotus, ui->lblErotusTeksti, ui->lblDebetSumma, ui->lblKreditSumma,
                       ui->cLisaaVienteja},
                      {cmbDebetTili, tDebetSumma, cmbKreditTili, tKreditSumma}, ui->Line1, bEnable);
}

void frmNewTositteet::FocusRow(bool debit, int index, bool amount) {
    ui->scrlViennit->setValue(index > 5 ? index - 5 : 0);
    const size_t r = size_t(index > 5 ? 5 : index);
    if (amount) {
        (debit ? tDebetSumma[r] : tKreditSumma[r])->setFocus(Qt::OtherFocusReason);
    } else {
        FocusAccountChoice(debit ? cmbDebetTili[r] : cmbKreditTili[r]);
    }
}

// ---- Checks ----

bool frmNewTositteet::ValidateVoucher() {
    cMouseCursor cursor;
    cursor.SetCursor(this, kHourglass);
    const LeaveCheck check = Editor.CheckBeforeLeaving();
    if (check.passed()) {
        return true;
    }
    cursor.SetCursor(this, 0);
    ShowInfo(check.message());
    FocusRow(check.debit, check.index, check.fault == LeaveCheck::Fault::NoAmount);
    return false;
}

bool frmNewTositteet::CheckVouchersPrompt() {
    return AskToOpenVoucherCheck(Check());
}

// ---- Commands ----

std::shared_ptr<cTosite> frmNewTositteet::NewVoucher() {
    return VoucherEditor::NewVoucher(Settings().PeriodStart, bAvaustosite, bPaatostosite);
}

void frmNewTositteet::cmdNew() {
    cMouseCursor cursor;
    cursor.SetCursor(this, kHourglass);
    if (!CheckAndLeaveVoucher()) {
        return;
    }
    std::shared_ptr<cTosite> voucher = NewVoucher();
    m_pending.Stored(*voucher);
    LoadVoucher(std::move(voucher));
    ui->tTositepvm->setFocus(Qt::OtherFocusReason);
}

void frmNewTositteet::cmdSave() {
    if (!MayStoreShownVoucher() || !ValidateVoucher()) {
        return;
    }
    StorePending();
}

bool frmNewTositteet::StorePending() {
    if (!m_pending.Save()) {
        return false;
    }
    Editor.NoteStoredDescriptions();
    return true;
}

bool frmNewTositteet::CheckRefusedAmountText() {
    const LeaveCheck check = Editor.CheckRefusedAmounts();
    if (check.passed()) {
        return true;
    }
    ShowInfo(check.message());
    FocusRow(check.debit, check.index, true);
    return false;
}

bool frmNewTositteet::StoreChangedEntries() {
    if (!curTosite || curTosite->IsEmpty()) {
        return true;
    }
    try {
        Editor.SaveRowsToRebind();
    } catch (...) {
        TellRefusedSave();
        return false;
    }
    return true;
}

bool frmNewTositteet::LeaveVoucher() {
    return m_pending.Leave([this] { return StorePending(); }, [this] { DropVoucher(); },
                           [this] { LoadVoucher(Editor.EmptyHead); });
}

bool frmNewTositteet::ShownVoucherDeleted() const {
    if (!curTosite || curTosite->IsEmpty() || curTosite->id() == 0 || curTosite->BookGone()) {
        return false;
    }
    try {
        db::Database book = SharedDBC().AvaaDB();
        return !VoucherExists(book, curTosite->id());
    } catch (...) {
        // Not known to be gone: it is stored as any voucher, a failure told as the store's own.
        LogFailure("reading whether the shown voucher is still in the book");
        return false;
    }
}

bool frmNewTositteet::LetGoOfDeletedVoucher() {
    if (!MayLetGoOfDeletedVoucher(Editor.HoldsTypedWork())) {
        return false;
    }
    DropDeletedVoucher();
    return true;
}

void frmNewTositteet::DropDeletedVoucher() {
    const qint32 key = curTosite->id();
    m_pending.Forget();
    {
        // Its line goes too, as after the window's own "Poista".
        const QScopedValueRollback updating(ListUpdating, true);
        m_list->removeKey(key);
    }
    LoadVoucher(Editor.EmptyHead);
}

bool frmNewTositteet::CheckAndLeaveVoucher() {
    if (ShownVoucherDeleted()) {
        return LetGoOfDeletedVoucher();
    }
    return ValidateVoucher() && LeaveVoucher();
}

bool frmNewTositteet::MayStoreShownVoucher() {
    if (!ShownVoucherDeleted()) {
        return true;
    }
    TellVoucherDeleted();
    return false;
}

void frmNewTositteet::DropVoucher() {
    m_pending.Drop(
        &cVienti::ToId,
        [](const cTosite& voucher) {
            return QStringLiteral("Tyhjää tositetta %1 ei voitu poistaa, joten se jäi tietokantaan ilman "
                                  "vientejä.\n\n")
                .arg(voucher.Numero());
        },
        [this](qint32 key) {
            const QScopedValueRollback updating(ListUpdating, true);
            m_list->removeKey(key);
        });
}

void frmNewTositteet::cmdDelete() {
    cMouseCursor cursor;
    if (!ConfirmDelete(this, QStringLiteral("Haluatko varmasti poistaa valitun tositteen?"), cursor)) {
        return;
    }
    // Nothing of the deleted voucher may be stored again by a release.
    const qint32 key = Editor.Delete(&cVienti::ToId);
    {
        const QScopedValueRollback updating(ListUpdating, true);
        m_list->removeKey(key);
    }
    LoadVoucher(Editor.EmptyHead);
}

void frmNewTositteet::cmdUndo() {
    cMouseCursor cursor;
    cursor.SetCursor(this, kHourglass);
    Editor.Undo();
    ShowVoucher();
}

void frmNewTositteet::cmdBrowse() {
    if (!MayStoreShownVoucher() || !ValidateVoucher() || !StorePending()) {
        return;
    }
    FillVoucherList();
    ListUpdating = false;
}

void frmNewTositteet::navigate(std::shared_ptr<cTosite> (cTosite::*step)(bool, bool) const) {
    // A voucher deleted under the window is asked about first; the move still starts from its
    // number, and at either end no voucher is left to show.
    const bool deleted = ShownVoucherDeleted();
    if (deleted ? !MayLetGoOfDeletedVoucher(Editor.HoldsTypedWork()) : !ValidateVoucher()) {
        return;
    }
    cMouseCursor cursor;
    cursor.SetCursor(this, kHourglass);
    std::shared_ptr<cTosite> found = ((*curTosite).*step)(bAvaustosite, bPaatostosite);
    if (deleted) {
        DropDeletedVoucher();
    }
    if (found->IsEmpty()) {
        beep(); // at either end, whatever the sound setting
        return;
    }
    const qint32 key = found->id();
    found.reset();
    if (!LeaveVoucher()) {
        return;
    }
    // Read after the shown voucher is stored: the target may be that voucher itself.
    auto voucher = std::make_shared<cTosite>();
    if (voucher->Read(key)) {
        LoadVoucher(std::move(voucher));
    }
}

void frmNewTositteet::cmdFirst() {
    navigate(&cTosite::GetFirst);
}

void frmNewTositteet::cmdPrevious() {
    navigate(&cTosite::GetPrevious);
}

void frmNewTositteet::cmdNext() {
    navigate(&cTosite::GetNext);
}

void frmNewTositteet::cmdLast() {
    navigate(&cTosite::GetLast);
}

void frmNewTositteet::onListChanged(int row) {
    if (ListUpdating || row < 0) {
        return;
    }
    if (row >= m_list->rowCount()) {
        return;
    }
    const qint32 key = m_list->keyAt(row);
    run([this, key] {
        if (!CheckAndLeaveVoucher()) {
            selectShownLine(); // the list goes back to the voucher that stays
            return;
        }
        auto voucher = std::make_shared<cTosite>();
        if (voucher->Read(key)) {
            LoadVoucher(std::move(voucher));
            // The press selects by position after this; a deleted voucher's line may have gone from
            // above the one pressed.
            selectShownLine();
            return;
        }
        // The line's voucher was deleted since the list was filled: none is shown, never a blank
        // one in its place, and the line goes.
        LoadVoucher(Editor.EmptyHead);
        {
            const QScopedValueRollback updating(ListUpdating, true);
            m_list->removeKey(key);
        }
        selectShownLine();
    });
}

void frmNewTositteet::cmdClose() {
    if (!CheckAndLeaveVoucher()) {
        return;
    }
    {
        const RecordReleaseScope together;
        releaseRows();
        curTosite.reset();
    }
    close();
}

VoucherWindowHooks frmNewTositteet::reportHooks() {
    // A voucher deleted under the window ends the report at its check, before anything is asked,
    // computed or written.
    return {static_cast<const VoucherWindowFlags&>(*this),
            [this] { return MayStoreShownVoucher() && ValidateVoucher(); }, [this] { cmdSave(); }};
}

void frmNewTositteet::cmdVoucherCheck() {
    OpenVoucherCheckWindow(Check());
}

void frmNewTositteet::cmdAddRow() {
    // Rebinding the rows stores their changed entries, and only them: the voucher's own fields stay
    // pending for "Tallenna" or "Peru". A text refused in an amount box would be lost with its row,
    // and a store the book refuses leaves the rows as typed.
    if (!MayStoreShownVoucher() || !CheckRefusedAmountText() || !StoreChangedEntries()) {
        return;
    }
    QScrollBar* bar = ui->scrlViennit;
    bar->setValue(bar->minimum());
    const int newLast = RowCount();
    {
        const RecordReleaseScope together;
        Editor.ClearRows(newLast + 1);
    }
    setScrollFor(newLast);
    InitRowPlaceholders();
    LoadVoucher(curTosite);
    if (m_scrollOn) {
        bar->setValue(bar->maximum());
    }
    FocusAccountChoice(cmbDebetTili[5]);
}

// ---- Header fields ----

void frmNewTositteet::onNumberChanged() {
    if (m_inNumberChange) {
        return;
    }
    m_inNumberChange = true;
    IntegerOnly(ui->tTositenumero, false);
    m_inNumberChange = false;
    // Read as the cut reads it, so "12," and "1 000" are whole numbers too; the cut leaves one
    // that fits.
    const std::optional<db::Currency> number = ReadAmount(ui->tTositenumero->text());
    if (curTosite) {
        curTosite->setNumero(number ? qint32(number->ticks() / db::Currency::TicksPerUnit) : 0);
    }
}

void frmNewTositteet::onDateChanged() {
    if (curTosite) {
        curTosite->setPaiva(db::ReadDate(ui->tTositepvm->text()).value_or(QDate()));
    }
}

void frmNewTositteet::onDateKey(int days) {
    if (const auto date = db::ReadDate(ui->tTositepvm->text())) {
        ui->tTositepvm->setText(db::ShortDateText(date->addDays(days)));
    }
}

void frmNewTositteet::onDateLeft() {
    if (!curTosite) {
        return;
    }
    QLineEdit* box = ui->tTositepvm;
    const LeftDate left = LeaveDateField(box->text(), Settings().PeriodStart, Settings().PeriodEnd);
    box->setText(left.text);
    curTosite->setPaiva(left.date.value_or(QDate()));
    if (!left.message.isEmpty()) {
        TellAndReturnTo(box, left.message, false);
    }
}

void frmNewTositteet::onDescriptionChanged() {
    if (!curTosite) {
        return;
    }
    if (m_showingDescription) {
        // The voucher's own text again: its list line stays in step, and no row is touched.
        curTosite->setSelite(ui->tTositeSelite->text());
        return;
    }
    Editor.SetDescription(ui->tTositeSelite->text());
}

// ---- Rows ----

void frmNewTositteet::onAmountChanged(int r, bool debit) {
    if (m_inAmountChange || m_showingRows) {
        return;
    }
    QLineEdit* box = debit ? tDebetSumma[r] : tKreditSumma[r];
    const auto& rows = debit ? Editor.DebitRows : Editor.CreditRows;
    const int slot = r + scrollValue();
    if (slot >= static_cast<int>(rows.size()) || !rows[size_t(slot)]) {
        return;
    }
    const QScopedValueRollback changing(m_inAmountChange, true);
    CutTypedAmount(box);
    const TypedAmount typed = Editor.TypeAmount(debit, slot, box->text(), true);
    if (typed.sumsInRange) {
        UpdateSums();
    } else {
        ClearSums();
    }
}

void frmNewTositteet::onAmountLeft(int r, bool debit) {
    QLineEdit* box = debit ? tDebetSumma[r] : tKreditSumma[r];
    const auto& rows = debit ? Editor.DebitRows : Editor.CreditRows;
    const int slot = r + scrollValue();
    if (slot >= static_cast<int>(rows.size()) || !rows[size_t(slot)]) {
        return;
    }
    // Text that is no amount stays for mending; nothing follows until it is one.
    if (!ShowLeftAmount(box, Editor.LeaveAmount(debit, slot, box->text(), true), ui->lstTositteet)) {
        return;
    }
    if (debit) {
        onDebitAmountLeft(r);
    } else {
        followUp(r, false);
    }
}

void frmNewTositteet::onAccountLeft(int r, bool debit) {
    QComboBox* choice = debit ? cmbDebetTili[r] : cmbKreditTili[r];
    const auto& rows = debit ? Editor.DebitRows : Editor.CreditRows;
    const int slot = r + scrollValue();
    if (slot >= static_cast<int>(rows.size()) || !rows[size_t(slot)]) {
        return;
    }
    const std::shared_ptr<cVienti> entry = rows[size_t(slot)];
    const LeftAccount left = LeaveAccountChoice(choice);
    if (left.outcome == LeftAccount::Outcome::Chosen) {
        entry->settlID(left.account);
    } else {
        // The row keeps its account, and the choice shows it again.
        SelectAccountById(choice, entry->tlID());
    }
    followUp(r, debit);
}

void frmNewTositteet::onDebitAmountLeft(int r) {
    if (const auto fill = CreditFill(tKreditSumma[r]->text(), [this] { return UpdateSums(); })) {
        tKreditSumma[r]->setText(PlainAmountText(*fill));
    }
    followUp(r, true);
}

void frmNewTositteet::followUp(int r, bool debit) {
    QComboBox* choice = debit ? cmbDebetTili[r] : cmbKreditTili[r];
    const int selected = ChosenIndex(choice);
    if (selected >= 1 && choice->itemData(selected, kItemDataRole).toInt() == Settings().CalcAccountID) {
        ShowBalance();
    }
    if (r >= 1 && CheckAutoNewVoucher()) {
        cmdNew();
    }
}

void frmNewTositteet::selectShownLine() {
    const auto select = [this] {
        const int row = curTosite ? m_list->rowOfKey(curTosite->id()) : -1;
        const QScopedValueRollback updating(ListUpdating, true);
        if (row >= 0) {
            ui->lstTositteet->setCurrentIndex(m_list->index(row));
        } else {
            ui->lstTositteet->clearSelection();
        }
    };
    select();
    // A press on the list selects the pressed line after the handlers it ran: once more after it.
    QTimer::singleShot(0, this, select);
}

void frmNewTositteet::onNameChanged(qint32 id, const QString& sName) {
    const QString line = QString::number(curTosite ? curTosite->Numero() : 0) + QLatin1Char(' ') + sName;
    ListUpdating = true;
    const bool listed = m_list->rowOfKey(id) >= 0;
    // In place: the position and the list's scroll stay; a voucher not listed yet goes last.
    const int row = m_list->setText(id, line);
    if (listed) {
        ui->lstTositteet->setCurrentIndex(m_list->index(row));
    }
    ListUpdating = false;
}

} // namespace kontava
