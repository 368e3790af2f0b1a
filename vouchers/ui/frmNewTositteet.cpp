#include "vouchers/ui/frmNewTositteet.h"

#include "accounts/ui/account_view_windows.h"
#include "db/errors.h"
#include "db/transaction.h"
#include "platform/prompts/prompts.h"
#include "platform/shell/system.h"
#include "platform/widgets/window_registry.h"
#include "shell/dbc.h"
#include "shell/dialogs/form_position.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/helpers.h"
#include "shell/settings.h"
#include "ui_frmNewTositteet.h"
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
#include <climits>

namespace kontava {

namespace {

constexpr int kVisibleRows = 6;
constexpr int kHourglass = 11;

frmNewTositteet::VoucherCheck& voucherCheck() {
    static frmNewTositteet::VoucherCheck check{
        [] { return static_cast<int>(std::min<qsizetype>(CountVoucherFindings(), INT_MAX)); },
        [] { frmTositeTarkistusVirheet::Open(); }};
    return check;
}

bool isLeaving(const QEvent* event) {
    if (event->type() != QEvent::FocusOut) {
        return false;
    }
    // A popup list, a message box or another window taking the focus is no leaving of the field.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

// The change handling then stores what the box shows.
void roundToCents(QLineEdit* box) {
    const QString text = AmountTextInCents(box->text());
    if (text != box->text()) {
        box->setText(text);
    }
}

bool amountIsNonZero(const QLineEdit* box) {
    const auto amount = ReadAmount(box->text());
    return amount && !amount->isZero();
}

void selectIndex(QComboBox* choice, int index) {
    choice->setCurrentIndex(index);
    // The edit field shows the chosen item even when the index did not change.
    if (index >= 0) {
        choice->setEditText(choice->itemText(index));
    }
}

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

frmNewTositteet& frmNewTositteet::Instance() {
    return WindowRegistry::instance<frmNewTositteet>();
}

QString frmNewTositteet::Caption(Mode mode) {
    switch (mode) {
    case Mode::Opening:
        return QStringLiteral("Tositteet - Avausviennit");
    case Mode::Closing:
        return QStringLiteral("Tositteet - Tilinpäätösviennit");
    case Mode::Ordinary:
        break;
    }
    return QStringLiteral("Tositteet");
}

frmNewTositteet& frmNewTositteet::Open(Mode mode) {
    frmNewTositteet& window = Instance();
    const bool opening = mode == Mode::Opening;
    const bool closing = mode == Mode::Closing;
    window.OpenInMode(opening, opening, closing, closing, Caption(mode));
    return window;
}

void frmNewTositteet::SetVoucherCheck(VoucherCheck check) {
    voucherCheck() = std::move(check);
    if (auto* instance = WindowRegistry::find<frmNewTositteet>()) {
        instance->ui->mTositteidenTarkistus->setEnabled(static_cast<bool>(voucherCheck().openWindow));
    }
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
        } catch (const db::DbError& e) {
            ShowInfo(QStringLiteral("Tositteiden avaus epäonnistui: ") + e.message());
            deleteLater();
            return;
        }
    } else if (avausvienti != bAvausvienti || avaustosite != bAvaustosite || paatosvienti != bPaatosvienti ||
               paatostosite != bPaatostosite) {
        // Another mode: the shown voucher is left as by any other command, and the window shows the
        // new mode's list with no voucher, so nothing of the old mode stays under the new caption.
        if (!ValidateVoucher()) {
            raise();
            activateWindow();
            return;
        }
        bAvaustosite = avaustosite;
        bAvausvienti = avausvienti;
        bPaatostosite = paatostosite;
        bPaatosvienti = paatosvienti;
        setWindowTitle(caption);
        run([this] {
            FillVoucherList();
            LoadVoucher(EmptyVoucher);
        });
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

    ui->mTositteidenTarkistus->setEnabled(static_cast<bool>(voucherCheck().openWindow));

    m_list = new VoucherListModel(this);
    ui->lstTositteet->setModel(m_list);
    connect(ui->lstTositteet->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { onListChanged(current.isValid() ? current.row() : -1); });
    connect(ui->lstTositteet, &QListView::clicked, this, [this](const QModelIndex& index) {
        // A click on the selected line whose voucher is not the one shown (after a delete).
        if (curTosite && m_list->keyAt(index.row()) != curTosite->id()) {
            onListChanged(index.row());
        }
    });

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
            choice->setCompleter(nullptr);
            InstallEnterAsTab(choice);
            choice->installEventFilter(this);
            if (choice->lineEdit()) {
                choice->lineEdit()->installEventFilter(this);
                SelectAllOnFocus(choice->lineEdit());
            }
        }
        for (QLineEdit* box : {tDebetSumma[r], tKreditSumma[r]}) {
            InstallEnterAsTab(box);
            SelectAllOnFocus(box);
            box->installEventFilter(this);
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
        // The window's menu keys (Ctrl+A, Ctrl+Z, ...) win over the text boxes' own.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::ControlModifier) {
            switch (key->key()) {
            case Qt::Key_A:
            case Qt::Key_S:
            case Qt::Key_D:
            case Qt::Key_F:
            case Qt::Key_H:
            case Qt::Key_Z:
                return true;
            default:
                break;
            }
        }
        return false;
    }
    if (watched == ui->tTositepvm) {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (text == QLatin1String("+") || text == QLatin1String("-")) {
                onDateKey(text == QLatin1String("+") ? 1 : -1);
                return true;
            }
        } else if (isLeaving(event)) {
            onDateLeft();
        }
        return false;
    }
    if (!isLeaving(event)) {
        return false;
    }
    for (int r = 0; r < kVisibleRows; ++r) {
        if (watched == cmbDebetTili[r] || watched == cmbKreditTili[r]) {
            const bool debit = watched == cmbDebetTili[r];
            run([this, r, debit] { onAccountLeft(r, debit); });
            return false;
        }
        if (watched == tDebetSumma[r]) {
            run([this, r] {
                roundToCents(tDebetSumma[r]);
                onDebitAmountLeft(r);
            });
            return false;
        }
        if (watched == tKreditSumma[r]) {
            run([this, r] {
                roundToCents(tKreditSumma[r]);
                followUp(r, false);
            });
            return false;
        }
    }
    return false;
}

bool frmNewTositteet::event(QEvent* event) {
    const bool result = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate && m_loaded && bTositteidenKaynnistysTarkistus) {
        bTositteidenKaynnistysTarkistus = false;
        if (CheckVouchersPrompt()) {
            cmdVoucherCheck();
        }
    }
    return result;
}

void frmNewTositteet::run(const std::function<void()>& command) {
    try {
        command();
    } catch (const db::DbError& e) {
        ShowInfo(QStringLiteral("Tietokantavirhe %1: %2").arg(e.number()).arg(e.message()));
    } catch (const std::exception& e) {
        ShowInfo(QStringLiteral("Odottamaton virhe: ") + QString::fromUtf8(e.what()));
    }
}

// ---- Load, unload and the rows ----

void frmNewTositteet::Load() {
    LoadFormPosition(this);
    bTositteidenKaynnistysTarkistus = true;
    ListUpdating = false;
    const int n = MaxLkmViennitPerTosite();
    const int last = n > 5 ? n - 1 : 5;
    DebitRows.assign(last + 1, nullptr);
    CreditRows.assign(last + 1, nullptr);
    EmptyDebitRows.assign(last + 1, nullptr);
    EmptyCreditRows.assign(last + 1, nullptr);
    setScrollFor(last);
    InitRowPlaceholders();
    ClearSums();
    FillAccountCombos();
    FillVoucherList();
    RefreshTemplateChoices();
    LoadVoucher(EmptyVoucher);
    m_loaded = true;
}

void frmNewTositteet::closeEvent(QCloseEvent* event) {
    if (!m_loaded) {
        event->accept();
        return;
    }
    try {
        if (curTosite && !ValidateVoucher()) {
            event->ignore();
            return;
        }
        const RecordReleaseScope together;
        releaseRows();
        curTosite.reset();
    } catch (...) {
        // Unloading goes on whatever failed on the way.
    }
    StoreFormPosition(this);
    m_loaded = false;
    event->accept();
}

void frmNewTositteet::releaseRows() {
    // Entries before their voucher, each side by row, as the release-save stores them.
    for (size_t i = 0; i < DebitRows.size(); ++i) {
        DebitRows[i].reset();
        if (i < CreditRows.size()) {
            CreditRows[i].reset();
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

void frmNewTositteet::growRows(int lastIndex) {
    DebitRows.resize(lastIndex + 1);
    CreditRows.resize(lastIndex + 1);
    EmptyDebitRows.resize(lastIndex + 1);
    EmptyCreditRows.resize(lastIndex + 1);
    setScrollFor(lastIndex);
}

void frmNewTositteet::InitRowPlaceholders() {
    EmptyVoucher = std::make_shared<cTosite>();
    EmptyVoucher->setIsEmpty(true);
    for (auto* rows : {&EmptyDebitRows, &EmptyCreditRows}) {
        for (auto& entry : *rows) {
            entry = std::make_shared<cVienti>();
            entry->setIsEmpty(true);
        }
    }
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
        curTosite = std::move(voucher);
        m_nameConnection = connect(curTosite.get(), &cTosite::NameChanged, this,
                                   [this](qint32 id, const QString& sName) { onNameChanged(id, sName); });
        const RecordCollection<cVienti> debits = curTosite->GetViennit(QStringLiteral("D"));
        const RecordCollection<cVienti> credits = curTosite->GetViennit(QStringLiteral("K"));
        const int needed = std::max(debits.Count(), credits.Count());
        if (needed > RowCount()) {
            growRows(needed - 1);
        }
        InitRowPlaceholders();
        for (int i = 0; i < RowCount(); ++i) {
            DebitRows[i] = EmptyDebitRows[i];
            CreditRows[i] = EmptyCreditRows[i];
        }
        for (int i = 0; i < RowCount(); ++i) {
            DebitRows[i] = i < debits.Count() ? debits.at(i) : curTosite->AddNewVienti(QStringLiteral("D"));
        }
        for (int i = 0; i < RowCount(); ++i) {
            CreditRows[i] =
                i < credits.Count() ? credits.at(i) : curTosite->AddNewVienti(QStringLiteral("K"));
        }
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
        ui->tTositepvm->setText(ShortDateText(curTosite->Paiva()));
        ui->tTositeSelite->setText(curTosite->Selite());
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
            const auto& debit = DebitRows[r + s];
            const auto& credit = CreditRows[r + s];
            SelectAccountById(cmbDebetTili[r], debit->tlID());
            tDebetSumma[r]->setText(debit->IsEmpty() ? QString() : PlainAmountText(debit->Arvo()));
            SelectAccountById(cmbKreditTili[r], credit->tlID());
            tKreditSumma[r]->setText(credit->IsEmpty() ? QString() : PlainAmountText(credit->Arvo()));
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
    if (choice->count() == 0) {
        return;
    }
    const int index = choice->findData(key, kItemDataRole);
    selectIndex(choice, index >= 0 ? index : 0);
}

int frmNewTositteet::selectionIndex(QComboBox* choice) {
    // Typing into the edit field leaves no item chosen, as in a drop-down combo of the old days.
    const int index = choice->currentIndex();
    if (index >= 0 && choice->currentText() == choice->itemText(index)) {
        return index;
    }
    return -1;
}

void frmNewTositteet::FillAccountCombos() {
    const QList<AccountChoice> accounts = AccountChoices();
    QStringList texts;
    texts.reserve(accounts.size());
    for (const AccountChoice& account : accounts) {
        texts.append(account.text);
    }
    for (int r = 0; r < kVisibleRows; ++r) {
        for (QComboBox* choice : {cmbDebetTili[r], cmbKreditTili[r]}) {
            const QSignalBlocker block(choice);
            choice->clear();
            choice->addItem(QStringLiteral(" "), 0);
            for (const AccountChoice& account : accounts) {
                choice->addItem(account.text, account.id);
            }
        }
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
        if (!ValidateVoucher()) {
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
    std::shared_ptr<cTosite> voucher = NewVoucher();
    FillVoucherFromTemplate(*voucher, pohja);
    transaction.commit();
    return voucher;
}

void frmNewTositteet::cmdSearch() {
    if (!ValidateVoucher()) {
        return;
    }
    frmTositeHaku::ShowModal(this);
    if (Settings().FoundVoucherID == 0) {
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
    ui->lblDebetSumma->setText(QString());
    ui->lblKreditSumma->setText(QString());
    ui->lblErotus->setText(QString());
}

db::Currency frmNewTositteet::UpdateSums() {
    db::Currency debit;
    db::Currency credit;
    for (const auto& entry : DebitRows) {
        if (entry) {
            debit += entry->Arvo();
        }
    }
    for (const auto& entry : CreditRows) {
        if (entry) {
            credit += entry->Arvo();
        }
    }
    const db::Currency difference = debit - credit;
    ui->lblDebetSumma->setText(CurrencyAmountText(debit));
    ui->lblKreditSumma->setText(CurrencyAmountText(credit));
    ui->lblErotus->setText(CurrencyAmountText(difference));
    QPalette palette = ui->lblErotus->palette();
    palette.setColor(QPalette::WindowText, difference.isZero()
                                               ? QApplication::palette().color(QPalette::ButtonText)
                                               : QColor(255, 0, 0));
    ui->lblErotus->setPalette(palette);
    return difference;
}

void frmNewTositteet::ShowBalance() {
    const qint32 account = Settings().CalcAccountID;
    if (account == 0) {
        ui->lblHalutunTilinSaldo->setText(QStringLiteral("- -"));
        return;
    }
    auto [debit, credit] = AccountTotalsExcept(account, curTosite ? curTosite->id() : 0);
    for (int i = 0; i < RowCount(); ++i) {
        if (DebitRows[i] && DebitRows[i]->tlID() == account) {
            debit += DebitRows[i]->Arvo();
        }
        if (CreditRows[i] && CreditRows[i]->tlID() == account) {
            credit += CreditRows[i]->Arvo();
        }
    }
    ui->lblHalutunTilinSaldo->setText(CurrencyAmountText(debit - credit));
}

bool frmNewTositteet::CheckAutoNewVoucher() {
    if (!Settings().AutoNewVoucher) {
        return false;
    }
    if (!UpdateSums().isZero()) {
        return false;
    }
    bool result = true;
    if (selectionIndex(cmbDebetTili[0]) < 1 || selectionIndex(cmbKreditTili[0]) < 1 ||
        !amountIsNonZero(tDebetSumma[0]) || !amountIsNonZero(tKreditSumma[0])) {
        result = false;
    }
    for (int r = 0; r < kVisibleRows; ++r) {
        for (bool debit : {true, false}) {
            QComboBox* choice = debit ? cmbDebetTili[r] : cmbKreditTili[r];
            QLineEdit* box = debit ? tDebetSumma[r] : tKreditSumma[r];
            if ((selectionIndex(choice) >= 1) != amountIsNonZero(box)) {
                result = false;
            }
        }
        if (result && !IsLastVoucherNumber(curTosite->Numero())) {
            result = false;
        }
    }
    return result;
}

void frmNewTositteet::ClearVoucherFields() {
    ui->tTositenumero->setText(QString());
    ui->tTositepvm->setText(QString());
    ui->tTositeSelite->setText(QString());
    for (int r = 0; r < kVisibleRows; ++r) {
        SelectAccountById(cmbDebetTili[r], 0);
        SelectAccountById(cmbKreditTili[r], 0);
        tDebetSumma[r]->setText(QString());
        tKreditSumma[r]->setText(QString());
    }
}

void frmNewTositteet::EnableVoucherControls(bool bEnable) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->frameTosite, ui->frameViennit, ui->lblTositeNumero, ui->tTositenumero, ui->lblTositePvm,
             ui->tTositepvm, ui->lblTositeSelite, ui->tTositeSelite, ui->lblDebetTili, ui->lblDebetSums,
             ui->lblKreditSums, ui->lblKreditTili, ui->lblErotus, ui->lblErotusTeksti, ui->lblDebetSumma,
             ui->lblKreditSumma, ui->cLisaaVienteja}) {
        w->setEnabled(bEnable);
    }
    QPalette palette = ui->Line1->palette();
    const QPalette system = QApplication::palette();
    palette.setColor(QPalette::WindowText, bEnable ? system.color(QPalette::ButtonText)
                                                   : system.color(QPalette::Disabled, QPalette::WindowText));
    ui->Line1->setPalette(palette);
    for (int r = 0; r < kVisibleRows; ++r) {
        cmbDebetTili[r]->setEnabled(bEnable);
        tDebetSumma[r]->setEnabled(bEnable);
        cmbKreditTili[r]->setEnabled(bEnable);
        tKreditSumma[r]->setEnabled(bEnable);
    }
}

void frmNewTositteet::FocusRow(bool debit, int index) {
    ui->scrlViennit->setValue(index > 5 ? index - 5 : 0);
    QComboBox* choice = debit ? cmbDebetTili[index > 5 ? 5 : index] : cmbKreditTili[index > 5 ? 5 : index];
    choice->setFocus(Qt::OtherFocusReason);
}

// ---- Checks ----

bool frmNewTositteet::ValidateVoucher() {
    cMouseCursor cursor;
    cursor.SetCursor(this, kHourglass);
    if (!curTosite || curTosite->IsEmpty()) {
        return true;
    }
    if (curTosite->Paiva().isNull()) {
        cursor.SetCursor(this, 0);
        ShowInfo(NoDateMessage(QString()));
        ui->tTositepvm->setFocus(Qt::OtherFocusReason);
        return false;
    }
    for (bool debit : {true, false}) {
        const auto& rows = debit ? DebitRows : CreditRows;
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            const auto& entry = rows[i];
            if (entry && !entry->IsEmpty() && entry->tlID() < 1 && !entry->Arvo().isZero()) {
                cursor.SetCursor(this, 0);
                ShowInfo(QStringLiteral("Tarkista tilivalinta."));
                FocusRow(debit, i);
                return false;
            }
        }
    }
    return true;
}

bool frmNewTositteet::CheckVouchersPrompt() {
    try {
        if (!voucherCheck().countFindings) {
            return false;
        }
        if (voucherCheck().countFindings() == 0) {
            return false;
        }
        return prompts().question(
                   QStringLiteral("Tositteissa puutteita, haluatko avata tositteiden tarkistusikkunan?"),
                   MessageIcon::None) == Answer::Yes;
    } catch (...) {
        return false;
    }
}

// ---- Commands ----

std::shared_ptr<cTosite> frmNewTositteet::NewVoucher() {
    auto voucher = std::make_shared<cTosite>();
    voucher->SetTositeNumeroJaPaiva(Settings().PeriodStart, bAvaustosite);
    voucher->setAvaustosite(bAvaustosite);
    voucher->setPaatostosite(bPaatostosite);
    voucher->Save(true);
    return voucher;
}

void frmNewTositteet::cmdNew() {
    cMouseCursor cursor;
    cursor.SetCursor(this, kHourglass);
    if (!ValidateVoucher()) {
        return;
    }
    LoadVoucher(NewVoucher());
    ui->tTositepvm->setFocus(Qt::OtherFocusReason);
}

void frmNewTositteet::cmdSave() {
    if (!ValidateVoucher()) {
        return;
    }
    // The voucher and every row, or nothing.
    std::vector<Record*> records{curTosite.get()};
    for (const auto* rows : {&DebitRows, &CreditRows}) {
        for (const auto& entry : *rows) {
            records.push_back(entry.get());
        }
    }
    Record::SaveTogether(records, false);
}

void frmNewTositteet::cmdDelete() {
    if (!prompts().askYesNo(QStringLiteral("Haluatko varmasti poistaa valitun tositteen?"),
                            MessageIcon::Question)) {
        return;
    }
    cMouseCursor cursor;
    cursor.SetCursor(this, kHourglass);
    const qint32 key = curTosite->id();
    curTosite->Delete();
    // Nothing of the deleted voucher may be stored again by a release.
    for (const auto* rows : {&DebitRows, &CreditRows}) {
        for (const auto& entry : *rows) {
            if (entry->ToId() == key) {
                entry->Delete();
            }
        }
    }
    const bool updating = ListUpdating;
    ListUpdating = true;
    m_list->removeKey(key);
    ListUpdating = updating;
    LoadVoucher(EmptyVoucher);
}

void frmNewTositteet::cmdUndo() {
    cMouseCursor cursor;
    cursor.SetCursor(this, kHourglass);
    curTosite->Undo();
    for (int i = 0; i < RowCount(); ++i) {
        DebitRows[i]->Undo();
        CreditRows[i]->Undo();
    }
    ShowVoucher();
}

void frmNewTositteet::cmdBrowse() {
    if (!ValidateVoucher()) {
        return;
    }
    cmdSave();
    FillVoucherList();
    ListUpdating = false;
}

void frmNewTositteet::navigate(std::shared_ptr<cTosite> (cTosite::*step)(bool, bool) const) {
    if (!ValidateVoucher()) {
        return;
    }
    cMouseCursor cursor;
    cursor.SetCursor(this, kHourglass);
    std::shared_ptr<cTosite> found = ((*curTosite).*step)(bAvaustosite, bPaatostosite);
    if (found->IsEmpty()) {
        beep(); // at either end, whatever the sound setting
        return;
    }
    LoadVoucher(std::move(found));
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
        if (!ValidateVoucher()) {
            return;
        }
        auto voucher = std::make_shared<cTosite>();
        voucher->Read(key);
        LoadVoucher(std::move(voucher));
    });
}

void frmNewTositteet::cmdClose() {
    if (!ValidateVoucher()) {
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
    return {{bAvausvienti, bAvaustosite, bPaatosvienti, bPaatostosite},
            [this] { return ValidateVoucher(); },
            [this] { cmdSave(); }};
}

void frmNewTositteet::cmdVoucherCheck() {
    try {
        if (voucherCheck().openWindow) {
            voucherCheck().openWindow();
        }
    } catch (...) {
        // The check window reports its own failures.
    }
}

void frmNewTositteet::cmdAddRow() {
    // Rebinding the rows stores their entries, so the voucher must pass its check first.
    if (!ValidateVoucher()) {
        return;
    }
    QScrollBar* bar = ui->scrlViennit;
    bar->setValue(bar->minimum());
    const int newLast = RowCount();
    DebitRows.assign(newLast + 1, nullptr);
    CreditRows.assign(newLast + 1, nullptr);
    EmptyDebitRows.assign(newLast + 1, nullptr);
    EmptyCreditRows.assign(newLast + 1, nullptr);
    setScrollFor(newLast);
    InitRowPlaceholders();
    LoadVoucher(curTosite);
    if (m_scrollOn) {
        bar->setValue(bar->maximum());
    }
    cmbDebetTili[5]->setFocus(Qt::OtherFocusReason);
}

// ---- Header fields ----

void frmNewTositteet::onNumberChanged() {
    if (m_inNumberChange) {
        return;
    }
    m_inNumberChange = true;
    const QString typed = ui->tTositenumero->text();
    IntegerOnly(ui->tTositenumero, false);
    if (ui->tTositenumero->text() != typed) {
        BeepIfEnabled();
    }
    m_inNumberChange = false;
    bool ok = false;
    const qint32 number = ui->tTositenumero->text().toInt(&ok);
    if (curTosite) {
        curTosite->setNumero(ok ? number : 0);
    }
}

void frmNewTositteet::onDateChanged() {
    if (curTosite) {
        curTosite->setPaiva(ReadDate(ui->tTositepvm->text()).value_or(QDate()));
    }
}

void frmNewTositteet::onDateKey(int days) {
    if (const auto date = ReadDate(ui->tTositepvm->text())) {
        ui->tTositepvm->setText(ShortDateText(date->addDays(days)));
    }
}

void frmNewTositteet::onDateLeft() {
    if (!curTosite) {
        return;
    }
    QLineEdit* box = ui->tTositepvm;
    const auto typed = ReadDate(box->text());
    if (!typed) {
        // The text stays for mending; a voucher without a date is not stored (ValidateVoucher).
        curTosite->setPaiva(QDate());
        BeepIfEnabled();
        ShowInfo(NoDateMessage(box->text()));
        QTimer::singleShot(0, box, [box] { box->setFocus(Qt::OtherFocusReason); });
        return;
    }
    const SettingsState& settings = Settings();
    const QDate moved = DateIntoPeriod(*typed);
    if (settings.PeriodStart <= moved && moved <= settings.PeriodEnd) {
        box->setText(ShortDateText(moved));
        curTosite->setPaiva(moved);
        return;
    }
    box->setText(ShortDateText(*typed));
    curTosite->setPaiva(*typed);
    ShowInfo(QStringLiteral("Tositteen päivämäärän tulee kuulua tilikauteen!\n\nTilikausi: %1 - %2")
                 .arg(ShortDateText(settings.PeriodStart), ShortDateText(settings.PeriodEnd)));
    // Back into the field once the focus change that left it has run its course.
    QTimer::singleShot(0, box, [box] { box->setFocus(Qt::OtherFocusReason); });
}

void frmNewTositteet::onDescriptionChanged() {
    if (!curTosite) {
        return;
    }
    const QString text = ui->tTositeSelite->text();
    curTosite->setSelite(text);
    for (const auto* rows : {&DebitRows, &CreditRows}) {
        for (const auto& entry : *rows) {
            if (entry) {
                entry->setSelite(text);
            }
        }
    }
}

// ---- Rows ----

void frmNewTositteet::onAmountChanged(int r, bool debit) {
    if (m_inAmountChange || m_showingRows) {
        return;
    }
    QLineEdit* box = debit ? tDebetSumma[r] : tKreditSumma[r];
    auto& rows = debit ? DebitRows : CreditRows;
    const int slot = r + scrollValue();
    if (slot >= static_cast<int>(rows.size()) || !rows[slot]) {
        return;
    }
    const std::shared_ptr<cVienti> entry = rows[slot];
    const QScopedValueRollback changing(m_inAmountChange, true);
    QString text = box->text();
    bool cut = false;
    QString typedAmount;
    for (;;) {
        // Cut from the end until the text is an amount, and one that keeps the sums in range.
        while (!text.isEmpty() && text != QLatin1String("-") && !ReadAmount(text)) {
            text.chop(1);
            cut = true;
        }
        if (typedAmount.isNull()) {
            typedAmount = text;
        }
        entry->setArvo(ReadAmount(text).value_or(db::Currency()));
        try {
            UpdateSums();
            break;
        } catch (const db::DbError& e) {
            if (e.number() != db::err::Overflow) {
                throw;
            }
            if (text.isEmpty()) {
                // The other rows alone are past the range: this amount is no cause to cut.
                text = typedAmount;
                cut = text != box->text();
                entry->setArvo(ReadAmount(text).value_or(db::Currency()));
                ClearSums();
                break;
            }
            text.chop(1);
            cut = true;
        }
    }
    if (cut) {
        BeepIfEnabled();
        box->setText(text);
        box->setCursorPosition(static_cast<int>(text.size()));
    }
}

void frmNewTositteet::onAccountLeft(int r, bool debit) {
    QComboBox* choice = debit ? cmbDebetTili[r] : cmbKreditTili[r];
    auto& rows = debit ? DebitRows : CreditRows;
    const int slot = r + scrollValue();
    if (slot >= static_cast<int>(rows.size()) || !rows[slot]) {
        return;
    }
    const std::shared_ptr<cVienti> entry = rows[slot];
    const int selected = selectionIndex(choice);
    const QString text = choice->currentText();
    const bool blankChosen = selected >= 0 && choice->itemData(selected, kItemDataRole).toInt() == 0;
    if ((selected < 0 || blankChosen) && !text.trimmed().isEmpty()) {
        const int found = FindTypedItem(choice, text);
        if (found >= 0) {
            selectIndex(choice, found);
            entry->settlID(choice->itemData(found, kItemDataRole).toInt());
        } else {
            BeepIfEnabled();
            ShowInfo(QStringLiteral("Valitse tili, jolle vienti tehdään."));
            // The row keeps its account, and the choice shows it again.
            SelectAccountById(choice, entry->tlID());
        }
    } else if (selected >= 0) {
        entry->settlID(choice->itemData(selected, kItemDataRole).toInt());
    } else {
        SelectAccountById(choice, entry->tlID());
    }
    followUp(r, debit);
}

void frmNewTositteet::onDebitAmountLeft(int r) {
    const auto credit = ReadAmount(tKreditSumma[r]->text());
    if (!credit || credit->isZero()) {
        const db::Currency difference = UpdateSums();
        if (difference > db::Currency()) {
            tKreditSumma[r]->setText(PlainAmountText(difference));
        }
    }
    followUp(r, true);
}

void frmNewTositteet::followUp(int r, bool debit) {
    QComboBox* choice = debit ? cmbDebetTili[r] : cmbKreditTili[r];
    const int selected = selectionIndex(choice);
    if (selected >= 1 && choice->itemData(selected, kItemDataRole).toInt() == Settings().CalcAccountID) {
        ShowBalance();
    }
    if (r >= 1 && CheckAutoNewVoucher()) {
        cmdNew();
    }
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
