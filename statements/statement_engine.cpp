/*
 * Builds the income statement and the balance sheet from the model rows and the entry sums,
 * optionally books the period profit first as automatic vouchers, and writes the resulting lines
 * into the work tables tula and tase. Each public run goes through Impl::run, which resets the
 * per-run state, opens one db::Transaction, runs its body and commits; a Refused thrown anywhere
 * inside leaves the commit unreached and comes back as messages. Within a run the model rows are
 * read once and each account's sums are cached per period, range and opening filter; the booking
 * deletes the old automatic vouchers and clears that cache before it reads anything. A statement
 * is built as a vector of Line, pruned by marking lines removed, and then written line by line.
 * The free functions at the end query single model rows and accounts directly, outside any run.
 */
#include "statements/statement_engine.h"

#include "db/database.h"
#include "db/text_cut.h"
#include "db/transaction.h"
#include "entries/entry_sums.h"
#include "shell/field_values.h"
#include "shell/settings.h"
#include "statements/model_checks.h"
#include "statements/model_encoding.h"
#include "statements/model_rows.h"
#include "statements/statement_print.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace kontava::statements {

namespace {

// The description written on every automatic voucher and entry that the profit booking creates.
const QString kAutomaticText = QStringLiteral("Automaattikirjaukset");
// Appended to each refusal of the booking, so every refusal message ends by saying no booking is
// made.
const QString kNoBooking = QStringLiteral("Tilikauden ylijäämän kirjauksia ei tehdä.");

// A refusal travels as this exception inside a run, so the run's transaction rolls back.
struct Refused {
    // May be empty: BookPeriodProfit throws a Refused without messages when the refusal was
    // already told through note, and run still returns those told messages.
    QStringList messages;
};

// Which period's entries a sum reads; stored in the cache key as an int.
enum class Entries { Current, Previous };
// Any counts every entry in the range; OnlyOpening counts only the opening voucher's entries,
// whatever their date; NotOpening counts the range without them.
enum class Opening { Any, OnlyOpening, NotOpening };

using RangeKey = std::tuple<int, QDate, QDate, int>;

// Four amounts of a line: tula K, E, KA, EA; tase opening, change, closing, previous closing.
struct Amounts {
    db::Currency a[4];
    // Adds element by element; addSum uses it to total the lines of a group.
    Amounts& operator+=(const Amounts& o) {
        for (int i = 0; i < 4; ++i) {
            a[i] += o.a[i];
        }
        return *this;
    }
    Amounts& operator-=(const Amounts& o) {
        for (int i = 0; i < 4; ++i) {
            a[i] -= o.a[i];
        }
        return *this;
    }
    // True when any of the four amounts is non-zero; used by usedAccountsOnly and by the pruning
    // of lines without amounts.
    bool anyNonZero() const {
        return std::any_of(std::begin(a), std::end(a), [](db::Currency c) { return !c.isZero(); });
    }
};

// Blank and AfterFormula are both separators (isSeparator); AfterFormula only follows an
// income-statement formula line.
enum class LineKind { Heading, Sum, Leaf, Account, Blank, Formula, AfterFormula };

struct Line {
    LineKind kind = LineKind::Blank;
    // Empty for blank and after-formula lines; written as Null into the type column.
    std::optional<int> level;
    QString text;
    QString marker;
    // Defaults to true, so headings and blanks never count in a sum. Only inner leaves, account
    // lines, balance-sheet formula lines and after-formula lines are set false, and only those
    // with amounts are totalled by addSum.
    bool isGroupRow = true;
    // False for headings and separators; their amount columns are written as Null.
    bool hasAmounts = false;
    Amounts amounts;
    qint32 headingRow = 0; // tulamrID / tasemrID of a heading
    int pairEnd = -1;      // a heading: the index of its sum line
    qint32 tlId = 0;       // tase
    db::Value entrySide;   // tase; Null: not set
    int printGroup = 0;    // tase
    // Set by the clean-up instead of erasing, so line indices, and with them every pairEnd, stay
    // valid; the writers skip removed lines.
    bool removed = false;
};

struct Build {
    std::vector<Line> lines;
    // Filled by sums, income leaves and income formula lines; balance-sheet leaves are not stored
    // here.
    std::unordered_map<qint32, Amounts> byRow; // lines a formula term can name, by model row
    // The current-range amount of the turnover row's leaves, the divisor of the first percentage
    // column; turnoverFromStart is the same from the period start.
    db::Currency turnover;
    db::Currency turnoverFromStart;
};

// Null instead of a division by zero. Example: 250 over 1000 gives 25.0.
std::optional<double> percent(db::Currency numerator, db::Currency divisor) {
    if (divisor.isZero()) {
        return std::nullopt;
    }
    return numerator.toDouble() / divisor.toDouble() * 100.0;
}

// An absent percentage becomes a Null value in the work table.
db::Value opt(const std::optional<double>& v) {
    return v ? db::Value(*v) : db::Value();
}

db::Value optLevel(const std::optional<int>& level) {
    return level ? db::Value(*level) : db::Value();
}

// An account as the statements name it: its number and name, or the name alone.
QString accountLabelText(qint32 number, const QString& name, bool showNumber) {
    // Example: number 1910, name "Cash", numbers shown gives "1910 Cash"; numbers hidden gives
    // "Cash".
    return showNumber ? QString::number(number) + QLatin1Char(' ') + name : name;
}

bool isSeparator(const Line& line) {
    return line.kind == LineKind::Blank || line.kind == LineKind::AfterFormula;
}

} // namespace

// The settings' four dates in the order start, end, previous start, previous end.
Period PeriodFromSettings() {
    const SettingsState& s = Settings();
    return {s.PeriodStart, s.PeriodEnd, s.PrevPeriodStart, s.PrevPeriodEnd};
}

// Holds the engine's configuration (book, period, profit account, options, progress) and the state
// of one run, which resetRun clears at the start of every run.
struct StatementEngine::Impl {
    db::Database& book;
    Period period;
    qint32 profitAccountId;
    StatementOptions options;
    ProgressCallback progress;
    bool turnoverNotice = true;
    // The sums of the last booking; reset by book_, not by resetRun, so profitSums() still shows
    // them after the run.
    ProfitSums profit;

    // Per run.
    std::optional<ModelRows> rows;
    // Per range key, each account's debit and credit sums; filled by sumsFor and kept current by
    // addToSums.
    std::map<RangeKey, std::unordered_map<qint32, SideSums>> sums;
    std::unordered_map<qint32, std::pair<qint32, QString>> accounts; // tlID -> number, name
    bool accountsLoaded = false;
    QStringList messages;
    // The messages already told, so a notice raised by several walks appears once.
    std::set<QString> told;
    bool bookingRefused = false;
    // Makes the run report ok = false even though its transaction commits.
    bool stopped = false; // the run ended early with what it did so far kept, and printed nothing
    // done and total drive the progress callback; total is estimated by each public run before any
    // step.
    int done = 0;
    int total = 0;

    Impl(db::Database& b, const Period& p, qint32 profitAccount)
        : book(b), period(p), profitAccountId(profitAccount) {}

    // Keeps each distinct message once, in the order it was first told.
    void note(const QString& message) {
        if (told.insert(message).second) {
            messages << message;
        }
    }

    // Caps done at total, so steps past the estimate keep reporting total; the callback still runs
    // on every step.
    void step() {
        if (done < total) {
            ++done;
        }
        if (progress) {
            progress(done, total);
        }
    }

    // Options, progress, the turnover notice and the last profit survive; everything read from the
    // book is dropped.
    void resetRun() {
        rows.reset();
        sums.clear();
        accountsLoaded = false;
        accounts.clear();
        messages.clear();
        told.clear();
        bookingRefused = false;
        stopped = false;
        done = 0;
        total = 0;
    }

    // Once per run, where the notice is on and the model has no turnover row.
    void noteMissingTurnover(qint32 maID) {
        // A maID that no model has finds no flagged row either and so is told as missing its
        // turnover row; note keeps it to one message per run.
        if (turnoverNotice && !firstFlagged(maID, &ModelRow::turnover)) {
            note(QStringLiteral(
                "Liikevaihtoriviä ei ole määritelty.\r\n\r\n"
                "Suhdelukuja liikevaihtoon ei voida laskea ilman liikevaihtorivin määrittelyä."));
        }
    }

    // ---- Model rows, read once per run ----

    void loadRows() {
        if (!rows) {
            // ModelRows is built once from the book and then answers every row lookup of the run.
            rows.emplace(book);
        }
    }

    std::vector<qint32> topRows(qint32 maID) const { return rows->topRows(maID); }

    const std::vector<qint32>& childrenOf(qint32 id) const { return rows->childrenOf(id); }

    // Decides between a group (heading, children, sum) and a leaf line.
    bool hasSubRows(qint32 id) const { return !childrenOf(id).empty(); }

    // A linear scan over all rows, used only to estimate the progress total.
    int countModelRows(qint32 maID) const {
        int n = 0;
        for (const ModelRow& r : rows->all()) {
            if (r.model == maID) {
                ++n;
            }
        }
        return n;
    }

    // The first row of a model with a flag, by key.
    const ModelRow* firstFlagged(qint32 maID, bool ModelRow::*flag) const {
        for (const ModelRow& r : rows->all()) {
            if (r.model == maID && r.*flag) {
                return &r;
            }
        }
        return nullptr;
    }

    // Entering a row of a walk: false (and told) when the walk has been there already, which
    // only happens when the parent links form a cycle.
    bool enter(std::set<qint32>& visited, const ModelRow& row) {
        // The row's id is recorded on first entry; a second entry means a cycle, and the row is
        // skipped with a notice naming its text and id.
        if (visited.insert(row.id).second) {
            return true;
        }
        note(QStringLiteral(
                 "Mallin rivi \"%1\" (%2) on oman ryhmänsä alla: rivien ryhmäviittaukset muodostavat "
                 "kehän, ja rivi ohitetaan.")
                 .arg(row.text)
                 .arg(row.id));
        return false;
    }

    AccountList accountsOf(const ModelRow& row) {
        // A malformed account list throws Refused, which rolls back the whole run, booking
        // included.
        AccountList list = ParseAccountList(row.accounts);
        if (!list.ok()) {
            throw Refused{{QStringLiteral("Mallin rivin \"%1\" tilit ovat virheelliset.\r\n%2")
                               .arg(row.text, list.error)}};
        }
        return list;
    }

    // ---- Sums per account and range, read once per run ----

    static bool readable(const RangeKey& key) {
        const auto& [entries, from, to, opening] = key;
        Q_UNUSED(entries);
        // An opening-only range ignores its dates and is always readable; any other needs two
        // valid dates in order.
        return opening == int(Opening::OnlyOpening) || (from.isValid() && to.isValid() && from <= to);
    }

    // Each account's debit and other sums in a range, read once per run by one grouped query. An
    // unreadable range (no previous period, an end before the start) has no sums.
    const std::unordered_map<qint32, SideSums>& sumsFor(Entries entries, const QDate& from, const QDate& to,
                                                        Opening opening) {
        // The opening filter is part of the key, so the same dates read with and without the
        // opening voucher are cached apart.
        const RangeKey key{int(entries), from, to, int(opening)};
        if (const auto it = sums.find(key); it != sums.end()) {
            return it->second;
        }
        // The entry is created before the readability check, so an unreadable range is cached as
        // empty and never queried. References into the std::map stay valid while later keys are
        // added, but not across sums.clear().
        std::unordered_map<qint32, SideSums>& map = sums[key];
        if (!readable(key)) {
            return map;
        }
        EntrySelection which;
        which.period = entries == Entries::Current ? BookPeriod::Current : BookPeriod::Previous;
        which.rule = SideRule::DebitElseCredit;
        which.withVoucherOnly = true;
        // An opening-only read takes the opening voucher's entries of any date.
        if (opening != Opening::OnlyOpening) {
            which.from = from;
            which.to = to;
        }
        // Any leaves openingVoucher unset, so opening and other vouchers both count.
        if (opening != Opening::Any) {
            which.openingVoucher = opening == Opening::OnlyOpening;
        }
        // Debit entries (side exactly "D") and all others of each account.
        for (const auto& [account, s] : SumEntriesByAccount(book, which).accounts) {
            // Adds rather than assigns; the map entry may already hold sums.
            map[account] += s;
        }
        return map;
    }

    // A new entry written by the booking goes into every range already read that holds it.
    void addToSums(bool current, const QDate& date, qint32 account, const QString& side,
                   db::Currency amount) {
        // Only cached ranges of the same period whose dates hold the entry get it; opening-only
        // ranges are skipped because the booking's vouchers are written as non-opening. Without
        // this, sums read while the profit is summed would miss the vouchers just written.
        for (auto& [key, map] : sums) {
            const auto& [entries, from, to, opening] = key;
            if (entries != int(current ? Entries::Current : Entries::Previous) ||
                opening == int(Opening::OnlyOpening) || !readable(key) || date < from || date > to) {
                continue;
            }
            // The side text is mapped with the same DebitElseCredit rule as the query.
            map[account].add(SideOf(side, SideRule::DebitElseCredit), amount);
        }
    }

    // An account without entries in the map adds nothing; an id listed twice would be counted
    // twice, so callers pass distinct ids.
    static db::Currency signedOf(const std::unordered_map<qint32, SideSums>& map, const QString& side,
                                 const std::vector<qint32>& ids) {
        db::Currency total;
        for (qint32 id : ids) {
            const auto it = map.find(id);
            if (it != map.end()) {
                total += SignedSum(side, it->second.debit, it->second.credit);
            }
        }
        return total;
    }

    // Example: {3, 1, 3} becomes {1, 3}.
    static std::vector<qint32> distinct(std::vector<qint32> ids) {
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return ids;
    }

    // K, E, KA, EA of accounts on a row of this side.
    Amounts incomeAmounts(const QString& side, const std::vector<qint32>& ids, const QDate& start,
                          const QDate& end) {
        // K: the range itself in the current period's entries.
        Amounts a;
        a.a[0] = signedOf(sumsFor(Entries::Current, start, end, Opening::Any), side, ids);
        // E: the same range moved a year back, read from the previous period's entries.
        a.a[1] = signedOf(sumsFor(Entries::Previous, OneYearBackStart(start), OneYearBack(end), Opening::Any),
                          side, ids);
        // KA: from the period start to the end date; EA below: from the previous period's start to
        // the end date a year back. Example: period 1.1.–31.12., range 1.4.–30.6. gives KA over
        // 1.1.–30.6.
        a.a[2] = signedOf(sumsFor(Entries::Current, period.start, end, Opening::Any), side, ids);
        a.a[3] =
            signedOf(sumsFor(Entries::Previous, period.prevStart, OneYearBack(end), Opening::Any), side, ids);
        return a;
    }

    // Opening, change, closing, previous closing.
    Amounts balanceAmounts(const QString& side, const std::vector<qint32>& ids, const QDate& end) {
        // Opening: the opening voucher's entries alone; the range start is not used, the change
        // counting from the period start.
        Amounts a;
        a.a[0] = signedOf(sumsFor(Entries::Current, QDate(), QDate(), Opening::OnlyOpening), side, ids);
        a.a[1] = signedOf(sumsFor(Entries::Current, period.start, end, Opening::NotOpening), side, ids);
        // Closing is opening plus change. Example: opening 1000 and change −200 give closing 800.
        a.a[2] = a.a[0] + a.a[1];
        // Previous closing: all previous-period entries from its start up to the end date a year
        // back.
        a.a[3] =
            signedOf(sumsFor(Entries::Previous, period.prevStart, OneYearBack(end), Opening::Any), side, ids);
        return a;
    }

    QString accountLabel(qint32 id) {
        // Reads the whole account table once per run; an id that it lacks gets an empty label.
        if (!accountsLoaded) {
            db::Recordset rs = book.OpenRecordset(QStringLiteral("SELECT tlID, tlNumero, tlNimi FROM tl"),
                                                  db::RecordsetType::ForwardOnly);
            for (; !rs.Eof(); rs.MoveNext()) {
                accounts[NzLong(rs.Field(0), 0)] = {NzLong(rs.Field(1), 0), NzString(rs.Field(2), QString())};
            }
            rs.Close();
            accountsLoaded = true;
        }
        const auto it = accounts.find(id);
        if (it == accounts.end()) {
            return {};
        }
        return accountLabelText(it->second.first, it->second.second, options.showAccountNumbers);
    }

    // ---- Lines ----

    static void addHeading(Build& b, const ModelRow& row, int level, int printGroup = 0) {
        // A heading carries its row's tlID and entry side, so they reach the tase columns; pairEnd
        // is set when its sum is added.
        Line l;
        l.kind = LineKind::Heading;
        l.level = level;
        l.text = row.text;
        l.headingRow = row.id;
        l.tlId = row.tlId;
        l.entrySide = row.entrySide;
        l.printGroup = printGroup;
        b.lines.push_back(l);
    }

    static void addBlank(Build& b, int printGroup = 0) {
        Line l;
        l.kind = LineKind::Blank;
        l.printGroup = printGroup;
        b.lines.push_back(l);
    }

    static Line amountLine(LineKind kind, int level, const QString& text, const Amounts& a, bool groupRow,
                           const QString& marker) {
        Line l;
        l.kind = kind;
        l.level = level;
        // The text is cut to 50 units by db::cutToUnits.
        l.text = db::cutToUnits(text, 50);
        l.amounts = a;
        l.hasAmounts = true;
        l.isGroupRow = groupRow;
        l.marker = marker;
        return l;
    }

    // The sum of a group: the non-group lines written since its heading.
    static void addSum(Build& b, const ModelRow& row, int level, int printGroup = 0) {
        // Looks backwards for the heading of the same model row; without one, heading stays −1 and
        // everything written so far is totalled.
        int heading = int(b.lines.size()) - 1;
        while (heading >= 0 &&
               !(b.lines[heading].kind == LineKind::Heading && b.lines[heading].headingRow == row.id)) {
            --heading;
        }
        Amounts total;
        for (int i = heading + 1; i < int(b.lines.size()); ++i) {
            // Nested sums and top-level leaves are group rows and are skipped, while the leaves
            // and account lines beneath them are not, so each amount is totalled exactly once at
            // every level.
            if (!b.lines[i].isGroupRow && b.lines[i].hasAmounts) {
                total += b.lines[i].amounts;
            }
        }
        Line l = amountLine(LineKind::Sum, level, row.text, total, true, QStringLiteral("**"));
        l.tlId = row.tlId;
        l.entrySide = row.entrySide;
        l.printGroup = printGroup;
        if (heading >= 0) {
            // Links the heading to its sum line, which the pruning uses to find the group's
            // extent.
            b.lines[heading].pairEnd = int(b.lines.size());
        }
        b.lines.push_back(l);
        // Stores the group's total for formulas, then appends a blank after every sum.
        b.byRow[row.id] = total;
        addBlank(b, printGroup);
    }

    // Example: depth 2 with deeperLeafIndent gives level 3; depth 0 always stays 0.
    int leafLevel(int depth) const { return depth > 0 && options.deeperLeafIndent ? depth + 1 : depth; }

    // ---- Income statement ----

    void turnoverOf(const ModelRow& row, const QDate& start, const QDate& end, Build& b,
                    std::set<qint32>& visited) {
        // Adds the current-range and from-start amounts of every leaf beneath the turnover row; a
        // row reached twice is skipped.
        if (!enter(visited, row)) {
            return;
        }
        const auto& subs = childrenOf(row.id);
        if (subs.empty()) {
            const std::vector<qint32> ids = distinct(accountsOf(row).ids);
            const Amounts a = incomeAmounts(row.side, ids, start, end);
            b.turnover += a.a[0];
            b.turnoverFromStart += a.a[2];
            return;
        }
        for (qint32 sub : subs) {
            turnoverOf(rows->at(sub), start, end, b, visited);
        }
    }

    void incomeLeaf(Build& b, const ModelRow& row, int level, const QDate& start, const QDate& end,
                    bool groupRow, const QString& marker) {
        // Without per-account lines one Leaf line is written and stored for formulas; with them a
        // heading, one line per account and a sum, whose addSum stores the total.
        const AccountList list = accountsOf(row);
        if (!options.perAccount) {
            Line l = amountLine(LineKind::Leaf, level, row.text,
                                incomeAmounts(row.side, distinct(list.ids), start, end), groupRow, marker);
            b.byRow[row.id] = l.amounts;
            b.lines.push_back(l);
            return;
        }
        addHeading(b, row, level);
        std::vector<qint32> ids = list.ids;
        const bool noAccounts = ids.empty();
        if (noAccounts) {
            // The substitute id only chooses the label of the single line; −1 is used when no
            // emptyListAccountId is set.
            ids.push_back(options.emptyListAccountId.value_or(-1));
        }
        for (qint32 id : ids) {
            // A row without accounts has no entries: its one line never takes the entries stored
            // without an account, whatever id it carries.
            const Amounts a = noAccounts ? Amounts{} : incomeAmounts(row.side, {id}, start, end);
            // With usedAccountsOnly an account line with all four amounts zero is left out,
            // including the one line of a row without accounts.
            if (!options.usedAccountsOnly || a.anyNonZero()) {
                b.lines.push_back(
                    amountLine(LineKind::Account, level + 1, accountLabel(id), a, false, QString()));
            }
        }
        addSum(b, row, level);
    }

    void incomeSubRows(Build& b, const ModelRow& parent, int depth, const QDate& start, const QDate& end,
                       std::set<qint32>& visited) {
        for (qint32 id : childrenOf(parent.id)) {
            const ModelRow& row = rows->at(id);
            if (!enter(visited, row)) {
                continue;
            }
            const int level = depth + 1;
            if (hasSubRows(row.id)) {
                addHeading(b, row, level);
                incomeSubRows(b, row, level, start, end, visited);
                addSum(b, row, level);
            } else {
                incomeLeaf(b, row, leafLevel(level), start, end, false, QString());
            }
            // One progress step per child row, counted as model rows in the total.
            step();
        }
    }

    Formula readFormula(const ModelRow& row, bool firstTermOnly) {
        // The balance-sheet formula needs only its first term, so the rest of the formula is not
        // parsed there.
        const Formula f = firstTermOnly ? ParseFirstFormulaTerm(row.formula) : ParseFormula(row.formula);
        if (!f.ok()) {
            throw Refused{
                {QStringLiteral("Mallin rivin \"%1\" kaava on virheellinen.\r\n%2").arg(row.text, f.error)}};
        }
        return f;
    }

    // An income statement's formula: each term adds or subtracts the line of its model row written
    // before it in this statement. A row not written before, and another model's profit, add nothing.
    Amounts incomeFormula(const Build& b, const ModelRow& row) {
        Amounts total;
        for (const FormulaTerm& term : readFormula(row, false).terms) {
            // A model-profit term is looked up as missing and so adds nothing.
            const auto it = term.isModelProfit() ? b.byRow.end() : b.byRow.find(term.rowId());
            if (it == b.byRow.end()) {
                continue;
            }
            if (term.add) {
                // Example: "A − B" where only A was written before this row gives A's amounts; the
                // order of the top rows decides what a formula sees.
                total += it->second;
            } else {
                total -= it->second;
            }
        }
        return total;
    }

    // A balance sheet's formula row shows the profit of the income-statement model whose id its
    // first term holds negated, whatever that term's sign: no opening balance, the income from the
    // period start to the end date as change and closing balance, and its counterpart a year back
    // as previous closing balance. Zeros when the term names no model or the model no profit row.
    Amounts balanceFormula(const ModelRow& row, const QDate& start, const QDate& end) {
        const Formula f = readFormula(row, true);
        Amounts a;
        // The key is negated as a 64-bit value, so a key whose negation falls outside qint32 is
        // caught by the range check below and yields zeros.
        const qint64 model = f.terms.empty() ? 0 : -qint64(f.terms.front().key);
        if (model < std::numeric_limits<qint32>::min() || model > std::numeric_limits<qint32>::max()) {
            return a;
        }
        if (model <= 0) {
            // No model has such an id, so its turnover row is looked for in vain, as for any model
            // that does not exist; nothing else is computed.
            noteMissingTurnover(static_cast<qint32>(model));
            return a;
        }
        const qint32 maID = static_cast<qint32>(model);
        // Builds the linked income statement in full, without steps and without itemising, only to
        // read its profit row; its missing-turnover notice is raised here too.
        const Build income = buildIncome(maID, start, end, /*forFormula*/ true);
        const ModelRow* profitRow = firstFlagged(maID, &ModelRow::profit);
        const auto it = profitRow ? income.byRow.find(profitRow->id) : income.byRow.end();
        if (it != income.byRow.end()) {
            // The from-start amount serves as both change and closing; the opening balance stays
            // zero.
            a.a[1] = it->second.a[2];
            a.a[2] = it->second.a[2];
            a.a[3] = it->second.a[3];
        }
        return a;
    }

    Build buildIncome(qint32 maID, const QDate& start, const QDate& end, bool forFormula) {
        Build b;
        // The caller's options are restored before returning, so a formula's build leaves the
        // balance sheet's itemising as it was.
        const StatementOptions saved = options;
        if (forFormula) {
            // A statement read for its profit needs its lines, not their itemising.
            options.perAccount = false;
            options.usedAccountsOnly = false;
        }
        // The turnover is summed before any line is built, with its own visited set, so its rows
        // are walked again for their lines.
        if (const ModelRow* t = firstFlagged(maID, &ModelRow::turnover)) {
            std::set<qint32> visited;
            turnoverOf(*t, start, end, b, visited);
        } else {
            noteMissingTurnover(maID);
        }
        std::set<qint32> visited;
        for (qint32 id : topRows(maID)) {
            const ModelRow& row = rows->at(id);
            // Marks the top row as entered, so a child pointing back to it is caught as a cycle.
            visited.insert(id);
            if (row.equation) {
                Line l = amountLine(LineKind::Formula, 7, row.text, incomeFormula(b, row), true,
                                    QStringLiteral("**"));
                b.byRow[row.id] = l.amounts;
                b.lines.push_back(l);
                // A separator without amounts; though not a group row it adds nothing to any sum.
                Line after;
                after.kind = LineKind::AfterFormula;
                after.isGroupRow = false;
                b.lines.push_back(after);
            } else if (hasSubRows(row.id)) {
                addHeading(b, row, 0);
                incomeSubRows(b, row, 0, start, end, visited);
                addSum(b, row, 0);
            } else {
                // A top-level leaf is a group row marked "**"; the blank after it is added here
                // only without per-account lines, since otherwise addSum appends one.
                incomeLeaf(b, row, 0, start, end, true, QStringLiteral("**"));
                if (!options.perAccount) {
                    addBlank(b);
                }
            }
            // Only a real statement steps; a statement read for a formula leaves the progress
            // untouched.
            if (!forFormula) {
                step();
            }
        }
        options = saved;
        return b;
    }

    // ---- Balance sheet ----

    void balanceLeaf(Build& b, const ModelRow& row, int level, const QDate& end, bool groupRow,
                     const QString& marker, int printGroup) {
        const AccountList list = accountsOf(row);
        // A leaf's Null entry side becomes an empty string; headings and formula lines keep the
        // row's own value.
        const db::Value side = row.entrySide.isNull() ? db::Value(QString()) : row.entrySide;
        if (!options.perAccount) {
            Line l = amountLine(LineKind::Leaf, level, row.text,
                                balanceAmounts(row.side, distinct(list.ids), end), groupRow, marker);
            l.entrySide = side;
            l.printGroup = printGroup;
            b.lines.push_back(l);
            return;
        }
        addHeading(b, row, level, printGroup);
        std::vector<qint32> ids = list.ids;
        const bool noAccounts = ids.empty();
        if (noAccounts) {
            // The balance sheet's substitute id is 0, where the income statement uses −1.
            ids.push_back(options.emptyListAccountId.value_or(0));
        }
        for (qint32 id : ids) {
            const Amounts a = noAccounts ? Amounts{} : balanceAmounts(row.side, {id}, end);
            if (!options.usedAccountsOnly || a.anyNonZero()) {
                Line l = amountLine(LineKind::Account, level + 1, accountLabel(id), a, false, QString());
                // Each account line keeps its tlID, written to tasetlID.
                l.tlId = id;
                l.entrySide = side;
                l.printGroup = printGroup;
                b.lines.push_back(l);
            }
        }
        addSum(b, row, level, printGroup);
    }

    void balanceFormulaLine(Build& b, const ModelRow& row, int level, const QDate& start, const QDate& end,
                            int printGroup) {
        // Not a group row, so an enclosing group's sum includes the profit it shows.
        Line l =
            amountLine(LineKind::Formula, level, row.text, balanceFormula(row, start, end), false, QString());
        l.tlId = row.tlId;
        l.entrySide = row.entrySide;
        l.printGroup = printGroup;
        b.lines.push_back(l);
    }

    void balanceSubRows(Build& b, const ModelRow& parent, int depth, const QDate& start, const QDate& end,
                        int printGroup, std::set<qint32>& visited) {
        for (qint32 id : childrenOf(parent.id)) {
            const ModelRow& row = rows->at(id);
            if (!enter(visited, row)) {
                continue;
            }
            const int level = depth + 1;
            // A formula row is tested before sub-rows, so children of a formula row are never
            // walked.
            if (row.equation) {
                balanceFormulaLine(b, row, level, start, end, printGroup);
                continue;
            }
            if (hasSubRows(row.id)) {
                addHeading(b, row, level, printGroup);
                balanceSubRows(b, row, level, start, end, printGroup, visited);
                addSum(b, row, level, printGroup);
            } else {
                balanceLeaf(b, row, leafLevel(level), end, false, QString(), printGroup);
            }
            step();
        }
    }

    Build buildBalance(qint32 maID, const QDate& start, const QDate& end) {
        Build b;
        // Every non-formula top row starts a new print group; a formula top row shares the current
        // one. Example: rows A, formula F, B give groups 1, 1, 2; a leading formula row gets 0.
        int printGroup = 0;
        std::set<qint32> visited;
        for (qint32 id : topRows(maID)) {
            const ModelRow& row = rows->at(id);
            visited.insert(id);
            if (row.equation) {
                balanceFormulaLine(b, row, 0, start, end, printGroup);
            } else {
                ++printGroup;
                if (hasSubRows(row.id)) {
                    addHeading(b, row, 0, printGroup);
                    balanceSubRows(b, row, 0, start, end, printGroup, visited);
                    addSum(b, row, 0, printGroup);
                } else {
                    balanceLeaf(b, row, 0, end, true, QStringLiteral("**"), printGroup);
                    if (!options.perAccount) {
                        addBlank(b, printGroup);
                    }
                }
            }
            // One step per top row, formula rows included.
            step();
        }
        return b;
    }

    // ---- Clean-up ----

    static bool rangeHasAmounts(const Build& b, int from, int to) {
        // Lines already removed never keep a range alive.
        for (int i = from; i <= to && i < int(b.lines.size()); ++i) {
            if (!b.lines[i].removed && b.lines[i].hasAmounts && b.lines[i].amounts.anyNonZero()) {
                return true;
            }
        }
        return false;
    }

    static void removeRange(Build& b, int from, int to) {
        for (int i = from; i <= to && i < int(b.lines.size()); ++i) {
            b.lines[i].removed = true;
        }
    }

    // Removes the groups and lines without amounts of one level inside [from, to]. Groups are
    // known by their heading's own sum line, never by their text.
    static void pruneLevel(Build& b, int from, int to, int level, bool income) {
        for (int i = from; i <= to && i < int(b.lines.size()); ++i) {
            Line& line = b.lines[i];
            // Separators have no level and never match; sum lines are handled with their heading.
            if (line.removed || line.level != level || line.kind == LineKind::Sum) {
                continue;
            }
            if (line.kind == LineKind::Heading && line.pairEnd > i) {
                const int end = line.pairEnd;
                // The range includes the sum line, so a group with a non-zero total stays and its
                // own level below is pruned in turn.
                if (rangeHasAmounts(b, i, end)) {
                    pruneLevel(b, i + 1, end - 1, level + 1, income);
                } else {
                    const bool blankAfter = end + 1 < int(b.lines.size()) && isSeparator(b.lines[end + 1]);
                    // A group without amounts goes with its heading, its sum and the separator
                    // right after the sum.
                    removeRange(b, i, blankAfter ? end + 1 : end);
                }
                // Jumps to the sum so the group's inner lines are not examined again at this
                // level.
                i = end;
                continue;
            }
            if (level == 0 && !income) {
                continue; // a single top-level line of a balance sheet always stays
            }
            if (!rangeHasAmounts(b, i, i)) {
                line.removed = true;
                // A top-level income line without amounts also takes the blank after it.
                if (level == 0 && i + 1 < int(b.lines.size()) && b.lines[i + 1].kind == LineKind::Blank) {
                    b.lines[i + 1].removed = true;
                }
            }
        }
    }

    void cleanUp(Build& b, bool income) {
        // groupsOnly removes empty groups and lines; cleanUp then only tidies separators.
        if (options.groupsOnly) {
            pruneLevel(b, 0, int(b.lines.size()) - 1, 0, income);
        }
        if (!options.cleanUp) {
            return;
        }
        if (income) {
            // The income statement drops only a trailing separator, found by walking back past
            // removed lines.
            for (int i = int(b.lines.size()) - 1; i >= 0; --i) {
                if (!b.lines[i].removed) {
                    if (isSeparator(b.lines[i])) {
                        b.lines[i].removed = true;
                    }
                    break;
                }
            }
            return;
        }
        // The balance sheet drops the blank after each kept top-level line marked "**", that is
        // every top-level sum and top-level leaf.
        for (int i = 0; i + 1 < int(b.lines.size()); ++i) {
            const Line& line = b.lines[i];
            if (!line.removed && line.level == 0 && line.marker == QLatin1String("**") &&
                !b.lines[i + 1].removed && b.lines[i + 1].kind == LineKind::Blank) {
                b.lines[i + 1].removed = true;
            }
        }
    }

    // ---- Writing the work tables ----

    void writeTula(const Build& b) {
        // Fourteen columns, five before the amounts and nine amount columns, matching the loop of
        // nine Nulls below.
        const QString sql = QStringLiteral(
            "INSERT INTO tula (tulaTyyppi, tulaTeksti, tulaMerkki, tulamrID, tulaIsGroupRow, "
            "tulaToteutunutKuluva, "
            "tulaToteutunutEdellinen, tulaToteutunutKuluvaAlusta, tulaToteutunutEdellinenAlusta, "
            "tulaMuutosAlusta, "
            "tulaProsLvastaKuluva, tulaProsLvastaKuluvaAlusta, tulaProsMuutos, tulaProsMuutosAlusta) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const Line& l : b.lines) {
            if (l.removed) {
                continue;
            }
            db::Params p;
            p << optLevel(l.level)
              << (l.kind == LineKind::Blank || l.kind == LineKind::AfterFormula ? db::Value()
                                                                                : db::Value(l.text))
              << (l.marker.isEmpty() ? db::Value() : db::Value(l.marker))
              << (l.kind == LineKind::Heading ? db::Value(l.headingRow) : db::Value()) << l.isGroupRow;
            if (l.hasAmounts) {
                const db::Currency k = l.amounts.a[0], e = l.amounts.a[1], ka = l.amounts.a[2],
                                   ea = l.amounts.a[3];
                // The nine amounts: K, E, KA, EA, KA − EA, K as percent of turnover, KA of
                // turnover from start, and the changes against the previous year. Example: K 120,
                // E 100 gives (120 − 100) / 100 × 100 = 20.0.
                p << k << e << ka << ea << (ka - ea) << opt(percent(k, b.turnover))
                  << opt(percent(ka, b.turnoverFromStart)) << opt(percent(k - e, e))
                  << opt(percent(ka - ea, ea));
            } else {
                for (int i = 0; i < 9; ++i) {
                    p << db::Value();
                }
            }
            book.Execute(sql, p);
        }
    }

    void writeTase(const Build& b) {
        const QString sql = QStringLiteral(
            "INSERT INTO tase (taseTyyppi, taseteksti, taseMerkki, tasemrID, taseIsGroupRow, taseAlkusaldo, "
            "taseMuutos, taseLoppusaldo, taseLoppusaldoEdellinen, taseMuutosEdelliseen, "
            "taseMuutosProsEdelliseen, "
            "tasetlID, taseviTyyppi, tasePrintGroup) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const Line& l : b.lines) {
            if (l.removed) {
                continue;
            }
            const bool blank = l.kind == LineKind::Blank;
            db::Params p;
            p << optLevel(l.level) << (blank ? db::Value() : db::Value(l.text));
            if (l.kind == LineKind::Heading) {
                // A heading's marker is written as an empty string, other lines' empty markers as
                // Null.
                p << QString();
            } else {
                p << (l.marker.isEmpty() ? db::Value() : db::Value(l.marker));
            }
            p << (l.kind == LineKind::Heading ? db::Value(l.headingRow) : db::Value()) << l.isGroupRow;
            if (l.hasAmounts) {
                const db::Currency closing = l.amounts.a[2], previous = l.amounts.a[3];
                // Example: closing 800, previous 1000 give change −200 and −20.0 percent; a
                // previous closing of 0 gives a Null percentage.
                p << l.amounts.a[0] << l.amounts.a[1] << closing << previous << (closing - previous)
                  << opt(percent(closing - previous, previous));
            } else {
                for (int i = 0; i < 6; ++i) {
                    p << db::Value();
                }
            }
            // A blank line gets Null account and entry side, while its print group is still
            // written.
            p << (blank ? db::Value() : db::Value(l.tlId)) << (blank ? db::Value() : l.entrySide)
              << l.printGroup;
            book.Execute(sql, p);
        }
    }

    // ---- Checks ----

    // The range is taken as the date dialog gives it, backwards or outside the periods; only
    // missing dates are refused.
    void checkRange(const QDate& start, const QDate& end) {
        if (!start.isValid() || !end.isValid()) {
            throw Refused{{QStringLiteral("Aikavälin alku- tai loppupäivä puuttuu.")}};
        }
    }

    // Returns the model's type and the id of its linked income-statement model; an unknown id
    // refuses the run.
    std::pair<qint16, qint32> readModel(qint32 maID) {
        if (maID == 0) {
            // No model at all (the statement window's placeholder) runs as an income-statement
            // model without rows: the statement is empty.
            return {1, 0};
        }
        db::Recordset rs =
            book.OpenRecordset(QStringLiteral("SELECT maTyyppi, maTulosMaID FROM ma WHERE maID = ?"),
                               db::RecordsetType::Snapshot, {maID});
        if (rs.Eof()) {
            throw Refused{{QStringLiteral("Mallia ei löydy (tunnus %1).").arg(maID)}};
        }
        const qint16 type = static_cast<qint16>(NzLong(rs.Field(0), 0));
        const qint32 link = NzLong(rs.Field(1), 0);
        rs.Close();
        return {type, link};
    }

    // ---- Profit booking ----

    qint32 profitAccountOf(qint32 maID) {
        // The first account on the model's first profit row; 0 when the model has no profit row or
        // the row no accounts.
        const ModelRow* row = firstFlagged(maID, &ModelRow::profit);
        if (!row) {
            return 0;
        }
        const AccountList list = accountsOf(*row);
        return list.ids.empty() ? 0 : list.ids.front();
    }

    void sumProfitRow(const ModelRow& row, const QDate& start, const QDate& end, std::set<qint32>& visited) {
        if (!enter(visited, row)) {
            return;
        }
        const auto& subs = childrenOf(row.id);
        // Leaves add their four amounts to the profit; groups recurse with one step per child.
        if (subs.empty()) {
            const Amounts a = incomeAmounts(row.side, distinct(accountsOf(row).ids), start, end);
            profit.current += a.a[0];
            profit.previous += a.a[1];
            profit.currentFromStart += a.a[2];
            profit.previousFromStart += a.a[3];
            return;
        }
        for (qint32 sub : subs) {
            sumProfitRow(rows->at(sub), start, end, visited);
            step();
        }
    }

    qint32 nextKey(const QString& table, const QString& key) {
        db::Recordset rs = book.OpenRecordset(QStringLiteral("SELECT MAX(%1) FROM %2").arg(key, table),
                                              db::RecordsetType::Snapshot);
        // An empty table gives MAX Null, read as 0, so the first key is 1.
        const qint64 largest = rs.Eof() ? 0 : NzLong(rs.Field(0), 0);
        rs.Close();
        if (largest >= std::numeric_limits<qint32>::max()) {
            // Not a Refused, so it passes out of run rather than becoming messages.
            throw db::DbError(db::err::Overflow, QStringLiteral("Avain ei mahdu taulukkoon %1").arg(table));
        }
        return static_cast<qint32>(largest + 1);
    }

    void writeAutomaticVoucher(bool current, const QDate& date, db::Currency amount, qint32 p, qint32 s) {
        // A positive amount is written on the credit side, a negative or zero one on the debit
        // side, always as a non-negative value. Example: −500 is written as debit 500 on both
        // accounts.
        const QString side = amount > db::Currency() ? kCreditSide : kDebitSide;
        const db::Currency value = amount < db::Currency() ? -amount : amount;
        if (current) {
            // A current voucher's key is assigned by the database and read back as MAX(toID) right
            // after the insert.
            book.Execute(
                QStringLiteral("INSERT INTO to (toNumero, toPvm, toSelite, toAvaustosite, toPaatostosite, "
                               "toAutomaatti) VALUES (-2, ?, ?, False, False, True)"),
                {date, kAutomaticText});
            db::Recordset rs =
                book.OpenRecordset(QStringLiteral("SELECT MAX(toID) FROM to"), db::RecordsetType::Snapshot);
            const qint32 voucher = NzLong(rs.Field(0), 0);
            rs.Close();
            for (qint32 account : {p, s}) {
                // The cached sums get each entry as it is written, so the statements of the same
                // run see it.
                addToSums(true, date, account, side, value);
                book.Execute(QStringLiteral(
                                 "INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti, "
                                 "viPaatosvienti, viAutomaatti) VALUES (?, ?, ?, ?, ?, False, False, True)"),
                             {voucher, account, side, value, kAutomaticText});
            }
            return;
        }
        // Previous-period rows carry explicit keys, each taken as the table's MAX + 1.
        const qint32 voucher = nextKey(QStringLiteral("toE"), QStringLiteral("toEID"));
        book.Execute(
            QStringLiteral("INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite, "
                           "toEPaatostosite, toEAutomaatti) VALUES (?, -2, ?, ?, False, False, True)"),
            {voucher, date, kAutomaticText});
        for (qint32 account : {p, s}) {
            addToSums(false, date, account, side, value);
            const qint32 entry = nextKey(QStringLiteral("viE"), QStringLiteral("viEID"));
            book.Execute(
                QStringLiteral("INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, "
                               "viEAvausvienti, viEPaatosvienti, viEAutomaatti) "
                               "VALUES (?, ?, ?, ?, ?, ?, False, False, True)"),
                {entry, voucher, account, side, value, kAutomaticText});
        }
    }

    // A booking that cannot be made is told and changes nothing; the caller judges whether its run
    // goes on.
    void refuseBooking(const QStringList& refusals) {
        for (const QString& refusal : refusals) {
            note(refusal);
        }
        // The refusal is recorded in the outcome, and the caller decides whether the run goes on.
        bookingRefused = true;
    }

    // Inside a transaction; false when refused (told, nothing written). Throws Refused on a
    // malformed model.
    bool book_(qint32 maID, const QDate& start, const QDate& end) {
        // The profit starts from zero, so a refused booking leaves zero sums behind.
        profit = ProfitSums{};
        checkRange(start, end);
        loadRows();
        const qint32 p = profitAccountOf(maID);
        // p is the income model's profit account, s the balance sheet's profit account from the
        // engine.
        const qint32 s = profitAccountId;
        // Any range is booked, also one that ends outside the fiscal period: its vouchers are dated
        // where the range puts them, and every list, the journal and the voucher check pass over
        // number -2.
        const bool alsoBefore = period.start.isValid() && start > period.start;
        // A previous period longer than a year begins before the range one year back: the rest of
        // it is booked too, or the balance sheet's previous column, counted from the previous
        // period's start, would miss that part's result.
        const bool alsoBeforePrevious =
            alsoBefore || (period.prevStart.isValid() && period.prevStart < OneYearBackStart(start));
        // Every fault found is told: with both accounts 0 two messages result, and p == s is told
        // only when both are set.
        if (p == 0 || s == 0 || p == s) {
            QStringList refusals;
            if (p == s && p != 0) {
                refusals << QStringLiteral(
                                "Voittotili tuloslaskelmassa on sama kuin voittotili taseella.\r\n") +
                                kNoBooking;
            }
            if (p == 0) {
                refusals << QStringLiteral("Voittotiliä ei ole määritelty tuloslaskelmaan.\r\n") + kNoBooking;
            }
            if (s == 0) {
                refusals << QStringLiteral(
                                "Taseen \"Tilikauden voitto\" tiliä ei ole määritelty asetuksissa.\r\n") +
                                kNoBooking;
            }
            refuseBooking(refusals);
            return false;
        }
        // All automatic vouchers of both periods are deleted first, so booking again replaces the
        // earlier booking instead of adding to it.
        book.Execute(QStringLiteral("DELETE FROM to WHERE toAutomaatti = True"));
        book.Execute(QStringLiteral("DELETE FROM vi WHERE viAutomaatti = True"));
        book.Execute(QStringLiteral("DELETE FROM toE WHERE toEAutomaatti = True"));
        book.Execute(QStringLiteral("DELETE FROM viE WHERE viEAutomaatti = True"));
        // Clears sums that may hold the deleted entries; the profit is summed from fresh reads
        // below.
        sums.clear(); // read after the delete
        std::set<qint32> visited;
        for (qint32 id : topRows(maID)) {
            const ModelRow& row = rows->at(id);
            // The profit row is skipped so the profit is not counted into itself; all top rows
            // share one visited set.
            if (!row.profit) {
                sumProfitRow(row, start, end, visited);
            }
        }
        // The range's result is booked on its end date.
        writeAutomaticVoucher(true, end, profit.current, p, s);
        if (alsoBefore) {
            // The difference between the from-start and the range amounts covers the days from the
            // period start up to the day before the range start.
            writeAutomaticVoucher(true, start.addDays(-1), profit.currentFromStart - profit.current, p, s);
        }
        step();
        // The previous period's result is booked on the end date a year back, and its earlier part
        // on the day before the range start a year back.
        writeAutomaticVoucher(false, OneYearBack(end), profit.previous, p, s);
        if (alsoBeforePrevious) {
            writeAutomaticVoucher(false, OneYearBackStart(start).addDays(-1),
                                  profit.previousFromStart - profit.previous, p, s);
        }
        step();
        return true;
    }

    void clearTables() {
        // Only tables that exist are emptied.
        for (const char* table : {"tula", "tase"}) {
            if (book.HasTable(QString::fromLatin1(table))) {
                book.Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
            }
        }
    }

    template <class Body> Outcome run(Body body) {
        resetRun();
        try {
            // Refused is caught outside the transaction's scope, so the commit is skipped; any
            // other exception leaves run uncaught.
            db::Transaction tx(book);
            body();
            tx.commit();
        } catch (const Refused& refused) {
            Outcome out;
            out.ok = false;
            // Messages told before the refusal come first, then the refusal's own.
            out.messages = messages + refused.messages;
            out.bookingRefused = bookingRefused;
            return out;
        }
        Outcome out;
        // A stopped run has committed what it did but reports ok = false.
        out.ok = !stopped;
        out.messages = messages;
        out.bookingRefused = bookingRefused;
        return out;
    }
};

StatementEngine::StatementEngine(db::Database& book, const Period& period, qint32 profitAccountId)
    : d(std::make_unique<Impl>(book, period, profitAccountId)) {}

StatementEngine::~StatementEngine() = default;

void StatementEngine::setOptions(const StatementOptions& options) {
    d->options = options;
}

void StatementEngine::setProgress(ProgressCallback progress) {
    d->progress = std::move(progress);
}

void StatementEngine::setTurnoverNotice(bool on) {
    d->turnoverNotice = on;
}

const ProfitSums& StatementEngine::profitSums() const {
    return d->profit;
}

Outcome StatementEngine::RunIncomeStatement(qint32 maID, const QDate& start, const QDate& end,
                                            bool bookProfit) {
    return d->run([&] {
        d->checkRange(start, end);
        // Only refuses an unknown model; its type and link are not used here.
        d->readModel(maID);
        d->loadRows();
        const int n = d->countModelRows(maID);
        // Rows, then for the booking the same rows again plus its two steps, plus one final step.
        // Example: 10 rows with booking give 23.
        d->total = n + (bookProfit ? n + 2 : 0) + 1;
        if (d->options.clearTables) {
            d->clearTables();
        }
        // The turnover comes before the booking, and so does its notice.
        d->noteMissingTurnover(maID);
        if (bookProfit) {
            // A refused booking is only told; the statement is still built and written.
            d->book_(maID, start, end);
        }
        Build b = d->buildIncome(maID, start, end, false);
        d->cleanUp(b, true);
        d->writeTula(b);
        // Sets the progress to one short of total so the final step always reports exactly total.
        d->done = d->total - 1;
        d->step();
    });
}

Outcome StatementEngine::RunBalanceSheet(qint32 maID, const QDate& start, const QDate& end, bool bookProfit) {
    return d->run([&] {
        d->checkRange(start, end);
        const auto [type, link] = d->readModel(maID);
        Q_UNUSED(type);
        d->loadRows();
        const int n = d->countModelRows(maID);
        // The booking's share is counted from the linked income model's rows.
        d->total = n + (bookProfit ? d->countModelRows(link) + 2 : 0) + 1;
        if (d->options.clearTables) {
            d->clearTables();
        }
        if (bookProfit) {
            if (link == 0) {
                // Without the income model there is no year's result to carry: the run stops with
                // the work tables emptied.
                d->note(QStringLiteral("Tasemallille ei ole määritelty tuloslaskelmaa, jonka perusteella "
                                       "tilikauden voitto kirjataan."));
                d->stopped = true;
                return;
            }
            // The profit is booked on the linked income model's rows.
            d->book_(link, start, end);
        }
        // The booking takes the range as typed; the balance sheet runs from the start of the
        // period that the range's start lies in.
        Build b = d->buildBalance(maID, BalanceSheetStart(start, d->period.start, d->period.prevStart), end);
        d->cleanUp(b, false);
        d->writeTase(b);
        d->done = d->total - 1;
        d->step();
    });
}

Outcome StatementEngine::BookPeriodProfit(qint32 incomeModelId, const QDate& start, const QDate& end) {
    return d->run([&] {
        d->loadRows();
        d->total = d->countModelRows(incomeModelId) + 2;
        if (!d->book_(incomeModelId, start, end)) {
            // The refusal messages are already told, so an empty Refused suffices to roll back;
            // run still returns them.
            throw Refused{};
        }
    });
}

void StatementEngine::ClearStatementTables() {
    // Runs in its own transaction outside run, so the per-run state is not reset.
    db::Transaction tx(d->book);
    d->clearTables();
    tx.commit();
}

void StatementEngine::ClearChartListTable() {
    // Empties the table tk directly, in no transaction of its own.
    d->book.Execute(QStringLiteral("DELETE FROM tk"));
}

bool HasSubRows(db::Database& book, qint32 mrID) {
    // Queries the book directly, without the run's cached rows.
    db::Recordset rs = book.OpenRecordset(QStringLiteral("SELECT mrID FROM mr WHERE mrBelongsToGroup = ?"),
                                          db::RecordsetType::ForwardOnly, {mrID});
    const bool found = !rs.Eof();
    rs.Close();
    return found;
}

QString ModelRowText(db::Database& book, qint32 mrID) {
    db::Recordset rs = book.OpenRecordset(QStringLiteral("SELECT mrTeksti FROM mr WHERE mrID = ?"),
                                          db::RecordsetType::ForwardOnly, {mrID});
    // An unknown row gives an empty text.
    const QString text = rs.Eof() ? QString() : NzString(rs.Field(0), QString());
    rs.Close();
    return text;
}

QString ModelAccountLabel(db::Database& book, qint32 tlID, bool showAccountNumbers) {
    db::Recordset rs = book.OpenRecordset(QStringLiteral("SELECT tlNumero, tlNimi FROM tl WHERE tlID = ?"),
                                          db::RecordsetType::ForwardOnly, {tlID});
    // An unknown account gives an empty label.
    if (rs.Eof()) {
        return {};
    }
    const QString label =
        accountLabelText(NzLong(rs.Field(0), 0), NzString(rs.Field(1), QString()), showAccountNumbers);
    rs.Close();
    return label;
}

namespace {

// The text and the accounts of a model's profit row, the first by key where several are marked;
// empty without one.
std::pair<QString, QString> profitRow(db::Database& book, qint32 maID) {
    // Ordered by mrID, so the row with the smallest key wins where several are marked as profit
    // rows.
    db::Recordset rs = book.OpenRecordset(
        QStringLiteral(
            "SELECT mrTeksti, mrTilit FROM mr WHERE mrmaID = ? AND mrIsVoitto = True ORDER BY mrID"),
        db::RecordsetType::ForwardOnly, {maID});
    std::pair<QString, QString> row;
    if (!rs.Eof()) {
        row = {NzString(rs.Field(0), QString()), NzString(rs.Field(1), QString())};
    }
    rs.Close();
    return row;
}

} // namespace

QString ProfitRowText(db::Database& book, qint32 maID) {
    return profitRow(book, maID).first;
}

qint32 ProfitAccount(db::Database& book, qint32 maID) {
    // The first account of the profit row's list; 0 when the model has no profit row or the list
    // yields no ids.
    const AccountList list = ParseAccountList(profitRow(book, maID).second);
    return list.ids.empty() ? 0 : list.ids.front();
}

} // namespace kontava::statements
