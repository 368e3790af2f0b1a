// The program-wide connection: opened once, reopened when the configured path changes, closed for
// everyone who holds it.
#include "book_fixture.h"
#include "db/database.h"
#include "shell/dbc.h"
#include "shell/settings.h"

#include <gtest/gtest.h>

using namespace kontava;
using kontava::test::makeBook;
using kontava::test::tempPath;

namespace {

// Each of the two books holds a different Yhdistys value, so a test can tell which file a handle
// is reading. Settings are reset before and after each test so a DatabasePath set here does not
// carry over.
class DbcTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        first = tempPath(QStringLiteral("eka.mdb"));
        second = tempPath(QStringLiteral("toka.mdb"));
        makeBook(first, {{QStringLiteral("Yhdistys"), QStringLiteral("Eka")}});
        makeBook(second, {{QStringLiteral("Yhdistys"), QStringLiteral("Toka")}});
    }
    void TearDown() override { ResetSettings(); }

    // Reads the Yhdistys row that makeBook stored; Field(0) is the single selected column of the
    // first row.
    static QString association(db::Database& book) {
        db::Recordset rs =
            book.OpenRecordset(QStringLiteral("SELECT setString FROM Settings WHERE setKey = 'Yhdistys'"));
        return rs.Field(0).toString();
    }

    QString first;
    QString second;
};

TEST_F(DbcTest, TwoCallsWithTheSamePathShareOneConnection) {
    Settings().DatabasePath = first;
    db::Database a = SharedDBC().AvaaDB();
    // With the path unchanged, the second call returns a handle to the same open connection.
    db::Database b = SharedDBC().AvaaDB();
    EXPECT_EQ(association(a), QStringLiteral("Eka"));
    // One connection: closing it through one handle closes the other.
    a.Close();
    EXPECT_FALSE(b.IsOpen());
}

TEST_F(DbcTest, AChangedPathClosesTheOldBookAndOpensTheNew) {
    Settings().DatabasePath = first;
    db::Database old = SharedDBC().AvaaDB();
    Settings().DatabasePath = second;
    // The new path is seen on the next AvaaDB call, which closes the handle to the first book
    // before opening the second.
    db::Database now = SharedDBC().AvaaDB();
    EXPECT_FALSE(old.IsOpen());
    EXPECT_EQ(association(now), QStringLiteral("Toka"));
    // If this call had opened the book again, closing again would leave now open.
    db::Database again = SharedDBC().AvaaDB();
    again.Close();
    EXPECT_FALSE(now.IsOpen()); // the call after the change did not open once more
}

TEST_F(DbcTest, APathDifferingOnlyInLetterCaseCountsAsAChange) {
    const QString upper = tempPath(QStringLiteral("Kirja.mdb"));
    makeBook(upper);
    Settings().DatabasePath = upper;
    db::Database a = SharedDBC().AvaaDB();
    // Assigning the same text again is not a change, so the open connection stays.
    Settings().DatabasePath = upper; // same text: kept
    EXPECT_TRUE(SharedDBC().AvaaDB().IsOpen());
    EXPECT_TRUE(a.IsOpen());
    Settings().DatabasePath = tempPath(QStringLiteral("KIRJA.mdb")); // another file on this system
    // The old connection is closed before the open of the new path fails, so a is closed although
    // AvaaDB throws.
    EXPECT_THROW(SharedDBC().AvaaDB(), db::DbError);
    EXPECT_FALSE(a.IsOpen());
}

TEST_F(DbcTest, AHandleKeptPastSuljeDBFailsWithAnErrorNotACrash) {
    Settings().DatabasePath = first;
    db::Database kept = SharedDBC().AvaaDB();
    // Closing the shared connection closes every handle taken from it, kept included.
    SharedDBC().SuljeDB();
    EXPECT_FALSE(kept.IsOpen());
    try {
        kept.OpenRecordset(QStringLiteral("SELECT * FROM tl"));
        ADD_FAILURE() << "a closed book answered";
    } catch (const db::DbError& e) {
        // A closed handle reports ObjectClosed rather than the error of a file that could not be
        // read.
        EXPECT_EQ(e.number(), db::err::ObjectClosed);
    }
    // The next call opens the file again.
    db::Database reopened = SharedDBC().AvaaDB();
    EXPECT_EQ(association(reopened), QStringLiteral("Eka"));
}

TEST_F(DbcTest, SuljeDBOnANeverOpenedConnectionDoesNothing) {
    // A DBC of its own rather than SharedDBC, so it has never opened anything; calling SuljeDB
    // twice shows that repeated closes are harmless.
    DBC dbc;
    dbc.SuljeDB();
    dbc.SuljeDB();
    EXPECT_FALSE(dbc.IsOpen());
}

TEST_F(DbcTest, AMissingBookFailsWithTheEngineNumberAndALaterCallOpens) {
    Settings().DatabasePath = tempPath(QStringLiteral("ei-ole.mdb"));
    try {
        SharedDBC().AvaaDB();
        ADD_FAILURE() << "a missing book opened";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::FileNotFound);
    }
    // A failed open leaves the connection closed, so the next call tries again.
    EXPECT_FALSE(SharedDBC().IsOpen());
    Settings().DatabasePath = tempPath(QStringLiteral("ei-kansiota/kirja.mdb"));
    try {
        SharedDBC().AvaaDB();
        ADD_FAILURE() << "a book in a missing folder opened";
    } catch (const db::DbError& e) {
        // A missing folder gives PathNotFound, unlike the missing file above, which gives
        // FileNotFound.
        EXPECT_EQ(e.number(), db::err::PathNotFound);
    }
    Settings().DatabasePath = first;
    db::Database book = SharedDBC().AvaaDB();
    EXPECT_EQ(association(book), QStringLiteral("Eka"));
}

} // namespace
