#include "vouchers/older/ui/frmTositteet.h"

#include "accounts/account_choices.h"
#include "accounts/ui/account_view_windows.h"
#include "db/errors.h"
#include "db/finnish_date.h"
#include "db/transaction.h"
#include "entries/entry_sums.h"
#include "platform/prompts/prompts.h"
#include "platform/recordview/record_view.h"
#include "platform/widgets/bound_controls.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_registry.h"
#include "shell/about/frmAboutOrvanta.h"
#include "shell/dialogs/form_position.h"
#include "shell/dialogs/window_command.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/field_values.h"
#include "shell/messages.h"
#include "shell/number_text.h"
#include "shell/settings.h"
#include "ui_frmTositteet.h"
#include "vouchers/entry_widgets/entry_widgets.h"
#include "vouchers/input_text.h"
#include "vouchers/journal/ui/journal_commands.h"
#include "vouchers/older/older_voucher_queries.h"
#include "vouchers/templates/cTositeTarkistus.h"
#include "vouchers/templates/ui/frmTositeTarkistusVirheet.h"
#include "vouchers/voucher_queries.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <optional>
#include <utility>

namespace kontava {

namespace {

template <class F> void step(F&& f) {
    RunStep("a step of the voucher window", std::forward<F>(f));
}

// Storing the voucher: a step like any other, except that a failure of the book is told, so that
// typed work is never lost in silence (an entry tells its own when it is let go unsaved). With no
// voucher or nothing pending there is nothing to tell.
bool store(const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const db::DbError& e) {
        const int n = e.number();
        if (n != db::err::NoCurrentRecord && n != db::err::ObjectClosed && n != db::err::UpdateWithoutEdit) {
            ShowInfo(FailureWording::Numbered().currentText());
        }
    } catch (...) {
        ShowInfo(FailureWording::Numbered().currentText());
    }
    return false;
}

qint32 voucherKey(RecordView& view) {
    return NzLong(view.Recordset().Field(QStringLiteral("ToId")), 0);
}

// A voucher number as typed: a number of 0 or more within 32 bits, a fraction rounded ("12,5" is
// 12). A negative number would mark an auxiliary voucher, which the next general ledger deletes.
std::optional<qint32> voucherNumberOf(const QString& text) {
    const std::optional<qint32> number = ReadWholeNumber(text);
    if (!number || *number < 0) {
        return std::nullopt;
    }
    return number;
}

} // namespace

frmTositteet::frmTositteet(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::frmTositteet>()) {
    ui->setupUi(this);
    m_data1 = new RecordView(this);
    m_data1->setObjectName(QStringLiteral("Data1"));
    m_data2 = new RecordView(this);
    m_data2->setObjectName(QStringLiteral("Data2"));
    // A record that fails to store itself when released is told once its handler has finished.
    SetRecordErrorReporter(
        [](const QString& message) { QTimer::singleShot(0, qApp, [message] { ShowInfo(message); }); });
    wire();
}

frmTositteet::~frmTositteet() {
    // The entry goes before the views it was shown from. A window taken down after it refused to
    // close stores no entry apart from its voucher.
    if (m_loaded && CurrentEntry && !CurrentEntry->IsEmpty()) {
        CurrentEntry->setIsEmpty(true);
    }
    CurrentEntry.reset();
    EmptyEntry.reset();
}

void frmTositteet::OpenInMode(bool avausvienti, bool avaustosite, bool paatosvienti, bool paatostosite,
                              const QString& caption) {
    const bool otherMode = avausvienti != bAvausvienti || avaustosite != bAvaustosite ||
                           paatosvienti != bPaatosvienti || paatostosite != bPaatostosite;
    // A voucher deleted under the window is let go as on every road that leaves it.
    if (m_loaded && otherMode && (ShownVoucherDeleted() ? !LeaveDeletedVoucher() : !SavePendingEdits())) {
        // The shown voucher cannot be left yet (told, or kept by the user): the window stays in its mode.
        WindowRegistry::bringForward(*this);
        return;
    }
    bAvausvienti = avausvienti;
    bAvaustosite = avaustosite;
    bPaatosvienti = paatosvienti;
    bPaatostosite = paatostosite;
    setWindowTitle(caption);
    if (!m_loaded) {
        if (!Load()) {
            deleteLater();
            return;
        }
    } else if (otherMode) {
        // The vouchers shown follow the caption: what was pending is stored, then the view runs the
        // new mode's source.
        step([this] {
            m_data1->setRecordSource(OlderVoucherSource(bAvaustosite, bPaatostosite));
            m_data1->Refresh();
        });
        step([this] { FillVoucherList(); });
        CountTotals();
    }
    WindowRegistry::bringForward(*this);
}

void frmTositteet::wire() {
    // A number is stored rounded to a whole one ("12,5" as 12); a text that is no voucher number
    // leaves the voucher its number (the field gives it back before anything stores). A text that
    // is no date is stored as none, as leaving the field would make it.
    BindLineEdit(*m_data1, ui->tTositenumero, QStringLiteral("toNumero"), [this](const QString& text) {
        const std::optional<qint32> number = voucherNumberOf(text);
        return number ? db::Value(*number) : m_data1->Recordset().Field(QStringLiteral("toNumero"));
    });
    BindLineEdit(*m_data1, ui->tTositepvm, QStringLiteral("toPvm"), [](const QString& text) {
        const auto date = db::ReadDate(text);
        return date ? db::Value(*date) : db::Value();
    });
    BindLineEdit(*m_data1, ui->tTositeSelite, QStringLiteral("toSelite"),
                 [](const QString& text) { return db::Value(text); });
    // Amounts as the amount box shows them: plain numbers, exactly as stored.
    BindGrid(*m_data2, ui->grdViennit, [](const db::Value& value) {
        return value.kind() == db::Value::Kind::Currency ? PlainAmountText(value.toCurrency())
                                                         : RecordView::ValueToText(value);
    });
    m_data1->onReposition([this] { Data1Changed(); });
    m_data1->onValidate([this](ValidateAction& action, bool& save) {
        // A deletion decides itself what becomes of the pending work.
        if (action == ValidateAction::Delete) {
            return;
        }
        // What cannot be stored keeps the voucher where it is, typed work and all.
        if (!SavePendingEdits()) {
            action = ValidateAction::Cancel;
            save = false;
            return;
        }
        ShowEntriesOfVoucher();
    });
    m_data2->onReposition([this] { Data2Reposition(); });
    m_data2->onValidate([this](ValidateAction&, bool&) {
        CountTotals();
        ShowCalcAccountBalance();
    });

    const auto command = [this](auto* sender, auto signal, void (frmTositteet::*handler)()) {
        connect(sender, signal, this, [this, handler] { (this->*handler)(); });
    };
    command(ui->cUusi, &QPushButton::clicked, &frmTositteet::cmdNew);
    command(ui->cUusiTosite, &QPushButton::clicked, &frmTositteet::cmdNew);
    command(ui->mUusi, &QAction::triggered, &frmTositteet::cmdNew);
    connect(ui->cTallenna, &QPushButton::clicked, this, [this] { cmdSave(); });
    connect(ui->mTallenna, &QAction::triggered, this, [this] { cmdSave(); });
    command(ui->cPoista, &QPushButton::clicked, &frmTositteet::cmdDelete);
    command(ui->mPoista, &QAction::triggered, &frmTositteet::cmdDelete);
    command(ui->cSelaa, &QPushButton::clicked, &frmTositteet::cmdBrowse);
    command(ui->mSelaa, &QAction::triggered, &frmTositteet::cmdBrowse);
    command(ui->cPeru, &QPushButton::clicked, &frmTositteet::cmdUndo);
    command(ui->mPeru, &QAction::triggered, &frmTositteet::cmdUndo);
    command(ui->cEnsimmäinen, &QPushButton::clicked, &frmTositteet::cmdFirst);
    command(ui->mEnsimmäinen, &QAction::triggered, &frmTositteet::cmdFirst);
    command(ui->cEdellinen, &QPushButton::clicked, &frmTositteet::cmdPrevious);
    command(ui->mEdellinen, &QAction::triggered, &frmTositteet::cmdPrevious);
    command(ui->cSeuraava, &QPushButton::clicked, &frmTositteet::cmdNext);
    command(ui->mSeuraava, &QAction::triggered, &frmTositteet::cmdNext);
    command(ui->cViimeinen, &QPushButton::clicked, &frmTositteet::cmdLast);
    command(ui->mViimeinen, &QAction::triggered, &frmTositteet::cmdLast);
    // A click whose arrival at the button was refused (told) starts no entry.
    connect(ui->cUusiVienti, &QPushButton::clicked, this, [this] {
        if (!std::exchange(m_newEntryRefused, false)) {
            cmdNewEntry();
        }
    });
    command(ui->mUusiVienti, &QAction::triggered, &frmTositteet::cmdNewEntry);
    command(ui->cPoistaVienti, &QPushButton::clicked, &frmTositteet::cmdDeleteEntry);
    command(ui->mPoistaVienti, &QAction::triggered, &frmTositteet::cmdDeleteEntry);
    connect(ui->cSulje, &QPushButton::clicked, this, [this] { close(); });
    connect(ui->mSulje, &QAction::triggered, this, [this] { close(); });
    connect(ui->mSelaaVienti, &QAction::triggered, this,
            [this] { ui->grdViennit->setFocus(Qt::ShortcutFocusReason); });
    connect(ui->mTositteidenTarkistus, &QAction::triggered, this, [this] { cmdVoucherCheck(); });

    // The reports run the shared roads with this window's save and no voucher check of its own.
    connect(ui->mPaivakirja, &QAction::triggered, this, [this] { PrintJournal(reportHooks(), this); });
    connect(ui->mPaakirja, &QAction::triggered, this, [this] { PrintGeneralLedger(reportHooks(), this); });
    connect(ui->mTilienSaldot, &QAction::triggered, this, [] { frmTilienSaldot::Open(); });
    connect(ui->mTilitarkastelu, &QAction::triggered, this, [] { frmTilitarkastelu::Open(); });
    connect(ui->mTilinPaivasaldot, &QAction::triggered, this, [] { frmPaivaSaldot::Open(); });
    connect(ui->mTietoja, &QAction::triggered, this, [] { frmAboutOrvanta::ShowModal(); });
    ui->mTositteidenTarkistus->setEnabled(static_cast<bool>(Check().openWindow));

    // The voucher list: a click is a change of line, or a click on the line already chosen.
    connect(ui->lstTositteet, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_listFilling) {
            onListClicked(row);
        }
    });
    ui->lstTositteet->viewport()->installEventFilter(this);
    connect(ui->lstTositteet, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = ui->lstTositteet->row(item);
        if (row == m_rowBeforePress) {
            onListClicked(row);
        }
    });

    // The voucher fields: typing begins an edit of the voucher shown.
    for (QLineEdit* box : {ui->tTositenumero, ui->tTositepvm, ui->tTositeSelite}) {
        connect(box, &QLineEdit::textEdited, this, [this] { beginVoucherEdit(); });
        SelectAllOnFocus(box);
        InstallEnterAsTab(box);
        box->installEventFilter(this);
    }

    // The entry fields.
    ui->cmbTililuettelo->setCompleter(nullptr);
    InstallEnterAsTab(ui->cmbTililuettelo);
    ui->cmbTililuettelo->installEventFilter(this);
    ui->cmbTililuettelo->lineEdit()->installEventFilter(this);
    connect(ui->cmbTililuettelo, &QComboBox::currentIndexChanged, this, [this] { onAccountChanged(); });
    connect(ui->cmbTililuettelo, &QComboBox::editTextChanged, this, [this] { onAccountChanged(); });
    // The two side buttons are one stop of the focus order, entered at the side chosen.
    for (QRadioButton* option : {ui->optTyyppi_0, ui->optTyyppi_1}) {
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                KeepChosenSideTabStop();
                onSideChosen();
            }
        });
        option->installEventFilter(this);
    }
    KeepChosenSideTabStop();
    // Only what the user types sets the amount: showing an entry or emptying the fields from code
    // writes nothing into it.
    connect(ui->tSumma, &QLineEdit::textEdited, this, [this] { onAmountChanged(); });
    connect(ui->tVientiSelite, &QLineEdit::textChanged, this,
            [this](const QString& text) { step([this, &text] { CurrentEntry->setSelite(text); }); });
    SelectAllOnFocus(ui->tSumma);
    SelectAllOnFocus(ui->tVientiSelite);
    for (QLineEdit* box : {ui->tSumma, ui->tVientiSelite}) {
        InstallEnterAsTab(box);
        box->installEventFilter(this);
    }
    ui->cUusiVienti->installEventFilter(this);

    ui->grdViennit->viewport()->installEventFilter(this);
    connect(ui->grdViennit, &QTableWidget::cellClicked, this, [this](int row, int) { onGridCell(row); });
    connect(ui->grdViennit, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!bHighlightingRow) {
            onGridCell(row);
        }
    });
}

// ---- Load, activation, unload ----

bool frmTositteet::Load() {
    bTositteidenKaynnistysTarkistus = true;
    CreateEmptyEntry();
    CurrentEntry = EmptyEntry;
    bAddingNew = false;
    bNewAdded = false;
    bAutomateButtonOrder = false;
    bDoCountBalance = false;
    bHighlightingRow = false;
    LoadFormPosition(this);
    const QString path = Settings().DatabasePath;
    if (path.isEmpty() || path == QLatin1String("unknown")) {
        ShowInfo(QStringLiteral("Tarkista tietokanta asetukset asetusikkunasta!"));
        return false;
    }
    const bool read = RunWindowCommand(FailureWording::CheckSettings(), [&] {
        m_data1->setDatabaseName(path);
        m_data2->setDatabaseName(path);
        FillAccountList();
        m_data1->setRecordSource(OlderVoucherSource(bAvaustosite, bPaatostosite));
        m_data1->Refresh();
        m_data2->setRecordSource(EntrySource(0));
        m_data2->Refresh();
        if (m_data1->HasCurrentRecord()) {
            m_data1->Recordset().MoveLast();
            m_data1->Recordset().MoveFirst();
        }
        SetGridColumnWidths();
        FillVoucherList();
    });
    if (!read) {
        CurrentEntry.reset();
        return false;
    }
    m_loaded = true;
    bDoCountBalance = true;
    CountTotals();
    return true;
}

bool frmTositteet::event(QEvent* event) {
    const bool result = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate && m_loaded) {
        OfferVoucherCheckOnce(bTositteidenKaynnistysTarkistus, Check());
    }
    return result;
}

void frmTositteet::closeEvent(QCloseEvent* event) {
    if (m_loaded) {
        // A voucher deleted under the window stores nothing: it goes, after the one question when
        // typed on; "Ei" keeps the window open, also as the program ends.
        const bool deleted = ShownVoucherDeleted();
        if (deleted && !LetGoOfDeletedVoucher()) {
            event->ignore();
            return;
        }
        // Closing the views stores the typed voucher and the edited entry through their handlers;
        // what cannot be stored keeps the window open.
        bool closed = true;
        step([this, &closed] { closed = m_data1->Close(ValidateAction::Unload); });
        if (!closed && !deleted && ProgramEnding() && AskToCloseAndLose()) {
            // The program ends and the user lets the refused work go: the edited entry stores
            // nothing when let go, and the view shows the voucher as stored again.
            step([this] {
                if (!CurrentEntry->IsEmpty()) {
                    CurrentEntry->setIsEmpty(true);
                }
            });
            step([this] {
                if (m_data1->EditMode() != db::EditMode::None) {
                    m_data1->Recordset().CancelUpdate();
                }
            });
            step([this] { m_data1->UpdateControls(); });
            step([this, &closed] { closed = m_data1->Close(ValidateAction::Unload); });
        }
        if (!closed) {
            event->ignore();
            return;
        }
        step([this] { m_data2->Close(ValidateAction::Unload); });
        step([this] { CurrentEntry = EmptyEntry; });
        StoreFormPosition(this);
        m_loaded = false;
    }
    event->accept();
}

void frmTositteet::CreateEmptyEntry() {
    EmptyEntry = std::make_shared<cVienti>();
    EmptyEntry->setIsEmpty(true);
}

void frmTositteet::VoucherCheckChanged() {
    ui->mTositteidenTarkistus->setEnabled(static_cast<bool>(Check().openWindow));
}

bool frmTositteet::CheckVouchersPrompt() {
    return AskToOpenVoucherCheck(Check());
}

void frmTositteet::cmdVoucherCheck() {
    OpenVoucherCheckWindow(Check());
}

VoucherWindowHooks frmTositteet::reportHooks() {
    return {static_cast<const VoucherWindowFlags&>(*this), {}, [this] { cmdSave(); }};
}

// ---- The voucher list ----

void frmTositteet::FillVoucherList() {
    const QList<VoucherListLine> lines = VoucherListLines(bAvaustosite, bPaatostosite);
    QListWidget* list = ui->lstTositteet;
    m_listFilling = true;
    list->setEnabled(false);
    list->clear();
    for (const VoucherListLine& line : lines) {
        auto* item = new QListWidgetItem(line.text, list);
        item->setData(kItemDataRole, line.id);
    }
    list->setEnabled(true);
    m_listFilling = false;
}

void frmTositteet::RefreshVoucherList() {
    step([this] {
        QListWidget* list = ui->lstTositteet;
        const int remembered =
            list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
        FillVoucherList();
        if (remembered >= 0 && list->count() > 0) {
            list->setCurrentRow(std::min(remembered, list->count() - 1));
        }
    });
}

void frmTositteet::onListClicked(int row) {
    const QListWidgetItem* item = ui->lstTositteet->item(row);
    const qint32 key = item ? item->data(kItemDataRole).toInt() : 0;
    bool refilled = false;
    if (ShownVoucherDeleted()) {
        // The clicked voucher is shown, or none when it is gone too.
        if (!LeaveDeletedVoucher()) {
            selectShownLine();
            return;
        }
        bDoCountBalance = false;
        bool shown = false;
        step([this, key, &shown, &refilled] {
            db::Database book = m_data1->Database();
            if (!VoucherExists(book, key)) {
                refilled = true;
                FillVoucherList();
                return;
            }
            shown = m_data1->Recordset().FindFirst(QStringLiteral("toID = ") + QString::number(key));
        });
        if (!shown) {
            ShowNoVoucher();
        }
    } else {
        if (!item) {
            return;
        }
        bDoCountBalance = false;
        // What was typed is stored before the search, also when the clicked voucher turns out
        // gone: the voucher shown then stays, as stored.
        const db::EditMode mode = m_data1->EditMode();
        bool voucherStored = false;
        if (SavePendingEdits(&voucherStored)) {
            step([this, key, &refilled] {
                BoundRowSet& set = m_data1->Recordset();
                const QString criteria = QStringLiteral("toID = ") + QString::number(key);
                if (set.FindFirst(criteria) || !set.NoMatch()) {
                    return;
                }
                // A voucher added elsewhere since the view ran its source is in the book all the
                // same; the voucher shown stays when the clicked one is not found even so.
                std::optional<db::Bookmark> before;
                db::Database book = m_data1->Database();
                if (VoucherExists(book, key)) {
                    if (m_data1->HasCurrentRecord()) {
                        before = set.Bookmark();
                    }
                    set.Requery();
                    if (set.FindFirst(criteria)) {
                        return;
                    }
                }
                refilled = true;
                FillVoucherList();
                if (before) {
                    set.SetBookmark(*before);
                }
            });
            if (refilled && mode == db::EditMode::Add && voucherStored) {
                // The new voucher just stored stays the one shown.
                step([this] { m_data1->Recordset().SetBookmark(m_data1->Recordset().LastModified()); });
            }
            step([this] { m_data1->UpdateControls(); });
        }
        // Refused (told): the voucher stays as typed.
    }
    // The highlighted line is the shown voucher's, or none after the list was filled again.
    if (refilled) {
        chooseListLine(-1);
    } else {
        selectShownLine();
    }
    bDoCountBalance = true;
    CountTotals();
}

void frmTositteet::selectShownLine() {
    QListWidget* list = ui->lstTositteet;
    int row = -1;
    step([this, list, &row] {
        const qint32 key = m_data1->HasCurrentRecord() ? voucherKey(*m_data1) : 0;
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->data(kItemDataRole).toInt() == key) {
                row = i;
                break;
            }
        }
    });
    chooseListLine(row);
}

void frmTositteet::chooseListLine(int row) {
    QListWidget* list = ui->lstTositteet;
    const auto select = [this, list, row] {
        const QScopedValueRollback filling(m_listFilling, true);
        list->setCurrentRow(row);
        if (row < 0) {
            list->clearSelection();
        }
    };
    select();
    // A press on the list selects the pressed line after the handlers it ran: once more after it.
    QTimer::singleShot(0, this, select);
}

bool frmTositteet::ShownVoucherDeleted() {
    if (!m_data1->HasCurrentRecord() || m_data1->EditMode() == db::EditMode::Add) {
        return false;
    }
    try {
        db::Database book = m_data1->Database();
        return !VoucherExists(book, voucherKey(*m_data1));
    } catch (const db::DbError& e) {
        // The view reads its row again for the key and finds it deleted.
        if (e.number() == db::err::RecordDeleted) {
            return true;
        }
    } catch (...) {
    }
    // Not known to be gone: it is stored as any voucher, a failure told as the store's own.
    LogFailure("reading whether the shown voucher is still in the book");
    return false;
}

bool frmTositteet::HoldsTypedWork() {
    bool typed = false;
    step([this, &typed] {
        typed = m_data1->EditMode() != db::EditMode::None || m_data1->DataChanged() || AmountTextRefused() ||
                CurrentEntry->HoldsEdits();
    });
    return typed;
}

bool frmTositteet::LetGoOfDeletedVoucher() {
    if (!MayLetGoOfDeletedVoucher(HoldsTypedWork())) {
        return false;
    }
    // The edited entry goes unsaved, the pending edit and the typed texts with it.
    step([this] {
        if (!CurrentEntry->IsEmpty()) {
            CurrentEntry->setIsEmpty(true);
        }
    });
    setCurrentEntry(EmptyEntry);
    step([this] {
        if (m_data1->EditMode() != db::EditMode::None) {
            m_data1->Recordset().CancelUpdate();
        }
    });
    step([this] { m_data1->UpdateControls(); });
    return true;
}

bool frmTositteet::LeaveDeletedVoucher() {
    qint32 key = 0;
    step([this, &key] { key = voucherKey(*m_data1); });
    if (!LetGoOfDeletedVoucher()) {
        return false;
    }
    step([this] { m_data1->Refresh(); });
    // Its line goes too, as after the window's own "Poista".
    QListWidget* list = ui->lstTositteet;
    const QScopedValueRollback filling(m_listFilling, true);
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(kItemDataRole).toInt() == key) {
            delete list->takeItem(i);
            break;
        }
    }
    return true;
}

void frmTositteet::ShowNoVoucher() {
    step([this] {
        if (m_data1->HasCurrentRecord()) {
            m_data1->Recordset().MoveLast();
            m_data1->Recordset().MoveNext();
        }
    });
    step([this] {
        m_data2->setRecordSource(EntrySource(0));
        m_data2->Refresh();
    });
    CountTotals();
}

bool frmTositteet::MoveFromDeletedVoucher(Move move) {
    if (!ShownVoucherDeleted()) {
        return false;
    }
    std::optional<qint32> number;
    step([this, &number] { number = NzLong(m_data1->Recordset().Field(QStringLiteral("toNumero")), 0); });
    if (!LeaveDeletedVoucher()) {
        return true;
    }
    // The view now holds the vouchers of the book, the first one current.
    qint32 target = 0;
    step([this, move, number, &target] {
        if (move == Move::First || move == Move::Last) {
            if (m_data1->HasCurrentRecord()) {
                target = voucherKey(*m_data1);
            }
            if (move == Move::Last && target != 0) {
                m_data1->Recordset().MoveLast();
            }
            return;
        }
        if (!number) {
            return;
        }
        // In the view's order: the first voucher numbered above the deleted one, or the last below.
        BoundRowSet& set = m_data1->Recordset();
        int keyField = -1;
        int numberField = -1;
        for (int i = 0; i < set.FieldCount(); ++i) {
            if (set.FieldName(i).compare(QLatin1String("toID"), Qt::CaseInsensitive) == 0) {
                keyField = i;
            } else if (set.FieldName(i).compare(QLatin1String("toNumero"), Qt::CaseInsensitive) == 0) {
                numberField = i;
            }
        }
        if (keyField < 0 || numberField < 0) {
            return;
        }
        for (const std::vector<db::Value>& row : m_data1->AllRows()) {
            const qint32 n = NzLong(row[size_t(numberField)], 0);
            if (move == Move::Next ? n > *number : n < *number) {
                target = NzLong(row[size_t(keyField)], 0);
                if (move == Move::Next) {
                    break;
                }
            }
        }
        if (target != 0) {
            set.FindFirst(QStringLiteral("toID = ") + QString::number(target));
        }
    });
    if (target == 0) {
        BeepIfEnabled();
        ShowNoVoucher();
    }
    return true;
}

// ---- The voucher view's events ----

void frmTositteet::DropNewVoucher() {
    // The entry goes with it, unstored: a reset record stores nothing when let go.
    step([this] {
        if (!CurrentEntry->IsEmpty() && CurrentEntry->id() == 0) {
            CurrentEntry->Delete();
        }
    });
    setCurrentEntry(EmptyEntry);
    step([this] { m_data1->Recordset().CancelUpdate(); });
    step([this] { m_data1->UpdateControls(); });
}

bool frmTositteet::SavePendingEdits(bool* voucherStored) {
    if (bAddingNew || !m_data1->HasCurrentRecord()) {
        return true;
    }
    // A number text left pending is given back as leaving the field gives it; the voucher's other
    // edits are stored all the same.
    if (ui->tTositenumero->text() != storedNumberText()) {
        settleNumber();
    }
    // The entry holds 0 for a refused text: storing it would store an amount never typed.
    if (const LeaveCheck check = CheckAmountText(ui->tSumma->text());
        !CurrentEntry->IsEmpty() && !check.passed()) {
        ShowInfo(check.message());
        ui->tSumma->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const bool voucherPending = m_data1->EditMode() != db::EditMode::None;
    const bool entryPending = !CurrentEntry->IsEmpty() && CurrentEntry->IsChanged();
    if (!voucherPending && !entryPending) {
        return true;
    }
    // Typed work on a voucher deleted under the window is stored nowhere: its entry would be left
    // without a voucher, for the voucher check to delete untold. An entry that holds only what it
    // held when read or made (after "Peru") stores nothing of its own either way.
    if ((voucherPending || CurrentEntry->HoldsEdits()) && ShownVoucherDeleted()) {
        TellVoucherDeleted();
        return false;
    }
    // The edited entry and the voucher in one transaction on the view's connection, or neither;
    // on a failure both stay as typed for the next try.
    const bool stored = store([this, voucherPending] {
        db::Database book = m_data1->Database();
        Record* entry = CurrentEntry.get();
        Record::SaveTogether(book, {&entry, 1}, false,
                             voucherPending ? std::function<void()>([this] { m_data1->UpdateRecord(); })
                                            : std::function<void()>());
    });
    if (voucherStored) {
        *voucherStored = stored && voucherPending;
    }
    return stored;
}

void frmTositteet::Data1Changed() {
    if (SavePendingEdits()) {
        ShowEntriesOfVoucher();
    }
}

void frmTositteet::ShowEntriesOfVoucher() {
    qint32 key = 0;
    step([this, &key] {
        if (m_data1->HasCurrentRecord()) {
            key = voucherKey(*m_data1);
        }
    });
    step([this, key] {
        if (key > 0) {
            m_data2->setRecordSource(EntrySource(key));
            m_data2->Refresh();
            m_data2->UpdateControls();
            if (m_data2->Recordset().RecordCount() == 0) {
                setCurrentEntry(EmptyEntry);
                ShowEntry();
            }
        } else {
            setCurrentEntry(EmptyEntry);
            ShowEntry();
        }
    });
}

std::shared_ptr<cVienti> frmTositteet::NewEntry() const {
    auto entry = std::make_shared<cVienti>();
    // On the view's connection, so that one transaction stores it with the voucher.
    if (m_data1->IsOpen()) {
        entry->UseDatabase(m_data1->Database());
    }
    return entry;
}

// ---- Voucher commands ----

void frmTositteet::cmdNew() {
    if (ShownVoucherDeleted() && !LeaveDeletedVoucher()) {
        return;
    }
    bAutomateButtonOrder = true;
    if (!cmdSave()) {
        return;
    }
    if (m_data1->EditMode() != db::EditMode::None && !SavePendingEdits()) {
        return;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The number is read before a new record begins, so that a refusal (one past the largest
    // number, told) leaves the voucher just stored on screen and makes no voucher.
    qint32 number = 0;
    if (!RunWindowCommand(FailureWording::Numbered(), [this, &number] {
            db::Database book = m_data1->Database();
            number = NextVoucherNumber(book, bAvaustosite);
        })) {
        bAutomateButtonOrder = false;
        return;
    }
    bAddingNew = true;
    step([this] { m_data1->Recordset().AddNew(); });
    bAddingNew = false;
    CountTotals();
    bNewAdded = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    step([this] {
        m_data1->Recordset().SetField(QStringLiteral("toAvaustosite"), bAvaustosite);
        m_data1->Recordset().SetField(QStringLiteral("toPaatostosite"), bPaatostosite);
    });
    step([this, number] {
        ui->tTositenumero->setText(QString::number(number));
        m_data1->Recordset().SetField(QStringLiteral("toNumero"), number);
    });
    ui->tTositepvm->setFocus(Qt::OtherFocusReason);
}

bool frmTositteet::cmdSave() {
    // A voucher deleted under the window is told as such, typed on or not; the typing stays.
    if (ShownVoucherDeleted()) {
        TellVoucherDeleted();
        return false;
    }
    db::EditMode mode = db::EditMode::None;
    step([this, &mode] { mode = m_data1->EditMode(); });
    bool voucherStored = false;
    if (!SavePendingEdits(&voucherStored)) {
        return false; // told; the typed work stays for the next try
    }
    step([this] { m_data2->Refresh(); });
    if (voucherStored) {
        step([this] { m_data1->Recordset().SetBookmark(m_data1->Recordset().LastModified()); });
    }
    step([this, mode] {
        if (mode == db::EditMode::Add && m_data1->EditMode() != db::EditMode::Add &&
            !m_data1->Recordset().Eof()) {
            m_data1->Recordset().MoveLast();
        }
    });
    step([this] { m_data1->UpdateControls(); });
    CountTotals();
    return true;
}

void frmTositteet::cmdUndo() {
    // The entry's fields show it as undone before anything checks them, a refused amount text too.
    step([this] {
        CurrentEntry->Undo();
        ShowEntry();
    });
    step([this] {
        if (m_data1->EditMode() != db::EditMode::None) {
            m_data1->Recordset().CancelUpdate();
        }
    });
    step([this] { m_data1->UpdateControls(); });
    Data1Changed();
}

void frmTositteet::cmdDelete() {
    // What is pending is stored first, when it can be; a new voucher so stored becomes the shown
    // one, which the question is about.
    const db::EditMode mode = m_data1->EditMode();
    bool refused = false;
    if (mode != db::EditMode::None) {
        refused = !SavePendingEdits();
        if (!refused && mode == db::EditMode::Add) {
            step([this] { m_data1->Recordset().MoveLast(); });
        }
    }
    if (!prompts().askYesNo(QStringLiteral("Poistetaanko näytössä oleva tosite?"), MessageIcon::Question)) {
        // The list and the grid show the book after "Ei" too, with a voucher stored above. Refused
        // work stored nothing and stays as typed: a refresh would only tell it again or drop it.
        if (refused || AmountTextRefused() || !LetGoOfEntry()) {
            return;
        }
        RefreshVoucherList();
        RefreshEntryGrid();
        return;
    }
    if (m_data1->EditMode() == db::EditMode::Add) {
        DropNewVoucher(); // its store failed: nothing of it is in the book
    } else {
        step([this] {
            // The voucher and its entries, or nothing; the shown entry goes with them, so that
            // nothing of the voucher is stored again.
            const qint32 key = voucherKey(*m_data1);
            db::Database book = m_data1->Database();
            db::Transaction transaction(book);
            if (!CurrentEntry->IsEmpty()) {
                CurrentEntry->Delete();
            }
            m_data1->Recordset().Delete();
            DeleteVoucherEntries(book, key);
            transaction.commit();
        });
        // Also after a failure: the view shows what the book holds.
        step([this] { m_data1->Refresh(); });
    }
    RefreshVoucherList();
    RefreshEntryGrid();
}

void frmTositteet::RefreshEntryGrid() {
    step([this] {
        m_data2->Refresh();
        if (m_data2->Recordset().RecordCount() == 0) {
            ClearEntryFields();
        }
    });
}

void frmTositteet::cmdBrowse() {
    step([this] { FillVoucherList(); });
    QListWidget* list = ui->lstTositteet;
    // Into the list as by the keyboard: a line becomes chosen and its voucher is shown. Coming into
    // a list without a chosen line may already have made its first line current.
    list->setFocus(Qt::OtherFocusReason);
    if (list->count() > 0) {
        list->setCurrentRow(std::max(list->currentRow(), 0));
    }
}

void frmTositteet::cmdFirst() {
    if (MoveFromDeletedVoucher(Move::First) || !SavePendingEdits()) {
        return;
    }
    step([this] {
        if (m_data1->Recordset().Bof()) {
            BeepIfEnabled();
        } else {
            m_data1->Recordset().MoveFirst();
        }
    });
}

void frmTositteet::cmdPrevious() {
    if (MoveFromDeletedVoucher(Move::Previous) || !SavePendingEdits()) {
        return;
    }
    step([this] {
        BoundRowSet& set = m_data1->Recordset();
        if (set.Bof()) {
            BeepIfEnabled();
            return;
        }
        set.MovePrevious();
        if (set.Bof()) {
            set.MoveNext();
            BeepIfEnabled();
        }
    });
}

void frmTositteet::cmdNext() {
    if (MoveFromDeletedVoucher(Move::Next) || !SavePendingEdits()) {
        return;
    }
    step([this] {
        BoundRowSet& set = m_data1->Recordset();
        if (set.Eof()) {
            BeepIfEnabled();
            return;
        }
        set.MoveNext();
        if (set.Eof()) {
            set.MovePrevious();
            BeepIfEnabled();
        }
    });
}

void frmTositteet::cmdLast() {
    if (MoveFromDeletedVoucher(Move::Last) || !SavePendingEdits()) {
        return;
    }
    step([this] {
        if (m_data1->Recordset().Eof()) {
            BeepIfEnabled();
        } else {
            m_data1->Recordset().MoveLast();
        }
    });
}

// ---- Voucher fields ----

void frmTositteet::beginVoucherEdit() {
    step([this] {
        if (m_data1->EditMode() == db::EditMode::None && m_data1->HasCurrentRecord()) {
            m_data1->Recordset().Edit();
        }
    });
}

void frmTositteet::setVoucherField(const QString& name, const db::Value& value) {
    step([this, &name, &value] {
        if (!m_data1->HasCurrentRecord()) {
            return;
        }
        if (m_data1->EditMode() == db::EditMode::None) {
            if (m_data1->Recordset().Field(name) == value) {
                return;
            }
            m_data1->Recordset().Edit();
        }
        m_data1->Recordset().SetField(name, value);
    });
}

void frmTositteet::onNumberLeft() {
    settleNumber();
}

void frmTositteet::settleNumber() {
    // A number by the regional settings stays as typed, "12,5" and "2001," too; the save rounds it.
    // Any other text gets the voucher's number back: a voucher without one, or with a negative one,
    // would be out of every list and deleted by the next general ledger.
    QLineEdit* box = ui->tTositenumero;
    if (!voucherNumberOf(box->text())) {
        BeepIfEnabled();
        box->setText(storedNumberText());
    }
}

QString frmTositteet::storedNumberText() const {
    // The row's number: the stored one, or the one a new voucher was given.
    QString text;
    step([this, &text] {
        if (m_data1->HasCurrentRecord()) {
            text = RecordView::ValueToText(m_data1->Recordset().Field(QStringLiteral("toNumero")));
        }
    });
    return text;
}

void frmTositteet::onDateKey(int days) {
    if (const auto date = db::ReadDate(ui->tTositepvm->text())) {
        ui->tTositepvm->setText(db::ShortDateText(date->addDays(days)));
        beginVoucherEdit();
    }
}

void frmTositteet::onDateLeft() {
    QLineEdit* box = ui->tTositepvm;
    const LeftDate left = LeaveDateField(box->text(), Settings().PeriodStart, Settings().PeriodEnd);
    box->setText(left.text);
    setVoucherField(QStringLiteral("toPvm"), left.date ? db::Value(*left.date) : db::Value());
    if (!left.message.isEmpty()) {
        TellAndReturnTo(box, left.message, false);
    }
}

void frmTositteet::onDescriptionLeft() {
    QLineEdit* box = ui->tTositeSelite;
    if (box->text().isEmpty()) {
        box->setText(QStringLiteral(" "));
    }
    setVoucherField(QStringLiteral("toSelite"), box->text());
    if (bNewAdded) {
        ui->tVientiSelite->setText(box->text());
        bNewAdded = false;
    }
}

// ---- Keys and focus ----

bool frmTositteet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // The window's menu keys (Ctrl+A, Ctrl+Z, ...) win over the text boxes' own.
        return IsWindowKey(event, {Qt::Key_A, Qt::Key_S, Qt::Key_D, Qt::Key_F, Qt::Key_Z});
    }
    if (watched == ui->lstTositteet->viewport() && event->type() == QEvent::MouseButtonPress) {
        m_rowBeforePress = ui->lstTositteet->currentRow();
        return false;
    }
    if (watched == ui->grdViennit->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        // A click on the grid is a command: the edited entry is let go before any row is taken,
        // and an entry that cannot go (told once) keeps the grid where it is.
        if (LetGoOfEntry()) {
            return false;
        }
        // The press gave the grid the focus; as the message closes it comes back there, and a grid
        // without a current row would take its first one, letting the entry go once more.
        QTableWidget* grid = ui->grdViennit;
        const QScopedValueRollback highlighting(bHighlightingRow, true);
        grid->setCurrentIndex(grid->currentIndex());
        return true;
    }
    if (watched == ui->tTositepvm && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text == QLatin1String("+") || text == QLatin1String("-")) {
            onDateKey(text == QLatin1String("+") ? 1 : -1);
            return true;
        }
        return false;
    }
    if ((watched == ui->optTyyppi_0 || watched == ui->optTyyppi_1) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        return onSideKey(static_cast<QRadioButton*>(watched), key->key(), key->modifiers());
    }
    if ((watched == ui->optTyyppi_0 || watched == ui->optTyyppi_1) && event->type() == QEvent::FocusIn) {
        if (IsArrivingAtField(event)) {
            entryFieldFocused();
        }
        // Qt makes the button that takes the focus the group's stop in the focus order, whichever
        // side is chosen; the event goes no further, so the chosen side stays the stop.
        KeepChosenSideTabStop();
        static_cast<QWidget*>(watched)->update();
        return true;
    }
    if (watched == ui->cmbTililuettelo->lineEdit() && event->type() == QEvent::MouseButtonPress) {
        m_selectAccountOnRelease = std::exchange(m_accountClickStartedEntry, false);
        return false;
    }
    if (watched == ui->cmbTililuettelo->lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        std::exchange(m_selectAccountOnRelease, false)) {
        // The click has placed its caret by now: "---" is selected after it, so that a typed
        // account replaces it.
        QPointer<QLineEdit> box = ui->cmbTililuettelo->lineEdit();
        QTimer::singleShot(0, box, [box] {
            if (box->hasFocus()) {
                SelectAllText(box);
            }
        });
        return false;
    }
    if (IsArrivingAtField(event)) {
        if (watched == ui->cUusiVienti) {
            onNewEntryFocused();
        } else if (watched == ui->cmbTililuettelo || watched == ui->tSumma || watched == ui->tVientiSelite) {
            if (entryFieldFocused() && watched == ui->cmbTililuettelo &&
                static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
                // The press that brought the focus comes next, to the text or to the arrow; only one
                // into the text selects "---" once its caret is placed.
                m_accountClickStartedEntry = true;
                QTimer::singleShot(0, this, [this] { m_accountClickStartedEntry = false; });
            }
        }
        return false;
    }
    if (!IsLeavingField(event)) {
        return false;
    }
    if (watched == ui->tTositenumero) {
        onNumberLeft();
    } else if (watched == ui->tTositepvm) {
        onDateLeft();
    } else if (watched == ui->tTositeSelite) {
        onDescriptionLeft();
    } else if (watched == ui->cmbTililuettelo) {
        onAccountLeft();
    } else if (watched == ui->optTyyppi_0 || watched == ui->optTyyppi_1) {
        onSideChosen();
    } else if (watched == ui->tSumma) {
        onAmountLeft(static_cast<QFocusEvent*>(event)->reason());
    }
    return false;
}

bool frmTositteet::entryFieldFocused() {
    // Coming into the entry fields with no entry chosen starts a new one.
    if (ChosenIndex(ui->cmbTililuettelo) == 0 && CurrentEntry->IsEmpty()) {
        cmdNewEntry();
        return true;
    }
    return false;
}

// ---- The entry side ----

void frmTositteet::FillAccountList() {
    FillAccountChoice(ui->cmbTililuettelo, QStringLiteral("---"), AccountChoices());
}

void frmTositteet::SetGridColumnWidths() {
    QTableWidget* grid = ui->grdViennit;
    const int widths[] = {300, 1200, 2900, 800, 1500, 0};
    grid->horizontalHeader()->setMinimumSectionSize(0);
    for (int c = 0; c < grid->columnCount() && c < 6; ++c) {
        grid->setColumnWidth(c, twipsToPixels(widths[c]));
    }
    grid->setColumnHidden(5, true);
}

void frmTositteet::setCurrentEntry(std::shared_ptr<cVienti> entry) {
    // The entry let go stores its changes when this was its last holder.
    CurrentEntry = std::move(entry);
}

void frmTositteet::Data2Reposition() {
    step([this] {
        if (m_data2->HasCurrentRecord()) {
            auto entry = NewEntry();
            entry->Read(NzLong(m_data2->Recordset().Field(QStringLiteral("viID")), 0));
            setCurrentEntry(std::move(entry));
        } else {
            setCurrentEntry(EmptyEntry);
        }
    });
    step([this] { ShowEntry(); });
    CountTotals();
    ShowCalcAccountBalance();
}

bool frmTositteet::LetGoOfEntry() {
    // An entry let go stores itself; with its voucher, or not at all. A refused amount text keeps
    // it too, told by the save.
    if (CurrentEntry->IsEmpty() || (!CurrentEntry->IsChanged() && !AmountTextRefused())) {
        return true;
    }
    return cmdSave();
}

bool frmTositteet::AmountTextRefused() const {
    return !CurrentEntry->IsEmpty() && !CheckAmountText(ui->tSumma->text()).passed();
}

void frmTositteet::onGridCell(int row) {
    if (!LetGoOfEntry()) {
        SelectEntryRow();
        return;
    }
    step([this, row] {
        QTableWidgetItem* item = ui->grdViennit->item(row, 5);
        if (!item) {
            return;
        }
        bool ok = false;
        const qint32 key = item->text().toInt(&ok);
        if (!ok) {
            return;
        }
        auto entry = NewEntry();
        entry->Read(key);
        setCurrentEntry(std::move(entry));
        ShowEntry();
    });
}

void frmTositteet::SelectEntryRow() {
    QTableWidget* grid = ui->grdViennit;
    int row = -1;
    const QString current = QString::number(CurrentEntry->id());
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (const QTableWidgetItem* key = grid->item(r, 5); key && key->text() == current) {
            row = r;
        }
    }
    const QScopedValueRollback highlighting(bHighlightingRow, true);
    grid->setCurrentCell(row, row < 0 ? -1 : std::max(grid->currentColumn(), 1));
    if (row < 0) {
        grid->clearSelection();
    }
}

void frmTositteet::ShowEntry() {
    if (CurrentEntry->IsEmpty()) {
        ClearEntryFields();
        HighlightEntryRow();
    } else {
        // The account, side and description handlers write the value shown back into the entry,
        // which leaves an unchanged entry unchanged; the amount box writes only what is typed.
        const std::shared_ptr<cVienti> entry = CurrentEntry;
        SelectAccountById(ui->cmbTililuettelo, entry->tlID());
        ui->tVientiSelite->setText(entry->Selite());
        (entry->Tyyppi() == kDebitSide ? ui->optTyyppi_0 : ui->optTyyppi_1)->setChecked(true);
        ui->tSumma->setText(PlainAmountText(entry->Arvo()));
        HighlightEntryRow();
    }
    ShowCalcAccountBalance();
}

void frmTositteet::ClearEntryFields() {
    if (ui->cmbTililuettelo->count() > 0) {
        ChooseIndex(ui->cmbTililuettelo, 0);
    }
    ui->tSumma->setText(QString());
    ui->optTyyppi_0->setChecked(true);
    ui->tVientiSelite->setText(QString());
}

void frmTositteet::SelectAccountById(QComboBox* box, qint32 key) {
    ChooseAccount(box, key);
}

void frmTositteet::HighlightEntryRow() {
    QTableWidget* grid = ui->grdViennit;
    bHighlightingRow = true;
    const QPalette palette = grid->palette();
    const QString current = QString::number(CurrentEntry->id());
    int noted = -1;
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = 1; c < grid->columnCount() && c <= 5; ++c) {
            if (QTableWidgetItem* item = grid->item(r, c)) {
                item->setBackground(palette.base());
                item->setForeground(palette.text());
                if (c == 3) {
                    item->setTextAlignment(Qt::AlignCenter);
                }
            }
        }
        const QTableWidgetItem* key = grid->item(r, 5);
        if (key && key->text() == current) {
            noted = r;
        }
    }
    if (noted >= 0) {
        for (int c = 1; c < grid->columnCount() && c <= 5; ++c) {
            if (QTableWidgetItem* item = grid->item(noted, c)) {
                item->setBackground(palette.highlight());
                item->setForeground(palette.highlightedText());
            }
        }
    }
    bHighlightingRow = false;
}

void frmTositteet::CountTotals() {
    if (!bDoCountBalance || bAddingNew) {
        return;
    }
    step([this] {
        SideSums totals;
        if (m_data1->HasCurrentRecord()) {
            db::Database book = m_data2->Database();
            totals = VoucherEntryTotals(book, voucherKey(*m_data1));
        }
        ShowSums(ui->lblDebetSumma, ui->lblKreditSumma, ui->lblErotus, totals);
        m_shownDifference = totals.difference();
    });
}

void frmTositteet::ShowCalcAccountBalance() {
    const qint32 account = Settings().CalcAccountID;
    // The balance is the account's over the whole book, so it shows with or without a voucher.
    if (account == 0) {
        ui->lblHalutunTilinSaldo->setText(QStringLiteral("- -"));
        return;
    }
    try {
        ui->lblHalutunTilinSaldo->setText(
            CurrencyAmountText(CalcAccountBalance(Settings().DatabasePath, account)));
    } catch (const std::exception&) {
        ui->lblHalutunTilinSaldo->setText(QStringLiteral("- -"));
    }
}

void frmTositteet::cmdNewEntry() {
    // A new entry needs the voucher it belongs to, still in the book: no entry is proposed for a
    // voucher deleted under the window (told once; the edited entry stays as typed).
    if (!m_data1->HasCurrentRecord()) {
        return;
    }
    if (ShownVoucherDeleted()) {
        TellVoucherDeleted();
        return;
    }
    if (!LetGoOfEntry()) {
        return;
    }
    step([this] {
        const qint32 key = voucherKey(*m_data1);
        auto entry = NewEntry();
        entry->setToId(key);
        entry->setAvausvienti(bAvausvienti);
        entry->setPaatosvienti(bPaatostosite);
        entry->setAutomaatti(false);
        entry->setSelite(ui->tTositeSelite->text());
        const BalancingEntry balancing = BalancingEntryFor(m_shownDifference);
        entry->setTyyppi(balancing.side);
        entry->setArvo(balancing.amount);
        setCurrentEntry(std::move(entry));
        ShowEntry();
        // The program sends the user here to type an account: typing replaces "---". The entry is
        // shown first, which rewrites the text, also when the focus is there already.
        FocusAccountChoice(ui->cmbTililuettelo);
    });
}

void frmTositteet::cmdDeleteEntry() {
    if (!prompts().askYesNo(QStringLiteral("Poistetaanko valittuna oleva vienti?"), MessageIcon::Question)) {
        return;
    }
    step([this] {
        CurrentEntry->Delete();
        m_data2->Recordset().Requery();
        if (m_data2->Recordset().RecordCount() == 0) {
            ClearEntryFields();
        }
    });
}

void frmTositteet::onAccountChanged() {
    const int index = ChosenIndex(ui->cmbTililuettelo);
    if (index >= 0) {
        step([this, index] {
            CurrentEntry->settlID(ui->cmbTililuettelo->itemData(index, kItemDataRole).toInt());
        });
    }
}

void frmTositteet::onAccountLeft() {
    step([this] {
        QComboBox* box = ui->cmbTililuettelo;
        const LeftAccount left = LeaveAccountChoice(box);
        if (left.outcome == LeftAccount::Outcome::NotFound) {
            // The entry keeps its account, and the box shows it again.
            SelectAccountById(box, CurrentEntry->tlID());
            return;
        }
        if (left.outcome == LeftAccount::Outcome::Nothing) {
            return;
        }
        CurrentEntry->settlID(left.account);
        if (left.index > 0 && left.account == Settings().CalcAccountID) {
            ShowCalcAccountBalance();
        }
    });
}

void frmTositteet::onSideChosen() {
    step([this] { CurrentEntry->setTyyppi(ui->optTyyppi_0->isChecked() ? kDebitSide : kCreditSide); });
}

bool frmTositteet::onSideKey(QRadioButton* focused, int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        ui->tSumma->setFocus(Qt::TabFocusReason);
        return true;
    }
    QRadioButton* chosen = nullptr;
    if ((modifiers & Qt::KeypadModifier) && key >= Qt::Key_0 && key <= Qt::Key_9) {
        // A digit of the numeric keypad switches the side; one of the main keyboard does not.
        chosen = ui->optTyyppi_0->isChecked() ? ui->optTyyppi_1 : ui->optTyyppi_0;
    } else if (key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down) {
        // Every arrow goes round the two buttons, choosing the one it reaches.
        chosen = focused == ui->optTyyppi_0 ? ui->optTyyppi_1 : ui->optTyyppi_0;
    }
    if (!chosen) {
        return false;
    }
    // The focus goes with the side chosen, so that a Space after it keeps that side.
    chosen->setChecked(true);
    chosen->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmTositteet::KeepChosenSideTabStop() {
    for (QRadioButton* option : {ui->optTyyppi_0, ui->optTyyppi_1}) {
        option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void frmTositteet::onAmountChanged() {
    // As the voucher window takes a typed amount: an empty text or a lone "-" is 0, so that an
    // amount erased key by key is not left at its first digit. A text that is no amount leaves
    // the entry's amount as it was; it is told when the box is left, and refused by every save.
    step([this] {
        if (const auto amount = TypedAmountValue(ui->tSumma->text())) {
            CurrentEntry->setArvo(*amount);
        }
    });
}

void frmTositteet::onAmountLeft(Qt::FocusReason reason) {
    // Text that is no amount stays for mending, told as the voucher windows tell it. A click on the
    // grid is a command, as a click on a button is: it tells the refusal itself.
    const bool gridClicked = reason == Qt::MouseFocusReason && ui->grdViennit->hasFocus();
    ShowLeftAmount(ui->tSumma, LeaveAmountField(ui->tSumma->text()),
                   gridClicked ? static_cast<QWidget*>(ui->grdViennit) : ui->lstTositteet);
}

void frmTositteet::onNewEntryFocused() {
    m_newEntryRefused = false;
    if (!cmdSave()) {
        bAutomateButtonOrder = false;
        m_newEntryRefused = true;
        return;
    }
    if (bAutomateButtonOrder && m_shownDifference.isZero()) {
        bAutomateButtonOrder = false;
        ui->cUusiTosite->setFocus(Qt::TabFocusReason);
    } else {
        bAutomateButtonOrder = false;
    }
}

} // namespace kontava
