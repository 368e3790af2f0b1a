// Text compares, sorts and matches as Jet did in Finland: case-blind, Finnish letters included.
#include "book_fixture.h"

#include <db/database.h>
#include <gtest/gtest.h>

namespace {

// Reads field 0 of every row of a snapshot recordset into a list in row order, so a test can
// compare a whole result with one expectation; a query with no rows gives an empty list.
QStringList column(db::Database& book, const QString& sql, const db::Params& params = {}) {
    QStringList out;
    db::Recordset rs = book.OpenRecordset(sql, db::RecordsetType::Snapshot, params);
    while (!rs.Eof()) {
        out << rs.Field(0).toString();
        rs.MoveNext();
    }
    return out;
}

// Each test gets a fresh book holding thirteen rows, all with tlNumero 9. The rows mix a case pair
// (auto, Auto), Finnish letters, other accented letters and texts with % for the LIKE cases.
class TextOrder : public ::testing::Test {
protected:
    void SetUp() override {
        book = db::Engine::OpenDatabase(dbtest::makeBook());
        // The order here is not the expected sort order, so the sort test cannot pass just because
        // rows come back in insertion order.
        for (const char* name : {"Öljy", "auto", "Äes", "Åbo", "zeta", "Ärrä", "äiti", "Émile", "über",
                                 "Auto", "Vuokra 100%", "Vuokra 1000", "café"}) {
            // Each name goes in as a bound parameter built with fromUtf8, because the literals in
            // the source are UTF-8 bytes.
            book.Execute("INSERT INTO tl (tlNumero, tlNimi) VALUES (9, ?)",
                         {db::Value(QString::fromUtf8(name))});
        }
    }
    db::Database book;
};

} // namespace

TEST_F(TextOrder, SortsFinnishLettersAfterZAndIgnoresCase) {
    // NOT LIKE 'V*' drops the two Vuokra rows. auto and Auto compare equal case-blind, so tlID
    // breaks the tie, and the expected list has the earlier-inserted auto first.
    const QStringList sorted = column(
        book, "SELECT tlNimi FROM tl WHERE tlNumero = 9 AND tlNimi NOT LIKE 'V*' ORDER BY tlNimi, tlID");
    // é and ü sort with e and u among the plain letters, while Å, Ä and Ö come after z, in that
    // order.
    const QStringList expected = {"auto", "Auto", "café", "Émile", "über", "zeta",
                                  "Åbo",  "Äes",  "äiti", "Ärrä",  "Öljy"};
    EXPECT_EQ(sorted, expected);
}

TEST_F(TextOrder, ComparesWithoutRegardToCase) {
    // Upper-case literals and a mixed-case parameter each find exactly the one stored row, so
    // equality ignores case for Ä, Ö and É just as for plain letters.
    EXPECT_EQ(column(book, "SELECT tlNimi FROM tl WHERE tlNimi = 'ÄITI'"), QStringList{"äiti"});
    EXPECT_EQ(column(book, "SELECT tlNimi FROM tl WHERE tlNimi = ?", {db::Value(QStringLiteral("öLJY"))}),
              QStringList{"Öljy"});
    EXPECT_EQ(column(book, "SELECT tlNimi FROM tl WHERE tlNimi = 'ÉMILE'"), QStringList{"Émile"});
    // Accents still count: café is not cafe.
    EXPECT_TRUE(column(book, "SELECT tlNimi FROM tl WHERE tlNimi = 'cafe'").isEmpty());
    // 'zz' is above every plain Latin name but below Å, so > 'zz' returns exactly the five
    // Finnish-letter names, in the same order as the full sort.
    EXPECT_EQ(column(book, "SELECT tlNimi FROM tl WHERE tlNimi > 'zz' ORDER BY tlNimi"),
              (QStringList{"Åbo", "Äes", "äiti", "Ärrä", "Öljy"}));
}

TEST_F(TextOrder, LikeMatchesAsJetDid) {
    // One LIKE query, its bound parameters, and the names it must return, listed in sorted order.
    struct Case {
        QString sql;
        db::Params params;
        QStringList found;
    };
    // Patterns are tried both as SQL literals and as parameters. '*é*' finds both café and Émile,
    // so case-blind matching covers é and É. 'Vuokra 10_0' finds nothing because _ only matches
    // itself, and "O'*" finds nothing because no name starts with O followed by an apostrophe.
    const Case cases[] = {
        {"SELECT tlNimi FROM tl WHERE tlNimi LIKE '*ÄR*'", {}, {"Ärrä"}},
        {"SELECT tlNimi FROM tl WHERE tlNimi LIKE 'ä?ti'", {}, {"äiti"}},
        {"SELECT tlNimi FROM tl WHERE tlNimi LIKE ?", {db::Value(QStringLiteral("*ÜBER*"))}, {"über"}},
        {"SELECT tlNimi FROM tl WHERE tlNimi LIKE ?", {db::Value(QStringLiteral("*é*"))}, {"café", "Émile"}},
        // Only * and ? are wildcards; % and _ are plain characters in Jet.
        {"SELECT tlNimi FROM tl WHERE tlNimi LIKE '*100%'", {}, {"Vuokra 100%"}},
        {"SELECT tlNimi FROM tl WHERE tlNimi LIKE ?", {db::Value(QStringLiteral("*0%"))}, {"Vuokra 100%"}},
        {"SELECT tlNimi FROM tl WHERE tlNimi LIKE ?", {db::Value(QStringLiteral("Vuokra 10_0"))}, {}},
        {"SELECT tlNimi FROM tl WHERE tlNimi LIKE ?", {db::Value(QStringLiteral("O'*"))}, {}},
    };
    for (const Case& c : cases) {
        QStringList found = column(book, c.sql, c.params);
        // The queries have no ORDER BY, so results are sorted before comparing. QStringList::sort
        // compares code units, which puts café before Émile as in the expected list.
        found.sort();
        EXPECT_EQ(found, c.found) << c.sql.toStdString();
    }
}

TEST_F(TextOrder, JetFunctionsInSql) {
    // One voucher row with a leap-day date and a Null toSelite gives Nz a Null to replace and
    // Year/Month/Day a date to split.
    book.Execute("INSERT INTO [to] (toNumero, toPvm, toSelite) VALUES (1, #2/29/2024#, Null)");
    // The table has a single row, so the recordset stands on it right after opening. Mid counts
    // from 1: Mid('abcdef', 2, 3) is 'bcd', and without a length it runs to the end, giving 'def'
    // from position 4. Len counts characters, so 'åäö' is 3.
    db::Recordset rs = book.OpenRecordset(
        "SELECT Nz(toSelite, 'ei selitettä') AS a, Left('Äänestys', 3) AS b, Right('kassa', 2) AS c, "
        "Mid('abcdef', 2, 3) AS d, Mid('abcdef', 4) AS e, Len('åäö') AS f, UCase('åäö') AS g, LCase('ÅÄÖ') "
        "AS h, "
        "Year(toPvm) AS y, Month(toPvm) AS m, Day(toPvm) AS p, 'a' & Null & 'b' AS q FROM [to]");
    EXPECT_EQ(rs.Field("a").toString(), QStringLiteral("ei selitettä"));
    EXPECT_EQ(rs.Field("b").toString(), QStringLiteral("Ään"));
    EXPECT_EQ(rs.Field("c").toString(), QStringLiteral("sa"));
    EXPECT_EQ(rs.Field("d").toString(), QStringLiteral("bcd"));
    EXPECT_EQ(rs.Field("e").toString(), QStringLiteral("def"));
    EXPECT_EQ(rs.Field("f").toLong(), 3);
    EXPECT_EQ(rs.Field("g").toString(), QStringLiteral("ÅÄÖ"));
    EXPECT_EQ(rs.Field("h").toString(), QStringLiteral("åäö"));
    EXPECT_EQ(rs.Field("y").toLong(), 2024);
    EXPECT_EQ(rs.Field("m").toLong(), 2);
    EXPECT_EQ(rs.Field("p").toLong(), 29);
    EXPECT_EQ(rs.Field("q").toString(), QStringLiteral("ab")); // & reads Null as empty text
}
