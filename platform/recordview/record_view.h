#pragma once
// The bound record view (the data control of the older windows): a dynaset over a record source
// of one book, opened through a connection of the view's own, whose current row is shown in the
// controls bound to its fields. Windows move, add, store and delete through the view's row set
// (Recordset()), and the view keeps the bound controls and the current row in step:
//
// - Before the current row is left, and before an add, an update, a delete or the view's closing,
//   the view raises Validate(action, save). action is one of ValidateAction; save is True when a
//   bound control's text differs from what the view last showed in it. The handler may set
//   action to Cancel (the operation is not done) or save to False (typed texts are not stored).
//   When save is still True afterwards, the view writes the changed texts into the current row,
//   beginning an edit when none is pending, and stores it. A delete never stores typed texts.
// - After another row became current (a move, a find, a bookmark, an add, Refresh, Requery) the
//   bound controls show it and the view raises Reposition.
// - The moves and FindFirst pass over a row deleted from the book since the set was read (by
//   another window, a typed command) as if it had never been in the set.
// - UpdateRecord and UpdateControls raise nothing. Nor do Refresh and Requery raise Validate:
//   they run the source again and drop a pending edit, as the row set's own Requery does.
// - A handler that works on the same view does so without a second Validate: operations of the
//   view inside its own Validate handler raise no Validate of their own.
//
// Typed texts are converted by the field's type: Long and Integer whole numbers, Currency and
// Double in the Finnish form (1 234,56), dates d.M.yyyy (also d.M.yy and yyyy-M-d), Boolean
// True/False or a number; an empty text is Null. A binding may bring its own conversions.

#include "db/database.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace kontava {

// Reason codes of Validate, the data control's own numbers.
enum class ValidateAction : int {
    Cancel = 0, // set by a handler: the operation is not done
    MoveFirst = 1,
    MovePrevious = 2,
    MoveNext = 3,
    MoveLast = 4,
    AddNew = 5, // a new row is about to be begun
    Update = 6, // the row set's Update (never UpdateRecord)
    Delete = 7,
    Find = 8,     // FindFirst
    Bookmark = 9, // the row set's bookmark is set
    Close = 10,   // the view closes
    Unload = 11,  // the window of the view unloads
};

// A control bound to a field of the current row. text reads what the control shows now; show
// puts a text into it. parse and format replace the view's conversions for this control.
struct BoundField {
    QString dataField;
    std::function<QString()> text;
    std::function<void(const QString&)> show;
    std::function<db::Value(const QString&)> parse = {};
    std::function<QString(const db::Value&)> format = {};
};

class RecordView;

// The view's row set: the operations of a result set, through which the view raises its events
// and keeps the bound controls in step. Reached as view.Recordset().
class BoundRowSet {
public:
    bool Bof() const;
    bool Eof() const;
    void MoveFirst();
    void MovePrevious();
    void MoveNext();
    void MoveLast();
    int RecordCount() const;

    // Fields of the current row (of the row being edited or added). Writing needs a pending edit
    // or add; the bound controls are not touched.
    db::Value Field(const QString& name) const;
    void SetField(const QString& name, const db::Value& value);
    int FieldCount() const;
    QString FieldName(int index) const;

    void Edit();
    // Validate(AddNew), then a new row with its counter key assigned at once, shown in the bound
    // controls, then Reposition.
    void AddNew();
    // Validate(Update), then the typed texts and the pending edit or add are stored. A new row
    // joins the set at its end and the row that was current before the add is current again (set
    // the Bookmark to LastModified to show the new row). Nothing pending: err::UpdateWithoutEdit.
    void Update();
    void CancelUpdate();
    // Validate(Delete), then the current row is deleted. It stays current (deleted) until the
    // next move; the controls keep its texts.
    void Delete();
    db::EditMode EditMode() const;

    // Runs the source again, first row current; shown; Reposition.
    void Requery();
    // Validate(Find), then the first row meeting a criteria text ("toID = 12"): shown and
    // Reposition. When none does, NoMatch() is True and the current row stays, unshown again.
    bool FindFirst(const QString& criteria);
    bool NoMatch() const;

    db::Bookmark Bookmark() const;
    // Validate(Bookmark), then that row becomes current: shown and Reposition.
    void SetBookmark(const db::Bookmark& bookmark);
    db::Bookmark LastModified() const;

private:
    friend class RecordView;
    explicit BoundRowSet(RecordView& view) : m_view(view) {}
    RecordView& m_view;
};

class RecordView : public QObject {
    Q_OBJECT

public:
    explicit RecordView(QObject* parent = nullptr);
    ~RecordView() override;

    // The book file and the record source (SQL text or a table name). Taken at the next Refresh.
    void setDatabaseName(const QString& path);
    QString DatabaseName() const { return m_databaseName; }
    void setRecordSource(const QString& sqlOrTable);
    QString RecordSource() const { return m_recordSource; }

    // Opens the book when its name changed (or nothing is open), runs the record source again with
    // the first row current, shows it, tells the row watchers and raises Reposition.
    void Refresh();

    // The view's open book, for other queries on the same file. err::ObjectClosed before the first
    // Refresh.
    db::Database Database() const;

    BoundRowSet& Recordset() { return m_rowSet; }
    const BoundRowSet& Recordset() const { return m_rowSet; }
    bool IsOpen() const;

    // None, InProgress (a stored row with a pending edit) or Add (a new row not yet stored).
    db::EditMode EditMode() const;
    // A row is current: one of the set (not before its start nor after its end) or one being added.
    bool HasCurrentRecord() const;
    // A bound control's text differs from what the view last showed in it.
    bool DataChanged() const;

    // Writes the bound controls' changed texts into the current row, beginning an edit when none is
    // pending, and stores it; raises no Validate.
    void UpdateRecord();
    // Shows the current row's values in the bound controls again, dropping typed texts; empty
    // texts when no row is current.
    void UpdateControls();

    // Validate(Close) (or Unload), stores typed texts as above, and closes the row set and the
    // book; False when the handler cancelled and the view stays open. A closed view opens again
    // at the next Refresh.
    bool Close(ValidateAction reason = ValidateAction::Close);

    // Binds a control to a field of the current row; it shows that field from the next showing on.
    void Bind(BoundField field);

    using RepositionHandler = std::function<void()>;
    using ValidateHandler = std::function<void(ValidateAction& action, bool& save)>;
    void onReposition(RepositionHandler handler) { m_reposition = std::move(handler); }
    void onValidate(ValidateHandler handler) { m_validate = std::move(handler); }
    // Told after the row set was built again (Refresh, Requery), before the Reposition, so that a
    // grid bound to the view shows the new rows when the handlers run.
    void onRowsReloaded(std::function<void()> watcher) { m_rowsReloaded.push_back(std::move(watcher)); }

    // Every row of the set in its order, as a snapshot read apart from the set: the current row
    // and a pending edit are not touched. Field names in FieldName order.
    std::vector<std::vector<db::Value>> AllRows() const;

    // The view's conversions between typed text and a field's value.
    static db::Value TextToValue(const QString& text, db::DataType type, const QString& fieldName);
    static QString ValueToText(const db::Value& value);

private:
    friend class BoundRowSet;

    db::Recordset& rs();
    const db::Recordset& rs() const;
    struct Verdict {
        bool proceed = true; // the handler did not cancel
        bool save = false;   // typed texts may be stored
    };
    // Raises Validate (not inside a Validate of this view) and returns the handler's verdict.
    Verdict validate(ValidateAction action);
    // Validate before the current row is left: typed texts are stored when the verdict says so.
    bool validateLeaving(ValidateAction action);
    void writeChangedFields();
    // A move never stops on a row deleted from the book since the set was read: it goes on the
    // same way, to the next row still there or past the end.
    void passOverDeleted(bool forward);
    void showAndReposition();
    void rowsReloaded();
    void markShown();
    int fieldIndexOf(const QString& name) const;

    QString m_databaseName;
    QString m_recordSource;
    QString m_openedName;
    db::Database m_database;
    db::Recordset m_recordset;
    BoundRowSet m_rowSet{*this};

    struct Binding {
        BoundField field;
        QString shown;
    };
    std::vector<Binding> m_bindings;
    RepositionHandler m_reposition;
    ValidateHandler m_validate;
    std::vector<std::function<void()>> m_rowsReloaded;
    int m_validateDepth = 0;
};

} // namespace kontava
