/*
 * Edits the chart of accounts through one window: a tree of accounts grouped by thousands plus a
 * group for the rest, and edit boxes bound to a single current cTili. A tree click, Enter in the
 * tree, New or a step command first calls LeaveCurrent, which refuses while the typed number is
 * another account's. SetCurrent then stores the outgoing account, rebinds its NameChanged signal
 * so the tree follows typing, and ShowCurrent fills the boxes. The change handlers write each
 * keystroke straight into curTili, and every handler runs through RunHandler. Account nodes are
 * keyed by account id plus "ID", and group nodes end in "PN".
 */
#include "accounts/ui/frmTilitNew.h"

#include "accounts/account_reports.h"
#include "accounts/account_views.h"
#include "accounts/ui/window_support.h"
#include "db/database.h"
#include "platform/prompts/prompts.h"
#include "platform/report/report_error.h"
#include "platform/shell/system.h"
#include "platform/widgets/window_registry.h"
#include "shell/dbc.h"
#include "shell/dialogs/form_position.h"
#include "shell/dialogs/window_command.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/field_values.h"
#include "shell/messages.h"
#include "shell/number_text.h"
#include "shell/report_access.h"
#include "shell/reportdialogs/frmTulostus.h"
#include "shell/reports/report_preparation.h"
#include "shell/settings.h"
#include "ui_frmTilitNew.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QScopedValueRollback>
#include <QTreeWidget>
#include <limits>

namespace kontava {

namespace {
// Each node's key lives in the user role of column 0; NodeKey reads it back for FindNode and
// tvTilit_Click.
constexpr int kKeyRole = Qt::UserRole;
// Tells account nodes from group nodes: the account with id 17 has the key "17ID", while a group
// has a key such as "1000PN".
const QString kAccountSuffix = QStringLiteral("ID");

// A typed number that reads as a whole number beyond the account number's 32 bits.
bool beyondAccountNumberRange(const QString& text) {
    // Text that is not numeric is never reported as out of range here.
    if (!IsNumericText(text)) {
        return false;
    }
    bool ok = false;
    // The text is parsed as a double so that a value too wide for 32 bits still parses:
    // "3000000000" gives 3e9, which is above 2147483647, so the result is true.
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    return ok && (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min());
}
} // namespace

frmTilitNew::frmTilitNew(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::frmTilitNew>()) {
    ui->setupUi(this);
    // The size is fixed; the design size plus the menu bar.
    setFixedSize(size().width(), size().height() + ui->menubar->sizeHint().height());

    // Connects one signal to a member handler, with the call wrapped in RunHandler like every
    // other handler of the window.
    const auto on = [this](auto* sender, auto signal, auto handler) {
        connect(sender, signal, this,
                [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
    };
    on(ui->cUusi, &QPushButton::clicked, &frmTilitNew::cUusi_Click);
    on(ui->mUusi, &QAction::triggered, &frmTilitNew::cUusi_Click);
    connect(ui->cTallenna, &QPushButton::clicked, this,
            [this] { RunHandler([this] { cTallenna_Click(); }); });
    connect(ui->mTallenna, &QAction::triggered, this, [this] { RunHandler([this] { cTallenna_Click(); }); });
    on(ui->cPoista, &QPushButton::clicked, &frmTilitNew::cPoista_Click);
    on(ui->mPoista, &QAction::triggered, &frmTilitNew::cPoista_Click);
    on(ui->cSelaa, &QPushButton::clicked, &frmTilitNew::cSelaa_Click);
    on(ui->mSelaa, &QAction::triggered, &frmTilitNew::cSelaa_Click);
    on(ui->cPeru, &QPushButton::clicked, &frmTilitNew::cPeru_Click);
    on(ui->mPeru, &QAction::triggered, &frmTilitNew::cPeru_Click);
    on(ui->cTulosta, &QPushButton::clicked, &frmTilitNew::cTulosta_Click);
    on(ui->mTulostaTilikartta, &QAction::triggered, &frmTilitNew::cTulosta_Click);
    // Close goes through closeEvent, so the number check and the store on leaving apply to the
    // buttons, the menu and the title bar alike.
    connect(ui->cSulje, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->mSulje, &QAction::triggered, this, &QWidget::close);
    on(ui->cAvaaKaikki, &QPushButton::clicked, &frmTilitNew::cAvaaKaikki_Click);

    // Binds one of cTili's navigation methods to Step; the eight step buttons and menu items
    // differ only in that method.
    const auto step = [this](auto* sender, auto signal, std::shared_ptr<cTili> (cTili::*move)() const) {
        connect(sender, signal, this, [this, move] { RunHandler([this, move] { Step(move); }); });
    };
    step(ui->cEnsimmäinen, &QPushButton::clicked, &cTili::GetFirst);
    step(ui->mEnsimmäinen, &QAction::triggered, &cTili::GetFirst);
    step(ui->cEdellinen, &QPushButton::clicked, &cTili::GetPrevious);
    step(ui->mEdellinen, &QAction::triggered, &cTili::GetPrevious);
    step(ui->cSeuraava, &QPushButton::clicked, &cTili::GetNext);
    step(ui->mSeuraava, &QAction::triggered, &cTili::GetNext);
    step(ui->cViimeinen, &QPushButton::clicked, &cTili::GetLast);
    step(ui->mViimeinen, &QAction::triggered, &cTili::GetLast);

    connect(ui->tvTilit, &QTreeWidget::itemClicked, this,
            [this] { RunHandler([this] { tvTilit_Click(); }); });
    // The filter turns Enter in the tree into a click.
    ui->tvTilit->installEventFilter(this);
    connect(ui->tTilinumero, &QLineEdit::textChanged, this,
            [this] { RunHandler([this] { tTilinumero_Change(); }); });
    connect(ui->tNimi, &QLineEdit::textChanged, this, [this] { RunHandler([this] { tNimi_Change(); }); });
    // Before the change handler, so that the record never sees more than the box keeps.
    kuvausLimit_ = new PlainTextLimit(ui->tKuvaus, 255);
    connect(ui->tKuvaus, &QPlainTextEdit::textChanged, this,
            [this] { RunHandler([this] { tKuvaus_Change(); }); });
    SelectAllOnFocus(ui->tTilinumero);
    SelectAllOnFocus(ui->tNimi);
    // The filter lets the window's menu keys win over these boxes, and gives the description box
    // its select-all on focus.
    for (QWidget* box : std::initializer_list<QWidget*>{ui->tTilinumero, ui->tNimi, ui->tKuvaus}) {
        box->installEventFilter(this);
    }

    // Load.
    LoadFormPosition(this);
    // curTili must exist before the tree and the boxes use it. SetCurrent with the same pointer
    // stores nothing; it only connects and shows, and for the empty placeholder that clears and
    // hides the fields.
    ResetCurrent();
    BuildTree();
    SetCurrent(curTili);
}

frmTilitNew::~frmTilitNew() = default;

frmTilitNew& frmTilitNew::Open() {
    // A book that does not open opens no window either; the failure goes to the opener.
    SharedDBC().AvaaDB();
    return WindowRegistry::show<frmTilitNew>();
}

void frmTilitNew::closeEvent(QCloseEvent* event) {
    if (curTili && curTili->BookGone()) {
        // Nothing of it can be stored any more: the window closes all the same.
        if (!curTili->IsEmpty() && curTili->IsChanged()) {
            TellChangesLostWithBook();
        }
        // An emptied account is skipped by StoreCurrent, so nothing is written to the missing
        // book.
        curTili->setIsEmpty(true);
    } else if (!LeaveCurrent()) {
        // Told already; the account stays with its edits unless the program is ending and the
        // user lets them go, nothing of them stored.
        if (!ProgramEnding() || !AskToCloseAndLose()) {
            event->ignore();
            return;
        }
        // The user gave up the edits, so emptying the account keeps StoreBeforeRelease from saving
        // them.
        curTili->setIsEmpty(true);
    }
    // Saves a changed account on the ordinary close path. A database failure is swallowed here, so
    // the window still closes.
    StoreBeforeRelease();
    curTili.reset();
    StoreFormPosition(this);
    event->accept();
}

bool frmTilitNew::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // The window's menu keys win over the text boxes' own select-all and undo.
        return IsWindowKey(event, {Qt::Key_A, Qt::Key_S, Qt::Key_D, Qt::Key_F, Qt::Key_Z});
    }
    if (watched == ui->tvTilit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter acts as a click on the current node, and the key goes no further.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RunHandler([this] { tvTilit_Click(); });
            return true;
        }
    }
    // The description box is a plain-text edit, so it gets here the select-all on focus that
    // SelectAllOnFocus gives the two line edits.
    if (watched == ui->tKuvaus && event->type() == QEvent::FocusIn) {
        ui->tKuvaus->selectAll();
    }
    return QMainWindow::eventFilter(watched, event);
}

QString frmTilitNew::NodeKey(const QTreeWidgetItem* node) {
    // A null node gives an empty key, which tvTilit_Click ignores because it lacks the account
    // suffix.
    return node ? node->data(0, kKeyRole).toString() : QString();
}

QTreeWidgetItem* frmTilitNew::FindNode(const QString& key) const {
    // Searches only two levels, each group node and then its direct children, by a linear scan.
    // Null slots are skipped because groups_ starts out all null until the first build.
    for (QTreeWidgetItem* group : groups_) {
        if (!group) {
            continue;
        }
        if (NodeKey(group) == key) {
            return group;
        }
        for (int i = 0; i < group->childCount(); ++i) {
            if (NodeKey(group->child(i)) == key) {
                return group->child(i);
            }
        }
    }
    return nullptr;
}

QTreeWidgetItem* frmTilitNew::AddNode(QTreeWidgetItem* parent, const QString& key, const QString& text) {
    // A node without a parent becomes a top-level node of the tree.
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ui->tvTilit);
    node->setText(0, text);
    node->setData(0, kKeyRole, key);
    return node;
}

void frmTilitNew::BuildTree() {
    QTreeWidget* tree = ui->tvTilit;
    RunWindowCommand(
        FailureWording::Lead(QStringLiteral("Virhe luotaessa hakemistopuuta tileistä.\n")), [this, tree] {
            tree->hide();
            tree->clear();
            // Group i is labelled with (i + 1) * 1000: i = 0 gives " 1000 " under the key
            // "1000PN", and i = 1 gives " 2000 ".
            for (int i = 0; i < kOtherAccountsGroup; ++i) {
                const QString thousand = QString::number((i + 1) * 1000);
                groups_[static_cast<size_t>(i)] = AddNode(nullptr, thousand + QStringLiteral("PN"),
                                                          QLatin1Char(' ') + thousand + QLatin1Char(' '));
            }
            groups_[kOtherAccountsGroup] = AddNode(nullptr, QStringLiteral("MuutPN"), QStringLiteral("Muut"));

            db::Database book = SharedDBC().AvaaDB();
            // According to the header, this removes the rows of new accounts that are still
            // unnamed. StoreCurrent later has to cope with such a vanished row.
            RemoveLeadingBlankAccounts(book);
            db::Recordset rs = book.OpenRecordset(
                QStringLiteral("SELECT tlID, tlNumero, tlNimi FROM tl ORDER BY tlNumero, tlNimi"),
                db::RecordsetType::ForwardOnly);
            for (; !rs.Eof(); rs.MoveNext()) {
                // A null account number counts as 0 when its group is chosen.
                const qint32 number = NzLong(rs.Field(1), 0);
                AddNode(groups_[static_cast<size_t>(AccountGroupIndex(number))],
                        QString::number(NzLong(rs.Field(0), 0)) + kAccountSuffix,
                        AccountText(number, NzString(rs.Field(2), QString())));
            }
        });
    tree->show();
}

void frmTilitNew::curTili_NameChanged(qint32 id, qint32 lNumero, const QString& sName) {
    // While a number is typed digit by digit, the node follows only once it has four characters.
    if (id == 0 || QString::number(lNumero).size() != 4) {
        return;
    }
    // Typing 1, 12 and 123 changes nothing in the tree; at 1234 the account's node is found or
    // made.
    const QString key = QString::number(id) + kAccountSuffix;
    const QString text = AccountText(lNumero, sName);
    QTreeWidgetItem* group = groups_[static_cast<size_t>(AccountGroupIndex(lNumero))];
    if (!group) {
        return;
    }
    QTreeWidgetItem* node = FindNode(key);
    if (!node) {
        // The account has no node yet, for example a new account whose number has just reached
        // four characters, so one is added to its group.
        AddNode(group, key, text);
        return;
    }
    node->setText(0, text);
    // When the number changes its thousand, for example from 1234 to 2234, the node is remade
    // under the new group. The group is expanded so the moved node shows, and the selection moves
    // with it.
    if (node->parent() != group) {
        const bool wasCurrent = ui->tvTilit->currentItem() == node;
        delete node;
        group->setExpanded(true);
        QTreeWidgetItem* moved = AddNode(group, key, text);
        if (wasCurrent) {
            ui->tvTilit->setCurrentItem(moved);
        }
    }
}

void frmTilitNew::RemoveNode(qint32 key, const QString& suffix) {
    // A key that is not found gives nullptr, and deleting it does nothing.
    delete FindNode(QString::number(key) + suffix);
}

bool frmTilitNew::NumberFree() {
    // Only a number typed anew is checked: an account whose stored number another account shares
    // as well keeps it, and its other fields are saved.
    if (curTili->IsEmpty() || !curTili->IsChanged() || curTili->Numero() == curTili->StoredNumero()) {
        return true;
    }
    // The account's own row is left out of the count, so only another account holding the number
    // refuses it.
    db::Recordset rs = SharedDBC().AvaaDB().OpenRecordset(
        QStringLiteral("SELECT COUNT(*) FROM tl WHERE tlNumero = ? AND tlID <> ?"),
        db::RecordsetType::Snapshot, {curTili->Numero(), curTili->id()});
    if (NzLong(rs.Field(0), 0) == 0) {
        return true;
    }
    // Focus returns to the number box, selected, so the user can retype the number at once.
    ShowInfo(QStringLiteral("Tilinumerolla ") + ui->tTilinumero->text() + QStringLiteral(" löytyy jo tili."));
    ui->tTilinumero->setFocus(Qt::OtherFocusReason);
    ui->tTilinumero->selectAll();
    return false;
}

bool frmTilitNew::LeaveCurrent() {
    // The empty placeholder can always be left.
    if (!curTili || curTili->IsEmpty()) {
        return true;
    }
    return NumberFree();
}

qint32 frmTilitNew::StoreCurrent() {
    if (!curTili || curTili->IsEmpty() || !curTili->IsChanged()) {
        return 0;
    }
    try {
        // The first attempt is an ordinary save. Only NoCurrentRecord, meaning the row is gone, is
        // handled below; every other database error goes to the caller.
        curTili->Save(false);
        return 0;
    } catch (const db::DbError& e) {
        if (e.number() != db::err::NoCurrentRecord) {
            throw;
        }
    }
    const qint32 gone = curTili->id();
    // The account is written again under a new key, so its old node is removed and one is added
    // under the new id.
    curTili->SaveAnew();
    QTreeWidgetItem* old = FindNode(QString::number(gone) + kAccountSuffix);
    const bool wasCurrent = old && ui->tvTilit->currentItem() == old;
    delete old;
    // Where the next build would show it.
    QTreeWidgetItem* node = AddNode(groups_[static_cast<size_t>(AccountGroupIndex(curTili->Numero()))],
                                    QString::number(curTili->id()) + kAccountSuffix,
                                    AccountText(curTili->Numero(), curTili->Nimi()));
    if (wasCurrent) {
        ui->tvTilit->setCurrentItem(node);
    }
    // The old key lets tvTilit_Click see that the clicked node was the account just rewritten.
    return gone;
}

qint32 frmTilitNew::StoreBeforeRelease() {
    try {
        // A failed save is not passed on. Callers go on switching or closing, and 0 means that no
        // row was rewritten.
        return StoreCurrent();
    } catch (const db::DbError&) {
        return 0;
    }
}

std::shared_ptr<cTili> frmTilitNew::NewAccount() {
    auto account = std::make_shared<cTili>();
    // The new account is saved at once, before the user has typed anything into it.
    account->Save(true);
    return account;
}

void frmTilitNew::ResetCurrent() {
    // A blank, empty account stands in while nothing is shown, so the handlers always have a
    // curTili to call.
    curTili = std::make_shared<cTili>();
    curTili->setIsEmpty(true);
}

void frmTilitNew::SetCurrent(std::shared_ptr<cTili> t) {
    // With the same pointer, as after a delete or at the load, the account is neither stored nor
    // unbound.
    if (t != curTili) {
        if (curTili) {
            StoreBeforeRelease();
            // Drops the outgoing account's NameChanged link, so its later changes no longer move
            // tree nodes.
            disconnect(curTili.get(), nullptr, this, nullptr);
        }
        curTili = std::move(t);
    }
    // UniqueConnection keeps a repeated SetCurrent on the same account from connecting the slot
    // twice.
    connect(curTili.get(), &cTili::NameChanged, this, &frmTilitNew::curTili_NameChanged,
            Qt::UniqueConnection);
    ShowCurrent();
}

void frmTilitNew::ShowCurrent() {
    if (curTili->IsEmpty()) {
        ClearFields();
        ShowFields(false);
        return;
    }
    ShowFields(true);
    ui->tTilinumero->setText(QString::number(curTili->Numero()));
    ui->tNimi->setText(curTili->Nimi());
    kuvausLimit_->Show(curTili->Kuvaus());
    // The four opening-entry labels show the debit and credit of the current and the previous
    // financial period.
    const cAlkusaldot sums = curTili->Alkusaldot();
    ui->lblKuluvaDebet->setText(CurrencyAmountText(sums.AlkusaldoDebet()));
    ui->lblKuluvaKredit->setText(CurrencyAmountText(sums.AlkusaldoKredit()));
    ui->lblEdellinenDebet->setText(CurrencyAmountText(sums.EdAlkusaldoDebet()));
    ui->lblEdellinenKredit->setText(CurrencyAmountText(sums.EdAlkusaldoKredit()));
}

void frmTilitNew::ClearFields() {
    ui->tTilinumero->clear();
    ui->tNimi->clear();
    if (!ui->tKuvaus->toPlainText().isEmpty()) {
        ui->tKuvaus->clear();
    }
    for (QLabel* label :
         {ui->lblKuluvaDebet, ui->lblKuluvaKredit, ui->lblEdellinenDebet, ui->lblEdellinenKredit}) {
        label->clear();
    }
}

void frmTilitNew::ShowFields(bool b) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->lblTilinumero, ui->tTilinumero, ui->lblNimi, ui->tNimi, ui->lblKuvaus, ui->tKuvaus,
             ui->frameAvausviennit, ui->lblKuluvaTilikausi, ui->lblEdellinenTilikausi, ui->lblDebet,
             ui->lblKredit}) {
        w->setVisible(b);
    }
}

void frmTilitNew::tTilinumero_Change() {
    // Stops a nested call if the box is rewritten while this handler runs, as IntegerOnly may do
    // to the text. QScopedValueRollback clears the flag on every exit.
    if (inNumberChange_) {
        return;
    }
    const QScopedValueRollback guard(inNumberChange_, true);
    QLineEdit* box = ui->tTilinumero;
    if (beyondAccountNumberRange(box->text())) {
        // The account number is a 32-bit value; a longer one is refused here rather than at the save.
        BeepIfEnabled();
        ShowInfo(QStringLiteral("Tilinumero on liian suuri. Tilinumeron tulee olla väliltä %1 – %2.")
                     .arg(std::numeric_limits<qint32>::min())
                     .arg(std::numeric_limits<qint32>::max()));
    }
    IntegerOnly(box, false);
    bool ok = false;
    const double value = QLocale().toDouble(box->text().trimmed(), &ok);
    // Text that does not parse, including an empty box, stores number 0; "1234" stores 1234.
    curTili->setNumero(ok ? static_cast<qint32>(value) : 0);
}

void frmTilitNew::tNimi_Change() {
    curTili->setNimi(ui->tNimi->text());
}

void frmTilitNew::tKuvaus_Change() {
    curTili->setKuvaus(ui->tKuvaus->toPlainText());
}

void frmTilitNew::tvTilit_Click() {
    if (ui->tvTilit->topLevelItemCount() == 0) {
        return;
    }
    cMouseCursor busy;
    busy.SetCursor(this, 11);
    const QString key = NodeKey(ui->tvTilit->currentItem());
    // Clicks on group nodes, and on nothing, do nothing.
    if (!key.endsWith(kAccountSuffix, Qt::CaseInsensitive)) {
        return;
    }
    if (!LeaveCurrent()) {
        return;
    }
    // Removes the suffix to get the id, so "17ID" gives 17.
    qint32 clicked = key.left(key.size() - kAccountSuffix.size()).toInt();
    // The account shown is stored before the clicked one is read: a click on the account being
    // edited would otherwise show what was stored before the edit.
    const qint32 gone = StoreBeforeRelease();
    // When the clicked account is the one StoreCurrent just rewrote, its old id no longer exists,
    // so the new id is read instead.
    if (gone != 0 && gone == clicked) {
        clicked = curTili->id(); // its node now carries the key it was written anew under
    }
    auto account = std::make_shared<cTili>();
    account->Read(clicked);
    SetCurrent(std::move(account));
}

void frmTilitNew::cUusi_Click() {
    cMouseCursor busy;
    busy.SetCursor(this, 11);
    if (!LeaveCurrent()) {
        return;
    }
    SetCurrent(NewAccount());
    // The cursor goes to the number, the first field a new account needs.
    ui->tTilinumero->setFocus(Qt::OtherFocusReason);
    ui->tTilinumero->selectAll();
}

bool frmTilitNew::cTallenna_Click() {
    // A number already taken stops the save; cTulosta_Click uses the false to cancel printing too.
    if (!NumberFree()) {
        return false;
    }
    StoreCurrent();
    return true;
}

void frmTilitNew::cPoista_Click() {
    const qint32 key = curTili->id();
    // An account with entries in the current or the previous period is never deleted.
    if (HasEntries(key)) {
        ShowInfo(QStringLiteral(
            "Tilillä on vientejä kuluvalla tai edellisellä tilikaudella eikä sitä voida poistaa."));
        return;
    }
    if (!prompts().askYesNo(QStringLiteral("Haluatko varmasti poistaa valitun tilin?"))) {
        return;
    }
    cMouseCursor busy;
    busy.SetCursor(this, 11);
    curTili->Delete();
    // The tree node goes right after the record. SetCurrent on the same pointer only shows again
    // what curTili now holds.
    RemoveNode(key, kAccountSuffix);
    SetCurrent(curTili);
}

void frmTilitNew::cSelaa_Click() {
    BuildTree();
}

void frmTilitNew::cPeru_Click() {
    cMouseCursor busy;
    busy.SetCursor(this, 11);
    // Undo restores curTili, and the boxes are then refilled from it.
    curTili->Undo();
    ShowCurrent();
}

void frmTilitNew::Step(std::shared_ptr<cTili> (cTili::*move)() const) {
    cMouseCursor busy;
    busy.SetCursor(this, 11);
    if (!LeaveCurrent()) {
        return;
    }
    // Calls the chosen navigation method on the current account. An empty result means no account
    // lies further that way, so the current one stays and a beep sounds.
    std::shared_ptr<cTili> found = ((*curTili).*move)();
    if (found->IsEmpty()) {
        beep();
        return;
    }
    SetCurrent(std::move(found));
}

void frmTilitNew::cAvaaKaikki_Click() {
    RunWindowCommand(
        FailureWording::Lead(QStringLiteral("Puuta avattaessa tapahtui virhe: \n")),
        [this] {
            ui->tvTilit->hide();
            // The tree is rebuilt while hidden and then expanded whole. The second lambda shows it
            // again if the rebuild fails.
            cSelaa_Click();
            ui->tvTilit->expandAll();
            ui->tvTilit->show();
            ui->tvTilit->setFocus(Qt::OtherFocusReason);
        },
        [this] { ui->tvTilit->show(); });
}

void frmTilitNew::cTulosta_Click() {
    // Unsaved edits are stored first. A number another account already holds stops printing before
    // the print dialog opens.
    if (!cTallenna_Click()) {
        return;
    }
    StartReportRoad();
    frmTulostus::ShowModal(this);
    // The print dialog records a cancel in the settings, and that ends the command here.
    if (Settings().PrintCancelled) {
        return;
    }
    PrintAccountList(MainReportControl());
}

} // namespace kontava
