#pragma once
// What the benchmarks share: the offscreen platform, timing, and the figures' printed lines.

#include <QByteArray>
#include <QElapsedTimer>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace bench {

// Fonts are measured and windows laid out, nothing is shown; a platform set by the caller stays.
inline void offscreenUnlessSet() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

// The process's processor time: on a shared machine it moves far less than the wall clock.
inline double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The fastest of runs runs of work, in milliseconds.
inline double bestOf(int runs, const std::function<void()>& work) {
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

inline double bestOfFive(const std::function<void()>& work) {
    return bestOf(5, work);
}

// One figure beside its raw floor and its aim, in a column of the given width.
inline void printFigure(int width, const char* what, qint64 rows, double view, double raw, double aim) {
    std::printf("%-*s %8lld %10.1f %10.1f %9.0f   %s\n", width, what, static_cast<long long>(rows), view, raw,
                aim, view < aim ? "ok" : "OVER");
}

} // namespace bench
