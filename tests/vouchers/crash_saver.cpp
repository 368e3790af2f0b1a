// Helper of the crash test: saves balanced vouchers of five entries through the record classes
// into the book named on the command line, one transaction each, and prints each voucher's
// number once its save has returned. It runs until it is killed.
#include "db/database.h"
#include "db/transaction.h"
#include "shell/dbc.h"
#include "shell/settings.h"
#include "vouchers/cTosite.h"
#include "vouchers/cVienti.h"

#include <QCoreApplication>
#include <cstdio>

using namespace kontava;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: vouchers_crash_saver <book> <account>\n");
        return 2;
    }
    Settings().DatabasePath = QString::fromLocal8Bit(argv[1]);
    Settings().PeriodStart = QDate(2012, 1, 1);
    Settings().PeriodEnd = QDate(2012, 12, 31);
    const qint32 account = QByteArray(argv[2]).toInt();
    for (;;) {
        qint32 number = 0;
        {
            db::Database book = SharedDBC().AvaaDB();
            db::Transaction transaction(book);
            auto voucher = std::make_shared<cTosite>();
            number = voucher->SetTositeNumeroJaPaiva(Settings().PeriodStart, false);
            voucher->setSelite(QStringLiteral("Kaatuminen"));
            voucher->Save(true);
            std::vector<std::shared_ptr<cVienti>> entries;
            std::vector<Record*> records;
            for (int i = 1; i <= 4; ++i) {
                entries.push_back(voucher->AddNewVienti(QStringLiteral("D")));
                entries.back()->settlID(account);
                entries.back()->setArvo(db::Currency::fromTicks(i * 10000));
                records.push_back(entries.back().get());
            }
            entries.push_back(voucher->AddNewVienti(QStringLiteral("K")));
            entries.back()->settlID(account);
            entries.back()->setArvo(db::Currency::fromTicks(10 * 10000));
            records.push_back(entries.back().get());
            Record::SaveTogether(records, false);
            transaction.commit();
        }
        std::printf("%d\n", number);
        std::fflush(stdout);
    }
}
