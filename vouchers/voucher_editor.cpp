/*
 * Holds the voucher editing rules that need no widget: typed amount and date texts are read into
 * values or refused with a message, the balancing and credit-fill amounts are worked out, and the
 * automatic next voucher is decided. VoucherEditor binds a voucher's entries to the rows, creates
 * and numbers a new voucher, stores rows, undoes and checks before leaving. Load, SaveRowsToRebind
 * and NoteStoredDescriptions keep m_descriptionsToUndo in step, so that Undo can give each row
 * back the description it should have.
 */
#include "vouchers/voucher_editor.h"

#include "db/finnish_date.h"
#include "db/transaction.h"
#include "shell/dbc.h"
#include "shell/period_dates.h"

namespace kontava {

namespace {

// An empty, lone "-", refused or zero text counts as no amount here.
bool isNonZeroAmount(const QString& text) {
    const auto amount = ReadAmount(text);
    return amount && !amount->isZero();
}

} // namespace

// Example: a difference of 150 (debit larger) gives a credit of 150, -40 gives a debit of 40, and
// 0 gives a debit of 0.
BalancingEntry BalancingEntryFor(db::Currency difference) {
    const bool credit = difference > db::Currency();
    return {credit ? kCreditSide : kDebitSide, difference < db::Currency() ? -difference : difference};
}

std::optional<db::Currency> CreditFill(const QString& creditText,
                                       const std::function<db::Currency()>& difference) {
    const auto credit = ReadAmount(creditText);
    if ((credit && !credit->isZero()) || IsRefusedAmountText(creditText)) {
        return std::nullopt; // an amount, or a refused text kept for mending, is never replaced
    }
    // The difference is asked only after the box is known to be fillable. Example: debit 100 and
    // credit 60 fill 40; debit 60 and credit 100 fill nothing.
    const db::Currency excess = difference();
    if (excess > db::Currency()) {
        return excess;
    }
    return std::nullopt;
}

bool StartsNewVoucher(bool enabled, const std::function<db::Currency()>& difference,
                      std::span<const ShownRow> rows, const std::function<bool()>& isLastVoucher) {
    // The short-circuit keeps difference from being called while the switch is off.
    if (!enabled || !difference().isZero()) {
        return false;
    }
    bool result = true;
    if (rows.empty() || !rows[0].debitAccount || !rows[0].creditAccount ||
        !isNonZeroAmount(rows[0].debitAmount) || !isNonZeroAmount(rows[0].creditAmount)) {
        result = false;
    }
    // Once result is false it stays false. isLastVoucher is asked after each row's check only
    // while every check so far holds. An empty span never asks it and gives false.
    for (const ShownRow& row : rows) {
        if (row.debitAccount != isNonZeroAmount(row.debitAmount) ||
            row.creditAccount != isNonZeroAmount(row.creditAmount)) {
            result = false;
        }
        if (result && !isLastVoucher()) {
            result = false;
        }
    }
    return result;
}

QString LeaveCheck::message() const {
    switch (fault) {
    case Fault::NoAmount:
        return NoAmountMessage(text);
    case Fault::NoAccount:
        return QStringLiteral("Tarkista tilivalinta.");
    case Fault::None:
        break;
    }
    return {};
}

// Surrounding spaces are ignored, so a blank text is no amount typed yet rather than refused.
bool IsRefusedAmountText(const QString& text) {
    const QString t = text.trimmed();
    return !t.isEmpty() && t != QLatin1String("-") && !ReadAmount(t);
}

std::optional<db::Currency> TypedAmountValue(const QString& text) {
    if (IsRefusedAmountText(text)) {
        return std::nullopt;
    }
    // A text that is not refused and cannot be read can only be empty or "-", so it becomes 0.
    return ReadAmount(text).value_or(db::Currency());
}

LeaveCheck CheckAmountText(const QString& text) {
    LeaveCheck check;
    if (IsRefusedAmountText(text)) {
        check.fault = LeaveCheck::Fault::NoAmount;
        check.text = text;
    }
    return check;
}

// Text that is no date gives no date and an empty field text, with no message.
LeftDate LeaveDateField(const QString& text, const QDate& periodStart, const QDate& periodEnd) {
    const auto typed = db::ReadDate(text);
    if (!typed) {
        return {std::nullopt, QString(), {}};
    }
    const QDate moved = DateIntoPeriod(*typed, periodStart, periodEnd);
    // When moving still leaves the date outside the period, the typed date is kept unmoved and the
    // message goes with it.
    if (periodStart <= moved && moved <= periodEnd) {
        return {moved, db::ShortDateText(moved), {}};
    }
    return {*typed, db::ShortDateText(*typed),
            QStringLiteral("Tositteen päivämäärän tulee kuulua tilikauteen!\n\nTilikausi: %1 - %2")
                .arg(db::ShortDateText(periodStart), db::ShortDateText(periodEnd))};
}

LeftAmount LeaveAmountField(const QString& text) {
    if (IsRefusedAmountText(text)) {
        return {text, NoAmountMessage(text)};
    }
    return {text, {}};
}

bool VoucherEditor::Load(std::shared_ptr<cTosite> voucher) {
    // The same voucher bound again keeps what its rows had when it was shown.
    const bool shown = voucher != Current;
    SetCurrent(std::move(voucher));
    const RecordCollection<cVienti> debits = Current->GetViennit(kDebitSide);
    const RecordCollection<cVienti> credits = Current->GetViennit(kCreditSide);
    const int needed = std::max(debits.Count(), credits.Count());
    // The rows only grow here. Slots past this voucher's entries are filled with new entries by
    // AddNewVienti.
    const bool grew = needed > RowCount();
    if (grew) {
        ResizeRows(needed);
    }
    FillRows(debits, credits, [this](const QString& side) { return Current->AddNewVienti(side); });
    // Only a different voucher clears the noted descriptions, so rebinding the same one keeps what
    // SaveRowsToRebind noted.
    if (shown) {
        m_descriptionsToUndo.clear();
        NoteStoredDescriptions();
    }
    return grew;
}

std::shared_ptr<cTosite> VoucherEditor::NewVoucher(const QDate& periodStart, bool opening, bool closing) {
    // The number is read and stored in one transaction, so that another copy of the program
    // saving into the same book cannot take the same number in between.
    db::Database book = SharedDBC().AvaaDB();
    db::Transaction transaction(book);
    auto voucher = std::make_shared<cTosite>();
    voucher->SetTositeNumeroJaPaiva(periodStart, opening);
    voucher->setAvaustosite(opening);
    voucher->setPaatostosite(closing);
    // The commit follows only a successful Save.
    try {
        voucher->Save(true);
        transaction.commit();
    } catch (...) {
        // Not stored: its release may not try again and tell the same failure a second time.
        voucher->setIsEmpty(true);
        throw;
    }
    return voucher;
}

void VoucherEditor::SetDescription(const QString& text) const {
    Current->setSelite(text);
    // Every bound row takes the text, whether or not it is stored.
    for (const Rows* rows : {&DebitRows, &CreditRows}) {
        for (const auto& entry : *rows) {
            if (entry) {
                entry->setSelite(text);
            }
        }
    }
}

void VoucherEditor::SaveRowsToRebind() {
    // Rows without a key are gathered before SaveRows, because only afterwards can it be seen
    // which of them the save gave a key.
    std::vector<cVienti*> unstored;
    for (const Rows* rows : {&DebitRows, &CreditRows}) {
        for (const auto& row : *rows) {
            if (row && !row->IsEmpty() && row->id() == 0) {
                unstored.push_back(row.get());
            }
        }
    }
    SaveRows();
    // emplace keeps an existing note, so a row stored before keeps the description noted for it. A
    // row just given a key is noted with none and takes the voucher's description on Undo.
    for (const cVienti* row : unstored) {
        if (row->id() != 0) {
            m_descriptionsToUndo.emplace(row->id(), std::nullopt);
        }
    }
}

void VoucherEditor::NoteStoredDescriptions() {
    for (const Rows* rows : {&DebitRows, &CreditRows}) {
        for (const auto& row : *rows) {
            if (row && !row->IsEmpty() && row->id() != 0) {
                // Assignment overwrites earlier notes, so after a whole store the current
                // descriptions are what Undo restores.
                m_descriptionsToUndo[row->id()] = row->Selite();
            }
        }
    }
}

void VoucherEditor::Undo() {
    EntryEditor::Undo();
    // The undo copy of a row that the rebinding stored, or made, holds the text typed since.
    for (const Rows* rows : {&DebitRows, &CreditRows}) {
        for (const auto& row : *rows) {
            if (!row || row->IsEmpty()) {
                continue;
            }
            // A row never stored has no note and takes the voucher's description as restored by
            // the base Undo.
            if (row->id() == 0) {
                row->setSelite(Current->Selite());
            } else if (const auto found = m_descriptionsToUndo.find(row->id());
                       found != m_descriptionsToUndo.end()) {
                row->setSelite(found->second.value_or(Current->Selite()));
            }
        }
    }
}

LeaveCheck VoucherEditor::CheckBeforeLeaving() const {
    if (!Current || Current->IsEmpty()) {
        return {};
    }
    // Refused amount texts are checked first, so a NoAmount fault is reported before any NoAccount
    // fault.
    LeaveCheck check = CheckRefusedAmounts();
    if (!check.passed()) {
        return check;
    }
    for (bool debit : {true, false}) {
        const Rows& rows = debit ? DebitRows : CreditRows;
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            const auto& entry = rows[size_t(i)];
            // An account key below 1 with a nonzero amount is the fault. The first such row is
            // returned, debit rows before credit rows.
            if (entry && !entry->IsEmpty() && entry->tlID() < 1 && !entry->Arvo().isZero()) {
                check.fault = LeaveCheck::Fault::NoAccount;
                check.debit = debit;
                check.index = i;
                return check;
            }
        }
    }
    return check;
}

} // namespace kontava
