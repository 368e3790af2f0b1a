#pragma once
// The voucher being edited, without its widgets: the current voucher (or voucher template) and its
// debit and credit rows, their sums and difference, typed amounts taken or refused,
// the credit fill, the decision for the automatic new voucher, the checks before a save or a move,
// and how the records are bound to the rows, stored together, undone and deleted. The voucher
// windows and the template editor show what it holds and hand it what is typed; nothing here knows
// a widget.

#include "db/currency.h"
#include "db/errors.h"
#include "entries/entry_sums.h"
#include "records/record.h"
#include "shell/number_text.h"
#include "vouchers/cTosite.h"
#include "vouchers/cVienti.h"
#include "vouchers/input_text.h"

#include <QDate>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace kontava {

// Whether an amount box's text is refused: it is no number, or a number past the range of the
// book's money. An empty text and a lone "-" are no amount typed yet and count as 0.
bool IsRefusedAmountText(const QString& text);
// What a typed amount text sets its entry to: the amount it reads as, 0 for an empty text or a
// lone "-"; nothing for a refused text.
std::optional<db::Currency> TypedAmountValue(const QString& text);

// What a typed amount becomes: the row holds the amount the text reads as (0 while it reads as
// none); the text itself is never changed.
struct TypedAmount {
    // The text is refused (IsRefusedAmountText), or the amount would take the sums past the range
    // of the book's money (the row then holds 0): told when the box is left.
    bool refused = false;
    // False when the other rows alone are past the range: the sums have no figure to show.
    bool sumsInRange = true;
};

// What leaving an amount box makes of its text: the text stays as it is (showing an amount never
// changes it); a refused text stays for mending, with its message.
struct LeftAmount {
    QString text;
    QString message; // told when not empty (after a beep), the focus back in the box
};
// The text alone, for a box whose amount no sums hold back.
LeftAmount LeaveAmountField(const QString& text);

// The entry that balances a voucher whose entries differ by difference (debit minus credit): a
// credit of the excess when debit is larger, otherwise a debit of the shortfall (0 when balanced).
struct BalancingEntry {
    QString side;
    db::Currency amount;
};
BalancingEntry BalancingEntryFor(db::Currency difference);

// Leaving a row's debit amount fills the credit amount of the same row with the excess of debit
// over credit (difference, asked only then), when that box is empty or reads as zero and there
// is an excess.
std::optional<db::Currency> CreditFill(const QString& creditText,
                                       const std::function<db::Currency()>& difference);

// A visible row as its boxes show it, for the automatic new voucher.
struct ShownRow {
    bool debitAccount = false; // an account chosen (not the blank item)
    QString debitAmount;
    bool creditAccount = false;
    QString creditAmount;
};
// Whether the next voucher starts by itself: the switch is on, the sums balance (difference, asked
// only when the switch is on), the first row has
// both accounts and both amounts, every row's side has an account exactly when it has an amount
// other than zero, and the voucher has the largest number (asked only while all else holds).
bool StartsNewVoucher(bool enabled, const std::function<db::Currency()>& difference,
                      std::span<const ShownRow> rows, const std::function<bool()>& isLastVoucher);

// What keeps a voucher from being saved or left.
struct LeaveCheck {
    enum class Fault { None, NoAmount, NoAccount };
    Fault fault = Fault::None;
    // The first row at fault (a refused amount text, or an amount and no account), debit rows
    // before credit rows.
    bool debit = true;
    int index = -1;
    QString text; // the refused text of NoAmount
    bool passed() const { return fault == Fault::None; }
    // The message the window shows.
    QString message() const;
};
// An amount box's text may not be refused (IsRefusedAmountText) when its row is stored or left.
LeaveCheck CheckAmountText(const QString& text);

// What leaving a voucher's date field makes of its text: a date is moved one year towards the
// period when outside it, and kept as typed (with the period's message) when that does not bring
// it in; text that is no date leaves the voucher without a date and the field empty.
struct LeftDate {
    std::optional<QDate> date; // the voucher's date; none when the text is no date
    QString text;              // what the field then shows
    QString message;           // told when not empty, the focus back in the field
};
LeftDate LeaveDateField(const QString& text, const QDate& periodStart, const QDate& periodEnd);

// A voucher or template and its rows: Head the voucher record, Row the entry record (both record
// classes with tlID/Arvo rows).
template <class Head, class Row> class EntryEditor {
public:
    using Rows = std::vector<std::shared_ptr<Row>>;

    std::shared_ptr<Head> Current;
    Rows DebitRows;
    Rows CreditRows;
    // The placeholders that stand for no voucher and for empty row slots.
    std::shared_ptr<Head> EmptyHead;
    Rows EmptyDebitRows;
    Rows EmptyCreditRows;

    int RowCount() const { return static_cast<int>(DebitRows.size()); }

    // All four row arrays anew with rows empty slots; the rows held are let go and store their
    // pending changes.
    void ClearRows(int rows) {
        m_refused.clear();
        DebitRows.assign(size_t(rows), nullptr);
        CreditRows.assign(size_t(rows), nullptr);
        EmptyDebitRows.assign(size_t(rows), nullptr);
        EmptyCreditRows.assign(size_t(rows), nullptr);
    }
    // All four row arrays to rows slots, keeping what they hold; new slots are empty.
    void ResizeRows(int rows) {
        std::erase_if(m_refused, [rows](const auto& slot) { return slot.first.second >= rows; });
        DebitRows.resize(size_t(rows));
        CreditRows.resize(size_t(rows));
        EmptyDebitRows.resize(size_t(rows));
        EmptyCreditRows.resize(size_t(rows));
    }

    // New placeholders for the voucher and every row slot.
    void InitPlaceholders() {
        EmptyHead = std::make_shared<Head>();
        EmptyHead->setIsEmpty(true);
        for (Rows* rows : {&EmptyDebitRows, &EmptyCreditRows}) {
            for (auto& row : *rows) {
                row = std::make_shared<Row>();
                row->setIsEmpty(true);
            }
        }
    }

    // head becomes the current one; the one before is let go and stores its pending changes.
    void SetCurrent(std::shared_ptr<Head> head) { Current = std::move(head); }

    // True while no row holds a stored entry, an account or an amount.
    bool RowsHoldNothing() const {
        for (const Rows* rows : {&DebitRows, &CreditRows}) {
            for (const auto& row : *rows) {
                if (row && !row->IsEmpty() && (row->id() != 0 || row->tlID() != 0 || !row->Arvo().isZero())) {
                    return false;
                }
            }
        }
        return true;
    }
    // Whether the voucher or a row holds changes not stored. A row never stored with no account
    // and no amount holds none: a save would not store it.
    bool HoldsChanges() const {
        for (const Rows* rows : {&DebitRows, &CreditRows}) {
            for (const auto& row : *rows) {
                if (row && !row->IsEmpty() && row->IsChanged() &&
                    (row->id() != 0 || row->tlID() != 0 || !row->Arvo().isZero())) {
                    return true;
                }
            }
        }
        return Current && !Current->IsEmpty() && Current->IsChanged();
    }
    // Whether work typed on the voucher or its rows would be lost with them: a record that holds
    // edits (Record::HoldsEdits), or an amount box that holds a refused text.
    bool HoldsTypedWork() const {
        if (!m_refused.empty() || (Current && Current->HoldsEdits())) {
            return true;
        }
        for (const Rows* rows : {&DebitRows, &CreditRows}) {
            for (const auto& row : *rows) {
                if (row && row->HoldsEdits()) {
                    return true;
                }
            }
        }
        return false;
    }
    // The voucher and its rows become placeholders, which store nothing when they are let go.
    void ForgetCurrent() {
        for (const Rows* rows : {&DebitRows, &CreditRows}) {
            for (const auto& row : *rows) {
                if (row) {
                    row->setIsEmpty(true);
                }
            }
        }
        if (Current) {
            Current->setIsEmpty(true);
        }
    }

    // New placeholders; every slot takes its placeholder (the rows held before are let go and
    // store their pending changes), then the given rows in their order and newRow(side) in the rest.
    template <class Collection, class NewRow>
    void FillRows(const Collection& debits, const Collection& credits, NewRow newRow) {
        InitPlaceholders();
        m_refused.clear();
        DebitRows = EmptyDebitRows;
        CreditRows = EmptyCreditRows;
        for (int i = 0; i < RowCount(); ++i) {
            DebitRows[size_t(i)] = i < debits.Count() ? debits.at(i) : newRow(kDebitSide);
        }
        for (int i = 0; i < RowCount(); ++i) {
            CreditRows[size_t(i)] = i < credits.Count() ? credits.at(i) : newRow(kCreditSide);
        }
    }

    // Exact sums of every slot; a placeholder reads as 0. Past the amount range: db::err::Overflow.
    SideSums Sums() const {
        SideSums sums;
        for (const auto& row : DebitRows) {
            if (row) {
                sums.debit += row->Arvo();
            }
        }
        for (const auto& row : CreditRows) {
            if (row) {
                sums.credit += row->Arvo();
            }
        }
        return sums;
    }

    // The rows' amounts on one account, by side.
    SideSums RowsOnAccount(qint32 account) const {
        SideSums sums;
        for (int i = 0; i < RowCount(); ++i) {
            if (DebitRows[size_t(i)] && DebitRows[size_t(i)]->tlID() == account) {
                sums.debit += DebitRows[size_t(i)]->Arvo();
            }
            if (CreditRows[size_t(i)] && CreditRows[size_t(i)]->tlID() == account) {
                sums.credit += CreditRows[size_t(i)]->Arvo();
            }
        }
        return sums;
    }

    // An amount typed into the row at slot: the row takes what the text reads as
    // (ReadAmount), 0 for an empty text, a lone "-", a refused text or an amount the sums cannot
    // hold. When
    // the other rows alone are past the range, keepWhenOthersOverflow keeps the typed amount (the
    // sums then show nothing); without it the overflow is thrown.
    TypedAmount TypeAmount(bool debit, int slot, const QString& typed, bool keepWhenOthersOverflow) {
        Row& row = *(debit ? DebitRows : CreditRows)[size_t(slot)];
        const std::optional<db::Currency> amount = TypedAmountValue(typed);
        TypedAmount result;
        result.refused = !amount;
        const auto noteRefusal = [&] {
            if (result.refused) {
                m_refused[{debit ? 0 : 1, slot}] = typed;
            } else {
                m_refused.erase({debit ? 0 : 1, slot});
            }
            return result;
        };
        row.setArvo(amount.value_or(db::Currency()));
        if (sumsFit()) {
            return noteRefusal();
        }
        row.setArvo(db::Currency());
        if (sumsFit()) {
            result.refused = true; // this amount is what the sums cannot hold
            return noteRefusal();
        }
        if (!keepWhenOthersOverflow) {
            Sums(); // throws the overflow
        }
        // The other rows alone are past the range: this amount is no cause to refuse.
        row.setArvo(amount.value_or(db::Currency()));
        result.sumsInRange = false;
        return noteRefusal();
    }

    // The text last typed into the amount box of the row at slot when it was refused (the row
    // holds 0 for it), until a text is taken or the rows are bound anew.
    std::optional<QString> RefusedText(bool debit, int slot) const {
        const auto found = m_refused.find({debit ? 0 : 1, slot});
        return found == m_refused.end() ? std::nullopt : std::optional<QString>(found->second);
    }

    // No row may be stored with a refused text in its amount box: the first one, debit rows
    // before credit rows, is the fault.
    LeaveCheck CheckRefusedAmounts() const {
        if (m_refused.empty()) {
            return {};
        }
        const auto& [slot, text] = *m_refused.begin();
        LeaveCheck check;
        check.fault = LeaveCheck::Fault::NoAmount;
        check.text = text;
        check.debit = slot.first == 0;
        check.index = slot.second;
        return check;
    }

    // Leaving the amount box of the row at slot: the row takes the text as TypeAmount does, and
    // the box keeps its text, a refused one with its message.
    LeftAmount LeaveAmount(bool debit, int slot, const QString& text, bool keepWhenOthersOverflow) {
        const TypedAmount typed = TypeAmount(debit, slot, text, keepWhenOthersOverflow);
        if (typed.refused) {
            return {text, NoAmountMessage(text)};
        }
        return {text, {}};
    }

    // Whether Sums() has figures to give.
    bool sumsFit() const {
        try {
            Sums();
            return true;
        } catch (const db::DbError& e) {
            if (e.number() != db::err::Overflow) {
                throw;
            }
            return false;
        }
    }

    // The head and every row, or nothing.
    void Save() const {
        std::vector<Record*> records{Current.get()};
        for (const Rows* rows : {&DebitRows, &CreditRows}) {
            for (const auto& row : *rows) {
                records.push_back(row.get());
            }
        }
        Record::SaveTogether(records, false);
    }

    // Every row, or none; the head is not written.
    void SaveRows() const {
        std::vector<Record*> records;
        for (const Rows* rows : {&DebitRows, &CreditRows}) {
            for (const auto& row : *rows) {
                records.push_back(row.get());
            }
        }
        Record::SaveTogether(records, false);
    }

    // The values of the last read or save back into the head and every row; nothing is written.
    void Undo() {
        m_refused.clear();
        Current->Undo();
        for (int i = 0; i < RowCount(); ++i) {
            DebitRows[size_t(i)]->Undo();
            CreditRows[size_t(i)]->Undo();
        }
    }

    // Deletes the head with its stored rows and resets the rows that belong to it, so that
    // nothing of it is stored again when they are let go. Returns the deleted key.
    qint32 Delete(qint32 (Row::*owner)() const) const {
        const qint32 key = Current->id();
        Current->Delete();
        for (const Rows* rows : {&DebitRows, &CreditRows}) {
            for (const auto& row : *rows) {
                if (((*row).*owner)() == key) {
                    row->Delete();
                }
            }
        }
        return key;
    }

private:
    // Refused amount texts by side (0 debit, 1 credit) and slot.
    std::map<std::pair<int, int>, QString> m_refused;
};

// The voucher window's voucher and entries.
class VoucherEditor : public EntryEditor<cTosite, cVienti> {
public:
    // At least six rows, more for the voucher of the book with the most entries on one side.
    static int InitialRowCount(int mostEntriesOnASide) {
        return mostEntriesOnASide > 6 ? mostEntriesOnASide : 6;
    }

    // The voucher becomes the shown one (the one before is let go and stores its changes), its
    // stored entries bound to the rows in order and new entries of it in the rest. The rows grow
    // to hold every entry; True when they grew.
    bool Load(std::shared_ptr<cTosite> voucher);

    // A new voucher of a mode: the next number, the latest date (periodStart when none), stored.
    static std::shared_ptr<cTosite> NewVoucher(const QDate& periodStart, bool opening, bool closing);

    // The description of the voucher and of every row.
    void SetDescription(const QString& text) const;

    // The changed rows stored before they are bound anew to the same voucher ("Lisää vientejä"),
    // the voucher not; as SaveRows. Undo still gives each of them the description it had before.
    void SaveRowsToRebind();
    // After the voucher and its rows are stored whole: their descriptions are what Undo gives back.
    void NoteStoredDescriptions();
    // The voucher and every row back to their last read or save (nothing is written), each row
    // with the description it had when the voucher was shown or last stored whole, also when a
    // rebinding stored it since; that row is then stored again by the next save or release.
    void Undo();

    // A voucher may be left or saved when no row has an amount without an account; its date and
    // balance are the voucher check's concern. No voucher passes.
    LeaveCheck CheckBeforeLeaving() const;

private:
    // The description of each stored entry when the voucher was shown or last stored whole, by
    // entry key; none for an entry that was new then, which takes the voucher's own.
    std::map<qint32, std::optional<QString>> m_descriptionsToUndo;
};

} // namespace kontava
