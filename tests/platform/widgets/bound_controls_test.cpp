// Text boxes and a grid bound to a record view: what they show as the view moves, and what the
// view stores of what is typed into them.
#include "db/database.h"
#include "platform/widgets/bound_controls.h"
#include "test_environment.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace kontava;

namespace {

// Each test builds a new book file with one account, 1000, and two entries of voucher 1: one on
// that account and one on account id 9, which has no row in tl.
class BoundControls : public ::testing::Test {
protected:
    void SetUp() override {
        path = QString::fromStdString((kontava::test::tempRoot() / "kirja.mdb").string());
        db::Database book = db::Engine::CreateDatabase(path);
        book.Execute(
            "CREATE TABLE tl (tlID INTEGER PRIMARY KEY AUTOINCREMENT, tlNumero INTEGER, tlNimi VARCHAR(50))");
        book.Execute(
            "CREATE TABLE vi (viID INTEGER PRIMARY KEY AUTOINCREMENT, vitoID INTEGER, vitlID INTEGER, "
            "viTyyppi VARCHAR(1), viArvo CURRENCY)");
        book.Execute("INSERT INTO tl (tlNumero, tlNimi) VALUES (1000, 'Kassa')");
        book.Execute("INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo) VALUES (1, 1, 'D', 100)");
        book.Execute("INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo) VALUES (1, 9, 'K', 12.5)");
        // The book is closed before the view opens the same file by name.
        book.Close();
        view.setDatabaseName(path);
    }

    QString path;
    RecordView view;
};

// The boxes are bound before the source is set, and Refresh fills them from the first record.
TEST_F(BoundControls, ALineEditShowsItsFieldAndTheViewStoresWhatIsTyped) {
    QLineEdit number;
    QLineEdit name;
    BindLineEdit(view, &number, QStringLiteral("tlNumero"));
    BindLineEdit(view, &name, QStringLiteral("tlNimi"));
    view.setRecordSource(QStringLiteral("tl"));
    view.Refresh();
    EXPECT_EQ(number.text(), QStringLiteral("1000"));
    EXPECT_EQ(name.text(), QStringLiteral("Kassa"));

    name.setFocus();
    name.selectAll();
    // The typed text replaces the selection, so the field becomes "Kassatili"; the view marks
    // itself changed, and UpdateRecord writes the value, which is then read back through a
    // separate recordset.
    QTest::keyClicks(&name, QStringLiteral("Kassatili"));
    EXPECT_TRUE(view.DataChanged());
    view.UpdateRecord();
    db::Recordset rs = view.Database().OpenRecordset(QStringLiteral("SELECT tlNimi FROM tl"));
    EXPECT_EQ(rs.Field(0).toString(), QStringLiteral("Kassatili"));
}

// The grid gets a first column with an empty heading and then one column per field, headed by its
// alias or, for viID, by the field name.
TEST_F(BoundControls, AGridListsTheRowsUnderTheFieldNamesAfterAFixedColumn) {
    QTableWidget grid;
    BindGrid(view, &grid);
    int rowsAtReposition = -1;
    // The handler notes the grid's row count at the moment the view repositions, which shows
    // whether the grid was filled first.
    view.onReposition([&] { rowsAtReposition = grid.rowCount(); });
    view.setRecordSource(
        QStringLiteral("SELECT tlNumero AS Tilinumero, tlNimi AS Tilinimi, viTyyppi AS Tyyppi, "
                       "viArvo AS Summa, viID FROM vi LEFT JOIN tl ON vi.vitlID = tl.tlID "
                       "WHERE vitoID = 1"));
    view.Refresh();
    EXPECT_EQ(rowsAtReposition, 2); // filled before the view's handlers run
    ASSERT_EQ(grid.columnCount(), 6);
    QStringList headings;
    for (int c = 0; c < grid.columnCount(); ++c) {
        headings << grid.horizontalHeaderItem(c)->text();
    }
    EXPECT_EQ(headings,
              (QStringList{QString(), QStringLiteral("Tilinumero"), QStringLiteral("Tilinimi"),
                           QStringLiteral("Tyyppi"), QStringLiteral("Summa"), QStringLiteral("viID")}));
    EXPECT_EQ(grid.item(0, 1)->text(), QStringLiteral("1000"));
    EXPECT_EQ(grid.item(0, 4)->text(), QStringLiteral("100"));
    // An entry whose account is missing shows empty account columns.
    EXPECT_EQ(grid.item(1, 1)->text(), QString());
    // The entry on account 9 has no match in the LEFT JOIN, so its account cells are empty; its
    // amount 12.5 is shown as "12,5", and its viID is 2 because it was the second row inserted.
    EXPECT_EQ(grid.item(1, 4)->text(), QStringLiteral("12,5"));
    EXPECT_EQ(grid.item(1, 5)->text(), QStringLiteral("2"));
    // Cells are read-only, and of the two columns checked only the amount column is right-aligned.
    EXPECT_FALSE(grid.item(0, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(grid.item(0, 4)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(grid.item(0, 2)->textAlignment() & Qt::AlignRight, 0);

    view.setRecordSource(
        QStringLiteral("SELECT tlNumero AS Tilinumero, tlNimi AS Tilinimi, viTyyppi AS Tyyppi, "
                       "viArvo AS Summa, viID FROM vi LEFT JOIN tl ON vi.vitlID = tl.tlID "
                       "WHERE vitoID = 0"));
    // A query with no rows clears the rows but keeps the six columns, since the field list is
    // unchanged.
    view.Refresh();
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.columnCount(), 6);
}

} // namespace
