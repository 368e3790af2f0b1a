// The bound record view on its own: its row-set operations, the events they raise in their order,
// and what reaches the book of the texts typed into the bound controls.
#include "db/errors.h"
#include "platform/recordview/record_view.h"
#include "test_environment.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace kontava;

namespace {

// Every test's book file is kirja.mdb under the test environment's temporary root.
QString bookPath() {
    return QString::fromStdString((kontava::test::tempRoot() / "kirja.mdb").string());
}

// A control of the test: the text it shows, which the test "types" into.
struct FakeBox {
    QString text;
    // Counts how many times the view wrote into the box, separately from anything the test typed.
    int shown = 0;
};

// Builds a book with three documents numbered 1 to 3, each dated the 10th of its own month, and
// binds the number, date and description boxes to a view of them ordered by number.
class RecordViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = bookPath();
        book = db::Engine::CreateDatabase(path);
        book.Execute(
            "CREATE TABLE [to] (toID INTEGER PRIMARY KEY AUTOINCREMENT, toNumero INTEGER, toPvm DATETIME, "
            "toSelite VARCHAR(255), toAvaustosite BOOLEAN NOT NULL DEFAULT 0)");
        book.Execute(
            "CREATE TABLE vi (viID INTEGER PRIMARY KEY AUTOINCREMENT, vitoID INTEGER, viArvo CURRENCY)");
        // Three rows give the moves a distinct first, middle and last row; toAvaustosite is left
        // to its default of 0.
        for (int n : {1, 2, 3}) {
            book.Execute(
                "INSERT INTO [to] (toNumero, toPvm, toSelite) VALUES (?, ?, ?)",
                {db::Value(n), db::Value(QDate(2012, n, 10)), db::Value(QStringLiteral("Tosite %1").arg(n))});
        }
        // The view opens this file by its name at Refresh, separately from the fixture's own book
        // connection.
        view.setDatabaseName(path);
        view.setRecordSource(QStringLiteral("SELECT * FROM to ORDER BY toNumero"));
        // Each binding gives the view a getter that reads the box's text and a setter that writes
        // it, so "typing" is just setting the box's text.
        bind(QStringLiteral("toNumero"), number);
        bind(QStringLiteral("toPvm"), date);
        bind(QStringLiteral("toSelite"), description);
        // The log records the number box at each reposition, so "Reposition " with nothing after
        // it means the controls were emptied.
        view.onReposition([this] { events << QStringLiteral("Reposition %1").arg(number.text); });
        // The log shows the action code as a number and the save flag as the view passed it; the
        // test's hook then gets the same references, so changes it makes reach the view.
        view.onValidate([this](ValidateAction& action, bool& save) {
            events << QStringLiteral("Validate %1 %2").arg(int(action)).arg(save ? "save" : "-");
            if (onValidate) {
                onValidate(action, save);
            }
        });
    }

    void TearDown() override {
        // Members are destroyed in reverse order, so events and onValidate are gone before view;
        // clearing the handler keeps a Validate raised later by the view from touching them.
        view.onValidate({});
        book.Close();
    }

    void bind(const QString& field, FakeBox& box) {
        // The setter keeps a pointer to the fixture's box, which lives as long as the fixture.
        FakeBox* b = &box;
        view.Bind({field, [b] { return b->text; },
                   [b](const QString& t) {
                       b->text = t;
                       ++b->shown;
                   }});
    }

    QString stored(const QString& sql) const {
        db::Recordset rs = book.OpenRecordset(sql, db::RecordsetType::Snapshot);
        return rs.Eof() ? QStringLiteral("<none>") : RecordView::ValueToText(rs.Field(0));
    }

    QString path;
    // mutable so the const helper stored() can open record sets on it.
    mutable db::Database book;
    RecordView view;
    FakeBox number;
    FakeBox date;
    FakeBox description;
    QStringList events;
    // Per-test hook run inside the Validate handler; empty unless a test sets it.
    std::function<void(ValidateAction&, bool&)> onValidate;
};

TEST_F(RecordViewTest, RefreshShowsTheFirstRowAndRaisesRepositionOnly) {
    view.Refresh();
    EXPECT_EQ(number.text, QStringLiteral("1"));
    // Dates are shown as d.M.yyyy without leading zeros.
    EXPECT_EQ(date.text, QStringLiteral("10.1.2012"));
    EXPECT_EQ(description.text, QStringLiteral("Tosite 1"));
    EXPECT_EQ(events, QStringList{QStringLiteral("Reposition 1")});
    EXPECT_EQ(view.Recordset().RecordCount(), 3);
    EXPECT_EQ(view.EditMode(), db::EditMode::None);
    EXPECT_TRUE(view.HasCurrentRecord());
    EXPECT_FALSE(view.DataChanged());
    // The view's own book serves other queries on the same file.
    db::Recordset rs = view.Database().OpenRecordset(QStringLiteral("SELECT MAX(toNumero) FROM to"));
    // The unnamed MAX column is read by the engine's generated name Expr1000.
    EXPECT_EQ(rs.Field(QStringLiteral("Expr1000")).toLong(), 3);
}

TEST_F(RecordViewTest, MovesRaiseValidateWithTheirCodeThenReposition) {
    struct Case {
        const char* name;
        // A pointer to a BoundRowSet member, called on view.Recordset() so each case runs a
        // different move.
        void (BoundRowSet::*move)();
        int code;
        const char* shown;
    };
    // Codes: MoveFirst 1, MovePrevious 2, MoveNext 3, MoveLast 4; from row 1 the chain visits 3,
    // 2, 1 and then 2.
    const Case cases[] = {
        {"MoveLast", &BoundRowSet::MoveLast, 4, "3"},
        {"MovePrevious", &BoundRowSet::MovePrevious, 2, "2"},
        {"MoveFirst", &BoundRowSet::MoveFirst, 1, "1"},
        {"MoveNext", &BoundRowSet::MoveNext, 3, "2"},
    };
    view.Refresh();
    for (const Case& c : cases) {
        events.clear();
        (view.Recordset().*c.move)();
        // "-" because nothing was typed, so the view offers no save.
        EXPECT_EQ(events, (QStringList{QStringLiteral("Validate %1 -").arg(c.code),
                                       QStringLiteral("Reposition %1").arg(QString::fromLatin1(c.shown))}))
            << c.name;
    }
}

TEST_F(RecordViewTest, PassingTheEndLeavesNoCurrentRowAndEmptyControls) {
    view.Refresh();
    view.Recordset().MoveLast();
    // MoveNext from the last row passes the end, where there is no row to show.
    view.Recordset().MoveNext();
    EXPECT_TRUE(view.Recordset().Eof());
    EXPECT_FALSE(view.HasCurrentRecord());
    EXPECT_EQ(number.text, QString());
    EXPECT_EQ(description.text, QString());
    // MovePrevious from past the end lands on the last row again.
    view.Recordset().MovePrevious();
    EXPECT_EQ(number.text, QStringLiteral("3"));
}

TEST_F(RecordViewTest, TypedTextIsStoredWhenTheRowIsLeft) {
    view.Refresh();
    description.text = QStringLiteral("Vuokra");
    // A two-digit year: "15.6.12" is stored as 15.6.2012.
    date.text = QStringLiteral("15.6.12");
    events.clear();
    view.Recordset().MoveNext();
    // The save flag is set because the controls differ from the row; storing happens before the
    // reposition to row 2.
    EXPECT_EQ(events, (QStringList{QStringLiteral("Validate 3 save"), QStringLiteral("Reposition 2")}));
    EXPECT_EQ(stored("SELECT toSelite FROM to WHERE toNumero = 1"), QStringLiteral("Vuokra"));
    EXPECT_EQ(stored("SELECT toPvm FROM to WHERE toNumero = 1"), QStringLiteral("15.6.2012"));
    EXPECT_EQ(description.text, QStringLiteral("Tosite 2"));
    EXPECT_EQ(view.EditMode(), db::EditMode::None);
}

TEST_F(RecordViewTest, TheValidateHandlerCanKeepTypedTextOrCancelTheMove) {
    view.Refresh();
    description.text = QStringLiteral("Ei tallenneta");
    // Clearing the save flag drops the typed text while the move still goes ahead.
    onValidate = [](ValidateAction&, bool& save) { save = false; };
    view.Recordset().MoveNext();
    EXPECT_EQ(stored("SELECT toSelite FROM to WHERE toNumero = 1"), QStringLiteral("Tosite 1"));
    EXPECT_EQ(number.text, QStringLiteral("2"));

    description.text = QStringLiteral("Jää näkyviin");
    // Cancel stops the move: Validate is raised but no Reposition follows, and the typed text
    // stays in the controls.
    onValidate = [](ValidateAction& action, bool&) { action = ValidateAction::Cancel; };
    events.clear();
    view.Recordset().MoveNext();
    EXPECT_EQ(events, QStringList{QStringLiteral("Validate 3 save")});
    EXPECT_EQ(number.text, QStringLiteral("2"));
    EXPECT_EQ(description.text, QStringLiteral("Jää näkyviin"));
    EXPECT_TRUE(view.DataChanged());
}

TEST_F(RecordViewTest, AddNewGivesTheKeyAtOnceAndUpdateStoresTheTypedRow) {
    view.Refresh();
    view.Recordset().MoveLast();
    events.clear();
    view.Recordset().AddNew();
    // AddNew raises code 5, then a reposition with blank controls for the new row.
    EXPECT_EQ(events, (QStringList{QStringLiteral("Validate 5 -"), QStringLiteral("Reposition ")}));
    EXPECT_EQ(view.EditMode(), db::EditMode::Add);
    EXPECT_TRUE(view.HasCurrentRecord());
    // The AUTOINCREMENT key is given at AddNew, 4 after the three fixture rows.
    EXPECT_EQ(view.Recordset().Field(QStringLiteral("toID")).toLong(), 4);
    EXPECT_EQ(description.text, QString());

    number.text = QStringLiteral("4");
    description.text = QStringLiteral("Uusi");
    // A field with no control is set on the row set directly and stored together with the typed
    // text.
    view.Recordset().SetField(QStringLiteral("toAvaustosite"), true);
    events.clear();
    view.Recordset().Update();
    // Update raises code 6 with the typed text offered for saving, and no reposition follows.
    EXPECT_EQ(events, QStringList{QStringLiteral("Validate 6 save")});
    EXPECT_EQ(stored("SELECT toSelite FROM to WHERE toID = 4 AND toAvaustosite = True"),
              QStringLiteral("Uusi"));
    EXPECT_EQ(view.Recordset().RecordCount(), 4);
    // As after an add of the row set: the row current before the add is current again.
    EXPECT_EQ(view.Recordset().Field(QStringLiteral("toNumero")).toLong(), 3);

    events.clear();
    // LastModified gives the new row's bookmark; jumping there raises code 9 and repositions to
    // the row numbered 4.
    view.Recordset().SetBookmark(view.Recordset().LastModified());
    EXPECT_EQ(events, (QStringList{QStringLiteral("Validate 9 -"), QStringLiteral("Reposition 4")}));
    EXPECT_EQ(description.text, QStringLiteral("Uusi"));
}

TEST_F(RecordViewTest, UpdateWithNothingPendingFailsAsTheRowSetDoes) {
    view.Refresh();
    try {
        // No Edit or AddNew is pending, so Update throws the row set's own error.
        view.Recordset().Update();
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::UpdateWithoutEdit);
    }
}

TEST_F(RecordViewTest, OperationsInsideTheViewsOwnValidateRaiseNoSecondValidate) {
    view.Refresh();
    // As the older windows' handlers store the pending row themselves.
    onValidate = [this](ValidateAction& action, bool&) {
        if (action != ValidateAction::AddNew && view.EditMode() != db::EditMode::None) {
            view.Recordset().Update();
        }
    };
    view.Recordset().Edit();
    view.Recordset().SetField(QStringLiteral("toSelite"), QStringLiteral("Käsittelijä tallensi"));
    events.clear();
    view.Recordset().Update();
    // Only one Validate appears, so the handler's own Update raised none; "-" because the controls
    // were not typed into, the change having come through SetField.
    EXPECT_EQ(events, QStringList{QStringLiteral("Validate 6 -")});
    EXPECT_EQ(stored("SELECT toSelite FROM to WHERE toNumero = 1"), QStringLiteral("Käsittelijä tallensi"));
    EXPECT_EQ(view.EditMode(), db::EditMode::None);
}

TEST_F(RecordViewTest, UpdateRecordStoresTypedTextWithoutValidate) {
    view.Refresh();
    number.text = QStringLiteral("7");
    // UpdateRecord writes the controls' text to the row without raising Validate.
    view.UpdateRecord();
    EXPECT_TRUE(events.filter(QStringLiteral("Validate")).isEmpty());
    EXPECT_EQ(stored("SELECT COUNT(*) FROM to WHERE toNumero = 7"), QStringLiteral("1"));
    EXPECT_FALSE(view.DataChanged());
    EXPECT_EQ(view.EditMode(), db::EditMode::None);
}

TEST_F(RecordViewTest, UpdateControlsDropsTypedText) {
    view.Refresh();
    description.text = QStringLiteral("Kirjoitettu");
    // UpdateControls reloads the row into the controls, dropping what was typed.
    view.UpdateControls();
    EXPECT_EQ(description.text, QStringLiteral("Tosite 1"));
    EXPECT_FALSE(view.DataChanged());
}

TEST_F(RecordViewTest, TypedTextThatIsNoValueOfTheFieldIsRefused) {
    view.Refresh();
    // February has no 31st, so the text cannot become a date.
    date.text = QStringLiteral("31.2.2012");
    try {
        view.UpdateRecord();
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::TypeMismatch);
    }
    // The refused text leaves the stored row unchanged.
    EXPECT_EQ(stored("SELECT toPvm FROM to WHERE toNumero = 1"), QStringLiteral("10.1.2012"));
}

// Bound date fields read typed dates as every other window does: "d.M." is a day of this year.
TEST_F(RecordViewTest, TypedDatesAreReadAsInTheOtherWindows) {
    view.Refresh();
    // "5.3." has no year, so it is read as 5 March of the current year.
    date.text = QStringLiteral("5.3.");
    view.UpdateRecord();
    EXPECT_EQ(stored("SELECT toPvm FROM to WHERE toNumero = 1"),
              QDate(QDate::currentDate().year(), 3, 5).toString(QStringLiteral("d.M.yyyy")));
}

TEST_F(RecordViewTest, FindFirstMovesOntoTheMatchOrStaysWithNoMatch) {
    view.Refresh();
    events.clear();
    // FindFirst raises code 8 and repositions only when it finds a row.
    EXPECT_TRUE(view.Recordset().FindFirst(QStringLiteral("toID = 3")));
    EXPECT_FALSE(view.Recordset().NoMatch());
    EXPECT_EQ(events, (QStringList{QStringLiteral("Validate 8 -"), QStringLiteral("Reposition 3")}));

    events.clear();
    EXPECT_FALSE(view.Recordset().FindFirst(QStringLiteral("toID = 99")));
    EXPECT_TRUE(view.Recordset().NoMatch());
    // With no match Validate is still raised, but no reposition follows and the view stays on row
    // 3.
    EXPECT_EQ(events, QStringList{QStringLiteral("Validate 8 -")});
    EXPECT_EQ(number.text, QStringLiteral("3"));
}

// Fault: a move onto a row that another window had deleted showed empty fields where the row left
// had been, and a search stopped with 3167 at the first such row, finding nothing after it.
TEST_F(RecordViewTest, MovesAndSearchesPassOverRowsDeletedElsewhereAsIfNeverThere) {
    for (int n : {4, 5, 6}) {
        book.Execute(
            "INSERT INTO [to] (toNumero, toPvm, toSelite) VALUES (?, ?, ?)",
            {db::Value(n), db::Value(QDate(2012, n, 10)), db::Value(QStringLiteral("Tosite %1").arg(n))});
    }
    view.Refresh();
    // The view stands on row 2 when another connection deletes rows 1, 3 and 6, leaving 2, 4 and
    // 5.
    view.Recordset().MoveNext();
    book.Execute("DELETE FROM [to] WHERE toNumero IN (1, 3, 6)");
    struct Case {
        void (BoundRowSet::*move)();
        int code;
        int shown; // 0: past the end or before the start
    };
    // Traced from row 2: next to 4, next to 5, next past the end, back to 5, first to 2, previous
    // before the start, last to 5, then back through 4 to 2.
    const Case cases[] = {
        {&BoundRowSet::MoveNext, 3, 4},     {&BoundRowSet::MoveNext, 3, 5},
        {&BoundRowSet::MoveNext, 3, 0},     {&BoundRowSet::MovePrevious, 2, 5},
        {&BoundRowSet::MoveFirst, 1, 2},    {&BoundRowSet::MovePrevious, 2, 0},
        {&BoundRowSet::MoveLast, 4, 5},     {&BoundRowSet::MovePrevious, 2, 4},
        {&BoundRowSet::MovePrevious, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("move %1 to %2").arg(c.code).arg(c.shown).toStdString());
        events.clear();
        (view.Recordset().*c.move)();
        const QString n = c.shown ? QString::number(c.shown) : QString();
        EXPECT_EQ(events, (QStringList{QStringLiteral("Validate %1 -").arg(c.code),
                                       QStringLiteral("Reposition ") + n}))
            << "one reposition, on the row moved to";
        EXPECT_EQ(view.HasCurrentRecord(), c.shown != 0);
        EXPECT_EQ(number.text, n);
        EXPECT_EQ(date.text,
                  c.shown ? QDate(2012, c.shown, 10).toString(QStringLiteral("d.M.yyyy")) : QString());
        EXPECT_EQ(description.text, c.shown ? QStringLiteral("Tosite ") + n : QString());
    }

    events.clear();
    // The first live row is 2, which the criteria exclude, so the search lands on 4.
    EXPECT_TRUE(view.Recordset().FindFirst(QStringLiteral("toNumero <> 2")));
    EXPECT_EQ(events, (QStringList{QStringLiteral("Validate 8 -"), QStringLiteral("Reposition 4")}));
    // The only match is the deleted row 3, so the search finds nothing and the controls stay on 4.
    EXPECT_FALSE(view.Recordset().FindFirst(QStringLiteral("toSelite = 'Tosite 3'")));
    EXPECT_TRUE(view.Recordset().NoMatch());
    EXPECT_EQ(description.text, QStringLiteral("Tosite 4"));
}

TEST_F(RecordViewTest, DeleteStoresNoTypedTextAndTheDeletedRowStaysUntilAMove) {
    view.Refresh();
    description.text = QStringLiteral("Turha");
    events.clear();
    // Delete raises code 7 with the save flag set, yet the typed text is not written to the row
    // being deleted.
    view.Recordset().Delete();
    EXPECT_EQ(events, QStringList{QStringLiteral("Validate 7 save")});
    EXPECT_EQ(stored("SELECT COUNT(*) FROM to"), QStringLiteral("2"));
    EXPECT_EQ(view.Recordset().RecordCount(), 2);
    // Refresh moves off the deleted row onto the first remaining one.
    view.Refresh();
    EXPECT_EQ(number.text, QStringLiteral("2"));
    EXPECT_EQ(stored("SELECT COUNT(*) FROM to WHERE toSelite = 'Turha'"), QStringLiteral("0"));
}

TEST_F(RecordViewTest, RequeryAndRefreshDropAPendingEditAndTellTheRowWatchersFirst) {
    // The rows-reloaded watcher is called before the reposition on both Refresh and Requery.
    view.onRowsReloaded([this] { events << QStringLiteral("Rows"); });
    view.Refresh();
    EXPECT_EQ(events, (QStringList{QStringLiteral("Rows"), QStringLiteral("Reposition 1")}));
    view.Recordset().Edit();
    view.Recordset().SetField(QStringLiteral("toSelite"), QStringLiteral("Pudotetaan"));
    // The new row numbered 0 sorts first, so after Requery the view repositions to it and holds
    // four rows.
    book.Execute("INSERT INTO [to] (toNumero) VALUES (0)");
    events.clear();
    view.Recordset().Requery();
    EXPECT_EQ(events, (QStringList{QStringLiteral("Rows"), QStringLiteral("Reposition 0")}));
    EXPECT_EQ(view.Recordset().RecordCount(), 4);
    EXPECT_EQ(view.EditMode(), db::EditMode::None);
    // The edit pending before Requery was dropped, so the stored description is unchanged.
    EXPECT_EQ(stored("SELECT toSelite FROM to WHERE toNumero = 1"), QStringLiteral("Tosite 1"));
}

TEST_F(RecordViewTest, ClosingRaisesValidateWithItsReasonAndStoresTypedText) {
    struct Case {
        ValidateAction reason;
        const char* event;
    };
    // Close and Unload raise codes 10 and 11; each pass refreshes first because the previous Close
    // left the view closed.
    for (const Case& c : {Case{ValidateAction::Close, "Validate 10 save"},
                          Case{ValidateAction::Unload, "Validate 11 save"}}) {
        view.Refresh();
        description.text = QString::fromLatin1(c.event);
        events.clear();
        EXPECT_TRUE(view.Close(c.reason));
        EXPECT_EQ(events, QStringList{QString::fromLatin1(c.event)});
        EXPECT_FALSE(view.IsOpen());
        // Typed text is stored on close while the save flag stays set.
        EXPECT_EQ(stored("SELECT toSelite FROM to WHERE toNumero = 1"), QString::fromLatin1(c.event));
    }
}

TEST_F(RecordViewTest, AnEmptySetHasNoCurrentRowButTakesANewOne) {
    view.setRecordSource(QStringLiteral("SELECT * FROM to WHERE toNumero < 0"));
    view.Refresh();
    // An empty set is at both its start and its end.
    EXPECT_TRUE(view.Recordset().Bof());
    EXPECT_TRUE(view.Recordset().Eof());
    EXPECT_FALSE(view.HasCurrentRecord());
    EXPECT_EQ(number.text, QString());
    // AddNew gives the empty set a current row whose typed text UpdateRecord can store.
    view.Recordset().AddNew();
    EXPECT_TRUE(view.HasCurrentRecord());
    number.text = QStringLiteral("-1");
    view.UpdateRecord();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM to WHERE toNumero = -1"), QStringLiteral("1"));
}

TEST_F(RecordViewTest, AViewOfAJoinIsReadOnly) {
    view.setRecordSource(QStringLiteral(
        "SELECT toNumero, toPvm, toSelite, viArvo FROM vi LEFT JOIN to ON vi.vitoID = to.toID"));
    // One linked row gives the join a single row to show.
    book.Execute("INSERT INTO vi (vitoID, viArvo) VALUES (1, 10.5)");
    view.Refresh();
    EXPECT_EQ(view.Recordset().RecordCount(), 1);
    try {
        view.Recordset().Edit();
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::ReadOnly);
    }
    const auto rows = view.AllRows();
    ASSERT_EQ(rows.size(), 1u);
    // Column 3 is viArvo; currency is shown with a comma as its decimal mark.
    EXPECT_EQ(RecordView::ValueToText(rows[0][3]), QStringLiteral("10,5"));
}

TEST_F(RecordViewTest, AnotherBookNameOpensThatBookAtTheNextRefresh) {
    view.Refresh();
    const QString other = QString::fromStdString((kontava::test::tempRoot() / "toinen.mdb").string());
    {
        db::Database second = db::Engine::CreateDatabase(other);
        second.Execute(
            "CREATE TABLE [to] (toID INTEGER PRIMARY KEY AUTOINCREMENT, toNumero INTEGER, toPvm DATETIME, "
            "toSelite VARCHAR(255))");
        second.Execute("INSERT INTO [to] (toNumero, toSelite) VALUES (42, 'Toinen kirja')");
        second.Close();
    }
    // The new name takes effect at the next Refresh, which opens the other book and reads its only
    // row.
    view.setDatabaseName(other);
    view.Refresh();
    EXPECT_EQ(description.text, QStringLiteral("Toinen kirja"));
    EXPECT_EQ(view.Database().Name(), other);
}

TEST(RecordViewConversions, TypedTextBecomesTheFieldsValue) {
    struct Case {
        const char* text;
        db::DataType type;
        db::Value expected;
    };
    const Case cases[] = {
        {"", db::DataType::Long, db::Value()},
        {"  ", db::DataType::Text, db::Value()},
        {"12", db::DataType::Long, db::Value(qint64(12))},
        {"-3", db::DataType::Integer, db::Value(qint64(-3))},
        {"1 234,5", db::DataType::Currency,
         db::Value(*db::Currency::fromInvariantText(QStringLiteral("1234.5")))},
        {"15.6.2012", db::DataType::Date, db::Value(QDate(2012, 6, 15))},
        {"15.6.12", db::DataType::Date, db::Value(QDate(2012, 6, 15))},
        {"2012-06-15", db::DataType::Date, db::Value(QDate(2012, 6, 15))},
        {"true", db::DataType::Boolean, db::Value(true)},
        {"0", db::DataType::Boolean, db::Value(false)},
        {" teksti ", db::DataType::Text, db::Value(QStringLiteral(" teksti "))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecordView::TextToValue(QString::fromUtf8(c.text), c.type, QStringLiteral("f")), c.expected)
            << c.text;
    }
    // Text that cannot be read as the field's type throws DbError instead of giving a value.
    for (const auto& [text, type] :
         {std::pair{"12a", db::DataType::Long}, std::pair{"31.2.2012", db::DataType::Date},
          std::pair{"abc", db::DataType::Currency}, std::pair{"ehkä", db::DataType::Boolean}}) {
        EXPECT_THROW(RecordView::TextToValue(QString::fromUtf8(text), type, QStringLiteral("f")), db::DbError)
            << text;
    }
}

TEST(RecordViewConversions, ShownTextKeepsEveryStoredDecimal) {
    // Ticks are ten-thousandths, so 101234 ticks are 10.1234; -5000 are -0.5, with trailing zeros
    // dropped.
    EXPECT_EQ(RecordView::ValueToText(db::Value(db::Currency::fromTicks(101234))), QStringLiteral("10,1234"));
    EXPECT_EQ(RecordView::ValueToText(db::Value(db::Currency::fromTicks(-5000))), QStringLiteral("-0,5"));
    EXPECT_EQ(RecordView::ValueToText(db::Value(db::Currency())), QStringLiteral("0"));
    EXPECT_EQ(RecordView::ValueToText(db::Value(QDate(2012, 1, 5))), QStringLiteral("5.1.2012"));
    // A null value is shown as empty text.
    EXPECT_EQ(RecordView::ValueToText(db::Value()), QString());
}

} // namespace
