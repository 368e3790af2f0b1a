// Selection formulas as the program writes them: parsing, precedence, dates, null fields and the
// faults a formula can have.
#include "report_condition.h"

#include <gtest/gtest.h>

using namespace kontava::report;

namespace {

// One row of to/vi fields; the columns are bound by name in this order.
const std::vector<FieldRef> kColumns{{"to", "toPvm"},    {"to", "toNumero"},      {"to", "toAvaustosite"},
                                     {"vi", "viTyyppi"}, {"vi", "viArvo"},        {"tl", "tlPrint"},
                                     {"tl", "tlID"},     {"vi", "viAvausvienti"}, {"vi", "viPaatosvienti"}};

// Builds a row whose values line up one to one with kColumns. With the defaults the row is
// printable, belongs to account 1, and has neither the opening nor the closing entry flag set.
ReportRow row(QDate date, qint64 number, bool opening, const QString& side, qint64 money, bool print = true,
              qint64 tlID = 1, bool openingEntry = false, bool closingEntry = false) {
    return {
        ReportValue::date(date),    ReportValue::integer(number),       ReportValue::boolean(opening),
        ReportValue::text(side),    ReportValue::money(money),          ReportValue::boolean(print),
        ReportValue::integer(tlID), ReportValue::boolean(openingEntry), ReportValue::boolean(closingEntry)};
}

// Parses the formula, binds each field to its index in kColumns, then matches one row. A field
// that is not listed binds to -1. The case-blind case below depends on sameAs, since binding goes
// only through it.
bool evaluate(const QString& formula, const ReportRow& r) {
    Condition c = Condition::parse(formula);
    c.bind([](const FieldRef& f) {
        for (std::size_t i = 0; i < kColumns.size(); ++i) {
            if (kColumns[i].sameAs(f)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    });
    return c.matches(r);
}

struct Case {
    const char* formula;
    bool expected;
};

} // namespace

TEST(SelectionFormula, EvaluatesAsTheProgramWritesThem) {
    // The money value 1'234'500 is met as 123.45 in the formulas below, so money counts
    // ten-thousandths: 1'234'500 / 10'000 = 123.45.
    const ReportRow r = row(QDate(2024, 3, 31), 5, false, "D", 1'234'500);
    const Case cases[] = {
        // the journal's formula, ordinary mode
        {"({to.toPvm} <= Date(2024,12,31) AND {to.toPvm} >= Date(2024,1,1)) AND {to.toNumero} >= 0 AND "
         "{to.toAvaustosite} = False",
         true},
        {"({to.toPvm} <= Date(2024,3,30) AND {to.toPvm} >= Date(2024,1,1))", false},
        {"{to.toPvm} = Date(2024,3,31)", true},
        {"{to.toPvm} <> Date(2024,3,31)", false},
        {"{to.toPvm} < Date(2024,4,1)", true},
        {"{to.toPvm} > Date(2024,3,31)", false},
        {"{to.toNumero} >= 0 and {to.toNumero} <= 5", true},
        {"{to.toNumero} < -1", false},
        {"{to.toNumero} > -1", true},
        {"{to.toAvaustosite} = True", false},
        {"{to.toAvaustosite}", false},
        {"not {to.toAvaustosite}", true},
        {"{vi.viTyyppi} = 'D'", true},
        {"{vi.viTyyppi} = \"D\"", true},
        {"{vi.viTyyppi} = 'd'", false},
        {"{vi.viArvo} = 123.45", true},
        {"{vi.viArvo} > 123.449", true},
        {"{vi.viArvo} < 124", true},
        {"{VI.VIARVO} = 123.45", true}, // names are case-blind
        {"True", true},
        {"False or {to.toNumero} = 5", true},
        // not binds tighter than and, and tighter than or
        {"not {to.toNumero} = 5 or {to.toNumero} = 5", true},
        {"not ({to.toNumero} = 5 or {to.toNumero} = 5)", false},
        {"True or False and False", true},
        {"(True or False) and False", false},
        {"False and False or True", true},
        {"False and (False or True)", false},
        {"not False and False", false},
        {"not (False and False)", true},
    };
    // Each mismatch prints its own formula, so a failing case is found at once among the many.
    for (const Case& c : cases) {
        EXPECT_EQ(evaluate(QString::fromUtf8(c.formula), r), c.expected) << c.formula;
    }
}

TEST(SelectionFormula, GeneralLedgerFormulaSelectsRangeEntriesAndTheAuxiliaryRow) {
    // Ordinary mode: and binds tighter than or, so the auxiliary row (number -1) passes whatever
    // its date, and an unmarked account passes nothing.
    const QString formula = QStringLiteral(
        "{tl.tlPrint} = True AND (({vi.viAvausvienti} = False AND {vi.viPaatosvienti} = False) AND "
        "({to.toPvm} <= Date(2024,12,31) AND {to.toPvm} >= Date(2024,1,1)) OR ({tl.tlID} > 0 AND "
        "{to.toNumero} < 0))");
    // The date falls inside the year, the voucher is numbered 3 and both flags are off, so the
    // first branch of the or holds.
    EXPECT_TRUE(evaluate(formula, row(QDate(2024, 6, 1), 3, false, "D", 1)));
    // A date in the previous year fails the range, and number 3 is not below 0, so neither branch
    // holds.
    EXPECT_FALSE(evaluate(formula, row(QDate(2023, 6, 1), 3, false, "D", 1)));
    // Number -1 with tlID 1 passes by the second branch, even with an empty side and no amount.
    EXPECT_TRUE(evaluate(formula, row(QDate(2024, 1, 2), -1, false, "", 0)));
    // tlPrint false fails the outer AND, whatever the branches give.
    EXPECT_FALSE(evaluate(formula, row(QDate(2024, 6, 1), 3, false, "D", 1, false)));
    // The opening-entry flag fails the first branch, and number 3 fails the second.
    EXPECT_FALSE(evaluate(formula, row(QDate(2024, 6, 1), 3, false, "D", 1, true, 1, true)));
}

TEST(SelectionFormula, EmptyFieldsMakeAComparisonUnknownAndTheRowIsLeftOut) {
    ReportRow r = row(QDate(2024, 3, 31), 5, false, "D", 0);
    // A default ReportValue is empty, so every comparison with the date below is unknown.
    r[0] = ReportValue(); // no date
    EXPECT_FALSE(evaluate("{to.toPvm} <= Date(2024,12,31)", r));
    // not of an unknown stays unknown, so the row is still left out.
    EXPECT_FALSE(evaluate("not ({to.toPvm} <= Date(2024,12,31))", r));
    // An unknown or a true gives true, so the row is in.
    EXPECT_TRUE(evaluate("{to.toPvm} <= Date(2024,12,31) or {to.toNumero} = 5", r));
    // An unknown and a true stays unknown, so the row is out.
    EXPECT_FALSE(evaluate("{to.toPvm} <= Date(2024,12,31) and {to.toNumero} = 5", r));
}

TEST(SelectionFormula, BooleanColumnsReadAsNumbersStillMeetTrueAndFalse) {
    ReportRow r = row(QDate(2024, 3, 31), 5, false, "D", 0);
    // -1 read as a number counts as True, and 0 counts as False.
    r[2] = ReportValue::integer(-1);
    EXPECT_TRUE(evaluate("{to.toAvaustosite} = True", r));
    r[2] = ReportValue::integer(0);
    EXPECT_TRUE(evaluate("{to.toAvaustosite} = False", r));
}

TEST(SelectionFormula, EmptyTextSelectsEverything) {
    const Condition c = Condition::parse(QStringLiteral("   "));
    EXPECT_TRUE(c.isEmpty());
    // An empty condition matches even a row with no values at all.
    EXPECT_TRUE(c.matches({}));
}

TEST(SelectionFormula, ListsItsFieldsOnce) {
    const Condition c =
        Condition::parse(QStringLiteral("{to.toPvm} <= Date(2024,1,1) and {TO.toPvm} >= Date(2023,1,1) "
                                        "and {vi.viTyyppi} = 'K'"));
    // The second field differs only in the case of its table name and is not listed again. Fields
    // keep the order in which they first appear.
    ASSERT_EQ(c.fields().size(), 2u);
    EXPECT_EQ(c.fields()[0].text(), QStringLiteral("{to.toPvm}"));
    EXPECT_EQ(c.fields()[1].text(), QStringLiteral("{vi.viTyyppi}"));
}

TEST(SelectionFormula, SyntaxFaultsNameTheirPlace) {
    struct Fault {
        const char* formula;
        int position;
        const char* message;
    };
    // Positions count characters from 1. A formula that ends too early points one past its end: 22
    // for the 21-character "{to.toNumero} = 1 and".
    const Fault faults[] = {
        {"{to.toPvm} <= Date(2024,13,1)", 15, "virheellinen päivämäärä Date(2024,13,1)"},
        {"{to.toPvm <= 1", 1, "kentältä puuttuu loppusulku"},
        {"{toPvm} = 1", 1, "ei ole muotoa {taulu.kenttä}"},
        {"{to.toNumero} = 1 and", 22, "kaava päättyy kesken"},
        {"({to.toNumero} = 1", 19, "odotettiin \")\""},
        {"{to.toNumero} = 1)", 18, "odottamaton \")\""},
        {"{vi.viTyyppi} = 'D", 17, "merkkijonolta puuttuu loppumerkki"},
        {"{to.toNumero} == 1", 16, "odotettiin arvoa"},
        {"{to.toNumero} = 1 xor True", 19, "odottamaton \"xor\""},
        {"{to.toNumero} ; 1", 15, "odottamaton merkki \";\""},
        {"Month({to.toPvm}) = 1", 1, "tuntematon sana \"Month\""},
        {"{to.toNumero} = 1.2.3", 17, "virheellinen luku"},
    };
    for (const Fault& f : faults) {
        // Every formula must throw. One that parses is recorded as a failure, and the loop goes on
        // with the rest.
        try {
            Condition::parse(QString::fromUtf8(f.formula));
            ADD_FAILURE() << "parsed: " << f.formula;
        } catch (const ConditionSyntaxError& e) {
            EXPECT_EQ(e.position, f.position) << f.formula << ": " << e.message.toStdString();
            // Only containment is checked, so the message may carry more text around the expected
            // words.
            EXPECT_TRUE(e.message.contains(QString::fromUtf8(f.message)))
                << f.formula << ": " << e.message.toStdString();
        }
    }
}

// Found by fuzzing: every parenthesis and "not" recursed once, so a long run of them overflowed the
// stack instead of being a syntax fault.
TEST(SelectionFormula, DeepNestingIsASyntaxFaultNotAStackOverflow) {
    // 100 000 repeats of each opener. The openers are a bare parenthesis, a bare not, and a not
    // with a parenthesis, so both the parenthesis and the not nesting are driven deep.
    for (const QString& open : {QStringLiteral("("), QStringLiteral("not "), QStringLiteral("not (")}) {
        const QString deep = open.repeated(100'000) + QStringLiteral("True");
        EXPECT_THROW(Condition::parse(deep), ConditionSyntaxError) << open.toStdString();
    }
    // Nesting far beyond the program's own formulas still parses.
    const QString fifty = QStringLiteral("(").repeated(50) + QStringLiteral("not {to.toAvaustosite}") +
                          QStringLiteral(")").repeated(50);
    // Fifty parentheses around not of a false flag evaluate to true.
    EXPECT_TRUE(evaluate(fifty, row(QDate(2024, 3, 31), 5, false, "D", 0)));
}

TEST(SelectionFormula, ValuesThatDoNotMeetAreAnErrorNotASilentlyEmptyReport) {
    const ReportRow r = row(QDate(2024, 3, 31), 5, false, "D", 0);
    // Each formula pairs kinds that cannot meet: a date with a number, a text with a date, a bare
    // number used as a truth value, and a text used as one.
    const char* faults[] = {"{to.toPvm} = 5", "{vi.viTyyppi} > Date(2024,1,1)", "{to.toNumero}",
                            "{vi.viTyyppi} and True"};
    for (const char* f : faults) {
        EXPECT_THROW(evaluate(QString::fromUtf8(f), r), ConditionTypeError) << f;
    }
    // EXPECT_THROW above already proved that this throws. The try only checks the message text.
    try {
        evaluate(QStringLiteral("{to.toPvm} = 5"), r);
    } catch (const ConditionTypeError& e) {
        EXPECT_EQ(e.message,
                  QStringLiteral("{to.toPvm} (päivämäärä) ja 5 (luku) eivät ole vertailukelpoisia"));
    }
}
