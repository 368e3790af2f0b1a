// Helper of the period-change crash test: makes the change on the book named on the command line
// (period 2012, previous 2011) and stops where it is told until it is killed: at the start of
// phase N (1-6), after the last phase before the commit (7), or after the commit (8). It prints
// "stopped N" when it has stopped there.
#include "db/database.h"
#include "statements/period_change.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

using namespace kontava;

namespace {

[[noreturn]] void stopHere(int stop) {
    std::printf("stopped %d\n", stop);
    std::fflush(stdout);
    for (;;) {
        ::pause();
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: statements_period_changer <book> <balance model> <profit account> <stop>\n");
        return 2;
    }
    const int stop = QByteArray(argv[4]).toInt();
    db::Database book = db::Engine::OpenDatabase(QString::fromLocal8Bit(argv[1]));
    const statements::Period period{QDate(2012, 1, 1), QDate(2012, 12, 31), QDate(2011, 1, 1),
                                    QDate(2011, 12, 31)};
    statements::PeriodChangeOptions options;
    options.balanceModelId = QByteArray(argv[2]).toInt();
    const auto result = statements::ChangePeriod(
        book, period, QByteArray(argv[3]).toInt(), options, [stop](int finished, const QString& status) {
            const bool phaseStarts = stop <= statements::kPeriodChangePhases && finished == stop - 1 &&
                                     status == statements::PeriodChangeStatus(stop);
            const bool allDone =
                stop == statements::kPeriodChangePhases + 1 && finished == statements::kPeriodChangePhases;
            if (phaseStarts || allDone) {
                stopHere(stop);
            }
        });
    if (!result.ok) {
        std::fprintf(stderr, "refused: %s\n", qPrintable(result.messages.join(QLatin1Char('|'))));
        return 1;
    }
    stopHere(stop);
}
