/*
 * Edits voucher templates in a modal dialog. It shows the list of stored templates and, for the
 * template shown, its name, description and quick-choice number, plus kRows debit and kRows credit
 * rows, each with an account and an amount. Editor holds the row records in DebitRows and
 * CreditRows and binds the shown template through SetCurrent. m_pending decides, through
 * LeaveTemplate, whether that template is stored, dropped or kept before another one is shown.
 * Commands go through run(), and records store themselves as they are released, grouped by
 * RecordReleaseScope. ListUpdating mutes the list's choice handling while the code itself changes
 * the list.
 */
#include "vouchers/templates/ui/frmTositepohja.h"

#include "accounts/account_choices.h"
#include "db/errors.h"
#include "entries/entry_sums.h"
#include "platform/prompts/prompts.h"
#include "platform/widgets/window_registry.h"
#include "shell/dialogs/form_position.h"
#include "shell/dialogs/window_command.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/messages.h"
#include "shell/number_text.h"
#include "ui_frmTositepohja.h"
#include "vouchers/entry_widgets/entry_widgets.h"
#include "vouchers/input_text.h"
#include "vouchers/templates/cTositePohjat.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>

namespace kontava {

namespace {

// The cursor value that cmdNew and cmdUndo hand to cMouseCursor::SetCursor.
constexpr int kHourglass = 11;

} // namespace

frmTositepohja::frmTositepohja(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmTositepohja>()) {
    ui->setupUi(this);
    setModal(true);
    // The row widgets are found by object name with the suffixes 0 to kRows-1, so the form must
    // name them that way.
    for (int i = 0; i < kRows; ++i) {
        cmbDebetTili[i] = findChild<QComboBox*>(QStringLiteral("cmbDebetTili_%1").arg(i));
        tDebetSumma[i] = findChild<QLineEdit*>(QStringLiteral("tDebetSumma_%1").arg(i));
        cmbKreditTili[i] = findChild<QComboBox*>(QStringLiteral("cmbKreditTili_%1").arg(i));
        tKreditSumma[i] = findChild<QLineEdit*>(QStringLiteral("tKreditSumma_%1").arg(i));
    }
    // Runs after the row arrays are filled, because wire connects and filters those widgets.
    buildMenu();
    wire();
}

frmTositepohja::~frmTositepohja() {
    // Releasing can store pending changes and so throw. After a normal close the pointers are
    // already reset, and this release has nothing left to do.
    try {
        releaseRecords();
    } catch (...) {
        // No message box from a destructor: the log keeps it.
        LogFailure("releasing the template editor's records");
    }
}

void frmTositepohja::ShowModal(QWidget* parent) {
    // A window left over from an opening that did not end normally starts anew.
    delete WindowRegistry::find<frmTositepohja>();
    QPointer<frmTositepohja> dialog = &WindowRegistry::instance<frmTositepohja>();
    if (parent) {
        dialog->setParent(parent, dialog->windowFlags());
    }
    // A Load that throws is told by RunWindowCommand, and the dialog is deleted without being
    // shown.
    if (!RunWindowCommand(FailureWording::Lead(QStringLiteral("Tositepohjien avaus epäonnistui: ")),
                          [&dialog] { dialog->Load(); })) {
        delete dialog.data();
        return;
    }
    dialog->exec();
    // Deleted after exec, so the next opening builds and loads the window anew.
    delete dialog.data();
}

void frmTositepohja::buildMenu() {
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menubar"));
    auto addAction = [this](QMenu* menu, const char* name, const QString& text, const QKeySequence& key,
                            void (frmTositepohja::*handler)()) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            action->setShortcut(key);
        }
        // Menu actions run their handlers through run(), as the buttons do, so both report
        // failures the same way.
        connect(action, &QAction::triggered, this,
                [this, handler] { run([this, handler] { (this->*handler)(); }); });
    };
    QMenu* file = m_menuBar->addMenu(QStringLiteral("&Tiedosto"));
    file->setObjectName(QStringLiteral("mTiedosto"));
    addAction(file, "mSulje", QStringLiteral("Sulje"), {}, &frmTositepohja::cmdClose);
    QMenu* record = m_menuBar->addMenu(QStringLiteral("T&ietue"));
    record->setObjectName(QStringLiteral("mTietue"));
    addAction(record, "mUusi", QStringLiteral("Uusi"), QKeySequence(Qt::Key_F2), &frmTositepohja::cmdNew);
    addAction(record, "mTallenna", QStringLiteral("Tallenna"), QKeySequence(Qt::Key_F3),
              &frmTositepohja::cmdSave);
    addAction(record, "mPoista", QStringLiteral("Poista"), QKeySequence(Qt::Key_F4),
              &frmTositepohja::cmdDelete);
    addAction(record, "mSelaa", QStringLiteral("Selaa"), QKeySequence(Qt::Key_F5),
              &frmTositepohja::cmdBrowse);
    addAction(record, "mPeru", QStringLiteral("Peru"), QKeySequence(QStringLiteral("Ctrl+Z")),
              &frmTositepohja::cmdUndo);
    // Puts the bar above the form's own layout, so the form must have a layout.
    layout()->setMenuBar(m_menuBar);
}

void frmTositepohja::wire() {
    auto connectButton = [this](QPushButton* button, void (frmTositepohja::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { run([this, handler] { (this->*handler)(); }); });
    };
    connectButton(ui->cUusi, &frmTositepohja::cmdNew);
    connectButton(ui->cTallenna, &frmTositepohja::cmdSave);
    connectButton(ui->cPoista, &frmTositepohja::cmdDelete);
    connectButton(ui->cSelaa, &frmTositepohja::cmdBrowse);
    connectButton(ui->cPeru, &frmTositepohja::cmdUndo);
    connectButton(ui->cSulje, &frmTositepohja::cmdClose);

    // A choice is a selection: the list's focus may make an entry current without choosing it.
    connect(ui->lstTositePohjat, &QListWidget::itemSelectionChanged, this,
            [this] { onListChosen(ui->lstTositePohjat->currentRow()); });
    connect(ui->lstTositePohjat, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // A click on the selected entry whose template is not the one shown (after a delete).
        if (curTositePohja && item->data(kItemDataRole).toInt() != curTositePohja->id()) {
            onListChosen(ui->lstTositePohjat->row(item));
        }
    });

    connect(ui->tNimi, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (curTositePohja) {
            // Name and description are written into the template on every keystroke; with no
            // template shown the typing changes nothing.
            curTositePohja->setNimi(text);
        }
    });
    connect(ui->tSelite, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (curTositePohja) {
            curTositePohja->setSelite(text);
        }
    });
    SelectAllOnFocus(ui->tNimi);
    SelectAllOnFocus(ui->tSelite);
    for (QLineEdit* box : {ui->tNimi, ui->tSelite}) {
        // For these two boxes only the ShortcutOverride case of eventFilter acts; leaving them
        // falls through to false.
        box->installEventFilter(this);
    }
    // The quick choice is written on each index change and again on leaving, where eventFilter
    // also checks whether the number is taken.
    connect(ui->cmbPikavalinta, &QComboBox::currentIndexChanged, this, [this] { onQuickChoiceChanged(); });
    ui->cmbPikavalinta->installEventFilter(this);

    for (int i = 0; i < kRows; ++i) {
        for (QComboBox* choice : {cmbDebetTili[i], cmbKreditTili[i]}) {
            PrepareAccountChoice(choice, this);
        }
        for (QLineEdit* box : {tDebetSumma[i], tKreditSumma[i]}) {
            PrepareAmountBox(box, this);
            box->setAlignment(Qt::AlignRight);
        }
        // i is captured by value, so each box reports its own row and side to onAmountChanged.
        connect(tDebetSumma[i], &QLineEdit::textChanged, this, [this, i] { onAmountChanged(i, true); });
        connect(tKreditSumma[i], &QLineEdit::textChanged, this, [this, i] { onAmountChanged(i, false); });
    }
}

bool frmTositepohja::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // Ctrl+Z undoes the template, not the typing of one box.
        return IsWindowKey(event, {Qt::Key_Z});
    }
    // From here on only leaving a field matters, and every path returns false, so the widget still
    // gets its event.
    if (!IsLeavingField(event)) {
        return false;
    }
    if (watched == ui->cmbPikavalinta) {
        // Written first in case leaving comes without an index change, then a number held by
        // another template is told.
        onQuickChoiceChanged();
        if (ui->cmbPikavalinta->currentIndex() >= 0) {
            run([this] { CheckQuickChoice(); });
        }
        return false;
    }
    for (int i = 0; i < kRows; ++i) {
        if (watched == cmbDebetTili[i] || watched == cmbKreditTili[i]) {
            onAccountLeft(i, watched == cmbDebetTili[i]);
            return false;
        }
        if (watched == tDebetSumma[i] || watched == tKreditSumma[i]) {
            const bool debit = watched == tDebetSumma[i];
            QLineEdit* box = debit ? tDebetSumma[i] : tKreditSumma[i];
            // A row with no bound record, such as when no template is shown, ignores leaving.
            if (!(debit ? Editor.DebitRows : Editor.CreditRows)[size_t(i)]) {
                return false;
            }
            LeftAmount left;
            try {
                left = Editor.LeaveAmount(debit, i, box->text(), false);
            } catch (const std::exception&) {
                // The other rows alone are past the range, as typing in the box found.
                return false;
            }
            // Text that is no amount stays for mending; nothing is filled from it.
            if (ShowLeftAmount(box, left, ui->lstTositePohjat) && debit) {
                // Only a debit amount that passed can fill the credit box of the same row.
                onDebitAmountLeft(i);
            }
            return false;
        }
    }
    return false;
}

// ---- Load and unload ----

void frmTositepohja::Load() {
    // Rows are cleared and the placeholders bound before the combos and the list are filled.
    // LoadTemplateRows(EmptyHead) then shows blank, disabled fields. m_loaded is set last, so a
    // Load that throws leaves reject and closeEvent acting as for an unloaded dialog.
    LoadFormPosition(this);
    ListUpdating = false;
    Editor.ClearRows(kRows);
    Editor.InitPlaceholders();
    Editor.DebitRows = Editor.EmptyDebitRows;
    Editor.CreditRows = Editor.EmptyCreditRows;
    ClearTemplateSums();
    FillTemplateAccountCombos();
    FillTemplateList();
    FillQuickChoiceCombo();
    LoadTemplateRows(Editor.EmptyHead);
    m_loaded = true;
}

void frmTositepohja::reject() {
    // A loaded dialog closes through closeEvent, where leaving the template may refuse; only an
    // unloaded one rejects directly.
    if (m_loaded) {
        close();
        return;
    }
    QDialog::reject();
}

void frmTositepohja::keyPressEvent(QKeyEvent* event) {
    // Closing is by "Sulje" and the close box only.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmTositepohja::closeEvent(QCloseEvent* event) {
    if (m_loaded) {
        bool left = false;
        // run reports any failure of leaving, and left then stays false.
        run([this, &left] { left = LeaveTemplate(); });
        if (!left) {
            // Told already; the typed template stays unless the program is ending and the user
            // lets it go.
            if (!ProgramEnding() || !AskToCloseAndLose()) {
                event->ignore();
                return;
            }
            // The typed template is dropped, and its list line removed, before the records are
            // released below.
            DropTemplate();
        }
        try {
            releaseRecords();
        } catch (...) {
            // Unloading goes on whatever failed on the way; the log keeps it.
            LogFailure("releasing the template editor's records on closing");
        }
        StoreFormPosition(this);
        m_loaded = false;
    }
    QDialog::closeEvent(event);
}

void frmTositepohja::releaseRecords() {
    // Rows before their template, debit rows first; each stores itself when changed, all of them
    // in one transaction.
    const RecordReleaseScope together;
    for (auto& row : Editor.DebitRows) {
        row.reset();
    }
    for (auto& row : Editor.CreditRows) {
        row.reset();
    }
    // Cut before the template is reset, so the released template no longer renames lines in the
    // list.
    disconnect(m_nameConnection);
    curTositePohja.reset();
}

// ---- Filling ----

void frmTositepohja::FillTemplateList() {
    const RecordCollection<cTositePohja> all = cTositePohjat().All();
    QListWidget* list = ui->lstTositePohjat;
    // The earlier value is restored afterwards, so a refill inside another muted update leaves the
    // list muted.
    const bool updating = ListUpdating;
    ListUpdating = true;
    list->setEnabled(false);
    list->clear();
    for (const auto& [key, pohja] : all) {
        auto* item = new QListWidgetItem(pohja->Nimi(), list);
        item->setData(kItemDataRole, pohja->id());
    }
    // A refill makes no line current, so refilling never chooses a template; the one shown stays.
    list->setCurrentRow(-1);
    list->setEnabled(true);
    ListUpdating = updating;
}

void frmTositepohja::FillTemplateAccountCombos() {
    const QList<AccountChoice> accounts = AccountChoices();
    for (int i = 0; i < kRows; ++i) {
        // Each choice starts with the blank item, which stands for a row with no account.
        FillAccountChoice(cmbDebetTili[i], QStringLiteral(" "), accounts);
        FillAccountChoice(cmbKreditTili[i], QStringLiteral(" "), accounts);
    }
}

void frmTositepohja::FillQuickChoiceCombo() {
    QComboBox* choice = ui->cmbPikavalinta;
    choice->clear();
    // Index n holds data n, so the index and the quick-choice number agree; index 0, shown as "-",
    // is no quick choice.
    choice->addItem(QStringLiteral("-"), 0);
    for (int n = 1; n <= 4; ++n) {
        choice->addItem(QString::number(n), n);
    }
}

// ---- The template shown ----

std::shared_ptr<cTositePohja> frmTositepohja::CreateTemplate() {
    auto pohja = std::make_shared<cTositePohja>();
    try {
        pohja->Save(true);
    } catch (...) {
        // Not stored: its release may not try again and tell the same failure a second time.
        pohja->setIsEmpty(true);
        throw;
    }
    return pohja;
}

bool frmTositepohja::StorePending() {
    // With nothing shown, or the empty placeholder shown, there is nothing to store, and leaving
    // may go on.
    if (!curTositePohja || curTositePohja->IsEmpty()) {
        return true;
    }
    if (const LeaveCheck check = Editor.CheckRefusedAmounts(); !check.passed()) {
        ShowInfo(check.message());
        (check.debit ? tDebetSumma : tKreditSumma)[size_t(check.index)]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return m_pending.Save();
}

bool frmTositepohja::LeaveTemplate() {
    // m_pending receives three steps: store the template, drop it, and show the empty placeholder.
    // Which of them run is its decision.
    return m_pending.Leave([this] { return StorePending(); }, [this] { DropTemplate(); },
                           [this] { LoadTemplateRows(Editor.EmptyHead); });
}

void frmTositepohja::DropTemplate() {
    m_pending.Drop(
        &cVientiPohja::tpID,
        [](const cTositePohja&) {
            // The lead of the message shown when a new template cannot be removed again.
            return QStringLiteral("Uutta tositepohjaa ei voitu poistaa, joten se jäi tietokantaan tyhjänä ja "
                                  "nimettömänä.\n\n");
        },
        [this](qint32 key) {
            // Removing the line of the key under ListUpdating keeps the selection change from
            // loading another template.
            const QScopedValueRollback updating(ListUpdating, true);
            RemoveByItemData(ui->lstTositePohjat, key);
        });
}

void frmTositepohja::selectShownLine() {
    const auto select = [this] {
        QListWidget* list = ui->lstTositePohjat;
        // Key 0, when nothing is shown, matches no line, so the list ends with no current line and
        // no selection.
        const qint32 key = curTositePohja ? curTositePohja->id() : 0;
        const QScopedValueRollback updating(ListUpdating, true);
        for (int p = 0; p < list->count(); ++p) {
            if (list->item(p)->data(kItemDataRole).toInt() == key) {
                list->setCurrentRow(p);
                return;
            }
        }
        list->setCurrentRow(-1);
        list->clearSelection();
    };
    select();
    // A press on the list selects the pressed line after the handlers it ran: once more after it.
    QTimer::singleShot(0, this, select);
}

void frmTositepohja::LoadTemplateRows(std::shared_ptr<cTositePohja> pohja) {
    // The template shown before goes first and stores its pending changes as it is released, it
    // and its rows in one transaction; the rows held before are released as the new ones are bound
    // (an emptied one deletes itself).
    {
        const RecordReleaseScope together;
        disconnect(m_nameConnection);
        // The old template's name connection is cut before SetCurrent, and the new template's
        // NameChanged is connected afterwards, so only its renames update the list.
        Editor.SetCurrent(std::move(pohja));
        m_nameConnection = connect(curTositePohja.get(), &cTositePohja::NameChanged, this,
                                   [this](qint32 id, const QString& sName) { onNameChanged(id, sName); });
        // A factory for new rows of a side is passed along with the stored debit and credit rows.
        Editor.FillRows(curTositePohja->GetVientipohjat(kDebitSide),
                        curTositePohja->GetVientipohjat(kCreditSide),
                        [this](const QString& side) { return curTositePohja->AddNewVientipohja(side); });
    }
    // Shown after the scope ends, when the old records have been released and stored.
    ShowTemplate();
}

void frmTositepohja::ShowTemplate() {
    if (!curTositePohja || curTositePohja->IsEmpty()) {
        ClearTemplateFields();
        EnableTemplateFields(false);
        return;
    }
    EnableTemplateFields(true);
    // Each box's change handling stores the same value back and recomputes the totals.
    ui->tNimi->setText(curTositePohja->Nimi());
    ui->tSelite->setText(curTositePohja->Selite());
    const qint32 quick = curTositePohja->Pikavalinta();
    // A number outside 0 to 4 shows as "-". For example 7 gives index 0, and when the index
    // changes, the change handler writes that 0 into the template.
    ui->cmbPikavalinta->setCurrentIndex(quick >= 0 && quick <= 4 ? quick : 0);
    for (int i = 0; i < kRows; ++i) {
        SelectTemplateAccount(cmbDebetTili[i], Editor.DebitRows[size_t(i)]->tlID());
        tDebetSumma[i]->setText(PlainAmountText(Editor.DebitRows[size_t(i)]->Arvo()));
        SelectTemplateAccount(cmbKreditTili[i], Editor.CreditRows[size_t(i)]->tlID());
        tKreditSumma[i]->setText(PlainAmountText(Editor.CreditRows[size_t(i)]->Arvo()));
    }
    // Totals are recomputed once, after every row box has been filled.
    UpdateSums();
}

void frmTositepohja::SelectTemplateAccount(QComboBox* choice, qint32 tlID) {
    ChooseAccount(choice, tlID);
}

void frmTositepohja::ClearTemplateFields() {
    ui->tNimi->setText(QString());
    ui->tSelite->setText(QString());
    ui->cmbPikavalinta->setCurrentIndex(0);
    BlankRowBoxes({cmbDebetTili, tDebetSumma, cmbKreditTili, tKreditSumma});
}

void frmTositepohja::EnableTemplateFields(bool on) {
    EnableEntryFields({ui->frameTositePohja, ui->frameTositePohjanViennit, ui->lblNimi, ui->tNimi,
                       ui->lblSelite, ui->tSelite, ui->lblPikavalintaNumero, ui->cmbPikavalinta,
                       ui->lblDebetTili, ui->lblDebetSums, ui->lblKreditTili, ui->lblKreditSums,
                       ui->lblErotus, ui->lblErotusTeksti, ui->lblDebetSumma, ui->lblKreditSumma},
                      {cmbDebetTili, tDebetSumma, cmbKreditTili, tKreditSumma}, ui->Line1, on);
}

void frmTositepohja::ClearTemplateSums() {
    ClearSums(ui->lblDebetSumma, ui->lblKreditSumma, ui->lblErotus);
}

db::Currency frmTositepohja::UpdateSums() {
    const SideSums sums = Editor.Sums();
    ShowSums(ui->lblDebetSumma, ui->lblKreditSumma, ui->lblErotus, sums);
    // The difference of the two sums, which onDebitAmountLeft gives to CreditFill.
    return sums.difference();
}

void frmTositepohja::CheckQuickChoice() {
    if (!curTositePohja) {
        return;
    }
    const qint32 number = curTositePohja->Pikavalinta();
    // 0 is no quick choice and is never checked; the template's own key is passed so it does not
    // find itself.
    if (number >= 1 && cTositePohjat().PikavalintaKaytossa(number, curTositePohja->id())) {
        // The number stays: the quick choice then takes the template stored first.
        ShowInfo(QStringLiteral("Pikavalinta ") + QString::number(number) +
                 QStringLiteral(" on jo käytössä."));
    }
}

// ---- Handlers of the fields ----

void frmTositepohja::onNameChanged(qint32 id, const QString& sName) {
    QListWidget* list = ui->lstTositePohjat;
    // Muted so that setCurrentRow below does not load a template.
    ListUpdating = true;
    // An empty list gets the line at the top. Otherwise the line with the key is made current and
    // renamed, or a new line is appended when no line has the key.
    if (list->count() == 0) {
        auto* item = new QListWidgetItem(sName);
        item->setData(kItemDataRole, id);
        list->insertItem(0, item);
        ListUpdating = false;
        return;
    }
    bool found = false;
    for (int p = 0; p < list->count(); ++p) {
        QListWidgetItem* item = list->item(p);
        if (item->data(kItemDataRole).toInt() == id) {
            list->setCurrentRow(p);
            if (item->text() != sName) {
                item->setText(sName); // in place: the entry and the list's scroll stay
            }
            found = true;
            break;
        }
    }
    if (!found) {
        auto* item = new QListWidgetItem(sName, list);
        item->setData(kItemDataRole, id);
    }
    ListUpdating = false;
}

void frmTositepohja::onListChosen(int row) {
    // Ignored while the code itself changes the list, and when no row is current.
    if (ListUpdating || row < 0) {
        return;
    }
    QListWidgetItem* item = ui->lstTositePohjat->item(row);
    // A line that is current but not selected is no choice.
    if (!item || !item->isSelected()) {
        return;
    }
    const qint32 key = item->data(kItemDataRole).toInt();
    run([this, key] {
        if (!LeaveTemplate()) {
            selectShownLine(); // the list goes back to the template that stays
            return;
        }
        auto pohja = std::make_shared<cTositePohja>();
        // The chosen template is read anew by its key, not taken from the collection that filled
        // the list.
        pohja->Read(key);
        LoadTemplateRows(std::move(pohja));
    });
}

void frmTositepohja::onQuickChoiceChanged() {
    if (!curTositePohja) {
        return;
    }
    const int index = ui->cmbPikavalinta->currentIndex();
    // Index -1, in an empty combo, stores 0, no quick choice.
    curTositePohja->setPikavalinta(index >= 0 ? ui->cmbPikavalinta->itemData(index).toInt() : 0);
}

void frmTositepohja::onAccountLeft(int i, bool debit) {
    QComboBox* choice = debit ? cmbDebetTili[i] : cmbKreditTili[i];
    const std::shared_ptr<cVientiPohja> row = (debit ? Editor.DebitRows : Editor.CreditRows)[size_t(i)];
    // No bound record for this row and side: nothing to write.
    if (!row) {
        return;
    }
    const LeftAccount left = LeaveAccountChoice(choice);
    if (left.outcome == LeftAccount::Outcome::Chosen) {
        row->settlID(left.account);
    } else {
        // The row keeps its account, and the choice shows it again (the blank item when it has
        // none): an account that the search passed over is never taken by a later leave or save.
        SelectTemplateAccount(choice, row->tlID());
    }
}

void frmTositepohja::onAmountChanged(int i, bool debit) {
    // Stops the recursion when CutTypedAmount changes the box text and fires textChanged again.
    if (m_inAmountChange) {
        return;
    }
    QLineEdit* box = debit ? tDebetSumma[i] : tKreditSumma[i];
    if (!(debit ? Editor.DebitRows : Editor.CreditRows)[size_t(i)]) {
        return;
    }
    // The flag goes back when this handler returns, even when TypeAmount throws.
    const QScopedValueRollback changing(m_inAmountChange, true);
    CutTypedAmount(box);
    Editor.TypeAmount(debit, i, box->text(), false);
    UpdateSums();
}

void frmTositepohja::onDebitAmountLeft(int i) {
    try {
        // Only an empty credit box or one holding exactly 0 is filled; "0,50" is an amount.
        if (const auto fill = CreditFill(tKreditSumma[i]->text(), [this] { return UpdateSums(); })) {
            tKreditSumma[i]->setText(PlainAmountText(*fill));
        }
    } catch (const std::exception&) {
        // As typing in the box would: nothing filled.
    }
}

// ---- Commands ----

void frmTositepohja::cmdNew() {
    cMouseCursor cursor;
    cursor.SetCursor(this, kHourglass);
    // The shown template must be left first; a refusal keeps it shown and creates nothing.
    if (!LeaveTemplate()) {
        return;
    }
    std::shared_ptr<cTositePohja> pohja = CreateTemplate();
    // Stored at once by CreateTemplate. m_pending notes it as the new template, which leaving or
    // closing may later drop.
    m_pending.Stored(*pohja);
    LoadTemplateRows(std::move(pohja));
    // Focus goes to the name, which the new template still lacks.
    ui->tNimi->setFocus(Qt::OtherFocusReason);
}

void frmTositepohja::cmdSave() {
    // Balance is not required; an emptied row deletes its stored row.
    StorePending();
}

void frmTositepohja::cmdDelete() {
    cMouseCursor cursor;
    // ConfirmDelete gets the cursor object; a No deletes nothing.
    if (!ConfirmDelete(this, QStringLiteral("Haluatko varmasti poistaa valitun tositepohjan?"), cursor)) {
        return;
    }
    // Nothing of the deleted template may be stored again by a release.
    const qint32 key = Editor.Delete(&cVientiPohja::tpID);
    const bool updating = ListUpdating;
    // Muted so that removing the line chooses no other template; the earlier value is restored
    // after.
    ListUpdating = true;
    RemoveByItemData(ui->lstTositePohjat, key);
    ListUpdating = updating;
    // After a delete the empty placeholder is shown, with the fields disabled.
    LoadTemplateRows(Editor.EmptyHead);
}

void frmTositepohja::cmdBrowse() {
    // The shown template must be stored before the list is rebuilt from the database.
    if (!StorePending()) {
        return;
    }
    FillTemplateList();
    // Cleared outright, not restored, so list choices work again after the refill.
    ListUpdating = false;
}

void frmTositepohja::cmdUndo() {
    cMouseCursor cursor;
    cursor.SetCursor(this, kHourglass);
    // ShowTemplate redraws the boxes from the records after Undo, and the boxes' change handlers
    // write the same values back.
    Editor.Undo();
    ShowTemplate();
}

void frmTositepohja::cmdClose() {
    // A refused leave keeps the dialog open with the template shown.
    if (!LeaveTemplate()) {
        return;
    }
    releaseRecords();
    close();
}

} // namespace kontava
