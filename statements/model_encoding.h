#pragma once
// The stored encodings of a model row, read once into numbers, and the sign rule.
//
// mrTilit, the accounts of a row: see accounts/account_lists.h.
//
// mrKaava, the formula of a computed row: terms of a sign ("+" or "-"), a key in decimal and a
// comma ("+12,-15,"). A positive key is a model row's mrID; a negative key is a model's maID
// negated and stands for that model's profit row ("+-3,": model 3). A balance sheet's formula row
// reads its first term alone, as the model whose profit it shows; in an income statement a term
// for a model's profit adds nothing.
//
// Malformed text is reported as such (a Finnish message naming the text), never passed into SQL.

#include "accounts/account_lists.h"
#include "db/currency.h"
#include "entries/entry_sums.h"

#include <QDate>
#include <QString>
#include <span>
#include <vector>

namespace kontava::statements {

// ---- mrTilit ----

using kontava::AccountList;
using kontava::FormatAccountList;
using kontava::IsNoAccountsList;
using kontava::ParseAccountList;

// ---- mrKaava ----

struct FormulaTerm {
    bool add = true; // "+" adds, "-" subtracts
    qint32 key = 0;  // > 0 a model row (mrID); < 0 a model (-maID) whose profit row is meant
    bool isModelProfit() const { return key < 0; }
    qint32 rowId() const { return key > 0 ? key : 0; }
    qint32 modelId() const { return key < 0 ? -key : 0; }
    friend bool operator==(const FormulaTerm&, const FormulaTerm&) = default;
};

struct Formula {
    std::vector<FormulaTerm> terms; // in stored order; empty for an empty formula
    QString error;                  // empty when well formed; otherwise the Finnish message
    bool ok() const { return error.isEmpty(); }
};

// Reads a stored formula. Empty or blank text has no terms; the last comma may be missing. A
// term without a sign, with a sign other than + or -, without a key, with a key 0 or out of
// range, or an empty term between commas makes the formula malformed (the well-formed terms
// stay in terms).
Formula ParseFormula(const QString& mrKaava);
// Reads the first term alone, the only one a balance sheet's formula row reads: what follows it
// is never looked at. No terms for an empty or blank formula; error set when the first term is
// malformed.
Formula ParseFirstFormulaTerm(const QString& mrKaava);
// One term as the formula buttons append it: "+12," or "--3,".
QString FormatFormulaTerm(const FormulaTerm& term);

// ---- Sign rule ----

// A row whose side (mrSaldoPuoli) is exactly "D" is a debit row: debit entries (side exactly
// "D") add and all others subtract. Any other side ("K", empty, "d", ...) is a credit row: debit
// entries subtract and all others add.
inline bool IsDebitRow(const QString& saldoPuoli) {
    return saldoPuoli == kDebitSide;
}
inline bool IsDebitEntry(const QString& viTyyppi) {
    return SideOf(viTyyppi, SideRule::DebitElseCredit) == EntrySide::Debit;
}
// The signed amount of one entry on a row of the given side.
db::Currency SignedAmount(const QString& saldoPuoli, const QString& viTyyppi, db::Currency amount);
// The signed amount of a row's entries summed by side: debit = the entries whose side is exactly
// "D", other = all the rest.
db::Currency SignedSum(const QString& saldoPuoli, db::Currency debit, db::Currency other);

// ---- One year back ----

// The same day and month a year back or on. The last day of February maps to the last day of
// February, both ways (28.2.2025 -> 29.2.2024, 29.2.2024 -> 28.2.2023), so a period's end always
// maps to the other period's end. This is the mapping of a range's end (and of a single day).
QDate OneYearBack(const QDate& date);
QDate OneYearOn(const QDate& date);
// The start of a range one year back: the same day and month in the year before, 29 February
// becoming 28 February (28.2.2025 -> 28.2.2024, 29.2.2024 -> 28.2.2023, 1.3.2025 -> 1.3.2024).
QDate OneYearBackStart(const QDate& start);

} // namespace kontava::statements
