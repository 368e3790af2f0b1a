/*
 * Holds the shared helpers for voucher entry rows: account combo boxes, amount boxes, sum labels
 * and the messages of refused saves. Two private event filters attach to the row boxes.
 * TypedKeyFilter flags each typed character in a dynamic property that CutTypedAmount reads and
 * clears. BlankItemFilter reselects a blank-only text after a click. Focus checks ignore popups,
 * window activation and the menu bar, so those never count as leaving or arriving. Several steps
 * are deferred with zero-delay timers bound to the widget so they run after the current focus or
 * click handling.
 */
#include "vouchers/entry_widgets/entry_widgets.h"

#include "db/errors.h"
#include "platform/prompts/prompts.h"
#include "shell/dialogs/window_command.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/messages.h"
#include "shell/number_text.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace kontava {

namespace {

// Dynamic property on an amount box. TypedKeyFilter sets it on each key press, focus out clears
// it, and CutTypedAmount reads it and resets it.
const char* const kTypedKey = "kontavaTypedKey";

// Empty text and a lone "-" count as a number still being typed. "12a" is no number, so this
// returns true for it and false for "" and "-".
bool isNoNumber(const QString& text) {
    return !text.isEmpty() && text != QLatin1String("-") && !IsNumericText(text);
}

// Notes a character typed into an amount box (not a paste) for CutTypedAmount, unless the box
// already holds a text that is no number: cutting that one would make it another amount unseen.
class TypedKeyFilter : public QObject {
public:
    using QObject::QObject;
    // Returns false in every case, so the box and the other filters still get each event.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            const QString text = key->text();
            const auto* box = qobject_cast<const QLineEdit*>(watched);
            // Typing "5" into "12" notes true. Paste, a control key, or typing into a box that
            // already holds "x1" notes false.
            watched->setProperty(kTypedKey, !key->matches(QKeySequence::Paste) && text.size() == 1 &&
                                                text.at(0).isPrint() && box && !isNoNumber(box->text()));
        } else if (event->type() == QEvent::FocusOut) {
            watched->setProperty(kTypedKey, false);
        }
        return false;
    }
};

// The search takes an account choice's text as it stands, so the blank item's blank may not become
// part of what is typed after it: a click into a choice that shows nothing but blanks leaves them
// selected once the click has placed its caret, and what is typed replaces them.
class BlankItemFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            QPointer<QLineEdit> edit = qobject_cast<QLineEdit*>(watched);
            // Deferred so the click has placed its caret first. The QPointer and the edit as
            // context object skip the call when the edit is gone.
            QTimer::singleShot(0, edit, [edit] {
                if (edit && !edit->text().isEmpty() && edit->text().trimmed().isEmpty()) {
                    edit->selectAll();
                }
            });
        }
        return false;
    }
};

// Only called for focus events, where the static_cast holds.
bool isUserFocusReason(const QEvent* event) {
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

} // namespace

bool IsLeavingField(const QEvent* event) {
    return event->type() == QEvent::FocusOut && isUserFocusReason(event);
}

bool IsArrivingAtField(const QEvent* event) {
    return event->type() == QEvent::FocusIn && isUserFocusReason(event);
}

// Without typed work, true at once and no question is asked.
bool MayLetGoOfDeletedVoucher(bool typedWork) {
    return !typedWork || AskToCloseAndLose();
}

void TellVoucherDeleted() {
    try {
        // Thrown and caught at once, so that TellRefusedSave runs inside a catch block, as it
        // requires, with this error being handled.
        throw db::DbError(db::err::RecordDeleted, QStringLiteral("Toinen käyttäjä on poistanut tietueen"));
    } catch (const db::DbError&) {
        TellRefusedSave();
    }
}

bool ConfirmDelete(QWidget* window, const QString& question, cMouseCursor& cursor) {
    if (!prompts().askYesNo(question, MessageIcon::Question)) {
        return false;
    }
    // The cursor changes only after Yes; a No leaves it as it was.
    cursor.SetCursor(window, 11);
    return true;
}

void TellAndReturnTo(QWidget* field, const QString& message, bool beep) {
    if (beep) {
        BeepIfEnabled();
    }
    ShowInfo(message);
    // Runs after the focus change under way. With field as the context object, the call is dropped
    // if field is destroyed first.
    QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
}

void PrepareAccountChoice(QComboBox* choice, QObject* filter) {
    // No completer fills in typed text; LeaveAccountChoice does the matching itself.
    choice->setCompleter(nullptr);
    InstallEnterAsTab(choice);
    choice->installEventFilter(filter);
    if (QLineEdit* edit = choice->lineEdit()) {
        edit->installEventFilter(filter);
        // The edit is the filter's parent, so the filter goes with the edit.
        edit->installEventFilter(new BlankItemFilter(edit));
    }
}

void FocusAccountChoice(QComboBox* choice) {
    const auto selectBlank = [](QComboBox* c) {
        // Index 0 is the blank item from FillAccountChoice, and ChosenIndex gives 0 only while the
        // edit shows that item's text.
        if (c->lineEdit() && ChosenIndex(c) == 0) {
            c->lineEdit()->selectAll();
        }
    };
    choice->setFocus(Qt::OtherFocusReason);
    selectBlank(choice);
    // Again once a focus change under way has run its course, unless typing has begun meanwhile.
    QPointer<QComboBox> guarded(choice);
    // The QPointer skips the call if the combo has gone, and the focus check skips it if the focus
    // moved elsewhere meanwhile.
    QTimer::singleShot(0, choice, [guarded, selectBlank] {
        if (guarded && guarded->hasFocus()) {
            selectBlank(guarded);
        }
    });
}

void PrepareAmountBox(QLineEdit* box, QObject* filter) {
    InstallEnterAsTab(box);
    SelectAllOnFocus(box);
    // The box owns its TypedKeyFilter. Qt calls the filter installed last first, so filter sees
    // each event before this one does.
    box->installEventFilter(new TypedKeyFilter(box));
    box->installEventFilter(filter);
}

void CutTypedAmount(QLineEdit* box) {
    if (!box->property(kTypedKey).toBool()) {
        return;
    }
    // The flag is cleared before the cut, so a change handling re-entered by the cut's own edit
    // returns at once.
    box->setProperty(kTypedKey, false);
    if (isNoNumber(box->text())) {
        NumericOnly(box, true);
    }
}

bool IsFocusOnCommand(const QWidget* list) {
    const QWidget* to = QApplication::focusWidget();
    // Any push button counts. A null list leaves push buttons the only command.
    return qobject_cast<const QPushButton*>(to) || (list && to && (to == list || list->isAncestorOf(to)));
}

void FillAccountChoice(QComboBox* choice, const QString& blankText, const QList<AccountChoice>& accounts) {
    // No index-change signals fire while the items are rebuilt. The blank item ends at index 0
    // with data 0.
    const QSignalBlocker block(choice);
    choice->clear();
    choice->addItem(blankText, 0);
    for (const AccountChoice& account : accounts) {
        choice->addItem(account.text, account.id);
    }
}

int ChosenIndex(const QComboBox* choice) {
    // Typing into the edit field leaves no item chosen, as in a drop-down combo of the old days.
    const int index = choice->currentIndex();
    // If item 3 is "1910 Kassa" but the edit reads "19", the result is -1.
    if (index >= 0 && choice->currentText() == choice->itemText(index)) {
        return index;
    }
    return -1;
}

void ChooseIndex(QComboBox* choice, int index) {
    choice->setCurrentIndex(index);
    if (index >= 0 && choice->isEditable()) {
        // setCurrentIndex with an unchanged index leaves typed text in place, so the text is set
        // here explicitly.
        choice->setEditText(choice->itemText(index));
        // A name wider than the box shows its beginning, where the account number is.
        choice->lineEdit()->setCursorPosition(0);
    }
}

void ChooseAccount(QComboBox* choice, qint32 key) {
    if (choice->count() == 0) {
        return;
    }
    // An account that no longer exists shows as the blank item.
    const int index = choice->findData(key, kItemDataRole);
    // Key 0 or a key no item holds both give the blank item at index 0.
    ChooseIndex(choice, index >= 0 ? index : 0);
}

LeftAccount LeaveAccountChoice(QComboBox* choice) {
    LeftAccount left;
    const QString typed = choice->currentText();
    int index = ChosenIndex(choice);
    // Text of blanks only counts as nothing typed, which leads to Nothing when no item is chosen.
    if (index < 0 && !typed.trimmed().isEmpty()) {
        index = FindTypedItem(choice, typed);
        if (index < 0) {
            BeepIfEnabled();
            ShowInfo(QStringLiteral("Valitse tili, jolle vienti tehdään."));
            left.outcome = LeftAccount::Outcome::NotFound;
            return left;
        }
        ChooseIndex(choice, index);
    }
    if (index >= 0) {
        left.outcome = LeftAccount::Outcome::Chosen;
        left.index = index;
        left.account = choice->itemData(index, kItemDataRole).toInt();
    }
    return left;
}

bool ShowLeftAmount(QLineEdit* box, const LeftAmount& left, const QWidget* list) {
    // A message means LeaveAmount refused the amount. It returns false even when the message is
    // left to the command.
    if (!left.message.isEmpty()) {
        if (!IsFocusOnCommand(list)) {
            TellAndReturnTo(box, left.message, true);
        }
        return false;
    }
    // Setting only on a difference avoids a needless change signal and caret jump.
    if (left.text != box->text()) {
        box->setText(left.text);
    }
    return true;
}

void ShowSums(QLabel* debit, QLabel* credit, QLabel* difference, const SideSums& sums) {
    const db::Currency d = sums.difference();
    debit->setText(CurrencyAmountText(sums.debit));
    credit->setText(CurrencyAmountText(sums.credit));
    difference->setText(CurrencyAmountText(d));
    // Only the enabled colour: switched off with the voucher's fields, the label greys as they do.
    QPalette palette = difference->palette();
    // Red for any nonzero difference, else the application's button text colour.
    const QColor colour =
        d.isZero() ? QApplication::palette().color(QPalette::ButtonText) : QColor(255, 0, 0);
    // Disabled is left alone, so the disabled label greys with its fields.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, colour);
    }
    difference->setPalette(palette);
}

void TellRefusedSave() {
    const FailureWording wording = FailureWording::Numbered();
    // currentText describes the failure now being handled, hence the catch-block rule.
    prompts().message(wording.icon(), wording.currentText());
}

void TellNotRemoved(const QString& lead) {
    // The lead is joined with no separator, so it must carry its own spacing.
    ShowInfo(lead + FailureWording::Numbered().currentText());
}

void ClearSums(QLabel* debit, QLabel* credit, QLabel* difference) {
    debit->setText(QString());
    credit->setText(QString());
    difference->setText(QString());
}

void ColourSeparator(QWidget* line, bool enabled) {
    QPalette palette = line->palette();
    const QPalette system = QApplication::palette();
    // Without a colour group, setColor sets the colour in every group, so the off colour is fixed
    // in this palette.
    palette.setColor(QPalette::WindowText, enabled ? system.color(QPalette::ButtonText)
                                                   : system.color(QPalette::Disabled, QPalette::WindowText));
    line->setPalette(palette);
}

void BlankRowBoxes(const RowBoxes& rows) {
    // Runs over the length of debitAccounts; the other three spans must be at least as long.
    for (size_t r = 0; r < rows.debitAccounts.size(); ++r) {
        ChooseAccount(rows.debitAccounts[r], 0);
        ChooseAccount(rows.creditAccounts[r], 0);
        rows.debitAmounts[r]->setText(QString());
        rows.creditAmounts[r]->setText(QString());
    }
}

void EnableEntryFields(std::initializer_list<QWidget*> fields, const RowBoxes& rows, QWidget* separator,
                       bool on) {
    for (QWidget* field : fields) {
        field->setEnabled(on);
    }
    ColourSeparator(separator, on);
    // The same length rule holds for the four spans here.
    for (size_t r = 0; r < rows.debitAccounts.size(); ++r) {
        rows.debitAccounts[r]->setEnabled(on);
        rows.debitAmounts[r]->setEnabled(on);
        rows.creditAccounts[r]->setEnabled(on);
        rows.creditAmounts[r]->setEnabled(on);
    }
}

} // namespace kontava
