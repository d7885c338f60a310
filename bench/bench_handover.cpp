// Counts the statements and round trips and times the hand-over of the
// host's connection, as the host performs it.
#include "LibraryFixture.h"
#include "TestDb.h"
#include "data/Trace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv) {
    // The platform is chosen when QApplication is built, so the variable must be set before
    // construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LibraryFixture lib;
    lib.writeHandover({{"*BDE*LANGUAGE", "1"},
                       {"*BDE*DEFAULT COMPANY", "1"},
                       {"*BDE*SERVER NAME", "x"},
                       {"*BDE*USER NAME", "COMPRADOR"},
                       {"*BDE*PASSWORD", "secret"}});
    // Tracing is switched on just before sync and the timer brackets only sync. The counts and
    // time therefore cover the hand-over alone.
    plat::Trace::setEnabled(true);
    QElapsedTimer timer;
    timer.start();
    lib.sync();
    const double ms = timer.nsecsElapsed() / 1e6;
    const QStringList statements = plat::Trace::statements();
    std::printf("hand-over: %lld statements, %lld round trips, %.2f ms\n",
                static_cast<long long>(statements.size()),
                static_cast<long long>(plat::Trace::roundTrips()), ms);
    for (const QString &s : statements)
        std::printf("  %s\n", qPrintable(s));
    return 0;
}
