// Events per second from the virtual base station to the message log: a
// burst of OnBaseOnLine events travels as frames through the in-process link,
// is decoded, queued, delivered to the connection page's handler and lands
// as a line in lbState's model. Figures for three paths:
//   wire      the whole path, monitor off (the usual operator set-up);
//   queue     the host side only: events posted straight into the SDK queue;
//   advanced  the whole path in advanced mode: every frame also goes to the
//             data monitor lists, every line to the log file.
// Windows are created offscreen in a temporary program folder.

#include "app/LogListModel.h"
#include "app/uFMain.h"
#include "sdk/sim/VirtualBus.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#if defined(Q_OS_UNIX)
#include <time.h>
#endif

namespace {

constexpr int kEvents = 20000;
constexpr int kRuns = 3;
constexpr qint64 kGiveUpMs = 120000;

qint64 cpuNowNs()
{
#if defined(Q_OS_UNIX)
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
#else
    return 0;
#endif
}

enum class Path { Wire, Queue, Advanced };

struct Result {
    double wallMs = 0;
    double cpuMs = 0;
    bool complete = false;
};

void waitUntil(const std::function<bool()> &done, qint64 ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

Result runOnce(Path path)
{
    QTemporaryDir dir;
    if (path == Path::Advanced) {
        QFile ini(dir.filePath(QStringLiteral("System.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Main]\nItemID=1\n");
    }
    SetExePath(dir.path());
    CreateWindows();
    frmMain->show();

    // The start-up connection to base 1 must be up first.
    sdk::BaseConnection *c = frmMain->baseConnection;
    waitUntil([c]() { return c->onlineBases().contains(1); }, 10000);
    sdk::sim::VirtualBus *bus = c->simulation();
    sdk::sim::DeviceSession *session = nullptr;
    for (auto *s : bus->findChildren<sdk::sim::DeviceSession *>()) {
        if (s->attachedBases().contains(1))
            session = s;
    }
    waitUntil([] { return false; }, 100); // let start-up settle

    int delivered = 0;
    QString last;
    LogListModel *model = frmMain->StateModel();
    const auto counter = QObject::connect(model, &QAbstractItemModel::rowsInserted, [&]() {
        last = model->line(0);
        if (last.contains(QLatin1String("BaseState =7")))
            ++delivered;
    });

    Result r;
    QElapsedTimer wall;
    wall.start();
    const qint64 cpu0 = cpuNowNs();
    if (path == Path::Queue) {
        for (int i = 0; i < kEvents; ++i)
            c->postEvent(c, sdk::BaseConnection::M_OnBaseOnLine, {sdk::Value(1), sdk::Value(7)});
    } else if (session) {
        bus->clock().setManual(true);
        for (int i = 0; i < kEvents; ++i)
            session->emitEvent(1, sdk::BaseConnection::kClassId, sdk::BaseConnection::M_OnBaseOnLine,
                               {sdk::Value(1), sdk::Value(7)});
        bus->clock().advance(bus->latency()); // every frame goes to the host now
    }
    waitUntil([&]() { return delivered >= kEvents; }, kGiveUpMs);
    r.cpuMs = double(cpuNowNs() - cpu0) / 1e6;
    r.wallMs = double(wall.nsecsElapsed()) / 1e6;
    // Every event arrived, and the newest line is one of ours (after "hh:mm:ss.zzz ").
    r.complete = delivered == kEvents && last.mid(13) == QLatin1String("BaseOnline: BaseId=1,BaseState =7");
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

    std::printf("bench_events: %d OnBaseOnLine events, virtual base station -> lbState (best of %d runs)\n", kEvents,
                kRuns);
    std::printf("%-10s %12s %12s %14s %14s\n", "path", "wall ms", "cpu ms", "events/s wall", "events/s cpu");
    const std::pair<const char *, Path> paths[] = {
        {"wire", Path::Wire}, {"queue", Path::Queue}, {"advanced", Path::Advanced}};
    bool ok = true;
    for (const auto &[name, path] : paths) {
        std::vector<Result> runs;
        for (int i = 0; i < kRuns; ++i)
            runs.push_back(runOnce(path));
        const auto best = *std::min_element(runs.begin(), runs.end(),
                                            [](const Result &a, const Result &b) { return a.wallMs < b.wallMs; });
        const bool complete = std::all_of(runs.begin(), runs.end(), [](const Result &r) { return r.complete; });
        ok = ok && complete;
        std::printf("%-10s %12.1f %12.1f %14.0f %14.0f%s\n", name, best.wallMs, best.cpuMs,
                    kEvents / (best.wallMs / 1000.0), best.cpuMs > 0 ? kEvents / (best.cpuMs / 1000.0) : 0.0,
                    complete ? "" : "  (INCOMPLETE: not every event reached the log)");
        std::fflush(stdout);
    }
    return ok ? 0 : 1;
}
