// The account-balances, account-ledger and daily-balances windows and their shared paged list,
// driven offscreen.
#include "accounts/ui/account_view_windows.h"
#include "accounts/ui/paged_list_grid.h"
#include "gui_helpers.h"
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/shell/system.h"
#include "platform/widgets/desktop_setup.h"
#include "platform/widgets/window_registry.h"
#include "shell/settings.h"
#include "test_book.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>

using namespace kontava;
using kontava::test::Book;
using kontava::test::click;
using kontava::test::control;
using kontava::test::typeAccount;

namespace {

// Every amount the windows show ends in this suffix: a no-break space, then the euro sign.
const QString kEuro = QStringLiteral("\u00a0€");
// Blanks of the text become the no-break spaces that group thousands.
QString money(const char* text) {
    return QString::fromUtf8(text).replace(QLatin1Char(' '), QChar(0x00A0)) + kEuro;
}

// Sets up a book with three accounts. Kassa gets an opening debit of 500, a debit of 100 on
// voucher 1, a credit of 30 on voucher 2, and an automatic credit of 9 on voucher -2. The window
// tests below expect 600 debit and 30 credit for Kassa, so the automatic 9 never shows.
class ViewWindows : public ::testing::Test {
protected:
    // The account fields are set from their initializers before this body runs. That needs book to
    // stay declared above kassa, myynti and ostot, or addAccount would run on an unbuilt book.
    ViewWindows() {
        const qint32 v0 = book.addVoucher(0, QDate(2012, 1, 1), QStringLiteral("Tilinavausviennit"));
        book.addEntry(v0, kassa, QStringLiteral("D"), QStringLiteral("500"), {.opening = true});
        const qint32 v1 = book.addVoucher(1, QDate(2012, 1, 15), QStringLiteral("Myynti"));
        book.addEntry(v1, kassa, QStringLiteral("D"), QStringLiteral("100"));
        book.addEntry(v1, myynti, QStringLiteral("K"), QStringLiteral("100"));
        const qint32 v2 = book.addVoucher(2, QDate(2012, 1, 15), QString());
        book.addEntry(v2, kassa, QStringLiteral("K"), QStringLiteral("30"));
        const qint32 profit =
            book.addVoucher(-2, QDate(2012, 12, 31), QStringLiteral("Automaattikirjaukset"));
        book.addEntry(profit, kassa, QStringLiteral("K"), QStringLiteral("9"), {.automatic = true});
    }
    // Every window is closed and pending events are handled, so the next test starts with none
    // registered. EachViewHasOneWindow and the Sulje tests count registered windows.
    void TearDown() override {
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }

    // W::Open hands back the one window of its type, the same object on a second call. EXPECT is
    // used because gtest's ASSERT macros only work in functions that return void, and this one
    // returns a reference.
    template <class W> W& open() {
        W& w = W::Open();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }
    // Reads row r of the grid from column 0 up to columns-1, so a short count compares only the
    // leading cells.
    static QStringList row(const PagedListGrid& grid, int r, int columns) {
        QStringList texts;
        for (int c = 0; c < columns; ++c) {
            texts << grid.text(r, c);
        }
        return texts;
    }
    // Finds a label of the window by its object name and returns its text, for example the totals
    // under the list.
    static QString text(const QWidget* window, const char* name) {
        return control<QLabel>(window, QString::fromLatin1(name))->text();
    }
    // Picks an item of the chooser as the user does from its list.
    static void choose(const QWidget* window, const QString& itemText) {
        // QComboBox::setCurrentIndex never emits activated, which Qt sends only on a user pick, so
        // the signal is emitted by hand to make the window see the same pick a user makes from the
        // list.
        auto* combo = control<QComboBox>(window, QStringLiteral("cmbTilit"));
        const int index = combo->findText(itemText);
        // A missing item ends only this helper, not the test. The item's text goes into the
        // failure message.
        ASSERT_GE(index, 0) << itemText.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Puts all count entries on one voucher 7, dated 1.6.2012, with amounts 1 to count. The amount
    // of a row then tells which entry it is: amount 45 is the last of 45.
    void addEntries(qint32 account, int count) {
        const qint32 v = book.addVoucher(7, QDate(2012, 6, 1), QStringLiteral("Monta"));
        for (int i = 0; i < count; ++i) {
            book.addEntry(v, account, QStringLiteral("D"), QString::number(i + 1));
        }
    }

    Book book;
    ScriptedPrompts prompts;
    // This member and prompts are not used by name, but they stay alive for the whole test. The
    // chooser test reads prompts to check that no prompt was raised.
    RecordingSystemServices system;
    qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    qint32 myynti = book.addAccount(3000, QStringLiteral("Myynti"));
    qint32 ostot = book.addAccount(4000, QStringLiteral("Ostot"));
};

// ---- account balances -------------------------------------------------------------------------

TEST_F(ViewWindows, BalancesListEveryAccountWithTotalsAndBlankRowsAfterThem) {
    // This test and the next two each open the balances window with its default layout of 19
    // visible rows, numbered 0 to 18.
    auto& w = open<frmTilienSaldot>();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tilien saldot"));
    const PagedListGrid& grid = w.grid();
    // Kassa: 500 + 100 = 600 debit, 30 credit, 570 difference. The automatic 9 on voucher -2 is
    // left out.
    EXPECT_EQ(row(grid, 0, 4), (QStringList{"1000 Kassa", money("600,00"), money("30,00"), money("570,00")}));
    EXPECT_EQ(row(grid, 1, 4),
              (QStringList{"3000 Myynti", money("0,00"), money("100,00"), money("-100,00")}));
    EXPECT_EQ(row(grid, 2, 4), (QStringList{"4000 Ostot", money("0,00"), money("0,00"), money("0,00")}));
    // Rows past the last account have an empty name but still show zero amounts, as long as the
    // scroll position is 0.
    EXPECT_EQ(row(grid, 18, 4), (QStringList{"", money("0,00"), money("0,00"), money("0,00")}));
    EXPECT_EQ(text(&w, "lblDebetSumma"), money("600,00"));
    EXPECT_EQ(text(&w, "lblKreditSumma"), money("130,00"));
    // 600 − 130 = 470, taken from the two totals, not summed row by row.
    EXPECT_EQ(text(&w, "lblErotusSumma"), money("470,00"));
    // The work table gets one row for each account.
    EXPECT_EQ(book.count(QStringLiteral("tlSaldot")), 3);

    // Fewer than 20 rows: the list still moves by one, and the last row is then empty.
    QScrollBar* bar = grid.scrollBar();
    // Three accounts in 19 visible rows would give no range at all. The grid still allows one
    // step.
    EXPECT_EQ(bar->maximum(), 1);
    bar->setValue(1);
    EXPECT_EQ(row(grid, 0, 1), QStringList{"3000 Myynti"});
    EXPECT_EQ(row(grid, 18, 4), (QStringList{"", "", "", ""}));
}

// Grows the chart to 45 accounts, so the range becomes 45 − 19 = 26.
TEST_F(ViewWindows, UpdatingBalancesRecomputesAndRemakesTheRowsForANewAccountCount) {
    for (int i = 0; i < 42; ++i) {
        book.addAccount(5000 + i, QStringLiteral("Tili %1").arg(i));
    }
    auto& w = open<frmTilienSaldot>();
    QScrollBar* bar = w.grid().scrollBar();
    EXPECT_EQ(w.iCountAtLoad, 45);
    EXPECT_EQ(bar->maximum(), 26);
    bar->setValue(26);
    // At position 26, row 18 holds list index 26 + 18 = 44. That is the 45th account, 5041 (5000 +
    // 41), which sorts after the fixture's 1000, 3000 and 4000.
    EXPECT_EQ(w.grid().text(18, 0), QStringLiteral("5041 Tili 41")) << "the last row shows index 44";

    // Same count: the scroll position stays; new entries show.
    const qint32 v = book.addVoucher(8, QDate(2012, 8, 8), QStringLiteral("Osto"));
    book.addEntry(v, ostot, QStringLiteral("D"), QStringLiteral("25"));
    click(&w, QStringLiteral("cPaivitaSaldot"));
    // The account count is unchanged, so the update keeps the scroll position.
    EXPECT_EQ(bar->value(), 26);
    // 600 + 25 on Ostot = 625 total debit.
    EXPECT_EQ(text(&w, "lblDebetSumma"), money("625,00"));

    // Another count: the rows are made again from the first.
    book.addAccount(9999, QStringLiteral("Uusi"));
    // The menu item does the same as the button. With 46 accounts the rows are rebuilt, the
    // position drops to 0, and the range becomes 46 − 19 = 27.
    control<QAction>(&w, QStringLiteral("mPaivitaSaldot"))->trigger();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->maximum(), 27);
    bar->setValue(27);
    EXPECT_EQ(w.grid().text(18, 0), QStringLiteral("9999 Uusi"));
    EXPECT_EQ(book.count(QStringLiteral("tlSaldot")), 46);
}

// Fault: when the account count came back to the count at load between two "Päivitä saldot" (one
// account deleted, update, one added, update), the list held every account but its scroll range
// ended one row short, so the last account could not be reached. The position is kept as an
// update that does not make the rows anew keeps it.
TEST_F(ViewWindows, EveryBalanceRowCanBeReachedWhenTheCountComesBackToTheCountAtLoad) {
    // Starts at 45 accounts, the count at load. Each sequence deletes some accounts, updates, adds
    // back the same number and updates again.
    for (int i = 0; i < 42; ++i) {
        book.addAccount(5000 + i, QStringLiteral("Tili %1").arg(i));
    }
    auto& w = open<frmTilienSaldot>();
    QScrollBar* bar = w.grid().scrollBar();
    ASSERT_EQ(bar->maximum(), 26);
    const struct {
        int deleted;
        const char* last; // the account added after the deletions, which sorts last
    } sequences[] = {{1, "9001 Lisätty"}, {3, "9002 Lisätty"}};
    for (const auto& s : sequences) {
        SCOPED_TRACE(s.deleted);
        for (int i = 0; i < s.deleted; ++i) {
            // Removes the newest account numbered below 9000. The "Lisätty" accounts, numbered
            // 9001 and up, are never removed, so the first sequence's addition survives into the
            // second.
            book.database().Execute(QStringLiteral(
                "DELETE FROM tl WHERE tlID = (SELECT MAX(tlID) FROM tl WHERE tlNumero < 9000)"));
        }
        click(&w, QStringLiteral("cPaivitaSaldot"));
        // After the deletions the range shrinks: 26 − 1 = 25, or 26 − 3 = 23.
        EXPECT_EQ(bar->maximum(), 26 - s.deleted);
        for (int i = 1; i < s.deleted; ++i) {
            // For 3 deletions this adds 8001 and 8002. Together with the last account below, that
            // makes three again. For 1 deletion only the last account is added.
            book.addAccount(8000 + i, QStringLiteral("Väli %1").arg(i));
        }
        // Splits "9001 Lisätty" into the number 9001 and the name "Lisätty".
        const QStringList last = QString::fromUtf8(s.last).split(u' ');
        book.addAccount(last[0].toInt(), last[1]);
        // The position is moved off 0 before the update, so the check below can tell a kept
        // position from a reset one.
        bar->setValue(10);
        click(&w, QStringLiteral("cPaivitaSaldot"));
        EXPECT_EQ(w.iCountAtLoad, AccountCount()) << "back at the count at load";
        EXPECT_EQ(bar->value(), 10);
        EXPECT_EQ(bar->maximum(), 26);
        // Scrolling to the end must bring the newest 900x account into row 18.
        bar->setValue(bar->maximum());
        EXPECT_EQ(w.grid().text(18, 0), QString::fromUtf8(s.last));
        EXPECT_EQ(book.count(QStringLiteral("tlSaldot")), 45);
    }
}

TEST_F(ViewWindows, BalancesPrintWhatTheWindowShows) {
    // The capture collects every report preview. dump() renders the cells joined by " | ", without
    // the euro suffix.
    const auto output = test::CaptureReports();
    auto& w = open<frmTilienSaldot>();
    test::printThrough([&w] { control<QAction>(&w, QStringLiteral("mTulosta"))->trigger(); });
    const QString dump = output->dump();
    EXPECT_TRUE(dump.contains(QStringLiteral("1000 Kassa | 600,00 | 30,00 | 570,00"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("Yhteensä | 600,00 | 130,00 | 470,00")));

    // A cancelled date dialog earlier does not cancel this print.
    Settings().DatesCancelled = true;
    test::printThrough([&w] { control<QAction>(&w, QStringLiteral("mTulosta"))->trigger(); });
    EXPECT_EQ(output->previews, 2);
}

TEST_F(ViewWindows, ListsLongerThanA16BitCounterScrollToTheirEnd) {
    // Regression: the views counted accounts and entries in 16 bits, so 32768 of them overflowed.
    constexpr int kMany = 33000; // a multiple of the 500 rows of one insert
    // 33000 accounts, numbered 10000 to 42999, and 33000 debits of 1 on Ostot are written in 66
    // inserts of 500 rows each. Going through the Book helpers for each row would be far slower.
    db::Database db = book.database();
    const qint32 v = book.addVoucher(9, QDate(2012, 9, 9), QStringLiteral("Paljon"));
    for (int first = 0; first < kMany; first += 500) {
        QStringList accounts;
        QStringList entries;
        for (int i = first; i < first + 500; ++i) {
            accounts << QStringLiteral("(%1, 'T%1')").arg(10000 + i);
            entries << QStringLiteral("(%1, %2, 'D', 1)").arg(v).arg(ostot);
        }
        db.Execute(QStringLiteral("INSERT INTO tl (tlNumero, tlNimi) VALUES ") + accounts.join(u','));
        db.Execute(QStringLiteral("INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo) VALUES ") +
                   entries.join(u','));
    }

    auto& balances = open<frmTilienSaldot>();
    QScrollBar* bar = balances.grid().scrollBar();
    // The 33000 new accounts plus the fixture's 3 fill the list, less 19 visible rows.
    EXPECT_EQ(bar->maximum(), kMany + 3 - 19);
    bar->setValue(bar->maximum());
    // T42999 is the highest number, so it sorts last and lands in row 18 at the maximum position.
    EXPECT_EQ(balances.grid().text(18, 0), QStringLiteral("%1 T%1").arg(10000 + kMany - 1));

    auto& ledger = open<frmTilitarkastelu>();
    choose(&ledger, QStringLiteral("4000 Ostot"));
    click(&ledger, QStringLiteral("cPaivita"));
    // Ostot has no fixture entries, so its ledger holds exactly the 33000 new entries. The debit
    // total is 33000 × 1.
    EXPECT_EQ(ledger.grid().scrollBar()->maximum(), kMany - 19);
    EXPECT_EQ(text(&ledger, "lblDebetSumma"), money("33\u00a0000,00"));
    EXPECT_EQ(book.count(QStringLiteral("tlTarkastelut")), kMany);
}

// ---- account ledger ---------------------------------------------------------------------------

TEST_F(ViewWindows, TheLedgerOpensEmptyAndListsTheChosenAccount) {
    // A leftover row is put into the work table so the check below can show that opening the
    // window clears it.
    book.database().Execute(QStringLiteral("INSERT INTO tlTarkastelut (Numero) VALUES (99)"));
    auto& w = open<frmTilitarkastelu>();
    auto* combo = control<QComboBox>(&w, QStringLiteral("cmbTilit"));
    EXPECT_EQ(combo->currentIndex(), -1);
    // Item 0 is the blank item, a single space. It comes before the first account.
    EXPECT_EQ(combo->itemText(0), QStringLiteral(" "));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("1000 Kassa"));
    EXPECT_EQ(book.count(QStringLiteral("tlTarkastelut")), 0) << "the load empties the work table";
    EXPECT_EQ(row(w.grid(), 0, 6), (QStringList{"", "", "", "", "", ""}));
    EXPECT_EQ(text(&w, "lblDebetSumma"), money("0,00"));

    click(&w, QStringLiteral("cPaivita"));
    // bHasRows stays false when Päivitä runs with no item chosen.
    EXPECT_FALSE(w.bHasRows()) << "nothing chosen: nothing happens";

    choose(&w, QStringLiteral("1000 Kassa"));
    click(&w, QStringLiteral("cPaivita"));
    // Ledger columns are voucher number, date as d.M.yyyy, description, debit, credit and
    // difference. There is no running sum.
    EXPECT_EQ(row(w.grid(), 0, 6), (QStringList{"0", "1.1.2012", "Tilinavausviennit", money("500,00"),
                                                money("0,00"), money("500,00")}));
    EXPECT_EQ(row(w.grid(), 1, 6),
              (QStringList{"1", "15.1.2012", "Myynti", money("100,00"), money("0,00"), money("100,00")}));
    EXPECT_EQ(row(w.grid(), 2, 6),
              (QStringList{"2", "15.1.2012", "", money("0,00"), money("30,00"), money("-30,00")}));
    EXPECT_EQ(row(w.grid(), 3, 6), (QStringList{"", "", "", "", "", ""}))
        << "the automatic voucher -2 is not listed";
    EXPECT_EQ(text(&w, "lblDebetSumma"), money("600,00"));
    EXPECT_EQ(text(&w, "lblKreditSumma"), money("30,00"));
    EXPECT_EQ(text(&w, "lblErotusSumma"), money("570,00"));
    // The work table gets one row for each listed entry: three for Kassa.
    EXPECT_EQ(book.count(QStringLiteral("tlTarkastelut")), 3);

    // Typing into the chooser leaves no item chosen, also after an item was picked.
    choose(&w, QStringLiteral("3000 Myynti"));
    // Typing after the pick of Myynti drops the choice. Päivitä then leaves Kassa's list in place,
    // so its first description is still "Tilinavausviennit".
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("x"));
    click(&w, QStringLiteral("cPaivita"));
    EXPECT_EQ(w.grid().text(0, 2), QStringLiteral("Tilinavausviennit"));

    // The blank item empties list, totals and work table.
    choose(&w, QStringLiteral(" "));
    // The menu item runs the same update as the button.
    control<QAction>(&w, QStringLiteral("mPaivita"))->trigger();
    EXPECT_EQ(w.grid().text(0, 0), QString());
    EXPECT_EQ(text(&w, "lblDebetSumma"), money("0,00"));
    EXPECT_EQ(book.count(QStringLiteral("tlTarkastelut")), 0);
}

// "Choosing an item changes nothing by itself; typing into the text part leaves no item chosen";
// "Päivitä": "when none is chosen, nothing happens". Typing completes to no item, and neither Enter
// nor leaving the text chooses, also when the text equals an item's text.
TEST_F(ViewWindows, TheChooserChoosesOnlyWhatTheUserPicksFromItsList) {
    // Pankki's only entry is dated 1.2.2012, so the first date on screen tells whether Kassa
    // (1.1.2012) or Pankki is listed.
    const qint32 pankki = book.addAccount(1910, QStringLiteral("Pankki"));
    book.addEntry(book.addVoucher(3, QDate(2012, 2, 1), QStringLiteral("Talletus")), pankki,
                  QStringLiteral("D"), QStringLiteral("40"));
    // Opens the popup and clicks the item's centre in the list view. This takes the real mouse
    // path, unlike choose(), which emits the signal by hand.
    const auto pick = [](QComboBox* combo, const QString& itemText) {
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        const QModelIndex item = list->model()->index(combo->findText(itemText), 0);
        ASSERT_TRUE(item.isValid()) << itemText.toStdString();
        list->scrollTo(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
        QApplication::processEvents();
    };
    // The date column of the first row: the ledger's second column, the daily balances' first.
    const auto check = [&](auto& w, int dateColumn) {
        SCOPED_TRACE(w.objectName().toStdString());
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w)); // leaving the text needs the focus
        auto* combo = control<QComboBox>(&w, QStringLiteral("cmbTilit"));
        const auto firstDate = [&] { return w.grid().text(0, dateColumn); };

        pick(combo, QStringLiteral("1000 Kassa"));
        EXPECT_EQ(combo->currentText(), QStringLiteral("1000 Kassa"));
        click(&w, QStringLiteral("cPaivita"));
        EXPECT_EQ(firstDate(), QStringLiteral("1.1.2012")) << "a pick from the list chooses";

        // Covers a prefix of an item ("19"), an item's exact text, the same text in other case,
        // and a prefix of another item ("4"). Each is ended with Enter and then with Tab.
        for (const char* typed : {"19", "1910 Pankki", "1910 pankki", "4"}) {
            for (const bool enter : {true, false}) {
                SCOPED_TRACE(std::string(typed) + (enter ? ", Enter" : ", Tab"));
                typeAccount(combo, QString::fromUtf8(typed));
                QTest::keyClick(combo->lineEdit(), enter ? Qt::Key_Return : Qt::Key_Tab);
                QApplication::processEvents();
                // Enter or Tab must leave exactly the typed text in place, without completing it
                // to an item.
                EXPECT_EQ(combo->lineEdit()->text(), QString::fromUtf8(typed)) << "nothing completed";
                // The update runs once after the Enter or Tab, and once more after typing again
                // and clicking the button. Both times Kassa's list must stay.
                control<QAction>(&w, QStringLiteral("mPaivita"))->trigger();
                typeAccount(combo, QString::fromUtf8(typed));
                click(&w, QStringLiteral("cPaivita")); // the click leaves the text too
                EXPECT_EQ(firstDate(), QStringLiteral("1.1.2012")) << "nothing chosen: nothing happens";
            }
        }

        pick(combo, QStringLiteral("1910 Pankki"));
        click(&w, QStringLiteral("cPaivita"));
        // Only this pick from the list moves the window to Pankki.
        EXPECT_EQ(firstDate(), QStringLiteral("1.2.2012"));
    };
    check(open<frmTilitarkastelu>(), 1);
    check(open<frmPaivaSaldot>(), 0);
    // Neither window may raise a prompt in any of the cases above. The scripted prompts record
    // every text they are asked to show.
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
}

// The chooser has no focus handling of its own: a click into its text leaves it unselected.
TEST_F(ViewWindows, AClickIntoTheChooserSelectsNothing) {
    // Runs on the ledger and on the daily balances, since both have the same chooser.
    for (QWidget* w : std::initializer_list<QWidget*>{&open<frmTilitarkastelu>(), &open<frmPaivaSaldot>()}) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        choose(w, QStringLiteral("1000 Kassa"));
        auto* combo = control<QComboBox>(w, QStringLiteral("cmbTilit"));
        // The click lands just inside the text part's top-left corner.
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton, {}, QPoint(4, 4));
        QApplication::processEvents();
        EXPECT_TRUE(combo->hasFocus());
        // The text stays unselected, even though the focus came from a mouse click.
        EXPECT_FALSE(combo->lineEdit()->hasSelectedText());
    }
}

TEST_F(ViewWindows, TheLedgerScrollsThroughLongListsAndARefillStartsFromTheTop) {
    // 45 entries with amounts 1 to 45 give a range of 45 − 19 = 26.
    addEntries(ostot, 45);
    auto& w = open<frmTilitarkastelu>();
    choose(&w, QStringLiteral("4000 Ostot"));
    click(&w, QStringLiteral("cPaivita"));
    QScrollBar* bar = w.grid().scrollBar();
    EXPECT_EQ(bar->maximum(), 26);
    bar->setValue(26);
    // At position 26, row 18 is entry 45, shown in the debit column.
    EXPECT_EQ(w.grid().text(18, 3), money("45,00"));
    click(&w, QStringLiteral("cPaivita"));
    // A second Päivitä refills the list and starts again from the top, unlike the balances update
    // with an unchanged count.
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(w.grid().text(0, 3), money("1,00"));
}

// The list moves only by its scroll bar, one row per arrow step and per page step alike; the
// wheel over the list leaves it where it is.
TEST_F(ViewWindows, TheListMovesOneRowPerStepOfItsScrollBar) {
    addEntries(ostot, 45);
    auto& w = open<frmTilitarkastelu>();
    choose(&w, QStringLiteral("4000 Ostot"));
    click(&w, QStringLiteral("cPaivita"));
    QScrollBar* bar = w.grid().scrollBar();
    // Both steps are 1, so a page step moves the list as far as an arrow step does.
    ASSERT_EQ(bar->maximum(), 26);
    EXPECT_EQ(bar->singleStep(), 1);
    EXPECT_EQ(bar->pageStep(), 1);

    QLabel* cell = w.grid().cell(5, 2);
    QWidget* list = cell->parentWidget();
    const QPointF at = QPointF(cell->geometry().center());
    // One wheel notch down (−120) is sent to the widget that holds the cells, at the centre of a
    // cell.
    QWheelEvent wheel(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &wheel);
    EXPECT_EQ(bar->value(), 0);

    bar->setFocus();
    const struct {
        Qt::Key key;
        int value;
    } keys[] = {{Qt::Key_PageDown, 1}, {Qt::Key_Down, 2}, {Qt::Key_PageDown, 3}, {Qt::Key_PageUp, 2}};
    for (const auto& k : keys) {
        QTest::keyClick(bar, k.key);
        EXPECT_EQ(bar->value(), k.value) << k.key;
        // Row 0 shows entry value + 1. At value 2 the first debit is "3,00".
        EXPECT_EQ(w.grid().text(0, 3),
                  money((QString::number(k.value + 1) + QStringLiteral(",00")).toUtf8().constData()));
    }
    // The last key left the value at 2, so one page step in the trough takes it to 3.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd); // a click in the trough
    EXPECT_EQ(bar->value(), 3);
}

TEST_F(ViewWindows, ClosingTheLedgerWithSuljeEmptiesTheWorkTableButTheCloseBoxDoesNot) {
    auto& w = open<frmTilitarkastelu>();
    choose(&w, QStringLiteral("1000 Kassa"));
    click(&w, QStringLiteral("cPaivita"));
    // Closing with the window's close box leaves Kassa's three rows in the work table.
    w.close();
    QApplication::processEvents();
    EXPECT_EQ(book.count(QStringLiteral("tlTarkastelut")), 3);

    auto& again = open<frmTilitarkastelu>();
    choose(&again, QStringLiteral("1000 Kassa"));
    click(&again, QStringLiteral("cPaivita"));
    click(&again, QStringLiteral("cSulje"));
    QApplication::processEvents();
    EXPECT_EQ(book.count(QStringLiteral("tlTarkastelut")), 0);
    // The first window was closed by close() and this one by Sulje, so none is left in the
    // registry.
    EXPECT_EQ(WindowRegistry::count(), 0);
}

// "Otsake= 'Tilitarkastelu'": nothing names the account on the report.
TEST_F(ViewWindows, TheLedgerPrintIsTitledTilitarkasteluWithoutTheAccount) {
    const auto output = test::CaptureReports();
    auto& w = open<frmTilitarkastelu>();
    choose(&w, QStringLiteral("1000 Kassa"));
    click(&w, QStringLiteral("cPaivita"));
    test::printThrough([&w] { control<QAction>(&w, QStringLiteral("mTulosta"))->trigger(); });
    const QString dump = output->dump();
    // One dump line is exactly the title. No line anywhere names Kassa, although Kassa was listed.
    EXPECT_TRUE(dump.split(u'\n').contains(QStringLiteral("Tilitarkastelu"))) << dump.toStdString();
    EXPECT_FALSE(dump.contains(QStringLiteral("Kassa"))) << dump.toStdString();
    // Printed amounts have no euro suffix. Each row's cells are joined with " | ".
    EXPECT_TRUE(dump.contains(QStringLiteral("1 | 15.1.2012 | Myynti | 100,00 | 0,00 | 100,00")));
    EXPECT_TRUE(dump.contains(QStringLiteral("Yhteensä | 600,00 | 30,00 | 570,00")));
}

// ---- daily balances ---------------------------------------------------------------------------

TEST_F(ViewWindows, DailyBalancesRunThroughTheDaysOfThePeriod) {
    auto& w = open<frmPaivaSaldot>();
    // Unlike the other two views, this title carries the program name.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kontava - Päiväsaldot"));
    // With no account chosen, the grid shows one message row, and the range is still 1.
    EXPECT_EQ(row(w.grid(), 0, 5), (QStringList{"Ei tapahtumia.", "", "", "", ""}));
    EXPECT_EQ(w.grid().scrollBar()->maximum(), 1);

    choose(&w, QStringLiteral("1000 Kassa"));
    click(&w, QStringLiteral("cPaivita"));
    EXPECT_EQ(row(w.grid(), 0, 5),
              (QStringList{"1.1.2012", money("500,00"), money("0,00"), money("500,00"), money("500,00")}));
    EXPECT_EQ(row(w.grid(), 1, 5),
              (QStringList{"15.1.2012", money("100,00"), money("30,00"), money("70,00"), money("570,00")}));
    EXPECT_EQ(row(w.grid(), 2, 5), (QStringList{"", "", "", "", ""}));

    // The period is read at every fill.
    Settings().PeriodStart = QDate(2012, 1, 2);
    click(&w, QStringLiteral("cPaivita"));
    EXPECT_EQ(row(w.grid(), 0, 5),
              (QStringList{"15.1.2012", money("100,00"), money("30,00"), money("70,00"), money("70,00")}));

    choose(&w, QStringLiteral("4000 Ostot"));
    click(&w, QStringLiteral("cPaivita"));
    EXPECT_EQ(row(w.grid(), 0, 5), (QStringList{"Ei tapahtumia.", "", "", "", ""}));
    // The Sulje menu item closes the window and also takes it out of the registry.
    control<QAction>(&w, QStringLiteral("mSulje"))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(WindowRegistry::count(), 0);
}

// Fault: the daily balances dropped the minus of "-98 765 431 539,87 €" and of the day's
// difference: the amount columns were narrower than the other views' and cut the figure's left end.
TEST_F(ViewWindows, DailyBalancesShowHugeFiguresWholeWithTheirSign) {
    // Kassa's balance goes 570 + 123456789012.34 = 123456789582.34, then − 222222221122.21 =
    // −98765431539.87. Rows 2 and 3 follow the fixture's two days.
    const qint32 v3 = book.addVoucher(3, QDate(2012, 12, 30), QStringLiteral("Iso summa"));
    book.addEntry(v3, kassa, QStringLiteral("D"), QStringLiteral("123456789012.34"));
    const qint32 v4 = book.addVoucher(4, QDate(2012, 12, 31), QStringLiteral("Iso summa"));
    book.addEntry(v4, kassa, QStringLiteral("K"), QStringLiteral("222222221122.21"));
    // The windows are laid out for the program's own font.
    const QFont before = QApplication::font();
    // The application font is switched for the window's layout and is put back at the end of the
    // test.
    UseProgramFont();
    auto& w = open<frmPaivaSaldot>();
    choose(&w, QStringLiteral("1000 Kassa"));
    click(&w, QStringLiteral("cPaivita"));
    EXPECT_EQ(row(w.grid(), 2, 5), (QStringList{"30.12.2012", money("123 456 789 012,34"), money("0,00"),
                                                money("123 456 789 012,34"), money("123 456 789 582,34")}));
    EXPECT_EQ(row(w.grid(), 3, 5), (QStringList{"31.12.2012", money("0,00"), money("222 222 221 122,21"),
                                                money("-222 222 221 122,21"), money("-98 765 431 539,87")}));
    for (const int r : {2, 3}) {
        for (int c = 1; c < 5; ++c) {
            const QLabel* cell = w.grid().cell(r, c);
            // Each amount cell's text must fit its content width, so no digit or minus sign is cut
            // off.
            EXPECT_LE(cell->fontMetrics().horizontalAdvance(cell->text()), cell->contentsRect().width())
                << cell->objectName().toStdString() << " \"" << cell->text().toStdString() << "\"";
        }
    }
    QApplication::setFont(before);
}

TEST_F(ViewWindows, EachViewHasOneWindow) {
    // The second Open returns the same object. The three view types together make three windows.
    auto& first = open<frmPaivaSaldot>();
    auto& second = open<frmPaivaSaldot>();
    EXPECT_EQ(&first, &second);
    open<frmTilienSaldot>();
    open<frmTilitarkastelu>();
    EXPECT_EQ(WindowRegistry::count(), 3);
}

} // namespace
