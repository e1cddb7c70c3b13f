// Cost of feeding the message log one line per event-loop turn, the way
// events arrive from the base station during a busy session.
//
// Figures are CPU time of the GUI thread (wall clock alongside): on a busy
// machine the wall clock mostly measures the other processes.

#include "app/LogListModel.h"
#include "app/LogListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QStringListModel>
#include <QTime>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <vector>

#if defined(Q_OS_UNIX)
#include <time.h>
#endif

namespace {

constexpr int TotalLines = 100000;
constexpr int SliceLines = 10000;
constexpr int StockLines = 1000; // the stock view is slow enough to show the point within a thousand lines
constexpr int Runs = 9;

struct Span
{
    qint64 cpu = 0;
    qint64 wall = 0;
};

// Thread CPU time and wall time since start().
class Clock
{
public:
    void start()
    {
        m_wall.start();
        m_cpu = cpuNow();
    }
    Span elapsed() const { return {cpuNow() - m_cpu, m_wall.nsecsElapsed()}; }

private:
    qint64 cpuNow() const
    {
#if defined(Q_OS_UNIX)
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
#else
        return m_wall.isValid() ? m_wall.nsecsElapsed() : 0;
#endif
    }

    QElapsedTimer m_wall;
    qint64 m_cpu = 0;
};

Span operator-(Span a, Span b)
{
    return {a.cpu - b.cpu, a.wall - b.wall};
}

std::vector<QString> makeLines(int count)
{
    std::vector<QString> lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString time = QTime::fromMSecsSinceStartOfDay(i * 7).toString(QStringLiteral("hh:mm:ss.zzz"));
        lines.push_back(QStringLiteral("%1  keypad %2 answered %3 to question %4")
                            .arg(time)
                            .arg(i % 2000, 4, 10, QLatin1Char('0'))
                            .arg(QChar(u'A' + i % 6))
                            .arg(i / 500 + 1));
    }
    return lines;
}

void showAndSettle(QWidget &widget)
{
    widget.resize(800, 600);
    widget.show();
    QElapsedTimer wait;
    wait.start();
    while ((!widget.windowHandle() || !widget.windowHandle()->isExposed()) && wait.elapsed() < 5000)
        QCoreApplication::processEvents();
    // Let the first paint and any pending layout go through.
    while (wait.elapsed() < 200)
        QCoreApplication::processEvents();
}

struct ViewRun
{
    Span firstSlice;
    Span lastSlice;
    Span firstStock;
    Span total;
};

// One LogListView over a fresh LogListModel, fed line by line.
ViewRun runView(const std::vector<QString> &lines)
{
    LogListModel model;
    LogListView view;
    view.setModel(&model);
    showAndSettle(view);

    ViewRun run;
    Span lastSliceStart;
    Clock clock;
    clock.start();
    for (int i = 0; i < TotalLines; ++i) {
        model.prepend(lines[i]);
        QCoreApplication::processEvents();
        if (i + 1 == StockLines)
            run.firstStock = clock.elapsed();
        if (i + 1 == SliceLines)
            run.firstSlice = clock.elapsed();
        if (i + 1 == TotalLines - SliceLines)
            lastSliceStart = clock.elapsed();
    }
    run.total = clock.elapsed();
    run.lastSlice = run.total - lastSliceStart;
    return run;
}

// The same loop into a bare container: the floor set by the event loop.
Span runPlain(const std::vector<QString> &lines)
{
    std::deque<QString> plain;
    Clock clock;
    clock.start();
    for (int i = 0; i < TotalLines; ++i) {
        plain.push_back(lines[i]);
        QCoreApplication::processEvents();
    }
    return clock.elapsed();
}

// Median of each clock separately.
Span median(std::vector<Span> spans)
{
    const size_t mid = spans.size() / 2;
    std::nth_element(spans.begin(), spans.begin() + mid, spans.end(),
                     [](Span a, Span b) { return a.cpu < b.cpu; });
    const qint64 cpu = spans[mid].cpu;
    std::nth_element(spans.begin(), spans.begin() + mid, spans.end(),
                     [](Span a, Span b) { return a.wall < b.wall; });
    return {cpu, spans[mid].wall};
}

void printSpan(const char *label, Span span, int lines)
{
    std::printf("  %-24s %9.1f ms  %7.2f us/line   (wall %9.1f ms)\n", label, span.cpu / 1e6,
                span.cpu / 1e3 / lines, span.wall / 1e6);
}

void printRatio(const char *label, Span a, Span b, double goal)
{
    const double cpu = double(a.cpu) / double(b.cpu);
    const double wall = double(a.wall) / double(b.wall);
    std::printf("  %-24s %9.2f  (goal <= %g: %s)   (wall %.2f)\n", label, cpu, goal,
                cpu <= goal ? "ok" : "MISSED", wall);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const std::vector<QString> lines = makeLines(TotalLines);

    // A slice lasts only a few repaint intervals, so whether a repaint lands
    // in it shows; medians over several runs smooth that out.
    std::vector<Span> firstSlices, lastSlices, firstStocks, viewTotals, plainTotals;
    for (int r = 0; r < Runs; ++r) {
        const ViewRun run = runView(lines);
        firstSlices.push_back(run.firstSlice);
        lastSlices.push_back(run.lastSlice);
        firstStocks.push_back(run.firstStock);
        viewTotals.push_back(run.total);
        plainTotals.push_back(runPlain(lines));
    }
    const Span firstSlice = median(firstSlices);
    const Span lastSlice = median(lastSlices);
    const Span viewTotal = median(viewTotals);
    const Span plainTotal = median(plainTotals);

    std::printf("LogListView, %d lines, one event-loop turn per line (median of %d runs, GUI thread CPU time)\n",
                TotalLines, Runs);
    printSpan("first 10000 lines:", firstSlice, SliceLines);
    printSpan("last 10000 lines:", lastSlice, SliceLines);
    printRatio("last/first:", lastSlice, firstSlice, 1.2);
    printSpan("whole run:", viewTotal, TotalLines);
    std::printf("std::deque<QString>, same loop\n");
    printSpan("whole run:", plainTotal, TotalLines);
    printRatio("view/deque:", viewTotal, plainTotal, 20);
    std::fflush(stdout);

    // Stock list view over a string list model, for comparison only. It lays
    // out all its rows again after each insertion: this part takes minutes.
    QStringListModel stockModel;
    QListView stockView;
    stockView.setModel(&stockModel);
    showAndSettle(stockView);
    Clock clock;
    clock.start();
    for (int i = 0; i < StockLines; ++i) {
        stockModel.insertRow(0);
        stockModel.setData(stockModel.index(0), lines[i]);
        QCoreApplication::processEvents();
    }
    const Span stockTotal = clock.elapsed();

    std::printf("First %d lines, insertion at row 0\n", StockLines);
    printSpan("LogListView:", median(firstStocks), StockLines);
    printSpan("QListView+QStringListModel:", stockTotal, StockLines);
    return 0;
}
