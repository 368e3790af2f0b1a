#pragma once
// The widget pieces that the voucher windows and the template editor share around the voucher
// editor: account choices (filled, chosen, left after typing), the sum labels, the separator line,
// which focus changes count as leaving or arriving at a field, and the storing of the shown
// voucher or template with what a refused save leaves.

#include "accounts/account_choices.h"
#include "vouchers/voucher_editor.h"

#include <QList>
#include <functional>
#include <initializer_list>
#include <span>

class QComboBox;
class QEvent;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;

namespace kontava {

class cMouseCursor;

// A popup list, a message box or another window taking the focus is no leaving of a field, nor
// is its coming back an arrival.
bool IsLeavingField(const QEvent* event);
bool IsArrivingAtField(const QEvent* event);

// A delete asked with the question icon; on Yes the pointer of window is the hourglass while
// cursor lives.
bool ConfirmDelete(QWidget* window, const QString& question, cMouseCursor& cursor);

// A field's message (after a beep when asked); the focus comes back to the field once the focus
// change that left it has run its course.
void TellAndReturnTo(QWidget* field, const QString& message, bool beep);

// The row boxes: Enter moves on, an amount box selects its text when entered, and filter sees
// their events (an account choice's edit field's too). A click into an account choice that shows
// the blank item leaves the blank selected, so that what is typed replaces it. An amount box also
// notes each character typed into it, for CutTypedAmount.
void PrepareAccountChoice(QComboBox* choice, QObject* filter);
void PrepareAmountBox(QLineEdit* box, QObject* filter);

// Puts the focus into an account choice where the user is to type an account: when it shows its
// blank item, the blank is selected, so that what is typed replaces it, as after a click into it.
void FocusAccountChoice(QComboBox* choice);

// Call first in an amount box's change handling: a character just typed that leaves the text no
// number is cut away from the end as NumericOnly cuts ("12a" leaves "12", a lone "-" stays); a
// text put into the box whole (pasted) stays as it is, to be taken or refused whole, and so does
// what is typed into a box that holds such a text, until it reads as a number.
void CutTypedAmount(QLineEdit* box);

// Whether the focus that has just left a field went to one of the window's commands (a push
// button, or list), which checks, stores or undoes the voucher itself and tells what it refuses.
bool IsFocusOnCommand(const QWidget* list);

// The blank item (item data 0) and then every account, item data its key.
void FillAccountChoice(QComboBox* choice, const QString& blankText, const QList<AccountChoice>& accounts);
// The chosen item; -1 while the typed text is no item's text.
int ChosenIndex(const QComboBox* choice);
// Chooses an item; the edit field shows it even when the index did not change.
void ChooseIndex(QComboBox* choice, int index);
// The item of an account key, the first (blank) item when none has it; nothing in an empty choice.
void ChooseAccount(QComboBox* choice, qint32 key);

// What leaving an account choice makes of what it shows: the chosen item's account; or, for
// typed text that is no item, the first account it begins (chosen then), or NotFound after a beep
// and "Valitse tili, jolle vienti tehdään." (the caller shows its row's account again); or
// Nothing when nothing is chosen and nothing typed.
struct LeftAccount {
    enum class Outcome { Chosen, NotFound, Nothing };
    Outcome outcome = Outcome::Nothing;
    int index = -1;
    qint32 account = 0;
};
LeftAccount LeaveAccountChoice(QComboBox* choice);

// An amount box once left, as the editor's LeaveAmount made it: the text stays as typed; a refused
// one is told, after a beep, and the focus comes back, unless the focus went to a command
// (IsFocusOnCommand with list), which tells it itself. True when the amount was taken.
bool ShowLeftAmount(QLineEdit* box, const LeftAmount& left, const QWidget* list);

// The debit and credit sums and their difference, red when it is not zero; or all three empty.
void ShowSums(QLabel* debit, QLabel* credit, QLabel* difference, const SideSums& sums);
void ClearSums(QLabel* debit, QLabel* credit, QLabel* difference);

// A voucher whose row was deleted under its window (the typed command, the other voucher window)
// can store nothing: it goes at once, or, when work typed on it would go with it, after the
// question the program asks before it loses work it could not store. True when it may go.
bool MayLetGoOfDeletedVoucher(bool typedWork);
// A road that would store such a voucher and stay on it stores nothing and tells this once, in
// the words the book gives for a store of a row that another deleted.
void TellVoucherDeleted();

// A save of the shown voucher or template that the book refused, told in the windows' wording.
// Call only inside a catch block.
void TellRefusedSave();
// A new voucher or template that could not be removed again: lead, then the reason of the failure
// being handled. Call only inside a catch block.
void TellNotRemoved(const QString& lead);

// The shown voucher or template's pending changes, and the one that "Uusi" stored while it may go
// again: when a save of it fails and it is left as "Uusi" stored it, with no row holding anything,
// the user made nothing and it goes from the book instead of staying there empty. Shown is what of
// the head tells it untouched.
template <class Head, class Row, class Shown> class PendingHead {
public:
    PendingHead(EntryEditor<Head, Row>& editor, Shown (*shownOf)(const Head&))
        : m_editor(editor), m_shownOf(shownOf) {}

    // "Uusi" has stored head.
    void Stored(const Head& head) {
        m_key = head.id();
        m_shown = m_shownOf(head);
        m_saveFailed = false;
    }

    // The head and every row, or nothing; on a failure the records keep what was typed and the
    // failure is told once. False then.
    bool Save() {
        const std::shared_ptr<Head>& head = m_editor.Current;
        if (!head || head->IsEmpty()) {
            return true;
        }
        try {
            m_editor.Save();
        } catch (...) {
            TellRefusedSave();
            if (m_key != 0 && m_key == head->id()) {
                m_saveFailed = true;
            }
            return false;
        }
        return true;
    }

    // Before another head is shown or the window closes: store stores the pending changes, or the
    // head stays (False). The new head left untouched after its save failed is dropped instead
    // and showEmpty shows the placeholder.
    bool Leave(const std::function<bool()>& store, const std::function<void()>& drop,
               const std::function<void()>& showEmpty) {
        const std::shared_ptr<Head>& head = m_editor.Current;
        if (!head || head->IsEmpty()) {
            return true;
        }
        if (m_saveFailed && m_key == head->id() && m_shownOf(*head) == m_shown &&
            m_editor.RowsHoldNothing()) {
            drop();
            showEmpty();
            return true;
        }
        if (!store()) {
            return false;
        }
        forget();
        return true;
    }

    // Lets the head go with nothing of it stored or deleted: its row is gone from the book already.
    void Forget() {
        forget();
        m_editor.ForgetCurrent();
    }

    // Lets the head go without storing its pending changes. The new head whose save failed goes
    // from the book with its stored rows (owner: a row's head key) and removed(key) takes it off
    // the window's list; when the book refuses, notRemoved(head) leads the message.
    void Drop(qint32 (Row::*owner)() const, const std::function<QString(const Head&)>& notRemoved,
              const std::function<void(qint32)>& removed) {
        if (m_saveFailed && m_key == m_editor.Current->id()) {
            const QString lead = notRemoved(*m_editor.Current);
            try {
                // The head and anything stored with it, in one transaction.
                removed(m_editor.Delete(owner));
            } catch (...) {
                TellNotRemoved(lead);
            }
        }
        forget();
        m_editor.ForgetCurrent();
    }

private:
    void forget() {
        m_key = 0;
        m_shown = {};
        m_saveFailed = false;
    }

    EntryEditor<Head, Row>& m_editor;
    Shown (*m_shownOf)(const Head&);
    qint32 m_key = 0;
    Shown m_shown{};
    bool m_saveFailed = false;
};

// The line between the fields in the colour of button text, or of grey text when the fields are off.
void ColourSeparator(QWidget* line, bool enabled);

// The account choices and amount boxes of the visible rows.
struct RowBoxes {
    std::span<QComboBox* const> debitAccounts;
    std::span<QLineEdit* const> debitAmounts;
    std::span<QComboBox* const> creditAccounts;
    std::span<QLineEdit* const> creditAmounts;
};
// Row by row the blank items chosen and the amounts emptied (their change handling runs).
void BlankRowBoxes(const RowBoxes& rows);
// The fields and the row boxes on or off, the separator coloured to match.
void EnableEntryFields(std::initializer_list<QWidget*> fields, const RowBoxes& rows, QWidget* separator,
                       bool on);

} // namespace kontava
