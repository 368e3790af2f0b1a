/*
 * Loads every mr row in one query into a vector sorted by key, then builds a key-to-position index
 * and a parent-to-children map whose lists are sorted by order and then key. All state is built in
 * the constructor and only read afterwards. find, at and childrenOf look rows up through that
 * state, and topRows filters the children of 0 by model.
 */
#include "statements/model_rows.h"

#include "db/database.h"
#include "shell/field_values.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace kontava::statements {

ModelRows::ModelRows(db::Database& book) {
    db::Recordset rs = book.OpenRecordset(
        QStringLiteral(
            "SELECT mrID, mrmaID, mrBelongsToGroup, mrGroupOrder, mrTeksti, mrSaldoPuoli, mrTilit, "
            "mrKaava, mrIsLiikevaihto, mrIsEquation, mrIsVoitto, mrtlID, mrviTyyppi FROM mr"),
        db::RecordsetType::ForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        ModelRow r;
        r.id = NzLong(rs.Field(0), 0);
        r.model = NzLong(rs.Field(1), 0);
        r.parent = NzLong(rs.Field(2), 0);
        r.order = NzLong(rs.Field(3), 0);
        r.text = NzString(rs.Field(4), QString());
        // The Null flags stay true only for a Null column, so callers can tell Null from an empty
        // side or a false flag.
        if (const db::Value side = rs.Field(5); !side.isNull()) {
            r.side = side.toString();
            r.sideNull = false;
        }
        r.accounts = NzString(rs.Field(6), QString());
        r.formula = NzString(rs.Field(7), QString());
        r.turnover = NzBool(rs.Field(8), false);
        if (const db::Value equation = rs.Field(9); !equation.isNull()) {
            r.equation = NzBool(equation, false);
            r.equationNull = false;
        }
        r.profit = NzBool(rs.Field(10), false);
        r.tlId = NzLong(rs.Field(11), 0);
        r.entrySide = rs.Field(12);
        rows_.push_back(std::move(r));
    }
    rs.Close();
    // The key is the table's primary key; should it repeat, the first row read counts.
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const ModelRow& a, const ModelRow& b) { return a.id < b.id; });
    // stable_sort keeps read order among equal keys, so unique keeps the first row read for each
    // key.
    rows_.erase(std::unique(rows_.begin(), rows_.end(),
                            [](const ModelRow& a, const ModelRow& b) { return a.id == b.id; }),
                rows_.end());
    index_.reserve(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        index_.emplace(rows_[i].id, i);
        // A parent of 0 or Null files the row under 0 beside the top rows of every model; a parent
        // key with no row still gets a list.
        children_[rows_[i].parent].push_back(rows_[i].id);
    }
    for (auto& [parent, list] : children_) {
        // Ties on order fall back to key: orders 2, 1, 1 on keys 7, 9, 4 give 4, 9, 7.
        std::sort(list.begin(), list.end(), [this](qint32 a, qint32 b) {
            const ModelRow& x = at(a);
            const ModelRow& y = at(b);
            return std::tie(x.order, x.id) < std::tie(y.order, y.id);
        });
    }
}

const ModelRow* ModelRows::find(qint32 id) const {
    const auto it = index_.find(id);
    return it == index_.end() ? nullptr : &rows_[it->second];
}

const ModelRow& ModelRows::at(qint32 id) const {
    if (const ModelRow* row = find(id)) {
        return *row;
    }
    throw std::out_of_range("model row");
}

const std::vector<qint32>& ModelRows::childrenOf(qint32 id) const {
    // A static empty list lets a childless key return a reference without adding an entry to
    // children_.
    static const std::vector<qint32> none;
    const auto it = children_.find(id);
    return it == children_.end() ? none : it->second;
}

std::vector<qint32> ModelRows::topRows(qint32 maID) const {
    std::vector<qint32> tops;
    for (qint32 id : childrenOf(0)) {
        if (at(id).model == maID) {
            tops.push_back(id);
        }
    }
    return tops;
}

} // namespace kontava::statements
