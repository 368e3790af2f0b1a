#include "statements/ui/frmNewTulosJaTase.h"

#include "accounts/ui/frmLisaaTili.h"
#include "accounts/ui/window_support.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/recordset.h"
#include "platform/prompts/prompts.h"
#include "platform/widgets/window_registry.h"
#include "shell/dbc.h"
#include "shell/dialogs/form_position.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/helpers.h"
#include "shell/settings.h"
#include "statements/model_editing.h"
#include "statements/model_encoding.h"
#include "statements/ui/model_check_commands.h"
#include "statements/ui/model_tree.h"
#include "ui_frmNewTulosJaTase.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSet>
#include <QTimer>
#include <QTreeWidgetItemIterator>

namespace kontava {

namespace {

constexpr int kKeyRole = Qt::UserRole;
// mrTilit and mrKaava hold at most 255 characters; a longer text would be cut mid-term.
constexpr int kListLimit = 255;

struct ModelCheckHooks {
    std::function<void(QWidget*)> checkModels;
    std::function<void(QWidget*)> openCheckWindow;
    std::function<void(QWidget*)> printChartByModel;
};

ModelCheckHooks& checkHooks() {
    static ModelCheckHooks hooks{&mTarkistaTilikartta_Click, &mAvaaTarkistusikkuna_Click,
                                 &mTulTililuettelo_Click};
    return hooks;
}

qint32 keyNumber(const QString& key) {
    return key.mid(2).toInt();
}

bool isModelKey(const QString& key) {
    return key.startsWith(QLatin1String("ma"));
}

bool isRowKey(const QString& key) {
    return key.startsWith(QLatin1String("mr"));
}

std::shared_ptr<cMalli> placeholderModel() {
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
    designWidth_ = width();
    designHeight_ = height();
    ui->menubar->removeAction(ui->mPopup->menuAction());
    connectControls();

    // Load.
    AccountListLoading = false;
    ui->pBar->setValue(0);
    ui->frameLasketaan->hide();
    LoadFormPosition(this);
    const QString path = Settings().DatabasePath;
    if (path.isEmpty() || path.compare(QLatin1String("unknown"), Qt::CaseInsensitive) == 0) {
        ShowInfo(QStringLiteral("Tarkista tietokanta asetukset asetusikkunasta!"));
        return;
    }
    curModel = placeholderModel();
    curModelRow = placeholderRow();
    FillAccountList();
    BuildModelTree();
    ui->frameRivinTiedot->setEnabled(false);
    ui->frameRivinTiedot->hide();
    SetCurrentModel(curModel);
    loaded_ = true;
}

frmNewTulosJaTase::~frmNewTulosJaTase() = default;

void frmNewTulosJaTase::Open() {
    RunHandler([] {
        frmNewTulosJaTase& window = WindowRegistry::instance<frmNewTulosJaTase>();
        if (!window.IsLoaded()) {
            // Unloaded during its load.
            window.close();
            return;
        }
        WindowRegistry::bringForward(window);
    });
}

void frmNewTulosJaTase::SetModelCheckHooks(std::function<void(QWidget*)> checkModels,
                                           std::function<void(QWidget*)> openCheckWindow,
                                           std::function<void(QWidget*)> printChartByModel) {
    checkHooks() = {std::move(checkModels), std::move(openCheckWindow), std::move(printChartByModel)};
}

void frmNewTulosJaTase::connectControls() {
    const auto on = [this](auto* sender, auto signal, void (frmNewTulosJaTase::*handler)()) {
        connect(sender, signal, this,
                [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
    };
    on(ui->cUusi, &QPushButton::clicked, &frmNewTulosJaTase::cUusi_Click);
    on(ui->mUusi, &QAction::triggered, &frmNewTulosJaTase::cUusi_Click);
    connect(ui->cTallenna, &QPushButton::clicked, this,
            [this] { RunHandler([this] { cTallenna_Click(); }); });
    connect(ui->mTallenna, &QAction::triggered, this, [this] { RunHandler([this] { cTallenna_Click(); }); });
    on(ui->cPoista, &QPushButton::clicked, &frmNewTulosJaTase::cPoista_Click);
    on(ui->mPoista, &QAction::triggered, &frmNewTulosJaTase::cPoista_Click);
    on(ui->cSelaa, &QPushButton::clicked, &frmNewTulosJaTase::cSelaa_Click);
    on(ui->mSelaa, &QAction::triggered, &frmNewTulosJaTase::cSelaa_Click);
    on(ui->cPeru, &QPushButton::clicked, &frmNewTulosJaTase::cPeru_Click);
    on(ui->mPeru, &QAction::triggered, &frmNewTulosJaTase::cPeru_Click);
    on(ui->cTulosta, &QPushButton::clicked, &frmNewTulosJaTase::cTulosta_Click);
    on(ui->mTulosta, &QAction::triggered, &frmNewTulosJaTase::cTulosta_Click);
    connect(ui->cSulje, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->mSulje, &QAction::triggered, this, &QWidget::close);
    on(ui->cAvaaKaikki, &QPushButton::clicked, &frmNewTulosJaTase::cAvaaKaikki_Click);
    on(ui->mLisaaTili, &QAction::triggered, &frmNewTulosJaTase::mLisaaTili_Click);
    on(ui->cPlussaa, &QPushButton::clicked, &frmNewTulosJaTase::cPlussaa_Click);
    on(ui->cMiinusta, &QPushButton::clicked, &frmNewTulosJaTase::cMiinusta_Click);
    on(ui->cTyhjennaKaava, &QPushButton::clicked, &frmNewTulosJaTase::cTyhjennaKaava_Click);
    on(ui->cHigherGroupOrder, &QPushButton::clicked, &frmNewTulosJaTase::cHigherGroupOrder_Click);
    on(ui->cLowerGroupOrder, &QPushButton::clicked, &frmNewTulosJaTase::cLowerGroupOrder_Click);
    on(ui->chkMaSuojattu, &QCheckBox::clicked, &frmNewTulosJaTase::chkMaSuojattu_Click);

    // The model checks and the chart listing by model come with windows of their own.
    const auto hook = [this](QAction* item, std::function<void(QWidget*)> ModelCheckHooks::*member) {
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
        if (!AccountListLoading) {
            RunHandler([this] { ApplyAccountSelection(true); });
        }
    });
    HookPopupMenu(ui->lstTilit, ui->mPopup);
    ui->cmbTuloslaskelma->installEventFilter(this);
    ui->cmbTuloslaskelma->lineEdit()->installEventFilter(this);

    auto* tree = static_cast<ModelTree*>(ui->tvMalli);
    tree->viewport()->installEventFilter(this);
    tree->installEventFilter(this);
    connect(tree, &QTreeWidget::currentItemChanged, this, [this] {
        if (!selectingByCode_) {
            RunHandler([this] { tvMalli_NodeClick(); });
        }
    });
    tree->onStartDrag = [this] {
        bool go = false;
        RunHandler([this, &go] { go = tvMalli_OLEStartDrag(); });
        return go;
    };
    tree->onDragOver = [this](const QPoint& pos) { tvMalli_OLEDragOver(pos); };
    // The drop is applied once the drag has ended: its messages must not open inside the drag.
    tree->onDrop = [this] {
        const QString dragged = dragKey_;
        const QString target = dropTargetKey_;
        QTimer::singleShot(0, this, [this, dragged, target] {
            RunHandler([this, &dragged, &target] { DropRow(dragged, target); });
        });
    };
    tree->onCompleteDrag = [this] { tvMalli_OLECompleteDrag(); };
}

// ---- Opening, closing, sizing ----

void frmNewTulosJaTase::closeEvent(QCloseEvent* event) {
    if (loaded_) {
        // A name that would be refused stays unsaved: the window stays open with it.
        bool saved = false;
        RunHandler([this, &saved] { saved = cTallenna_Click(); });
        if (!saved) {
            event->ignore();
            return;
        }
        // Row first, model second: each saves itself on release when changed.
        curModelRow.reset();
        curModel.reset();
    }
    StoreFormPosition(this);
    event->accept();
}

void frmNewTulosJaTase::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (designWidth_ == 0) {
        return;
    }
    // Below the design size everything keeps its place; above it the tree and the expand
    // button grow and the right-hand panels move right.
    const int d = std::max(0, width() - designWidth_);
    const int e = std::max(0, height() - designHeight_);
    ui->tvMalli->resize(236 + d, 566 + e);
    ui->cAvaaKaikki->setGeometry(4, 574 + e, 236 + d, ui->cAvaaKaikki->height());
    ui->frameMalli->move(244 + d, ui->frameMalli->y());
    ui->frameLasketaan->move(244 + d, ui->frameLasketaan->y());
    ui->frameToolbar->move(244 + d, ui->frameToolbar->y());
}

bool frmNewTulosJaTase::eventFilter(QObject* watched, QEvent* event) {
    QTreeWidget* tree = ui->tvMalli;
    if (watched == tree->viewport() && event->type() == QEvent::MouseButtonPress) {
        // Every press in the tree first stores the row and the model shown; a refused save keeps
        // them, and the press goes no further.
        bool saved = false;
        RunHandler([this, &saved] { saved = cTallenna_Click(); });
        return !saved;
    }
    if (watched == tree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
            key == Qt::Key_Home || key == Qt::Key_End) {
            bool saved = false;
            RunHandler([this, &saved] { saved = cTallenna_Click(); });
            return !saved;
        }
    }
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

QString frmNewTulosJaTase::NodeKey(const QTreeWidgetItem* node) {
    return node ? node->data(0, kKeyRole).toString() : QString();
}

QTreeWidgetItem* frmNewTulosJaTase::FindNode(const QString& key) const {
    if (key.isEmpty()) {
        return nullptr;
    }
    for (QTreeWidgetItemIterator it(ui->tvMalli); *it; ++it) {
        if (NodeKey(*it) == key) {
            return *it;
        }
    }
    return nullptr;
}

QTreeWidgetItem* frmNewTulosJaTase::AddNode(QTreeWidgetItem* parent, const QString& key,
                                            const QString& text) {
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ui->tvMalli);
    node->setText(0, text);
    node->setData(0, kKeyRole, key);
    return node;
}

namespace {
void addRowTree(QTreeWidgetItem* parent, const std::vector<statements::ModelRowNode>& rows) {
    for (const statements::ModelRowNode& row : rows) {
        auto* node = new QTreeWidgetItem(parent);
        node->setText(0, row.text);
        node->setData(0, kKeyRole, QStringLiteral("mr") + QString::number(row.id));
        addRowTree(node, row.children);
    }
}
} // namespace

void frmNewTulosJaTase::AddRowNodes(QTreeWidgetItem* parent, qint32 maID, qint32 parentRowId) {
    db::Database book = SharedDBC().AvaaDB();
    addRowTree(parent, statements::ReadRowChildren(book, maID, parentRowId));
}

void frmNewTulosJaTase::BuildModelTree() {
    db::Database book = SharedDBC().AvaaDB();
    // Read before the tree is touched: a failing read leaves the tree as it was.
    const std::vector<statements::ModelTreeEntry> models = statements::ReadModelTree(book);
    const QScopedValueRollback guard(selectingByCode_, true);
    QTreeWidget* tree = ui->tvMalli;
    tree->setUpdatesEnabled(false);
    tree->clear();
    incomeRoot_ = AddNode(nullptr, QString(), QStringLiteral("Tuloslaskelma"));
    balanceRoot_ = AddNode(nullptr, QString(), QStringLiteral("Tase"));
    for (const statements::ModelTreeEntry& model : models) {
        QTreeWidgetItem* node = AddNode(model.type == cMalli::IncomeStatement ? incomeRoot_ : balanceRoot_,
                                        QStringLiteral("ma") + QString::number(model.id), model.name);
        addRowTree(node, model.rows);
    }
    tree->setUpdatesEnabled(true);
}

void frmNewTulosJaTase::SelectNodeByCode(QTreeWidgetItem* node) {
    const QScopedValueRollback guard(selectingByCode_, true);
    ui->tvMalli->setCurrentItem(node);
}

void frmNewTulosJaTase::tvMalli_NodeClick() {
    QTreeWidget* tree = ui->tvMalli;
    QTreeWidgetItem* node = tree->currentItem();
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
    if (node == incomeRoot_ || node == balanceRoot_) {
        ui->frameRivinTiedot->setEnabled(false);
        ui->frameRivinTiedot->hide();
        SetCurrentModel(curModel);
        return;
    }
    if (isModelKey(key)) {
        auto model = std::make_shared<cMalli>();
        model->Read(keyNumber(key));
        SetCurrentModel(std::move(model));
    } else if (isRowKey(key)) {
        auto row = std::make_shared<cMalliRivi>();
        row->Read(keyNumber(key));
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
    if (id == 0) {
        return;
    }
    if (QTreeWidgetItem* node = FindNode(QStringLiteral("ma") + QString::number(id))) {
        node->setText(0, sName);
    }
}

void frmNewTulosJaTase::curModelRow_NameChanged(qint32 id, const QString& sName) {
    if (id == 0) {
        return;
    }
    if (QTreeWidgetItem* node = FindNode(QStringLiteral("mr") + QString::number(id))) {
        node->setText(0, sName);
    }
}

// ---- Drag and drop ----

bool frmNewTulosJaTase::tvMalli_OLEStartDrag() {
    QTreeWidgetItem* node = ui->tvMalli->currentItem();
    dragKey_.clear();
    if (!node) {
        return false;
    }
    if (node == incomeRoot_ || node == balanceRoot_) {
        ShowInfo(QStringLiteral("Et voi siirtää pääryhmiä!"));
        return false;
    }
    const QString key = NodeKey(node);
    if (isModelKey(key)) {
        ShowInfo(QStringLiteral("Et voi siirtää kokonaista mallia!"));
        return false;
    }
    dragKey_ = key;
    return true;
}

void frmNewTulosJaTase::tvMalli_OLEDragOver(const QPoint& viewportPos) {
    if (dragKey_.isEmpty()) {
        return;
    }
    QTreeWidgetItem* node = ui->tvMalli->itemAt(viewportPos);
    const QString key = NodeKey(node);
    if (!node || !(isModelKey(key) || isRowKey(key))) {
        return;
    }
    if (QTreeWidgetItem* previous = FindNode(dropTargetKey_)) {
        previous->setBackground(0, QBrush());
    }
    dropTargetKey_ = key;
    node->setBackground(0, palette().highlight());
}

QTreeWidgetItem* frmNewTulosJaTase::DropHighlight() const {
    return FindNode(dropTargetKey_);
}

void frmNewTulosJaTase::tvMalli_OLEDragDrop() {
    DropRow(dragKey_, dropTargetKey_);
}

void frmNewTulosJaTase::DropRow(const QString& draggedKey, const QString& targetKey) {
    QTreeWidgetItem* target = FindNode(targetKey);
    if (!target || draggedKey.isEmpty() || targetKey == draggedKey) {
        return;
    }
    const qint32 rNo = keyNumber(draggedKey);
    const qint32 tNo = keyNumber(targetKey);
    cMouseCursor busy;
    busy.SetCursor(this, 11);
    db::Database book = SharedDBC().AvaaDB();
    // The row object shown is stored first and read again afterwards, so that a later save of it
    // cannot write back its old place.
    if (curModelRow->IsChanged()) {
        curModelRow->Save(false);
    }
    const QString refused = isRowKey(targetKey) ? statements::MoveRowTo(book, rNo, 0, tNo)
                                                : statements::MoveRowTo(book, rNo, tNo, 0);
    if (!refused.isEmpty()) {
        BeepIfEnabled();
        ShowInfo(refused);
        return;
    }
    const QScopedValueRollback guard(selectingByCode_, true);
    delete FindNode(draggedKey);
    target = FindNode(targetKey);
    if (!target) {
        return;
    }
    cMalliRivi moved;
    moved.Read(rNo);
    QTreeWidgetItem* node = AddNode(target, draggedKey, moved.Teksti());
    AddRowNodes(node, moved.MalliId(), rNo);
    target->setExpanded(true);
    node->setExpanded(true);
    SelectNodeByCode(node);
    if (!curModelRow->IsEmpty() && curModelRow->id() != 0) {
        curModelRow->Read(curModelRow->id());
        DisplayRowDetails();
    }
}

void frmNewTulosJaTase::tvMalli_OLECompleteDrag() {
    if (QTreeWidgetItem* node = FindNode(dropTargetKey_)) {
        node->setBackground(0, QBrush());
    }
    dropTargetKey_.clear();
    dragKey_.clear();
}

// ---- Current model and row ----

void frmNewTulosJaTase::SetCurrentModel(std::shared_ptr<cMalli> model) {
    if (model != curModel) {
        if (curModel) {
            disconnect(curModel.get(), nullptr, this, nullptr);
        }
        curModel = std::move(model);
    }
    connect(curModel.get(), &cMalli::NameChanged, this, &frmNewTulosJaTase::curModel_NameChanged,
            Qt::UniqueConnection);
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
    if (curModel->IsEmpty()) {
        ClearModelDetails();
        SetModelControls(false, cMalli::IncomeStatement);
        return;
    }
    SetModelControls(true, curModel->Tyyppi());
    {
        const QScopedValueRollback guard(displaying_, true);
        ui->tMallinNimi->setText(curModel->Nimi());
        ui->chkMaSuojattu->setChecked(curModel->Suojattu());
    }
    EnableEditControls(!curModel->Suojattu());
    FillIncomeModelCombo();
    QComboBox* combo = ui->cmbTuloslaskelma;
    if (combo->count() > 0) {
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
    if (curModel->IsEmpty()) {
        for (QPushButton* button : {ui->cTallenna, ui->cPoista, ui->cTulosta, ui->cPeru}) {
            button->setEnabled(false);
        }
        ui->mTulosta->setEnabled(false);
    } else {
        ui->cTulosta->setEnabled(true);
        ui->mTulosta->setEnabled(true);
        EnableEditControls(!curModel->Suojattu());
    }
    ui->frameMalli->setEnabled(shown);
    ui->frameMalli->setVisible(shown);
    ui->tMallinNimi->setEnabled(shown);
    ui->chkMaSuojattu->setEnabled(shown);
    const bool balance = type == cMalli::BalanceSheet;
    ui->lblTuloslaskelma->setEnabled(balance && shown);
    ui->cmbTuloslaskelma->setEnabled(balance && shown);
    ui->lblTuloslaskelma->setVisible(balance && shown);
    ui->cmbTuloslaskelma->setVisible(balance && shown);
}

void frmNewTulosJaTase::EnableEditControls(bool enabled) {
    ui->frameRivinTiedot->setEnabled(enabled);
    for (QPushButton* button : {ui->cUusi, ui->cPeru, ui->cTallenna, ui->cPoista}) {
        button->setEnabled(enabled);
    }
    for (QAction* item : {ui->mUusi, ui->mPeru, ui->mPoista, ui->mTallenna}) {
        item->setEnabled(enabled);
    }
}

void frmNewTulosJaTase::FillIncomeModelCombo() {
    QComboBox* combo = ui->cmbTuloslaskelma;
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItem(QStringLiteral(" "), 0);
    db::Recordset rs = SharedDBC().AvaaDB().OpenRecordset(
        QStringLiteral("SELECT maID, maNimi FROM ma WHERE maTyyppi = 1 ORDER BY maNimi, maID"),
        db::RecordsetType::ForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString name = NzString(rs.Field(1), QString());
        if (!name.isEmpty()) {
            combo->addItem(name, NzLong(rs.Field(0), 0));
        }
    }
}

void frmNewTulosJaTase::chkMaSuojattu_Click() {
    if (curModel->IsEmpty()) {
        return;
    }
    const bool on = ui->chkMaSuojattu->isChecked();
    curModel->setSuojattu(on);
    EnableEditControls(!on);
    DisplayRowDetails();
}

void frmNewTulosJaTase::cmbTuloslaskelma_LostFocus() {
    QComboBox* combo = ui->cmbTuloslaskelma;
    if (curModel->IsEmpty() || combo->count() == 0) {
        return;
    }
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
    const QScopedValueRollback guard(displaying_, true);
    ui->tOtsake->setText(curModelRow->Teksti());
    ShowRowAccounts(curModelRow->Tilit());
    ui->chkIsLiikevaihto->setChecked(curModelRow->IsLiikevaihto());
    ui->chkVoitto->setChecked(curModelRow->IsVoitto());
    ui->chkUseEquation->setChecked(curModelRow->IsEquation());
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
    auto* list = static_cast<SortedMarkList*>(ui->lstTilit);
    const QScopedValueRollback guard(AccountListLoading, true);
    list->setUpdatesEnabled(false);
    list->clear();
    list->addSorted(QStringLiteral("[Ei tilejä]"), -1);
    db::Recordset rs = SharedDBC().AvaaDB().OpenRecordset(
        QStringLiteral("SELECT tlID, tlNumero, tlNimi FROM tl ORDER BY tlNumero"),
        db::RecordsetType::ForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        list->addSorted(QString::number(NzLong(rs.Field(1), 0)) + QLatin1Char(' ') +
                            NzString(rs.Field(2), QString()),
                        NzLong(rs.Field(0), 0));
    }
    list->setUpdatesEnabled(true);
}

void frmNewTulosJaTase::FillSumRowList(qint32 maID, qint16 type) {
    QListWidget* list = ui->lstSummaRivit;
    list->clear();
    auto add = [list](const QString& text, qint32 data) {
        auto* item = new QListWidgetItem(text, list);
        item->setData(kItemDataRole, data);
    };
    add(QStringLiteral("[Ei rivejä]"), -1);
    db::Database book = SharedDBC().AvaaDB();
    if (type == cMalli::BalanceSheet) {
        db::Recordset rs = book.OpenRecordset(
            QStringLiteral(
                "SELECT maID, maNimi FROM ma, mr WHERE mrmaID = maID AND mrIsVoitto = True ORDER BY mrID"),
            db::RecordsetType::ForwardOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            add(NzString(rs.Field(1), QString()) + QStringLiteral(" : [Voitto / Tappio]"),
                -NzLong(rs.Field(0), 0));
        }
    }
    db::Recordset rs = book.OpenRecordset(
        QStringLiteral("SELECT mrID, mrTeksti FROM mr WHERE mrmaID = ? ORDER BY mrTeksti, mrID"),
        db::RecordsetType::ForwardOnly, {maID});
    for (; !rs.Eof(); rs.MoveNext()) {
        add(NzString(rs.Field(1), QString()), NzLong(rs.Field(0), 0));
    }
}

// ---- The account list of a row ----

void frmNewTulosJaTase::ShowRowAccounts(const QString& tilit) {
    QListWidget* list = ui->lstTilit;
    const QScopedValueRollback guard(AccountListLoading, true);
    ui->lblTilit->clear();
    list->clearSelection();
    if (tilit.trimmed().isEmpty()) {
        if (list->count() > 0) {
            list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        }
        return;
    }
    const statements::AccountList accounts = statements::ParseAccountList(tilit);
    const QSet<qint32> wanted(accounts.ids.begin(), accounts.ids.end());
    list->setUpdatesEnabled(false);
    QListWidgetItem* first = nullptr;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        if (wanted.contains(item->data(kItemDataRole).toInt())) {
            item->setSelected(true);
            if (!first) {
                first = item;
            }
        }
    }
    if (first) {
        list->setCurrentItem(first, QItemSelectionModel::NoUpdate);
    }
    list->setUpdatesEnabled(true);
    if (!accounts.ok()) {
        // The row's stored list is not fully readable: the readable accounts are marked, the rest
        // stays as stored until the user changes the marks.
        ShowInfo(accounts.error);
    }
}

void frmNewTulosJaTase::ApplyAccountSelection(bool userChange) {
    QListWidget* list = ui->lstTilit;
    QStringList labels;
    QList<qint32> marked;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        if (item->isSelected()) {
            labels << item->text();
            marked << item->data(kItemDataRole).toInt();
        }
    }
    ui->lblTilit->setPlainText(labels.isEmpty() ? QString()
                                                : labels.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    if (curModelRow->IsEmpty()) {
        return;
    }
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
    // Accounts of the stored list that the list box does not hold (added elsewhere since the
    // window loaded) stay with the row.
    QSet<qint32> shown;
    for (int i = 0; i < list->count(); ++i) {
        shown.insert(list->item(i)->data(kItemDataRole).toInt());
    }
    std::vector<qint32> ids(marked.begin(), marked.end());
    for (const qint32 id : statements::ParseAccountList(curModelRow->Tilit()).ids) {
        if (!shown.contains(id) && std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(id);
        }
    }
    const QString text = statements::FormatAccountList(ids);
    if (text.size() > kListLimit) {
        ShowInfo(QStringLiteral("Rivin tililuettelo ei mahdu %1 merkkiin: valitse riville vähemmän tilejä.")
                     .arg(kListLimit));
        ShowRowAccounts(curModelRow->Tilit());
        const QScopedValueRollback guard(AccountListLoading, true);
        ApplyAccountSelection(false);
        return;
    }
    curModelRow->setTilit(text);
}

void frmNewTulosJaTase::mLisaaTili_Click() {
    if (curModelRow->IsEmpty() || curModel->Suojattu()) {
        return;
    }
    frmLisaaTili dialog(this);
    dialog.ShowModal();
    if (dialog.Cancelled) {
        return;
    }
    QListWidgetItem* item =
        static_cast<SortedMarkList*>(ui->lstTilit)
            ->addSorted(dialog.NewtlNumero + QLatin1Char(' ') + dialog.NewtlNimi, dialog.NewtlID);
    // Marking it is the user's change of the row's accounts.
    item->setSelected(true);
}

// ---- The formula ----

void frmNewTulosJaTase::ShowFormulaText(const QString& kaava) {
    db::Database book = SharedDBC().AvaaDB();
    ui->lblKaava->setText(statements::FormulaDisplayText(book, kaava));
    ui->lblKaava->setCursorPosition(0);
}

void frmNewTulosJaTase::AppendFormulaTerm(const QChar& sign) {
    QListWidgetItem* item = ui->lstSummaRivit->currentItem();
    if (item && item->isSelected() && !curModelRow->IsEmpty()) {
        const QString kaava = curModelRow->Kaava() + sign +
                              QString::number(item->data(kItemDataRole).toInt()) + QLatin1Char(',');
        if (kaava.size() > kListLimit) {
            ShowInfo(QStringLiteral("Kaava ei mahdu %1 merkkiin: termiä ei lisätty.").arg(kListLimit));
        } else {
            curModelRow->setKaava(kaava);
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
    curModelRow->setKaava(QString());
    ShowFormulaText(QString());
}

// ---- Row order ----

void frmNewTulosJaTase::cHigherGroupOrder_Click() {
    db::Database book = SharedDBC().AvaaDB();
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
    if (curModelRow->IsEmpty() || curModelRow->id() == 0) {
        return;
    }
    // The branch is that of the row shown, whatever node is selected; other models stay as they are.
    const QString key = QStringLiteral("mr") + QString::number(curModelRow->id());
    QTreeWidgetItem* node = FindNode(key);
    QTreeWidgetItem* parent = node ? node->parent() : nullptr;
    if (!parent) {
        return;
    }
    const QScopedValueRollback guard(selectingByCode_, true);
    const QString parentKey = NodeKey(parent);
    qDeleteAll(parent->takeChildren());
    if (isRowKey(parentKey)) {
        AddRowNodes(parent, curModelRow->MalliId(), keyNumber(parentKey));
    } else {
        AddRowNodes(parent, keyNumber(parentKey), 0);
    }
    SelectNodeByCode(FindNode(key));
}

// ---- Commands ----

void frmNewTulosJaTase::cUusi_Click() {
    QTreeWidgetItem* p = ui->tvMalli->currentItem();
    if (!p) {
        ShowInfo(QStringLiteral("Valitse ensin listalta kohde, johon lisätään."));
        ui->tvMalli->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!cTallenna_Click()) {
        return;
    }
    cMouseCursor busy;
    busy.SetCursor(this, 11);
    const QScopedValueRollback guard(selectingByCode_, true);
    const QString key = NodeKey(p);
    p->setExpanded(true);
    bool madeModel = false;
    if (p == incomeRoot_ || p == balanceRoot_) {
        const bool balance = p == balanceRoot_;
        auto model = std::make_shared<cMalli>();
        model->setTyyppi(balance ? cMalli::BalanceSheet : cMalli::IncomeStatement);
        model->setNimi(balance ? QStringLiteral("Uusi tasemalli")
                               : QStringLiteral("Uusi tuloslaskelmamalli"));
        model->Save(true);
        QTreeWidgetItem* node =
            AddNode(p, QStringLiteral("ma") + QString::number(model->id()), model->Nimi());
        node->setExpanded(true);
        SelectNodeByCode(node);
        SetCurrentModel(model);
        madeModel = true;
        if (balance) {
            auto first = model->AddModelRow(QStringLiteral("Vastaavaa"), 0, QStringLiteral("D"));
            AddNode(node, QStringLiteral("mr") + QString::number(first->id()), first->Teksti());
            auto second = model->AddModelRow(QStringLiteral("Vastattavaa"), 1, QStringLiteral("K"));
            AddNode(node, QStringLiteral("mr") + QString::number(second->id()), second->Teksti());
            SetCurrentRow(first);
        }
    } else if (isRowKey(key)) {
        auto row = curModelRow->AddModelRow(QStringLiteral("Uusi rivi"), 0, QString());
        row->SetDefaultGroupOrder();
        row->Save(false);
        QTreeWidgetItem* node = AddNode(p, QStringLiteral("mr") + QString::number(row->id()), row->Teksti());
        SelectNodeByCode(node);
        SetCurrentRow(row);
    } else if (isModelKey(key)) {
        if (p->parent() == balanceRoot_) {
            auto first = curModel->AddModelRow(QStringLiteral("Vastaavaa"), 0, QStringLiteral("D"));
            QTreeWidgetItem* node =
                AddNode(p, QStringLiteral("mr") + QString::number(first->id()), first->Teksti());
            auto second = curModel->AddModelRow(QStringLiteral("Vastattavaa"), 1, QStringLiteral("K"));
            AddNode(p, QStringLiteral("mr") + QString::number(second->id()), second->Teksti());
            SelectNodeByCode(node);
            SetCurrentRow(first);
        } else {
            auto row = curModel->AddModelRow(QStringLiteral("Uusi rivi"), 0, QStringLiteral("K"));
            row->SetDefaultGroupOrder();
            row->Save(false);
            QTreeWidgetItem* node =
                AddNode(p, QStringLiteral("mr") + QString::number(row->id()), row->Teksti());
            SelectNodeByCode(node);
            SetCurrentRow(row);
        }
    }
    QLineEdit* box = madeModel ? ui->tMallinNimi : ui->tOtsake;
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

bool frmNewTulosJaTase::cTallenna_Click() {
    cMouseCursor busy;
    busy.SetCursor(this, 11);
    if (!curModel || !curModelRow) {
        return true;
    }
    if (ui->cmbTuloslaskelma->isVisible()) {
        cmbTuloslaskelma_LostFocus();
    }
    curModelRow->Save(false);
    if (!curModel->IsEmpty() && curModel->IsChanged()) {
        db::Database book = SharedDBC().AvaaDB();
        QString refused;
        if (curModel->Nimi().trimmed().isEmpty()) {
            refused = QStringLiteral("Anna mallille nimi.");
        } else if (statements::ModelNameTaken(book, curModel->id(), curModel->Tyyppi(), curModel->Nimi())) {
            refused = QStringLiteral("Samanniminen malli on jo olemassa: anna mallille toinen nimi.");
        }
        if (!refused.isEmpty()) {
            BeepIfEnabled();
            ShowInfo(refused);
            ui->tMallinNimi->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    curModel->Save(false);
    return true;
}

void frmNewTulosJaTase::cPoista_Click() {
    QTreeWidgetItem* node = ui->tvMalli->currentItem();
    if (!node) {
        prompts().information(QStringLiteral("Valitse poistettava rivi luettelosta!"));
        return;
    }
    const QString key = NodeKey(node);
    QString question;
    if (isRowKey(key)) {
        question = QStringLiteral("Poistetaanko näytössä oleva rivi?");
        if (curModelRow->HasSubGroups()) {
            ShowInfo(
                QStringLiteral("Ryhmää, jolla on alaryhmiä, ei voi poistaa.\r\n\r\nPoista ensin poistettavan "
                               "ryhmän alaryhmät."));
            return;
        }
    } else if (isModelKey(key)) {
        question = QStringLiteral("Poistetaanko näytössä oleva malli?");
    } else {
        ShowInfo(QStringLiteral("Valitse poistettavaksi malli tai mallin rivi!"));
        return;
    }
    if (!prompts().askYesNo(question)) {
        return;
    }
    if (isRowKey(key)) {
        curModelRow->Delete();
        SetCurrentRow(curModelRow);
    } else {
        if (curModelRow->MalliId() == curModel->id()) {
            curModelRow->Delete();
        }
        curModel->Delete();
        SetCurrentModel(curModel);
    }
    const QScopedValueRollback guard(selectingByCode_, true);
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
    if (!curModelRow->IsEmpty() && curModelRow->id() != 0) {
        node = FindNode(QStringLiteral("mr") + QString::number(curModelRow->id()));
    }
    if (!node && !curModel->IsEmpty() && curModel->id() != 0) {
        node = FindNode(QStringLiteral("ma") + QString::number(curModel->id()));
    }
    if (!node) {
        node = incomeRoot_;
    }
    SelectNodeByCode(node);
    try {
        tvMalli_NodeClick();
    } catch (...) {
        LogFailure("showing the chosen node again");
    }
}

void frmNewTulosJaTase::cPeru_Click() {
    cMouseCursor busy;
    busy.SetCursor(this, 11);
    curModelRow->Undo();
    curModel->Undo();
    DisplayModelDetails();
    DisplayRowDetails();
    // The nodes show the names as they are again.
    curModel_NameChanged(curModel->id(), curModel->Nimi(), curModel->Tyyppi());
    curModelRow_NameChanged(curModelRow->id(), curModelRow->Teksti());
}

void frmNewTulosJaTase::cAvaaKaikki_Click() {
    QTreeWidget* tree = ui->tvMalli;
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
