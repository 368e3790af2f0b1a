// The voucher editor without windows: sums, typed amounts, the credit fill, the automatic new
// voucher, the checks before a save or a move, the date field, and the records it binds.
#include "test_book.h"
#include "vouchers/voucher_editor.h"

#include <gtest/gtest.h>

using namespace kontava;
using kontava::test::Book;

namespace {

// The amount text must parse, because the parse result is dereferenced unchecked.
db::Currency eur(const char* text) {
    return *db::Currency::fromInvariantText(QString::fromLatin1(text));
}

// Rows not stored anywhere: the editor's arithmetic needs no book.
EntryEditor<cTosite, cVienti> rowsOf(std::vector<const char*> debits, std::vector<const char*> credits) {
    EntryEditor<cTosite, cVienti> editor;
    // At least one row even when both lists are empty. Slots past a list's end stay entries with
    // no amount set.
    const int n = static_cast<int>(std::max(debits.size(), credits.size()));
    editor.ClearRows(std::max(n, 1));
    for (int i = 0; i < editor.RowCount(); ++i) {
        // Every slot gets its own entry, so no slot is null when amounts are set or summed.
        editor.DebitRows[size_t(i)] = std::make_shared<cVienti>();
        editor.CreditRows[size_t(i)] = std::make_shared<cVienti>();
        if (size_t(i) < debits.size()) {
            editor.DebitRows[size_t(i)]->setArvo(eur(debits[size_t(i)]));
        }
        if (size_t(i) < credits.size()) {
            editor.CreditRows[size_t(i)]->setArvo(eur(credits[size_t(i)]));
        }
    }
    return editor;
}

} // namespace

TEST(VoucherEditor, TheProposedEntryBalancesTheVoucher) {
    const struct {
        const char* difference;
        const char* side;
        const char* amount;
    } cases[] = {{"40", "K", "40"}, {"-40", "D", "40"}, {"0.5", "K", "0.5"}, {"0", "D", "0"}};
    for (const auto& c : cases) {
        const BalancingEntry entry = BalancingEntryFor(eur(c.difference));
        EXPECT_EQ(entry.side, QString::fromLatin1(c.side)) << c.difference;
        EXPECT_EQ(entry.amount, eur(c.amount)) << c.difference;
    }
}

TEST(VoucherEditor, TheCreditFillWritesOnlyAnExcessIntoAnOpenBox) {
    const struct {
        const char* credit;
        const char* difference;
        std::optional<const char*> fill;
        bool open; // the sums are asked only for an empty or zero box
    } cases[] = {{"", "100", "100", true},
                 {"0", "12.5", "12.5", true},
                 {"-", "3", "3", true},
                 {"0,00", "3", "3", true},
                 {"0,50", "100", std::nullopt, false},
                 {"7", "100", std::nullopt, false},
                 {"1.234,56", "100", std::nullopt, false}, // a refused text stays for mending
                 {"", "0", std::nullopt, true},
                 {"", "-10", std::nullopt, true}};
    for (const auto& c : cases) {
        int asked = 0;
        // The difference comes through a callback so the test can count whether CreditFill asks
        // for it at all.
        const auto fill = CreditFill(QString::fromLatin1(c.credit), [&] {
            ++asked;
            return eur(c.difference);
        });
        ASSERT_EQ(fill.has_value(), c.fill.has_value()) << c.credit << " " << c.difference;
        if (fill) {
            EXPECT_EQ(*fill, eur(*c.fill));
        }
        EXPECT_EQ(asked, c.open ? 1 : 0) << c.credit;
    }
}

TEST(VoucherEditor, TheNextVoucherStartsOnlyForACompleteBalancedLastVoucher) {
    const ShownRow complete{true, QStringLiteral("100"), true, QStringLiteral("100")};
    const ShownRow empty{};
    struct Case {
        const char* name;
        bool enabled;
        const char* difference;
        std::vector<ShownRow> rows;
        bool last;
        bool starts;
        int askedLast; // after every row that still passes
    };
    // In "complete" the last-number callback is asked once after each of the three rows. In "an
    // account with amount 0" it is asked once, after the first row, and the second row stops the
    // check.
    const Case cases[] = {
        {"complete", true, "0", {complete, empty, empty}, true, true, 3},
        {"switch off", false, "0", {complete, empty}, true, false, 0},
        {"unbalanced", true, "0.01", {complete, empty}, true, false, 0},
        {"not the last number", true, "0", {complete, empty}, false, false, 1},
        {"first row without credit account", true, "0", {{true, "100", false, "100"}, empty}, true, false, 0},
        {"an account with amount 0", true, "0", {complete, {true, "0", false, ""}}, true, false, 1},
        {"an amount without account", true, "0", {complete, {false, "5", false, ""}}, true, false, 1},
        {"0,50 is an amount",
         true,
         "0",
         {{true, "0,50", true, "0,50"}, {false, "", false, "0"}},
         true,
         true,
         2},
        {"text that is no amount is none", true, "0", {complete, {false, "x", false, "-"}}, true, true, 2},
    };
    for (const Case& c : cases) {
        int asked = 0;
        const bool starts = StartsNewVoucher(
            c.enabled, [&] { return eur(c.difference); }, c.rows,
            [&] {
                ++asked;
                return c.last;
            });
        EXPECT_EQ(starts, c.starts) << c.name;
        EXPECT_EQ(asked, c.askedLast) << c.name;
    }
}

// Fault: "1.234,56" and "1,234.5" were cut from their ends to 1,234 and stored as 1,23. Text put
// into a box whole that is no amount is refused and kept as typed, told when the box is left; an
// amount is taken as Currency (four decimals) and its text is never rewritten, so that showing a
// stored amount cannot change it.
//
// Fault: an amount the book would give back as another (10 000 000 000 000,0001 stored as
// 10 000 000 000 000) was taken, and a number past the book's money was told the form it already
// had. Both are refused and told as too large.
TEST(VoucherEditor, ATypedAmountIsTakenOrRefusedNeverRewritten) {
    // The two tails of the refusal message. The full message quotes the trimmed text first, then
    // adds one of these.
    const QString form = QStringLiteral(" ei ole rahamäärä. Kirjoita rahamäärä muodossa 1234,56.");
    const QString size =
        QStringLiteral(" on liian suuri rahamäärä. Kirjoita pienempi rahamäärä tai vähemmän desimaaleja.");
    struct Case {
        const char* typed;
        const char* amount; // what the row holds; the refused hold 0
        bool refused;
        bool tooLarge = false;
    };
    // A comma is the decimal sign and blanks group digits, so "12,345" is 12.345 while "12.5" and
    // "1e3" are refused. Among the large cases, 922337203685477 is taken with no decimals but
    // refused with ,58. 274877906943,9999 is taken, but 274877906944,0007 is refused as too large.
    const Case cases[] = {
        {"1.234,56", "0", true},
        {"1,234.5", "0", true},
        {"12,3,4", "0", true},
        {"0,001", "0.001", false},
        {"12,345", "12.345", false},
        {"-0,0001", "-0.0001", false},
        {"0,00005", "0", false}, // a fifth decimal rounds as the Currency conversion does
        {"1000000000", "1000000000", false},
        {" 1 234,56 ", "1234.56", false},
        {"12,", "12", false},
        {",5", "0.5", false},
        {"1e3", "0", true},
        {"12.5", "0", true},
        {"12 3", "123", false}, // blanks between digits group them as typed
        {"-", "0", false},
        {"abc", "0", true},
        {"", "0", false},
        {"922337203685477", "922337203685477", false},
        {"922337203685477,58", "0", true, true}, // not kept exactly
        {"922337203685478", "0", true, true},    // past the book's money
        {"99999999999999999999", "0", true, true},
        {"274877906943,9999", "274877906943.9999", false},
        {"274877906944,0007", "0", true, true},
        {"549755813888,05", "549755813888.05", false},
        {" 549 767 640 152,81 ", "0", true, true},
        {"10000000000000,0001", "0", true, true},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(c.typed);
        // Row 1 starts at 7, so a refused text ending at 0 shows that typing clears the old
        // amount.
        auto editor = rowsOf({"0", "7"}, {});
        const TypedAmount typing = editor.TypeAmount(true, 1, typed, true);
        EXPECT_EQ(typing.refused, c.refused);
        EXPECT_TRUE(typing.sumsInRange);
        EXPECT_EQ(editor.DebitRows[1]->Arvo(), eur(c.amount));
        EXPECT_EQ(editor.RefusedText(true, 1).has_value(), c.refused);
        // Leaving returns the text as typed. Only a refused text also gets a message, which quotes
        // its trimmed form.
        const LeftAmount left = editor.LeaveAmount(true, 1, typed, true);
        EXPECT_EQ(editor.DebitRows[1]->Arvo(), eur(c.amount));
        EXPECT_EQ(left.text, typed);
        EXPECT_EQ(left.message, c.refused ? QLatin1Char('"') + typed.trimmed() + QLatin1Char('"') +
                                                (c.tooLarge ? size : form)
                                          : QString());
        // The free function gives the same text and message without an editor or rows.
        EXPECT_EQ(LeaveAmountField(typed).text, left.text);
        EXPECT_EQ(LeaveAmountField(typed).message, left.message);
    }
    EXPECT_EQ(NoAmountMessage(QStringLiteral("1.234,56")),
              QStringLiteral("\"1.234,56\" ei ole rahamäärä. Kirjoita rahamäärä muodossa 1234,56."));
}

TEST(VoucherEditor, AnAmountTheSumsCannotHoldIsRefusedUnlessTheOtherRowsAlonePassTheRange) {
    {
        // Each amount fits the book's money, the two together do not.
        auto editor = rowsOf({"900000000000000", "0"}, {});
        // 900000000000000 twice goes past what the sums can hold. The amount is refused and the
        // row keeps 0, while sumsInRange stays true because the other rows alone fit.
        const TypedAmount typed = editor.TypeAmount(true, 1, QStringLiteral("900000000000000"), true);
        EXPECT_TRUE(typed.refused);
        EXPECT_TRUE(typed.sumsInRange);
        EXPECT_EQ(editor.DebitRows[1]->Arvo(), eur("0"));
        EXPECT_EQ(editor.Sums().debit, eur("900000000000000"));
        EXPECT_FALSE(editor.LeaveAmount(true, 1, QStringLiteral("900000000000000"), true).message.isEmpty());
    }
    {
        // Here the other rows already overflow (922337203685477 + 900000000000000), so 5 is taken
        // and sumsInRange reports false.
        auto editor = rowsOf({"922337203685477", "0", "900000000000000"}, {});
        const TypedAmount typed = editor.TypeAmount(true, 1, QStringLiteral("5"), true);
        EXPECT_FALSE(typed.refused);
        EXPECT_FALSE(typed.sumsInRange);
        EXPECT_EQ(editor.DebitRows[1]->Arvo(), eur("5"));
        // Without the keep, the overflow is the caller's to tell.
        EXPECT_THROW(editor.TypeAmount(true, 1, QStringLiteral("5"), false), db::DbError);
    }
}

TEST(VoucherEditor, SumsCountEverySlotAndTheRowsOfOneAccount) {
    auto editor = rowsOf({"100", "0.5", "7"}, {"60"});
    editor.DebitRows[0]->settlID(4);
    editor.DebitRows[2]->settlID(4);
    editor.CreditRows[0]->settlID(4);
    editor.CreditRows[1]->setIsEmpty(true); // a placeholder reads as 0
    const SideSums sums = editor.Sums();
    // Debit is 100 + 0.5 + 7 = 107.5. The credit slots hold only 60, so the difference is 47.5.
    EXPECT_EQ(sums.debit, eur("107.5"));
    EXPECT_EQ(sums.credit, eur("60"));
    EXPECT_EQ(sums.difference(), eur("47.5"));
    // Account 4 has debit slots 0 and 2 (100 + 7 = 107) and credit slot 0 (60).
    const SideSums onAccount = editor.RowsOnAccount(4);
    EXPECT_EQ(onAccount.debit, eur("107"));
    EXPECT_EQ(onAccount.credit, eur("60"));
}

TEST(VoucherEditor, TheDateFieldMovesADateIntoThePeriodTellsWhyNotOrEmptiesTextThatIsNoDate) {
    const QDate start(2012, 1, 1);
    const QDate end(2012, 12, 31);
    const QString period = QStringLiteral("Tositteen päivämäärän tulee kuulua tilikauteen!\n\nTilikausi: "
                                          "1.1.2012 - 31.12.2012");
    const struct {
        const char* typed;
        QDate date; // null: none
        const char* text;
        QString message;
    } cases[] = {
        {"15.6.2012", QDate(2012, 6, 15), "15.6.2012", {}},
        {"15.6.2013", QDate(2012, 6, 15), "15.6.2012", {}},
        {"2012-06-15", QDate(2012, 6, 15), "15.6.2012", {}},
        {"15.6.2010", QDate(2010, 6, 15), "15.6.2010", period},
        {"31.2.2012", QDate(), "", {}},
        {"kesäkuu", QDate(), "", {}},
        {"", QDate(), "", {}},
    };
    for (const auto& c : cases) {
        const LeftDate left = LeaveDateField(QString::fromUtf8(c.typed), start, end);
        // In each case the text comes back in d.M.yyyy form, whatever form was typed.
        EXPECT_EQ(left.date.value_or(QDate()), c.date) << c.typed;
        EXPECT_EQ(left.date.has_value(), c.date.isValid()) << c.typed;
        EXPECT_EQ(left.text, QString::fromUtf8(c.text)) << c.typed;
        EXPECT_EQ(left.message, c.message) << c.typed;
    }
}

TEST(VoucherEditor, AVoucherIsLeftWithNoRefusedAmountAndNoAmountWithoutAnAccountDatedOrNot) {
    VoucherEditor editor;
    // Both an unset voucher and an empty one pass, since there are no rows to check.
    EXPECT_TRUE(editor.CheckBeforeLeaving().passed()) << "no voucher";
    editor.Current = std::make_shared<cTosite>();
    editor.Current->setIsEmpty(true);
    EXPECT_TRUE(editor.CheckBeforeLeaving().passed()) << "the no-voucher state";

    struct Case {
        const char* name;
        QDate date;
        bool debit; // the side of the row typed
        int index;  // its slot
        qint32 account;
        const char* amount;
        LeaveCheck::Fault fault;
        const char* typed = nullptr; // the text last typed into the row's box, if any
    };
    const Case cases[] = {
        {"complete", QDate(2012, 3, 1), true, 2, 5, "10", LeaveCheck::Fault::None},
        {"no date", QDate(), true, 2, 5, "10", LeaveCheck::Fault::None},
        {"debit amount without account", QDate(2012, 3, 1), true, 7, 0, "10", LeaveCheck::Fault::NoAccount},
        {"credit amount without account", QDate(2012, 3, 1), false, 1, 0, "0.5",
         LeaveCheck::Fault::NoAccount},
        {"an account with 0, or nothing", QDate(2012, 3, 1), false, 1, 5, "0", LeaveCheck::Fault::None},
        {"no date and no account", QDate(), false, 1, 0, "3", LeaveCheck::Fault::NoAccount},
        // Regression: the row held 0 for a refused text, and the save stored that 0.
        {"a refused debit text", QDate(2012, 3, 1), true, 7, 5, "10", LeaveCheck::Fault::NoAmount,
         "1.234,56"},
        {"a refused text before no account", QDate(2012, 3, 1), false, 1, 0, "0", LeaveCheck::Fault::NoAmount,
         "1,234.5"},
        {"an amount past the book's money", QDate(2012, 3, 1), false, 3, 5, "0", LeaveCheck::Fault::NoAmount,
         "99999999999999999999"},
        {"a refused text mended", QDate(2012, 3, 1), true, 0, 5, "0", LeaveCheck::Fault::None, "1 234,56"},
        {"no date and a refused text", QDate(), true, 0, 5, "0", LeaveCheck::Fault::NoAmount, "12x"},
    };
    for (const Case& c : cases) {
        editor.Current = std::make_shared<cTosite>();
        editor.Current->setPaiva(c.date);
        // Eight slots. Both collections are empty, so the factory fills every slot with a new
        // entry.
        editor.ClearRows(8);
        editor.FillRows(RecordCollection<cVienti>(), RecordCollection<cVienti>(),
                        [](const QString&) { return std::make_shared<cVienti>(); });
        // A reference into the vector, so the account and amount land in the editor's own slot.
        auto& row = (c.debit ? editor.DebitRows : editor.CreditRows)[size_t(c.index)];
        row->settlID(c.account);
        row->setArvo(eur(c.amount));
        if (c.typed) {
            // Refused once first: the last text typed is what counts.
            editor.TypeAmount(c.debit, c.index, QStringLiteral("1.234,56"), true);
            editor.TypeAmount(c.debit, c.index, QString::fromLatin1(c.typed), true);
        }
        const LeaveCheck check = editor.CheckBeforeLeaving();
        // In "a refused text before no account" the row has no account, yet the refused text is
        // reported first.
        EXPECT_EQ(check.fault, c.fault) << c.name;
        if (c.fault == LeaveCheck::Fault::NoAccount) {
            EXPECT_EQ(check.debit, c.debit) << c.name;
            EXPECT_EQ(check.index, c.index) << c.name;
            EXPECT_EQ(check.message(), QStringLiteral("Tarkista tilivalinta.")) << c.name;
        }
        if (c.fault == LeaveCheck::Fault::NoAmount) {
            EXPECT_EQ(check.debit, c.debit) << c.name;
            EXPECT_EQ(check.index, c.index) << c.name;
            EXPECT_EQ(check.message(), NoAmountMessage(QString::fromLatin1(c.typed))) << c.name;
            EXPECT_EQ(editor.RefusedText(c.debit, c.index), QString::fromLatin1(c.typed)) << c.name;
            EXPECT_EQ(editor.RefusedText(!c.debit, c.index), std::nullopt) << c.name;
        }
    }
    // A refused text belongs to the rows it was typed into: rows bound anew hold none.
    editor.FillRows(RecordCollection<cVienti>(), RecordCollection<cVienti>(),
                    [](const QString&) { return std::make_shared<cVienti>(); });
    EXPECT_EQ(editor.RefusedText(true, 0), std::nullopt);
    // With rows bound anew and a date set, nothing remains to stop leaving.
    editor.Current->setPaiva(QDate(2012, 3, 1));
    EXPECT_TRUE(editor.CheckBeforeLeaving().passed());
    // The free check applies the same amount-text rules without an editor.
    EXPECT_EQ(CheckAmountText(QStringLiteral("1 234,56")).fault, LeaveCheck::Fault::None);
    EXPECT_EQ(CheckAmountText(QStringLiteral("1e3")).message(), NoAmountMessage(QStringLiteral("1e3")));
}

TEST(VoucherEditor, AVoucherIsBoundToTheRowsStoredTogetherUndoneAndDeletedWithItsEntries) {
    Book book;
    const qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    const qint32 myynti = book.addAccount(3000, QStringLiteral("Myynti"));
    book.addVoucher(4, QDate(2012, 3, 3), QStringLiteral("Edellinen"));
    const qint32 key = book.addVoucher(5, QDate(2012, 3, 5), QStringLiteral("Seitsemän"));
    for (int i = 0; i < 7; ++i) {
        book.addEntry(key, kassa, QStringLiteral("D"), QStringLiteral("1"));
    }
    book.addEntry(key, myynti, QStringLiteral("K"), QStringLiteral("7"));

    VoucherEditor editor;
    // Three asked for gives six rows, as the next check shows.
    editor.ClearRows(VoucherEditor::InitialRowCount(3));
    EXPECT_EQ(editor.RowCount(), 6);
    auto voucher = std::make_shared<cTosite>();
    voucher->Read(key);
    EXPECT_TRUE(editor.Load(voucher)) << "the rows grow to the voucher's seven debits";
    EXPECT_EQ(editor.RowCount(), 7);
    // Credit slot 0 holds the stored credit. Slots 1 to 6 are new entries already tied to the
    // voucher's key.
    EXPECT_EQ(editor.CreditRows[0]->tlID(), myynti);
    EXPECT_EQ(editor.CreditRows[1]->id(), 0) << "new entries of the voucher fill the rest";
    EXPECT_EQ(editor.CreditRows[1]->ToId(), key);

    editor.SetDescription(QStringLiteral("Uusi"));
    editor.CreditRows[1]->settlID(myynti);
    editor.CreditRows[1]->setArvo(eur("2"));
    // The description reaches every entry: 7 debits, the stored credit and the new credit of 2
    // make 9.
    editor.Save();
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("viSelite = 'Uusi'")), 9);
    EXPECT_EQ(book.count(QStringLiteral("to"), QStringLiteral("toSelite = 'Uusi'")), 1);

    editor.Current->setNumero(77);
    editor.DebitRows[0]->setArvo(eur("9"));
    // Undo reads the header and rows back, dropping the unsaved number 77 and amount 9.
    editor.Undo();
    EXPECT_EQ(editor.Current->Numero(), 5);
    EXPECT_EQ(editor.DebitRows[0]->Arvo(), eur("1"));

    // Returns the deleted key and takes all nine entries along, while voucher 4 stays.
    EXPECT_EQ(editor.Delete(&cVienti::ToId), key);
    EXPECT_EQ(book.count(QStringLiteral("to")), 1);
    EXPECT_EQ(book.count(QStringLiteral("vi")), 0);
    EXPECT_EQ(editor.CreditRows[1]->id(), 0);
    EXPECT_FALSE(editor.CreditRows[1]->IsChanged()) << "nothing of it is stored again when let go";

    // The new voucher takes number 5, after the remaining voucher 4, and that voucher's date
    // rather than the 1.1.2012 passed in. The query shows it is stored at once as an opening
    // voucher that is not a closing one.
    const auto fresh = VoucherEditor::NewVoucher(QDate(2012, 1, 1), true, false);
    EXPECT_EQ(fresh->Numero(), 5);
    EXPECT_EQ(fresh->Paiva(), QDate(2012, 3, 3));
    EXPECT_EQ(
        book.count(
            QStringLiteral("to"),
            QStringLiteral("toID = %1 AND toAvaustosite = True AND toPaatostosite = False").arg(fresh->id())),
        1);
}
