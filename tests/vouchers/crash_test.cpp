// A process saving vouchers is killed at random moments: the book stays sound, every voucher whose
// save returned is there with all its entries, and no voucher is half-written.
#include "book_db.h"
#include "shell/dbc.h"
#include "test_book.h"

#include <QProcess>
#include <QSet>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <thread>

using namespace kontava;
using kontava::test::Book;

TEST(CrashWhileSaving, AKilledSaveLeavesEveryVoucherWholeOrAbsent) {
    // Regression: the header and each entry committed on their own, so a kill between them left
    // vouchers without entries or with entries that did not balance.
    Book book;
    const qint32 account = book.addAccount(1000, QStringLiteral("Kassa"));
    SharedDBC().SuljeDB();
    const std::filesystem::path file = book.path.toStdString();

    std::random_device seedSource;
    const unsigned seed = seedSource();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(5, 120);

    QSet<int> printed;
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        QProcess saver;
        saver.start(QStringLiteral(KONTAVA_CRASH_SAVER), {book.path, QString::number(account)});
        ASSERT_TRUE(saver.waitForStarted(10'000));
        // Once it is saving, a random moment more.
        ASSERT_TRUE(saver.waitForReadyRead(20'000)) << saver.readAllStandardError().toStdString();
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
        ::kill(static_cast<pid_t>(saver.processId()), SIGKILL);
        ASSERT_TRUE(saver.waitForFinished(10'000));
        EXPECT_EQ(saver.exitStatus(), QProcess::CrashExit);
        for (const QByteArray& line : saver.readAllStandardOutput().split('\n')) {
            bool ok = false;
            const int number = line.toInt(&ok);
            if (ok) {
                printed.insert(number);
            }
        }

        test::BookDb check(file, false);
        EXPECT_EQ(check.value("PRAGMA integrity_check").text, "ok");
        for (const int number : printed) {
            EXPECT_EQ(check
                          .value("SELECT COUNT(*) FROM vi JOIN \"to\" ON vitoID = toID WHERE toNumero = " +
                                 std::to_string(number))
                          .asInt(),
                      5)
                << "voucher " << number;
        }
        EXPECT_EQ(
            check.value("SELECT COUNT(*) FROM \"to\" WHERE NOT EXISTS (SELECT * FROM vi WHERE vitoID = toID)")
                .asInt(),
            0);
        EXPECT_EQ(
            check
                .value("SELECT COUNT(*) FROM (SELECT vitoID FROM vi GROUP BY vitoID HAVING "
                       "SUM(CASE viTyyppi WHEN 'D' THEN ROUND(viArvo * 100) ELSE -ROUND(viArvo * 100) END) "
                       "<> 0)")
                .asInt(),
            0);
        EXPECT_EQ(
            check.value("SELECT COUNT(*) FROM vi WHERE vitoID NOT IN (SELECT toID FROM \"to\")").asInt(), 0);
    }
    EXPECT_FALSE(printed.isEmpty());
}

// Regression: counter keys were reserved in each process's memory and a new voucher's number was
// read apart from its save, so two copies of the program on one book took the same entry key
// ("Sama arvo olisi kahdesti avaimessa") and stored one voucher number twice.
TEST(TwoCopiesOnOneBook, NeverTakeOneKeyOrVoucherNumberTwice) {
    Book book;
    const qint32 account = book.addAccount(1000, QStringLiteral("Kassa"));
    SharedDBC().SuljeDB();
    constexpr int kEach = 40;
    QProcess savers[2];
    for (QProcess& saver : savers) {
        saver.start(QStringLiteral(KONTAVA_CRASH_SAVER),
                    {book.path, QString::number(account), QString::number(kEach)});
        ASSERT_TRUE(saver.waitForStarted(10'000));
    }
    for (QProcess& saver : savers) {
        ASSERT_TRUE(saver.waitForFinished(120'000));
        EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(saver.exitCode(), 0) << saver.readAllStandardError().toStdString();
    }
    test::BookDb check(book.path.toStdString());
    EXPECT_EQ(check.value("SELECT COUNT(*) FROM \"to\"").asInt(), 2 * kEach);
    EXPECT_EQ(check.value("SELECT COUNT(DISTINCT toNumero) FROM \"to\"").asInt(), 2 * kEach);
    EXPECT_EQ(check.value("SELECT COUNT(*) FROM vi").asInt(), 2 * 2 * kEach);
    EXPECT_EQ(
        check.value("SELECT COUNT(*) FROM \"to\" WHERE (SELECT COUNT(*) FROM vi WHERE vitoID = toID) <> 2")
            .asInt(),
        0);
}
