// Jet SQL as the program writes it, and the SQLite text it becomes.
#include "qt_printing.h"

#include <db/errors.h>
#include <db/sqltranslator.h>
#include <gtest/gtest.h>
#include <ostream>

using db::SqlTranslator;

namespace {
// The collation suffix the translator puts after text literals, text parameters and each ORDER BY
// term, kept in one constant so the expected strings below read as concatenations.
const QString C = QStringLiteral(" COLLATE JETTEXT");
}

TEST(SqlTranslator, TranslatesTheProgramsSql) {
    // Each case pairs program SQL with its exact translation. Rules traced here: the table name to
    // is double-quoted wherever it is used, True and False become 1 and 0, DELETE * and DELETE
    // vi.* drop the star, a trailing semicolon is dropped, and bracketed names become
    // double-quoted ones.
    struct Case {
        // Input as the program writes it.
        QString jet;
        // Expected SQLite text, with C wherever the translator adds the collation.
        QString sqlite;
    };
    // An unnamed aggregate gets an alias counting up per statement, Expr1000 then Expr1001, while
    // AS names stay. In ORDER BY, C goes before DESC. A #m/d/y# literal becomes quoted ISO text: a
    // two-digit year gains its century, and 2:30:05 PM becomes 14:30:05. Double-quoted strings
    // become single-quoted ones, and Left becomes jet_left.
    const Case cases[] = {
        {"SELECT * FROM to WHERE toID = 0", R"(SELECT * FROM "to" WHERE toID = 0)"},
        {"DELETE * FROM vi WHERE vitoID = 12", "DELETE FROM vi WHERE vitoID = 12"},
        {"DELETE vi.* FROM vi WHERE vitoID = 12", "DELETE FROM vi WHERE vitoID = 12"},
        {"DELETE FROM to WHERE toAutomaatti = True", R"(DELETE FROM "to" WHERE toAutomaatti = 1)"},
        {"SELECT MAX(toNumero) FROM to WHERE toNumero >= 0",
         R"(SELECT MAX(toNumero) AS Expr1000 FROM "to" WHERE toNumero >= 0)"},
        {"SELECT MAX(toNumero), MIN(toPvm) FROM to",
         R"(SELECT MAX(toNumero) AS Expr1000, MIN(toPvm) AS Expr1001 FROM "to")"},
        {"SELECT COUNT(*) AS Lkm FROM tl WHERE tlNumero = 4000",
         "SELECT COUNT(*) AS Lkm FROM tl WHERE tlNumero = 4000"},
        {"SELECT COUNT(viID) FROM vi WHERE viTyyppi = 'D' AND vitoID = 7",
         "SELECT COUNT(viID) AS Expr1000 FROM vi WHERE viTyyppi = 'D'" + C + " AND vitoID = 7"},
        {"DELETE FROM vi WHERE NOT EXISTS (SELECT * FROM to WHERE vi.vitoID = to.toID)",
         R"(DELETE FROM vi WHERE NOT EXISTS (SELECT * FROM "to" WHERE vi.vitoID = "to".toID))"},
        {"SELECT * FROM vi, to WHERE toNumero >= 0 AND toPvm >= #1/1/2024# AND toPvm <= #12/31/2024# AND "
         "vitoID = "
         "toID AND vitlID = 7 ORDER BY toPvm",
         R"(SELECT * FROM vi, "to" WHERE toNumero >= 0 AND toPvm >= '2024-01-01' AND toPvm <= '2024-12-31' AND )"
         R"(vitoID = toID AND vitlID = 7 ORDER BY toPvm)" +
             C},
        {"SELECT * FROM to WHERE toPaatostosite = True And ToNumero >= 0 ORDER BY toNumero",
         R"(SELECT * FROM "to" WHERE toPaatostosite = 1 And ToNumero >= 0 ORDER BY toNumero)" + C},
        {"SELECT * FROM to WHERE toNumero > 0 AND toAvaustosite = False AND toPaatostosite = False ORDER BY "
         "toNumero "
         "DESC",
         R"(SELECT * FROM "to" WHERE toNumero > 0 AND toAvaustosite = 0 AND toPaatostosite = 0 ORDER BY toNumero)" +
             C + " DESC"},
        {"SELECT * FROM ma ORDER BY maTyyppi, maNimi",
         "SELECT * FROM ma ORDER BY maTyyppi" + C + ", maNimi" + C},
        {"SELECT tlNumero AS Tilinumero, tlNimi AS Tilinimi, viTyyppi AS Tyyppi, viArvo AS Summa, viID FROM "
         "vi LEFT "
         "JOIN tl ON vi.vitlID = tl.tlID WHERE vitoID = 3",
         "SELECT tlNumero AS Tilinumero, tlNimi AS Tilinimi, viTyyppi AS Tyyppi, viArvo AS Summa, viID FROM "
         "vi LEFT "
         "JOIN tl ON vi.vitlID = tl.tlID WHERE vitoID = 3"},
        {"SELECT tl.tlNimi, vi.viAutomaatti FROM vi INNER JOIN tl ON vi.vitlID = tl.tlID WHERE "
         "(((vi.viAvausvienti)=False));",
         "SELECT tl.tlNimi, vi.viAutomaatti FROM vi INNER JOIN tl ON vi.vitlID = tl.tlID WHERE "
         "(((vi.viAvausvienti)=0))"},
        {"SELECT * FROM vi, to WHERE vitlID IN (4,5,6) AND vitoID = toID AND toPvm >= #3/1/2024# AND toPvm "
         "<= "
         "#3/31/2024#",
         R"(SELECT * FROM vi, "to" WHERE vitlID IN (4,5,6) AND vitoID = toID AND toPvm >= '2024-03-01' AND toPvm <= )"
         R"('2024-03-31')"},
        {"SELECT * FROM ma, mr WHERE mrmaID = maID AND mrIsVoitto = True",
         "SELECT * FROM ma, mr WHERE mrmaID = maID AND mrIsVoitto = 1"},
        {"UPDATE mr SET mrSaldoPuoli = 'K' WHERE mrID = 4",
         "UPDATE mr SET mrSaldoPuoli = 'K'" + C + " WHERE mrID = 4"},
        {"UPDATE tl SET tlLoppusaldo = tlAlkusaldo", "UPDATE tl SET tlLoppusaldo = tlAlkusaldo"},
        {"SELECT taseID FROM tase WHERE taseTyyppi = 0 AND taseMerkki = '**'",
         "SELECT taseID FROM tase WHERE taseTyyppi = 0 AND taseMerkki = '**'" + C},
        // LIKE: Jet wildcards become SQL ones; the SQL ones are then only characters.
        {"SELECT * FROM to WHERE toSelite LIKE '*vuokra?*'",
         R"(SELECT * FROM "to" WHERE toSelite LIKE '%vuokra_%' ESCAPE '\')"},
        {"SELECT * FROM to WHERE toSelite LIKE '100%[*]_'",
         R"(SELECT * FROM "to" WHERE toSelite LIKE '100\%*\_' ESCAPE '\')"},
        {"SELECT * FROM to WHERE toSelite LIKE ?",
         R"(SELECT * FROM "to" WHERE toSelite LIKE kontava_likepattern(?) ESCAPE '\')"},
        {"SELECT * FROM to WHERE toSelite NOT LIKE \"A*\"",
         R"(SELECT * FROM "to" WHERE toSelite NOT LIKE 'A%' ESCAPE '\')"},
        // Quotes, brackets and names.
        {"SELECT * FROM [to] WHERE [to].[toSelite] = 'O''Brien'",
         R"(SELECT * FROM "to" WHERE "to"."toSelite" = 'O''Brien')" + C},
        {"SELECT * FROM tl WHERE tlNimi = \"Kassa\"", "SELECT * FROM tl WHERE tlNimi = 'Kassa'" + C},
        {"SELECT * FROM tl WHERE tlNimi = 'It''s #1 & [x]'",
         "SELECT * FROM tl WHERE tlNimi = 'It''s #1 & [x]'" + C},
        {"SELECT tlNumero & ' ' & tl.tlNimi AS Nimi FROM tl",
         "SELECT ifnull(tlNumero, '') || ifnull(ifnull(' '" + C +
             ", ''), '') || ifnull(tl.tlNimi, '') AS Nimi FROM tl"},
        {"SELECT Nz(a, 0) & (b + 1) & Null FROM t", "SELECT ifnull(Nz(a, 0), '') || ifnull(ifnull((b + 1), "
                                                    "''), '') || ifnull(Null, '') AS Expr1000 FROM t"},
        {"SELECT * FROM mr WHERE ((mrmaID = 1) AND ((mrBelongsToGroup = 0) OR (mrID IN (SELECT mrID FROM mr "
         "WHERE "
         "mrIsVoitto = True))))",
         "SELECT * FROM mr WHERE ((mrmaID = 1) AND ((mrBelongsToGroup = 0) OR (mrID IN (SELECT mrID FROM mr "
         "WHERE "
         "mrIsVoitto = 1))))"},
        {"SELECT * FROM vi WHERE viTyyppi IN ('D', 'K')",
         "SELECT * FROM vi WHERE viTyyppi" + C + " IN ('D'" + C + ", 'K'" + C + ")"},
        {"SELECT Left(tlNimi, 3) AS Alku FROM tl", "SELECT jet_left(tlNimi, 3) AS Alku FROM tl"},
        {"SELECT * FROM to WHERE toPvm = #2024-02-29#", R"(SELECT * FROM "to" WHERE toPvm = '2024-02-29')"},
        {"SELECT * FROM to WHERE toPvm < #1/5/2024 14:30#",
         R"(SELECT * FROM "to" WHERE toPvm < '2024-01-05 14:30:00')"},
        {"SELECT * FROM to WHERE toPvm < #1/5/24 2:30:05 PM#",
         R"(SELECT * FROM "to" WHERE toPvm < '2024-01-05 14:30:05')"},
        // Definitions keep double quotes as names and get no collation.
        {"CREATE TABLE \"to\" (toID INTEGER PRIMARY KEY AUTOINCREMENT, toSelite VARCHAR(255) DEFAULT 'x')",
         R"(CREATE TABLE "to" (toID INTEGER PRIMARY KEY AUTOINCREMENT, toSelite VARCHAR(255) DEFAULT 'x'))"},
        {"ALTER TABLE vi ADD COLUMN viAutomaatti BOOLEAN NOT NULL DEFAULT False",
         "ALTER TABLE vi ADD COLUMN viAutomaatti BOOLEAN NOT NULL DEFAULT 0"},
    };
    // Each case is checked on its own, and a failure prints its input so the broken rule can be
    // found among the many cases.
    for (const Case& c : cases) {
        EXPECT_EQ(SqlTranslator::translate(c.jet).sql, c.sqlite) << c.jet.toStdString();
    }
}

// The second argument gives one flag per ? in order; only the first is marked as text, so only it
// gets C, and parameterCount counts both placeholders.
TEST(SqlTranslator, TextParametersCompareCaseBlind) {
    const auto t = SqlTranslator::translate(
        "SELECT setString FROM Settings WHERE setSection = ? AND setID = ?", {true, false});
    EXPECT_EQ(t.sql, "SELECT setString FROM Settings WHERE setSection = ?" + C + " AND setID = ?");
    EXPECT_EQ(t.parameterCount, 2);
}

// singleTable names the table only for a SELECT over one table with no join, aggregate, DISTINCT
// or GROUP BY, without its brackets. Every other statement gets an empty string, including a
// DELETE.
TEST(SqlTranslator, KnowsWhichSelectsCanChangeRows) {
    struct Case {
        const char* jet;
        const char* table;
    };
    const Case cases[] = {
        {"SELECT * FROM to WHERE toID = 0", "to"},
        {"SELECT * FROM tlTarkastelut WHERE tltId = 5", "tlTarkastelut"},
        {"SELECT * FROM ma ORDER BY maNimi", "ma"},
        {"SELECT * FROM [tpPohjat]", "tpPohjat"},
        {"SELECT * FROM vi, to WHERE vitoID = toID", ""},
        {"SELECT * FROM vi INNER JOIN tl ON vi.vitlID = tl.tlID", ""},
        {"SELECT MAX(toNumero) FROM to", ""},
        {"SELECT DISTINCT toPvm FROM to", ""},
        {"SELECT viTyyppi, COUNT(*) AS n FROM vi GROUP BY viTyyppi", ""},
        {"DELETE FROM vi", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SqlTranslator::translate(QString::fromUtf8(c.jet)).singleTable, QString::fromUtf8(c.table))
            << c.jet;
    }
}

// Each refused statement throws DbError with a number telling a parse failure from trailing text,
// and carries the untranslated SQL for the message.
TEST(SqlTranslator, RefusesWhatItCannotReadWithTheSqlText) {
    struct Case {
        const char* jet;
        int number;
    };
    const Case cases[] = {
        {"SELECT * FROM to WHERE toSelite = 'abc", db::err::SyntaxError},
        {"SELECT * FROM to WHERE toPvm = #13/45/2024#", db::err::SyntaxError},
        {"SELECT * FROM to WHERE toPvm = #1/1/2024", db::err::SyntaxError},
        {"SELECT * FROM [to WHERE toID = 1", db::err::SyntaxError},
        {"SELECT * FROM to WHERE (toID = 1", db::err::SyntaxError},
        {"SELECT * FROM to WHERE toID = 1)", db::err::SyntaxError},
        {"DELETE FROM vi; DELETE FROM to", db::err::TrailingText},
    };
    for (const Case& c : cases) {
        // ADD_FAILURE runs only when translate returns normally; any other exception type escapes
        // the loop and fails the whole test.
        try {
            (void)SqlTranslator::translate(QString::fromUtf8(c.jet));
            ADD_FAILURE() << "translated: " << c.jet;
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.number(), c.number) << c.jet;
            EXPECT_EQ(e.sql(), QString::fromUtf8(c.jet));
        }
    }
    // Semicolons and blanks after the statement are accepted, unlike a second statement, which
    // gives TrailingText.
    EXPECT_NO_THROW((void)SqlTranslator::translate("DELETE FROM vi;  ;"));
}

// likePattern converts a pattern string on its own: * and ? become % and _. A literal % or _ gets
// a backslash, the backslash itself is doubled because it is the escape character, and a bracketed
// character such as [?] or [[] becomes that literal character.
TEST(SqlTranslator, LikePatternsFromJet) {
    EXPECT_EQ(SqlTranslator::likePattern("*kissa?"), "%kissa_");
    EXPECT_EQ(SqlTranslator::likePattern("50% [?] a_b \\"), "50\\% ? a\\_b \\\\");
    EXPECT_EQ(SqlTranslator::likePattern("[[]x"), "[x");
}
