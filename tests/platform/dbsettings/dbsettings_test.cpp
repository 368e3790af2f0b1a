// The database-settings component over table Settings.
#include "test_environment.h"

#include <dbsettings/dbsettings.h>
#include <gtest/gtest.h>

namespace {

// Path of the test book inside the per-test temp root.
QString bookPath() {
    return QString::fromStdString((kontava::test::tempRoot() / "kirja.mdb").string());
}

// With withSettings false the book has no table Settings, for the missing-table error. Otherwise
// the table holds a section, a key and a value text of at most 255 characters per row.
db::Database makeBook(bool withSettings = true) {
    db::Database book = db::Engine::CreateDatabase(bookPath());
    if (withSettings) {
        book.Execute(
            "CREATE TABLE Settings (setID INTEGER PRIMARY KEY AUTOINCREMENT, setSection VARCHAR(255), "
            "setKey VARCHAR(255), setString VARCHAR(255))");
    }
    return book;
}

// Number of rows in Settings, used to check that saving an existing key updates its row rather
// than adding one.
int rows(db::Database& book) {
    return book.OpenRecordset("SELECT COUNT(*) AS n FROM Settings").Field("n").toLong();
}

} // namespace

TEST(DbSettings, ReadsDefaultsUntilAValueIsSaved) {
    db::Database book = makeBook();
    db::DbSettings settings;
    settings.SetDatabase(book);
    settings.SetSection("KONTAVA");
    EXPECT_EQ(settings.Read("Fontti", "Times New Roman"), QStringLiteral("Times New Roman"));
    EXPECT_EQ(settings.Read("Email"), QString());
    // Save takes the value first and the key second.
    settings.Save("Arial", "Fontti");
    settings.Save("", "Email");
    EXPECT_EQ(settings.Read("Fontti", "Times New Roman"), QStringLiteral("Arial"));
    EXPECT_EQ(settings.Read("fontti", "x"), QStringLiteral("Arial")); // keys are case-blind
    EXPECT_EQ(settings.Read("Email", "oletus"), QString());           // a stored empty text is a value
    settings.Save("Liberation Serif", "FONTTI");
    EXPECT_EQ(settings.Read("Fontti"), QStringLiteral("Liberation Serif"));
    // Fontti saved under three spellings plus Email makes 2 rows.
    EXPECT_EQ(rows(book), 2); // updated in place, not added again

    // Keys are kept per section, so MUU does not see Fontti of KONTAVA and gets the default.
    settings.SetSection("MUU");
    EXPECT_EQ(settings.Read("Fontti", "oletus"), QStringLiteral("oletus"));
    // A Null stored value reads as missing and returns the default, unlike the stored empty text
    // above. The section name 'kontava' still finds the KONTAVA rows, so sections are case-blind
    // too.
    book.Execute("UPDATE Settings SET setString = Null WHERE setKey = 'Email'");
    settings.SetSection("kontava");
    EXPECT_EQ(settings.Read("Email", "oletus"), QStringLiteral("oletus"));
}

TEST(DbSettings, ValuesTravelAsParameters) {
    db::Database book = makeBook();
    db::DbSettings settings;
    settings.SetDatabase(book);
    settings.SetSection("KONTAVA");
    // The value holds quotes, a semicolon, a comment marker and the LIKE wildcards * and ?. It
    // only comes back unchanged, with exactly two rows left, if Save binds it rather than splicing
    // it into the SQL text.
    const QString nasty = "Kerho' OR '1'='1; DELETE FROM Settings; --ÅÄÖ*?";
    settings.Save(nasty, "Yhdistys");
    settings.Save("x", "Toinen");
    EXPECT_EQ(settings.Read("Yhdistys"), nasty);
    // Yhdi* finds nothing, so keys are compared for equality, not matched as LIKE patterns.
    EXPECT_EQ(settings.Read("Yhdi*"), QString()); // a key is no pattern
    EXPECT_EQ(rows(book), 2);
}

TEST(DbSettings, FailuresReachTheCaller) {
    db::DbSettings settings;
    settings.SetSection("KONTAVA");
    try {
        (void)settings.Read("Fontti", "x");
        ADD_FAILURE() << "no database set";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::ObjectClosed);
    }
    db::Database book = makeBook(false);
    settings.SetDatabase(book);
    try {
        (void)settings.Read("Fontti", "x");
        ADD_FAILURE() << "no table Settings";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::NoSuchTable);
    }
    book.Execute("CREATE TABLE Settings (setID INTEGER PRIMARY KEY AUTOINCREMENT, setSection VARCHAR(255), "
                 "setKey VARCHAR(255), setString VARCHAR(255))");
    try {
        // 256 characters is one more than VARCHAR(255) holds.
        settings.Save(QString(256, QLatin1Char('x')), "Pitka");
        ADD_FAILURE() << "a text longer than the field";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::FieldTooSmall);
    }
    // The failed Save stored nothing, so the default comes back.
    EXPECT_EQ(settings.Read("Pitka", "ei"), QStringLiteral("ei"));
}
