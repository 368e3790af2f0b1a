/*
 * Keeps a dynaset opened on the view's own connection, plus a list of bindings that each remember
 * the text last shown in their control. Comparing a control's current text with that remembered
 * text is how the view detects typed changes. BoundRowSet forwards every operation to rs(). Moves,
 * adds, finds and bookmarks are wrapped with validateLeaving before and showAndReposition after.
 * Refresh must run first: until the set is open, rs() throws err::ObjectClosed. m_validateDepth is
 * the only guard against a Validate handler raising Validate again.
 */
#include "platform/recordview/record_view.h"

#include "db/errors.h"
#include "db/finnish_date.h"

#include <QLocale>
#include <optional>

namespace kontava {

namespace {

// Always throws TypeMismatch naming the untrimmed text and the field; being noreturn lets the
// branches below dereference or return right after calling it.
[[noreturn]] void mismatch(const QString& text, const QString& fieldName) {
    throw db::DbError(db::err::TypeMismatch,
                      QStringLiteral("'%1' does not fit field '%2'").arg(text, fieldName));
}

} // namespace

// ---- conversions ----

db::Value RecordView::TextToValue(const QString& text, db::DataType type, const QString& fieldName) {
    const QString t = text.trimmed();
    // An empty or all-blank text becomes Null for every type, before any parsing.
    if (t.isEmpty()) {
        return {};
    }
    switch (type) {
    case db::DataType::Boolean: {
        // Boolean takes True or False in any letter case, otherwise a whole number: "0" gives
        // false, "-3" gives true, "yes" is a mismatch.
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            return true;
        }
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            return false;
        }
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        if (!ok) {
            mismatch(text, fieldName);
        }
        return n != 0;
    }
    case db::DataType::Integer:
    case db::DataType::Long: {
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        if (!ok) {
            mismatch(text, fieldName);
        }
        return n;
    }
    case db::DataType::Currency: {
        const auto amount = db::Currency::parseFinnish(t);
        if (!amount) {
            mismatch(text, fieldName);
        }
        return *amount;
    }
    case db::DataType::Double: {
        bool ok = false;
        QString plain = t;
        // Blanks and no-break spaces used as thousands separators are dropped and the decimal
        // comma becomes a point, so "1 234,56" reads as 1234.56.
        plain.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).replace(QLatin1Char(','), QLatin1Char('.'));
        const double d = plain.toDouble(&ok);
        if (!ok) {
            mismatch(text, fieldName);
        }
        return d;
    }
    case db::DataType::Date: {
        const auto date = db::ReadDate(t);
        if (!date) {
            mismatch(text, fieldName);
        }
        return *date;
    }
    // Text and Memo fall out of the switch and return the original untrimmed text, so typed
    // surrounding blanks are stored as typed.
    case db::DataType::Text:
    case db::DataType::Memo:
        break;
    }
    return text;
}

QString RecordView::ValueToText(const db::Value& value) {
    switch (value.kind()) {
    case db::Value::Kind::Null:
        return {};
    case db::Value::Kind::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case db::Value::Kind::Integer:
        return QString::number(value.toInt64());
    case db::Value::Kind::Double:
        // Fifteen significant digits in 'g' form, with the point turned into a comma (0.5 shows as
        // "0,5"), which the Double branch of TextToValue reads back.
        return QString::number(value.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    case db::Value::Kind::Currency: {
        // Every stored decimal is shown, so that showing and storing again changes nothing.
        QString text = value.toCurrency().toFinnish(4, db::Rounding::HalfEven, false);
        // Trailing zeros and then a bare comma are chopped: "12,5000" becomes "12,5" and
        // "120,0000" becomes "120"; the chopping stops at the comma, so zeros of the whole part
        // stay.
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(QLatin1Char(','))) {
            text.chop(1);
        }
        return text == QLatin1String("-0") ? QStringLiteral("0") : text;
    }
    case db::Value::Kind::Date:
        return value.toDate().toString(QStringLiteral("d.M.yyyy"));
    case db::Value::Kind::DateTime:
        return value.toDateTime().toString(QStringLiteral("d.M.yyyy H:mm:ss"));
    case db::Value::Kind::Text:
        break;
    }
    return value.toString();
}

// ---- the view ----

RecordView::RecordView(QObject* parent) : QObject(parent) {}

RecordView::~RecordView() {
    // No events while the window that owns the view goes away.
    m_recordset.Close();
    m_database.Close();
}

void RecordView::setDatabaseName(const QString& path) {
    m_databaseName = path;
}

void RecordView::setRecordSource(const QString& sqlOrTable) {
    m_recordSource = sqlOrTable;
}

void RecordView::Refresh() {
    // The book is reopened only when none is open or its name changed since the last open.
    // m_openedName is cleared first, so a throwing OpenDatabase leaves no name marked as opened.
    if (!m_database.IsOpen() || m_openedName != m_databaseName) {
        m_recordset.Close();
        m_database.Close();
        m_openedName.clear();
        m_database = db::Engine::OpenDatabase(m_databaseName);
        m_openedName = m_databaseName;
    }
    // The new set is opened before the old one is closed: when the source fails to open, the
    // exception leaves the old set current.
    db::Recordset fresh = m_database.OpenRecordset(m_recordSource, db::RecordsetType::Dynaset);
    m_recordset.Close();
    m_recordset = std::move(fresh);
    rowsReloaded();
    showAndReposition();
}

db::Database RecordView::Database() const {
    if (!m_database.IsOpen()) {
        throw db::DbError(db::err::ObjectClosed, QStringLiteral("The record view is not open"));
    }
    return m_database;
}

bool RecordView::IsOpen() const {
    return m_recordset.IsOpen();
}

db::Recordset& RecordView::rs() {
    if (!m_recordset.IsOpen()) {
        throw db::DbError(db::err::ObjectClosed, QStringLiteral("The record view is not open"),
                          m_recordSource);
    }
    return m_recordset;
}

const db::Recordset& RecordView::rs() const {
    // The const overload reuses the throwing open check of the non-const one.
    return const_cast<RecordView*>(this)->rs();
}

db::EditMode RecordView::EditMode() const {
    return IsOpen() ? m_recordset.EditMode() : db::EditMode::None;
}

bool RecordView::HasCurrentRecord() const {
    if (!IsOpen()) {
        return false;
    }
    // A row being added counts as current whatever Bof and Eof report.
    return m_recordset.EditMode() == db::EditMode::Add || (!m_recordset.Bof() && !m_recordset.Eof());
}

bool RecordView::DataChanged() const {
    for (const Binding& b : m_bindings) {
        // A binding without a text reader never counts as changed.
        if (b.field.text && b.field.text() != b.shown) {
            return true;
        }
    }
    return false;
}

int RecordView::fieldIndexOf(const QString& name) const {
    const int index = rs().FieldIndex(name);
    if (index < 0) {
        throw db::DbError(db::err::ItemNotFound, QStringLiteral("Item not found in this collection: ") + name,
                          m_recordSource);
    }
    return index;
}

void RecordView::writeChangedFields() {
    db::Recordset& set = rs();
    for (const Binding& b : m_bindings) {
        if (!b.field.text) {
            continue;
        }
        const QString text = b.field.text();
        if (text == b.shown) {
            continue;
        }
        // Each changed binding's field is found by name (an unknown name throws ItemNotFound) and
        // converted before it is set. A conversion failing on a later binding leaves the earlier
        // fields already set in the pending edit.
        const int index = fieldIndexOf(b.field.dataField);
        const db::Value value =
            b.field.parse ? b.field.parse(text) : TextToValue(text, set.FieldType(index), b.field.dataField);
        // An edit is begun only once a changed text is found.
        if (set.EditMode() == db::EditMode::None) {
            set.Edit();
        }
        set.SetField(index, value);
    }
}

void RecordView::markShown() {
    for (Binding& b : m_bindings) {
        if (b.field.text) {
            b.shown = b.field.text();
        }
    }
}

void RecordView::UpdateRecord() {
    if (!HasCurrentRecord()) {
        throw db::DbError(db::err::NoCurrentRecord, QStringLiteral("No current record"), m_recordSource);
    }
    writeChangedFields();
    db::Recordset& set = rs();
    // Even with nothing typed, an edit is begun so that Update always runs on the current row.
    if (set.EditMode() == db::EditMode::None) {
        set.Edit();
    }
    set.Update();
    // The stored texts become the new baseline, so DataChanged is false afterwards.
    markShown();
}

void RecordView::UpdateControls() {
    const bool current = HasCurrentRecord();
    for (Binding& b : m_bindings) {
        QString text;
        if (current) {
            try {
                // Reading a row deleted from the book throws RecordDeleted; that binding then
                // shows an empty text, while any other error propagates.
                const db::Value value = m_recordset.Field(fieldIndexOf(b.field.dataField));
                text = b.field.format ? b.field.format(value) : ValueToText(value);
            } catch (const db::DbError& e) {
                if (e.number() != db::err::RecordDeleted) {
                    throw;
                }
            }
        }
        if (b.field.show) {
            b.field.show(text);
        }
        // The baseline is what the control reports after show, so any difference the control
        // itself makes to the given text is not taken as typed.
        b.shown = b.field.text ? b.field.text() : text;
    }
}

RecordView::Verdict RecordView::validate(ValidateAction action) {
    Verdict verdict;
    verdict.save = DataChanged();
    // Without a handler, or inside a running one, the verdict is proceed with save equal to
    // DataChanged.
    if (!m_validate || m_validateDepth > 0) {
        return verdict;
    }
    ValidateAction reason = action;
    ++m_validateDepth;
    // The depth is restored on both the normal and the throwing path, so a throwing handler does
    // not silence later Validates.
    try {
        m_validate(reason, verdict.save);
    } catch (...) {
        --m_validateDepth;
        throw;
    }
    --m_validateDepth;
    // Only Cancel stops the operation; any other action the handler leaves proceeds.
    verdict.proceed = reason != ValidateAction::Cancel;
    return verdict;
}

bool RecordView::validateLeaving(ValidateAction action) {
    const Verdict verdict = validate(action);
    if (!verdict.proceed) {
        return false;
    }
    // What the handler stored itself is no longer changed.
    if (verdict.save && HasCurrentRecord() && DataChanged()) {
        UpdateRecord();
    }
    return true;
}

void RecordView::passOverDeleted(bool forward) {
    db::Recordset& set = rs();
    // Steps while the current row lies within the set and is deleted, stopping on a live row or at
    // Bof or Eof.
    while (!set.Bof() && !set.Eof() && set.CurrentDeleted()) {
        if (forward) {
            set.MoveNext();
        } else {
            set.MovePrevious();
        }
    }
}

void RecordView::showAndReposition() {
    UpdateControls();
    if (m_reposition) {
        m_reposition();
    }
}

void RecordView::rowsReloaded() {
    for (const auto& watcher : m_rowsReloaded) {
        watcher();
    }
}

// A closed view returns true without raising Validate.
bool RecordView::Close(ValidateAction reason) {
    if (!IsOpen()) {
        return true;
    }
    if (!validateLeaving(reason)) {
        return false;
    }
    m_recordset.Close();
    m_database.Close();
    m_openedName.clear();
    return true;
}

void RecordView::Bind(BoundField field) {
    m_bindings.push_back({std::move(field), QString()});
    Binding& b = m_bindings.back();
    // The baseline is taken at binding time, so text already in the control is not a typed change.
    b.shown = b.field.text ? b.field.text() : QString();
}

std::vector<std::vector<db::Value>> RecordView::AllRows() const {
    std::vector<std::vector<db::Value>> rows;
    db::Database book = Database();
    // A separate snapshot on the same book, so the dynaset's position and pending edit stay as
    // they are; Database() throws ObjectClosed when nothing is open.
    db::Recordset snapshot = book.OpenRecordset(m_recordSource, db::RecordsetType::Snapshot);
    const int n = snapshot.FieldCount();
    for (; !snapshot.Eof(); snapshot.MoveNext()) {
        std::vector<db::Value> row;
        row.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            row.push_back(snapshot.Field(i));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// ---- the row set ----

bool BoundRowSet::Bof() const {
    return m_view.rs().Bof();
}

bool BoundRowSet::Eof() const {
    return m_view.rs().Eof();
}

void BoundRowSet::MoveFirst() {
    // When Validate cancels, the move is not done and the controls are left as they are.
    if (m_view.validateLeaving(ValidateAction::MoveFirst)) {
        m_view.rs().MoveFirst();
        m_view.passOverDeleted(true);
        m_view.showAndReposition();
    }
}

void BoundRowSet::MovePrevious() {
    if (m_view.validateLeaving(ValidateAction::MovePrevious)) {
        m_view.rs().MovePrevious();
        m_view.passOverDeleted(false);
        m_view.showAndReposition();
    }
}

void BoundRowSet::MoveNext() {
    if (m_view.validateLeaving(ValidateAction::MoveNext)) {
        m_view.rs().MoveNext();
        m_view.passOverDeleted(true);
        m_view.showAndReposition();
    }
}

void BoundRowSet::MoveLast() {
    if (m_view.validateLeaving(ValidateAction::MoveLast)) {
        m_view.rs().MoveLast();
        // After MoveLast the pass goes backwards, towards the start, to the last row still
        // present.
        m_view.passOverDeleted(false);
        m_view.showAndReposition();
    }
}

int BoundRowSet::RecordCount() const {
    return m_view.rs().RecordCount();
}

db::Value BoundRowSet::Field(const QString& name) const {
    return m_view.rs().Field(name);
}

void BoundRowSet::SetField(const QString& name, const db::Value& value) {
    m_view.rs().SetField(name, value);
}

int BoundRowSet::FieldCount() const {
    return m_view.rs().FieldCount();
}

QString BoundRowSet::FieldName(int index) const {
    return m_view.rs().FieldName(index);
}

void BoundRowSet::Edit() {
    m_view.rs().Edit();
}

void BoundRowSet::AddNew() {
    if (m_view.validateLeaving(ValidateAction::AddNew)) {
        // An added row is shown without passing over deleted rows.
        m_view.rs().AddNew();
        m_view.showAndReposition();
    }
}

void BoundRowSet::Update() {
    db::Recordset& set = m_view.rs();
    // Taken before the handler runs: when the handler stores the row itself and leaves no edit
    // pending, Update returns quietly. It throws UpdateWithoutEdit only when nothing was pending
    // before.
    const bool pendingBefore = set.EditMode() != db::EditMode::None || m_view.DataChanged();
    const RecordView::Verdict verdict = m_view.validate(ValidateAction::Update);
    if (!verdict.proceed) {
        return;
    }
    // Texts are written only when the handler left save true and they still differ after it ran.
    const bool typed = verdict.save && m_view.DataChanged();
    if (typed) {
        m_view.writeChangedFields();
    }
    if (set.EditMode() == db::EditMode::None) {
        if (!pendingBefore) {
            throw db::DbError(db::err::UpdateWithoutEdit,
                              QStringLiteral("Update or CancelUpdate without AddNew or Edit"));
        }
        return; // the handler stored it
    }
    set.Update();
    if (typed) {
        m_view.markShown();
    }
}

void BoundRowSet::CancelUpdate() {
    m_view.rs().CancelUpdate();
}

void BoundRowSet::Delete() {
    // Uses validate, not validateLeaving, so typed texts are never stored; nothing is shown again
    // afterwards.
    if (m_view.validate(ValidateAction::Delete).proceed) {
        m_view.rs().Delete();
    }
}

db::EditMode BoundRowSet::EditMode() const {
    return m_view.rs().EditMode();
}

void BoundRowSet::Requery() {
    // No Validate is raised; the set's own Requery drops any pending edit.
    m_view.rs().Requery();
    m_view.rowsReloaded();
    m_view.showAndReposition();
}

bool BoundRowSet::FindFirst(const QString& criteria) {
    if (!m_view.validateLeaving(ValidateAction::Find)) {
        return false;
    }
    const bool found = m_view.rs().FindFirst(criteria);
    // On no match the controls are not shown again and Reposition is not raised.
    if (found) {
        m_view.showAndReposition();
    }
    return found;
}

bool BoundRowSet::NoMatch() const {
    return m_view.rs().NoMatch();
}

db::Bookmark BoundRowSet::Bookmark() const {
    return m_view.rs().Bookmark();
}

void BoundRowSet::SetBookmark(const db::Bookmark& bookmark) {
    if (m_view.validateLeaving(ValidateAction::Bookmark)) {
        m_view.rs().SetBookmark(bookmark);
        m_view.showAndReposition();
    }
}

db::Bookmark BoundRowSet::LastModified() const {
    return m_view.rs().LastModified();
}

} // namespace kontava
