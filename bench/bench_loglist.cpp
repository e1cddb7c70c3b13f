// Cost of feeding the message log one line per event-loop turn, the way
// events arrive from the base station during a busy session.

#include "app/LogListModel.h"
#include "app/LogListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QStringListModel>
#include <QTime>
#include <QWindow>

#include <cstdio>
#include <deque>
#include <vector>

namespace {

constexpr int TotalLines = 100000;
constexpr int SliceLines = 10000;
constexpr int StockLines = 5000;

std::vector<QString> makeLines(int count)
{
    std::vector<QString> lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        lines.push_back(QStringLiteral("%1  keypad %2 answered %3 to question %4")
                            .arg(QTime::fromMSecsSinceStartOfDay(i * 7).toString(QStringLiteral("hh:mm:ss.zzz")))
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

double ms(qint64 ns)
{
    return ns / 1e6;
}

const char *verdict(bool ok)
{
    return ok ? "ok" : "MISSED";
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const std::vector<QString> lines = makeLines(TotalLines);

    // LogListView over LogListModel.
    LogListModel model;
    LogListView view;
    view.setModel(&model);
    showAndSettle(view);

    QElapsedTimer timer;
    qint64 firstSlice = 0;
    qint64 lastSliceStart = 0;
    qint64 firstStock = 0;
    timer.start();
    for (int i = 0; i < TotalLines; ++i) {
        model.prepend(lines[i]);
        QCoreApplication::processEvents();
        if (i + 1 == StockLines)
            firstStock = timer.nsecsElapsed();
        if (i + 1 == SliceLines)
            firstSlice = timer.nsecsElapsed();
        if (i + 1 == TotalLines - SliceLines)
            lastSliceStart = timer.nsecsElapsed();
    }
    const qint64 viewTotal = timer.nsecsElapsed();
    const qint64 lastSlice = viewTotal - lastSliceStart;

    // Same loop into a bare container: the floor set by the event loop itself.
    std::deque<QString> plain;
    timer.restart();
    for (int i = 0; i < TotalLines; ++i) {
        plain.push_back(lines[i]);
        QCoreApplication::processEvents();
    }
    const qint64 plainTotal = timer.nsecsElapsed();
    view.hide();

    // Stock list view over a string list model, for comparison only.
    QStringListModel stockModel;
    QListView stockView;
    stockView.setModel(&stockModel);
    showAndSettle(stockView);
    timer.restart();
    for (int i = 0; i < StockLines; ++i) {
        stockModel.insertRow(0);
        stockModel.setData(stockModel.index(0), lines[i]);
        QCoreApplication::processEvents();
    }
    const qint64 stockTotal = timer.nsecsElapsed();

    const double sliceRatio = double(lastSlice) / double(firstSlice);
    const double plainRatio = double(viewTotal) / double(plainTotal);

    std::printf("LogListView: %d lines, one event-loop turn per line\n", TotalLines);
    std::printf("  first %d lines:   %9.1f ms\n", SliceLines, ms(firstSlice));
    std::printf("  last %d lines:    %9.1f ms\n", SliceLines, ms(lastSlice));
    std::printf("  last/first ratio:     %9.2f   (goal <= 1.2: %s)\n", sliceRatio, verdict(sliceRatio <= 1.2));
    std::printf("  whole run:            %9.1f ms  (%.2f us/line)\n", ms(viewTotal), viewTotal / 1e3 / TotalLines);
    std::printf("std::deque<QString>, same loop:\n");
    std::printf("  whole run:            %9.1f ms  (%.2f us/line)\n", ms(plainTotal), plainTotal / 1e3 / TotalLines);
    std::printf("  view/deque ratio:     %9.2f   (goal <= 20: %s)\n", plainRatio, verdict(plainRatio <= 20.0));
    std::printf("First %d lines, per line:\n", StockLines);
    std::printf("  LogListView:                      %9.2f us/line\n", firstStock / 1e3 / StockLines);
    std::printf("  QListView + QStringListModel:     %9.2f us/line\n", stockTotal / 1e3 / StockLines);
    return 0;
}
