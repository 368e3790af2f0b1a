/*
 * Checks a book's statement models and reports each fault as a finding of row key, message and
 * path through the model. A Snapshot reads the models of ma and all model rows once, and the
 * per-model checks run over it, each appending to the same MalliVirheet in the order checkModel
 * calls them. Two further checks count how often the account lists of the income and balance
 * models name each account of tl. Each public Check function reads a fresh Snapshot, and
 * FixBalanceSides sets the balance sides the side check expects, in one transaction.
 */
#include "statements/model_checks.h"

#include "db/database.h"
#include "db/transaction.h"
#include "entries/entry_sums.h"
#include "shell/field_values.h"
#include "statements/model_encoding.h"
#include "statements/model_rows.h"
#include "statements/statement_engine.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

namespace kontava::statements {

// CheckModels adds these two notices in place of the account checks when either model id is 0.
const QString kNotCheckedAllUsed = QStringLiteral("Ei tarkistettu: Onko kaikki tilit käytössä.");
const QString kNotCheckedOnce =
    QStringLiteral("Ei tarkistettu: Onko sama tili useampaan kertaan taseessa tai tuloslaskelmassa.");
// rowPath compares existing findings against this text and the path, so one path is told only
// once.
const QString kRowCycle =
    QStringLiteral("Mallin rivit ovat toistensa alla: rivien ryhmäviittaukset muodostavat kehän.");

namespace {

// Ends each line of a row path, as in the messages.
const QString kCrLf = QStringLiteral("\r\n");

using Row = ModelRow;

// A model as read from ma; type stays empty for a Null maTyyppi, and a type of 1 makes it an
// income statement for the checks here.
struct Model {
    QString name;
    std::optional<qint32> type;
};

// The models and their rows, read once per call; the checks are cheap over it.
struct Snapshot {
    ModelRows rows;
    std::map<qint32, Model> models;

    // Models and rows come from separate reads, so a row may name a model that is not in models;
    // model() then gives null.
    explicit Snapshot(db::Database& book) : rows(book) {
        db::Recordset ma = book.OpenRecordset(QStringLiteral("SELECT maID, maNimi, maTyyppi FROM ma"),
                                              db::RecordsetType::ForwardOnly);
        for (; !ma.Eof(); ma.MoveNext()) {
            Model m;
            m.name = NzString(ma.Field(1), QString());
            if (const db::Value type = ma.Field(2); !type.isNull()) {
                m.type = NzLong(type, 0);
            }
            models.emplace(NzLong(ma.Field(0), 0), m);
        }
        ma.Close();
    }

    const Row* row(qint32 id) const { return rows.find(id); }
    const Model* model(qint32 id) const {
        const auto it = models.find(id);
        return it == models.end() ? nullptr : &it->second;
    }
    const std::vector<qint32>& childrenOf(qint32 id) const { return rows.childrenOf(id); }
    // Visits the rows of the model in the order rows.all() gives them, judged by each row's own
    // model field rather than by the tree.
    template <class F> void forRowsOf(qint32 maID, F f) const {
        for (const Row& r : rows.all()) {
            if (r.model == maID) {
                f(r);
            }
        }
    }

    // The rows from the row up to its top-level row, the row first. cycle: the walk came back to
    // a row it had passed; complete: it ended at a row directly under a model.
    struct Walk {
        std::vector<const Row*> up;
        bool cycle = false;
        bool complete = false;
    };
    // The seen set ends the walk at the first repeat, so a looping parent chain still returns; a
    // parent key that names no row ends it with neither flag set.
    Walk walkUp(qint32 mrID) const {
        Walk walk;
        std::set<qint32> seen;
        for (const Row* r = row(mrID); r;) {
            if (!seen.insert(r->id).second) {
                walk.cycle = true;
                return walk;
            }
            walk.up.push_back(r);
            // A parent of 0 or below marks a top-level row.
            if (r->parent <= 0) {
                walk.complete = true;
                return walk;
            }
            r = row(r->parent);
        }
        return walk;
    }

    // Model name first, then each row from the top down, two more blanks per level: for model
    // Tase, top row Vastaavaa and row Pysyvät under it the path is "Tase", "  Vastaavaa", "
    // Pysyvät", each ended by CR LF. On a cycle only the rows walked before the repeat appear.
    QString rowPath(qint32 mrID, qint32 maID, MalliVirheet* findings) const {
        const Walk walk = walkUp(mrID);
        const Model* m = model(maID);
        QString path = (m ? m->name : QString()) + kCrLf;
        int depth = 0;
        for (auto it = walk.up.rbegin(); it != walk.up.rend(); ++it) {
            ++depth;
            path += QString(2 * depth, QLatin1Char(' ')) + (*it)->text + kCrLf;
        }
        // Walks started from different rows of one ring give different paths, so each of them can
        // add its own cycle finding.
        if (walk.cycle && findings) {
            const bool told = std::any_of(findings->begin(), findings->end(), [&](const cMalliVirhe& f) {
                return f.VirheTeksti == kRowCycle && f.HierarkiaTeksti == path;
            });
            if (!told) {
                findings->push_back({mrID, kRowCycle, path});
            }
        }
        return path;
    }

    // 0 when the walk reaches no top-level row (a cycle or a missing parent); otherwise the top
    // row's text decides, case-insensitively: "Vastattavaa" in it gives side 2, "Vastaavaa" side
    // 1, any other text 0.
    int rowSide(qint32 mrID) const {
        const Walk walk = walkUp(mrID);
        if (!walk.complete || walk.up.empty()) {
            return 0;
        }
        const QString& top = walk.up.back()->text;
        if (top.contains(QLatin1String("Vastattavaa"), Qt::CaseInsensitive)) {
            return 2;
        }
        return top.contains(QLatin1String("Vastaavaa"), Qt::CaseInsensitive) ? 1 : 0;
    }

    // Depth first below each top-level row, as the tree shows them; the walk follows the parent
    // links wherever they lead and so may visit rows of other models: the order grows with it.
    std::vector<qint32> displayOrder(qint32 maID) const {
        std::vector<qint32> order;
        std::set<qint32> seen;
        const auto collect = [&](auto&& self, qint32 parent) -> void {
            for (qint32 child : childrenOf(parent)) {
                if (seen.insert(child).second) {
                    order.push_back(child);
                    self(self, child);
                }
            }
        };
        // Tops are the rows childrenOf(0) gives, kept in its order and filtered to the model; a
        // top formula row is listed but its sub-rows are not, and seen keeps a row reached twice
        // from being listed again.
        for (qint32 top : childrenOf(0)) {
            const Row& r = rows.at(top);
            if (r.model != maID || !seen.insert(top).second) {
                continue;
            }
            order.push_back(top);
            if (!r.equation) {
                collect(collect, top);
            }
        }
        return order;
    }

    // The rows whose own accounts a statement of the model counts, as the engine walks the model:
    // its leaves, none below a top-level formula row, and in a balance sheet none below any
    // formula row (which is no leaf there).
    std::vector<const Row*> countedLeaves(qint32 maID) const {
        const Model* m = model(maID);
        const bool balance = !m || m->type != 1;
        std::vector<const Row*> leaves;
        std::set<qint32> seen;
        const auto walk = [&](auto&& self, qint32 id, bool top) -> void {
            const Row* r = row(id);
            if (!r || !seen.insert(id).second || (r->equation && (top || balance))) {
                return;
            }
            const auto& children = childrenOf(id);
            if (children.empty()) {
                leaves.push_back(r);
                return;
            }
            for (qint32 child : children) {
                self(self, child, false);
            }
        };
        for (qint32 top : rows.topRows(maID)) {
            walk(walk, top, true);
        }
        return leaves;
    }

    // rowPath gets findings too, so a cycle through the row is told just before the finding
    // itself.
    void add(MalliVirheet& findings, const Row& r, const QString& message, qint32 maID) const {
        const QString path = rowPath(r.id, maID, &findings);
        findings.push_back({r.id, message, path});
    }
};

// rowPath runs on every row of the model only for the cycle findings it adds; the paths themselves
// are dropped.
void rowCycles(const Snapshot& s, MalliVirheet& f, qint32 maID) {
    s.forRowsOf(maID, [&](const Row& r) { s.rowPath(r.id, maID, &f); });
}

void formulaAndAccounts(const Snapshot& s, MalliVirheet& f, qint32 maID) {
    s.forRowsOf(maID, [&](const Row& r) {
        // A row set to use its formula that also lists accounts.
        if (r.equation && r.hasAccounts()) {
            s.add(f, r, QStringLiteral("Mallissa on valittuna sekä tilejä, että käytä kaavaa."), maID);
        }
    });
}

void accountLists(const Snapshot& s, MalliVirheet& f, qint32 maID) {
    s.forRowsOf(maID, [&](const Row& r) {
        if (!r.hasAccounts()) {
            return;
        }
        // The parser's own error text becomes the message.
        if (const AccountList list = ParseAccountList(r.accounts); !list.ok()) {
            s.add(f, r, list.error, maID);
        }
    });
}

// A row with sub-rows sums them; accounts of its own are not counted.
bool accountsOnGroup(const Snapshot& s, const Row& r) {
    // A list that IsNoAccountsList accepts does not count as accounts on a group.
    return r.hasAccounts() && !IsNoAccountsList(r.accounts) && !s.childrenOf(r.id).empty();
}

void accountsOnGroups(const Snapshot& s, MalliVirheet& f, qint32 maID) {
    s.forRowsOf(maID, [&](const Row& r) {
        if (accountsOnGroup(s, r)) {
            s.add(f, r, QStringLiteral("Mallissa on valittuna tilejä pääryhmään."), maID);
        }
    });
}

void balanceSides(const Snapshot& s, MalliVirheet& f, qint32 maID) {
    const Model* m = s.model(maID);
    // Without the model in ma there is no type to judge by, so nothing is checked.
    if (!m) {
        return;
    }
    const bool income = m->type == 1;
    // Rows without accounts or with a Null side are passed over. In an income model a debit side
    // is a finding; in any other model the row's top row decides: credit under Vastaavaa or debit
    // under Vastattavaa is a finding, and side 0 never is.
    s.forRowsOf(maID, [&](const Row& r) {
        if (!r.hasAccounts() || r.sideNull) {
            return;
        }
        if (income) {
            if (r.side == kDebitSide) {
                s.add(f, r, QStringLiteral("Tuloslaskelmassa on valittuna saldopuoleksi debet."), maID);
            }
            return;
        }
        const int side = s.rowSide(r.id);
        if (side == 1 && r.side == kCreditSide) {
            s.add(f, r, QStringLiteral("Vastaavaa-puolella on valittuna saldopuoleksi kredit."), maID);
        } else if (side == 2 && r.side == kDebitSide) {
            s.add(f, r, QStringLiteral("Vastattavaa-puolella on valittuna saldopuoleksi debet."), maID);
        }
    });
}

void profitRows(const Snapshot& s, MalliVirheet& f, qint32 maID) {
    std::vector<const Row*> profit;
    s.forRowsOf(maID, [&](const Row& r) {
        if (r.profit) {
            profit.push_back(&r);
        }
    });
    // Only a second profit row makes a finding: one, on the first such row, with the count, as
    // "Mallissa on 3 riviä, ..." for three.
    if (profit.size() > 1) {
        s.add(f, *profit.front(),
              QStringLiteral("Mallissa on %1 riviä, jotka on merkitty Voitto / Tappio riviksi.")
                  .arg(profit.size()),
              maID);
    }
}

void unusedFormula(const Snapshot& s, MalliVirheet& f, qint32 maID) {
    s.forRowsOf(maID, [&](const Row& r) {
        // A formula stored on a row whose formula flag is off, not Null, is a finding; a Null flag
        // is not judged.
        if (!r.equationNull && !r.equation && !r.formula.isEmpty()) {
            s.add(f, r, QStringLiteral("Mallissa on luotu kaava, joka ei ole käytössä."), maID);
        }
    });
}

// A term whose row or model is gone stays as it is and adds nothing; only a formula that cannot
// be read is a finding.
void formulaTerms(const Snapshot& s, MalliVirheet& f, qint32 maID) {
    s.forRowsOf(maID, [&](const Row& r) {
        if (!r.equation) {
            return;
        }
        if (const Formula formula = ParseFormula(r.formula); !formula.ok()) {
            s.add(f, r, formula.error, maID);
        }
    });
}

// Terms must follow the model's display order. Every formula row of the snapshot is walked, and
// terms whose key is not in this order are skipped. Each term placed before the previous one adds
// a finding on row key 0 with the formula row's path: terms at display positions 4, 1, 3 give one
// finding (4 before 1), while 1, 3, 4 give none.
void formulaOrder(const Snapshot& s, MalliVirheet& f, qint32 maID) {
    const std::vector<qint32> order = s.displayOrder(maID);
    std::unordered_map<qint32, int> index;
    for (int i = 0; i < int(order.size()); ++i) {
        index.emplace(order[i], i);
    }
    for (const Row& r : s.rows.all()) {
        if (!r.equation) {
            continue;
        }
        // Malformed terms are CheckFormulaTerms' findings; the well-formed ones are walked here.
        const Formula formula = ParseFormula(r.formula);
        // Fewer than two terms have no order to break.
        if (formula.terms.size() < 2) {
            continue;
        }
        std::optional<int> previous;
        for (const FormulaTerm& term : formula.terms) {
            const auto it = index.find(term.key);
            if (it == index.end()) {
                continue;
            }
            if (previous && *previous > it->second) {
                f.push_back(
                    {0, QStringLiteral("Kaavassa summausjärjestys on väärin."), s.rowPath(r.id, maID, &f)});
            }
            previous = it->second;
        }
    }
}

// Each account of tl, by key, with how many account-list entries of the two models name it.
std::vector<std::pair<qint32, int>> accountCounts(db::Database& book, const Snapshot& s, qint32 t, qint32 b) {
    // The keys are read sorted by tlID, which the binary search below needs; each starts with a
    // count of 0.
    std::vector<std::pair<qint32, int>> counts;
    db::Recordset rs = book.OpenRecordset(QStringLiteral("SELECT tlID FROM tl ORDER BY tlID"),
                                          db::RecordsetType::ForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        counts.emplace_back(NzLong(rs.Field(0), 0), 0);
    }
    rs.Close();
    for (const Row& r : s.rows.all()) {
        // A key listed twice, in one list or across both models, counts twice; keys that name no
        // account of tl are dropped.
        if ((r.model != t && r.model != b) || !r.hasAccounts()) {
            continue;
        }
        // A malformed list's well-formed keys count; the list itself is CheckAccountLists' finding.
        for (qint32 key : ParseAccountList(r.accounts).ids) {
            const auto it = std::lower_bound(counts.begin(), counts.end(), std::make_pair(key, 0),
                                             [](const auto& a, const auto& k) { return a.first < k.first; });
            if (it != counts.end() && it->first == key) {
                ++it->second;
            }
        }
    }
    return counts;
}

// The checks of one model, in the order they are reported; the balance sides only where asked.
void checkModel(const Snapshot& s, MalliVirheet& f, qint32 maID, bool withSides) {
    // Cycles are told first; later checks' rowPath calls then find them already told and add none.
    rowCycles(s, f, maID);
    formulaAndAccounts(s, f, maID);
    accountLists(s, f, maID);
    accountsOnGroups(s, f, maID);
    if (withSides) {
        balanceSides(s, f, maID);
    }
    profitRows(s, f, maID);
    unusedFormula(s, f, maID);
    formulaTerms(s, f, maID);
    formulaOrder(s, f, maID);
}

// A finding for each account of tl whose count in the two models' account lists fits.
template <class Fits>
void accountCountFindings(db::Database& book, MalliVirheet& findings, qint32 incomeModelId,
                          qint32 balanceModelId, Fits fits, const QString& message) {
    // Reads its own Snapshot, and accountCounts reads tl again, so each call sees the book as it
    // stands.
    const Snapshot s(book);
    for (const auto& [id, n] : accountCounts(book, s, incomeModelId, balanceModelId)) {
        if (fits(n)) {
            // Account findings carry row key 0 and the account's label, with its number, as their
            // path.
            findings.push_back({0, message, AccountLabel(book, id)});
        }
    }
}

} // namespace

// A model id of 0 means none chosen, so two 0s give no findings at all. The income model's sides
// are checked only with SideCheck::BothModels, the balance model's always. The account counts run
// only when both ids are nonzero; otherwise the two notices end the result, as for income 5 and
// balance 0.
MalliVirheet CheckModels(db::Database& book, qint32 incomeModelId, qint32 balanceModelId, SideCheck sides) {
    MalliVirheet findings;
    if (incomeModelId == 0 && balanceModelId == 0) {
        return findings;
    }
    // One Snapshot serves the per-model checks of both models.
    const Snapshot s(book);
    if (incomeModelId > 0) {
        checkModel(s, findings, incomeModelId, sides == SideCheck::BothModels);
    }
    if (balanceModelId > 0) {
        checkModel(s, findings, balanceModelId, true);
    }
    if (incomeModelId != 0 && balanceModelId != 0) {
        CheckAllAccountsUsed(book, findings, incomeModelId, balanceModelId);
        CheckAccountsOnce(book, findings, incomeModelId, balanceModelId);
    } else {
        findings.push_back({0, kNotCheckedAllUsed, QString()});
        findings.push_back({0, kNotCheckedOnce, QString()});
    }
    return findings;
}

// Each public check reads its own Snapshot, so calls in a row each see the book as it is at that
// call.
void CheckRowCycles(db::Database& book, MalliVirheet& findings, qint32 maID) {
    rowCycles(Snapshot(book), findings, maID);
}

void CheckFormulaAndAccounts(db::Database& book, MalliVirheet& findings, qint32 maID) {
    formulaAndAccounts(Snapshot(book), findings, maID);
}

void CheckAccountLists(db::Database& book, MalliVirheet& findings, qint32 maID) {
    accountLists(Snapshot(book), findings, maID);
}

void CheckAccountsOnGroups(db::Database& book, MalliVirheet& findings, qint32 maID) {
    accountsOnGroups(Snapshot(book), findings, maID);
}

void CheckBalanceSides(db::Database& book, MalliVirheet& findings, qint32 maID) {
    balanceSides(Snapshot(book), findings, maID);
}

void CheckProfitRows(db::Database& book, MalliVirheet& findings, qint32 maID) {
    profitRows(Snapshot(book), findings, maID);
}

void CheckUnusedFormula(db::Database& book, MalliVirheet& findings, qint32 maID) {
    unusedFormula(Snapshot(book), findings, maID);
}

void CheckFormulaTerms(db::Database& book, MalliVirheet& findings, qint32 maID) {
    formulaTerms(Snapshot(book), findings, maID);
}

void CheckFormulaOrder(db::Database& book, MalliVirheet& findings, qint32 maID) {
    formulaOrder(Snapshot(book), findings, maID);
}

void CheckAllAccountsUsed(db::Database& book, MalliVirheet& findings, qint32 incomeModelId,
                          qint32 balanceModelId) {
    accountCountFindings(
        book, findings, incomeModelId, balanceModelId, [](int n) { return n == 0; },
        QStringLiteral("Kaikki tilit eivät ole käytössä."));
}

void CheckAccountsOnce(db::Database& book, MalliVirheet& findings, qint32 incomeModelId,
                       qint32 balanceModelId) {
    accountCountFindings(
        book, findings, incomeModelId, balanceModelId, [](int n) { return n > 1; },
        QStringLiteral("Sama tili on mallissa useampaan kertaan."));
}

// The Snapshot is read before the transaction and the updates leave it as it is, so each row is
// judged by its stored side, and only a side that differs is written. Rows with a Null side are
// kept. In an income model every other side becomes credit, whether the row lists accounts or not;
// elsewhere rows under Vastaavaa become debit, rows under Vastattavaa credit, and rows of side 0
// stay as they are.
void FixBalanceSides(db::Database& book, qint32 maID) {
    const Snapshot s(book);
    const Model* m = s.model(maID);
    if (!m) {
        return;
    }
    db::Transaction tx(book);
    const auto set = [&book](qint32 id, QLatin1String side) {
        book.Execute(QStringLiteral("UPDATE mr SET mrSaldoPuoli = ? WHERE mrID = ?"), {QString(side), id});
    };
    s.forRowsOf(maID, [&](const Row& r) {
        if (r.sideNull) {
            return;
        }
        if (m->type == 1) {
            if (r.side != kCreditSide) {
                set(r.id, kCreditSide);
            }
            return;
        }
        const int side = s.rowSide(r.id);
        if (side == 1 && r.side != kDebitSide) {
            set(r.id, kDebitSide);
        } else if (side == 2 && r.side != kCreditSide) {
            set(r.id, kCreditSide);
        }
    });
    // The updates are committed together, only once every row has been gone through.
    tx.commit();
}

// findings, when given, gets the cycle finding rowPath adds for a ring.
QString RowPath(db::Database& book, qint32 mrID, qint32 maID, MalliVirheet* findings) {
    return Snapshot(book).rowPath(mrID, maID, findings);
}

int RowSide(db::Database& book, qint32 mrID) {
    return Snapshot(book).rowSide(mrID);
}

std::vector<qint32> DisplayOrder(db::Database& book, qint32 maID) {
    return Snapshot(book).displayOrder(maID);
}

// Always with the account number, unlike the chart listing, whose caller chooses.
QString AccountLabel(db::Database& book, qint32 tlID) {
    return ModelAccountLabel(book, tlID, true);
}

} // namespace kontava::statements
