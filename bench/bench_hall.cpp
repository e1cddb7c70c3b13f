// The virtual hall at full scale: 15 base stations with 250 keypads each
// (3,750 keypads) answer one vote, end to end, through the real windows. An
// operator's steps: System.ini [VirtualHall] sizes the hall, the connection
// page connects to base "0" (every base station) and switches demo mode on
// for "1-3750", the statistics window is opened with the key scope
// "1-3750", and Start is pressed on the vote page. Measured from the Start
// until the vote page has handled every answer (its log line and the
// statistics window), in fresh windows each run:
//
// - events per second of wall time, as a ratio to the hall's peak of 3,750
//   answers per second (every keypad within one second);
// - the longest stall of the GUI thread while the answers arrive: the
//   largest gap between two ticks of a 1 ms repeating timer;
// - whether every answer is in the statistics window's vote list at the end
//   (each keypad once, with the value the SDK delivered for it; in-process
//   also the answer the hall's keypad gave).
// Beside them, for reading the figures on a busy machine: the CPU time of a
// vote (the tool's process; over TCP also the server's) and how long the
// GUI thread waited for a CPU that other programs held. The wall-time
// figures include that wait; the targets are judged on the median run.
// The first run of each way in is a warm-up (first-use costs of the process:
// fonts, caches) and does not count.
//
// Two ways in:
// - in-process (connect type 1): the hall runs on the GUI thread. Its clock
//   is in manual mode and the benchmark advances it by kStepMs virtual
//   milliseconds per event-loop turn, so the loop never waits for simulated
//   time: the simulated second passes as fast as the hall and the tool
//   process its answers (about 15 answers are released per turn; the cost of
//   a turn is the hall's scheduling, the link, the SDK's queue, the page's
//   handler, the log and the statistics window, repaints included).
// - over TCP (connect type 2): a tallyra-basestation process started by the
//   benchmark with --speed 1000000, so its simulated second passes in a
//   microsecond of wall time: every answer is due as soon as the vote has
//   started, and what is measured is the server's processing, the loopback
//   transfer and the tool's processing. The server is stopped with SIGTERM
//   at the end and must exit with code 0.
//
// Hall memory: the heap taken by a hall of 3,750 keypads without downloaded
// content (mallinfo2 before and after building it), per keypad.
//
// The server and the language packs are found beside the benchmark's folder
// (the build folder), or in $TALLYRA_BINARY_DIR.

#include "activities/uFKeypadResponse.h"
#include "app/uFMain.h"
#include "base/TConnectBasePage.h"
#include "sdk/sim/VirtualBus.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kBases = 15;
constexpr int kKeypads = 3750;
constexpr double kPeakPerSecond = 3750.0; // every keypad within one second
constexpr int kRuns = 7;
constexpr int kVotePage = 16;
constexpr qint64 kStepMs = 4;           // virtual ms per event-loop turn, in-process
constexpr double kServerSpeed = 1000000; // --speed of the server
constexpr qint64 kGiveUpMs = 60000;

constexpr double kInProcessGoal = 20.0;
constexpr double kTcpGoal = 10.0;
constexpr double kStallGoalMs = 50.0;
constexpr double kBytesPerKeypadGoal = 2048.0;

QString binaryDir()
{
    const QString env = qEnvironmentVariable("TALLYRA_BINARY_DIR");
    if (!env.isEmpty())
        return env;
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();
}

// Runs the event loop until done() or `ms` passed; `turn` (if any) runs
// before each pass, else the loop sleeps until something happens.
bool waitFor(const std::function<bool()> &done, qint64 ms, const std::function<void()> &turn = {})
{
    QElapsedTimer t;
    t.start();
    QTimer wake; // lets a sleeping loop check the time limit
    wake.start(20);
    while (!done() && t.elapsed() < ms) {
        if (turn) {
            turn();
            QCoreApplication::processEvents();
        } else {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    return done();
}

qint64 processCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// A thread's time on a CPU and its time waiting for one, from the kernel's
// scheduler statistics (zeros when the file cannot be read). The waiting
// shows how much other programs on the machine delayed a run.
struct SchedStat {
    qint64 cpuNs = 0;
    qint64 waitNs = 0;
};

SchedStat schedStat(const QString &path)
{
    if (path.isEmpty())
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> fields = f.readAll().simplified().split(' ');
    if (fields.size() < 2)
        return {};
    return {fields.at(0).toLongLong(), fields.at(1).toLongLong()};
}

// The largest gap between the ticks of a 1 ms repeating timer.
class StallMeter {
public:
    StallMeter()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this]() {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    void start()
    {
        clock_.start();
        last_ = 0;
        longest_ = 0;
        timer_.start();
    }
    // Stops; the time since the last tick counts as a gap too.
    double stopMs()
    {
        timer_.stop();
        longest_ = std::max(longest_, clock_.nsecsElapsed() - last_);
        return double(longest_) / 1e6;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

struct Run {
    bool ok = false;       // the run got as far as the vote's end
    int handled = 0;
    double seconds = 0;    // Start to the last answer handled
    double cpuMs = 0;      // CPU time of this process meanwhile (the tool; in-process also the hall)
    double serverCpuMs = 0; // CPU time of the server's main thread meanwhile
    double waitMs = 0;     // time the GUI thread was ready to run but had no CPU
    double stallMs = 0;
    bool allAnswers = false;
    QString problem;
};

// Every keypad 1..3750 once in the statistics window's vote list, with the
// value the SDK delivered for it (and, in-process, the answer the hall's
// keypad gave last).
bool everyAnswerListed(const QHash<int, QString> &delivered, sdk::sim::Hall *hall)
{
    const QStringList votes = frmKeypadResponse->VoteList();
    if (votes.size() != kKeypads || delivered.size() != kKeypads)
        return false;
    QSet<int> seen;
    for (const QString &entry : votes) {
        const qsizetype comma = entry.indexOf(u',');
        bool ok = false;
        const int key = entry.left(comma).toInt(&ok);
        const QString value = entry.mid(comma + 1);
        if (comma < 0 || !ok || key < 1 || key > kKeypads || seen.contains(key) || value.isEmpty()
            || delivered.value(key) != value)
            return false;
        if (hall) {
            const sdk::sim::Keypad *k = hall->keypadNumbered(key);
            if (!k || k->lastAnswer != value)
                return false;
        }
        seen.insert(key);
    }
    return true;
}

// The operator's steps after the windows are up: connect to base "0" with
// `connectType` (index of the combo box) at `address`, demo mode for every
// keypad, the vote page and the statistics window ready.
bool connectAndPrepare(int connectType, const QString &address, const std::function<void()> &turn, QString *problem)
{
    TConnectBasePage *page = frmMain->connectPage;
    page->cbbConnectType->setCurrentIndex(connectType);
    emit page->cbbConnectType->activated(connectType);
    page->edtBaseIP->setText(address);
    page->edtBaseId->setText(QStringLiteral("0"));
    sdk::BaseConnection *c = frmMain->baseConnection;
    // A server may still hold base stations for the previous run's client
    // for a moment (busy): try again.
    bool online = false;
    for (int attempt = 0; attempt < 5 && !online; ++attempt) {
        page->btnConnectBase->click();
        online = waitFor([c]() { return c->onlineBases().size() == kBases; }, 3000, turn);
    }
    if (!online) {
        *problem = QStringLiteral("%1 of %2 base stations online").arg(c->onlineBases().size()).arg(kBases);
        return false;
    }
    page->chkBaseDemoMode->setChecked(false);
    page->edtBaseDemoKeyIDs->setText(QStringLiteral("1-%1").arg(kKeypads));
    page->chkBaseDemoMode->setChecked(true);
    frmMain->pgcAppDemo->setCurrentIndex(kVotePage);
    frmKeypadResponse->edtKeyScope->setText(QStringLiteral("1-%1").arg(kKeypads));
    frmMain->btnCountData->click();
    waitFor([] { return false; }, 200, turn); // let the windows settle
    return true;
}

// Presses Start on the vote page and runs until every answer is handled.
Run vote(const std::function<void()> &turn, sdk::sim::Hall *hall, const QString &serverStat = QString())
{
    Run run;
    int handled = 0;
    QHash<int, QString> delivered;
    delivered.reserve(kKeypads);
    QElapsedTimer wall;
    qint64 lastAt = 0;
    // Connected after the vote page's handler, so it marks a handled answer.
    const auto mark = QObject::connect(frmMain->Vote, &sdk::Vote::OnKeyStatus, frmMain,
                                       [&](const QString &, int keyId, const QString &value) {
        if (++handled <= kKeypads)
            lastAt = wall.nsecsElapsed();
        delivered.insert(keyId, value);
    });
    StallMeter stall;
    stall.start();
    wall.start();
    const qint64 cpu0 = processCpuNs();
    const SchedStat gui0 = schedStat(QStringLiteral("/proc/thread-self/schedstat"));
    const SchedStat server0 = schedStat(serverStat);
    frmMain->btnStart->click();
    waitFor([&]() { return handled >= kKeypads; }, kGiveUpMs, turn);
    run.cpuMs = double(processCpuNs() - cpu0) / 1e6;
    run.waitMs = double(schedStat(QStringLiteral("/proc/thread-self/schedstat")).waitNs - gui0.waitNs) / 1e6;
    run.serverCpuMs = double(schedStat(serverStat).cpuNs - server0.cpuNs) / 1e6;
    run.stallMs = stall.stopMs();
    run.seconds = double(lastAt) / 1e9;
    // A keypad that answered twice would show here as one answer too many.
    waitFor([] { return false; }, 100, turn);
    QObject::disconnect(mark);
    frmMain->btnStop->click();
    run.handled = handled;
    run.allAnswers = handled == kKeypads && everyAnswerListed(delivered, hall);
    run.ok = handled == kKeypads;
    if (!run.ok)
        run.problem = QStringLiteral("%1 answers handled, %2 expected").arg(handled).arg(kKeypads);
    return run;
}

// A fresh program folder holding `systemIni`, made the program's folder.
std::unique_ptr<QTemporaryDir> programFolder(const QByteArray &systemIni)
{
    auto dir = std::make_unique<QTemporaryDir>();
    QFile ini(dir->filePath(QStringLiteral("System.ini")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write(systemIni);
    ini.close();
    SetExePath(dir->path());
    // The language packs of the build folder, read as an installed program
    // reads the packs it ships.
    SharedDataPath = binaryDir() + QLatin1Char('/');
    return dir;
}

Run inProcessOnce()
{
    const auto dir =
        programFolder(QStringLiteral("[VirtualHall]\nBases=1-%1\nKeypads=1-%2\n").arg(kBases).arg(kKeypads).toUtf8());
    CreateWindows();
    frmMain->show();
    sdk::sim::VirtualBus *bus = frmMain->baseConnection->simulation();
    Run run;
    if (bus->hall().keypadCount() != kKeypads || bus->baseIds().size() != kBases) {
        run.problem = QStringLiteral("the hall has %1 keypads on %2 base stations")
                          .arg(bus->hall().keypadCount())
                          .arg(bus->baseIds().size());
        DestroyWindows();
        return run;
    }
    bus->clock().setManual(true);
    const auto turn = [bus]() { bus->clock().advance(kStepMs); };
    if (connectAndPrepare(0, QString(), turn, &run.problem))
        run = vote(turn, &bus->hall());
    DestroyWindows();
    return run;
}

Run tcpOnce(const QString &address, const QString &serverStat)
{
    const auto dir = programFolder(QByteArray());
    CreateWindows();
    frmMain->show();
    Run run;
    if (connectAndPrepare(1, address, {}, &run.problem))
        run = vote({}, nullptr, serverStat);
    DestroyWindows();
    return run;
}

// A tallyra-basestation process serving the full hall.
class Server {
public:
    bool start(QString *problem)
    {
        process_.setProgram(binaryDir() + QStringLiteral("/tallyra-basestation"));
        process_.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--bases"),
                               QStringLiteral("1-%1").arg(kBases), QStringLiteral("--keypads"),
                               QStringLiteral("1-%1").arg(kKeypads), QStringLiteral("--speed"),
                               QString::number(kServerSpeed, 'f', 0)});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        if (!process_.waitForStarted(10000)) {
            *problem = QStringLiteral("%1 did not start: %2").arg(process_.program(), process_.errorString());
            return false;
        }
        static const QRegularExpression listening(QStringLiteral("^listening on (127\\.0\\.0\\.1:\\d+)$"),
                                                  QRegularExpression::MultilineOption);
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000 && process_.state() == QProcess::Running) {
            process_.waitForReadyRead(100);
            out += process_.readAllStandardOutput();
            const auto m = listening.match(QString::fromUtf8(out));
            if (m.hasMatch()) {
                address_ = m.captured(1);
                return true;
            }
        }
        *problem = QStringLiteral("the server did not say where it listens");
        return false;
    }
    // SIGTERM; true when it ended by itself with exit code 0.
    bool stop()
    {
        process_.terminate();
        const bool ended = process_.waitForFinished(10000);
        if (!ended) {
            process_.kill();
            process_.waitForFinished(5000);
        }
        return ended && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }
    int exitCode() const { return process_.exitCode(); }
    // The scheduler statistics of its main thread, which runs the hall.
    QString statPath() const { return QStringLiteral("/proc/%1/schedstat").arg(process_.processId()); }
    const QString &address() const { return address_; }

private:
    QProcess process_;
    QString address_;
};

template<typename T>
T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

const char *verdict(bool met)
{
    return met ? "PASS" : "MISS";
}

// Runs `once` kRuns times after one warm-up run (first-use costs of the
// process: fonts, caches) and prints the three figures.
bool measure(const char *title, double goal, const std::function<Run()> &once)
{
    std::printf("%s\n", title);
    std::fflush(stdout);
    std::vector<double> seconds, stalls, cpus, serverCpus, waits;
    bool listed = true;
    for (int r = 0; r <= kRuns; ++r) {
        const Run run = once();
        if (!run.ok) {
            std::printf("  run %d FAILED: %s\n", r, qPrintable(run.problem));
            return false;
        }
        if (r == 0)
            continue;
        seconds.push_back(run.seconds);
        stalls.push_back(run.stallMs);
        cpus.push_back(run.cpuMs);
        serverCpus.push_back(run.serverCpuMs);
        waits.push_back(run.waitMs);
        listed = listed && run.allAnswers;
    }
    const double rate = kKeypads / median(seconds);
    const double ratio = rate / kPeakPerSecond;
    const double best = *std::min_element(seconds.begin(), seconds.end());
    const double cpu = median(cpus);
    const double serverCpu = median(serverCpus);
    const double stall = median(stalls);
    QStringList each;
    for (double s : stalls)
        each.append(QString::number(s, 'f', 1));
    std::printf("  events per second:          %.0f = %.1fx the hall peak of %.0f/s  (wall time %.1f ms, best %.1f ms;"
                " target >= %.0fx: %s)\n",
                rate, ratio, kPeakPerSecond, median(seconds) * 1e3, best * 1e3, goal, verdict(ratio >= goal));
    if (serverCpu > 0)
        std::printf("  CPU time per vote:          %.1f ms the tool + %.1f ms the server = %.1fx the hall peak per CPU"
                    " second; the GUI thread waited %.1f ms for a CPU\n",
                    cpu, serverCpu, kKeypads / ((cpu + serverCpu) / 1e3) / kPeakPerSecond, median(waits));
    else
        std::printf("  CPU time per vote:          %.1f ms the tool and the hall = %.1fx the hall peak per CPU second;"
                    " the GUI thread waited %.1f ms for a CPU\n",
                    cpu, kKeypads / (cpu / 1e3) / kPeakPerSecond, median(waits));
    std::printf("  longest GUI-thread stall:   %.1f ms  (runs: %s; target <= %.0f ms: %s)\n", stall,
                qPrintable(each.join(QStringLiteral(", "))), kStallGoalMs, verdict(stall <= kStallGoalMs));
    std::printf("  every answer in the statistics window's vote list: %s  (%s)\n", listed ? "yes" : "no",
                verdict(listed));
    std::fflush(stdout);
    return listed;
}

// Heap bytes per keypad of a hall of 3,750 keypads without content.
bool hallMemory()
{
    const sdk::sim::HallConfig config = sdk::sim::HallConfig::parse(
        QStringLiteral("1-%1").arg(kBases), QStringLiteral("1-%1").arg(kKeypads), QString(), QString(), nullptr);
    // In use: the arena's blocks and the blocks mapped on their own (large ones).
    const auto inUse = []() {
        const struct mallinfo2 m = mallinfo2();
        return m.uordblks + m.hblkhd;
    };
    const size_t before = inUse();
    auto hall = std::make_unique<sdk::sim::Hall>();
    hall->build(config);
    const size_t after = inUse();
    if (hall->keypadCount() != kKeypads || int(hall->bases().size()) != kBases) {
        std::printf("hall memory FAILED: %d keypads on %d base stations\n", hall->keypadCount(), int(hall->bases().size()));
        return false;
    }
    const double perKeypad = double(after - before) / kKeypads;
    std::printf("hall memory: %d keypads on %d base stations, no content\n", kKeypads, kBases);
    std::printf("  bytes per keypad:           %.0f  (%zu bytes in all, sizeof(Keypad) %zu; target <= %.0f: %s)\n",
                perKeypad, after - before, sizeof(sdk::sim::Keypad), kBytesPerKeypadGoal,
                verdict(perKeypad <= kBytesPerKeypadGoal));
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetMessageSink([](const QString &text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); });

    std::printf("bench_hall: one vote of %d base stations x %d keypads (%d keypads), Start to the last answer "
                "handled (median of %d runs)\n",
                kBases, kKeypads / kBases, kKeypads, kRuns);
    bool ok = hallMemory();

    ok = measure("in-process (connect type 1; the hall's clock advanced by hand):", kInProcessGoal, inProcessOnce) && ok;

    Server server;
    QString problem;
    if (!server.start(&problem)) {
        std::printf("over TCP FAILED: %s\n", qPrintable(problem));
        return 1;
    }
    const QString title = QStringLiteral("over TCP (connect type 2 to tallyra-basestation at %1, --speed %2):")
                              .arg(server.address())
                              .arg(kServerSpeed, 0, 'f', 0);
    const QString address = server.address();
    const QString stat = server.statPath();
    ok = measure(qPrintable(title), kTcpGoal, [&address, &stat]() { return tcpOnce(address, stat); }) && ok;
    const bool stopped = server.stop();
    std::printf("  server stopped by SIGTERM with exit code 0: %s  (exit code %d)\n", stopped ? "yes" : "no",
                server.exitCode());
    return ok && stopped ? 0 : 1;
}
