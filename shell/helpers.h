#pragma once
// Small procedures that every window and record of the program calls: field converters, date
// helpers, comma lists, the two sorts, file attributes, messages and the shell.

#include "db/finnish_date.h"
#include "db/value.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kontava {

// Modal message boxes titled with the program title, information and exclamation icon.
void ShowInfo(const QString& text);
void ShowWarning(const QString& text);
// For code that must not open a message box where it runs (a record's save on release, inside a
// handler or a destructor): the message shows once the event loop is back, or at
// ShowPendingInfo, which the program calls before it ends.
void ShowInfoLater(const QString& text);
void ShowPendingInfo();
// Writes the exception being handled to the program's log (standard error) with what was being
// done: for a failure that is rightly not told to the user (best-effort clean-up, a probe, a
// release on closing). Call only inside a catch block.
void LogFailure(const char* doing);

// Before the program ends because the book was switched: closes the other windows through their
// own closing, so their pending work is saved into the book they came from; caller (the window
// asking) stays open. False when a window stays open. The windowed program installs how; without
// a closer there is nothing to close.
using WindowsCloser = std::function<bool(const QObject* caller)>;
void SetWindowsCloser(WindowsCloser closer);
bool CloseWindowsBeforeEnd(const QObject* caller = nullptr);
// The system beep when sounds are on (Settings().SoundEnabled).
void BeepIfEnabled();

// Opens a web page in the browser (the support pages). Only web addresses are opened, never a
// file or a program, since the address comes from settings; failures are passed over.
void ShellOpen(const QString& target, int showCommand = 0);

// The system version as the start-up judges it: 9 for the NT 6 family, which is what every
// system reports on Linux (see platform osVersion), 1..8 for the older ones, 0 for unknown.
int GetOSVersion();

// A field's value, or def when it is Null or does not convert (a text that is no number or date,
// a number out of range). None of them throws.
QDate NzDate(const db::Value& value, const QDate& def);
int32_t NzLong(const db::Value& value, int32_t def); // a fraction rounds half to even
db::Currency NzCurrency(const db::Value& value, db::Currency def);
bool NzBool(const db::Value& value, bool def); // 0 False, any other number True
double NzDouble(const db::Value& value, double def);
QString NzString(const db::Value& value, const QString& def);

// The SQL date literal of the program's queries: #month/day/year#, no leading zeros
// (5 March 2012 gives #3/5/2012#); empty text for a date that is not valid.
QString SqlDateLiteral(const QDate& date);

// Splits text, trimmed of blanks, at delimiter into array from index 0 on; one trailing delimiter
// adds no empty piece, pieces beyond the array's end are dropped and later elements keep their
// contents. Returns the index of the last element filled, or nothing for an all-blank text.
// Throws std::out_of_range for an array without elements (and a text to split).
std::optional<int> SplitToArray(const QString& text, std::vector<QString>& array, QChar delimiter);

// Moves a date outside the fiscal period (Settings().PeriodStart..PeriodEnd) one calendar year
// towards it, once; the result may still lie outside. 29 February may become 28 February.
QDate DateIntoPeriod(const QDate& date);
// The same towards a given period.
QDate DateIntoPeriod(const QDate& date, const QDate& periodStart, const QDate& periodEnd);

// b when b > a, else a.
inline int16_t MaxInt(int16_t a, int16_t b) {
    return b > a ? b : a;
}

// Sorts values[0..upper] in place (upper defaults to the last index) without recursion: a
// quicksort with an explicit stack, larger part pushed, so the stack never overflows. Not stable.
// A caller with a 1-based array passes the subspan that starts at element 1.
template <class T>
void QuickSort(std::span<T> values, std::optional<std::ptrdiff_t> upper = std::nullopt,
               bool descending = false) {
    if (values.empty()) {
        return;
    }
    std::ptrdiff_t lo = 0;
    std::ptrdiff_t hi = upper.value_or(static_cast<std::ptrdiff_t>(values.size()) - 1);
    if (hi >= static_cast<std::ptrdiff_t>(values.size())) {
        throw std::out_of_range("QuickSort: upper bound beyond the array");
    }
    auto before = [descending](const T& a, const T& b) { return descending ? b < a : a < b; };
    std::array<std::pair<std::ptrdiff_t, std::ptrdiff_t>, 33> stack{};
    std::size_t sp = 1;
    stack[1] = {lo, hi};
    for (;;) {
        while (hi > lo) {
            const T pivot = values[hi];
            std::ptrdiff_t i = lo - 1;
            std::ptrdiff_t j = hi;
            for (;;) {
                do {
                    ++i;
                } while (before(values[i], pivot));
                do {
                    --j;
                } while (j > lo && before(pivot, values[j]));
                if (j <= i) {
                    break;
                }
                std::swap(values[i], values[j]);
            }
            std::swap(values[i], values[hi]);
            if (++sp >= stack.size()) {
                throw std::out_of_range("QuickSort: stack exhausted");
            }
            if (i - lo > hi - i) {
                stack[sp] = {lo, i - 1};
                lo = i + 1;
            } else {
                stack[sp] = {i + 1, hi};
                hi = i - 1;
            }
        }
        if (sp == 1) {
            return;
        }
        std::tie(lo, hi) = stack[sp--];
    }
}

template <class T>
void QuickSort(std::vector<T>& values, std::optional<std::ptrdiff_t> upper = std::nullopt,
               bool descending = false) {
    QuickSort(std::span<T>(values), upper, descending);
}

// Orders index so that values[index[1]], values[index[2]], ... values[index[upper]] are sorted;
// the values do not move and position 0 takes no part (the lists it serves count from 1). An
// index whose first and last entries are 0 is first filled with 0, 1, 2, ... Descending order
// also moves equal values, so they end in reverse order of their positions.
template <class T>
void ShellSortIndexed(const std::vector<T>& values, std::vector<int32_t>& index,
                      std::optional<std::ptrdiff_t> upper = std::nullopt, bool descending = false) {
    if (values.empty() || index.empty()) {
        return;
    }
    const std::ptrdiff_t top = upper.value_or(static_cast<std::ptrdiff_t>(values.size()) - 1);
    if (index.front() == 0 && index.back() == 0) {
        for (std::size_t k = 0; k < index.size(); ++k) {
            index[k] = static_cast<int32_t>(k);
        }
    }
    if (top < 2) {
        return;
    }
    if (top >= static_cast<std::ptrdiff_t>(index.size())) {
        throw std::out_of_range("ShellSortIndexed: upper bound beyond the index");
    }
    std::ptrdiff_t h = 1;
    while (h <= top) {
        h = 3 * h + 1;
    }
    do {
        h /= 3;
        for (std::ptrdiff_t i = h + 1; i <= top; ++i) {
            const int32_t t = index[i];
            const T& v = values.at(t);
            std::ptrdiff_t j = i;
            while ((v < values.at(index[j - h])) != descending) {
                index[j] = index[j - h];
                j -= h;
                if (j <= h) {
                    break;
                }
            }
            index[j] = t;
        }
    } while (h != 1);
}

// The read-only state of a book file. On this system a file counts as read-only when none of
// its write permission bits is set (what chmod a-w or a copy from a read-only medium leaves),
// whoever runs the program; a missing file is not read-only.
bool IsReadOnly(const QString& path);
// Gives the owner write permission back, to the book and to the -wal and -shm files beside it
// (one that cannot be changed is removed when it holds nothing to keep); false when the file is
// missing or a change fails. Called while no connection of the program holds the book.
bool ClearReadOnly(const QString& path);

// Cuts text from its end until it reads as a number under the Finnish regional rules (12,5 and
// 1 234,5 read; so do a trailing comma and a lone sign while typing is under way when allowed).
QString NumericOnlyText(QString text, bool minusAllowed);
// NumericOnlyText, then cuts further until the value is whole and fits 32 bits.
QString IntegerOnlyText(QString text, bool minusAllowed);
// Whether text reads as a number under the Finnish regional rules.
bool IsNumericText(const QString& text);

// The account search of every account choice: the first of count items whose text begins with the
// typed text, blanks around it ignored and letters compared without regard to case; -1 when none
// does or nothing but blanks was typed. Items begin with the account number, so typed text finds
// an account by its number's beginning.
int FirstItemBeginningWith(int count, const std::function<QString(int)>& itemText, const QString& typed);

// The typed Finnish dates of every window (the database layer reads them for bound fields too).
using db::ReadDate;
using db::ShortDateText;

} // namespace kontava
