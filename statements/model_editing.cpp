/*
 * Reads the model rows of tables ma and mr as trees, and rewrites a row's model, parent, side and
 * sibling order. readRows loads rows ordered by mrGroupOrder, then by key. groupByParent buckets
 * them by parent key, with each model's top-level rows under a negative key of their own.
 * buildChildren walks the buckets depth first with one shared seen set, so each row is placed at
 * most once. MoveRowTo checks the row and target through readPlace and descendants before it
 * writes in one transaction. The order moves trade mrGroupOrder with one sibling through
 * shiftFirstSibling and then save the row's record.
 */
#include "statements/model_editing.h"

#include "db/database.h"
#include "db/recordset.h"
#include "db/transaction.h"
#include "entries/entry_sums.h"
#include "shell/field_values.h"
#include "statements/model_records.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <optional>

namespace kontava::statements {

namespace {

// One mr row as readRows reads it: a Null key, model or parent becomes 0, and a Null text becomes
// empty.
struct RowLink {
    qint32 id;
    qint32 model;
    qint32 parent;
    QString text;
};

// Every row of the query, in mrGroupOrder (ties by key), as links to be grouped by parent.
std::vector<RowLink> readRows(db::Database& book, const QString& where, const db::Params& params) {
    std::vector<RowLink> rows;
    db::Recordset rs =
        book.OpenRecordset(QStringLiteral("SELECT mrID, mrmaID, mrBelongsToGroup, mrTeksti FROM mr") + where +
                               QStringLiteral(" ORDER BY mrGroupOrder, mrID"),
                           db::RecordsetType::ForwardOnly, params);
    for (; !rs.Eof(); rs.MoveNext()) {
        rows.push_back({NzLong(rs.Field(0), 0), NzLong(rs.Field(1), 0), NzLong(rs.Field(2), 0),
                        NzString(rs.Field(3), QString())});
    }
    return rows;
}

using ChildMap = QHash<qint32, std::vector<const RowLink*>>;

// Depth first from parent; a row met twice (a cycle in the parent links) is not followed again.
std::vector<ModelRowNode> buildChildren(const ChildMap& children, qint32 parent, QSet<qint32>& seen) {
    std::vector<ModelRowNode> nodes;
    const auto it = children.constFind(parent);
    if (it == children.constEnd()) {
        return nodes;
    }
    for (const RowLink* row : *it) {
        // The seen set is shared by every call of one build, so a row met again through a cycle in
        // the parent links is skipped and its subtree appears only at its first place.
        if (seen.contains(row->id)) {
            continue;
        }
        seen.insert(row->id);
        ModelRowNode node{row->id, row->text, {}};
        node.children = buildChildren(children, row->id, seen);
        nodes.push_back(std::move(node));
    }
    return nodes;
}

// Top-level rows are grouped under the key -maID so that they never meet a row's key.
qint32 topKey(qint32 maID) {
    // For maID 3 the key is -4, and for maID 0 it is -1, so for any model key of 0 or above the
    // top-level bucket never lands on 0 or on a positive row key.
    return -maID - 1;
}

ChildMap groupByParent(const std::vector<RowLink>& rows) {
    ChildMap children;
    for (const RowLink& row : rows) {
        // Parent 0 marks a top-level row. The map holds pointers into rows, so rows must outlive
        // the map. Each bucket keeps the query's order of mrGroupOrder, then key.
        children[row.parent == 0 ? topKey(row.model) : row.parent].push_back(&row);
    }
    return children;
}

// Every row below rowId, at any depth, each once.
QList<qint32> descendants(db::Database& book, qint32 rowId) {
    QList<qint32> found;
    // Breadth first, with one query per row reached. rowId starts in seen, so a cycle leading back
    // to it never lists the row as its own descendant. A row without children gives an empty list.
    QSet<qint32> seen{rowId};
    QList<qint32> pending{rowId};
    while (!pending.isEmpty()) {
        const qint32 parent = pending.takeFirst();
        db::Recordset rs =
            book.OpenRecordset(QStringLiteral("SELECT mrID FROM mr WHERE mrBelongsToGroup = ?"),
                               db::RecordsetType::ForwardOnly, {parent});
        for (; !rs.Eof(); rs.MoveNext()) {
            const qint32 child = NzLong(rs.Field(0), 0);
            if (!seen.contains(child)) {
                seen.insert(child);
                found.append(child);
                pending.append(child);
            }
        }
    }
    return found;
}

// Where a row sits. found is false when no row has the key, and a Null side is read as an empty
// string.
struct RowPlace {
    bool found = false;
    qint32 model = 0;
    qint32 parent = 0;
    QString side;
};

RowPlace readPlace(db::Database& book, qint32 rowId) {
    db::Recordset rs = book.OpenRecordset(
        QStringLiteral("SELECT mrmaID, mrBelongsToGroup, mrSaldoPuoli FROM mr WHERE mrID = ?"),
        db::RecordsetType::ForwardOnly, {rowId});
    if (rs.Eof()) {
        return {};
    }
    return {true, NzLong(rs.Field(0), 0), NzLong(rs.Field(1), 0), NzString(rs.Field(2), QString())};
}

// The first field of the first record, or whenNull when there is no record or the field is Null,
// as with MAX over no rows.
qint32 scalarLong(db::Database& book, const QString& sql, const db::Params& params, qint32 whenNull) {
    db::Recordset rs = book.OpenRecordset(sql, db::RecordsetType::ForwardOnly, params);
    return rs.Eof() ? whenNull : NzLong(rs.Field(0), whenNull);
}

} // namespace

std::vector<ModelTreeEntry> ReadModelTree(db::Database& book) {
    std::vector<ModelTreeEntry> models;
    {
        db::Recordset rs = book.OpenRecordset(
            QStringLiteral("SELECT maID, maTyyppi, maNimi FROM ma WHERE maTyyppi = 1 OR maTyyppi = 2 "
                           "ORDER BY maTyyppi, maNimi"),
            db::RecordsetType::ForwardOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            models.push_back({NzLong(rs.Field(0), 0),
                              static_cast<qint16>(NzLong(rs.Field(1), 0)),
                              NzString(rs.Field(2), QString()),
                              {}});
        }
    }
    // All rows of every model come in one query; only buckets reachable from a listed model's
    // top-level key are built into trees.
    const std::vector<RowLink> rows = readRows(book, QString(), {});
    const ChildMap children = groupByParent(rows);
    // One seen set serves all models, so no row is placed under two models.
    QSet<qint32> seen;
    for (ModelTreeEntry& model : models) {
        model.rows = buildChildren(children, topKey(model.id), seen);
    }
    return models;
}

std::vector<ModelRowNode> ReadRowChildren(db::Database& book, qint32 maID, qint32 parentId) {
    const std::vector<RowLink> rows = readRows(book, QStringLiteral(" WHERE mrmaID = ?"), {maID});
    const ChildMap children = groupByParent(rows);
    QSet<qint32> seen;
    // Marking the parent as seen keeps a cycle through it from listing it again below itself.
    if (parentId != 0) {
        seen.insert(parentId);
    }
    return buildChildren(children, parentId == 0 ? topKey(maID) : parentId, seen);
}

QString MoveRowTo(db::Database& book, qint32 rowId, qint32 targetModelId, qint32 targetRowId, DropRule rule) {
    if (rowId == targetRowId) {
        return QStringLiteral("Riviä ei voi siirtää itsensä alle.");
    }
    db::Transaction tx(book);
    const RowPlace row = readPlace(book, rowId);
    if (!row.found) {
        return QStringLiteral("Siirrettävää riviä ei enää ole.");
    }
    // Read in full before any write: it is needed both to refuse a target inside the subtree and
    // to carry every row of the subtree into the new model.
    const QList<qint32> below = descendants(book, rowId);
    if (targetRowId != 0 && below.contains(targetRowId)) {
        return QStringLiteral("Riviä ei voi siirtää oman alarivinsä alle.");
    }
    // Under a row, the model and side come from that row, whatever targetModelId says. At the top
    // level the model is targetModelId and the row keeps its own side, so only then must the model
    // be checked to exist.
    qint32 model = targetModelId;
    QString side = row.side;
    if (targetRowId != 0) {
        const RowPlace target = readPlace(book, targetRowId);
        if (!target.found) {
            return QStringLiteral("Riviä, jonka alle siirretään, ei enää ole.");
        }
        model = target.model;
        side = target.side;
    } else if (scalarLong(book, QStringLiteral("SELECT COUNT(*) FROM ma WHERE maID = ?"), {model}, 0) == 0) {
        return QStringLiteral("Mallia, johon siirretään, ei enää ole.");
    }
    if (rule == DropRule::KeepSideAndOrder) {
        // The sign of every amount hangs on the row's side: the older window's drop leaves it be.
        book.Execute(QStringLiteral("UPDATE mr SET mrmaID = ?, mrBelongsToGroup = ? WHERE mrID = ?"),
                     {model, targetRowId, rowId});
        // Only the model changes below the moved row, because their parent links already point
        // into the moved subtree.
        for (const qint32 id : below) {
            book.Execute(QStringLiteral("UPDATE mr SET mrmaID = ? WHERE mrID = ?"), {model, id});
        }
        tx.commit();
        return {};
    }
    // The moved row keeps its order number among its new siblings.
    book.Execute(
        QStringLiteral("UPDATE mr SET mrmaID = ?, mrBelongsToGroup = ?, mrSaldoPuoli = ? WHERE mrID = ?"),
        {model, targetRowId, side, rowId});
    for (const qint32 id : below) {
        // An empty new side, from a target or moved row whose side is empty or Null, leaves the
        // sides below as they were.
        if (side.isEmpty()) {
            book.Execute(QStringLiteral("UPDATE mr SET mrmaID = ? WHERE mrID = ?"), {model, id});
        } else {
            book.Execute(QStringLiteral("UPDATE mr SET mrmaID = ?, mrSaldoPuoli = ? WHERE mrID = ?"),
                         {model, side, id});
        }
    }
    tx.commit();
    return {};
}

namespace {
// The first sibling (by key) with the given order gets order + delta.
void shiftFirstSibling(db::Database& book, const cMalliRivi& row, qint32 order, qint32 delta) {
    // Only one sibling moves even when several share that order. mrID <> ? leaves the row itself
    // out; the caller sets and saves its order.
    book.Execute(
        QStringLiteral("UPDATE mr SET mrGroupOrder = mrGroupOrder + ? WHERE mrID = (SELECT mrID FROM "
                       "mr WHERE mrmaID = ? AND mrBelongsToGroup = ? AND mrGroupOrder = ? AND "
                       "mrID <> ? ORDER BY mrID LIMIT 1)"),
        {delta, row.MalliId(), row.BelongsToGroup(), order, row.id()});
}
} // namespace

bool MoveRowDown(db::Database& book, cMalliRivi& row) {
    if (row.IsEmpty()) {
        return false;
    }
    db::Transaction tx(book);
    const qint32 o = row.GroupOrder();
    // The highest order among the row's siblings, the row included. When no rows are stored, MAX
    // is Null and o is used.
    const qint32 highest = scalarLong(
        book, QStringLiteral("SELECT MAX(mrGroupOrder) FROM mr WHERE mrmaID = ? AND mrBelongsToGroup = ?"),
        {row.MalliId(), row.BelongsToGroup()}, o);
    // Example: the row is at 2 and the next sibling at 3, so the sibling becomes 2 and the row 3.
    // With a gap and no sibling at 3, nothing shifts and the row still takes 3.
    if (o != highest) {
        shiftFirstSibling(book, row, o + 1, -1);
    } else if (scalarLong(book,
                          QStringLiteral("SELECT COUNT(*) FROM mr WHERE mrmaID = ? AND mrBelongsToGroup = ? "
                                         "AND mrID <> ?"),
                          {row.MalliId(), row.BelongsToGroup(), row.id()}, 0) == 0) {
        // The row holds the highest order and has no sibling at all, so there is nowhere to go and
        // nothing is written.
        return false;
    }
    // Also reached when the row is highest but shares that order: with row and sibling both at 4,
    // the row gets 5 and comes after the sibling.
    row.setGroupOrder(o + 1);
    row.Save(false);
    tx.commit();
    return true;
}

bool MoveRowUp(db::Database& book, cMalliRivi& row) {
    if (row.IsEmpty()) {
        return false;
    }
    const qint32 o = row.GroupOrder();
    if (o < 0) {
        return true;
    }
    db::Transaction tx(book);
    // At 0 the row cannot go lower, so every other sibling at 0 moves to 1 instead. The result is
    // true only when at least one did.
    if (o == 0) {
        const int moved =
            book.Execute(QStringLiteral("UPDATE mr SET mrGroupOrder = mrGroupOrder + 1 WHERE mrmaID = ? "
                                        "AND mrBelongsToGroup = ? AND mrGroupOrder = 0 AND mrID <> ?"),
                         {row.MalliId(), row.BelongsToGroup(), row.id()});
        tx.commit();
        return moved > 0;
    }
    // Example: the row is at 3 and a sibling at 2, so the sibling becomes 3 and the row 2. With no
    // sibling at 2, the row still moves to 2 and true is returned.
    shiftFirstSibling(book, row, o - 1, 1);
    row.setGroupOrder(o - 1);
    row.Save(false);
    tx.commit();
    return true;
}

namespace {

// A formula's pieces as the stored lists are split: blanks at both ends cut, the pieces between
// commas (an empty one where two commas meet), no empty piece after a last comma, at most 256.
QStringList formulaPieces(const QString& mrKaava) {
    QString text = mrKaava.trimmed();
    if (text.isEmpty()) {
        return {};
    }
    // Only one trailing comma is dropped: "12,-5," gives "12" and "-5", while "12,," gives "12"
    // and an empty piece. Pieces are not trimmed one by one.
    if (text.endsWith(QLatin1Char(','))) {
        text.chop(1);
    }
    QStringList pieces = text.split(QLatin1Char(','));
    // Pieces past the 256th are dropped without notice.
    constexpr qsizetype kMostPieces = 256;
    if (pieces.size() > kMostPieces) {
        pieces.resize(kMostPieces);
    }
    return pieces;
}

// A whole number within 32 bits, blanks around it and a sign allowed; nothing otherwise.
std::optional<qint32> wholeNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype digits = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // Only ASCII digits count, and a sign is allowed only as the first character. So " -7 "
        // gives -7, while "1 2" and "7-" give nothing.
        if (c.isDigit() && c.unicode() < 128) {
            ++digits;
        } else if (i != 0 || (c != QLatin1Char('+') && c != QLatin1Char('-'))) {
            return std::nullopt;
        }
    }
    bool ok = false;
    // With no digit, as for "" or "+", ok stays false and nothing is returned. A value beyond 64
    // bits also fails in toLongLong.
    const qlonglong value = digits > 0 ? t.toLongLong(&ok) : 0;
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max()) {
        return std::nullopt;
    }
    return static_cast<qint32>(value);
}

} // namespace

QString FormulaDisplayText(db::Database& book, const QString& mrKaava) {
    QString text;
    for (const QString& piece : formulaPieces(mrKaava)) {
        // The first character is the sign, whatever it is; a piece whose rest is no number shows
        // nothing.
        const qsizetype signLength = piece.size() > 1 && piece.at(0).isHighSurrogate() ? 2 : 1;
        // A sign made of a surrogate pair is kept whole, so the rest starts at the next full
        // character.
        const QString sign = piece.left(signLength);
        // The rest may carry a sign of its own: "+12" names row 12, and "+-3" names the profit row
        // of model 3. A one-character piece has an empty rest and shows nothing.
        const std::optional<qint32> key = piece.isEmpty() ? std::nullopt : wholeNumber(piece.mid(signLength));
        if (!key || *key == 0) {
            continue;
        }
        if (*key > 0) {
            // When row 12 reads Sales, "+12" adds "+[Sales]". An empty but non-Null text adds
            // "+[]", just as a row that is gone does.
            db::Recordset rs = book.OpenRecordset(QStringLiteral("SELECT mrTeksti FROM mr WHERE mrID = ?"),
                                                  db::RecordsetType::ForwardOnly, {*key});
            // A row that is gone shows empty brackets; a row without any text shows nothing.
            if (rs.Eof()) {
                text += sign + QStringLiteral("[]");
            } else if (const db::Value rowText = rs.Field(0); !rowText.isNull()) {
                text += sign + QLatin1Char('[') + NzString(rowText, QString()) + QLatin1Char(']');
            }
        } else if (*key != std::numeric_limits<qint32>::min()) {
            db::Recordset rs = book.OpenRecordset(QStringLiteral("SELECT maNimi FROM ma WHERE maID = ?"),
                                                  db::RecordsetType::ForwardOnly, {-*key});
            // A missing model adds nothing, while a model with a Null name still shows as "[ :
            // Voitto/Tappio]" after its sign.
            if (!rs.Eof()) {
                text += sign + QLatin1Char('[') + NzString(rs.Field(0), QString()) +
                        QStringLiteral(" : Voitto/Tappio]");
            }
        }
    }
    return text;
}

} // namespace kontava::statements
