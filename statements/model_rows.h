#pragma once
// The rows of every model (table mr), read in one query, with each row's sub-rows in display
// order: by mrGroupOrder, then by key. The statement engine, the model checks and the chart
// listing all read the rows through this, so they agree on what a row holds and how it is ordered.

#include "db/value.h"

#include <QString>
#include <unordered_map>
#include <vector>

namespace db {
class Database;
}

namespace kontava::statements {

struct ModelRow {
    qint32 id = 0;
    qint32 model = 0;  // mrmaID
    qint32 parent = 0; // mrBelongsToGroup; 0 (or Null) for a top-level row
    qint32 order = 0;  // mrGroupOrder
    QString text;
    QString side; // mrSaldoPuoli; Null read as empty
    bool sideNull = true;
    QString accounts; // mrTilit; Null read as empty
    QString formula;  // mrKaava; Null read as empty
    bool turnover = false;
    bool equation = false; // mrIsEquation; Null read as false
    bool equationNull = true;
    bool profit = false;
    qint32 tlId = 0;
    db::Value entrySide; // mrviTyyppi as stored (Null kept)

    // A list that is blank after trimming (one blank, as a new row has it) has no accounts.
    bool hasAccounts() const { return !accounts.trimmed().isEmpty(); }
};

class ModelRows {
public:
    explicit ModelRows(db::Database& book);

    // Every row, by key.
    const std::vector<ModelRow>& all() const { return rows_; }
    // nullptr when no row has the key.
    const ModelRow* find(qint32 id) const;
    // Throws std::out_of_range when no row has the key.
    const ModelRow& at(qint32 id) const;
    bool contains(qint32 id) const { return index_.count(id) != 0; }
    // The rows directly under a row in display order; under 0 the top-level rows of every model.
    const std::vector<qint32>& childrenOf(qint32 id) const;
    // The top-level rows of one model, in display order.
    std::vector<qint32> topRows(qint32 maID) const;

private:
    std::vector<ModelRow> rows_;
    std::unordered_map<qint32, size_t> index_;
    std::unordered_map<qint32, std::vector<qint32>> children_;
};

} // namespace kontava::statements
