// Cost of the SDK call trace on the event path: 100,000 OnBaseOnLine events
// go through the SDK's event queue to the connection page's handler and the
// message log, with the trace dock shown. The cost of an event must not grow
// with the events before it (the last 10,000 against the first 10,000), and
// the path with the dock shown must stay close to the path without the
// trace (recording paused, dock hidden). Windows are created offscreen in a
// temporary program folder.

#include "app/LogListModel.h"
#include "app/TSdkTraceDock.h"
#include "app/TSdkTraceModel.h"
#include "app/uFMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kEvents = 100000;
constexpr int kSlice = 10000;
constexpr int kRuns = 3;
constexpr double kGrowthGoal = 1.2;
constexpr double kShownGoal = 1.5;

void waitUntil(const std::function<bool()> &done, qint64 ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Run {
    double firstUs = 0; // per event, first slice
    double lastUs = 0;  // per event, last slice
    double totalMs = 0;
    bool complete = false;
    qint64 traced = 0;
};

Run runOnce(bool traceShown)
{
    QTemporaryDir dir;
    SetExePath(dir.path());
    CreateWindows();
    frmMain->show();
    sdk::BaseConnection *c = frmMain->baseConnection;
    waitUntil([c]() { return c->onlineBases().contains(1); }, 10000);
    if (traceShown) {
        frmMain->btnSdkTrace->click();
    } else {
        frmMain->dockSdkTrace->btnTraceRecord->click(); // the trace paused: the path without it
    }
    waitUntil([] { return false; }, 200);
    frmMain->SdkTrace()->clear();

    // Time stamps as the handler receives the events: connected after the
    // pages, so the page's handler and the trace have done their part.
    int delivered = 0;
    QElapsedTimer clock;
    std::vector<qint64> at(kEvents / kSlice + 1, 0);
    const auto counter = QObject::connect(c, &sdk::BaseConnection::OnBaseOnLine, [&](int, int state) {
        if (state != 7)
            return;
        ++delivered;
        if (delivered % kSlice == 0)
            at[size_t(delivered / kSlice)] = clock.nsecsElapsed();
    });
    // Delivery starts when the event loop runs again: the clock starts after the posting.
    for (int i = 0; i < kEvents; ++i)
        c->postEvent(c, sdk::BaseConnection::M_OnBaseOnLine, {sdk::Value(1), sdk::Value(7)});
    clock.start();
    waitUntil([&]() { return delivered >= kEvents; }, 300000);
    Run r;
    r.complete = delivered == kEvents;
    r.firstUs = double(at[1] - at[0]) / 1e3 / kSlice;
    r.lastUs = double(at.back() - at[at.size() - 2]) / 1e3 / kSlice;
    r.totalMs = double(at.back()) / 1e6;
    r.traced = frmMain->SdkTrace()->entryCount() + frmMain->SdkTrace()->dropped();
    QObject::disconnect(counter);
    DestroyWindows();
    return r;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetMessageSink([](const QString &) {});

    std::printf("bench_trace: %d OnBaseOnLine events through the SDK queue to the log (best of %d runs)\n", kEvents, kRuns);
    bool ok = true;
    Run shown;
    Run without;
    for (int i = 0; i < kRuns; ++i) {
        // Alternated, so that a busy moment of the machine hits both alike.
        const Run s = runOnce(true);
        const Run w = runOnce(false);
        ok = ok && s.complete && w.complete && s.traced >= kEvents && w.traced == 0;
        if (i == 0 || s.totalMs < shown.totalMs)
            shown = s;
        if (i == 0 || w.totalMs < without.totalMs)
            without = w;
    }
    const double growth = shown.lastUs / std::max(1e-9, shown.firstUs);
    const double cost = shown.totalMs / std::max(1e-9, without.totalMs);
    std::printf("  dock shown:      %8.0f ms in all, %.2f us per event (first %d), %.2f us (last %d)\n", shown.totalMs,
                shown.firstUs, kSlice, shown.lastUs, kSlice);
    std::printf("  without trace:   %8.0f ms in all, %.2f us per event (first %d), %.2f us (last %d)\n", without.totalMs,
                without.firstUs, kSlice, without.lastUs, kSlice);
    std::printf("  last/first, dock shown:       %.2f (goal <= %.1f) %s\n", growth, kGrowthGoal,
                growth <= kGrowthGoal ? "ok" : "MISSED");
    std::printf("  dock shown / without trace:   %.2f (goal <= %.1f) %s\n", cost, kShownGoal,
                cost <= kShownGoal ? "ok" : "MISSED");
    if (!ok)
        std::printf("  INCOMPLETE: not every event arrived or was traced\n");
    return ok ? 0 : 1;
}
