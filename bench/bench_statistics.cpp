// Cost of feeding the statistics window as answers arrive: 4,000 keypads
// answer once each (AddVoteValue, CountSignNum, SetKeyValue), one event-loop
// turn per answer, with the window shown, its answer counts and their chart
// included. The cost of an answer must not grow with the answers already
// received, and the chart is redrawn at most every 100 ms however fast the
// answers come.

#include "activities/TResponseCounts.h"
#include "activities/uFKeypadResponse.h"
#include "app/PublicVariable.h"

#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

constexpr int Keypads = 4000;
constexpr int Slice = 500;
constexpr int Rounds = 9;
constexpr double Goal = 1.2;

qint64 median(std::vector<qint64> costs)
{
    if (costs.empty())
        return 0;
    const auto mid = costs.begin() + costs.size() / 2;
    std::nth_element(costs.begin(), mid, costs.end());
    return *mid;
}

void showAndSettle(QWidget &widget)
{
    widget.show();
    QElapsedTimer wait;
    wait.start();
    while ((!widget.windowHandle() || !widget.windowHandle()->isExposed()) && wait.elapsed() < 5000)
        QCoreApplication::processEvents();
    while (wait.elapsed() < 100)
        QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    SetExePath(folder.path());
    SetMessageSink([](const QString &text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); });

    // Keypads answer in a shuffled (seeded) order, as a room does. Each round
    // is a fresh window fed once by every keypad; the rounds only steady the
    // figures. (Feeding the same grid again would favour the first answers of
    // a round: they touch cells the previous round touched more recently.)
    QRandomGenerator random(42);
    const QString values[] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    std::vector<qint64> firstCosts;
    std::vector<qint64> lastCosts;
    std::vector<double> roundRatios;
    qint64 firstSum = 0;
    qint64 lastSum = 0;
    qint64 totalNs = 0;
    bool complete = true;
    std::vector<int> order(Keypads);
    QElapsedTimer one;
    for (int round = 0; round < Rounds; ++round) {
        TfrmKeypadResponse window;
        window.edtKeyScope->setText(QStringLiteral("1-%1").arg(Keypads));
        window.FormatStringGrid(satVote);
        showAndSettle(window);
        std::iota(order.begin(), order.end(), 1);
        std::shuffle(order.begin(), order.end(), random);

        std::vector<qint64> roundFirst;
        std::vector<qint64> roundLast;
        for (int i = 0; i < Keypads; ++i) {
            const int key = order[i];
            const QString &value = values[key % 4];
            one.start();
            window.AddVoteValue(key, value);
            window.CountSignNum();
            window.SetKeyValue(key, value, 0.5 + (key % 97) / 10.0);
            QCoreApplication::processEvents(); // the turn of the event loop that delivered the answer
            const qint64 cost = one.nsecsElapsed();
            totalNs += cost;
            if (i < Slice) {
                roundFirst.push_back(cost);
                firstSum += cost;
            } else if (i >= Keypads - Slice) {
                roundLast.push_back(cost);
                lastSum += cost;
            }
        }
        roundRatios.push_back(double(median(roundLast)) / double(std::max<qint64>(1, median(roundFirst))));
        firstCosts.insert(firstCosts.end(), roundFirst.begin(), roundFirst.end());
        lastCosts.insert(lastCosts.end(), roundLast.begin(), roundLast.end());
        complete = complete && window.VoteList().size() == Keypads
                   && window.lblHasSignNum->text() == QString::number(Keypads)
                   && window.Counts()->answered() == Keypads && window.chartResponses->isVisible();
    }

    // Answers keep coming for a while: how often is the chart redrawn?
    TfrmKeypadResponse window;
    window.edtKeyScope->setText(QStringLiteral("1-%1").arg(Keypads));
    window.FormatStringGrid(satVote);
    showAndSettle(window);
    const int refreshesBefore = window.Counts()->chartRefreshes();
    QElapsedTimer busy;
    busy.start();
    int answers = 0;
    while (busy.elapsed() < 1500) {
        const int key = 1 + int(random.bounded(Keypads));
        window.AddVoteValue(key, values[random.bounded(4)]);
        QCoreApplication::processEvents();
        ++answers;
    }
    const int redraws = window.Counts()->chartRefreshes() - refreshesBefore;
    const qint64 shortestGap = window.Counts()->shortestRefreshGapMs();
    const bool chartPaced = shortestGap < 0 || shortestGap >= TResponseCounts::kChartIntervalMs;

    // Per round, the median answer of the last slice against that of the
    // first (robust against the odd preemption); then the median round.
    std::nth_element(roundRatios.begin(), roundRatios.begin() + Rounds / 2, roundRatios.end());
    const double ratio = roundRatios[Rounds / 2];
    const double meanRatio = double(lastSum) / double(std::max<qint64>(1, firstSum));

    std::printf("statistics window: %d keypads answering once each (AddVoteValue+CountSignNum+SetKeyValue, counts and chart, "
                "one event-loop turn each, window shown), %d rounds\n",
                Keypads, Rounds);
    std::printf("  operations per second:           %.0f\n", double(Keypads) * Rounds / (totalNs / 1e9));
    std::printf("  first %d answers, median:        %.2f us\n", Slice, median(firstCosts) / 1e3);
    std::printf("  last %d answers, median:         %.2f us\n", Slice, median(lastCosts) / 1e3);
    std::printf("  cost ratio last/first (median):  %.2f (goal <= %.1f) %s\n", ratio, Goal,
                ratio <= Goal ? "ok" : "MISSED");
    std::printf("  cost ratio last/first (sums):    %.2f (repaints and preemptions included; noisy)\n", meanRatio);
    std::printf("  vote list and count complete:    %s\n", complete ? "yes" : "NO");
    std::printf("  chart, %d answers in 1.5 s:    %d redraws, shortest gap %lld ms (goal >= %d) %s\n", answers, redraws,
                static_cast<long long>(shortestGap), TResponseCounts::kChartIntervalMs, chartPaced ? "ok" : "MISSED");
    return complete && chartPaced ? 0 : 1;
}
