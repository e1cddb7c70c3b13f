// A sign-in of 4,000 demo keypads, end to end: the virtual base station
// sends each keypad's sign-in over the wire, the SDK delivers it, the page's
// handler writes its line to the message log and passes it to the
// statistics window (a grid of 4,000 rows); both windows are shown and
// repaint on their timers.
//
// Two passes after a warm-up:
// - burst: the virtual base station's clock is advanced by hand, a few
//   milliseconds per event-loop turn, as fast as the handlers keep up.
//   Events per second of GUI-thread CPU time is the capacity of the whole
//   path (other programs on a busy machine do not count). A repaint (every
//   33 ms of wall time, about 10 ms each) costs as much as hundreds of
//   events and lands at random, so the cost of an event is taken from the
//   turns without a repaint: the last 500 events against the first 500.
// - paced: the keypads answer 2 to 8 ms apart (about 20 s in all) and the
//   virtual base station runs ten times faster than the wall clock; the
//   process CPU time per event, repaints and timer wake-ups included, is
//   what a real session of this size costs.

#include "activities/uFKeypadResponse.h"
#include "app/uFMain.h"
#include "base/TConnectBasePage.h"
#include "sdk/sim/VirtualBus.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int Keypads = 4000;
constexpr int Window = 500;
constexpr int Runs = 5;
constexpr int BurstStepMs = 4; // about one answer per event-loop turn
constexpr double TimeScale = 10.0;

qint64 clockNs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return qint64(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// CPU time of the process, and of the calling (GUI) thread: other programs
// on a busy machine do not count.
qint64 cpuNs() { return clockNs(CLOCK_PROCESS_CPUTIME_ID); }
qint64 threadNs() { return clockNs(CLOCK_THREAD_CPUTIME_ID); }

// Counts the paints of every window.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest)
            ++paints;
        return false;
    }
};

struct Turn {
    qint64 ns;
    int events;
    bool painted;
};

struct Run {
    int events = 0;
    int voteEntries = 0;
    qint64 burstNs = 0;      // wall ns of the burst pass, first event to last
    qint64 burstCpuNs = 0;   // GUI-thread CPU ns of the burst pass
    double firstUs = 0;      // ns per event over the first Window events (turns without a repaint)
    double lastUs = 0;       // same over the last Window events
    qint64 pacedCpuNs = 0;   // CPU ns of the paced pass, first event to last
    qint64 pacedWallNs = 0;
};

// Runs the event loop until done() or `ms` passed, sleeping while idle (a
// spinning wait would count as the events' CPU time).
bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    QTimer wake; // lets the loop check the time limit when nothing else happens
    wake.start(50);
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

void demoKeypads(int count)
{
    frmMain->connectPage->chkBaseDemoMode->setChecked(false);
    frmMain->connectPage->edtBaseDemoKeyIDs->setText(QStringLiteral("1-%1").arg(count));
    frmMain->connectPage->chkBaseDemoMode->setChecked(true);
}

// Microseconds per event over the turns that handled events [from, to)
// without a repaint.
double costPerEvent(const std::vector<Turn> &turns, int from, int to)
{
    qint64 ns = 0;
    int events = 0;
    int seen = 0;
    for (const Turn &t : turns) {
        const int begin = seen;
        seen += t.events;
        if (t.events == 0 || seen <= from || begin >= to || t.painted)
            continue;
        ns += t.ns;
        events += t.events;
    }
    return events ? double(ns) / events / 1000.0 : 0;
}

Run runOnce(PaintCounter &counter)
{
    QTemporaryDir dir;
    SetExePath(dir.path());
    CreateWindows();
    frmMain->show();
    frmKeypadResponse->show();
    Run run;
    auto *bus = frmMain->baseConnection->simulation();
    if (!waitFor([] { return !frmMain->baseConnection->onlineBases().isEmpty(); }, 5000)) {
        std::fprintf(stderr, "the virtual base station did not come online\n");
        DestroyWindows();
        return run;
    }
    frmKeypadResponse->edtKeyScope->setText(QStringLiteral("1-%1").arg(Keypads));
    frmMain->pgcAppDemo->setCurrentIndex(0);

    // Warm-up: a sign-in of a quarter of the keypads, so that first-use
    // costs (fonts, caches, allocations) do not count as the first events'.
    bus->clock().setManual(true);
    demoKeypads(Keypads / 4);
    frmMain->btnStart->click();
    for (int i = 0; i < 1500; ++i) {
        bus->clock().advance(20);
        QCoreApplication::processEvents();
    }
    frmMain->btnStop->click();
    demoKeypads(Keypads);

    // ---- burst
    int handled = 0;
    QElapsedTimer wall;
    qint64 firstAt = -1, lastAt = 0;
    // Connected after the page's handler, so it marks a handled event.
    auto mark = QObject::connect(frmMain->signIn, &sdk::SignIn::OnKeyStatus, frmMain, [&]() {
        ++handled;
        lastAt = wall.nsecsElapsed();
        if (firstAt < 0)
            firstAt = lastAt;
    });
    std::vector<Turn> turns;
    turns.reserve(Keypads * 2);
    wall.start();
    frmMain->btnStart->click();
    QElapsedTimer guard;
    guard.start();
    while (handled < Keypads && guard.elapsed() < 60000) {
        const int paints = counter.paints;
        const int before = handled;
        const qint64 t0 = threadNs();
        bus->clock().advance(BurstStepMs);
        QCoreApplication::processEvents();
        const qint64 spent = threadNs() - t0;
        turns.push_back({spent, handled - before, counter.paints != paints});
        if (handled > 0)
            run.burstCpuNs += spent;
    }
    frmMain->btnStop->click();
    run.events = handled;
    run.voteEntries = int(frmKeypadResponse->VoteList().size());
    if (handled != Keypads) {
        DestroyWindows();
        return run;
    }
    run.burstNs = lastAt - firstAt;
    run.firstUs = costPerEvent(turns, 0, Window);
    run.lastUs = costPerEvent(turns, Keypads - Window, Keypads);

    // ---- paced
    std::vector<qint64> cpu;
    cpu.reserve(Keypads);
    QObject::disconnect(mark);
    mark = QObject::connect(frmMain->signIn, &sdk::SignIn::OnKeyStatus, frmMain, [&]() {
        cpu.push_back(cpuNs());
        lastAt = wall.nsecsElapsed();
        if (firstAt < 0)
            firstAt = lastAt;
    });
    firstAt = -1;
    bus->clock().setTimeScale(TimeScale);
    bus->clock().setManual(false);
    frmMain->btnStart->click();
    waitFor([&] { return int(cpu.size()) >= Keypads; }, 120000);
    if (int(cpu.size()) == Keypads) {
        run.pacedCpuNs = cpu.back() - cpu.front();
        run.pacedWallNs = lastAt - firstAt;
    } else {
        run.events = int(cpu.size());
    }
    DestroyWindows();
    return run;
}

template<typename T>
T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetMessageSink([](const QString &text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); });
    PaintCounter counter;
    app.installEventFilter(&counter);

    std::vector<qint64> bursts, burstCpus, pacedCpu, pacedWall;
    std::vector<double> firsts, lasts;
    for (int r = 0; r < Runs; ++r) {
        const Run run = runOnce(counter);
        if (run.events != Keypads || run.voteEntries != Keypads) {
            std::printf("run %d: %d of %d sign-ins handled, %d in the statistics: FAILED\n", r + 1, run.events,
                        Keypads, run.voteEntries);
            return 1;
        }
        bursts.push_back(run.burstNs);
        burstCpus.push_back(run.burstCpuNs);
        firsts.push_back(run.firstUs);
        lasts.push_back(run.lastUs);
        pacedCpu.push_back(run.pacedCpuNs);
        pacedWall.push_back(run.pacedWallNs);
    }
    const double burst = double(median(bursts)) / 1e9;
    const double burstCpu = double(median(burstCpus)) / 1e9;
    const double first = median(firsts);
    const double last = median(lasts);
    const double ratio = last / first;
    const double cpu = double(median(pacedCpu)) / 1e9;
    const double wall = double(median(pacedWall)) / 1e9;
    std::printf("sign-in of %d demo keypads: virtual base station -> handlers -> message log -> statistics"
                " (median of %d runs)\n", Keypads, Runs);
    std::printf("  burst, events per CPU second:     %.0f  (%.3f s GUI-thread CPU, %.3f s wall, repaints included)\n",
                Keypads / burstCpu, burstCpu, burst);
    std::printf("  burst, first %d events:          %.1f us per event (turns without a repaint)\n", Window, first);
    std::printf("  burst, last %d events:           %.1f us per event\n", Window, last);
    std::printf("  last/first cost ratio:            %.2f  (target <= 1.2: %s)\n", ratio, ratio <= 1.2 ? "ok" : "MISSED");
    std::printf("  paced, CPU per event:             %.1f us  (%.3f s CPU in %.3f s wall, repaints and wake-ups included)\n",
                cpu * 1e6 / (Keypads - 1), cpu, wall);
    return 0;
}
