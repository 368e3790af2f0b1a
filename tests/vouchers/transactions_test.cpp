// Saves and deletes of records with their rows are whole: a failure at any row leaves the book as
// it was, table by table, and the records ready to try again.
#include "book_db.h"
#include "db/database.h"
#include "shell/dbc.h"
#include "test_book.h"
#include "vouchers/cTosite.h"
#include "vouchers/cVienti.h"
#include "vouchers/templates/cTositePohja.h"

#include <gtest/gtest.h>

using namespace kontava;
using kontava::test::Book;

namespace {

db::Currency eur(const char* text) {
    return *db::Currency::fromInvariantText(QString::fromLatin1(text));
}

class WholeWrites : public ::testing::Test {
protected:
    void SetUp() override {
        SetRecordErrorReporter([this](const QString& message) { reported.push_back(message); });
    }
    void TearDown() override { SetRecordErrorReporter({}); }

    std::filesystem::path file() const { return book.path.toStdString(); }
    std::string contents() const {
        SharedDBC().SuljeDB(); // everything committed is in the file for the plain reader
        return test::allTables(file());
    }
    void failNth(const char* table, const char* operation, int n) const {
        SharedDBC().SuljeDB();
        test::failNthWrite(file(), table, operation, n);
    }
    void healBook() const {
        SharedDBC().SuljeDB();
        test::dropFailures(file());
    }

    // A stored voucher whose header changed and which has one stored entry changed and three new
    // ones: a save writes one header update, one entry update and three entry inserts.
    struct Voucher {
        std::shared_ptr<cTosite> header;
        std::vector<std::shared_ptr<cVienti>> entries;
        std::vector<Record*> records() const {
            std::vector<Record*> all{header.get()};
            for (const auto& e : entries) {
                all.push_back(e.get());
            }
            return all;
        }
    };
    Voucher editedVoucher() {
        Voucher v;
        v.header = std::make_shared<cTosite>();
        v.header->Read(voucherId);
        v.header->setSelite(QStringLiteral("Muutettu"));
        v.entries.push_back(v.header->GetViennit(QStringLiteral("D")).at(0));
        v.entries[0]->setArvo(eur("30"));
        for (const char* side : {"K", "K", "D"}) {
            auto entry = v.header->AddNewVienti(QString::fromLatin1(side));
            entry->settlID(side[0] == 'K' ? myynti : kassa);
            entry->setArvo(side[0] == 'K' ? eur("25") : eur("20"));
            v.entries.push_back(entry);
        }
        return v;
    }

    Book book;
    qint32 kassa = book.addAccount(1000, QStringLiteral("Kassa"));
    qint32 myynti = book.addAccount(3000, QStringLiteral("Myynti"));
    qint32 voucherId = book.addVoucher(1, QDate(2012, 3, 1), QStringLiteral("Myynti"));
    qint32 debitId = book.addEntry(voucherId, kassa, QStringLiteral("D"), QStringLiteral("10"));
    qint32 creditId = book.addEntry(voucherId, myynti, QStringLiteral("K"), QStringLiteral("10"));
    std::vector<QString> reported;
};

struct FaultCase {
    const char* table;
    const char* operation;
    int n;
};

} // namespace

TEST_F(WholeWrites, AVoucherSaveThatFailsAtAnyRowLeavesTheBookAndTheRecordsAsBefore) {
    // Regression: the header and each entry were written on their own, so a failure after the
    // first write left a voucher whose entries did not balance or were missing.
    const FaultCase cases[] = {
        {"to", "UPDATE", 1}, {"vi", "UPDATE", 1}, {"vi", "INSERT", 1}, {"vi", "INSERT", 3}};
    for (const FaultCase& fault : cases) {
        SCOPED_TRACE(std::string(fault.table) + " " + fault.operation + " " + std::to_string(fault.n));
        const std::string before = contents();
        failNth(fault.table, fault.operation, fault.n);
        Voucher v = editedVoucher();
        EXPECT_THROW(Record::SaveTogether(v.records(), false), db::DbError);
        EXPECT_EQ(contents(), before);
        // The records still hold their pending work: the new entries are still new.
        EXPECT_TRUE(v.header->IsChanged());
        EXPECT_EQ(v.entries[1]->id(), 0);
        EXPECT_TRUE(v.entries[3]->IsChanged());

        healBook();
        Record::SaveTogether(v.records(), false);
        EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("vitoID = %1").arg(voucherId)), 5);
        EXPECT_EQ(
            book.scalar(QStringLiteral("SELECT toSelite FROM to WHERE toID = %1").arg(voucherId)).toString(),
            QStringLiteral("Muutettu"));
        // Back to the start for the next case.
        v.header->setSelite(QStringLiteral("Myynti"));
        v.entries[0]->setArvo(eur("10"));
        Record::SaveTogether(v.records(), false);
        for (size_t i = 1; i < v.entries.size(); ++i) {
            v.entries[i]->Delete();
        }
    }
}

TEST_F(WholeWrites, AVoucherDeleteThatFailsLeavesTheVoucherAndAllItsEntries) {
    // Regression: the voucher row went first and each statement on its own, so a failure among the
    // entries left the entries of a deleted voucher.
    book.addEntry(voucherId, kassa, QStringLiteral("D"), QStringLiteral("5"));
    const FaultCase cases[] = {{"to", "DELETE", 1}, {"vi", "DELETE", 1}, {"vi", "DELETE", 3}};
    for (const FaultCase& fault : cases) {
        SCOPED_TRACE(std::string(fault.table) + " " + fault.operation + " " + std::to_string(fault.n));
        const std::string before = contents();
        failNth(fault.table, fault.operation, fault.n);
        cTosite voucher;
        voucher.Read(voucherId);
        EXPECT_THROW(voucher.Delete(), db::DbError);
        EXPECT_EQ(contents(), before);
        EXPECT_EQ(voucher.id(), voucherId); // not reset: it still stands for the stored voucher
        healBook();
    }
    cTosite voucher;
    voucher.Read(voucherId);
    voucher.Delete();
    EXPECT_EQ(book.count(QStringLiteral("to")), 0);
    EXPECT_EQ(book.count(QStringLiteral("vi")), 0);
}

TEST_F(WholeWrites, ATemplateSaveThatFailsAtAnyRowLeavesTheBookAsBefore) {
    auto pohja = std::make_shared<cTositePohja>();
    pohja->setNimi(QStringLiteral("Vuokra"));
    pohja->Save(true);
    const std::string before = contents();
    failNth("vipPohjat", "INSERT", 2);
    pohja->setSelite(QStringLiteral("Kuukauden vuokra"));
    std::vector<std::shared_ptr<cVientiPohja>> rows;
    std::vector<Record*> records{pohja.get()};
    for (const char* side : {"D", "K", "K"}) {
        rows.push_back(pohja->AddNewVientipohja(QString::fromLatin1(side)));
        rows.back()->settlID(kassa);
        rows.back()->setArvo(eur("100"));
        records.push_back(rows.back().get());
    }
    EXPECT_THROW(Record::SaveTogether(records, false), db::DbError);
    EXPECT_EQ(contents(), before);
    healBook();
    Record::SaveTogether(records, false);
    EXPECT_EQ(book.count(QStringLiteral("vipPohjat")), 3);
    // Deleting it takes its rows along.
    pohja->Delete();
    EXPECT_EQ(book.count(QStringLiteral("vipPohjat")), 0);
    EXPECT_EQ(book.count(QStringLiteral("tpPohjat")), 0);
}

TEST_F(WholeWrites, RecordsLetGoTogetherAreStoredTogetherOrNotAtAll) {
    const std::string before = contents();
    failNth("vi", "INSERT", 2);
    {
        const RecordReleaseScope together;
        Voucher v = editedVoucher();
    }
    EXPECT_EQ(contents(), before);
    ASSERT_EQ(reported.size(), 1u); // told once, not once per record
    EXPECT_TRUE(reported[0].startsWith(QStringLiteral("Muutosten tallennus epäonnistui (vi, avain 0): ")))
        << reported[0].toStdString();

    healBook();
    reported.clear();
    {
        const RecordReleaseScope together;
        Voucher v = editedVoucher();
    }
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(book.count(QStringLiteral("vi"), QStringLiteral("vitoID = %1").arg(voucherId)), 5);
}
