// The voucher and entry records of both periods and the record pattern they share.
#include "db/database.h"
#include "db/finnish_date.h"
#include "shell/dbc.h"
#include "shell/settings.h"
#include "test_book.h"
#include "test_environment.h"
#include "vouchers/cTosite.h"
#include "vouchers/cTositeEd.h"
#include "vouchers/cVienti.h"
#include "vouchers/cVientiEd.h"
#include "vouchers/input_text.h"
#include "vouchers/voucher_queries.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

using namespace kontava;
using kontava::test::Book;

namespace {

// Parses invariant text such as "12.5" into a currency and dereferences the optional result
// directly, so every literal passed here must be one the parser accepts.
db::Currency eur(const char* text) {
    return *db::Currency::fromInvariantText(QString::fromLatin1(text));
}

// Each test gets a fresh Book with two accounts; book is declared first because members are
// initialised in declaration order, so it exists before the two addAccount calls run, and kassa
// and myynti hold the keys those calls return for use as tlID values.
class Records : public ::testing::Test {
protected:
    Book book;
    qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    qint32 myynti = book.addAccount(3000, QStringLiteral("Myynti"));
};

} // namespace

// ---- Numbering and dates ----

struct NumberingCase {
    const char* name;
    // The opening and closing flags are passed straight on to addVoucher, so a row can be
    // ordinary, opening or closing, and a negative number makes it auxiliary.
    std::vector<std::tuple<qint32, QDate, bool, bool>> vouchers; // number, date, opening, closing
    qint32 expectedNumber;
    QDate expectedDate;
};

// Worked through the cases: with no rows, or only negative numbers, the number is 1 and the date
// is the fallback. A lone voucher 0 gives number 1 and lends its date. In "all modes" the largest
// number of zero and above is 7, on an opening voucher, so the next is 8. The latest date among
// those rows is 2012-12-31, from the closing voucher, and the -2 row's 2013 date is ignored.
TEST_F(Records, NextNumberAndDefaultDateCountEveryModeButNegativeNumbers) {
    const QDate fallback(2012, 1, 1);
    const std::vector<NumberingCase> cases = {
        {"empty table", {}, 1, fallback},
        {"only auxiliary vouchers",
         {{-1, QDate(2012, 9, 1), false, false}, {-2, QDate(2012, 9, 2), false, false}},
         1,
         fallback},
        {"only the opening voucher 0", {{0, QDate(2012, 1, 1), true, false}}, 1, QDate(2012, 1, 1)},
        {"all modes",
         {{1, QDate(2012, 2, 1), false, false},
          {4, QDate(2012, 3, 1), false, false},
          {7, QDate(2012, 2, 15), true, false},
          {5, QDate(2012, 12, 31), false, true},
          {-2, QDate(2013, 1, 1), false, false}},
         8,
         QDate(2012, 12, 31)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the voucher table between cases so each case sees only the rows it lists.
        book.database().Execute(QStringLiteral("DELETE FROM to"));
        for (const auto& [number, date, opening, closing] : c.vouchers) {
            book.addVoucher(number, date, {}, opening, closing);
        }
        cTosite voucher;
        // The returned number and the number the record then holds must agree.
        EXPECT_EQ(voucher.SetTositeNumeroJaPaiva(fallback, true), c.expectedNumber);
        EXPECT_EQ(voucher.Numero(), c.expectedNumber);
        EXPECT_EQ(voucher.Paiva(), c.expectedDate);
    }
}

// A forced save of a record with no key inserts a row, takes the new key and clears the change
// flag; reading it back in a second record shows what reached the table, including an opening flag
// left at its default.
TEST_F(Records, ForcedSaveOfANewVoucherAddsTheRowAndTakesItsKey) {
    cTosite voucher;
    // With the table empty this picks number 1 and the given date, as the read-back below
    // confirms.
    voucher.SetTositeNumeroJaPaiva(QDate(2012, 1, 1), false);
    voucher.setSelite(QStringLiteral("Jäsenmaksut"));
    voucher.setPaatostosite(true);
    ASSERT_TRUE(voucher.Save(true));
    ASSERT_NE(voucher.id(), 0);
    EXPECT_FALSE(voucher.IsChanged());

    cTosite read;
    ASSERT_TRUE(read.Read(voucher.id()));
    EXPECT_EQ(read.Numero(), 1);
    EXPECT_EQ(read.Paiva(), QDate(2012, 1, 1));
    EXPECT_EQ(read.Selite(), QStringLiteral("Jäsenmaksut"));
    EXPECT_TRUE(read.Paatostosite());
    EXPECT_FALSE(read.Avaustosite());
}

// ---- Save on release ----

TEST_F(Records, ReleasingAChangedRecordWritesItAndAnUnchangedOrPlaceholderWritesNothing) {
    // Each block ends with the records going out of scope; the assertions after a block show what
    // their release wrote.
    const qint32 key = book.addVoucher(3, QDate(2012, 5, 1), QStringLiteral("Alku"));
    {
        // Held by shared_ptr so the release happens when the block closes.
        auto voucher = std::make_shared<cTosite>();
        ASSERT_TRUE(voucher->Read(key));
        voucher->setSelite(QStringLiteral("Muutettu"));
    }
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT toSelite FROM to WHERE toID = %1").arg(key)).toString(),
              QStringLiteral("Muutettu"));

    // Changed behind the record's back: an unchanged release must not overwrite it.
    {
        auto voucher = std::make_shared<cTosite>();
        ASSERT_TRUE(voucher->Read(key));
        // The row changes outside the record after its read; the record itself stays unchanged, so
        // its release must leave 'Toinen' in place.
        book.database().Execute(QStringLiteral("UPDATE to SET toSelite = 'Toinen' WHERE toID = %1").arg(key));
        auto placeholder = std::make_shared<cTosite>();
        // A placeholder ignores the description set next and adds no row, which the count of one
        // afterwards confirms.
        placeholder->setIsEmpty(true);
        placeholder->setSelite(QStringLiteral("ei koskaan"));
    }
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT toSelite FROM to WHERE toID = %1").arg(key)).toString(),
              QStringLiteral("Toinen"));
    EXPECT_EQ(book.count(QStringLiteral("to")), 1);

    // A new entry with an amount is added by its release alone.
    {
        // A plain local voucher that is only read; the entry below is kept by its own pointer and
        // is written when that pointer is released, not by any save of the voucher.
        cTosite voucher;
        voucher.Read(key);
        auto entry = voucher.AddNewVienti(QStringLiteral("D"));
        entry->settlID(kassa);
        entry->setArvo(eur("12.5"));
    }
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("vitoID = %1 AND viArvo = 12.5").arg(key)), 1);
}

// A save that fails during release goes to the installed reporter, and no exception leaves the
// destructor.
TEST_F(Records, AFailedReleaseSaveIsReportedAndNeverThrows) {
    QStringList reported;
    SetRecordErrorReporter([&reported](const QString& message) { reported.append(message); });
    {
        auto voucher = std::make_shared<cTosite>();
        // Giving a fresh voucher a number makes it changed, so its release tries to save into the
        // table dropped on the next line.
        voucher->setNumero(9);
        book.database().Execute(QStringLiteral("DROP TABLE to"));
    }
    // The reporter lambda captures a local by reference; it is cleared before that local goes out
    // of scope so later releases cannot reach it.
    SetRecordErrorReporter({});
    ASSERT_EQ(reported.size(), 1);
    // The message names the table, here "to".
    EXPECT_TRUE(reported.front().contains(QStringLiteral("to")));
}

// A held record saved by key after the program switched books overwrote the row with that key in
// the other book: records took the connection afresh at save time.
TEST_F(Records, AHeldRecordNeverSavesIntoABookOpenedAfterIt) {
    // A copy of the book is made while it holds one voucher and one debit entry, so both files
    // start identical and the stored() snapshot can be compared across them.
    const qint32 key = book.addVoucher(3, QDate(2012, 5, 1), QStringLiteral("Alku"));
    book.addEntry(key, kassa, QStringLiteral("D"), QStringLiteral("10"));
    const QString other = QString::fromStdString((kontava::test::tempRoot() / "toinen.mdb").string());
    book.database().CopyTo(other);
    // Snapshot of the voucher description, the total of entry amounts and the entry count, read
    // through book.scalar and book.count.
    const auto stored = [this] {
        return std::tuple(book.scalar(QStringLiteral("SELECT toSelite FROM to")).toString(),
                          book.scalar(QStringLiteral("SELECT SUM(viArvo) FROM vi")).toCurrency(),
                          book.count(QStringLiteral("vi")));
    };
    const auto before = stored();

    QStringList reported;
    SetRecordErrorReporter([&reported](const QString& message) { reported.append(message); });
    {
        auto voucher = std::make_shared<cTosite>();
        ASSERT_TRUE(voucher->Read(key));
        // Three edits held on release: the voucher's description, the stored debit's amount and a
        // new credit entry with account and amount.
        auto debits = voucher->GetViennit(QStringLiteral("D"));
        auto added = voucher->AddNewVienti(QStringLiteral("K"));
        voucher->setSelite(QStringLiteral("Muutettu"));
        debits.at(0)->setArvo(eur("99"));
        added->settlID(myynti);
        added->setArvo(eur("5"));
        // Points the settings at the copy and opens it, so when the block closes the records are
        // released while another book is the open one.
        Settings().DatabasePath = other;
        SharedDBC().AvaaDB();
    }
    SetRecordErrorReporter({});

    // The first check runs while the copy is still the configured book; the path is then set back
    // and the source book is checked too.
    EXPECT_EQ(stored(), before) << "the other book";
    Settings().DatabasePath = book.path;
    EXPECT_EQ(stored(), before) << "the book the records came from";
    // One report per held record: the voucher (a "(to," message) and the two entries (two "(vi,"
    // messages).
    ASSERT_EQ(reported.size(), 3) << reported.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(reported.filter(QStringLiteral("(to,")).size(), 1);
    EXPECT_EQ(reported.filter(QStringLiteral("(vi,")).size(), 2);
}

// A backup closes the connection under the open windows: their records go on with the same book,
// but never with content a restore put in its place.
TEST_F(Records, AHeldRecordGoesOnAfterABackupButNotAfterARestore) {
    const qint32 key = book.addVoucher(3, QDate(2012, 5, 1), QStringLiteral("Alku"));
    QStringList reported;
    SetRecordErrorReporter([&reported](const QString& message) { reported.append(message); });

    auto voucher = std::make_shared<cTosite>();
    ASSERT_TRUE(voucher->Read(key));
    // Closing the connection alone does not stop the held record: the save that follows still
    // reaches the same book.
    SharedDBC().SuljeDB(); // as the folder backup and the stick compaction do
    voucher->setSelite(QStringLiteral("Varmistuksen jälkeen"));
    voucher->Save(false);
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT toSelite FROM to")).toString(),
              QStringLiteral("Varmistuksen jälkeen"));

    SharedDBC().SuljeDB();
    // After BookReplaced, the held record's next write is refused. Releasing it leaves the earlier
    // text and produces exactly one report.
    SharedDBC().BookReplaced(); // a restore wrote another copy over the book
    voucher->setSelite(QStringLiteral("Vanha muutos"));
    // Drops the only owner, so the release save runs here, while the reporter is still installed.
    voucher.reset();
    SetRecordErrorReporter({});
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT toSelite FROM to")).toString(),
              QStringLiteral("Varmistuksen jälkeen"));
    EXPECT_EQ(reported.size(), 1) << reported.join(QLatin1Char('\n')).toStdString();
}

// ---- Placeholders, undo, text limits, change flag ----

TEST_F(Records, APlaceholderReadsEmptyAndIsNeverReadWrittenOrDeleted) {
    // A placeholder ignores setters, reports zero and empty values, refuses Read and Save, and
    // Delete leaves the stored voucher alone. Every child or neighbour it hands out is itself a
    // placeholder.
    const qint32 key = book.addVoucher(1, QDate(2012, 2, 1), QStringLiteral("Tosite"));
    book.addEntry(key, kassa, QStringLiteral("D"), QStringLiteral("10"));
    cTosite voucher;
    voucher.setIsEmpty(true);
    voucher.setNumero(5);
    voucher.setSelite(QStringLiteral("piilossa"));
    EXPECT_EQ(voucher.Numero(), 0);
    EXPECT_EQ(voucher.Selite(), QString());
    EXPECT_EQ(voucher.id(), 0);
    EXPECT_FALSE(voucher.Read(key));
    EXPECT_FALSE(voucher.Save(true));
    voucher.Delete();
    EXPECT_TRUE(voucher.IsEmpty());
    EXPECT_TRUE(voucher.AddNewVienti(QStringLiteral("D"))->IsEmpty());
    EXPECT_EQ(voucher.GetViennit(QStringLiteral("D")).Count(), 0);
    EXPECT_TRUE(voucher.GetNext(false, false)->IsEmpty());
    EXPECT_TRUE(voucher.GetPrevious(false, false)->IsEmpty());
    EXPECT_EQ(book.count(QStringLiteral("to")), 1);

    // The entry placeholder follows the same rule: account and amount are ignored, and the single
    // stored entry stays the only one.
    cVienti entry;
    entry.setIsEmpty(true);
    entry.settlID(kassa);
    entry.setArvo(eur("5"));
    EXPECT_EQ(entry.tlID(), 0);
    EXPECT_TRUE(entry.Arvo().isZero());
    EXPECT_FALSE(entry.Save(true));
    EXPECT_EQ(book.count(QStringLiteral("vi")), 1);
}

// Undo restores the values of the last read but keeps the change flag set. Because of that, the
// next Save(false) writes those old values over the text changed outside the record.
TEST_F(Records, UndoPutsBackTheLastReadValuesAndTheNextSaveWritesThem) {
    const qint32 key = book.addVoucher(4, QDate(2012, 4, 4), QStringLiteral("Alkuperäinen"));
    cTosite voucher;
    ASSERT_TRUE(voucher.Read(key));
    voucher.setNumero(40);
    voucher.setSelite(QStringLiteral("Muokattu"));
    voucher.setPaiva(QDate(2012, 8, 8));
    voucher.Undo();
    EXPECT_EQ(voucher.Numero(), 4);
    EXPECT_EQ(voucher.Selite(), QStringLiteral("Alkuperäinen"));
    EXPECT_EQ(voucher.Paiva(), QDate(2012, 4, 4));
    EXPECT_TRUE(voucher.IsChanged()) << "undo keeps the changed flag";
    book.database().Execute(QStringLiteral("UPDATE to SET toSelite = 'Välissä' WHERE toID = %1").arg(key));
    EXPECT_TRUE(voucher.Save(false));
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT toSelite FROM to WHERE toID = %1").arg(key)).toString(),
              QStringLiteral("Alkuperäinen"));
}

// What a window may not let go of in silence: values that differ from the last read or save, and
// not a new entry that the empty rule keeps from the book.
TEST_F(Records, HoldsEditsOnlyWhileAValueDiffersFromItsLastReadOrSave) {
    // The make functions build records in different states. HoldsEdits must be true only where the
    // record differs from its last read or save in a way a save would store.
    const qint32 key = book.addVoucher(4, QDate(2012, 4, 4), QStringLiteral("Alkuperäinen"));
    const qint32 entryKey = book.addEntry(key, kassa, QStringLiteral("D"), QStringLiteral("5"));
    const struct {
        const char* name;
        std::function<std::shared_ptr<Record>()> make;
        bool holds;
    } cases[] = {
        {"a voucher as read",
         [&] {
             auto v = std::make_shared<cTosite>();
             v->Read(key);
             return v;
         },
         false},
        {"a description typed",
         [&] {
             auto v = std::make_shared<cTosite>();
             v->Read(key);
             v->setSelite(QStringLiteral("Muokattu"));
             return v;
         },
         true},
        {"typed and undone",
         [&] {
             auto v = std::make_shared<cTosite>();
             v->Read(key);
             v->setSelite(QStringLiteral("Muokattu"));
             v->Undo();
             return v;
         },
         false},
        {"typed back as it was",
         [&] {
             // Setting a value and then setting it back gives false, so the check compares values
             // and does not remember that a setter ran.
             auto v = std::make_shared<cTosite>();
             v->Read(key);
             v->setNumero(40);
             v->setNumero(4);
             return v;
         },
         false},
        {"a placeholder typed on",
         [&] {
             auto v = std::make_shared<cTosite>();
             v->setIsEmpty(true);
             v->setSelite(QStringLiteral("Muokattu"));
             return v;
         },
         false},
        {"a new entry with a description only",
         [&] {
             // The voucher is a local that is only read, so its release at the end of this lambda
             // writes nothing; the returned entry outlives it through its shared_ptr.
             cTosite v;
             v.Read(key);
             auto e = v.AddNewVienti(QStringLiteral("K"));
             e->setSelite(QStringLiteral("Muokattu"));
             // A description alone is not held: an entry with neither amount nor account is never
             // stored.
             return e;
         },
         false},
        {"a new entry with an amount",
         [&] {
             cTosite v;
             v.Read(key);
             auto e = v.AddNewVienti(QStringLiteral("K"));
             e->setArvo(eur("3"));
             return e;
         },
         true},
        {"a stored entry emptied",
         [&] {
             // Clearing account and amount on a stored entry is held, because a save then removes
             // the row, as the entries test below shows.
             auto e = std::make_shared<cVienti>();
             e->Read(entryKey);
             e->settlID(0);
             e->setArvo(db::Currency());
             return e;
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<Record> record = c.make();
        EXPECT_EQ(record->HoldsEdits(), c.holds);
        record->setIsEmpty(true); // nothing is stored as the case lets it go
    }
}

// Regression: the undo copy of a new entry was taken before AddNewVienti bound it, so undoing it
// cut the entry loose from its voucher and side.
TEST_F(Records, UndoOfANewEntryKeepsItBoundToItsVoucherAndSide) {
    // The voucher's description and opening flag are copied into the new entry, and undo has to
    // keep them. It also keeps the voucher key and side, and resets only the account and amount to
    // zero.
    cTosite voucher;
    voucher.SetTositeNumeroJaPaiva(QDate(2012, 1, 1), false);
    voucher.setSelite(QStringLiteral("Kuitti"));
    voucher.setAvaustosite(true);
    voucher.Save(true);
    auto entry = voucher.AddNewVienti(QStringLiteral("K"));
    entry->settlID(myynti);
    entry->setArvo(eur("30"));
    entry->Undo();
    EXPECT_EQ(entry->ToId(), voucher.id());
    EXPECT_EQ(entry->Tyyppi(), QStringLiteral("K"));
    EXPECT_EQ(entry->Selite(), QStringLiteral("Kuitti"));
    EXPECT_TRUE(entry->Avausvienti());
    EXPECT_EQ(entry->tlID(), 0);
    EXPECT_TRUE(entry->Arvo().isZero());
}

TEST_F(Records, TextsAreCutToTheColumnAndComparedAsPassed) {
    // 300 characters become 255 when set, and that cut text is both stored and read back.
    const QString long300(300, QLatin1Char('x'));
    cTosite voucher;
    voucher.setSelite(long300);
    EXPECT_EQ(voucher.Selite().size(), 255);
    voucher.Save(true);
    ASSERT_TRUE(voucher.Read(voucher.id()));
    EXPECT_EQ(voucher.Selite(), QString(255, QLatin1Char('x')));
    EXPECT_FALSE(voucher.IsChanged());
    // The stored text is the cut one, so setting the full 300 characters again counts as a change.
    voucher.setSelite(long300);
    EXPECT_TRUE(voucher.IsChanged()) << "the passed text differs from the cut one held";

    cVienti stored;
    // Side text is cut to one character, so "Debet" is held as "D".
    stored.setTyyppi(QStringLiteral("Debet"));
    EXPECT_EQ(stored.Tyyppi(), QStringLiteral("D"));
    stored.settlID(kassa);
    // An entry with an account but no amount is saved even though it belongs to no voucher.
    ASSERT_TRUE(stored.Save(false));
    stored.setTyyppi(QStringLiteral("D"));
    // "D" matches the held side, so nothing changes; "Debet" is passed on as a differing text and
    // marks the record changed, although it would be cut to the same "D".
    EXPECT_FALSE(stored.IsChanged());
    stored.setTyyppi(QStringLiteral("Debet"));
    EXPECT_TRUE(stored.IsChanged());
}

// A voucher with a key emits NameChanged with its key and description even when the number is set
// to its current value, yet its change flag stays clear. A voucher without a key emits nothing.
TEST_F(Records, NameChangedComesFromAStoredVoucherEvenForTheSameValue) {
    const qint32 key = book.addVoucher(6, QDate(2012, 6, 6), QStringLiteral("Selite"));
    cTosite stored;
    stored.Read(key);
    QSignalSpy spy(&stored, &cTosite::NameChanged);
    stored.setNumero(6);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), key);
    EXPECT_EQ(spy.at(0).at(1).toString(), QStringLiteral("Selite"));
    EXPECT_FALSE(stored.IsChanged());
    EXPECT_TRUE(stored.Save(false));

    cTosite fresh;
    QSignalSpy freshSpy(&fresh, &cTosite::NameChanged);
    fresh.setNumero(3);
    fresh.setSelite(QStringLiteral("x"));
    EXPECT_EQ(freshSpy.count(), 0);
}

// ---- Entries ----

TEST_F(Records, AnEntryWithoutAmountAndAccountIsNeverStored) {
    // An entry with no amount and no account fails both Save modes, keeps key 0 and adds no row.
    const qint32 key = book.addVoucher(1, QDate(2012, 1, 5));
    cTosite voucher;
    voucher.Read(key);
    auto fresh = voucher.AddNewVienti(QStringLiteral("D"));
    EXPECT_FALSE(fresh->Save(true));
    EXPECT_FALSE(fresh->Save(false));
    EXPECT_EQ(fresh->id(), 0);
    EXPECT_EQ(book.count(QStringLiteral("vi")), 0);

    // An amount without an account is stored like any other entry.
    auto noAccount = voucher.AddNewVienti(QStringLiteral("D"));
    noAccount->setArvo(eur("7"));
    EXPECT_TRUE(noAccount->Save(false));
    EXPECT_EQ(book.count(QStringLiteral("vi")), 1);

    // Emptied again: the stored row goes and the record is fresh.
    noAccount->setArvo(db::Currency());
    EXPECT_FALSE(noAccount->Save(false));
    EXPECT_EQ(book.count(QStringLiteral("vi")), 0);
    EXPECT_EQ(noAccount->id(), 0);
    EXPECT_EQ(noAccount->ToId(), 0);
    EXPECT_EQ(noAccount->Tyyppi(), QString());
}

// Three debits and two credits are added; GetViennit returns only the requested side, each entry
// under the name "vi" followed by its key.
TEST_F(Records, GetViennitReturnsOneSideKeyedByEntryKey) {
    const qint32 key = book.addVoucher(1, QDate(2012, 1, 5));
    std::vector<qint32> debits;
    for (const char* amount : {"1", "2", "3"}) {
        debits.push_back(book.addEntry(key, kassa, QStringLiteral("D"), QString::fromLatin1(amount)));
    }
    book.addEntry(key, myynti, QStringLiteral("K"), QStringLiteral("4"));
    book.addEntry(key, myynti, QStringLiteral("K"), QStringLiteral("2"));
    cTosite voucher;
    voucher.Read(key);
    const auto entries = voucher.GetViennit(QStringLiteral("D"));
    ASSERT_EQ(entries.Count(), 3);
    for (qint32 id : debits) {
        const auto entry = entries.find(QStringLiteral("vi%1").arg(id));
        ASSERT_TRUE(entry) << id;
        EXPECT_EQ(entry->id(), id);
        EXPECT_EQ(entry->Tyyppi(), QStringLiteral("D"));
    }
    EXPECT_EQ(voucher.GetViennit(QStringLiteral("K")).Count(), 2);
    // A voucher with no key returns an empty collection.
    EXPECT_EQ(cTosite().GetViennit(QStringLiteral("D")).Count(), 0) << "a voucher not stored has none";
}

// Delete removes the voucher and its own entries and clears the key and change flag. Releasing it
// afterwards writes nothing, and the other voucher and its entry stay.
TEST_F(Records, DeletingAVoucherTakesItsEntriesAndLeavesNothingForTheRelease) {
    const qint32 key = book.addVoucher(1, QDate(2012, 1, 5));
    const qint32 other = book.addVoucher(2, QDate(2012, 1, 6));
    book.addEntry(key, kassa, QStringLiteral("D"), QStringLiteral("1"));
    book.addEntry(key, myynti, QStringLiteral("K"), QStringLiteral("1"));
    book.addEntry(other, kassa, QStringLiteral("D"), QStringLiteral("1"));
    {
        auto voucher = std::make_shared<cTosite>();
        voucher->Read(key);
        voucher->setSelite(QStringLiteral("muutos ennen poistoa"));
        voucher->Delete();
        EXPECT_EQ(voucher->id(), 0);
        EXPECT_FALSE(voucher->IsChanged());
    }
    EXPECT_EQ(book.count(QStringLiteral("to")), 1);
    EXPECT_EQ(book.count(QStringLiteral("vi")), 1);
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("vitoID = %1").arg(other)), 1);
}

// A Read of a key with no row returns false and resets the record's key, number, description and
// date. The record does not become a placeholder.
TEST_F(Records, ReadOfAMissingKeyResetsTheRecord) {
    const qint32 key = book.addVoucher(1, QDate(2012, 1, 5), QStringLiteral("x"));
    cTosite voucher;
    voucher.Read(key);
    EXPECT_FALSE(voucher.Read(key + 100));
    EXPECT_FALSE(voucher.IsEmpty());
    EXPECT_EQ(voucher.id(), 0);
    EXPECT_EQ(voucher.Numero(), 0);
    EXPECT_EQ(voucher.Selite(), QString());
    EXPECT_FALSE(voucher.Paiva().isValid());
}

// ---- Navigation ----

TEST_F(Records, NavigationStaysInItsModeAndAmongNumbersOfZeroAndAbove) {
    // The two flags pick the mode and match the addVoucher flags. Ordinary vouchers here are 1, 2,
    // 5, 5 and 8; 3 is the only opening voucher and 9 the only closing one. Auxiliary -1 and -2
    // are never reached.
    const QDate d(2012, 3, 3);
    book.addVoucher(-2, d, QStringLiteral("voitto"));
    book.addVoucher(-1, d, QStringLiteral("pääkirja"));
    book.addVoucher(1, d);
    book.addVoucher(2, d);
    book.addVoucher(5, d, QStringLiteral("a"));
    book.addVoucher(5, d, QStringLiteral("b"));
    book.addVoucher(8, d);
    book.addVoucher(3, d, {}, true, false);
    book.addVoucher(9, d, {}, false, true);

    cTosite any;
    auto first = any.GetFirst(false, false);
    EXPECT_EQ(first->Numero(), 1);
    // Regression: previous had no lower bound and stepped onto the auxiliary vouchers -1 and -2.
    EXPECT_TRUE(first->GetPrevious(false, false)->IsEmpty());
    EXPECT_EQ(any.GetLast(false, false)->Numero(), 8);
    EXPECT_TRUE(any.GetLast(false, false)->GetNext(false, false)->IsEmpty());

    auto two = first->GetNext(false, false);
    EXPECT_EQ(two->Numero(), 2);
    auto five = two->GetNext(false, false);
    EXPECT_EQ(five->Numero(), 5);
    // Stepping moves by number, so next from a 5 goes to 8 and the other voucher with number 5 is
    // never visited.
    EXPECT_EQ(five->GetNext(false, false)->Numero(), 8) << "the other voucher 5 is skipped";
    EXPECT_EQ(five->GetPrevious(false, false)->Numero(), 2);

    EXPECT_EQ(any.GetFirst(true, false)->Numero(), 3);
    EXPECT_TRUE(any.GetFirst(true, false)->GetNext(true, false)->IsEmpty());
    EXPECT_EQ(any.GetLast(false, true)->Numero(), 9);

    // The period change's opening voucher 0 is reached by previous, never by first.
    book.addVoucher(0, d, QStringLiteral("Tilinavausviennit"), true, false);
    EXPECT_EQ(any.GetFirst(true, false)->Numero(), 3);
    EXPECT_EQ(any.GetFirst(true, false)->GetPrevious(true, false)->Numero(), 0);
    // Once only voucher 0 is left, GetFirst in opening mode finds nothing, so 0 is never counted
    // as first.
    book.database().Execute(QStringLiteral("DELETE FROM to WHERE toNumero <> 0"));
    EXPECT_TRUE(any.GetFirst(true, false)->IsEmpty());
}

// ---- Previous period ----

TEST_F(Records, PreviousPeriodRecordsTakeTheLargestKeyPlusOne) {
    // In the previous period a forced save takes the largest key plus one, so two new vouchers get
    // keys 1 and 2.
    cTositeEd voucher;
    EXPECT_EQ(voucher.SetTositeNumeroJaPaiva(QDate(2011, 1, 1)), 1);
    EXPECT_EQ(voucher.Paiva(), QDate(2011, 1, 1));
    voucher.Save(true);
    EXPECT_EQ(voucher.id(), 1);
    cTositeEd second;
    second.Save(true);
    EXPECT_EQ(second.id(), 2);

    // A row inserted directly with key 40 under voucher 1 shows the entry key follows the largest
    // existing key, so the next saved entry gets 41.
    book.database().Execute(QStringLiteral("INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo) "
                                           "VALUES (40, 1, %1, 'D', 1)")
                                .arg(kassa));
    auto entry = voucher.AddNewVienti(QStringLiteral("K"));
    EXPECT_FALSE(entry->Save(true)) << "no amount and no account";
    entry->settlID(myynti);
    entry->setArvo(eur("1"));
    ASSERT_TRUE(entry->Save(true));
    EXPECT_EQ(entry->id(), 41);
    EXPECT_EQ(entry->toEID(), 1);
    EXPECT_EQ(voucher.GetViennit(QStringLiteral("K")).Count(), 1);
    EXPECT_EQ(voucher.GetViennit(QStringLiteral("D")).Count(), 1);

    // Deleting voucher 1 removes both its entries, and the second voucher's row stays.
    voucher.Delete();
    EXPECT_EQ(book.count(QStringLiteral("viE")), 0);
    EXPECT_EQ(book.count(QStringLiteral("toE")), 1);
}

TEST_F(Records, PreviousPeriodNumberingAndNavigation) {
    // The arguments are key, number and date. With only the -2 row present, the next number is -2
    // + 1 = -1, because numbering here counts every row, negatives included. The date is taken
    // from that row.
    book.addPreviousVoucherWithKey(1, -2, QDate(2011, 12, 31));
    cTositeEd next;
    EXPECT_EQ(next.SetTositeNumeroJaPaiva(QDate(2011, 1, 1)), -1) << "every row counts, also -2";
    EXPECT_EQ(next.Paiva(), QDate(2011, 12, 31));
    // Navigation skips negative numbers, so with only -2 stored there is no last voucher.
    EXPECT_TRUE(cTositeEd().GetLast()->IsEmpty());

    book.addPreviousVoucherWithKey(2, 1, QDate(2011, 2, 1));
    book.addPreviousVoucherWithKey(3, 2, QDate(2011, 3, 1));
    auto first = cTositeEd().GetFirst();
    EXPECT_EQ(first->Numero(), 1);
    EXPECT_TRUE(first->GetPrevious()->IsEmpty()) << "the automatic voucher -2 is out of reach";
    EXPECT_EQ(first->GetNext()->Numero(), 2);
}

// ---- Queries of the window ----

TEST_F(Records, MaxEntriesPerVoucherCountsEachSideOfStoredVouchers) {
    // An empty book gives 0. Voucher a has three debits and one credit, and b has four credits, so
    // the largest side is 4. The seven rows of voucher 999 belong to no stored voucher and are
    // ignored.
    EXPECT_EQ(MaxLkmViennitPerTosite(), 0);
    const qint32 a = book.addVoucher(1, QDate(2012, 1, 1));
    const qint32 b = book.addVoucher(2, QDate(2012, 1, 2));
    for (int i = 0; i < 3; ++i) {
        book.addEntry(a, kassa, QStringLiteral("D"), QStringLiteral("1"));
    }
    book.addEntry(a, kassa, QStringLiteral("K"), QStringLiteral("1"));
    for (int i = 0; i < 4; ++i) {
        book.addEntry(b, kassa, QStringLiteral("K"), QStringLiteral("1"));
    }
    for (int i = 0; i < 7; ++i) {
        book.addEntry(999, kassa, QStringLiteral("D"), QStringLiteral("1")); // no such voucher
    }
    EXPECT_EQ(MaxLkmViennitPerTosite(), 4);
}

// The window counts sides only for vouchers with more entries than it shows rows.
TEST_F(Records, MaxEntriesAboveAFloorCountOnlyTheVouchersThatHaveMore) {
    // The floor is the number of rows shown. Only vouchers with more entries than the floor are
    // counted, and the result is never below the floor.
    const qint32 mixed = book.addVoucher(1, QDate(2012, 1, 1));
    for (int i = 0; i < 4; ++i) {
        book.addEntry(mixed, kassa, QStringLiteral("D"), QStringLiteral("1"));
        book.addEntry(mixed, kassa, QStringLiteral("K"), QStringLiteral("1"));
    }
    for (int i = 0; i < 9; ++i) {
        book.addEntry(999, kassa, QStringLiteral("D"), QStringLiteral("1")); // no such voucher
    }
    // Eight entries exceed 6, so the voucher is counted; its largest side is 4, and the floor 6 is
    // the result.
    EXPECT_EQ(MaxLkmViennitPerTosite(6), 6) << "eight entries in all, four on a side";
    EXPECT_EQ(MaxLkmViennitPerTosite(3), 4);

    const qint32 large = book.addVoucher(2, QDate(2012, 1, 2));
    for (int i = 0; i < 7; ++i) {
        book.addEntry(large, kassa, QStringLiteral("K"), QStringLiteral("1"));
    }
    book.addEntry(large, kassa, QStringLiteral("k"), QStringLiteral("1")); // any case is the side
    book.addEntry(large, kassa, QStringLiteral("X"), QStringLiteral("1"));
    // The large voucher has nine entries; "K" and "k" make eight on the credit side and "X" is on
    // neither side. With floor 6 the result is 8. With floor 9 neither voucher has more than nine
    // entries, so the floor 9 is returned.
    EXPECT_EQ(MaxLkmViennitPerTosite(6), 8);
    EXPECT_EQ(MaxLkmViennitPerTosite(), 8);
    EXPECT_EQ(MaxLkmViennitPerTosite(9), 9);
}

// Totals for an account across ordinary, opening and auxiliary vouchers. Entries of the missing
// voucher 777 are left out: 100 + 50.25 = 150.25 debit and 20 credit. Key 0 excludes nothing, and
// passing a drops its 100, leaving 50.25.
TEST_F(Records, AccountTotalsLeaveOutTheShownVoucherAndCountEveryMode) {
    const qint32 a = book.addVoucher(1, QDate(2012, 1, 1));
    const qint32 opening = book.addVoucher(2, QDate(2012, 1, 1), {}, true);
    const qint32 aux = book.addVoucher(-1, QDate(2012, 1, 1));
    book.addEntry(a, kassa, QStringLiteral("D"), QStringLiteral("100"));
    book.addEntry(opening, kassa, QStringLiteral("D"), QStringLiteral("50.25"));
    book.addEntry(aux, kassa, QStringLiteral("K"), QStringLiteral("20"));
    book.addEntry(777, kassa, QStringLiteral("D"), QStringLiteral("1000")); // voucher missing
    SideSums totals = AccountTotalsExcept(kassa, 0);
    EXPECT_EQ(totals.debit, eur("150.25"));
    EXPECT_EQ(totals.credit, eur("20"));
    totals = AccountTotalsExcept(kassa, a);
    EXPECT_EQ(totals.debit, eur("50.25"));
}

// ---- Typed amounts and dates ----

TEST(TypedInput, DatesInFinnishForm) {
    // The fixed date supplies the year when the text leaves it out.
    const QDate today(2012, 5, 20);
    const std::vector<std::pair<const char*, QDate>> cases = {
        {"15.6.2012", QDate(2012, 6, 15)},
        {"15.06.2012", QDate(2012, 6, 15)},
        {"15.6.12", QDate(2012, 6, 15)},
        {"1.2.95", QDate(1995, 2, 1)},
        {"15.6.", QDate(2012, 6, 15)},
        {"15.6", QDate(2012, 6, 15)},
        {"2012-06-15", QDate(2012, 6, 15)},
        {"31.2.", QDate()},
        {"31.2.2012", QDate()},
        {"29.2.2012", QDate(2012, 2, 29)},
        {"29.2.2013", QDate()},
        {"15.6.2", QDate()},
        {"kesäkuu", QDate()},
        {"", QDate()},
        {"1.13.2012", QDate()},
    };
    // An invalid or unreadable text gives an empty optional, shown as an invalid QDate. Examples
    // are 31.2., 29.2.2013 (not a leap year), month 13, a one-digit year, a word or an empty text.
    // Two-digit years 12 and 95 read as 2012 and 1995.
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(db::ReadDate(QString::fromUtf8(text), today).value_or(QDate()), expected);
    }
}
