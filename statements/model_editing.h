#pragma once
// What the model editor changes in tables ma and mr besides one record at a time: the tree of
// every model read at once, a row moved to another parent (its whole subtree with it) and the
// two order moves among siblings. The book is passed in; writes of several rows run in one
// transaction.

#include <QString>
#include <vector>

namespace db {
class Database;
}

namespace kontava {
class cMalliRivi;
}

namespace kontava::statements {

struct ModelRowNode {
    qint32 id = 0;
    QString text;
    std::vector<ModelRowNode> children; // by mrGroupOrder, ties by key
};

struct ModelTreeEntry {
    qint32 id = 0;
    qint16 type = 0; // 1 or 2
    QString name;
    std::vector<ModelRowNode> rows; // the top-level rows
};

// Every model of type 1 and 2, by type and name, each with its rows as a tree. Models of another
// type are left out (never deleted); rows whose parent is missing or whose parent links form a
// cycle are not reachable and are left out too. Two queries, whatever the size.
std::vector<ModelTreeEntry> ReadModelTree(db::Database& book);
// The rows below parentId (0: the top-level rows) of model maID, as a tree.
std::vector<ModelRowNode> ReadRowChildren(db::Database& book, qint32 maID, qint32 parentId);

// What a drop writes besides the moved row's model and parent.
enum class DropRule {
    // The statement window: under a row the moved row takes that row's side, the whole subtree
    // the moved row's side (when not empty); the row keeps its order number.
    TakeNewSide,
    // The older window: every row keeps its side and its order; the moved row takes its new model
    // and parent only (the rows below it follow it into the new model).
    KeepSideAndOrder,
};

// Moves row rowId, with every row below it, under the model row targetRowId, or to the top level
// of model targetModelId when targetRowId is 0, by the rule. The whole subtree takes the new
// model. One transaction. Returns an empty text when done, otherwise the Finnish reason (nothing
// changed): a move onto the row itself or below it, a row or target that is no longer there.
QString MoveRowTo(db::Database& book, qint32 rowId, qint32 targetModelId, qint32 targetRowId, DropRule rule);

// The order buttons: move the row one place down (after its next sibling) or up, exchanging
// orders with that sibling and saving the row through its record. False when there is nowhere
// to go (the caller beeps). One transaction.
bool MoveRowDown(db::Database& book, cMalliRivi& row);
bool MoveRowUp(db::Database& book, cMalliRivi& row);

// A formula as both statement windows show it, piece by piece between the commas: the piece's
// first character as its sign and, in square brackets, the text of the row its number names
// (empty brackets for a row that is gone), or for a negative number the model's name and
// " : Voitto/Tappio". A piece whose rest is no number or 0, a row without any text (Null) and a
// model that is not there add nothing. Nothing is told: the model checks report malformed formulas.
QString FormulaDisplayText(db::Database& book, const QString& mrKaava);

} // namespace kontava::statements
