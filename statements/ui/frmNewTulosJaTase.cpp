/*
 * Edits income-statement and balance-sheet models in a window built from a model tree, a model
 * pane (name, protection, linked income model) and a row pane (caption, accounts, flags, formula).
 * The model and row shown live in curModel and curModelRow. These hold empty placeholder records
 * rather than null while the window is open, and the pane controls write each edit straight into
 * them unless displaying_ marks the window's own filling. Before another node is taken, a tree
 * press, a navigation key or a command stores both through cTallenna_Click, and a refused save
 * keeps the node. Commands run through RunHandler.
 */
#include "statements/ui/frmNewTulosJaTase.h"

#include "accounts/ui/window_support.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/recordset.h"
#include "entries/entry_sums.h"
#include "platform/prompts/prompts.h"
#include "platform/widgets/window_registry.h"
#include "shell/dbc.h"
#include "shell/dialogs/form_position.h"
#include "shell/dialogs/window_command.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/field_values.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "statements/model_checks.h"
#include "statements/model_editing.h"
#include "statements/model_encoding.h"
#include "statements/ui/model_check_commands.h"
#include "statements/ui/model_tree.h"
#include "statements/ui/model_window_commands.h"
#include "ui_frmNewTulosJaTase.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QSet>
#include <algorithm>
#include <utility>

namespace kontava {

namespace {

// Callbacks behind three menu items, each given this window; checkHooks keeps one process-wide
// set.
struct ModelCheckHooks {
    std::function<void(QWidget*)> checkModels;
    std::function<void(QWidget*)> openCheckWindow;
    std::function<void(QWidget*)> printChartByModel;
};

ModelCheckHooks& checkHooks() {
    // A function-local static: the defaults are this module's own handlers, set at first use, and
    // SetModelCheckHooks overwrites this same object for every window.
    static ModelCheckHooks hooks{&mTarkistaTilikartta_Click, &mAvaaTarkistusikkuna_Click,
                                 &mTulTililuettelo_Click};
    return hooks;
}

std::shared_ptr<cMalli> placeholderModel() {
    // An empty record stands for "nothing shown", so the window can dereference curModel and
    // curModelRow without null checks while it is open.
    auto model = std::make_shared<cMalli>();
    model->setIsEmpty(true);
    return model;
}

std::shared_ptr<cMalliRivi> placeholderRow() {
    auto row = std::make_shared<cMalliRivi>();
    row->setIsEmpty(true);
    return row;
}

} // namespace

frmNewTulosJaTase::frmNewTulosJaTase(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::frmNewTulosJaTase>()) {
    ui->setupUi(this);
    // mPopup remains only as the account list's context menu through HookPopupMenu, not as a
    // menu-bar entry.
    ui->menubar->removeAction(ui->mPopup->menuAction());
    connectControls();

    // Load.
    AccountListLoading = false;
    // A refused load returns with loaded_ still false, so closeEvent then stores nothing.
    if (!BeginModelWindowLoad(this, *ui)) {
        return;
    }
    // The placeholders go in before the fill; SetCurrentModel on the placeholder connects its
    // rename signal and clears both panes, hiding the model and row controls.
    curModel = placeholderModel();
    curModelRow = placeholderRow();
    FillAccountList();
    BuildModelTree();
    ui->frameRivinTiedot->setEnabled(false);
    ui->frameRivinTiedot->hide();
    SetCurrentModel(curModel);
    // Set last: only a fully loaded window saves or asks on close.
    loaded_ = true;
}

frmNewTulosJaTase::~frmNewTulosJaTase() = default;

void frmNewTulosJaTase::Open() {
    OpenModelWindow<frmNewTulosJaTase>();
}

void frmNewTulosJaTase::SetModelCheckHooks(std::function<void(QWidget*)> checkModels,
                                           std::function<void(QWidget*)> openCheckWindow,
                                           std::function<void(QWidget*)> printChartByModel) {
    checkHooks() = {std::move(checkModels), std::move(openCheckWindow), std::move(printChartByModel)};
}

void frmNewTulosJaTase::connectControls() {
    // Each void handler runs through RunHandler; the save command returns bool and is therefore
    // connected by hand below.
    const auto on = [this](auto* sender, auto signal, void (frmNewTulosJaTase::*handler)()) {
        connect(sender, signal, this,
                [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
    };
    ConnectModelCommands(this, *ui, on);
    on(ui->chkMaSuojattu, &QCheckBox::clicked, &frmNewTulosJaTase::chkMaSuojattu_Click);
    connect(ui->cTallenna, &QPushButton::clicked, this,
            [this] { RunHandler([this] { cTallenna_Click(); }); });
    connect(ui->mTallenna, &QAction::triggered, this, [this] { RunHandler([this] { cTallenna_Click(); }); });

    // The model checks and the chart listing by model come with windows of their own.
    const auto hook = [this](QAction* item, std::function<void(QWidget*)> ModelCheckHooks::*member) {
        // The enabled state is fixed when the window connects, but a trigger reads the hook
        // afresh. A replacement therefore reaches open windows too, and a hook cleared later makes
        // its item do nothing.
        item->setEnabled(static_cast<bool>(checkHooks().*member));
        connect(item, &QAction::triggered, this, [this, member] {
            if (const auto& run = checkHooks().*member) {
                RunHandler([this, &run] { run(this); });
            }
        });
    };
    hook(ui->mTarkistaTilikartta, &ModelCheckHooks::checkModels);
    hook(ui->mAvaaTarkistusikkuna, &ModelCheckHooks::openCheckWindow);
    hook(ui->mTulTililuettelo, &ModelCheckHooks::printChartByModel);

    // displaying_ is set while the window fills these boxes itself, so only typing reaches the
    // records; after close the records are null and typing is ignored.
    connect(ui->tMallinNimi, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!displaying_ && curModel) {
            curModel->setNimi(text);
        }
    });
    connect(ui->tOtsake, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!displaying_ && curModelRow) {
            curModelRow->setTeksti(text);
        }
    });
    SelectAllOnFocus(ui->tMallinNimi);
    SelectAllOnFocus(ui->tOtsake);
    // The filter hands Ctrl+Z in these boxes over to the window (see eventFilter).
    ui->tMallinNimi->installEventFilter(this);
    ui->tOtsake->installEventFilter(this);
    // set is a pointer to a cMalliRivi setter, so each box toggles its own flag of the shown row.
    const auto flag = [this](QCheckBox* box, void (cMalliRivi::*set)(bool)) {
        connect(box, &QCheckBox::toggled, this, [this, set](bool on) {
            if (!displaying_ && curModelRow) {
                ((*curModelRow).*set)(on);
            }
        });
    };
    flag(ui->chkIsLiikevaihto, &cMalliRivi::setIsLiikevaihto);
    flag(ui->chkVoitto, &cMalliRivi::setIsVoitto);
    flag(ui->chkUseEquation, &cMalliRivi::setIsEquation);
    connect(ui->lstTilit, &QListWidget::itemSelectionChanged, this, [this] {
        // AccountListLoading is set while the window marks the list itself, so only the user's
        // clicks reach ApplyAccountSelection.
        if (!AccountListLoading) {
            RunHandler([this] { ApplyAccountSelection(true); });
        }
    });
    HookPopupMenu(ui->lstTilit, ui->mPopup);
    // Both the combo and its line edit are watched for focus loss, which commits a typed
    // income-model name.
    ui->cmbTuloslaskelma->installEventFilter(this);
    ui->cmbTuloslaskelma->lineEdit()->installEventFilter(this);

    ModelTree* tree = ui->tvMalli;
    // Presses arrive at the viewport and keys at the tree itself.
    tree->viewport()->installEventFilter(this);
    tree->installEventFilter(this);
    AttachTree(tree, this, [this] { tvMalli_NodeClick(); }, ui->cAvaaKaikki,
               {ui->frameMalli, ui->frameLasketaan, ui->frameToolbar});
    connect(tree, &QTreeWidget::itemClicked, this, [this, tree](QTreeWidgetItem* node) {
        // std::exchange reads and clears the flag in one step. A press recorded by eventFilter
        // thus yields at most one reload, and only when the click lands on the node that was
        // current at the press.
        if (std::exchange(pressedSelectedNode_, false) && node == tree->currentItem()) {
            RunHandler([this] { tvMalli_NodeClick(); });
        }
    });
}

// ---- Opening and closing ----

void frmNewTulosJaTase::closeEvent(QCloseEvent* event) {
    const std::initializer_list<Record*> held = {curModelRow.get(), curModel.get()};
    // BookGone on either record means nothing can be stored any more: both are emptied and the
    // window closes without trying to save.
    if (loaded_ && std::any_of(held.begin(), held.end(), [](Record* r) { return r && r->BookGone(); })) {
        // Nothing of them can be stored any more: the window closes all the same.
        bool changed = false;
        for (Record* record : held) {
            if (record && !record->IsEmpty()) {
                // changed gathers over both non-empty records, so one notice covers the row and
                // the model.
                changed = changed || record->IsChanged();
                record->setIsEmpty(true);
            }
        }
        if (changed) {
            TellChangesLostWithBook();
        }
        curModelRow.reset();
        curModel.reset();
    } else if (loaded_) {
        bool saved = false;
        // A normal close first stores what is shown; a save that fails leaves the choice to
        // AskToCloseAndLose.
        RunHandler([this, &saved] { saved = cTallenna_Click(); });
        if (!saved) {
            // Told already; the typing stays unless the user lets it go, nothing of it stored.
            if (!AskToCloseAndLose()) {
                event->ignore();
                return;
            }
            // Letting the typing go empties both records, as in the book-gone case.
            curModelRow->setIsEmpty(true);
            curModel->setIsEmpty(true);
        }
        // Row first, model second: each saves itself on release when changed.
        curModelRow.reset();
        curModel.reset();
    }
    // Reached on every accepted close, loaded or not.
    StoreFormPosition(this);
    event->accept();
}

bool frmNewTulosJaTase::eventFilter(QObject* watched, QEvent* event) {
    // Filtering out the override keeps the focused box from claiming Ctrl+Z, so the key goes to
    // the window's own shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        // Ctrl+Z is "Peru" of the model and row, not the typing of one box.
        return IsWindowKey(event, {Qt::Key_Z});
    }
    QTreeWidget* tree = ui->tvMalli;
    if (watched == tree->viewport() && event->type() == QEvent::MouseButtonPress) {
        // Every press in the tree first stores the row and the model shown; a refused save keeps
        // them, and the press goes no further.
        bool saved = false;
        RunHandler([this, &saved] { saved = cTallenna_Click(); });
        // A press on the node already selected changes no node; its click loads it all the same.
        QTreeWidgetItem* hit = tree->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // Set only when the save succeeded and the press hit the current node; itemClicked then
        // reloads that node.
        pressedSelectedNode_ = saved && hit && hit == tree->currentItem();
        // Returning true swallows the press, so a refused save leaves the selection where it is.
        return !saved;
    }
    if (watched == tree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
            key == Qt::Key_Home || key == Qt::Key_End) {
            // Arrow, page, Home and End keys change the current node, so they first store what is
            // shown; a refused save eats the key.
            bool saved = false;
            RunHandler([this, &saved] { saved = cTallenna_Click(); });
            return !saved;
        }
    }
    // isVisible limits this to balance models, the only ones that show the combo.
    if ((watched == ui->cmbTuloslaskelma || watched == ui->cmbTuloslaskelma->lineEdit()) &&
        event->type() == QEvent::FocusOut && ui->cmbTuloslaskelma->isVisible()) {
        // Leaving the combo for another control of the combo itself is no leave.
        QWidget* next = QApplication::focusWidget();
        if (next != ui->cmbTuloslaskelma && next != ui->cmbTuloslaskelma->lineEdit()) {
            RunHandler([this] { cmbTuloslaskelma_LostFocus(); });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- The tree ----

void frmNewTulosJaTase::BuildModelTree() {
    db::Database book = SharedDBC().AvaaDB();
    ui->tvMalli->Build(book);
}

void frmNewTulosJaTase::tvMalli_NodeClick() {
    QTreeWidget* tree = ui->tvMalli;
    QTreeWidgetItem* node = tree->currentItem();
    // An empty tree or no current node leaves both panes as they are.
    if (tree->topLevelItemCount() == 0 || !node) {
        return;
    }
    cMouseCursor busy;
    busy.SetCursor(this, 11);
    // A node reached by the keyboard stores what is shown first, as a press does.
    if (curModel->IsChanged() || curModelRow->IsChanged()) {
        if (!cTallenna_Click()) {
            return;
        }
    }
    const QString key = NodeKey(node);
    // A root node hides the row pane and shows the current model again; curModel is kept rather
    // than replaced.
    if (ui->tvMalli->IsRoot(node)) {
        ui->frameRivinTiedot->setEnabled(false);
        ui->frameRivinTiedot->hide();
        SetCurrentModel(curModel);
        return;
    }
    if (ModelTree::IsModelKey(key)) {
        auto model = std::make_shared<cMalli>();
        model->Read(ModelTree::KeyNumber(key));
        SetCurrentModel(std::move(model));
    } else if (ModelTree::IsRowKey(key)) {
        auto row = std::make_shared<cMalliRivi>();
        row->Read(ModelTree::KeyNumber(key));
        // When the row belongs to another model, that model is read and the placeholder row put in
        // first. SetCurrentModel shows curModelRow again, so without this the old row would appear
        // under the new model before SetCurrentRow replaces it.
        if (!curModel || curModel->id() != row->MalliId()) {
            auto model = std::make_shared<cMalli>();
            model->Read(row->MalliId());
            curModelRow = placeholderRow(); // the row is shown once, below its model
            SetCurrentModel(std::move(model));
        }
        SetCurrentRow(std::move(row));
    }
}

void frmNewTulosJaTase::curModel_NameChanged(qint32 id, const QString& sName, qint16) {
    // Id 0 gives no node key to look up; the type argument is not needed here.
    if (id == 0) {
        return;
    }
    if (QTreeWidgetItem* node = FindNode(ModelTree::ModelKey(id))) {
        node->setText(0, sName);
    }
}

void frmNewTulosJaTase::curModelRow_NameChanged(qint32 id, const QString& sName) {
    if (id == 0) {
        return;
    }
    if (QTreeWidgetItem* node = FindNode(ModelTree::RowKey(id))) {
        node->setText(0, sName);
    }
}

// ---- Drag and drop ----

void frmNewTulosJaTase::DropRow(const QString& draggedKey, const QString& targetKey) {
    ModelTree* tree = ui->tvMalli;
    // CanDrop decides whether the drag may land on the target; if it may not, nothing is stored or
    // moved.
    if (!tree->CanDrop(draggedKey, targetKey)) {
        return;
    }
    cMouseCursor busy;
    busy.SetCursor(this, 11);
    db::Database book = SharedDBC().AvaaDB();
    // The row object shown is stored first and read again afterwards, so that a later save of it
    // cannot write back its old place.
    if (curModelRow->IsChanged()) {
        curModelRow->Save(false);
    }
    const auto hold = tree->HoldSelection();
    QTreeWidgetItem* node = tree->MoveRow(book, draggedKey, targetKey, statements::DropRule::TakeNewSide);
    // A null node means the move did not happen, and the row stays as saved above.
    if (!node) {
        return;
    }
    tree->SelectByCode(node);
    // Only a stored row is read back, so the pane shows its new place and parent.
    if (!curModelRow->IsEmpty() && curModelRow->id() != 0) {
        curModelRow->Read(curModelRow->id());
        DisplayRowDetails();
    }
}

// ---- Current model and row ----

void frmNewTulosJaTase::SetCurrentModel(std::shared_ptr<cMalli> model) {
    // Replacing the model drops every connection from the old one to this window, so renames of a
    // released model no longer touch the tree.
    if (model != curModel) {
        if (curModel) {
            disconnect(curModel.get(), nullptr, this, nullptr);
        }
        curModel = std::move(model);
    }
    // UniqueConnection lets the same model be set again, as the window often does, without a
    // second connection and a doubled rename.
    connect(curModel.get(), &cMalli::NameChanged, this, &frmNewTulosJaTase::curModel_NameChanged,
            Qt::UniqueConnection);
    // The row is shown before the model details, because DisplayModelDetails may flip the
    // protection box and show the row again under the new protection.
    SetCurrentRow(curModelRow);
    DisplayModelDetails();
}

void frmNewTulosJaTase::SetCurrentRow(std::shared_ptr<cMalliRivi> row) {
    if (row != curModelRow) {
        if (curModelRow) {
            disconnect(curModelRow.get(), nullptr, this, nullptr);
        }
        curModelRow = std::move(row);
    }
    connect(curModelRow.get(), &cMalliRivi::NameChanged, this, &frmNewTulosJaTase::curModelRow_NameChanged,
            Qt::UniqueConnection);
    DisplayRowDetails();
}

void frmNewTulosJaTase::DisplayModelDetails() {
    // An empty model hides the model pane and, by passing IncomeStatement, the income-model combo.
    if (curModel->IsEmpty()) {
        ClearModelDetails();
        SetModelControls(false, cMalli::IncomeStatement);
        return;
    }
    SetModelControls(true, curModel->Tyyppi());
    bool protectionChanged = false;
    {
        const QScopedValueRollback guard(displaying_, true);
        ui->tMallinNimi->setText(curModel->Nimi());
        // Compared before setChecked, because setChecked does not emit clicked, so the box's click
        // handler would not otherwise run.
        protectionChanged = ui->chkMaSuojattu->isChecked() != curModel->Suojattu();
        ui->chkMaSuojattu->setChecked(curModel->Suojattu());
    }
    // A changed box runs its click: the row shown under the previous model's protection is shown
    // again, locked or open as this model is.
    if (protectionChanged) {
        chkMaSuojattu_Click();
    }
    EnableModelEditControls(*ui, !curModel->Suojattu());
    FillIncomeModelCombo();
    QComboBox* combo = ui->cmbTuloslaskelma;
    if (combo->count() > 0) {
        // Link 0 finds the blank item; a link to a model no longer listed falls back to that blank
        // item as well.
        const int index = combo->findData(curModel->TulosMaID(), kItemDataRole);
        combo->setCurrentIndex(index >= 0 ? index : 0);
    }
}

void frmNewTulosJaTase::ClearModelDetails() {
    const QScopedValueRollback guard(displaying_, true);
    ui->tMallinNimi->clear();
    ui->chkMaSuojattu->setChecked(false);
    if (ui->cmbTuloslaskelma->count() > 0) {
        ui->cmbTuloslaskelma->setCurrentIndex(0);
    }
}

void frmNewTulosJaTase::SetModelControls(bool shown, qint16 type) {
    // The print's menu item and F7 go with its button: with no model shown there is nothing to
    // print, and a run would book and print an empty statement as if it were the book's.
    if (curModel->IsEmpty()) {
        for (QPushButton* button : {ui->cTallenna, ui->cPoista, ui->cTulosta, ui->cPeru}) {
            button->setEnabled(false);
        }
        ui->mTulosta->setEnabled(false);
    } else {
        ui->cTulosta->setEnabled(true);
        ui->mTulosta->setEnabled(true);
        EnableModelEditControls(*ui, !curModel->Suojattu());
    }
    ui->frameMalli->setEnabled(shown);
    ui->frameMalli->setVisible(shown);
    ui->tMallinNimi->setEnabled(shown);
    ui->chkMaSuojattu->setEnabled(shown);
    // Only a balance model links to an income model, so only then is the combo shown.
    const bool balance = type == cMalli::BalanceSheet;
    ui->lblTuloslaskelma->setEnabled(balance && shown);
    ui->cmbTuloslaskelma->setEnabled(balance && shown);
    ui->lblTuloslaskelma->setVisible(balance && shown);
    ui->cmbTuloslaskelma->setVisible(balance && shown);
}

void frmNewTulosJaTase::FillIncomeModelCombo() {
    QComboBox* combo = ui->cmbTuloslaskelma;
    const QSignalBlocker block(combo);
    combo->clear();
    // The blank item with data 0 comes first, then the income models in table order; callers
    // select by data, not by position.
    combo->addItem(QStringLiteral(" "), 0);
    db::Recordset rs = SharedDBC().AvaaDB().OpenRecordset(
        QStringLiteral("SELECT maID, maNimi FROM ma WHERE maTyyppi = 1"), db::RecordsetType::ForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        // A model without a name is listed too, as one blank: left out, a balance model linked to
        // it would lose the link at its next save.
        const QString name = NzString(rs.Field(1), QString());
        combo->addItem(name.isEmpty() ? QStringLiteral(" ") : name, NzLong(rs.Field(0), 0));
    }
}

void frmNewTulosJaTase::chkMaSuojattu_Click() {
    if (curModel->IsEmpty()) {
        return;
    }
    const bool on = ui->chkMaSuojattu->isChecked();
    curModel->setSuojattu(on);
    // DisplayRowDetails runs SetRowControls again, which reads this box, so the row pane locks or
    // opens at once.
    EnableModelEditControls(*ui, !on);
    DisplayRowDetails();
}

void frmNewTulosJaTase::cmbTuloslaskelma_LostFocus() {
    QComboBox* combo = ui->cmbTuloslaskelma;
    if (curModel->IsEmpty() || combo->count() == 0) {
        return;
    }
    // Example with items " " and "Tulos 2024": a picked item keeps its own text and its data is
    // stored; typed "tu" matches "Tulos 2024" case-insensitively and selects it; emptied text
    // matches the blank item first and stores link 0; text matching nothing beeps and shows the
    // stored link again.
    const QString typed = combo->currentText();
    const int chosen = combo->currentIndex();
    // An item picked from the list shows its own text; anything else was typed.
    if (chosen >= 0 && combo->itemText(chosen) == typed) {
        curModel->setTulosMaID(combo->itemData(chosen, kItemDataRole).toInt());
        return;
    }
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).startsWith(typed, Qt::CaseInsensitive)) {
            combo->setCurrentIndex(i);
            curModel->setTulosMaID(combo->itemData(i, kItemDataRole).toInt());
            return;
        }
    }
    // The stored link stays; the combo shows it again.
    BeepIfEnabled();
    ShowInfo(QStringLiteral("Valitse tuloslaskelmamalli, jolta tilikauden voitto kirjataan."));
    const int stored = combo->findData(curModel->TulosMaID(), kItemDataRole);
    combo->setCurrentIndex(stored >= 0 ? stored : 0);
}

void frmNewTulosJaTase::DisplayRowDetails() {
    if (curModelRow->IsEmpty()) {
        ClearRowDetails();
        SetRowControls(false);
        return;
    }
    SetRowControls(true);
    // displaying_ covers every box filled below, so none of their handlers writes back into the
    // row.
    const QScopedValueRollback guard(displaying_, true);
    ui->tOtsake->setText(curModelRow->Teksti());
    ShowRowAccounts(curModelRow->Tilit());
    ui->chkIsLiikevaihto->setChecked(curModelRow->IsLiikevaihto());
    ui->chkVoitto->setChecked(curModelRow->IsVoitto());
    ui->chkUseEquation->setChecked(curModelRow->IsEquation());
    // With false, the labels of the marked accounts are shown and nothing is stored.
    ApplyAccountSelection(false);
    FillSumRowList(curModelRow->MalliId(), curModel->Tyyppi());
    ShowFormulaText(curModelRow->Kaava());
}

void frmNewTulosJaTase::ClearRowDetails() {
    const QScopedValueRollback guard(displaying_, true);
    ui->tOtsake->clear();
    ShowRowAccounts(QString());
    ui->chkIsLiikevaihto->setChecked(false);
    ui->chkVoitto->setChecked(false);
    ui->lblTilit->clear();
    ui->lblKaava->clear();
}

void frmNewTulosJaTase::SetRowControls(bool shown) {
    ui->frameRivinTiedot->setVisible(shown);
    // The protection is read from the checkbox, so DisplayModelDetails must set the box before any
    // row is shown.
    const bool enabled = shown && !ui->chkMaSuojattu->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->frameRivinTiedot, ui->tOtsake,          ui->lstTilit,          ui->chkIsLiikevaihto,
             ui->chkVoitto,        ui->lblTilit,         ui->lblKaava,          ui->lblOtsaketeksti,
             ui->lblTilitLista,    ui->frameSpecial,     ui->lblSummaRivit,     ui->lblKaavaTeksti,
             ui->lblValitutTilit,  ui->cLowerGroupOrder, ui->cHigherGroupOrder, ui->cMiinusta,
             ui->cPlussaa,         ui->cTyhjennaKaava,   ui->lstSummaRivit,     ui->chkUseEquation}) {
        w->setEnabled(enabled);
    }
}

// ---- Lists ----

void frmNewTulosJaTase::FillAccountList() {
    const QScopedValueRollback guard(AccountListLoading, true);
    db::Database book = SharedDBC().AvaaDB();
    ui->lstTilit->Fill(book);
}

void frmNewTulosJaTase::FillSumRowList(qint32 maID, qint16 type) {
    db::Database book = SharedDBC().AvaaDB();
    kontava::FillSumRowList(ui->lstSummaRivit, book, maID, type);
}

// ---- The account list of a row ----

void frmNewTulosJaTase::ShowRowAccounts(const QString& tilit) {
    // The guard keeps the marks set here from reaching ApplyAccountSelection as a user's change.
    const QScopedValueRollback guard(AccountListLoading, true);
    ui->lblTilit->clear();
    // A stored list that is not fully readable has its readable accounts marked, untold (the model
    // checks report it); the rest stays as stored until the user changes the marks.
    ui->lstTilit->ShowMarks(tilit, SortedMarkList::CurrentMark::FirstInList);
}

void frmNewTulosJaTase::ApplyAccountSelection(bool userChange) {
    QListWidget* list = ui->lstTilit;
    QStringList labels;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        if (item->isSelected()) {
            labels << item->text();
        }
    }
    // One label per line, each line ended: two marked accounts A and B give A, newline, B,
    // newline; no marks give empty text.
    ui->lblTilit->setPlainText(labels.isEmpty() ? QString()
                                                : labels.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    if (curModelRow->IsEmpty()) {
        return;
    }
    // A group with subgroups should hold no accounts. In an open model the user may clear its
    // list, which is stored at once and ends here. A protected model, or a declined question,
    // leaves the marks and goes on below.
    if (!labels.isEmpty() && curModelRow->HasSubGroups()) {
        const QString rule = QStringLiteral(
            "Pääryhmään ei pidä valita tilejä. Valitse tilejä vain alimman tason ryhmiin.\r\n\r\n");
        if (!curModel->Suojattu()) {
            if (prompts().askYesNo(rule + QStringLiteral("Poistetaanko tämän ryhmän tilivalinnat?"))) {
                const QScopedValueRollback guard(AccountListLoading, true);
                curModelRow->setTilit(QString());
                list->clearSelection();
                ui->lblTilit->clear();
                return;
            }
        } else {
            ShowInfo(rule +
                     QStringLiteral("Poista ensin mallin suojaus poistaaksesi tämän ryhmän tilivalinnat."));
        }
    }
    // Only the user's own change is stored: showing a row never rewrites its list.
    if (!userChange || curModel->Suojattu()) {
        return;
    }
    // AccountsFromMarks builds the list text from the marks and the stored list. nullopt shows the
    // stored list and its labels again and leaves the row as it was.
    const std::optional<QString> text = ui->lstTilit->AccountsFromMarks(curModelRow->Tilit());
    if (!text) {
        ShowRowAccounts(curModelRow->Tilit());
        const QScopedValueRollback guard(AccountListLoading, true);
        // The recursive call passes false, so it only redraws the labels and cannot store.
        ApplyAccountSelection(false);
        return;
    }
    curModelRow->setTilit(*text);
}

void frmNewTulosJaTase::mLisaaTili_Click() {
    // A new account is added only for a shown row of an unprotected model.
    if (curModelRow->IsEmpty() || curModel->Suojattu()) {
        return;
    }
    ui->lstTilit->AddNewAccount(this);
}

// ---- The formula ----

void frmNewTulosJaTase::ShowFormulaText(const QString& kaava) {
    db::Database book = SharedDBC().AvaaDB();
    ui->lblKaava->setText(statements::FormulaDisplayText(book, kaava));
    ui->lblKaava->setCursorPosition(0);
}

void frmNewTulosJaTase::AppendFormulaTerm(const QChar& sign) {
    if (!curModelRow->IsEmpty()) {
        // When FormulaWithTerm gives nullopt the formula is left as it was, but its text is shown
        // again all the same.
        if (const std::optional<QString> kaava =
                FormulaWithTerm(ui->lstSummaRivit, curModelRow->Kaava(), sign)) {
            curModelRow->setKaava(*kaava);
        }
    }
    ShowFormulaText(curModelRow->Kaava());
}

void frmNewTulosJaTase::cPlussaa_Click() {
    AppendFormulaTerm(QLatin1Char('+'));
}

void frmNewTulosJaTase::cMiinusta_Click() {
    AppendFormulaTerm(QLatin1Char('-'));
}

void frmNewTulosJaTase::cTyhjennaKaava_Click() {
    // There is no emptiness or protection check here: SetRowControls disables this button in both
    // cases.
    curModelRow->setKaava(QString());
    ShowFormulaText(QString());
}

// ---- Row order ----

void frmNewTulosJaTase::cHigherGroupOrder_Click() {
    db::Database book = SharedDBC().AvaaDB();
    // A move the order cannot take beeps; the branch is refreshed either way.
    if (!statements::MoveRowDown(book, *curModelRow)) {
        BeepIfEnabled();
    }
    RefreshBranch();
}

void frmNewTulosJaTase::cLowerGroupOrder_Click() {
    db::Database book = SharedDBC().AvaaDB();
    if (!statements::MoveRowUp(book, *curModelRow)) {
        BeepIfEnabled();
    }
    RefreshBranch();
}

void frmNewTulosJaTase::RefreshBranch() {
    // An empty or unsaved row has no branch to refresh.
    if (curModelRow->IsEmpty() || curModelRow->id() == 0) {
        return;
    }
    // The branch is that of the row shown, whatever node is selected; other models stay as they are.
    db::Database book = SharedDBC().AvaaDB();
    ui->tvMalli->RefreshBranch(book, curModelRow->id(), curModelRow->MalliId());
}

// ---- Commands ----

void frmNewTulosJaTase::cUusi_Click() {
    // NodeToAddTo decides the parent; null means nothing can be added there.
    QTreeWidgetItem* p = ui->tvMalli->NodeToAddTo();
    if (!p) {
        return;
    }
    // The shown row and model are stored first, since the new records replace them below.
    if (!cTallenna_Click()) {
        return;
    }
    cMouseCursor busy;
    busy.SetCursor(this, 11);
    const auto hold = ui->tvMalli->HoldSelection();
    const QString key = NodeKey(p);
    p->setExpanded(true);
    bool madeModel = false;
    // A balance-sheet model's two main groups; the first is selected and shown.
    const auto addMainGroups = [this](cMalli& model, QTreeWidgetItem* modelNode) {
        auto first = model.AddModelRow(QStringLiteral("Vastaavaa"), 0, kDebitSide);
        QTreeWidgetItem* node =
            ui->tvMalli->AddNode(modelNode, ModelTree::RowKey(first->id()), first->Teksti());
        auto second = model.AddModelRow(QStringLiteral("Vastattavaa"), 1, kCreditSide);
        ui->tvMalli->AddNode(modelNode, ModelTree::RowKey(second->id()), second->Teksti());
        ui->tvMalli->SelectByCode(node);
        SetCurrentRow(first);
    };
    if (ui->tvMalli->IsRoot(p)) {
        const bool balance = p == BalanceRoot();
        auto model = std::make_shared<cMalli>();
        model->setTyyppi(balance ? cMalli::BalanceSheet : cMalli::IncomeStatement);
        model->setNimi(balance ? QStringLiteral("Uusi tasemalli")
                               : QStringLiteral("Uusi tuloslaskelmamalli"));
        // Saved before its node is made, because the node key is built from its id.
        model->Save(true);
        QTreeWidgetItem* node = ui->tvMalli->AddNode(p, ModelTree::ModelKey(model->id()), model->Nimi());
        node->setExpanded(true);
        ui->tvMalli->SelectByCode(node);
        SetCurrentModel(model);
        madeModel = true;
        if (balance) {
            addMainGroups(*model, node);
        }
    } else if (ModelTree::IsRowKey(key)) {
        // Under a row node the new row is a child of the shown row, with group order 0 and an
        // empty side, then the default group order.
        auto row = curModelRow->AddModelRow(QStringLiteral("Uusi rivi"), 0, QString());
        row->SetDefaultGroupOrder();
        row->Save(false);
        QTreeWidgetItem* node = ui->tvMalli->AddNode(p, ModelTree::RowKey(row->id()), row->Teksti());
        ui->tvMalli->SelectByCode(node);
        SetCurrentRow(row);
    } else if (ModelTree::IsModelKey(key)) {
        // A balance model node gets another pair of main groups; an income model gets a plain row
        // on the credit side.
        if (p->parent() == BalanceRoot()) {
            addMainGroups(*curModel, p);
        } else {
            auto row = curModel->AddModelRow(QStringLiteral("Uusi rivi"), 0, kCreditSide);
            row->SetDefaultGroupOrder();
            row->Save(false);
            QTreeWidgetItem* node = ui->tvMalli->AddNode(p, ModelTree::RowKey(row->id()), row->Teksti());
            ui->tvMalli->SelectByCode(node);
            SetCurrentRow(row);
        }
    }
    // Focus goes to the name of a new model or the caption of a new row, selected for typing over.
    QLineEdit* box = madeModel ? ui->tMallinNimi : ui->tOtsake;
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

bool frmNewTulosJaTase::cTallenna_Click() {
    cMouseCursor busy;
    busy.SetCursor(this, 11);
    // Null only after closeEvent has released both records; then there is nothing to store.
    if (!curModel || !curModelRow) {
        return true;
    }
    if (ui->cmbTuloslaskelma->isVisible()) {
        // A typed income-model name is committed before the model is saved, since focus may not
        // have left the combo yet.
        cmbTuloslaskelma_LostFocus();
    }
    curModelRow->Save(false);
    curModel->Save(false);
    return true;
}

void frmNewTulosJaTase::cPoista_Click() {
    const std::optional<ModelTree::DeleteChoice> chosen = ui->tvMalli->NodeToDelete();
    if (!chosen) {
        return;
    }
    const auto& [node, key, question] = *chosen;
    // A group with subgroups is refused before any question is asked.
    if (ModelTree::IsRowKey(key) && curModelRow->HasSubGroups()) {
        ShowInfo(
            QStringLiteral("Ryhmää, jolla on alaryhmiä, ei voi poistaa.\r\n\r\nPoista ensin poistettavan "
                           "ryhmän alaryhmät."));
        return;
    }
    if (!prompts().askYesNo(question)) {
        return;
    }
    if (ModelTree::IsRowKey(key)) {
        curModelRow->Delete();
        // Setting the same record again redraws the panes for it after the delete.
        SetCurrentRow(curModelRow);
    } else {
        // Deleting a model also deletes the shown row first when that row belongs to the model.
        if (curModelRow->MalliId() == curModel->id()) {
            curModelRow->Delete();
        }
        curModel->Delete();
        SetCurrentModel(curModel);
    }
    const auto hold = ui->tvMalli->HoldSelection();
    // Deleting the item removes the node and its children from the tree; nothing is left selected
    // afterwards.
    delete node;
    ui->tvMalli->setCurrentItem(nullptr);
    ui->tvMalli->clearSelection();
}

void frmNewTulosJaTase::cSelaa_Click() {
    // A failing rebuild leaves the tree as it was (it is read before it is touched); the command
    // passes its errors over to the log.
    try {
        BuildModelTree();
    } catch (...) {
        LogFailure("rebuilding the model tree");
    }
    ui->tvMalli->setFocus(Qt::OtherFocusReason);
    // The node of what is shown is selected and loaded again, as the arrow keys would.
    QTreeWidgetItem* node = nullptr;
    // Order of preference: the shown row's node, then the shown model's, then the income root.
    if (!curModelRow->IsEmpty() && curModelRow->id() != 0) {
        node = FindNode(ModelTree::RowKey(curModelRow->id()));
    }
    if (!node && !curModel->IsEmpty() && curModel->id() != 0) {
        node = FindNode(ModelTree::ModelKey(curModel->id()));
    }
    if (!node) {
        node = IncomeRoot();
    }
    ui->tvMalli->SelectByCode(node);
    try {
        // tvMalli_NodeClick reads the chosen node's records again, storing pending changes first.
        tvMalli_NodeClick();
    } catch (...) {
        LogFailure("showing the chosen node again");
    }
}

void frmNewTulosJaTase::cPeru_Click() {
    cMouseCursor busy;
    busy.SetCursor(this, 11);
    // Nothing is left pending, so that a row or model deleted meanwhile no longer holds the
    // window's saves and its closing.
    curModelRow->DropChanges();
    curModel->DropChanges();
    DisplayModelDetails();
    DisplayRowDetails();
    // The nodes show the names as they are again.
    curModel_NameChanged(curModel->id(), curModel->Nimi(), curModel->Tyyppi());
    curModelRow_NameChanged(curModelRow->id(), curModelRow->Teksti());
}

void frmNewTulosJaTase::cAvaaKaikki_Click() {
    QTreeWidget* tree = ui->tvMalli;
    // The tree is hidden while it is rebuilt and fully expanded, and shown again whether or not
    // that failed.
    tree->hide();
    // An error ends the command without a message (the log keeps it); the tree shows again in any case.
    try {
        cSelaa_Click();
        tree->expandAll();
    } catch (...) {
        LogFailure("opening the whole model tree");
    }
    tree->show();
    tree->setFocus(Qt::OtherFocusReason);
}

} // namespace kontava
