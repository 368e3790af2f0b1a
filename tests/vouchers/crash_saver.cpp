// Helper of the crash test: saves balanced vouchers of five entries through the record classes
// into the book named on the command line, one transaction each, and prints each voucher's
// number once its save has returned. It runs until it is killed.
//
// Given a count as well, it saves that many vouchers as the voucher window does ("Uusi" stores
// the numbered header, the rows are made beside it, "Tallenna" stores them together), then ends;
// a failed save ends it at once with the failure on stderr and exit code 1.
#include "db/database.h"
#include "db/transaction.h"
#include "shell/dbc.h"
#include "shell/settings.h"
#include "vouchers/cTosite.h"
#include "vouchers/cVienti.h"
#include "vouchers/voucher_editor.h"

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
    if (argc > 3) {
        const int count = QByteArray(argv[3]).toInt();
        for (int n = 0; n < count; ++n) {
            try {
                auto voucher = VoucherEditor::NewVoucher(Settings().PeriodStart, false, false);
                std::vector<std::shared_ptr<cVienti>> entries;
                std::vector<Record*> records;
                for (const char* side : {"D", "K"}) {
                    entries.push_back(voucher->AddNewVienti(QString::fromLatin1(side)));
                    entries.back()->settlID(account);
                    entries.back()->setArvo(db::Currency::fromTicks(10000));
                    records.push_back(entries.back().get());
                }
                db::Database book = SharedDBC().AvaaDB();
                db::Transaction transaction(book);
                Record::SaveTogether(records, false);
                transaction.commit();
                std::printf("%d\n", voucher->Numero());
                std::fflush(stdout);
            } catch (const db::DbError& e) {
                std::fprintf(stderr, "%d: %s\n", e.number(), e.message().toUtf8().constData());
                return 1;
            }
        }
        return 0;
    }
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
