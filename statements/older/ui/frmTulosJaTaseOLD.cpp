#include "statements/older/ui/frmTulosJaTaseOLD.h"

#include "accounts/ui/window_support.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/recordset.h"
#include "entries/entry_sums.h"
#include "platform/prompts/prompts.h"
#include "platform/recordview/record_view.h"
#include "platform/widgets/bound_controls.h"
#include "platform/widgets/window_registry.h"
#include "shell/about/frmAboutOrvanta.h"
#include "shell/dbc.h"
#include "shell/dialogs/form_position.h"
#include "shell/dialogs/window_command.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/field_values.h"
#include "shell/messages.h"
#include "shell/reportdialogs/frmDates.h"
#include "shell/reports/report_preparation.h"
#include "shell/settings.h"
#include "statements/model_checks.h"
#include "statements/model_editing.h"
#include "statements/model_encoding.h"
#include "statements/model_records.h"
#include "statements/statement_engine.h"
#include "statements/ui/frmTarkistaMallit.h"
#include "statements/ui/model_check_commands.h"
#include "statements/ui/model_tree.h"
#include "statements/ui/model_window_commands.h"
#include "statements/ui/statement_run.h"
#include "ui_frmTulosJaTaseOLD.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <utility>

namespace kontava {

namespace {

template <class F> void step(F&& f) {
    RunStep("a step of the statement window", std::forward<F>(f));
}

// A change of the model that could not be stored: "Virhe: <number>", a new line and the message.
FailureWording saveFailure() {
    return FailureWording::NumberAndText(QStringLiteral("Virhe: "), QStringLiteral("\r\n"),
                                         MessageIcon::Critical);
}

} // namespace

frmTulosJaTaseOLD::frmTulosJaTaseOLD(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::frmTulosJaTaseOLD>()) {
    ui->setupUi(this);
    ui->menubar->removeAction(ui->mPopup->menuAction());
    data1_ = new RecordView(this);
    data1_->setObjectName(QStringLiteral("Data1"));
    data2_ = new RecordView(this);
    data2_->setObjectName(QStringLiteral("Data2"));
    connectControls();
    loaded_ = Load();
}

frmTulosJaTaseOLD::~frmTulosJaTaseOLD() = default;

void frmTulosJaTaseOLD::Open() {
    OpenModelWindow<frmTulosJaTaseOLD>();
}

bool frmTulosJaTaseOLD::Load() {
    AccountListLoading = false;
    if (!BeginModelWindowLoad(this, *ui)) {
        return false;
    }
    const QString path = Settings().DatabasePath;
    step([&] {
        data1_->setDatabaseName(path);
        data1_->setRecordSource(QStringLiteral("SELECT * FROM ma ORDER BY maNimi"));
        data2_->setDatabaseName(path);
        data2_->setRecordSource(QStringLiteral("mr"));
    });
    step([this] { data1_->Refresh(); });
    step([this] { FillAccountList(); });
    step([this] { data2_->Refresh(); });
    step([this] { BuildModelTree(); });
    SetRowPanel(false);
    DisableModelControls();
    EnableNewOnly();
    return true;
}

void frmTulosJaTaseOLD::connectControls() {
    const auto on = [this](auto* sender, auto signal, void (frmTulosJaTaseOLD::*handler)()) {
        connect(sender, signal, this,
                [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
    };
    ConnectModelCommands(this, *ui, on);
    on(ui->chkMaSuojattu, &QCheckBox::clicked, &frmTulosJaTaseOLD::chkMaSuojattu_Click);
    connect(ui->cTallenna, &QPushButton::clicked, this,
            [this] { RunHandler([this] { cTallenna_Click(); }); });
    connect(ui->mTallenna, &QAction::triggered, this, [this] { RunHandler([this] { cTallenna_Click(); }); });
    connect(ui->mTietoja, &QAction::triggered, this,
            [] { RunHandler([] { frmAboutOrvanta::ShowModal(); }); });

    on(ui->mTulTililuettelo, &QAction::triggered, &frmTulosJaTaseOLD::mTulTililuettelo_Click);
    on(ui->mTarkistaTilikartta, &QAction::triggered, &frmTulosJaTaseOLD::mTarkistaTilikartta_Click);

    // A cleared name is stored as one blank, as a new model's name, never as Null.
    BindLineEdit(*data1_, ui->tMallinNimi, QStringLiteral("maNimi"),
                 [](const QString& text) { return db::Value(text.isEmpty() ? QStringLiteral(" ") : text); });
    BindLineEdit(*data2_, ui->tOtsake, QStringLiteral("mrTeksti"));
    data1_->onReposition([this] { step([this] { Data1_Reposition(); }); });
    data2_->onReposition([this] { step([this] { Data2_Reposition(); }); });
    data1_->onValidate([this](ValidateAction& action, bool& save) { Data1_Validate(action, save); });
    data2_->onValidate([this](ValidateAction& action, bool& save) { Data2_Validate(action, save); });

    // Only the user's typing renames the node; showing a record does not.
    connect(ui->tMallinNimi, &QLineEdit::textEdited, this, [this](const QString& text) {
        QTreeWidgetItem* node = ui->tvMalli->currentItem();
        if (node && ModelTree::IsModelKey(NodeKey(node))) {
            node->setText(0, text);
        }
    });
    connect(ui->tOtsake, &QLineEdit::textEdited, this, [this](const QString& text) {
        QTreeWidgetItem* node = ui->tvMalli->currentItem();
        if (node && ModelTree::IsRowKey(NodeKey(node)) &&
            ModelTree::KeyNumber(NodeKey(node)) == CurrentRowId()) {
            node->setText(0, text);
        }
    });
    SelectAllOnFocus(ui->tMallinNimi);
    SelectAllOnFocus(ui->tOtsake);
    ui->tMallinNimi->installEventFilter(this);
    ui->tOtsake->installEventFilter(this);
    ui->tMallinNimi->setMaxLength(50);
    ui->tOtsake->setMaxLength(50);

    // clicked comes from the user only: the display's own setChecked writes nothing.
    connect(ui->optDebet, &QRadioButton::clicked, this, [this] {
        RunHandler([this] { SetRowField(QStringLiteral("mrSaldoPuoli"), QString(kDebitSide)); });
    });
    connect(ui->optKredit, &QRadioButton::clicked, this, [this] {
        RunHandler([this] { SetRowField(QStringLiteral("mrSaldoPuoli"), QString(kCreditSide)); });
    });
    const auto flag = [this](QCheckBox* box, const char* field) {
        connect(box, &QCheckBox::clicked, this, [this, field](bool on) {
            RunHandler([this, field, on] { SetRowField(QString::fromLatin1(field), on); });
        });
    };
    flag(ui->chkIsLiikevaihto, "mrIsLiikevaihto");
    flag(ui->chkUseEquation, "mrIsEquation");
    flag(ui->chkVoitto, "mrIsVoitto");
    connect(ui->lstTilit, &QListWidget::itemSelectionChanged, this, [this] {
        if (!AccountListLoading) {
            RunHandler([this] { lstTilit_UserChange(); });
        }
    });
    HookPopupMenu(ui->lstTilit, ui->mPopup);

    ModelTree* tree = ui->tvMalli;
    tree->installEventFilter(this);
    tree->viewport()->installEventFilter(this);
    AttachTree(tree, this, [this] { tvMalli_Click(); }, ui->cAvaaKaikki,
               {ui->frameMalli, ui->frameLasketaan, ui->frameToolbar});
    // A click on a node loads it, also the node already shown: a node newly chosen is thus loaded
    // twice, once as chosen and once as clicked.
    connect(tree, &QTreeWidget::itemClicked, this, [this] { RunHandler([this] { tvMalli_Click(); }); });
}

// ---- Closing ----

void frmTulosJaTaseOLD::closeEvent(QCloseEvent* event) {
    if (loaded_) {
        // The window unloads: both views store what is pending, as a move would (rows first). What
        // the book refuses was told; "Peru" takes nothing back here, so the typing stays unless the
        // user lets it go, nothing of it stored.
        if (!StoreBoth()) {
            if (!AskToCloseAndLose()) {
                event->ignore();
                return;
            }
            DropPending(*data2_);
            DropPending(*data1_);
        }
        step([this] { data2_->Close(ValidateAction::Unload); });
        step([this] { data1_->Close(ValidateAction::Unload); });
        loaded_ = false;
    }
    StoreFormPosition(this);
    event->accept();
}

bool frmTulosJaTaseOLD::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->tMallinNimi || watched == ui->tOtsake) {
        // Ctrl+Z is "Peru", which undoes nothing here; the box's own undo does not run either, also
        // while "Peru" is disabled.
        return IsWindowKey(event, {Qt::Key_Z}) ||
               (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->keyCombination() ==
                                                         QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
    }
    if (watched == ui->tvMalli->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            // Every press in the tree first stores what the panels show; a refused save keeps the
            // node and what was typed, and the press and its release go no further.
            bool saved = false;
            RunHandler([this, &saved] { saved = cTallenna_Click(); });
            pressRefused_ = !saved;
            return pressRefused_;
        }
        if (event->type() == QEvent::MouseButtonRelease && pressRefused_) {
            pressRefused_ = false;
            return true;
        }
    }
    if (watched == ui->tvMalli && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RunHandler([this] { tvMalli_Click(); });
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- State of the views ----

bool frmTulosJaTaseOLD::HasModel() const {
    return data1_->IsOpen() && data1_->HasCurrentRecord();
}

bool frmTulosJaTaseOLD::HasRow() const {
    return data2_->IsOpen() && data2_->HasCurrentRecord();
}

qint32 frmTulosJaTaseOLD::CurrentModelId() const {
    return HasModel() ? NzLong(data1_->Recordset().Field(QStringLiteral("maID")), 0) : 0;
}

qint16 frmTulosJaTaseOLD::CurrentModelType() const {
    return HasModel() ? static_cast<qint16>(NzLong(data1_->Recordset().Field(QStringLiteral("maTyyppi")), 0))
                      : 0;
}

qint32 frmTulosJaTaseOLD::CurrentRowId() const {
    return HasRow() ? NzLong(data2_->Recordset().Field(QStringLiteral("mrID")), 0) : 0;
}

bool frmTulosJaTaseOLD::Protected() const {
    return ui->chkMaSuojattu->isChecked();
}

void frmTulosJaTaseOLD::BeginRowEdit() {
    if (data2_->EditMode() == db::EditMode::None) {
        data2_->Recordset().Edit();
    }
}

void frmTulosJaTaseOLD::SetRowField(const QString& field, const QVariant& value) {
    if (!HasRow()) {
        return;
    }
    BeginRowEdit();
    if (value.typeId() == QMetaType::Bool) {
        data2_->Recordset().SetField(field, value.toBool());
    } else {
        data2_->Recordset().SetField(field, value.toString());
    }
}

bool frmTulosJaTaseOLD::StorePending(RecordView& view) {
    if (!view.IsOpen() || !view.HasCurrentRecord()) {
        return true;
    }
    if (view.EditMode() == db::EditMode::None && !view.DataChanged()) {
        return true;
    }
    bool gone = false;
    if (RunWindowCommand(saveFailure(), [&view, &gone] {
            try {
                view.UpdateRecord();
            } catch (const db::DbError& e) {
                gone = e.number() == db::err::RecordDeleted;
                throw;
            }
        })) {
        return true;
    }
    if (!gone) {
        // What the user typed stays on screen and pending: a save once there is room stores it.
        return false;
    }
    // The row is no longer in the book: there is nothing to keep the edit for.
    DropPending(view);
    return true;
}

void frmTulosJaTaseOLD::DropPending(RecordView& view) {
    if (!view.IsOpen()) {
        return;
    }
    step([&view] {
        if (view.EditMode() != db::EditMode::None) {
            view.Recordset().CancelUpdate();
        }
    });
    step([&view] { view.UpdateControls(); });
}

bool frmTulosJaTaseOLD::StoreBoth() {
    // The row first: leaving a model leaves its row too.
    return StorePending(*data2_) && StorePending(*data1_);
}

// The Validate events. Close (10) is the view closing on its own: the window never does that and
// its handler stores nothing. Unload (11) is the window closing: it stores as leaving the row does.
// What cannot be stored keeps the view where it is.
void frmTulosJaTaseOLD::Data2_Validate(ValidateAction& action, bool& save) {
    if (action == ValidateAction::Close || action == ValidateAction::Delete) {
        return;
    }
    if (!StorePending(*data2_)) {
        action = ValidateAction::Cancel;
        save = false;
    }
}

void frmTulosJaTaseOLD::Data1_Validate(ValidateAction& action, bool& save) {
    if (action == ValidateAction::Close || action == ValidateAction::Delete) {
        return;
    }
    const bool stored = action == ValidateAction::AddNew ? StorePending(*data2_) : StoreBoth();
    if (!stored) {
        action = ValidateAction::Cancel;
        save = false;
    }
}

// ---- Showing ----

void frmTulosJaTaseOLD::Data1_Reposition() {
    const bool income = CurrentModelType() == cMalli::IncomeStatement;
    ui->chkIsLiikevaihto->setVisible(income);
    ui->chkVoitto->setVisible(income);
    const bool wasProtected = Protected();
    const bool on = HasModel() && NzBool(data1_->Recordset().Field(QStringLiteral("maSuojattu")), false);
    ui->chkMaSuojattu->setChecked(on);
    if (on != wasProtected) {
        EnableModelEditControls(*ui, !on);
    }
    ui->frameRivinTiedot->setEnabled(!on);
}

void frmTulosJaTaseOLD::Data2_Reposition() {
    if (!HasRow()) {
        ShowRowAccounts(QString());
        ui->lblKaava->clear();
        return;
    }
    const BoundRowSet& row = data2_->Recordset();
    ShowRowAccounts(NzString(row.Field(QStringLiteral("mrTilit")), QString()));
    // A row is shown with the side it computes as: only exactly "D" is a debit row, so an empty or
    // missing side shows as Kredit.
    const bool debit = statements::IsDebitRow(NzString(row.Field(QStringLiteral("mrSaldoPuoli")), QString()));
    ui->optDebet->setChecked(debit);
    ui->optKredit->setChecked(!debit);
    ui->chkIsLiikevaihto->setChecked(NzBool(row.Field(QStringLiteral("mrIsLiikevaihto")), false));
    ui->chkUseEquation->setChecked(NzBool(row.Field(QStringLiteral("mrIsEquation")), false));
    ui->chkVoitto->setChecked(NzBool(row.Field(QStringLiteral("mrIsVoitto")), false));
    step([this] { FillSumRowList(CurrentModelId(), CurrentModelType()); });
    ShowFormulaText();
}

void frmTulosJaTaseOLD::ShowNodeTexts() {
    if (HasModel()) {
        if (QTreeWidgetItem* node = FindNode(ModelTree::ModelKey(CurrentModelId()))) {
            node->setText(0, NzString(data1_->Recordset().Field(QStringLiteral("maNimi")), QString()));
        }
    }
    if (HasRow()) {
        if (QTreeWidgetItem* node = FindNode(ModelTree::RowKey(CurrentRowId()))) {
            node->setText(0, NzString(data2_->Recordset().Field(QStringLiteral("mrTeksti")), QString()));
        }
    }
}

// ---- Enabling ----

void frmTulosJaTaseOLD::EnableModelControls() {
    ui->frameMalli->setEnabled(true);
    ui->frameMalli->show();
    ui->cTulosta->setEnabled(true);
    ui->mTulosta->setEnabled(true);
    ui->cSelaa->setEnabled(true);
    ui->mSelaa->setEnabled(true);
    if (!Protected()) {
        for (QPushButton* b : {ui->cTallenna, ui->cPoista, ui->cPeru}) {
            b->setEnabled(true);
        }
        for (QAction* a : {ui->mTallenna, ui->mPoista, ui->mPeru}) {
            a->setEnabled(true);
        }
    } else {
        EnableModelEditControls(*ui, false);
    }
}

void frmTulosJaTaseOLD::DisableModelControls() {
    ui->frameMalli->setEnabled(false);
    ui->frameMalli->hide();
    for (QPushButton* b : {ui->cTallenna, ui->cPoista, ui->cSelaa, ui->cPeru, ui->cTulosta}) {
        b->setEnabled(false);
    }
    for (QAction* a : {ui->mTallenna, ui->mPoista, ui->mSelaa, ui->mPeru, ui->mTulosta}) {
        a->setEnabled(false);
    }
}

void frmTulosJaTaseOLD::EnableNewOnly() {
    ui->cUusi->setEnabled(true);
    ui->mUusi->setEnabled(true);
}

void frmTulosJaTaseOLD::SetRowPanel(bool shown) {
    ui->frameRivinTiedot->setEnabled(shown && !Protected());
    ui->frameRivinTiedot->setVisible(shown);
}

// ---- Protection ----

void frmTulosJaTaseOLD::chkMaSuojattu_Click() {
    const bool on = Protected();
    if (!HasModel()) {
        return;
    }
    // Stored at once: a protection is never left pending.
    const bool typed = data1_->EditMode() != db::EditMode::None || data1_->DataChanged();
    if (!RunWindowCommand(saveFailure(), [this, on] {
            if (data1_->EditMode() == db::EditMode::None) {
                data1_->Recordset().Edit();
            }
            data1_->Recordset().SetField(QStringLiteral("maSuojattu"), on);
            data1_->UpdateRecord();
        })) {
        // Only the protection goes back: a name typed before stays pending.
        step([this, on, typed] {
            if (typed) {
                data1_->Recordset().SetField(QStringLiteral("maSuojattu"), !on);
            } else {
                data1_->Recordset().CancelUpdate();
            }
        });
        ui->chkMaSuojattu->setChecked(!on);
        return;
    }
    EnableModelEditControls(*ui, !on);
    ui->frameRivinTiedot->setEnabled(!on);
}

// ---- The tree ----

void frmTulosJaTaseOLD::BuildModelTree() {
    db::Database book = data1_->Database();
    // The shared reader leaves models of another type out and deletes nothing.
    ui->tvMalli->Build(book);
}

QString frmTulosJaTaseOLD::ShownNodeId(const QTreeWidgetItem* node) const {
    if (node && node == IncomeRoot()) {
        return QStringLiteral("#1");
    }
    if (node && node == BalanceRoot()) {
        return QStringLiteral("#2");
    }
    return NodeKey(node);
}

QTreeWidgetItem* frmTulosJaTaseOLD::FindShownNode() const {
    if (shownNode_ == u"#1") {
        return IncomeRoot();
    }
    if (shownNode_ == u"#2") {
        return BalanceRoot();
    }
    return FindNode(shownNode_);
}

bool frmTulosJaTaseOLD::selectedIsModel() const {
    return ModelTree::IsModelKey(NodeKey(ui->tvMalli->currentItem()));
}

void frmTulosJaTaseOLD::tvMalli_Click() {
    // What is pending is stored first; what cannot be stored keeps the node it was typed on.
    if (!StoreBoth()) {
        ui->tvMalli->SelectByCode(FindShownNode());
        return;
    }
    QTreeWidgetItem* node = ui->tvMalli->currentItem();
    shownNode_ = ShownNodeId(node);
    if (!node) {
        return;
    }
    if (ui->tvMalli->IsRoot(node)) {
        DisableModelControls();
        SetRowPanel(false);
        EnableNewOnly();
        return;
    }
    const QString key = NodeKey(node);
    const qint32 id = ModelTree::KeyNumber(key);
    bool missing = false;
    const auto findModel = [this, &missing](qint32 maID) {
        BoundRowSet& set = data1_->Recordset();
        if (!set.FindFirst(QStringLiteral("maID = %1").arg(maID))) {
            set.Requery();
            if (!set.FindFirst(QStringLiteral("maID = %1").arg(maID))) {
                missing = true;
            }
        }
    };
    if (ModelTree::IsModelKey(key)) {
        step([&] { findModel(id); });
        EnableModelControls();
        SetRowPanel(false);
    } else if (ModelTree::IsRowKey(key)) {
        qint32 maID = 0;
        step([&] {
            db::Recordset rs = data1_->Database().OpenRecordset(
                QStringLiteral("SELECT mrmaID FROM mr WHERE mrID = ?"), db::RecordsetType::ForwardOnly, {id});
            if (rs.Eof()) {
                missing = true;
            } else {
                maID = NzLong(rs.Field(0), 0);
            }
        });
        if (!missing) {
            step([&] { findModel(maID); });
            step([&] {
                BoundRowSet& set = data2_->Recordset();
                if (!set.FindFirst(QStringLiteral("mrID = %1").arg(id))) {
                    set.Requery();
                    if (!set.FindFirst(QStringLiteral("mrID = %1").arg(id))) {
                        missing = true;
                    }
                }
            });
        }
        EnableModelControls();
        SetRowPanel(true);
    }
    if (missing) {
        // The node is no longer in the book: the tree is built again once this handler is done.
        QTimer::singleShot(0, this, [this] { RunHandler([this] { cSelaa_Click(); }); });
    }
}

// ---- Drag and drop ----

void frmTulosJaTaseOLD::DropRow(const QString& draggedKey, const QString& targetKey) {
    ModelTree* tree = ui->tvMalli;
    if (!tree->CanDrop(draggedKey, targetKey)) {
        return;
    }
    // The shown row is stored first, so that its pending edit cannot write back its old place.
    if (!StoreBoth()) {
        return;
    }
    db::Database book = SharedDBC().AvaaDB();
    const auto hold = tree->HoldSelection();
    QTreeWidgetItem* node =
        tree->MoveRow(book, draggedKey, targetKey, statements::DropRule::KeepSideAndOrder);
    if (!node) {
        return;
    }
    const qint32 shown = CurrentRowId();
    step([this] { data2_->Recordset().Requery(); });
    if (shown != 0) {
        step([this, shown] { data2_->Recordset().FindFirst(QStringLiteral("mrID = %1").arg(shown)); });
    }
    ui->tvMalli->SelectByCode(node);
    tvMalli_Click();
}

// ---- Lists ----

void frmTulosJaTaseOLD::FillAccountList() {
    const QScopedValueRollback guard(AccountListLoading, true);
    db::Database book = data1_->Database();
    ui->lstTilit->Fill(book);
}

void frmTulosJaTaseOLD::FillSumRowList(qint32 maID, qint16 type) {
    db::Database book = data1_->Database();
    kontava::FillSumRowList(ui->lstSummaRivit, book, maID, type);
}

// ---- The accounts of a row ----

void frmTulosJaTaseOLD::ShowRowAccounts(const QString& tilit) {
    const QScopedValueRollback guard(AccountListLoading, true);
    // The label lists the accounts in the order of the stored ids.
    ui->lblTilit->setPlainText(
        ui->lstTilit->ShowMarks(tilit, SortedMarkList::CurrentMark::FirstStored).label);
}

void frmTulosJaTaseOLD::ShowSelectedAccounts() {
    QString label;
    QListWidget* list = ui->lstTilit;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected()) {
            label += list->item(i)->text() + QLatin1Char('\n');
        }
    }
    ui->lblTilit->setPlainText(label);
}

void frmTulosJaTaseOLD::lstTilit_UserChange() {
    ShowSelectedAccounts();
    if (!HasRow() || Protected()) {
        return;
    }
    const QString stored = NzString(data2_->Recordset().Field(QStringLiteral("mrTilit")), QString());
    const std::optional<QString> text = ui->lstTilit->AccountsFromMarks(stored);
    if (!text) {
        // The column would refuse the list: the row keeps its accounts.
        ShowRowAccounts(stored);
        return;
    }
    SetRowField(QStringLiteral("mrTilit"), *text);
}

void frmTulosJaTaseOLD::mLisaaTili_Click() {
    ui->lstTilit->AddNewAccount(this);
}

// ---- The formula ----

void frmTulosJaTaseOLD::ShowFormulaText() {
    ui->lblKaava->clear();
    if (!HasRow()) {
        return;
    }
    step([this] {
        db::Database book = data1_->Database();
        // A formula longer than the field reads from its start and scrolls.
        ui->lblKaava->setText(statements::FormulaDisplayText(
            book, NzString(data2_->Recordset().Field(QStringLiteral("mrKaava")), QString())));
        ui->lblKaava->setCursorPosition(0);
    });
}

void frmTulosJaTaseOLD::AppendFormulaTerm(const QChar& sign) {
    if (HasRow()) {
        if (const std::optional<QString> kaava = FormulaWithTerm(
                ui->lstSummaRivit, NzString(data2_->Recordset().Field(QStringLiteral("mrKaava")), QString()),
                sign)) {
            SetRowField(QStringLiteral("mrKaava"), *kaava);
        }
    }
    ShowFormulaText();
}

void frmTulosJaTaseOLD::cPlussaa_Click() {
    AppendFormulaTerm(QLatin1Char('+'));
}

void frmTulosJaTaseOLD::cMiinusta_Click() {
    AppendFormulaTerm(QLatin1Char('-'));
}

void frmTulosJaTaseOLD::cTyhjennaKaava_Click() {
    SetRowField(QStringLiteral("mrKaava"), QString());
    ShowFormulaText();
}

// ---- Row order: the statement window's moves ----

void frmTulosJaTaseOLD::cHigherGroupOrder_Click() {
    const qint32 id = CurrentRowId();
    if (id == 0 || !StoreBoth()) {
        return;
    }
    // The shared move saves the row through its record, on the records' connection.
    db::Database book = SharedDBC().AvaaDB();
    cMalliRivi row;
    if (!row.Read(id) || !statements::MoveRowDown(book, row)) {
        BeepIfEnabled();
    }
    RefreshBranch(id);
}

void frmTulosJaTaseOLD::cLowerGroupOrder_Click() {
    const qint32 id = CurrentRowId();
    if (id == 0 || !StoreBoth()) {
        return;
    }
    // The shared move saves the row through its record, on the records' connection.
    db::Database book = SharedDBC().AvaaDB();
    cMalliRivi row;
    if (!row.Read(id) || !statements::MoveRowUp(book, row)) {
        BeepIfEnabled();
    }
    RefreshBranch(id);
}

void frmTulosJaTaseOLD::RefreshBranch(qint32 rowId) {
    step([this, rowId] {
        data2_->Recordset().Requery();
        data2_->Recordset().FindFirst(QStringLiteral("mrID = %1").arg(rowId));
    });
    db::Database book = data1_->Database();
    ui->tvMalli->RefreshBranch(book, rowId, CurrentModelId());
}

// ---- Commands ----

void frmTulosJaTaseOLD::cUusi_Click() {
    QTreeWidgetItem* p = ui->tvMalli->NodeToAddTo();
    if (!p || !StoreBoth()) {
        return;
    }
    const QString key = NodeKey(p);
    p->setExpanded(true);
    QTreeWidgetItem* select = nullptr;
    bool madeModel = false;
    const auto addPair = [this](cMalli& model, QTreeWidgetItem* modelNode) {
        const QString vastaavaa = QStringLiteral("Vastaavaa");
        const QString vastattavaa = QStringLiteral("Vastattavaa");
        // Both main groups start as debit rows; the side check and its repair set "Vastattavaa".
        auto first = model.AddModelRow(vastaavaa, 0, QString(kDebitSide));
        ui->tvMalli->AddNode(modelNode, ModelTree::RowKey(first->id()), first->Teksti());
        auto second = model.AddModelRow(vastattavaa, 1, QString(kDebitSide));
        return ui->tvMalli->AddNode(modelNode, ModelTree::RowKey(second->id()), second->Teksti());
    };
    const auto hold = ui->tvMalli->HoldSelection();
    if (ui->tvMalli->IsRoot(p)) {
        const bool balance = p == BalanceRoot();
        cMalli model;
        model.setTyyppi(balance ? cMalli::BalanceSheet : cMalli::IncomeStatement);
        model.setNimi(balance ? QStringLiteral("Uusi tasemalli") : QStringLiteral("Uusi tuloslaskelmamalli"));
        model.Save(true);
        QTreeWidgetItem* node = ui->tvMalli->AddNode(p, ModelTree::ModelKey(model.id()), model.Nimi());
        node->setExpanded(true);
        select = node;
        if (balance) {
            select = addPair(model, node);
        }
        madeModel = true;
        step([this] { data1_->Recordset().Requery(); });
    } else if (ModelTree::IsModelKey(key)) {
        cMalli model;
        if (model.Read(ModelTree::KeyNumber(key))) {
            if (model.Tyyppi() == cMalli::BalanceSheet) {
                select = addPair(model, p);
            } else {
                auto row = model.AddModelRow(QStringLiteral("Uusi rivi"), 0, QString(kDebitSide));
                row->SetDefaultGroupOrder();
                row->Save(false);
                select = ui->tvMalli->AddNode(p, ModelTree::RowKey(row->id()), row->Teksti());
            }
        }
    } else if (ModelTree::IsRowKey(key)) {
        cMalliRivi parentRow;
        if (parentRow.Read(ModelTree::KeyNumber(key))) {
            // Every new row is a debit row; the side check of the model checks finds a wrong one.
            auto row = parentRow.AddModelRow(QStringLiteral("Uusi rivi"), 0, QString(kDebitSide));
            row->SetDefaultGroupOrder();
            row->Save(false);
            select = ui->tvMalli->AddNode(p, ModelTree::RowKey(row->id()), row->Teksti());
        } else {
            // The parent is gone: the row goes to the top level of the model shown, never without a
            // parent link (a row whose parent is missing is in no tree).
            cMalli model;
            if (model.Read(CurrentModelId())) {
                auto row = model.AddModelRow(QStringLiteral("Uusi rivi"), 0, QString(kDebitSide));
                row->SetDefaultGroupOrder();
                row->Save(false);
                QTreeWidgetItem* modelNode = FindNode(ModelTree::ModelKey(model.id()));
                select = ui->tvMalli->AddNode(modelNode ? modelNode : p, ModelTree::RowKey(row->id()),
                                              row->Teksti());
            }
        }
    }
    step([this] { data2_->Recordset().Requery(); });
    if (!select) {
        return;
    }
    if (select->parent()) {
        select->parent()->setExpanded(true);
    }
    ui->tvMalli->setFocus(Qt::OtherFocusReason);
    ui->tvMalli->SelectByCode(select);
    tvMalli_Click();
    QLineEdit* box = madeModel ? ui->tMallinNimi : ui->tOtsake;
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

bool frmTulosJaTaseOLD::cTallenna_Click() {
    const qint32 rowId = CurrentRowId();
    const bool rowSaved = StorePending(*data2_);
    const bool modelSaved = rowSaved && StorePending(*data1_);
    ShowNodeTexts();
    step([this] {
        if (HasModel()) {
            FillSumRowList(CurrentModelId(), CurrentModelType());
        }
    });
    ShowFormulaText();
    if (rowSaved && !RowInBook(rowId)) {
        // The row saved is gone (or none was current): the tree is built again from the book once
        // this command is done.
        QTimer::singleShot(0, this, [this] { RunHandler([this] { cSelaa_Click(); }); });
    }
    return rowSaved && modelSaved;
}

bool frmTulosJaTaseOLD::RowInBook(qint32 rowId) const {
    if (rowId == 0) {
        return false;
    }
    bool found = true;
    step([this, rowId, &found] {
        found = NzLong(data1_->Database()
                           .OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM mr WHERE mrID = ?"),
                                          db::RecordsetType::ForwardOnly, {rowId})
                           .Field(0),
                       0) > 0;
    });
    return found;
}

void frmTulosJaTaseOLD::cPoista_Click() {
    const std::optional<ModelTree::DeleteChoice> chosen = ui->tvMalli->NodeToDelete();
    if (!chosen) {
        return;
    }
    const auto& [node, key, question] = *chosen;
    if (!prompts().askYesNo(question)) {
        return;
    }
    // What was pending on the deleted records goes with them; the rest is stored first.
    step([this] {
        if (data2_->EditMode() != db::EditMode::None) {
            data2_->Recordset().CancelUpdate();
        }
    });
    if (!StorePending(*data1_)) {
        return;
    }
    const qint32 id = ModelTree::KeyNumber(key);
    if (ModelTree::IsRowKey(key)) {
        cMalliRivi row;
        if (row.Read(id)) {
            row.Delete();
        }
    } else {
        cMalli model;
        if (model.Read(id)) {
            model.Delete();
        }
    }
    step([this] { data2_->Recordset().Requery(); });
    step([this] { data1_->Recordset().Requery(); });
    {
        const auto hold = ui->tvMalli->HoldSelection();
        delete node;
    }
    ui->tvMalli->setFocus(Qt::OtherFocusReason);
    tvMalli_Click();
}

void frmTulosJaTaseOLD::cSelaa_Click() {
    if (!StoreBoth()) {
        return;
    }
    QString shownKey;
    if (QTreeWidgetItem* node = ui->tvMalli->currentItem()) {
        shownKey = NodeKey(node);
    }
    step([this] { data1_->Recordset().Requery(); });
    step([this] { data2_->Recordset().Requery(); });
    step([this] { BuildModelTree(); });
    ui->tvMalli->setFocus(Qt::OtherFocusReason);
    QTreeWidgetItem* node = FindNode(shownKey);
    if (!node) {
        node = IncomeRoot();
    }
    ui->tvMalli->SelectByCode(node);
    step([this] { tvMalli_Click(); });
}

void frmTulosJaTaseOLD::cPeru_Click() {
    // Undoes nothing: the pending edits stay and are stored as every edit of this window is.
}

void frmTulosJaTaseOLD::cAvaaKaikki_Click() {
    QTreeWidget* tree = ui->tvMalli;
    tree->hide();
    RunWindowCommand(
        FailureWording::Lead(QStringLiteral("Puuta avattaessa tapahtui virhe: \r\n")),
        [this, tree] {
            cSelaa_Click();
            tree->expandAll();
        },
        [tree] { tree->show(); });
    tree->show();
    tree->setFocus(Qt::OtherFocusReason);
}

// ---- The statement run and the chart listing ----

void frmTulosJaTaseOLD::ShowRunning(bool running) {
    if (!running) {
        ui->pBar->setValue(0);
    }
    ui->frameLasketaan->setVisible(running);
    ui->frameMalli->setVisible(!running);
    // No edit may reach the book while the run writes it.
    ui->tvMalli->setEnabled(!running);
    ui->cAvaaKaikki->setEnabled(!running);
    ui->frameToolbar->setEnabled(!running);
    menuBar()->setEnabled(!running);
}

void frmTulosJaTaseOLD::cTulosta_Click() {
    if (!HasModel()) {
        return;
    }
    // A failed save is told by the save itself; the run would print what the book holds, not what
    // the panels show, so it stops there.
    if (!cTallenna_Click()) {
        return;
    }
    const qint32 maID = CurrentModelId();
    const bool balanceSheet = CurrentModelType() != cMalli::IncomeStatement;
    step([] {
        db::Database book = SharedDBC().AvaaDB();
        statements::StatementEngine(book, statements::PeriodFromSettings(), 0).ClearStatementTables();
    });
    StartReportRoad();
    frmDates::ShowModal(this);
    if (Settings().DatesCancelled) {
        return;
    }
    ComputeAndPrintStatement({this, ui->pBar, [this](bool running) { ShowRunning(running); }}, maID,
                             balanceSheet, StatementLayout::Older);
}

void frmTulosJaTaseOLD::mTulTililuettelo_Click() {
    // The listing reads the book as it stands; the edits on screen stay pending.
    kontava::mTulTililuettelo_Click(this);
}

// ---- The model checks ----

void frmTulosJaTaseOLD::mTarkistaTilikartta_Click() {
    const ChosenModels chosen = ChooseModelsToCheck(this);
    if (!chosen.any()) {
        return;
    }
    // The checks read the book as it stands; the edits on screen stay pending.
    db::Database book = data1_->Database();
    ShowFindings(
        statements::CheckModels(book, chosen.income, chosen.balance, statements::SideCheck::BothModels));
}

} // namespace kontava
