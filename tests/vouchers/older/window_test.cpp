// The older voucher window driven through its controls, offscreen, with scripted prompts.
#include "amounts_at_the_limits.h"
#include "book_db.h"
#include "check_hindrances.h"
#include "journal/report_dialogs.h"
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/recordview/record_view.h"
#include "platform/shell/system.h"
#include "platform/widgets/window_registry.h"
#include "shell/dbc.h"
#include "shell/dialogs/window_command.h"
#include "shell/dialogs/window_helpers.h"
#include "shell/maintenance/typed_commands.h"
#include "shell/settings.h"
#include "test_book.h"
#include "vouchers/input_text.h"
#include "vouchers/journal/journal_print.h"
#include "vouchers/older/ui/frmTositteet.h"
#include "vouchers/templates/cTositeTarkistus.h"
#include "vouchers/ui/frmNewTositteet.h"
#include "window_driving.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kontava;
using kontava::test::Book;
using kontava::test::DialogScript;
using kontava::test::paste;
using kontava::test::type;
using Mode = frmTositteet::Mode;

namespace {

const QString kRed = QColor(255, 0, 0).name();

class OlderVoucherWindow : public ::testing::Test {
protected:
    // The voucher check has tests of its own; these cases open the window without it.
    void SetUp() override { frmTositteet::SetVoucherCheck({}); }
    void TearDown() override {
        WindowRegistry::closeAll();
        QApplication::processEvents();
        frmTositteet::SetVoucherCheck({});
    }

    frmTositteet& open(Mode mode = Mode::Ordinary) {
        window = &test::openActive<frmTositteet>(mode);
        return *window;
    }

    template <class T> T* get(const QString& name) const { return test::control<T>(window, name); }
    QLineEdit* edit(const QString& name) const { return get<QLineEdit>(name); }
    QComboBox* accountBox() const { return get<QComboBox>(QStringLiteral("cmbTililuettelo")); }
    QRadioButton* option(int i) const { return get<QRadioButton>(QStringLiteral("optTyyppi_%1").arg(i)); }
    QTableWidget* grid() const { return get<QTableWidget>(QStringLiteral("grdViennit")); }
    QListWidget* list() const { return get<QListWidget>(QStringLiteral("lstTositteet")); }
    QString label(const QString& name) const { return get<QLabel>(name)->text(); }
    QString text(const QString& name) const { return edit(name)->text(); }
    QAction* action(const QString& name) const { return get<QAction>(name); }
    void click(const QString& name) const {
        QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton);
        QApplication::processEvents();
    }

    void typeAccount(const QString& typed) const { test::typeAccount(accountBox(), typed); }
    void leaveTo(QWidget* next) const { test::leaveTo(next); }
    void leaveTo(const QString& name) const { test::leaveTo(get<QWidget>(name)); }
    // SQL that the program's own layer does not run (triggers), on a connection of the test's own.
    void rawSql(const char* sql) const {
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(book.path.toUtf8().constData(), &handle), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(handle);
    }
    QStringList listLines() const { return test::listLines(list()); }
    QStringList gridColumn(int c) const {
        QStringList cells;
        for (int r = 0; r < grid()->rowCount(); ++r) {
            cells << grid()->item(r, c)->text();
        }
        return cells;
    }
    QString side() const { return option(0)->isChecked() ? QStringLiteral("D") : QStringLiteral("K"); }
    QString colourOf(const QString& name) const {
        return get<QLabel>(name)->palette().color(QPalette::WindowText).name();
    }
    static db::Currency eur(const char* t) {
        return *db::Currency::fromInvariantText(QString::fromLatin1(t));
    }
    QString money(const char* t) const { return eur(t).toFinnish(2) + QChar(0x00A0) + QStringLiteral("€"); }

    Book book;
    ScriptedPrompts prompts;
    RecordingSystemServices system;
    frmTositteet* window = nullptr;
    qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    qint32 saamiset = book.addAccount(1200, QStringLiteral("Myyntisaamiset"));
    qint32 muut = book.addAccount(1210, QStringLiteral("Muut saamiset"));
    qint32 pankki = book.addAccount(1910, QStringLiteral("Pankkitili"));
    qint32 myynti = book.addAccount(3000, QStringLiteral("Myynti"));
};

TEST_F(OlderVoucherWindow, OpensOnTheFirstVoucherOfTheModeWithItsEntries) {
    const qint32 first = book.addVoucher(1, QDate(2012, 1, 10), QStringLiteral("Vuokra"));
    const qint32 e1 = book.addEntry(first, kassa, QStringLiteral("D"), QStringLiteral("100"));
    book.addEntry(first, 999, QStringLiteral("K"), QStringLiteral("60"));
    book.addVoucher(2, QDate(2012, 2, 2), QStringLiteral("Sähkö"));
    book.addVoucher(1, QDate(2012, 1, 1), QStringLiteral("Avaus"), true);
    book.addVoucher(-1, QDate(2012, 1, 1), QStringLiteral("Pääkirja"));

    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tositteet"));
    EXPECT_EQ(text(QStringLiteral("tTositenumero")), QStringLiteral("1"));
    EXPECT_EQ(text(QStringLiteral("tTositepvm")), QStringLiteral("10.1.2012"));
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Vuokra"));
    EXPECT_EQ(listLines(), (QStringList{QStringLiteral("1 Vuokra"), QStringLiteral("2 Sähkö")}));

    // The grid: a fixed column, the entry source's fields, the key column hidden.
    QStringList headings;
    for (int c = 0; c < grid()->columnCount(); ++c) {
        headings << grid()->horizontalHeaderItem(c)->text();
    }
    EXPECT_EQ(headings,
              (QStringList{QString(), QStringLiteral("Tilinumero"), QStringLiteral("Tilinimi"),
                           QStringLiteral("Tyyppi"), QStringLiteral("Summa"), QStringLiteral("viID")}));
    const int widths[] = {20, 80, 193, 53, 100};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(grid()->columnWidth(c), widths[c]) << c;
    }
    EXPECT_TRUE(grid()->isColumnHidden(5));
    EXPECT_EQ(gridColumn(1), (QStringList{QStringLiteral("1000"), QString()}));
    EXPECT_EQ(gridColumn(3), (QStringList{QStringLiteral("D"), QStringLiteral("K")}));
    // Regression: amounts showed as "100" and "60", not in cents as everywhere else.
    EXPECT_EQ(gridColumn(4), (QStringList{QStringLiteral("100"), QStringLiteral("60")}));
    EXPECT_EQ(grid()->item(0, 3)->textAlignment(), int(Qt::AlignCenter));

    // The first entry is the edited one, and its row is marked.
    EXPECT_EQ(window->currentEntry()->id(), e1);
    EXPECT_EQ(accountBox()->currentText(), QStringLiteral("1000 Kassa"));
    EXPECT_EQ(side(), QStringLiteral("D"));
    EXPECT_EQ(text(QStringLiteral("tSumma")), QStringLiteral("100"));
    EXPECT_EQ(grid()->item(0, 2)->background().color(), grid()->palette().highlight().color());
    EXPECT_EQ(grid()->item(1, 2)->background().color(), grid()->palette().base().color());
    EXPECT_EQ(label(QStringLiteral("lblDebetSumma")), money("100"));
    EXPECT_EQ(label(QStringLiteral("lblKreditSumma")), money("60"));
    EXPECT_EQ(label(QStringLiteral("lblErotus")), money("40"));
    EXPECT_EQ(colourOf(QStringLiteral("lblErotus")), kRed);
    EXPECT_EQ(label(QStringLiteral("lblHalutunTilinSaldo")), QStringLiteral("- -"));
    EXPECT_EQ(accountBox()->itemText(0), QStringLiteral("---"));
    EXPECT_EQ(accountBox()->itemText(2), QStringLiteral("1200 Myyntisaamiset"));

    // Without a check there is nothing to open.
    EXPECT_FALSE(action(QStringLiteral("mTositteidenTarkistus"))->isEnabled());
    for (const char* name :
         {"mTilinPaivasaldot", "mTilienSaldot", "mTilitarkastelu", "mPaivakirja", "mPaakirja", "mTietoja"}) {
        EXPECT_TRUE(action(QString::fromLatin1(name))->isEnabled()) << name;
    }
    EXPECT_EQ(action(QStringLiteral("mViimeinen"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
    EXPECT_EQ(action(QStringLiteral("mUusiVienti"))->shortcut(), QKeySequence(QStringLiteral("Shift+F2")));
    EXPECT_EQ(action(QStringLiteral("mSelaaVienti"))->shortcut(), QKeySequence(QStringLiteral("Shift+F5")));
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(OlderVoucherWindow, TabFollowsTheFocusOrderOfTheWindow) {
    open();
    const QStringList expected{
        "cUusi",        "cTallenna",     "cPoista",       "cSelaa",        "cPeru",           "cSulje",
        "lstTositteet", "tTositenumero", "tTositepvm",    "tTositeSelite", "cmbTililuettelo", "optTyyppi_0",
        "optTyyppi_1",  "tSumma",        "tVientiSelite", "cUusiVienti",   "cUusiTosite",     "cPoistaVienti",
        "cEnsimmäinen", "cEdellinen",    "cSeuraava",     "cViimeinen",    "grdViennit"};
    QStringList chain;
    QWidget* w = get<QWidget>(QStringLiteral("cUusi"));
    do {
        if (expected.contains(w->objectName()) && !chain.contains(w->objectName())) {
            chain << w->objectName();
        }
        w = w->nextInFocusChain();
    } while (w != get<QWidget>(QStringLiteral("cUusi")));
    EXPECT_EQ(chain, expected);
}

TEST_F(OlderVoucherWindow, ANewVoucherAndItsEntriesAreTypedWithTheBalancingEntryProposed) {
    book.addVoucher(4, QDate(2012, 3, 1), QStringLiteral("Edellinen"));
    open();
    click(QStringLiteral("cUusi"));
    EXPECT_EQ(text(QStringLiteral("tTositenumero")), QStringLiteral("5"));
    EXPECT_EQ(text(QStringLiteral("tTositepvm")), QString());
    EXPECT_EQ(QApplication::focusWidget(), edit(QStringLiteral("tTositepvm")));
    EXPECT_EQ(window->Data1().EditMode(), db::EditMode::Add);

    type(edit(QStringLiteral("tTositepvm")), QStringLiteral("5.3.2012"));
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Kassaan"));
    // Into the account box: the description goes to the entry, and a new entry starts.
    leaveTo(accountBox());
    EXPECT_EQ(text(QStringLiteral("tVientiSelite")), QStringLiteral("Kassaan"));
    ASSERT_FALSE(window->currentEntry()->IsEmpty());
    EXPECT_EQ(window->currentEntry()->Tyyppi(), QStringLiteral("D"));
    typeAccount(QStringLiteral("1000"));
    leaveTo(edit(QStringLiteral("tSumma")));
    EXPECT_EQ(accountBox()->currentText(), QStringLiteral("1000 Kassa"));
    type(edit(QStringLiteral("tSumma")), QStringLiteral("100"));
    // Arriving at the new-entry button stores the entry and the voucher.
    leaveTo(QStringLiteral("cUusiVienti"));
    EXPECT_EQ(book.count(QStringLiteral("to"), QStringLiteral("toNumero = 5 AND toSelite = 'Kassaan' AND "
                                                              "toPvm = #3/5/2012#")),
              1);
    EXPECT_EQ(book.count(QStringLiteral("vi")), 1);
    EXPECT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(label(QStringLiteral("lblErotus")), money("100"));
    EXPECT_EQ(colourOf(QStringLiteral("lblErotus")), kRed);

    // The new entry balances the voucher.
    click(QStringLiteral("cUusiVienti"));
    EXPECT_EQ(side(), QStringLiteral("K"));
    EXPECT_EQ(text(QStringLiteral("tSumma")), QStringLiteral("100"));
    EXPECT_EQ(QApplication::focusWidget(), accountBox());
    typeAccount(QStringLiteral("3000"));
    leaveTo(QStringLiteral("cUusiVienti"));
    EXPECT_EQ(
        book.count(QStringLiteral("vi"), QStringLiteral("viTyyppi = 'K' AND viArvo = 100 AND viSelite = "
                                                        "'Kassaan' AND vitlID = %1")
                                             .arg(myynti)),
        1);
    EXPECT_EQ(gridColumn(2), (QStringList{QStringLiteral("Kassa"), QStringLiteral("Myynti")}));
    EXPECT_EQ(label(QStringLiteral("lblDebetSumma")), money("100"));
    EXPECT_EQ(label(QStringLiteral("lblKreditSumma")), money("100"));
    EXPECT_EQ(label(QStringLiteral("lblErotus")), money("0"));
    EXPECT_NE(colourOf(QStringLiteral("lblErotus")), kRed);
    EXPECT_EQ(
        book.count(QStringLiteral("vi"), QStringLiteral("viAvausvienti = True OR viPaatosvienti = True OR "
                                                        "viAutomaatti = True")),
        0);

    // A balanced voucher proposes a debit of 0, which is never stored without an account.
    click(QStringLiteral("cUusiVienti"));
    EXPECT_EQ(side(), QStringLiteral("D"));
    EXPECT_EQ(text(QStringLiteral("tSumma")), QStringLiteral("0"));
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(book.count(QStringLiteral("vi")), 2);
    EXPECT_EQ(book.count(QStringLiteral("to")), 2);
}

TEST_F(OlderVoucherWindow, TheProposedEntryTakesTheSideAndAmountThatBalance) {
    struct Case {
        const char* debit;
        const char* credit;
        const char* side;
        const char* amount;
    };
    const Case cases[] = {{"100", "60", "K", "40"},
                          {"60", "100", "D", "40"},
                          {"10.5", "10", "K", "0,5"},
                          {nullptr, nullptr, "D", "0"}};
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        const qint32 v = book.addVoucher(n, QDate(2012, 1, n));
        if (c.debit) {
            book.addEntry(v, kassa, QStringLiteral("D"), QString::fromLatin1(c.debit));
            book.addEntry(v, myynti, QStringLiteral("K"), QString::fromLatin1(c.credit));
        }
    }
    open();
    for (const Case& c : cases) {
        click(QStringLiteral("cUusiVienti"));
        EXPECT_EQ(side(), QString::fromLatin1(c.side)) << c.debit;
        EXPECT_EQ(text(QStringLiteral("tSumma")), QString::fromLatin1(c.amount)) << c.debit;
        click(QStringLiteral("cSeuraava"));
    }
    // Moving on stores a proposal with an amount, account or not; the zero one is never stored.
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("vitlID = 0")), 3);
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("vitlID = 0 AND viArvo = 0")), 0);
}

TEST_F(OlderVoucherWindow, AfterANewVoucherTheBalancedEntryButtonHandsTheFocusOnOnce) {
    open();
    click(QStringLiteral("cUusi"));
    leaveTo(QStringLiteral("cUusiVienti"));
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("cUusiTosite"));
    leaveTo(QStringLiteral("cUusiVienti"));
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("cUusiVienti"));
}

TEST_F(OlderVoucherWindow, UndoDropsANewVoucherAndPutsBackTypedChanges) {
    const qint32 v = book.addVoucher(3, QDate(2012, 3, 3), QStringLiteral("Tallessa"));
    book.addEntry(v, kassa, QStringLiteral("D"), QStringLiteral("8"));
    open();
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Muutos"));
    type(edit(QStringLiteral("tSumma")), QStringLiteral("80"));
    action(QStringLiteral("mPeru"))->trigger();
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Tallessa"));
    EXPECT_EQ(text(QStringLiteral("tSumma")), QStringLiteral("8"));
    EXPECT_EQ(window->Data1().EditMode(), db::EditMode::None);
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT viArvo FROM vi")).toCurrency(), eur("8"));
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT toSelite FROM to")).toString(), QStringLiteral("Tallessa"));

    click(QStringLiteral("cUusi"));
    EXPECT_EQ(text(QStringLiteral("tTositenumero")), QStringLiteral("4"));
    click(QStringLiteral("cPeru"));
    EXPECT_EQ(book.count(QStringLiteral("to")), 1);
    click(QStringLiteral("cUusi"));
    EXPECT_EQ(text(QStringLiteral("tTositenumero")), QStringLiteral("4"))
        << "the dropped number is offered again";
}

TEST_F(OlderVoucherWindow, DeletingAVoucherAsksThenRemovesItWithItsEntriesAndShowsTheNextLine) {
    const QDate d(2012, 4, 4);
    book.addVoucher(1, d, QStringLiteral("Yksi"));
    const qint32 two = book.addVoucher(2, d, QStringLiteral("Kaksi"));
    book.addEntry(two, kassa, QStringLiteral("D"), QStringLiteral("5"));
    book.addEntry(two, myynti, QStringLiteral("K"), QStringLiteral("5"));
    book.addVoucher(3, d, QStringLiteral("Kolme"));
    open();
    list()->setCurrentRow(1);
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Kaksi"));

    prompts.answerNo();
    click(QStringLiteral("cPoista"));
    EXPECT_EQ(book.count(QStringLiteral("to")), 3);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Poistetaanko näytössä oleva tosite?")});
    EXPECT_EQ(prompts.shown().back().icon, MessageIcon::Question);

    prompts.answerYes();
    click(QStringLiteral("cPoista"));
    EXPECT_EQ(book.count(QStringLiteral("to"), QStringLiteral("toID = %1").arg(two)), 0);
    EXPECT_EQ(book.count(QStringLiteral("vi")), 0);
    EXPECT_EQ(listLines(), (QStringList{QStringLiteral("1 Yksi"), QStringLiteral("3 Kolme")}));
    EXPECT_EQ(list()->currentRow(), 1);
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Kolme"));

    // The last line deleted: the new last line is chosen.
    prompts.answerYes();
    click(QStringLiteral("cPoista"));
    EXPECT_EQ(listLines(), QStringList{QStringLiteral("1 Yksi")});
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Yksi"));
}

// "After Yes, after No and after a run-time error in step 3: `RefreshVoucherList`; `Data2` is
// refreshed". Fault: "Ei" returned without either, so a new voucher stored before the question
// stayed out of the list.
TEST_F(OlderVoucherWindow, AnsweringNoToADeleteShowsTheBookAsStoredAndKeepsRefusedWork) {
    const qint32 v = book.addVoucher(1, QDate(2012, 1, 10), QStringLiteral("Vuokra"));
    book.addEntry(v, kassa, QStringLiteral("D"), QStringLiteral("5"));
    open();
    const QString question = QStringLiteral("Poistetaanko näytössä oleva tosite?");

    // Refused work stores nothing, so nothing is refreshed away: told once, kept as typed.
    const auto before = book.tableRows({QStringLiteral("to"), QStringLiteral("vi")});
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Muutettu"));
    paste(edit(QStringLiteral("tSumma")), QStringLiteral("12x"));
    prompts.answerNo();
    action(QStringLiteral("mPoista"))->trigger();
    EXPECT_EQ(prompts.texts(), (QStringList{NoAmountMessage(QStringLiteral("12x")), question}));
    EXPECT_EQ(text(QStringLiteral("tSumma")), QStringLiteral("12x"));
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Muutettu"));
    EXPECT_EQ(book.tableRows({QStringLiteral("to"), QStringLiteral("vi")}), before);
    click(QStringLiteral("cPeru"));

    // An edited entry is stored, and the grid shows it so.
    type(edit(QStringLiteral("tSumma")), QStringLiteral("7"));
    prompts.clearShown();
    prompts.answerNo();
    click(QStringLiteral("cPoista"));
    EXPECT_EQ(prompts.texts(), QStringList{question});
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("viArvo = 7")), 1);
    EXPECT_EQ(gridColumn(4), QStringList{QStringLiteral("7")});

    // A new voucher, stored before the question, is listed and stays shown.
    click(QStringLiteral("cUusi"));
    type(edit(QStringLiteral("tTositepvm")), QStringLiteral("5.3.2012"));
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Uusi"));
    prompts.answerNo();
    click(QStringLiteral("cPoista"));
    EXPECT_EQ(listLines(), (QStringList{QStringLiteral("1 Vuokra"), QStringLiteral("2 Uusi")}));
    EXPECT_EQ(text(QStringLiteral("tTositenumero")), QStringLiteral("2"));
    EXPECT_EQ(book.count(QStringLiteral("to")), 2);
    EXPECT_EQ(grid()->rowCount(), 0);
}

TEST_F(OlderVoucherWindow, ADeleteThatTheBookRefusesHalfWayKeepsTheVoucherAndAllItsEntries) {
    // Regression: the voucher row went first and its entries after it, each on its own, so a
    // refused entry left the entries of a deleted voucher behind.
    const qint32 key = book.addVoucher(1, QDate(2012, 4, 4), QStringLiteral("Yksi"));
    book.addEntry(key, kassa, QStringLiteral("D"), QStringLiteral("5"));
    book.addEntry(key, myynti, QStringLiteral("K"), QStringLiteral("5"));
    open();
    const std::filesystem::path file = book.path.toStdString();
    const std::string before = test::allTables(file);
    test::failNthWrite(file, "vi", "DELETE", 2);
    prompts.answerYes();
    click(QStringLiteral("cPoista"));
    EXPECT_EQ(test::allTables(file), before);
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Yksi")) << "the view shows the book";
}

TEST_F(OlderVoucherWindow, DeletingAnEntryAsksAndEmptiesTheFieldsWhenNoneIsLeft) {
    const qint32 v = book.addVoucher(1, QDate(2012, 1, 1));
    book.addEntry(v, kassa, QStringLiteral("D"), QStringLiteral("12"));
    open();
    prompts.answerNo();
    click(QStringLiteral("cPoistaVienti"));
    EXPECT_EQ(book.count(QStringLiteral("vi")), 1);
    prompts.answerYes();
    click(QStringLiteral("cPoistaVienti"));
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("Poistetaanko valittuna oleva vienti?"),
                                            QStringLiteral("Poistetaanko valittuna oleva vienti?")}));
    EXPECT_EQ(book.count(QStringLiteral("vi")), 0);
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_EQ(accountBox()->currentText(), QStringLiteral("---"));
    EXPECT_EQ(text(QStringLiteral("tSumma")), QString());

    // A new entry not yet stored leaves the book as it was.
    click(QStringLiteral("cUusiVienti"));
    typeAccount(QStringLiteral("1000"));
    leaveTo(edit(QStringLiteral("tSumma")));
    prompts.answerYes();
    action(QStringLiteral("mPoistaVienti"))->trigger();
    EXPECT_EQ(book.count(QStringLiteral("vi")), 0);
}

TEST_F(OlderVoucherWindow, EachModeShowsItsVouchersAndNumbersAndFlagsWhatItAdds) {
    const QDate d(2012, 5, 5);
    book.addVoucher(1, d, QStringLiteral("Tavallinen"));
    book.addVoucher(2, d, QStringLiteral("Toinen"));
    book.addVoucher(1, d, QStringLiteral("Avaus"), true);
    book.addVoucher(3, d, QStringLiteral("Päätös"), false, true);
    book.addVoucher(-1, d, QStringLiteral("Pääkirja"), true);
    struct Case {
        Mode mode;
        const char* caption;
        QStringList lines;
        const char* number;
        const char* voucherFlags;
        const char* entryFlags;
    };
    const Case cases[] = {
        {Mode::Opening,
         "Tositteet - Avausviennit",
         {QStringLiteral("1 Avaus")},
         "2",
         "toAvaustosite = True AND toPaatostosite = False",
         "viAvausvienti = True AND viPaatosvienti = False"},
        {Mode::Closing,
         "Tositteet - Tilinpäätösviennit",
         {QStringLiteral("3 Päätös")},
         "4",
         "toAvaustosite = False AND toPaatostosite = True",
         "viAvausvienti = False AND viPaatosvienti = True"},
        // Ordinary and closing-entry vouchers share one sequence.
        {Mode::Ordinary,
         "Tositteet",
         {QStringLiteral("1 Tavallinen"), QStringLiteral("2 Toinen")},
         "5",
         "toAvaustosite = False AND toPaatostosite = False",
         "viAvausvienti = False AND viPaatosvienti = False"},
    };
    for (const Case& c : cases) {
        // An open window opened in another mode shows that mode, as its caption says.
        open(c.mode);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(listLines(), c.lines) << c.caption;
        EXPECT_EQ(text(QStringLiteral("tTositeSelite")), c.lines.front().section(QLatin1Char(' '), 1))
            << c.caption;
        click(QStringLiteral("cUusi"));
        EXPECT_EQ(text(QStringLiteral("tTositenumero")), QString::fromLatin1(c.number)) << c.caption;

        type(edit(QStringLiteral("tTositepvm")), QStringLiteral("5.5.2012"));
        type(edit(QStringLiteral("tTositeSelite")), QString::fromUtf8(c.caption));
        leaveTo(accountBox());
        typeAccount(QStringLiteral("1000"));
        leaveTo(edit(QStringLiteral("tSumma")));
        type(edit(QStringLiteral("tSumma")), QStringLiteral("1"));
        click(QStringLiteral("cTallenna"));
        const qint32 key = book.scalar(QStringLiteral("SELECT toID FROM to WHERE toSelite = '%1'")
                                           .arg(QString::fromUtf8(c.caption)))
                               .toLong();
        EXPECT_EQ(book.count(QStringLiteral("to"), QStringLiteral("toID = %1 AND toNumero = %2 AND %3")
                                                       .arg(key)
                                                       .arg(QString::fromLatin1(c.number))
                                                       .arg(QString::fromLatin1(c.voucherFlags))),
                  1)
            << c.caption;
        EXPECT_EQ(
            book.count(QStringLiteral("vi"),
                       QStringLiteral("vitoID = %1 AND %2").arg(key).arg(QString::fromLatin1(c.entryFlags))),
            1)
            << c.caption;
    }
    EXPECT_EQ(WindowRegistry::count(), 1);
}

TEST_F(OlderVoucherWindow, AModeWithoutVouchersShowsNothingAndStartsNoEntry) {
    const qint32 v = book.addVoucher(1, QDate(2012, 1, 1), QStringLiteral("Tavallinen"));
    book.addEntry(v, kassa, QStringLiteral("D"), QStringLiteral("10"));
    Settings().CalcAccountID = kassa;
    open(Mode::Closing);
    EXPECT_EQ(text(QStringLiteral("tTositenumero")), QString());
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QString());
    EXPECT_TRUE(window->currentEntry()->IsEmpty());
    EXPECT_EQ(label(QStringLiteral("lblDebetSumma")), money("0"));
    EXPECT_EQ(label(QStringLiteral("lblErotus")), money("0"));
    // No voucher, so no entry to start; the balance account's balance shows all the same.
    EXPECT_EQ(label(QStringLiteral("lblHalutunTilinSaldo")), money("10"));
    click(QStringLiteral("cUusiVienti"));
    leaveTo(accountBox());
    leaveTo(edit(QStringLiteral("tSumma")));
    EXPECT_TRUE(window->currentEntry()->IsEmpty());
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(book.count(QStringLiteral("vi")), 1);
    EXPECT_EQ(label(QStringLiteral("lblHalutunTilinSaldo")), money("10"));

    for (const char* name : {"cEnsimmäinen", "cEdellinen", "cSeuraava", "cViimeinen"}) {
        click(QString::fromUtf8(name));
    }
    EXPECT_EQ(system.beeps, 4);
    EXPECT_TRUE(prompts.shown().isEmpty());
}

// A text that is no amount, an empty one and a lone "-" included, leaves the entry's amount as it
// was. Fault mended: a text that is no number is told when the box is left and kept for mending,
// and no save stores beside it an amount the box does not show.
TEST_F(OlderVoucherWindow, AnAmountThatIsNoAmountLeavesTheEntrysAmount) {
    const qint32 v = book.addVoucher(1, QDate(2012, 1, 1));
    const qint32 e = book.addEntry(v, kassa, QStringLiteral("D"), QStringLiteral("100"));
    book.addVoucher(2, QDate(2012, 1, 2));
    open();
    QLineEdit* amount = edit(QStringLiteral("tSumma"));
    ASSERT_EQ(amount->text(), QStringLiteral("100"));
    for (const char* typed : {"12x", "1.234,56", "99999999999999999999"}) {
        SCOPED_TRACE(typed);
        const QString refused = QString::fromLatin1(typed);
        prompts.clearShown();
        const int beeps = system.beeps;
        paste(amount, refused);
        EXPECT_EQ(window->currentEntry()->Arvo(), eur("100"));
        leaveTo(edit(QStringLiteral("tVientiSelite")));
        EXPECT_EQ(amount->text(), refused) << "never rewritten";
        QApplication::processEvents();
        EXPECT_EQ(prompts.texts(), QStringList{NoAmountMessage(refused)});
        EXPECT_EQ(system.beeps, beeps + 1);
        EXPECT_EQ(QApplication::focusWidget(), amount);
        // The save is refused once, and the list stays on the voucher shown.
        prompts.clearShown();
        click(QStringLiteral("cTallenna"));
        EXPECT_EQ(prompts.texts(), QStringList{NoAmountMessage(refused)});
        QListWidget* list = this->list();
        leaveTo(amount);
        prompts.clearShown();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QApplication::processEvents();
        EXPECT_EQ(prompts.texts(), QStringList{NoAmountMessage(refused)});
        EXPECT_EQ(text(QStringLiteral("tTositenumero")), QStringLiteral("1"));
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_EQ(list->selectedItems(), QList<QListWidgetItem*>{list->item(0)});
        EXPECT_EQ(book.scalar(QStringLiteral("SELECT viArvo FROM vi WHERE viID = %1").arg(e)).toCurrency(),
                  eur("100"));
        // Ctrl+Z, "Peru", puts the entry's amount back without a word.
        prompts.clearShown();
        QTest::keyClick(amount, Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_TRUE(prompts.texts().isEmpty());
        EXPECT_EQ(amount->text(), QStringLiteral("100"));
    }
    paste(amount, QStringLiteral("1 234,5"));
    EXPECT_EQ(window->currentEntry()->Arvo(), eur("1234.5"));
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(gridColumn(4), QStringList{QStringLiteral("1234,5")});
}

// Fault: an emptied amount box left the entry at the last text that read as an amount, so "150"
// erased key by key stored D 1 with no message, and "-5" erased to "-" stored -5. As the voucher
// window takes a typed amount: "otherwise (empty text, a lone "-") it becomes 0".
TEST_F(OlderVoucherWindow, AnAmountErasedKeyByKeyLeavesTheEntryAtZero) {
    const struct {
        const char* typed;
        int erased;
        const char* left;
    } cases[] = {{"150", 3, ""}, {"-5", 1, "-"}, {"x", 1, ""}, {"150x", 4, ""}, {"-5x", 2, "-"}};
    std::vector<qint32> entries;
    for (int n = 1; n <= int(std::size(cases)); ++n) {
        const qint32 v = book.addVoucher(n, QDate(2012, 1, n));
        entries.push_back(book.addEntry(v, kassa, QStringLiteral("D"), QStringLiteral("100")));
    }
    const qint32 last = book.addVoucher(int(std::size(cases)) + 1, QDate(2012, 2, 1));
    open();
    QLineEdit* amount = edit(QStringLiteral("tSumma"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.typed);
        ASSERT_EQ(window->currentEntry()->id(), entries[i]);
        type(amount, QString::fromLatin1(c.typed));
        for (int k = 0; k < c.erased; ++k) {
            QTest::keyClick(amount, Qt::Key_Backspace);
        }
        ASSERT_EQ(amount->text(), QString::fromLatin1(c.left));
        EXPECT_EQ(window->currentEntry()->Arvo(), db::Currency());
        leaveTo(QStringLiteral("tVientiSelite"));
        click(QStringLiteral("cSeuraava"));
        EXPECT_TRUE(prompts.texts().isEmpty());
        EXPECT_EQ(
            book.scalar(QStringLiteral("SELECT viArvo FROM vi WHERE viID = %1").arg(entries[i])).toCurrency(),
            db::Currency());
    }
    // A new entry without an account, its amount typed and erased: 0 and no account, never stored.
    ASSERT_EQ(text(QStringLiteral("tTositenumero")), QString::number(std::size(cases) + 1));
    click(QStringLiteral("cUusiVienti"));
    type(amount, QStringLiteral("75"));
    QTest::keyClick(amount, Qt::Key_Backspace);
    QTest::keyClick(amount, Qt::Key_Backspace);
    leaveTo(QStringLiteral("tVientiSelite"));
    click(QStringLiteral("cEdellinen"));
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("vitoID = %1").arg(last)), 0);
}

// Fault: with "12x" in the amount a click on the grid told the refusal twice, on leaving the box and
// again when the edits were stored, and took a cell of the clicked row while the edited entry stayed.
TEST_F(OlderVoucherWindow, AClickOnTheGridTellsARefusedAmountOnceAndStaysOnTheEditedEntry) {
    const qint32 v = book.addVoucher(1, QDate(2012, 1, 1));
    const qint32 first = book.addEntry(v, kassa, QStringLiteral("D"), QStringLiteral("100"),
                                       {.description = QStringLiteral("Myynti")});
    const qint32 second = book.addEntry(v, myynti, QStringLiteral("K"), QStringLiteral("100"),
                                        {.description = QStringLiteral("Myynti")});
    const auto stored = [this] { return book.tableRows({QStringLiteral("to"), QStringLiteral("vi")}); };
    const auto before = stored();
    open();
    QLineEdit* amount = edit(QStringLiteral("tSumma"));
    const struct {
        const char* where;
        bool typed; // else pasted, which leaves the entry unchanged
        int row;    // -1: below the rows
    } cases[] = {{"another row", true, 1},
                 {"another row", false, 1},
                 {"the edited entry's row", true, 0},
                 {"below the rows", false, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.where << (c.typed ? ", typed" : ", pasted"));
        ASSERT_EQ(window->currentEntry()->id(), first);
        (c.typed ? type : paste)(amount, QStringLiteral("12x"));
        const int currentRow = grid()->currentRow();
        const QList<QTableWidgetItem*> selected = grid()->selectedItems();
        prompts.clearShown();
        const QPoint at = c.row >= 0 ? grid()->visualItemRect(grid()->item(c.row, 2)).center()
                                     : QPoint(10, grid()->viewport()->height() - 4);
        ASSERT_EQ(grid()->itemAt(at) != nullptr, c.row >= 0);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        EXPECT_EQ(prompts.texts(), QStringList{NoAmountMessage(QStringLiteral("12x"))});
        EXPECT_EQ(window->currentEntry()->id(), first);
        EXPECT_EQ(amount->text(), QStringLiteral("12x"));
        EXPECT_EQ(QApplication::focusWidget(), amount);
        EXPECT_EQ(grid()->currentRow(), currentRow);
        EXPECT_EQ(grid()->selectedItems(), selected);
        EXPECT_EQ(stored(), before);
        click(QStringLiteral("cPeru"));
    }
    // Mended, the amount is stored by the click, and the clicked entry becomes the edited one.
    prompts.clearShown();
    type(amount, QStringLiteral("12"));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                      grid()->visualItemRect(grid()->item(1, 2)).center());
    QApplication::processEvents();
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(window->currentEntry()->id(), second);
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("viID = %1 AND viArvo = 12").arg(first)), 1);

    // A move by the keyboard that the book refuses keeps the grid on the edited entry as well.
    type(amount, QStringLiteral("13"));
    action(QStringLiteral("mSelaaVienti"))->trigger();
    const std::filesystem::path file = book.path.toStdString();
    test::failNthWrite(file, "vi", "UPDATE", 1);
    QTest::keyClick(grid(), Qt::Key_Up);
    QApplication::processEvents();
    test::dropFailures(file);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tietokantavirhe 3000: kirjoitus estetty")});
    EXPECT_EQ(window->currentEntry()->id(), second);
    EXPECT_EQ(window->currentEntry()->Arvo(), eur("13"));
    EXPECT_EQ(grid()->currentRow(), 1);
}

TEST_F(OlderVoucherWindow, ATypedAccountFindsByPrefixOrKeepsTheEntrysAccount) {
    const qint32 v = book.addVoucher(1, QDate(2012, 1, 1));
    book.addEntry(v, kassa, QStringLiteral("D"), QStringLiteral("5"));
    open();
    typeAccount(QStringLiteral("12"));
    leaveTo(edit(QStringLiteral("tSumma")));
    EXPECT_EQ(accountBox()->currentText(), QStringLiteral("1200 Myyntisaamiset"));
    EXPECT_EQ(window->currentEntry()->tlID(), saamiset);

    // A failed search took the last account of the list; the entry keeps its account.
    typeAccount(QStringLiteral("99"));
    leaveTo(edit(QStringLiteral("tSumma")));
    EXPECT_EQ(prompts.messages(MessageIcon::Information),
              QStringList{QStringLiteral("Valitse tili, jolle vienti tehdään.")});
    EXPECT_EQ(system.beeps, 1);
    EXPECT_EQ(accountBox()->currentText(), QStringLiteral("1200 Myyntisaamiset"));
    EXPECT_EQ(window->currentEntry()->tlID(), saamiset);
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("vitlID = %1").arg(saamiset)), 1);
}

// Fault: the program put the focus on the account box without selecting its "---", so a typed
// 1910 landed in front of it as "1910---", which begins no account.
TEST_F(OlderVoucherWindow, AnAccountTypedWhereTheProgramPutsTheFocusReplacesTheBlankItem) {
    const struct {
        const char* how;
        std::function<void()> start;
    } cases[] = {
        {"Uusi vienti", [&] { click(QStringLiteral("cUusiVienti")); }},
        {"its menu item", [&] { action(QStringLiteral("mUusiVienti"))->trigger(); }},
        // The automatic start of a new entry as the focus arrives by Tab.
        {"Tab from the voucher description",
         [&] {
             edit(QStringLiteral("tTositeSelite"))->setFocus(Qt::TabFocusReason);
             QTest::keyClick(edit(QStringLiteral("tTositeSelite")), Qt::Key_Tab);
         }},
        {"a click into the amount",
         [&] { QTest::mouseClick(edit(QStringLiteral("tSumma")), Qt::LeftButton); }},
        // Fault: the click placed its caret after "---" once the entry had selected it.
        {"a click into the account box's text",
         [&] { QTest::mouseClick(accountBox()->lineEdit(), Qt::LeftButton); }},
    };
    // One voucher without entries for each case, and one for the arrow.
    for (int n = 1; n <= int(std::size(cases)) + 1; ++n) {
        book.addVoucher(n, QDate(2012, 1, n));
    }
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(window->currentEntry()->IsEmpty());
        c.start();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), accountBox());
        ASSERT_FALSE(window->currentEntry()->IsEmpty());
        EXPECT_EQ(accountBox()->currentText(), QStringLiteral("---"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1910"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(accountBox()->currentText(), QStringLiteral("1910 Pankkitili"));
        EXPECT_EQ(window->currentEntry()->tlID(), pankki);
        EXPECT_TRUE(prompts.shown().isEmpty());
        EXPECT_EQ(system.beeps, 0);
        // On to the next voucher, which has no entry yet; this one is stored on the way.
        click(QStringLiteral("cSeuraava"));
    }
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("vitlID = %1").arg(pankki)),
              int(std::size(cases)));

    // The arrow, clicked on a voucher without entries, starts the entry and still opens the list;
    // a later click into the text places its caret and selects nothing.
    ASSERT_TRUE(window->currentEntry()->IsEmpty());
    QComboBox* box = accountBox();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    QApplication::processEvents();
    EXPECT_FALSE(window->currentEntry()->IsEmpty());
    EXPECT_TRUE(box->view()->isVisible());
    box->hidePopup();
    QApplication::processEvents();
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(box->lineEdit()->selectedText(), QString());
}

TEST_F(OlderVoucherWindow, TheBalanceAccountShowsEveryStoredEntryOfIt) {
    const QDate d(2012, 6, 1);
    const qint32 v = book.addVoucher(1, d);
    book.addEntry(v, pankki, QStringLiteral("D"), QStringLiteral("100"));
    book.addEntry(book.addVoucher(0, d, {}, true), pankki, QStringLiteral("D"), QStringLiteral("1000"));
    book.addEntry(book.addVoucher(-2, d), pankki, QStringLiteral("K"), QStringLiteral("50"));
    Settings().CalcAccountID = pankki;
    open();
    EXPECT_EQ(label(QStringLiteral("lblHalutunTilinSaldo")), money("1050"));
    // Unsaved typing is not in it until stored.
    type(edit(QStringLiteral("tSumma")), QStringLiteral("300"));
    leaveTo(edit(QStringLiteral("tVientiSelite")));
    EXPECT_EQ(label(QStringLiteral("lblHalutunTilinSaldo")), money("1050"));
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(label(QStringLiteral("lblHalutunTilinSaldo")), money("1250"));
}

// "When `CalcAccountID` is 0: `lblHalutunTilinSaldo` := "- -"; nothing else". Only then: the balance
// "covers every stored entry of that account whose voucher exists, in every mode", so it shows in
// a mode without vouchers as well.
TEST_F(OlderVoucherWindow, TheBalanceLabelShowsDashesOnlyWithoutABalanceAccount) {
    const qint32 v = book.addVoucher(1, QDate(2012, 1, 1), QStringLiteral("Tavallinen"));
    book.addEntry(v, kassa, QStringLiteral("D"), QStringLiteral("10"));
    book.addEntry(v, myynti, QStringLiteral("K"), QStringLiteral("10"));
    const struct {
        bool balanceAccount;
        Mode mode; // closing entries: none in the book
        const char* shown;
    } cases[] = {{false, Mode::Ordinary, nullptr},
                 {false, Mode::Closing, nullptr},
                 {true, Mode::Ordinary, "10"},
                 {true, Mode::Closing, "10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.balanceAccount << " " << int(c.mode));
        Settings().CalcAccountID = c.balanceAccount ? kassa : 0;
        open(c.mode);
        EXPECT_EQ(window->Data1().HasCurrentRecord(), c.mode == Mode::Ordinary);
        EXPECT_EQ(label(QStringLiteral("lblHalutunTilinSaldo")),
                  c.shown ? money(c.shown) : QStringLiteral("- -"));
        WindowRegistry::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(OlderVoucherWindow, TheVoucherFieldsCheckWhatIsTyped) {
    const qint32 v = book.addVoucher(1, QDate(2012, 2, 2), QStringLiteral("Selite"));
    open();
    QLineEdit* date = edit(QStringLiteral("tTositepvm"));
    type(date, QStringLiteral("15.6.2013"));
    leaveTo(QStringLiteral("tTositeSelite"));
    EXPECT_EQ(date->text(), QStringLiteral("15.6.2012"));
    EXPECT_TRUE(prompts.shown().isEmpty());

    type(date, QStringLiteral("15.6.2010"));
    leaveTo(QStringLiteral("tTositeSelite"));
    EXPECT_EQ(date->text(), QStringLiteral("15.6.2010"));
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral(
                  "Tositteen päivämäärän tulee kuulua tilikauteen!\n\nTilikausi: 1.1.2012 - 31.12.2012")});
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), date);
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT toPvm FROM to WHERE toID = %1").arg(v)).toDate(),
              QDate(2010, 6, 15));

    date->setFocus(Qt::TabFocusReason);
    QTest::keyClick(date, Qt::Key_Plus);
    EXPECT_EQ(date->text(), QStringLiteral("16.6.2010"));
    QTest::keyClick(date, Qt::Key_Minus);
    QTest::keyClick(date, Qt::Key_Minus);
    EXPECT_EQ(date->text(), QStringLiteral("14.6.2010"));

    // Text that is no date empties the date, without a word.
    prompts.clearShown();
    const int beeps = system.beeps;
    type(date, QStringLiteral("ei päivä"));
    leaveTo(QStringLiteral("tTositeSelite"));
    EXPECT_EQ(date->text(), QString());
    EXPECT_EQ(system.beeps, beeps);
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), edit(QStringLiteral("tTositeSelite")));
    type(date, QStringLiteral("14.6.2010"));
    type(edit(QStringLiteral("tTositenumero")), QStringLiteral("12b"));
    leaveTo(QStringLiteral("tTositeSelite"));
    EXPECT_EQ(text(QStringLiteral("tTositenumero")), QStringLiteral("1")) << "the stored number back";
    type(edit(QStringLiteral("tTositenumero")), QStringLiteral("7"));
    edit(QStringLiteral("tTositeSelite"))->setFocus(Qt::TabFocusReason);
    edit(QStringLiteral("tTositeSelite"))->selectAll();
    QTest::keyClick(edit(QStringLiteral("tTositeSelite")), Qt::Key_Delete);
    leaveTo(QStringLiteral("tTositenumero"));
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral(" "));
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(book.count(QStringLiteral("to"),
                         QStringLiteral("toNumero = 7 AND toSelite = ' ' AND toPvm = #6/14/2010#")),
              1);
}

// A number by the regional settings is kept and stored as `NzLong` converts it, "a fraction is
// rounded to the nearest whole number, a half to the even neighbour"; any other text beeps and gets
// the voucher's stored number back. Fault: "12,5" and "2001," were cleared and the voucher stored
// without a number.
TEST_F(OlderVoucherWindow, TheNumberKeepsATextThatReadsAsANumberAndStoresItRounded) {
    const qint32 v = book.addVoucher(1, QDate(2012, 2, 2), QStringLiteral("Selite"));
    open();
    QLineEdit* number = edit(QStringLiteral("tTositenumero"));
    const auto stored = [&] {
        return book.rows(QStringLiteral("SELECT toNumero, toSelite FROM to WHERE toID = %1").arg(v));
    };
    const struct {
        const char* typed;
        const char* kept; // after leaving the field; none: the stored number given back
        const char* stored;
    } cases[] = {
        {"12,5", "12,5", "12"},           {"13,5", "13,5", "14"},          {"2001,", "2001,", "2001"},
        {"1 234,51", "1 234,51", "1235"}, {"2147483648", nullptr, "1235"}, {"12b", nullptr, "1235"},
        {"12.5", nullptr, "1235"},        {"-0,4", "-0,4", "0"},           {"-0,6", nullptr, "0"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString description = QStringLiteral("Selite %1").arg(++n);
        const QString before = number->text();
        const int beeps = system.beeps;
        type(number, QString::fromLatin1(c.typed));
        leaveTo(QStringLiteral("tTositeSelite"));
        EXPECT_EQ(number->text(), c.kept ? QString::fromLatin1(c.kept) : before);
        EXPECT_EQ(system.beeps, beeps + (c.kept ? 0 : 1));
        type(edit(QStringLiteral("tTositeSelite")), description);
        click(QStringLiteral("cTallenna"));
        EXPECT_EQ(stored(), (std::vector<QStringList>{{QString::fromLatin1(c.stored), description}}));
        EXPECT_EQ(number->text(), QString::fromLatin1(c.stored));
        EXPECT_TRUE(prompts.texts().isEmpty());
    }

    // Saved straight from the field, the number is converted with the voucher's other edits.
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Vuokra"));
    type(edit(QStringLiteral("tTositepvm")), QStringLiteral("3.3.2012"));
    type(number, QStringLiteral("7,5"));
    action(QStringLiteral("mTallenna"))->trigger();
    EXPECT_EQ(book.rows(QStringLiteral("SELECT toNumero, toSelite, toPvm FROM to WHERE toID = %1").arg(v)),
              (std::vector<QStringList>{
                  {QStringLiteral("8"), QStringLiteral("Vuokra"), QStringLiteral("2012-03-03")}}));
    EXPECT_TRUE(prompts.texts().isEmpty());
}

// A number text that is no voucher number is given back by every save as leaving the field gives
// it back, and the voucher's other edits are stored. Regression: a negative number, or none, was
// stored by whichever command stored the voucher while the text was still in the field ("5b" and
// F3 without even a beep).
TEST_F(OlderVoucherWindow, EverySaveGivesANumberTextLeftInTheFieldTheVouchersNumberBack) {
    const QDate d(2012, 5, 5);
    const qint32 one = book.addVoucher(1, d, QStringLiteral("Yksi"));
    book.addVoucher(2, d, QStringLiteral("Kaksi"));
    const auto key = [this](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        return [k, m] { QTest::keyClick(QApplication::focusWidget(), k, m); };
    };
    const struct {
        const char* how;
        std::function<void()> save;
    } cases[] = {
        {"F3", key(Qt::Key_F3)},
        {"Tallenna", [&] { click(QStringLiteral("cTallenna")); }},
        {"a click in the voucher list",
         [&] {
             QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                               list()->visualItemRect(list()->item(1)).center());
         }},
        {"Seur.", [&] { click(QStringLiteral("cSeuraava")); }},
        {"Ctrl+D", key(Qt::Key_D, Qt::ControlModifier)},
        {"Ctrl+A", key(Qt::Key_A, Qt::ControlModifier)},
        {"Uusi", [&] { click(QStringLiteral("cUusi")); }},
        {"F2", key(Qt::Key_F2)},
        {"Selaa", [&] { click(QStringLiteral("cSelaa")); }},
        {"F5", key(Qt::Key_F5)},
        {"closing the window", [&] { window->close(); }},
        {"the main window's Sulje",
         [] {
             const ProgramEndingScope ending;
             EXPECT_TRUE(CloseOtherWindows({}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        book.database().Execute(QStringLiteral("DELETE FROM to WHERE toNumero > 2"));
        open();
        type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Muutettu"));
        type(edit(QStringLiteral("tTositenumero")), QStringLiteral("-3"));
        const int beeps = system.beeps;
        c.save();
        QApplication::processEvents();
        EXPECT_EQ(system.beeps, beeps + 1);
        EXPECT_EQ(book.rows(QStringLiteral("SELECT toNumero, toSelite FROM to WHERE toID = %1").arg(one)),
                  (std::vector<QStringList>{{QStringLiteral("1"), QStringLiteral("Muutettu")}}));
        EXPECT_EQ(book.count(QStringLiteral("to"), QStringLiteral("toNumero < 0 OR toNumero IS NULL")), 0);
        EXPECT_TRUE(prompts.texts().isEmpty());
        WindowRegistry::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        book.database().Execute(QStringLiteral("UPDATE to SET toSelite = 'Yksi' WHERE toID = %1").arg(one));
    }

    // A new voucher keeps the number it was given.
    book.database().Execute(QStringLiteral("DELETE FROM to WHERE toNumero > 2"));
    open();
    click(QStringLiteral("cUusi"));
    type(edit(QStringLiteral("tTositepvm")), QStringLiteral("6.5.2012"));
    type(edit(QStringLiteral("tTositenumero")), QStringLiteral("abc"));
    leaveTo(QStringLiteral("tTositeSelite"));
    EXPECT_EQ(text(QStringLiteral("tTositenumero")), QStringLiteral("3"));
    type(edit(QStringLiteral("tTositenumero")), QStringLiteral("-1"));
    QTest::keyClick(edit(QStringLiteral("tTositenumero")), Qt::Key_F3);
    EXPECT_EQ(book.rows(QStringLiteral("SELECT toNumero, toPvm FROM to WHERE toNumero > 2")),
              (std::vector<QStringList>{{QStringLiteral("3"), QStringLiteral("2012-05-06")}}));
    EXPECT_EQ(text(QStringLiteral("tTositenumero")), QStringLiteral("3"));
}

// The account box has only the automatic new entry on focus; the amount, the entry description
// and the voucher fields select their text.
TEST_F(OlderVoucherWindow, AClickSelectsTheTextOfTheFieldsButNotOfTheAccountBox) {
    const qint32 v = book.addVoucher(1, QDate(2012, 3, 10), QStringLiteral("Vuokra"));
    book.addEntry(v, kassa, QStringLiteral("D"), QStringLiteral("100"),
                  {.description = QStringLiteral("Vuokra")});
    open();
    ASSERT_FALSE(window->currentEntry()->IsEmpty());
    const struct {
        const char* name;
        bool selects;
    } cases[] = {{"cmbTililuettelo", false}, {"tSumma", true},     {"tVientiSelite", true},
                 {"tTositenumero", true},    {"tTositepvm", true}, {"tTositeSelite", true},
                 {"cmbTililuettelo", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        QLineEdit* box = name.startsWith(QLatin1String("cmb")) ? accountBox()->lineEdit() : edit(name);
        ASSERT_FALSE(box->text().trimmed().isEmpty());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, 4));
        QApplication::processEvents();
        EXPECT_EQ(box->selectedText(), c.selects ? box->text() : QString());
    }
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(OlderVoucherWindow, NavigationStoresTypingAndBeepsAtTheEnds) {
    const QDate d(2012, 5, 5);
    book.addVoucher(-2, d, QStringLiteral("Automaattinen"));
    book.addVoucher(1, d, QStringLiteral("Yksi"));
    book.addVoucher(2, d, QStringLiteral("Kaksi"));
    open();
    click(QStringLiteral("cEdellinen"));
    EXPECT_EQ(system.beeps, 1);
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Yksi"));
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Yksi muutettu"));
    action(QStringLiteral("mSeuraava"))->trigger();
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Kaksi"));
    EXPECT_EQ(book.count(QStringLiteral("to"), QStringLiteral("toSelite = 'Yksi muutettu'")), 1);
    click(QStringLiteral("cSeuraava"));
    EXPECT_EQ(system.beeps, 2);
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Kaksi"));
    Settings().SoundEnabled = false;
    click(QStringLiteral("cSeuraava"));
    EXPECT_EQ(system.beeps, 2) << "the ends beep only when sounds are on";

    // The menu keys win over the text boxes' own.
    edit(QStringLiteral("tTositeSelite"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Yksi muutettu"));
    click(QStringLiteral("cViimeinen"));
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Kaksi"));
    list()->setFocus(Qt::TabFocusReason);
    list()->setCurrentRow(1);
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Kaksi"));
    QTest::keyClick(list(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Yksi muutettu"));
}

TEST_F(OlderVoucherWindow, TheListShowsAVoucherAndIsRefilledByBrowsing) {
    const QDate d(2012, 5, 5);
    book.addVoucher(1, d, QStringLiteral("Yksi"));
    const qint32 two = book.addVoucher(2, d, QStringLiteral("Kaksi"));
    open();
    list()->setCurrentRow(1);
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Kaksi"));

    // A voucher added in the window is listed after browsing.
    click(QStringLiteral("cUusi"));
    type(edit(QStringLiteral("tTositepvm")), QStringLiteral("5.5.2012"));
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Kolme"));
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(list()->count(), 2);
    click(QStringLiteral("cSelaa"));
    QApplication::processEvents();
    EXPECT_EQ(listLines(),
              (QStringList{QStringLiteral("1 Yksi"), QStringLiteral("2 Kaksi"), QStringLiteral("3 Kolme")}));
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Yksi"));

    // A line whose voucher is gone refills the list.
    book.database().Execute(QStringLiteral("DELETE FROM to WHERE toID = %1").arg(two));
    list()->setCurrentRow(1);
    EXPECT_EQ(listLines(), (QStringList{QStringLiteral("1 Yksi"), QStringLiteral("3 Kolme")}));
}

TEST_F(OlderVoucherWindow, TheSideFollowsTheOptionsAndTheKeypadDigits) {
    const qint32 v = book.addVoucher(1, QDate(2012, 1, 1));
    book.addEntry(v, kassa, QStringLiteral("D"), QStringLiteral("5"));
    open();
    QRadioButton* debit = option(0);
    debit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(debit, Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(side(), QStringLiteral("K"));
    EXPECT_EQ(window->currentEntry()->Tyyppi(), QStringLiteral("K"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_0, Qt::KeypadModifier);
    EXPECT_EQ(window->currentEntry()->Tyyppi(), QStringLiteral("D"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
    EXPECT_EQ(window->currentEntry()->Tyyppi(), QStringLiteral("D"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), edit(QStringLiteral("tSumma")));
    option(1)->click();
    EXPECT_EQ(window->currentEntry()->Tyyppi(), QStringLiteral("K"));
}

// Keys as a user presses them, on the widget that has the focus.
namespace {
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QApplication::processEvents();
}
} // namespace

// Regression: after an entry on "Kredit", Tab from the account box reached "Kredit" although the
// next entry showed "Debet", and a Space stored it as a credit: Qt keeps the button that had the
// focus last as the group's stop in the focus order, not the one chosen.
TEST_F(OlderVoucherWindow, TabFromTheAccountBoxReachesTheChosenSideAndSpaceKeepsIt) {
    book.addVoucher(1, QDate(2012, 1, 1), QStringLiteral("Myynti"));
    open();
    // The first entry, on "Kredit" by the keyboard: Tab to the side, an arrow to "Kredit".
    typeAccount(QStringLiteral("3000"));
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), option(0));
    press(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), option(1));
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), edit(QStringLiteral("tSumma")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("100"));
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("cUusiVienti"));
    // The next entry balances it on "Debet".
    press(Qt::Key_Space);
    ASSERT_EQ(QApplication::focusWidget(), accountBox());
    EXPECT_EQ(side(), QStringLiteral("D"));
    QTest::keyClicks(accountBox()->lineEdit(), QStringLiteral("1910"));
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), option(0));
    press(Qt::Key_Space);
    EXPECT_EQ(side(), QStringLiteral("D"));
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("cUusiVienti"));
    EXPECT_EQ(
        book.rows(QStringLiteral("SELECT vitlID, viTyyppi, viArvo FROM vi ORDER BY viID")),
        (std::vector<QStringList>{{QString::number(myynti), QStringLiteral("K"), QStringLiteral("100")},
                                  {QString::number(pankki), QStringLiteral("D"), QStringLiteral("100")}}));
}

// Whichever button had the focus last, Tab from the account box and Shift+Tab from the amount reach
// the side of the entry shown, and a Space there keeps it.
TEST_F(OlderVoucherWindow, TabAndShiftTabEnterTheSideButtonsAtTheChosenSide) {
    const qint32 v = book.addVoucher(1, QDate(2012, 1, 1));
    const qint32 debit = book.addEntry(v, kassa, QStringLiteral("D"), QStringLiteral("5"));
    const qint32 credit = book.addEntry(v, myynti, QStringLiteral("K"), QStringLiteral("5"));
    open();
    const auto showEntry = [&](int row) {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                          grid()->visualItemRect(grid()->item(row, 2)).center());
        QApplication::processEvents();
    };
    struct Case {
        int row;
        qint32 entry;
        int lastFocused; // the button that had the focus before the entry was shown
        bool backwards;
    };
    const Case cases[] = {
        {1, credit, 0, false}, {1, credit, 0, true}, {0, debit, 1, false}, {0, debit, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << (c.backwards ? " Shift+Tab" : " Tab"));
        option(c.lastFocused)->setFocus(Qt::OtherFocusReason);
        showEntry(c.row);
        ASSERT_EQ(window->currentEntry()->id(), c.entry);
        const QString shownSide = c.entry == debit ? QStringLiteral("D") : QStringLiteral("K");
        EXPECT_EQ(side(), shownSide);
        if (c.backwards) {
            edit(QStringLiteral("tSumma"))->setFocus(Qt::MouseFocusReason);
            press(Qt::Key_Tab, Qt::ShiftModifier);
        } else {
            accountBox()->setFocus(Qt::MouseFocusReason);
            press(Qt::Key_Tab);
        }
        EXPECT_EQ(QApplication::focusWidget(), option(c.entry == debit ? 0 : 1));
        press(Qt::Key_Space);
        EXPECT_EQ(side(), shownSide);
        EXPECT_EQ(window->currentEntry()->Tyyppi(), shownSide);
    }
    EXPECT_EQ(book.rows(QStringLiteral("SELECT viID, viTyyppi FROM vi ORDER BY viID")),
              (std::vector<QStringList>{{QString::number(debit), QStringLiteral("D")},
                                        {QString::number(credit), QStringLiteral("K")}}));
}

// A keypad digit and every arrow switch the side and take the focus along, so that a Space after
// them keeps the side they chose. Regression: after a keypad digit the focus stayed on the other
// button, and a Space there chose it back.
TEST_F(OlderVoucherWindow, AKeypadDigitOrAnArrowTakesTheFocusToTheSideItChooses) {
    const qint32 v = book.addVoucher(1, QDate(2012, 1, 1));
    const qint32 entry = book.addEntry(v, kassa, QStringLiteral("D"), QStringLiteral("5"));
    open();
    accountBox()->setFocus(Qt::MouseFocusReason);
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), option(0));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* side;
    } keys[] = {{Qt::Key_5, Qt::KeypadModifier, "K"}, {Qt::Key_0, Qt::KeypadModifier, "D"},
                {Qt::Key_Right, Qt::NoModifier, "K"}, {Qt::Key_Right, Qt::NoModifier, "D"},
                {Qt::Key_Down, Qt::NoModifier, "K"},  {Qt::Key_Up, Qt::NoModifier, "D"},
                {Qt::Key_Left, Qt::NoModifier, "K"},  {Qt::Key_9, Qt::KeypadModifier, "D"},
                {Qt::Key_9, Qt::NoModifier, "D"}};
    for (const auto& k : keys) {
        SCOPED_TRACE(testing::Message() << k.key << " " << k.side);
        press(k.key, k.modifiers);
        const QString chosen = QString::fromLatin1(k.side);
        EXPECT_EQ(side(), chosen);
        EXPECT_EQ(QApplication::focusWidget(), option(chosen == QLatin1String("D") ? 0 : 1));
        press(Qt::Key_Space);
        EXPECT_EQ(side(), chosen);
        EXPECT_EQ(window->currentEntry()->Tyyppi(), chosen);
    }
    press(Qt::Key_3, Qt::KeypadModifier);
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), edit(QStringLiteral("tSumma")));
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), option(1));
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT viTyyppi FROM vi WHERE viID = ?"), {entry}).toString(),
              QStringLiteral("K"));
}

// The focus arriving at a side button with no entry chosen starts a new entry in the account box,
// and Tab from there reaches the side the entry shows.
TEST_F(OlderVoucherWindow, ASideButtonThatStartsANewEntrySendsTheFocusToTheAccountBox) {
    book.addVoucher(1, QDate(2012, 1, 1));
    open();
    ASSERT_TRUE(window->currentEntry()->IsEmpty());
    QTest::mouseClick(option(1), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_FALSE(window->currentEntry()->IsEmpty());
    EXPECT_EQ(QApplication::focusWidget(), accountBox());
    EXPECT_EQ(side(), QStringLiteral("K")) << "the side clicked";
    EXPECT_EQ(window->currentEntry()->Tyyppi(), QStringLiteral("K"));
    QTest::keyClicks(accountBox()->lineEdit(), QStringLiteral("1000"));
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), option(1));
    press(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(book.rows(QStringLiteral("SELECT vitlID, viTyyppi, viArvo FROM vi")),
              (std::vector<QStringList>{{QString::number(kassa), QStringLiteral("K"), QStringLiteral("7")}}));
}

TEST_F(OlderVoucherWindow, ArrivingAtTheNewEntryButtonStoresAndTheFirstEntryIsEditedAgain) {
    const qint32 v = book.addVoucher(1, QDate(2012, 1, 1));
    const qint32 first = book.addEntry(v, kassa, QStringLiteral("D"), QStringLiteral("5"));
    const qint32 second = book.addEntry(v, myynti, QStringLiteral("K"), QStringLiteral("5"));
    open();
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                      grid()->visualItemRect(grid()->item(1, 2)).center());
    EXPECT_EQ(window->currentEntry()->id(), second);
    EXPECT_EQ(grid()->item(1, 2)->background().color(), grid()->palette().highlight().color());
    type(edit(QStringLiteral("tSumma")), QStringLiteral("7"));
    type(edit(QStringLiteral("tVientiSelite")), QStringLiteral("Myyntiä"));
    leaveTo(QStringLiteral("cUusiVienti"));
    EXPECT_EQ(book.count(QStringLiteral("vi"),
                         QStringLiteral("viID = %1 AND viArvo = 7 AND viSelite = 'Myyntiä'").arg(second)),
              1);
    EXPECT_EQ(window->currentEntry()->id(), first);
    EXPECT_EQ(gridColumn(4), (QStringList{QStringLiteral("5"), QStringLiteral("7")}));
    EXPECT_EQ(label(QStringLiteral("lblErotus")), money("-2"));
}

TEST_F(OlderVoucherWindow, ClosingStoresTheTypedVoucherAndTheEditedEntry) {
    const qint32 v = book.addVoucher(1, QDate(2012, 1, 1), QStringLiteral("Ennen"));
    book.addEntry(v, kassa, QStringLiteral("D"), QStringLiteral("5"));
    open();
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Jälkeen"));
    type(edit(QStringLiteral("tSumma")), QStringLiteral("6"));
    click(QStringLiteral("cSulje"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowRegistry::count(), 0);
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT toSelite FROM to")).toString(), QStringLiteral("Jälkeen"));
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT viArvo FROM vi")).toCurrency(), eur("6"));
}

TEST_F(OlderVoucherWindow, WithoutABookTheWindowTellsWhyAndStaysClosed) {
    Settings().DatabasePath = QStringLiteral("unknown");
    frmTositteet::Open(Mode::Ordinary);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tarkista tietokanta asetukset asetusikkunasta!")});
    EXPECT_EQ(WindowRegistry::count(), 0);
}

TEST_F(OlderVoucherWindow, AFailedStoreIsToldNotPassedOverInSilence) {
    const qint32 v = book.addVoucher(1, QDate(2012, 1, 1), QStringLiteral("Ennen"));
    open();
    // The book refuses new entries and changed vouchers, as a full disk would.
    rawSql("CREATE TRIGGER kielto_vi BEFORE INSERT ON vi BEGIN SELECT RAISE(ABORT, 'levy täynnä'); END;"
           "CREATE TRIGGER kielto_to BEFORE UPDATE ON \"to\" BEGIN SELECT RAISE(ABORT, 'levy täynnä'); END;");
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Jälkeen"));
    click(QStringLiteral("cUusiVienti"));
    typeAccount(QStringLiteral("1000"));
    leaveTo(edit(QStringLiteral("tSumma")));
    type(edit(QStringLiteral("tSumma")), QStringLiteral("5"));
    prompts.clearShown();
    click(QStringLiteral("cTallenna"));
    // Told once: the entry and the voucher fail together and both stay as typed.
    EXPECT_EQ(prompts.messages(MessageIcon::Information),
              QStringList{QStringLiteral("Tietokantavirhe 3000: levy täynnä")});
    EXPECT_EQ(book.count(QStringLiteral("vi")), 0);
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT toSelite FROM to WHERE toID = %1").arg(v)).toString(),
              QStringLiteral("Ennen"));
    // Nothing pending, nothing to tell.
    rawSql("DROP TRIGGER kielto_vi; DROP TRIGGER kielto_to;");
    click(QStringLiteral("cPeru"));
    prompts.clearShown();
    click(QStringLiteral("cTallenna"));
    EXPECT_TRUE(prompts.shown().isEmpty());
}

// Fault: the program's end kept the window open without a word on what to do with work the book
// refused; now it asks, and "Kyllä" lets the work go and the window close.
TEST_F(OlderVoucherWindow, TheProgramEndingAsksBeforeRefusedWorkIsLost) {
    const qint32 v = book.addVoucher(1, QDate(2012, 1, 1), QStringLiteral("Ennen"));
    open();
    rawSql("CREATE TRIGGER kielto_vi BEFORE INSERT ON vi BEGIN SELECT RAISE(ABORT, 'levy täynnä'); END;"
           "CREATE TRIGGER kielto_to BEFORE UPDATE ON \"to\" BEGIN SELECT RAISE(ABORT, 'levy täynnä'); END;");
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Jälkeen"));
    click(QStringLiteral("cUusiVienti"));
    typeAccount(QStringLiteral("1000"));
    leaveTo(edit(QStringLiteral("tSumma")));
    type(edit(QStringLiteral("tSumma")), QStringLiteral("5"));
    const QString failure = QStringLiteral("Tietokantavirhe 3000: levy täynnä");
    const QString question = QStringLiteral(
        "Muutoksia ei voitu tallentaa.\n\nSuljetaanko silti? Tallentamattomat muutokset menetetään.");
    prompts.clearShown();
    {
        const ProgramEndingScope ending;
        prompts.answerNo();
        EXPECT_FALSE(CloseOtherWindows({}));
        EXPECT_EQ(prompts.texts(), (QStringList{failure, question}));
        EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Jälkeen"));
        prompts.clearShown();
        prompts.answerYes();
        EXPECT_TRUE(CloseOtherWindows({}));
        EXPECT_EQ(prompts.texts(), (QStringList{failure, question}));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(WindowRegistry::count(), 0);
    EXPECT_EQ(prompts.texts(), (QStringList{failure, question})) << "nothing tried again on the way out";
    EXPECT_EQ(book.count(QStringLiteral("vi")), 0);
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT toSelite FROM to WHERE toID = %1").arg(v)).toString(),
              QStringLiteral("Ennen"));
    rawSql("DROP TRIGGER kielto_vi; DROP TRIGGER kielto_to;");
}

TEST_F(OlderVoucherWindow, TheFirstActivationOffersTheVoucherCheckOnce) {
    int opened = 0;
    frmTositteet::SetVoucherCheck({[] { return qsizetype(2); }, [&opened] { ++opened; }});
    prompts.answerYes();
    open();
    QApplication::processEvents();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral(
                                   "Tositteissa puutteita, haluatko avata tositteiden tarkistusikkunan?")});
    EXPECT_EQ(prompts.shown().front().icon, MessageIcon::None);
    EXPECT_EQ(opened, 1);
    window->activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(prompts.texts().size(), 1) << "only at the first activation";
    action(QStringLiteral("mTositteidenTarkistus"))->trigger();
    EXPECT_EQ(opened, 2);

    // Nothing found asks nothing.
    frmTositteet::SetVoucherCheck({[] { return qsizetype(0); }, [&opened] { ++opened; }});
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    open();
    QApplication::processEvents();
    EXPECT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(opened, 2);
}

// Regression: on a book that can only be read the check's removals failed and the failure went
// only to the log, so the window opened as if the vouchers had no shortcomings; a lock of another
// program got the start-up's text, which bids to start the program again.
TEST_F(OlderVoucherWindow, TheFirstActivationSaysWhyTheVoucherCheckCouldNotRun) {
    frmTositteet::SetVoucherCheck(ProgramVoucherCheck());
    const qint32 v = book.addVoucher(1, QDate(2012, 1, 1), QStringLiteral("Vinossa"));
    book.addEntry(v, kassa, QStringLiteral("D"), QStringLiteral("10"));
    for (const test::CheckHindrance& c : test::VoucherCheckHindrances(book)) {
        SCOPED_TRACE(c.name);
        SharedDBC().SuljeDB();
        const auto lift = c.hinder();
        prompts.clearShown();
        open();
        QApplication::processEvents();
        window->activateWindow();
        QApplication::processEvents();
        EXPECT_EQ(prompts.texts(), QStringList{c.told}) << "told once, and no question";
        lift();
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

TEST_F(OlderVoucherWindow, TheProgramsCheckFindsAnUnbalancedVoucher) {
    frmTositteet::SetVoucherCheck({[] { return CountVoucherFindings(); }, [] {}});
    const qint32 v = book.addVoucher(1, QDate(2012, 1, 1), QStringLiteral("Vinossa"));
    book.addEntry(v, kassa, QStringLiteral("D"), QStringLiteral("10"));
    prompts.answerNo();
    open();
    QApplication::processEvents();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral(
                                   "Tositteissa puutteita, haluatko avata tositteiden tarkistusikkunan?")});
}

} // namespace

// Fault: a date that was no date emptied the field without a word.
// Fault: an amount with more than two decimals was stored so, while every sum shows cents.
// Fault: a stored 12,345 was shown as 12,35 and read back from the box, so that merely showing
// the entry changed it, which its release then stored.
TEST_F(OlderVoucherWindow, ShowingAndPassingThroughTheAmountNeverChangesIt) {
    const qint32 v = book.addVoucher(1, QDate(2012, 1, 1), QStringLiteral("Neljä desimaalia"));
    book.addEntry(v, kassa, QStringLiteral("D"), QStringLiteral("12.345"));
    book.addEntry(v, pankki, QStringLiteral("K"), QStringLiteral("-0.0001"));
    book.addVoucher(2, QDate(2012, 1, 2), QStringLiteral("Toinen"));
    const auto stored = [this] { return book.tableRows({QStringLiteral("to"), QStringLiteral("vi")}); };
    const auto before = stored();
    ASSERT_EQ(before[1].size(), 2u) << "the rows compared are there";
    open();
    EXPECT_EQ(gridColumn(4), (QStringList{QStringLiteral("12,345"), QStringLiteral("-0,0001")}));
    for (const char* step : {"cSeuraava", "cEdellinen"}) {
        click(QString::fromUtf8(step));
    }
    for (int row = 1; row >= 0; --row) {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                          grid()->visualItemRect(grid()->item(row, 2)).center());
        for (const char* field : {"cmbTililuettelo", "tSumma", "tVientiSelite"}) {
            leaveTo(get<QWidget>(QString::fromLatin1(field)));
        }
    }
    EXPECT_EQ(text(QStringLiteral("tSumma")), QStringLiteral("12,345"));
    click(QStringLiteral("cSulje"));
    EXPECT_EQ(stored(), before);
}

// An amount is taken as typed, to four decimals: 0,001 is stored as 0,001.
TEST_F(OlderVoucherWindow, ATypedAmountIsStoredToFourDecimals) {
    book.addVoucher(4, QDate(2012, 3, 1), QStringLiteral("Edellinen"));
    open();
    click(QStringLiteral("cUusi"));
    type(edit(QStringLiteral("tTositepvm")), QStringLiteral("5.3.2012"));
    leaveTo(accountBox());
    typeAccount(QStringLiteral("1000"));
    leaveTo(edit(QStringLiteral("tSumma")));
    type(edit(QStringLiteral("tSumma")), QStringLiteral("0,001"));
    leaveTo(QStringLiteral("tVientiSelite"));
    EXPECT_EQ(text(QStringLiteral("tSumma")), QStringLiteral("0,001"));
    leaveTo(QStringLiteral("cUusiVienti"));
    EXPECT_EQ(book.rows(QStringLiteral("SELECT viArvo FROM vi")),
              std::vector<QStringList>{{QStringLiteral("0.001")}});
}

// Fault: typed here, 10 000 000 000 000,0001 was stored as 10 000 000 000 000: an amount that is not
// whole is stored as a binary REAL. Each typed amount is stored as its text converted to Currency,
// or refused as too large before anything is stored; the journal's totals of them are exact.
TEST_F(OlderVoucherWindow, EveryTypedAmountIsStoredAsTypedOrRefusedAsTooLarge) {
    book.addVoucher(1, QDate(2012, 3, 1), QStringLiteral("Suuret"));
    open();
    db::Currency debits;
    db::Currency credits;
    std::vector<QStringList> stored;
    for (const test::LimitAmount& c : test::AmountsAtTheLimits()) {
        SCOPED_TRACE(c.typed);
        click(QStringLiteral("cUusiVienti"));
        ASSERT_TRUE(prompts.texts().isEmpty());
        typeAccount(QStringLiteral("1000"));
        leaveTo(edit(QStringLiteral("tSumma")));
        type(edit(QStringLiteral("tSumma")), QString::fromLatin1(c.typed));
        leaveTo(QStringLiteral("tVientiSelite"));
        QApplication::processEvents();
        EXPECT_EQ(text(QStringLiteral("tSumma")), QString::fromLatin1(c.typed)) << "never rewritten";
        if (c.taken) {
            const db::Currency amount = test::TakenAmount(c);
            EXPECT_TRUE(prompts.texts().isEmpty());
            EXPECT_EQ(window->currentEntry()->Arvo(), amount);
            const QString side = window->currentEntry()->Tyyppi();
            (side == QStringLiteral("D") ? debits : credits) += amount;
            stored.push_back({side, amount.toInvariantText()});
            click(QStringLiteral("cTallenna"));
            EXPECT_TRUE(prompts.texts().isEmpty());
            continue;
        }
        const QStringList refused{test::TooLargeAmountMessage(c.typed)};
        EXPECT_EQ(prompts.texts(), refused);
        EXPECT_EQ(QApplication::focusWidget(), edit(QStringLiteral("tSumma")));
        prompts.clearShown();
        click(QStringLiteral("cTallenna"));
        EXPECT_EQ(prompts.texts(), refused) << "the save is refused";
        prompts.clearShown();
        click(QStringLiteral("cPeru"));
        EXPECT_TRUE(prompts.texts().isEmpty());
    }
    click(QStringLiteral("cTallenna"));
    EXPECT_TRUE(prompts.texts().isEmpty());
    std::sort(stored.begin(), stored.end());
    auto inBook = book.rows(QStringLiteral("SELECT viTyyppi, viArvo FROM vi"));
    std::sort(inBook.begin(), inBook.end());
    EXPECT_EQ(inBook, stored);
    db::Database database = book.database();
    const JournalFigures figures =
        ComputeJournalFigures(database, QDate(2012, 1, 1), QDate(2012, 12, 31), ReportMode::Ordinary);
    EXPECT_EQ(figures.DebetSumma, debits);
    EXPECT_EQ(figures.KreditSumma, credits);
}

// Fault: the shown entry was stored through the shared connection and the voucher through the
// view's own, one after the other, so a failure between them left the two apart.
TEST_F(OlderVoucherWindow, ASaveThatTheBookRefusesHalfWayIsToldAndStoresNothingUntilItSucceeds) {
    const qint32 stored = book.addVoucher(1, QDate(2012, 1, 10), QStringLiteral("Ennen"));
    book.addEntry(stored, kassa, QStringLiteral("D"), QStringLiteral("5"));
    const std::filesystem::path file = book.path.toStdString();
    struct Case {
        const char* how;   // the command that stores
        bool newVoucher;   // a voucher being added, else the stored one edited
        const char* table; // the write refused: the voucher's, after the entry's went in
        const char* operation;
    };
    const Case cases[] = {{"cTallenna", false, "to", "UPDATE"}, {"cTallenna", true, "to", "INSERT"},
                          {"cSeuraava", false, "to", "UPDATE"}, {"cUusi", true, "to", "INSERT"},
                          {"cSulje", false, "to", "UPDATE"},    {"cTallenna", true, "vi", "INSERT"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + c.table + " " + c.operation);
        open();
        if (c.newVoucher) {
            click(QStringLiteral("cUusi"));
            type(edit(QStringLiteral("tTositepvm")), QStringLiteral("5.3.2012"));
        }
        action(QStringLiteral("mUusiVienti"))->trigger();
        typeAccount(QStringLiteral("3000"));
        leaveTo(edit(QStringLiteral("tSumma")));
        type(edit(QStringLiteral("tSumma")), QStringLiteral("7"));
        type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Muutettu"));
        leaveTo(edit(QStringLiteral("tVientiSelite")));
        const std::string before = test::allTables(file);
        test::failNthWrite(file, c.table, c.operation, 1);
        prompts.clearShown();
        click(QString::fromUtf8(c.how));
        QApplication::processEvents();
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Tietokantavirhe 3000: kirjoitus estetty")});
        EXPECT_EQ(test::allTables(file), before);
        EXPECT_EQ(WindowRegistry::count(), 1) << "the window stays with the typed work";
        EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Muutettu"));
        EXPECT_EQ(window->currentEntry()->Arvo(), eur("7"));

        test::dropFailures(file);
        prompts.clearShown();
        click(QStringLiteral("cTallenna"));
        EXPECT_TRUE(prompts.shown().isEmpty());
        const qint32 key =
            book.scalar(QStringLiteral("SELECT toID FROM to WHERE toSelite = 'Muutettu'")).toLong();
        EXPECT_EQ(
            book.count(QStringLiteral("vi"),
                       QStringLiteral("vitoID = %1 AND vitlID = %2 AND viArvo = 7").arg(key).arg(myynti)),
            1);
        // The next case starts from the book as it was.
        WindowRegistry::closeAll();
        book.database().Execute(QStringLiteral("DELETE FROM vi WHERE vitlID = %1").arg(myynti));
        book.database().Execute(QStringLiteral("DELETE FROM to WHERE toID <> %1").arg(stored));
        book.database().Execute(QStringLiteral("UPDATE to SET toSelite = 'Ennen'"));
    }
}

// Saving asks for no date: a voucher whose date is no date, or was never typed, is stored without
// one by every step that stores it, and the voucher check names it.
TEST_F(OlderVoucherWindow, AVoucherWithoutADateIsStoredBySaveMoveAndClose) {
    book.addVoucher(1, QDate(2012, 1, 10), QStringLiteral("Vuokra"));
    open();
    click(QStringLiteral("cUusi"));
    type(edit(QStringLiteral("tTositepvm")), QStringLiteral("31.2.2012"));
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Päivätön"));
    EXPECT_EQ(text(QStringLiteral("tTositepvm")), QString());
    leaveTo(accountBox());
    typeAccount(QStringLiteral("1000"));
    leaveTo(edit(QStringLiteral("tSumma")));
    type(edit(QStringLiteral("tSumma")), QStringLiteral("12"));
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(book.count(QStringLiteral("to"),
                         QStringLiteral("toNumero = 2 AND toSelite = 'Päivätön' AND toPvm IS NULL")),
              1);
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("viArvo = 12 AND vitlID = %1").arg(kassa)), 1);

    // A stored voucher whose date is emptied is stored so by a move, and by closing.
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Siirto"));
    click(QStringLiteral("cEnsimmäinen"));
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Vuokra"));
    EXPECT_EQ(book.count(QStringLiteral("to"), QStringLiteral("toSelite = 'Siirto' AND toPvm IS NULL")), 1);
    edit(QStringLiteral("tTositepvm"))->setFocus(Qt::TabFocusReason);
    edit(QStringLiteral("tTositepvm"))->selectAll();
    QTest::keyClick(edit(QStringLiteral("tTositepvm")), Qt::Key_Delete);
    leaveTo(edit(QStringLiteral("tTositeSelite")));
    click(QStringLiteral("cSulje"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowRegistry::count(), 0);
    EXPECT_EQ(book.count(QStringLiteral("to"), QStringLiteral("toPvm IS NULL")), 2);
    EXPECT_TRUE(prompts.texts().isEmpty());
    int dateFindings = 0;
    for (const cTositeTarkistusVirhe& finding : cTositeTarkistus().TarkistaTositteet()) {
        dateFindings += finding.VirheTeksti.endsWith(QStringLiteral("päivä ei kuulu tilikauteen."));
    }
    EXPECT_EQ(dateFindings, 2);
}

// A new voucher has no date and no description until they are typed, and is stored by the next
// step that stores the current record.
TEST_F(OlderVoucherWindow, ANewVoucherIsStoredByTheNextStepThatStoresTheRecord) {
    book.addVoucher(1, QDate(2012, 1, 10), QStringLiteral("Vuokra"));
    open();
    struct Case {
        const char* how;
        std::function<void()> step;
        bool beginsAnother = false;
    };
    const Case cases[] = {
        {"save", [&] { click(QStringLiteral("cTallenna")); }},
        {"a further new voucher", [&] { click(QStringLiteral("cUusi")); }, true},
        {"a move", [&] { click(QStringLiteral("cEnsimmäinen")); }},
        {"a list click", [&] { list()->setCurrentRow(0); }},
        {"closing", [&] { click(QStringLiteral("cSulje")); }},
    };
    qint32 number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        list()->setCurrentRow(-1);
        click(QStringLiteral("cUusi"));
        ++number;
        EXPECT_EQ(text(QStringLiteral("tTositenumero")), QString::number(number));
        c.step();
        EXPECT_EQ(book.count(QStringLiteral("to"), QStringLiteral("toNumero = %1 AND toPvm IS NULL AND "
                                                                  "toAvaustosite = False AND "
                                                                  "toPaatostosite = False")
                                                       .arg(number)),
                  1);
        number += c.beginsAnother ? 1 : 0;
    }
    EXPECT_EQ(book.count(QStringLiteral("to")), 7) << "two \"Uusi\" in a row stored two vouchers";
    EXPECT_TRUE(prompts.texts().isEmpty());
}

// One past the largest voucher number is refused on every road to a new voucher, after the voucher
// shown was stored, and that voucher stays shown. Regression: "Uusi" numbered the new voucher
// -2147483648, and the next "Pääkirja" deleted it with its entries; the next number was the largest
// plus one in 32 bits, unchecked.
TEST_F(OlderVoucherWindow, ANewVoucherPastTheLargestNumberIsRefusedAndTheVoucherStoredFirstStaysShown) {
    const qint32 shown = book.addVoucher(5, QDate(2012, 3, 1), QStringLiteral("Vuokra"));
    book.addEntry(shown, kassa, QStringLiteral("D"), QStringLiteral("10"));
    open();
    type(edit(QStringLiteral("tTositenumero")), QStringLiteral("2147483647"));
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Kuitti 77"));
    struct Road {
        const char* name;
        std::function<void()> take;
    };
    const Road roads[] = {
        {"Uusi", [&] { click(QStringLiteral("cUusi")); }},
        {"Uusi tosite", [&] { click(QStringLiteral("cUusiTosite")); }},
        {"F2",
         [&] {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
             QApplication::processEvents();
         }},
    };
    const std::vector<QStringList> stored{
        {QString::number(shown), QStringLiteral("2147483647"), QStringLiteral("Kuitti 77")}};
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        prompts.clearShown();
        road.take();
        EXPECT_EQ(prompts.texts(),
                  QStringList{QStringLiteral("Tietokantavirhe 6: Tositenumero ei mahdu lukualueelle.")});
        EXPECT_EQ(book.rows(QStringLiteral("SELECT toID, toNumero, toSelite FROM to")), stored);
        EXPECT_EQ(window->Data1().EditMode(), db::EditMode::None);
        EXPECT_EQ(text(QStringLiteral("tTositenumero")), QStringLiteral("2147483647"));
        EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Kuitti 77"));
        EXPECT_EQ(gridColumn(1), QStringList{QStringLiteral("1000")});
    }
    // The voucher shown takes further typing as before.
    type(edit(QStringLiteral("tSumma")), QStringLiteral("100"));
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(book.rows(QStringLiteral("SELECT vitoID, viArvo FROM vi")),
              (std::vector<QStringList>{{QString::number(shown), QStringLiteral("100")}}));
    EXPECT_EQ(prompts.texts().size(), 1);
}

// Opening-entry vouchers have a sequence of their own: only the sequence at the largest number is
// refused.
TEST_F(OlderVoucherWindow, OnlyTheSequenceThatReachedTheLargestNumberIsRefused) {
    const QDate d(2012, 5, 5);
    book.addVoucher(2147483647, d, QStringLiteral("Avaus"), true);
    book.addVoucher(7, d, QStringLiteral("Tavallinen"));
    const struct {
        Mode mode;
        const char* number; // none: refused
    } cases[] = {{Mode::Opening, nullptr}, {Mode::Ordinary, "8"}, {Mode::Closing, "8"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        prompts.clearShown();
        open(c.mode);
        click(QStringLiteral("cUusi"));
        if (c.number) {
            EXPECT_EQ(text(QStringLiteral("tTositenumero")), QString::fromLatin1(c.number));
            EXPECT_EQ(window->Data1().EditMode(), db::EditMode::Add);
            EXPECT_TRUE(prompts.texts().isEmpty());
            click(QStringLiteral("cPeru"));
        } else {
            EXPECT_EQ(prompts.texts(),
                      QStringList{QStringLiteral("Tietokantavirhe 6: Tositenumero ei mahdu lukualueelle.")});
            EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Avaus"));
            EXPECT_EQ(window->Data1().EditMode(), db::EditMode::None);
        }
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }
    EXPECT_EQ(book.count(QStringLiteral("to")), 2);
}

// A number typed over the shown one is stored first, and the new voucher follows it.
TEST_F(OlderVoucherWindow, ANumberTypedOverTheLastOneIsStoredBeforeTheNewVoucherIsNumbered) {
    const QDate d(2012, 5, 5);
    book.addVoucher(139, d, QStringLiteral("Edellinen"));
    const qint32 last = book.addVoucher(140, d, QStringLiteral("Viimeinen"));
    open();
    click(QStringLiteral("cViimeinen"));
    type(edit(QStringLiteral("tTositenumero")), QStringLiteral("141"));
    click(QStringLiteral("cUusi"));
    EXPECT_EQ(text(QStringLiteral("tTositenumero")), QStringLiteral("142"));
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT toNumero FROM to WHERE toID = ?"), {last}).toLong(), 141);
    click(QStringLiteral("cTallenna"));
    EXPECT_EQ(book.count(QStringLiteral("to"), QStringLiteral("toNumero = 142")), 1);
    EXPECT_TRUE(prompts.texts().isEmpty());
}

// "Poista" stores a new voucher first and asks about it; "Kyllä" deletes it, "Ei" leaves it stored.
TEST_F(OlderVoucherWindow, DeletingANewVoucherStoresItFirstAndAsksAboutIt) {
    book.addVoucher(1, QDate(2012, 1, 10), QStringLiteral("Vuokra"));
    open();
    click(QStringLiteral("cUusi"));
    prompts.answerNo();
    click(QStringLiteral("cPoista"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Poistetaanko näytössä oleva tosite?")});
    EXPECT_EQ(book.count(QStringLiteral("to"), QStringLiteral("toNumero = 2")), 1);
    EXPECT_EQ(text(QStringLiteral("tTositenumero")), QStringLiteral("2")) << "the voucher asked about";
    EXPECT_EQ(window->Data1().EditMode(), db::EditMode::None);

    click(QStringLiteral("cUusi"));
    prompts.answerYes();
    click(QStringLiteral("cPoista"));
    EXPECT_EQ(book.count(QStringLiteral("to"), QStringLiteral("toNumero = 3")), 0);
    EXPECT_EQ(book.count(QStringLiteral("to")), 2);
}

// ---- A voucher deleted under the window

namespace {

const QString kCloseAndLose = QStringLiteral(
    "Muutoksia ei voitu tallentaa.\n\nSuljetaanko silti? Tallentamattomat muutokset menetetään.");

enum class DeletedBy { TypedCommand, VoucherWindow };

const char* nameOf(DeletedBy by) {
    return by == DeletedBy::TypedCommand ? "POISTA NYKYISET TOSITTEET" : "the voucher window's Poista";
}

class DeletedVoucher : public OlderVoucherWindow {
protected:
    void SetUp() override {
        OlderVoucherWindow::SetUp();
        frmNewTositteet::SetVoucherCheck({});
    }
    void TearDown() override {
        OlderVoucherWindow::TearDown();
        frmNewTositteet::SetVoucherCheck({});
    }

    // Vouchers 1 to 4 of a fresh book; voucher 3, with two entries, shown in the window (a new
    // entry 1910 of 55 begun with "Uusi vienti" when entry, then its description typed on when
    // typed) is then deleted by the typed command, which takes every voucher, or by the voucher
    // window's "Poista".
    void showAndDelete(DeletedBy by, bool typed, bool entry = false) {
        book.database().Execute(QStringLiteral("DELETE FROM vi"));
        book.database().Execute(QStringLiteral("DELETE FROM to"));
        const QDate d(2012, 3, 3);
        book.addVoucher(1, d, QStringLiteral("Vuokra"));
        book.addVoucher(2, d, QStringLiteral("Sähkö"));
        third = book.addVoucher(3, d, QStringLiteral("Kahvi"));
        book.addEntry(third, kassa, QStringLiteral("D"), QStringLiteral("5"));
        book.addEntry(third, myynti, QStringLiteral("K"), QStringLiteral("5"));
        fourth = book.addVoucher(4, d, QStringLiteral("Posti"));
        open();
        list()->setCurrentRow(2);
        ASSERT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Kahvi"));
        if (entry) {
            click(QStringLiteral("cUusiVienti"));
            typeAccount(QStringLiteral("1910"));
            leaveTo(QStringLiteral("tSumma"));
            type(edit(QStringLiteral("tSumma")), QStringLiteral("55"));
        }
        if (typed) {
            type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Kahvi GGG"));
        }
        if (by == DeletedBy::TypedCommand) {
            prompts.answerInput(QStringLiteral("POISTA NYKYISET TOSITTEET"));
            MuokkaaTietokantaa();
            ASSERT_EQ(prompts.texts().last(), QStringLiteral("Nykyiset tositteet poistettu."));
        } else {
            frmNewTositteet& other = test::openActive<frmNewTositteet>(Mode::Ordinary);
            test::click(&other, QStringLiteral("cViimeinen"));
            test::click(&other, QStringLiteral("cEdellinen"));
            ASSERT_EQ(other.curTosite->id(), third);
            prompts.answerYes();
            test::click(&other, QStringLiteral("cPoista"));
            other.close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        }
        ASSERT_EQ(book.count(QStringLiteral("to"), QStringLiteral("toID = %1").arg(third)), 0);
        afterDeletion = book.tableRows({QStringLiteral("to"), QStringLiteral("vi")});
        prompts.clearShown();
    }
    bool noVoucherShown() const {
        return !window->Data1().HasCurrentRecord() && text(QStringLiteral("tTositenumero")).isEmpty() &&
               text(QStringLiteral("tTositeSelite")).isEmpty() && grid()->rowCount() == 0 &&
               window->currentEntry()->IsEmpty();
    }
    void closeWindow() {
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    qint32 third = 0;
    qint32 fourth = 0;
    std::vector<std::vector<QStringList>> afterDeletion;
};

} // namespace

// Fault: the close box and "Sulje" stored the deleted voucher, which the book refused with
// "Tietokantavirhe 3167: Toinen käyttäjä on poistanut tietueen" every time, and a list click dropped
// the typing and showed the deleted voucher's fields beside another voucher's line.
TEST_F(DeletedVoucher, TheCloseBoxSuljeAndAListClickLeaveItAfterOneQuestionWhenTyped) {
    for (const DeletedBy by : {DeletedBy::TypedCommand, DeletedBy::VoucherWindow}) {
        for (const bool typed : {false, true}) {
            for (const char* way : {"sulkuruutu", "cSulje", "mSulje", "lista"}) {
                SCOPED_TRACE(std::string(nameOf(by)) + (typed ? ", typed, " : ", ") + way);
                showAndDelete(by, typed);
                const QString name = QString::fromLatin1(way);
                const auto leave = [&] {
                    if (name == u"sulkuruutu") {
                        window->close();
                    } else if (name == u"mSulje") {
                        action(name)->trigger();
                    } else if (name == u"lista") {
                        list()->setCurrentRow(3);
                    } else {
                        click(name);
                    }
                    QApplication::processEvents();
                };
                if (typed) {
                    prompts.answerNo();
                    leave();
                    EXPECT_EQ(prompts.texts(), QStringList{kCloseAndLose});
                    EXPECT_TRUE(window->isVisible());
                    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Kahvi GGG"));
                    EXPECT_EQ(list()->currentRow(), 2);
                    prompts.clearShown();
                    prompts.answerYes();
                }
                leave();
                EXPECT_EQ(prompts.texts(), typed ? QStringList{kCloseAndLose} : QStringList{});
                if (name == u"lista") {
                    if (by == DeletedBy::VoucherWindow) {
                        EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Posti"));
                        EXPECT_EQ(grid()->rowCount(), 0);
                        EXPECT_EQ(listLines(),
                                  (QStringList{QStringLiteral("1 Vuokra"), QStringLiteral("2 Sähkö"),
                                               QStringLiteral("4 Posti")}))
                            << "the deleted voucher's line goes";
                        EXPECT_EQ(list()->currentRow(), 2);
                    } else {
                        EXPECT_TRUE(noVoucherShown()) << "the clicked voucher is gone too";
                        EXPECT_EQ(list()->count(), 0) << "the list is filled again";
                    }
                    closeWindow();
                } else {
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    EXPECT_EQ(WindowRegistry::find<frmTositteet>(), nullptr);
                }
                QApplication::processEvents();
                EXPECT_EQ(prompts.texts(), typed ? QStringList{kCloseAndLose} : QStringList{})
                    << "nothing told on the way out";
                EXPECT_EQ(book.tableRows({QStringLiteral("to"), QStringLiteral("vi")}), afterDeletion);
            }
        }
    }
}

// The moves and "Uusi" ask first when typed ("Ei" keeps the window and the typing), then show the
// chosen voucher by number, or none when there is none that way.
TEST_F(DeletedVoucher, TheMovesAndUusiShowTheChosenVoucherOrNone) {
    const struct {
        DeletedBy by;
        const char* way;
        const char* shown; // the number shown after the step; empty for no voucher
    } cases[] = {
        {DeletedBy::VoucherWindow, "cEdellinen", "2"},   {DeletedBy::VoucherWindow, "cSeuraava", "4"},
        {DeletedBy::VoucherWindow, "cEnsimmäinen", "1"}, {DeletedBy::VoucherWindow, "cViimeinen", "4"},
        {DeletedBy::VoucherWindow, "cUusi", "5"},        {DeletedBy::TypedCommand, "cSeuraava", ""},
        {DeletedBy::TypedCommand, "cEdellinen", ""},     {DeletedBy::TypedCommand, "cEnsimmäinen", ""},
        {DeletedBy::TypedCommand, "cUusi", "1"},
    };
    for (const auto& c : cases) {
        for (const bool typed : {false, true}) {
            SCOPED_TRACE(std::string(nameOf(c.by)) + (typed ? ", typed, " : ", ") + c.way);
            showAndDelete(c.by, typed);
            const QString way = QString::fromUtf8(c.way);
            if (typed) {
                prompts.answerNo();
                click(way);
                EXPECT_EQ(prompts.texts(), QStringList{kCloseAndLose});
                EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Kahvi GGG"));
                prompts.clearShown();
                prompts.answerYes();
            }
            click(way);
            EXPECT_EQ(prompts.texts(), typed ? QStringList{kCloseAndLose} : QStringList{});
            if (*c.shown == 0) {
                EXPECT_TRUE(noVoucherShown());
            } else {
                EXPECT_EQ(text(QStringLiteral("tTositenumero")), QString::fromLatin1(c.shown));
                EXPECT_NE(text(QStringLiteral("tTositeSelite")), QStringLiteral("Kahvi GGG"));
            }
            EXPECT_FALSE(listLines().contains(QStringLiteral("3 Kahvi")));
            EXPECT_EQ(book.tableRows({QStringLiteral("to"), QStringLiteral("vi")}), afterDeletion);
            closeWindow();
        }
    }
}

// The closing before the program ends gets the one question: "Ei" keeps the window with its
// typing and stops the road; "Kyllä" closes it with nothing of the deleted voucher stored.
TEST_F(DeletedVoucher, TheProgramEndingAsksOnceAndEiStopsIt) {
    showAndDelete(DeletedBy::VoucherWindow, true);
    {
        const ProgramEndingScope ending;
        prompts.answerNo();
        EXPECT_FALSE(CloseOtherWindows({}));
        EXPECT_EQ(prompts.texts(), QStringList{kCloseAndLose});
        EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Kahvi GGG"));
        prompts.clearShown();
        prompts.answerYes();
        EXPECT_TRUE(CloseOtherWindows({}));
        EXPECT_EQ(prompts.texts(), QStringList{kCloseAndLose});
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(WindowRegistry::count(), 0);
    EXPECT_EQ(prompts.texts(), QStringList{kCloseAndLose});
    EXPECT_EQ(book.tableRows({QStringLiteral("to"), QStringLiteral("vi")}), afterDeletion);
}

// "Peru" gives the typing back, a new entry's too, telling nothing: nothing is left to lose, and
// the close box closes at once.
TEST_F(DeletedVoucher, AfterPeruTheCloseBoxClosesAtOnce) {
    for (const DeletedBy by : {DeletedBy::TypedCommand, DeletedBy::VoucherWindow}) {
        for (const bool entry : {false, true}) {
            SCOPED_TRACE(std::string(nameOf(by)) + (entry ? ", entry typed" : ""));
            showAndDelete(by, true, entry);
            click(QStringLiteral("cPeru"));
            EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Kahvi"));
            EXPECT_TRUE(prompts.texts().isEmpty());
            EXPECT_EQ(book.tableRows({QStringLiteral("to"), QStringLiteral("vi")}), afterDeletion);
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            EXPECT_EQ(WindowRegistry::count(), 0);
            EXPECT_TRUE(prompts.texts().isEmpty());
            EXPECT_EQ(book.tableRows({QStringLiteral("to"), QStringLiteral("vi")}), afterDeletion);
        }
    }
}

// Opened in another mode by the main window, the window leaves the deleted voucher as its other
// roads do: at once, or after the one question when typed on ("Ei" keeps the mode and the typing).
// Regression: the entry typed on it was stored under its key as the window changed its mode.
TEST_F(DeletedVoucher, AnotherModeLeavesItAfterOneQuestionWhenTyped) {
    for (const DeletedBy by : {DeletedBy::TypedCommand, DeletedBy::VoucherWindow}) {
        for (const bool typed : {false, true}) {
            SCOPED_TRACE(std::string(nameOf(by)) + (typed ? ", typed" : ""));
            showAndDelete(by, typed, typed);
            if (typed) {
                prompts.answerNo();
                frmTositteet::Open(Mode::Opening);
                EXPECT_EQ(prompts.texts(), QStringList{kCloseAndLose});
                EXPECT_EQ(window->windowTitle(), QStringLiteral("Tositteet"));
                EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Kahvi GGG"));
                EXPECT_EQ(text(QStringLiteral("tSumma")), QStringLiteral("55"));
                prompts.clearShown();
                prompts.answerYes();
            }
            frmTositteet::Open(Mode::Opening);
            EXPECT_EQ(prompts.texts(), typed ? QStringList{kCloseAndLose} : QStringList{});
            EXPECT_EQ(window->windowTitle(), QStringLiteral("Tositteet - Avausviennit"));
            EXPECT_EQ(book.tableRows({QStringLiteral("to"), QStringLiteral("vi")}), afterDeletion);
            closeWindow();
            EXPECT_EQ(prompts.texts(), typed ? QStringList{kCloseAndLose} : QStringList{});
            EXPECT_EQ(book.tableRows({QStringLiteral("to"), QStringLiteral("vi")}), afterDeletion);
        }
    }
}

// Fault: "Tallenna", "Uusi vienti" (a click, or the focus arriving on it), a click on the grid that
// lets the edited entry go and the store that "Päiväkirja" and "Pääkirja" run stored an entry typed
// on a voucher deleted under the window under its key, without a word, for the voucher check to
// delete untold; a second "Tallenna" after the first one's message dropped the typed description
// (the failed store had ended the view's edit) and showed the stored fields with an empty grid.
// Each road reads first whether the voucher is still there; the reports go on after the message.
TEST_F(DeletedVoucher, TheRoadsThatStayOnItStoreNothingAndTellItOnce) {
    const QString deletedUnder =
        QStringLiteral("Tietokantavirhe 3167: Toinen käyttäjä on poistanut tietueen");
    const auto output = test::CaptureReports();
    const auto key = [](Qt::Key k) { return [k] { QTest::keyClick(QApplication::focusWidget(), k); }; };
    const auto button = [this](const char* name) {
        return [this, name] { click(QString::fromLatin1(name)); };
    };
    const auto menu = [this](const char* name) {
        return [this, name] { action(QString::fromLatin1(name))->trigger(); };
    };
    const struct {
        const char* road;
        std::function<void()> run;
        bool report = false;
        bool edited = false; // the road is one only while an entry is edited
    } roads[] = {
        {"cTallenna", button("cTallenna")},
        {"mTallenna", menu("mTallenna")},
        {"F3", key(Qt::Key_F3)},
        {"cUusiVienti", button("cUusiVienti")},
        {"the focus arriving on cUusiVienti",
         [this] {
             leaveTo(QStringLiteral("tTositeSelite"));
             get<QPushButton>(QStringLiteral("cUusiVienti"))->setFocus(Qt::TabFocusReason);
         }},
        {"mUusiVienti", menu("mUusiVienti")},
        {"a click on the grid",
         [this] {
             QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                               grid()->visualItemRect(grid()->item(1, 2)).center());
             // The message box gives the focus back to the grid, which took it with the press.
             ASSERT_TRUE(grid()->hasFocus());
             grid()->clearFocus();
             grid()->setFocus(Qt::ActiveWindowFocusReason);
             QApplication::processEvents();
         },
         false, true},
        {"mPaivakirja", menu("mPaivakirja"), true},
        {"mPaakirja", menu("mPaakirja"), true},
    };
    enum class Typed { EntryAndDescription, Entry, Nothing };
    for (const auto& road : roads) {
        for (const DeletedBy by : {DeletedBy::TypedCommand, DeletedBy::VoucherWindow}) {
            for (const Typed typed : {Typed::EntryAndDescription, Typed::Entry, Typed::Nothing}) {
                const bool entry = typed != Typed::Nothing;
                const bool description = typed == Typed::EntryAndDescription;
                if (road.edited && !entry) {
                    continue;
                }
                SCOPED_TRACE(std::string(road.road) + ", " + nameOf(by) +
                             (description ? ", entry and description typed"
                              : entry     ? ", entry typed"
                                          : ""));
                showAndDelete(by, description, entry);
                const auto books =
                    book.tableRows({QStringLiteral("to"), QStringLiteral("vi"), QStringLiteral("tl")});
                const int runs = output->runs;
                const std::shared_ptr<cVienti> edited = window->currentEntry();
                // Twice: the first refusal leaves the typing for the next try, which refuses it again.
                for (int round = 0; round < 2; ++round) {
                    {
                        DialogScript script(
                            road.report
                                ? std::deque<DialogScript::Step>{test::dates(QStringLiteral("1.1.2012"),
                                                                             QStringLiteral("31.12.2012")),
                                                                 test::printToWindow()}
                                : std::deque<DialogScript::Step>{});
                        road.run();
                        QApplication::processEvents();
                        EXPECT_TRUE(script.done());
                    }
                    EXPECT_EQ(prompts.texts(), QStringList{deletedUnder});
                    EXPECT_EQ(book.count(QStringLiteral("vi"),
                                         QStringLiteral("vitoID NOT IN (SELECT toID FROM to)")),
                              0);
                    if (road.report) {
                        EXPECT_EQ(output->runs, runs + round + 1) << "the report goes on after the message";
                    } else {
                        EXPECT_EQ(book.tableRows(
                                      {QStringLiteral("to"), QStringLiteral("vi"), QStringLiteral("tl")}),
                                  books);
                    }
                    EXPECT_EQ(text(QStringLiteral("tTositenumero")), QStringLiteral("3"));
                    EXPECT_EQ(text(QStringLiteral("tTositeSelite")),
                              description ? QStringLiteral("Kahvi GGG") : QStringLiteral("Kahvi"));
                    EXPECT_EQ(grid()->rowCount(), 2);
                    EXPECT_EQ(window->currentEntry(), edited) << "no entry proposed in its place";
                    if (entry) {
                        EXPECT_EQ(edited->tlID(), pankki);
                        EXPECT_TRUE(accountBox()->currentText().startsWith(QStringLiteral("1910")));
                        EXPECT_EQ(text(QStringLiteral("tSumma")), QStringLiteral("55"));
                    }
                    prompts.clearShown();
                }
                // Leaving it asks the one question of the last round when typed on, and tells nothing more.
                if (entry) {
                    prompts.answerYes();
                }
                closeWindow();
                EXPECT_EQ(prompts.texts(), entry ? QStringList{kCloseAndLose} : QStringList{});
                EXPECT_EQ(
                    book.count(QStringLiteral("vi"), QStringLiteral("vitoID NOT IN (SELECT toID FROM to)")),
                    0);
                if (!road.report) {
                    EXPECT_EQ(
                        book.tableRows({QStringLiteral("to"), QStringLiteral("vi"), QStringLiteral("tl")}),
                        books);
                }
            }
        }
    }
}

// ---- Vouchers deleted elsewhere while the window shows another

namespace {

class DeletedElsewhere : public DeletedVoucher {
protected:
    // Vouchers 1 to 6 of a fresh book, each with two entries of its own amount; voucher 2 is shown
    // by a click on its line, then the voucher window's "Poista" deletes the vouchers numbered in
    // gone.
    void showTwoAndDelete(const QList<int>& gone) {
        book.database().Execute(QStringLiteral("DELETE FROM vi"));
        book.database().Execute(QStringLiteral("DELETE FROM to"));
        keys.clear();
        for (int n = 1; n <= 6; ++n) {
            keys[n] = book.addVoucher(n, dateOf(n), QStringLiteral("Tosite %1").arg(n));
            book.addEntry(keys[n], kassa, QStringLiteral("D"), QString::number(n * 10));
            book.addEntry(keys[n], myynti, QStringLiteral("K"), QString::number(n * 10));
        }
        open();
        ASSERT_TRUE(clickLine(2));
        ASSERT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Tosite 2"));
        frmNewTositteet& other = test::openActive<frmNewTositteet>(Mode::Ordinary);
        for (const int n : gone) {
            test::click(&other, QStringLiteral("cEnsimmäinen"));
            for (int i = 0; i < 6 && other.curTosite->id() != keys[n]; ++i) {
                test::click(&other, QStringLiteral("cSeuraava"));
            }
            ASSERT_EQ(other.curTosite->id(), keys[n]);
            prompts.answerYes();
            test::click(&other, QStringLiteral("cPoista"));
        }
        other.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        existing.clear();
        for (int n = 1; n <= 6; ++n) {
            ASSERT_EQ(book.count(QStringLiteral("to"), QStringLiteral("toNumero = %1").arg(n)),
                      gone.contains(n) ? 0 : 1);
            if (!gone.contains(n)) {
                existing << n;
            }
        }
        prompts.clearShown();
        system.beeps = 0;
    }

    static QDate dateOf(int n) { return QDate(2012, 4, n); }

    // A click of the mouse on the line of voucher n; false when the list has no such line.
    bool clickLine(int n) const {
        for (int i = 0; i < list()->count(); ++i) {
            QListWidgetItem* item = list()->item(i);
            if (item->text().section(QLatin1Char(' '), 0, 0) == QString::number(n)) {
                list()->scrollToItem(item);
                QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                                  list()->visualItemRect(item).center());
                QApplication::processEvents();
                return true;
            }
        }
        return false;
    }

    // The number of the highlighted line, 0 when no line is.
    int highlighted() const {
        const QList<QListWidgetItem*> chosen = list()->selectedItems();
        if (chosen.size() != 1 || list()->currentItem() != chosen.first()) {
            return chosen.isEmpty() && list()->currentRow() < 0 ? 0 : -1;
        }
        return chosen.first()->text().section(QLatin1Char(' '), 0, 0).toInt();
    }

    // Voucher n shown whole: its number, date and description as stored, and its own entries.
    void expectShown(int n) const {
        EXPECT_EQ(text(QStringLiteral("tTositenumero")), QString::number(n));
        EXPECT_EQ(text(QStringLiteral("tTositepvm")), dateOf(n).toString(QStringLiteral("d.M.yyyy")));
        EXPECT_EQ(text(QStringLiteral("tTositeSelite")),
                  book.scalar(QStringLiteral("SELECT toSelite FROM to WHERE toNumero = ?"), {n}).toString());
        const QString amount = QString::number(n * 10);
        EXPECT_EQ(gridColumn(4), (QStringList{amount, amount}));
        EXPECT_EQ(window->currentEntry()->ToId(), keys[n]);
    }

    // Text typed into the description of the voucher shown, then "Tallenna": stored into it and
    // nowhere else.
    void typeAndStore(int n) {
        const QString typed = QStringLiteral("Kirjoitettu %1").arg(++typings);
        type(edit(QStringLiteral("tTositeSelite")), typed);
        click(QStringLiteral("cTallenna"));
        descriptions[n] = typed;
        expectDescriptions();
        EXPECT_EQ(text(QStringLiteral("tTositeSelite")), typed);
    }

    void expectDescriptions() const {
        std::vector<QStringList> expected;
        for (const int n : existing) {
            expected.push_back(
                {QString::number(n), descriptions.value(n, QStringLiteral("Tosite %1").arg(n))});
        }
        EXPECT_EQ(book.rows(QStringLiteral("SELECT toNumero, toSelite FROM to ORDER BY toNumero")), expected);
    }

    QMap<int, qint32> keys;
    QList<int> existing;
    QMap<int, QString> descriptions;
    int typings = 0;
};

const QList<int> kDeletedAround[] = {{1}, {2}, {3}, {1, 3}, {1, 2, 3}, {5, 6}, {1, 3, 4, 5, 6}};

std::string nameOf(const QList<int>& gone) {
    QStringList numbers;
    for (const int n : gone) {
        numbers << QString::number(n);
    }
    return "deleted " + numbers.join(QLatin1Char(',')).toStdString();
}

} // namespace

// Fault: the search of a list click re-read the vouchers in turn and stopped with 3167 at the first
// one deleted elsewhere; the click's ignored errors left the voucher shown before on screen beside
// the clicked line, and typing went into it.
TEST_F(DeletedElsewhere, AListClickShowsTheClickedVoucherOrRefillsTheListWhenItIsGone) {
    for (const QList<int>& gone : kDeletedAround) {
        SCOPED_TRACE(nameOf(gone));
        descriptions.clear();
        showTwoAndDelete(gone);
        for (const int n : existing) {
            SCOPED_TRACE(n);
            ASSERT_TRUE(clickLine(n));
            expectShown(n);
            EXPECT_EQ(highlighted(), n);
            typeAndStore(n);
        }
        // A line whose voucher is gone (the line of a shown voucher found gone went with it):
        // what was typed is stored into the voucher shown, which stays, and the list is filled
        // again with no line highlighted.
        const auto listed = std::find_if(gone.begin(), gone.end(), [this](int n) {
            return listLines().contains(QStringLiteral("%1 Tosite %1").arg(n));
        });
        if (listed == gone.end()) {
            closeWindow();
            continue;
        }
        const int shown = existing.last();
        const QString typed = QStringLiteral("Kirjoitettu ennen poistettua");
        type(edit(QStringLiteral("tTositeSelite")), typed);
        ASSERT_TRUE(clickLine(*listed));
        descriptions[shown] = typed;
        expectDescriptions();
        expectShown(shown);
        QStringList lines;
        for (const int n : existing) {
            lines << QString::number(n) + QLatin1Char(' ') + descriptions.value(n);
        }
        EXPECT_EQ(listLines(), lines);
        EXPECT_EQ(highlighted(), 0);
        typeAndStore(shown);
        EXPECT_TRUE(prompts.texts().isEmpty());
        closeWindow();
    }
}

// Fault: "Seur." onto a voucher deleted elsewhere showed an empty number, date and description
// beside the entries of the voucher left, and what was typed there vanished at "Tallenna".
TEST_F(DeletedElsewhere, TheMovesPassOverVouchersDeletedElsewhereAndBeepOnlyAtTheEnds) {
    for (const QList<int>& gone : kDeletedAround) {
        SCOPED_TRACE(nameOf(gone));
        descriptions.clear();
        showTwoAndDelete(gone);
        int shown = 2;
        int beeps = 0;
        // Each button, pressed until it beeps: the voucher it reaches is the next one still in
        // the book that way, shown whole, and takes what is typed.
        const auto press = [&](const char* button, std::optional<int> reached) {
            SCOPED_TRACE(std::string(button) + " from " + std::to_string(shown));
            click(QString::fromUtf8(button));
            if (reached) {
                shown = *reached;
            } else {
                ++beeps;
            }
            EXPECT_EQ(system.beeps, beeps);
            expectShown(shown);
            typeAndStore(shown);
        };
        const auto after = [&](int n) -> std::optional<int> {
            for (const int e : existing) {
                if (e > n) {
                    return e;
                }
            }
            return std::nullopt;
        };
        const auto before = [&](int n) -> std::optional<int> {
            std::optional<int> found;
            for (const int e : existing) {
                if (e < n) {
                    found = e;
                }
            }
            return found;
        };
        for (std::optional<int> next = after(shown);; next = after(shown)) {
            press("cSeuraava", next);
            if (!next) {
                break;
            }
        }
        for (std::optional<int> previous = before(shown);; previous = before(shown)) {
            press("cEdellinen", previous);
            if (!previous) {
                break;
            }
        }
        press("cViimeinen", existing.last());
        press("cEnsimmäinen", existing.first());
        EXPECT_TRUE(prompts.texts().isEmpty());
        closeWindow();
    }
}

// A voucher added elsewhere is shown by a click on its line once "Selaa" has listed it; a new
// voucher typed in the window stays shown, stored, after a click on a line whose voucher is gone.
TEST_F(DeletedElsewhere, AClickShowsAVoucherAddedElsewhereAndKeepsANewVoucherAtARefill) {
    showTwoAndDelete({4});
    const qint32 added = book.addVoucher(7, dateOf(7), QStringLiteral("Tosite 7"));
    keys[7] = added;
    book.addEntry(added, kassa, QStringLiteral("D"), QStringLiteral("70"));
    book.addEntry(added, myynti, QStringLiteral("K"), QStringLiteral("70"));
    existing << 7;
    EXPECT_FALSE(clickLine(7));
    click(QStringLiteral("cSelaa"));
    QApplication::processEvents();
    ASSERT_TRUE(clickLine(7));
    expectShown(7);
    EXPECT_EQ(highlighted(), 7);
    typeAndStore(7);

    click(QStringLiteral("cUusi"));
    type(edit(QStringLiteral("tTositepvm")), QStringLiteral("8.4.2012"));
    type(edit(QStringLiteral("tTositeSelite")), QStringLiteral("Uusi tosite"));
    book.database().Execute(QStringLiteral("DELETE FROM to WHERE toNumero = 5"));
    ASSERT_TRUE(clickLine(5));
    EXPECT_EQ(text(QStringLiteral("tTositenumero")), QStringLiteral("8"));
    EXPECT_EQ(text(QStringLiteral("tTositeSelite")), QStringLiteral("Uusi tosite"));
    EXPECT_EQ(book.count(QStringLiteral("to"), QStringLiteral("toNumero = 8 AND toSelite = 'Uusi tosite'")),
              1);
    EXPECT_EQ(highlighted(), 0);
    EXPECT_EQ(listLines().size(), 6) << "1, 2, 3, 6, 7 and the new voucher";
    EXPECT_TRUE(prompts.texts().isEmpty());
}
