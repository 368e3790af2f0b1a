// The voucher search by an entry's amount and by a part of the description.
#include "template_book.h"
#include "vouchers/templates/voucher_search.h"

#include <gtest/gtest.h>

using namespace kontava;
using kontava::test::money;
using kontava::test::TemplateBook;

namespace {

// ids runs FindVouchers and keeps only the keys, in result order.
class VoucherSearch : public ::testing::Test {
protected:
    std::vector<qint32> ids(const std::optional<db::Currency>& amount, const std::optional<QString>& text) {
        std::vector<qint32> result;
        for (const FoundVoucher& v : FindVouchers(amount, text)) {
            result.push_back(v.id);
        }
        return result;
    }
    qint32 voucher(qint32 number, const QString& description, bool opening = false) {
        // The date's day is the voucher number, so the vouchers numbered -1 and -2 get day 1
        // instead.
        return book.addVoucher(number, QDate(2012, 3, number > 0 ? number : 1), description, opening);
    }

    TemplateBook book;
    qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
};

} // namespace

// An amount matches entries on either side, opening vouchers included. A voucher is listed once,
// at its first matching entry. Negative-numbered vouchers and an entry with no voucher are left
// out.
TEST_F(VoucherSearch, AnAmountFindsEachVoucherOnceOnEitherSideInAnyMode) {
    const qint32 a = voucher(3, QStringLiteral("Kolmas"));
    const qint32 b = voucher(1, QStringLiteral("Avaus"), true);
    const qint32 ledger = voucher(-1, QStringLiteral("Pääkirja"));
    const qint32 profit = voucher(-2, QStringLiteral("Tulos"));
    book.addEntry(b, kassa, QStringLiteral("K"), QStringLiteral("12.5"));
    book.addEntry(a, kassa, QStringLiteral("D"), QStringLiteral("12.5"));
    book.addEntry(a, kassa, QStringLiteral("K"), QStringLiteral("12.5"));
    book.addEntry(a, kassa, QStringLiteral("D"), QStringLiteral("12.51"));
    book.addEntry(ledger, kassa, QStringLiteral("D"), QStringLiteral("12.5"));
    book.addEntry(profit, kassa, QStringLiteral("D"), QStringLiteral("12.5"));
    book.addEntry(a + 50, kassa, QStringLiteral("D"), QStringLiteral("12.5")); // no voucher

    EXPECT_EQ(ids(money("12.5"), std::nullopt), (std::vector<qint32>{b, a})) << "in the order of the entries";
    // Amounts must match exactly: 12 finds neither 12.5 nor 12.51.
    EXPECT_TRUE(ids(money("12"), std::nullopt).empty());
    EXPECT_EQ(ids(money("12.51"), std::nullopt), std::vector<qint32>{a});

    const std::vector<FoundVoucher> found = FindVouchers(money("12.5"), std::nullopt);
    EXPECT_EQ(FoundVoucherLine(found[0]), QStringLiteral("1 - 1.3.2012 - Avaus"));
}

// The text is matched as a case-blind part of the description, Finnish capitals included. Quotes,
// % and _ stand for themselves, while * matches any run of characters. Results keep voucher order
// and leave out the voucher numbered -1.
TEST_F(VoucherSearch, TheDescriptionIsSearchedAsTypedCaseBlind) {
    const qint32 quote = voucher(1, QStringLiteral("Pekan ja Liisan 'kevät' juhla"));
    const qint32 percent = voucher(2, QStringLiteral("Alennus 50% jäsenille"));
    const qint32 plain = voucher(3, QStringLiteral("Alennus 50 jäsenille"));
    const qint32 finnish = voucher(4, QStringLiteral("ÄÄNENTOISTO JA VÄLINEET"));
    const qint32 under = voucher(5, QStringLiteral("tili_1"));
    const qint32 other = voucher(6, QStringLiteral("tilix1"));
    voucher(-1, QStringLiteral("Alennus 50% jäsenille"));

    struct Case {
        const char* name;
        QString text;
        std::vector<qint32> expected;
    };
    const std::vector<Case> cases = {
        {"an apostrophe", QStringLiteral("'kevät'"), {quote}},
        {"a lone quote", QStringLiteral("n '"), {quote}},
        {"a per cent sign is a character", QStringLiteral("50%"), {percent}},
        {"an underscore is a character", QStringLiteral("i_1"), {under}},
        {"part of several", QStringLiteral("alennus 50"), {percent, plain}},
        {"Finnish letters in either case", QStringLiteral("äänentoisto ja väli"), {finnish}},
        {"the wildcard keeps its meaning", QStringLiteral("tili*1"), {under, other}},
        {"nothing", QStringLiteral("joulu"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ids(std::nullopt, c.text), c.expected);
    }
}

// The amount matches come first in entry order, third then second. The description adds first, and
// second, matched by both, is listed once.
TEST_F(VoucherSearch, BothCriteriaListAVoucherOnceAtItsAmountMatch) {
    const qint32 first = voucher(1, QStringLiteral("Vuokra tammikuu"));
    const qint32 second = voucher(2, QStringLiteral("Vuokra helmikuu"));
    const qint32 third = voucher(3, QStringLiteral("Sähkö"));
    book.addEntry(third, kassa, QStringLiteral("D"), QStringLiteral("80"));
    book.addEntry(second, kassa, QStringLiteral("D"), QStringLiteral("80"));
    EXPECT_EQ(ids(money("80"), QStringLiteral("vuokra")), (std::vector<qint32>{third, second, first}));
}

// Zero gives "nothing found", one the singular, and any larger count the plural with the number.
// 40000 checks a count beyond 16 bits.
TEST_F(VoucherSearch, TheMessageCountsTheLines) {
    EXPECT_EQ(SearchMessage(0), QStringLiteral("Ei löytynyt."));
    EXPECT_EQ(SearchMessage(1), QStringLiteral("Löytyi 1 tosite."));
    EXPECT_EQ(SearchMessage(3), QStringLiteral("Löytyi 3 tositetta."));
    EXPECT_EQ(SearchMessage(40000), QStringLiteral("Löytyi 40000 tositetta."));
}
