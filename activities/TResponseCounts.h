#pragma once
// The answer counts of the statistics window: for activities whose answers
// are choices, the vote-count grid holds one column per answer value with
// the number of keypads whose latest answer it is, and a bar chart beside it
// shows the same counts. Counts change by one per answer, whatever the number
// of answers before it; the chart is redrawn at most every 100 ms.

#include "app/PublicVariable.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <vector>

class QChart;
class QChartView;
class QTableWidget;

class TResponseCounts : public QObject {
    Q_OBJECT
public:
    enum class Mode { None, Single, Batch };
    // Which counting an activity gets: choice, true/false, vote and buzz-in
    // count the latest answer per keypad; a batch vote counts per item.
    static Mode ModeFor(TSDKAppType type);

    static constexpr int kMaxValueColumns = 40; // further values share one "others" column
    static constexpr int kMaxItemRows = 500;    // batch items counted
    static constexpr int kMaxChartItems = 30;   // batch items drawn
    static constexpr int kChartIntervalMs = 100;

    TResponseCounts(QTableWidget *grid, QChartView *chart, QObject *parent = nullptr);

    struct Texts {
        QString total, item, others, agree, oppose, abstain;
    };
    void setTexts(const Texts &texts);

    // A new layout: counts start from nothing. With `voteKeys`, the values
    // 1, 2 and 3 are headed for, against and abstain; `preset` values get
    // their columns at once.
    void setLayout(Mode mode, int items, bool voteKeys, const QStringList &preset);
    Mode mode() const { return mode_; }

    // A keypad's latest answer changed from *previous (nullptr: none) to `value`.
    void singleChanged(const QString *previous, const QString &value);
    // Item `item` (1-based) of a keypad's batch got `value`.
    void batchValue(int keyId, int item, const QString &value);
    // The answers are gone (a Start): every count is 0 again.
    void clearCounts();
    // The shown cells and the chart are emptied; the next answer shows every count again.
    void clearShown();

    // Keypads with at least one counted answer.
    int answered() const;
    // The count of `value` in data row `row` (1-based).
    int count(int row, const QString &value) const;
    int chartRefreshes() const { return refreshes_; }
    // Shortest time between two chart redraws so far (-1: fewer than two).
    qint64 shortestRefreshGapMs() const { return shortestGap_; }

private:
    bool counts(const QString &value) const;
    int columnFor(const QString &value); // index in values_, or the others column; creates columns
    void add(int row, const QString &value, int delta);
    void render();         // the whole grid
    void renderCell(int row, int index);
    QString header(int index) const;
    QString rowLabel(int row) const;
    void setGridCell(int row, int column, const QString &text);
    void scheduleChart();
    void refreshChart();
    int rows() const { return int(counts_.size()); }
    int othersIndex() const { return int(values_.size()); }

    QTableWidget *grid_;
    QChartView *view_;
    QChart *chart_;
    Texts texts_;
    Mode mode_ = Mode::None;
    bool voteKeys_ = false;
    QStringList values_;            // columns, in display order
    QHash<QString, int> indexOf_;   // value -> index in values_
    bool hasOthers_ = false;
    std::vector<std::vector<int>> counts_; // [row][index], the others bucket last
    QHash<int, QHash<int, QString>> batch_; // keypad -> item -> value
    int answeredSingle_ = 0;
    bool shown_ = true;
    bool structureChanged_ = true;

    QTimer chartTimer_;
    QElapsedTimer sinceRefresh_;
    int refreshes_ = 0;
    qint64 shortestGap_ = -1;
};
