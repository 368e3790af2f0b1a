// The voucher search dialog driven through its controls, offscreen, with scripted prompts.
#include "platform/prompts/scripted/scripted_prompts.h"
#include "platform/shell/system.h"
#include "platform/widgets/window_registry.h"
#include "qt_printing.h"
#include "shell/settings.h"
#include "template_book.h"
#include "vouchers/templates/ui/frmTositeHaku.h"
#include "vouchers/templates/voucher_search.h"
#include "window_driving.h"

#include <QLabel>

using namespace kontava;
using namespace kontava::test;

namespace {

// Book, scripted prompts and recorded system services exist per test, and window points at the
// dialog being driven. kassa must stay declared after book, which its initializer uses.
class SearchDialog : public ::testing::Test {
public:
    // Closing every registered window and then processing events lets the closes be handled while
    // the fixture's members still exist.
    void TearDown() override {
        WindowRegistry::closeAll();
        QApplication::processEvents();
    }

    // Shows the registry's dialog and records it in window, so get and search find its controls.
    // It waits until the dialog is active, so keys and focus reach it.
    frmTositeHaku& open() {
        auto& w = WindowRegistry::instance<frmTositeHaku>();
        w.show();
        window = &w;
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }
    // The criteria are set directly with setText rather than typed, then the search button is
    // clicked.
    void search(const QString& amount, const QString& description) {
        get<QLineEdit>(QStringLiteral("tVienninArvo"))->setText(amount);
        get<QLineEdit>(QStringLiteral("tSelite"))->setText(description);
        click(window, QStringLiteral("cSearch"));
    }
    template <class T> T* get(const QString& name) const { return control<T>(window, name); }
    QListWidget* list() const { return get<QListWidget>(QStringLiteral("lstTositteet")); }
    QString message() const { return get<QLabel>(QStringLiteral("lblSearchMessage"))->text(); }

    TemplateBook book;
    ScriptedPrompts prompts;
    RecordingSystemServices system;
    frmTositeHaku* window = nullptr;
    qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
};

} // namespace

// Both vouchers have an entry of 12.5. The amount typed in the user's format "12,50" finds them in
// entry order, so party, whose entry was added first, comes before rent.
TEST_F(SearchDialog, SearchesByAmountAndDescriptionAndTellsTheCount) {
    const qint32 rent = book.addVoucher(1, QDate(2012, 2, 1), QStringLiteral("Vuokra"));
    const qint32 party =
        book.addVoucher(2, QDate(2012, 3, 15), QStringLiteral("Kevään 'juhla'"), false, true);
    const qint32 coffee = book.addVoucher(3, QDate(2012, 4, 1), QStringLiteral("Kahvit juhlaan"));
    book.addEntry(party, kassa, QStringLiteral("K"), QStringLiteral("12.5"));
    book.addEntry(rent, kassa, QStringLiteral("D"), QStringLiteral("12.5"));
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tositehaku"));
    EXPECT_TRUE(get<QPushButton>(QStringLiteral("cOpen"))->isDefault());
    EXPECT_EQ(get<QLineEdit>(QStringLiteral("tSelite"))->maxLength(), 50);

    search(QStringLiteral("12,50"), QString());
    // Each line reads number, date as d.m.yyyy and description. Its UserRole data holds the
    // voucher's key.
    EXPECT_EQ(listLines(list()), (QStringList{QStringLiteral("2 - 15.3.2012 - Kevään 'juhla'"),
                                              QStringLiteral("1 - 1.2.2012 - Vuokra")}));
    EXPECT_EQ(list()->item(0)->data(Qt::UserRole).toInt(), party);
    EXPECT_EQ(message(), QStringLiteral("Löytyi 2 tositetta."));

    search(QString(), QStringLiteral("'JUHLA'"));
    EXPECT_EQ(listLines(list()), QStringList{QStringLiteral("2 - 15.3.2012 - Kevään 'juhla'")});
    EXPECT_EQ(message(), QStringLiteral("Löytyi 1 tosite."));

    // With both criteria, amount matches come first. Description matches not yet listed follow, so
    // coffee is third and party is not repeated.
    search(QStringLiteral("12,5"), QStringLiteral("juhla"));
    EXPECT_EQ(list()->count(), 3);
    EXPECT_EQ(list()->item(2)->data(Qt::UserRole).toInt(), coffee);
    EXPECT_EQ(message(), QStringLiteral("Löytyi 3 tositetta."));
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(SearchDialog, MissingOrNonNumericCriteriaAreTold) {
    const qint32 key = book.addVoucher(1, QDate(2012, 2, 1), QStringLiteral("Abc-kirjat"));
    open();
    search(QStringLiteral("1"), QStringLiteral("abc"));
    ASSERT_EQ(list()->count(), 1);

    // With no criteria, the prompt is shown and the earlier line stays listed. The message is
    // still set to nothing found.
    search(QString(), QString());
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Anna ensin hakuehdot.")});
    EXPECT_EQ(list()->count(), 1) << "the list stays";
    EXPECT_EQ(message(), QStringLiteral("Ei löytynyt."));

    // Clearing the recorded prompts lets each check see only the prompt of the latest search.
    prompts.clearShown();
    search(QStringLiteral("abc"), QString());
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Viennin arvon tulee olla numeerinen.")});
    EXPECT_EQ(list()->count(), 0);
    EXPECT_EQ(message(), QStringLiteral("Ei löytynyt."));

    prompts.clearShown();
    // A non-numeric amount is told, but the description still searches.
    search(QStringLiteral("12x"), QStringLiteral("kirjat"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Viennin arvon tulee olla numeerinen.")});
    ASSERT_EQ(list()->count(), 1) << "the description still applies";
    EXPECT_EQ(list()->item(0)->data(Qt::UserRole).toInt(), key);
}

// "when its text is a number in the user's number format, it is converted to a Currency value":
// as an amount box reads a typed amount, to four decimals, a fifth rounding half to even. Only a
// number that the book cannot keep exactly finds nothing; neither is told it is not numeric.
// Regression: a fifth decimal was not converted, so "320,00001" found nothing where "320" found
// the vouchers of 320.
TEST_F(SearchDialog, AFifthDecimalIsConvertedAsATypedAmountAndOnlyANumberTheBookCannotKeepFindsNothing) {
    // The amount is rounded to four decimals, with a half going to the even neighbour. 319,99995
    // lies halfway between 319,9999 and 320,0000 and goes to the even 320,0000. 274877906944,00065
    // goes to ,0006. 320,00015 goes to 320,0002, which no entry has.
    const qint32 large = book.addVoucher(1, QDate(2012, 2, 1), QStringLiteral("Laina"));
    const qint32 small = book.addVoucher(2, QDate(2012, 2, 2), QStringLiteral("Kahvit"));
    const qint32 rent = book.addVoucher(3, QDate(2012, 2, 3), QStringLiteral("Vuokra"));
    const qint32 hall = book.addVoucher(4, QDate(2012, 2, 4), QStringLiteral("Salivuokra"));
    book.addEntry(large, kassa, QStringLiteral("D"), QStringLiteral("274877906944.0006"));
    book.addEntry(small, kassa, QStringLiteral("K"), QStringLiteral("12.5"));
    book.addEntry(rent, kassa, QStringLiteral("D"), QStringLiteral("320"));
    book.addEntry(hall, kassa, QStringLiteral("K"), QStringLiteral("320"));
    open();
    const struct {
        const char* amount;
        const char* description;
        std::vector<qint32> found;
    } cases[] = {
        {"320", "", {rent, hall}},
        {"320,00001", "", {rent, hall}},
        {"319,99995", "", {rent, hall}},
        {"320,00005", "", {rent, hall}}, // a half rounds to the even neighbour
        {"320,00015", "", {}},           // 320,0002
        {"12,50001", "", {small}},
        {"12,500000", "", {small}},
        {"274877906944,0006", "", {large}},
        {"274877906944,00065", "", {large}},
        {"274877906944,0007", "", {}}, // the book would give back another amount
        {"922337203685478", "", {}},   // past the book's money
        {"274877906944,0007", "kahvi", {small}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        prompts.clearShown();
        search(QString::fromUtf8(c.amount), QString::fromUtf8(c.description));
        EXPECT_TRUE(prompts.texts().isEmpty());
        std::vector<qint32> found;
        for (int i = 0; i < list()->count(); ++i) {
            found.push_back(list()->item(i)->data(Qt::UserRole).toInt());
        }
        EXPECT_EQ(found, c.found);
        // The message must match SearchMessage for the number of lines found, including zero.
        EXPECT_EQ(message(), SearchMessage(qsizetype(found.size())));
    }
}

// FoundVoucherID is set only by Avaa with a line chosen, by Enter in a criterion, or by a
// double-click. Peru, Esc and the close box leave it 0.
TEST_F(SearchDialog, TheChosenVoucherIsHandedBackOnlyByOpen) {
    const qint32 first = book.addVoucher(1, QDate(2012, 2, 1), QStringLiteral("Vuokra"));
    const qint32 second = book.addVoucher(2, QDate(2012, 2, 2), QStringLiteral("Vuokra"));
    struct Case {
        const char* name;
        int row; // -1: none selected
        std::function<void(SearchDialog&)> close;
        qint32 expected;
    };
    const std::vector<Case> cases = {
        {"Avaa with a line", 1, [](SearchDialog& t) { click(t.window, QStringLiteral("cOpen")); }, second},
        {"Avaa without a line", -1, [](SearchDialog& t) { click(t.window, QStringLiteral("cOpen")); }, 0},
        {"Enter in a criterion chooses the line", 0,
         [](SearchDialog& t) {
             QTest::keyClick(t.get<QLineEdit>(QStringLiteral("tSelite")), Qt::Key_Return);
         },
         first},
        {"Peru", 1, [](SearchDialog& t) { click(t.window, QStringLiteral("cUndo")); }, 0},
        {"Esc", 1, [](SearchDialog& t) { QTest::keyClick(t.list(), Qt::Key_Escape); }, 0},
        {"the close box", 1, [](SearchDialog& t) { t.window->close(); }, 0},
        {"a double-click", 0,
         [](SearchDialog& t) {
             QListWidget* list = t.list();
             const QPoint line = list->visualItemRect(list->item(0)).center();
             // The single click selects the line, then the double-click on the same point chooses
             // it.
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line);
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line);
         },
         first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting 99 before opening lets the check after showing prove that each opening resets
        // the choice to 0.
        Settings().FoundVoucherID = 99; // what an earlier opening chose
        // Closing the registered windows first leaves this dialog as the only one to become
        // active.
        WindowRegistry::closeAll();
        QApplication::processEvents();
        auto* dialog = new frmTositeHaku; // each opening starts anew
        window = dialog;
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        EXPECT_EQ(Settings().FoundVoucherID, 0);
        search(QString(), QStringLiteral("vuokra"));
        ASSERT_EQ(list()->count(), 2);
        if (c.row >= 0) {
            list()->setCurrentRow(c.row);
        }
        // Focus goes to the description field before each close, so Enter there reaches the
        // dialog's default Avaa button.
        get<QLineEdit>(QStringLiteral("tSelite"))->setFocus();
        c.close(*this);
        QApplication::processEvents();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(Settings().FoundVoucherID, c.expected);
        // The dialog was made with new, so it is deleted here. window is cleared so that nothing
        // later uses the deleted dialog.
        delete dialog;
        window = nullptr;
    }
}

// The count of found vouchers once was 16-bit and failed past 32,767.
TEST_F(SearchDialog, MoreResultsThanASixteenBitCounterHolds) {
    // A recursive query inserts 32800 vouchers numbered from 1, all on one day, each described
    // "Jäsenmaksu" and its number.
    book.database().Execute(QStringLiteral(
        "INSERT INTO to (toNumero, toPvm, toSelite) SELECT n, '2012-06-01', 'Jäsenmaksu ' || n FROM "
        "(WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 32800) SELECT n FROM k)"));
    open();
    // The lowercase search matches the capitalised descriptions, so every voucher is found.
    search(QString(), QStringLiteral("jäsenmaksu"));
    EXPECT_EQ(list()->count(), 32800);
    EXPECT_EQ(message(), QStringLiteral("Löytyi 32800 tositetta."));
}
