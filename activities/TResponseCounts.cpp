/*
 * Keeps the answer counts behind a grid and a bar chart. setLayout picks a mode and rows, then
 * answers arrive through singleChanged or batchValue. Both go through add, which creates sorted
 * value columns on demand and updates one grid cell. Each row of counts_ holds one entry per value
 * plus a final others entry. The grid is kept current at once, but chart redraws are collected by
 * a single-shot timer so that a burst of answers costs at most one redraw per interval. shown_
 * lets the cells be blanked without losing the counts.
 */
#include "activities/TResponseCounts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QTableWidget>
#include <QValueAxis>

#include <algorithm>

namespace {

// Numbers in numeric order, then texts in text order.
bool valueLess(const QString &a, const QString &b)
{
    // Whole numbers compare numerically and come before texts. For example "2" < "10", and "10" <
    // "A".
    bool okA = false;
    bool okB = false;
    const qlonglong na = a.toLongLong(&okA);
    const qlonglong nb = b.toLongLong(&okB);
    if (okA && okB)
        return na < nb;
    // When only one side is a number, that side is the smaller one.
    if (okA != okB)
        return okA;
    return a < b;
}

} // namespace

// Activities outside these cases get Mode::None, so the grid shows its fixed empty form and no
// answers are counted.
TResponseCounts::Mode TResponseCounts::ModeFor(TSDKAppType type)
{
    switch (type) {
    case satChoices: case satTrueFalse: case satVote: case satRushAnswer:
        return Mode::Single;
    case satBatchVote:
        return Mode::Batch;
    default:
        return Mode::None;
    }
}

TResponseCounts::TResponseCounts(QTableWidget *grid, QChartView *chart, QObject *parent)
    : QObject(parent), grid_(grid), view_(chart), chart_(new QChart)
{
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->legend()->setVisible(false);
    chart_->setMargins(QMargins(4, 4, 4, 4));
    view_->setChart(chart_);
    view_->setRenderHint(QPainter::Antialiasing, false);
    chartTimer_.setSingleShot(true);
    chartTimer_.setTimerType(Qt::PreciseTimer); // never sooner than 100 ms after the last redraw
    connect(&chartTimer_, &QTimer::timeout, this, &TResponseCounts::refreshChart);
    // One row with a single entry, the others bucket, keeps each row at values_.size()+1 entries
    // before any layout is set.
    counts_.assign(1, std::vector<int>(1, 0));
    render();
}

void TResponseCounts::setTexts(const Texts &texts)
{
    texts_ = texts;
    structureChanged_ = true;
    render();
    scheduleChart();
}

void TResponseCounts::setLayout(Mode mode, int items, bool voteKeys, const QStringList &preset)
{
    mode_ = mode;
    voteKeys_ = voteKeys;
    values_.clear();
    indexOf_.clear();
    hasOthers_ = false;
    // Only a batch has one row per item, clamped to 0..kMaxItemRows. For example, 600 items give
    // 500 rows and a negative count gives none.
    const int rowCount = mode == Mode::Batch ? std::clamp(items, 0, kMaxItemRows) : 1;
    counts_.assign(size_t(rowCount), std::vector<int>(1, 0));
    batch_.clear();
    answeredSingle_ = 0;
    // Preset values are inserted through columnFor, so they end up in sorted order and not in
    // preset order.
    for (const QString &value : preset)
        columnFor(value);
    shown_ = true;
    structureChanged_ = true;
    render();
    scheduleChart();
}

// A value is counted only if it has a character other than commas and whitespace. An empty or ", "
// answer is ignored, which also makes the -1 for a keypad's first batch answer a no-op.
bool TResponseCounts::counts(const QString &value) const
{
    for (const QChar c : value) {
        if (c != u',' && !c.isSpace())
            return true;
    }
    return false;
}

int TResponseCounts::columnFor(const QString &value)
{
    const auto found = indexOf_.constFind(value);
    if (found != indexOf_.cend())
        return found.value();
    // At 40 columns any new value falls into the others bucket and gets no indexOf_ entry, so
    // count() reports 0 for it.
    if (values_.size() >= kMaxValueColumns) {
        hasOthers_ = true;
        return othersIndex();
    }
    // A new value takes its place in order; the counts after it move along.
    const auto at = std::lower_bound(values_.begin(), values_.end(), value, valueLess);
    const int index = int(at - values_.begin());
    values_.insert(index, value);
    for (auto &row : counts_)
        row.insert(row.begin() + index, 0);
    // Inserting shifts every later index, so the whole map is rebuilt.
    indexOf_.clear();
    for (int i = 0; i < values_.size(); ++i)
        indexOf_.insert(values_.at(i), i);
    structureChanged_ = true;
    // The whole grid is redrawn because every column after the new one moved.
    if (shown_)
        render();
    return index;
}

void TResponseCounts::add(int row, const QString &value, int delta)
{
    // Out-of-range rows and blank values are dropped. Because delta may be -1, a count goes down
    // only for a value that was added before.
    if (row < 0 || row >= rows() || !counts(value))
        return;
    const int index = columnFor(value);
    counts_[size_t(row)][size_t(index)] += delta;
    // In Single mode a change adds -1 and +1, so answeredSingle_ grows only on a keypad's first
    // counted answer.
    if (mode_ == Mode::Single)
        answeredSingle_ += delta;
    if (shown_)
        renderCell(row, index);
}

void TResponseCounts::singleChanged(const QString *previous, const QString &value)
{
    if (mode_ != Mode::Single)
        return;
    // After clearShown the first new answer brings back every cell with its kept count.
    if (!shown_) {
        shown_ = true;
        render();
    }
    // A change from "A" to "B" lowers A by one and raises B by one, so each keypad counts once
    // however often it answers.
    if (previous)
        add(0, *previous, -1);
    add(0, value, +1);
    scheduleChart();
}

void TResponseCounts::batchValue(int keyId, int item, const QString &value)
{
    // item is 1-based and must lie within the rows set by setLayout. Other modes ignore batch
    // values.
    if (mode_ != Mode::Batch || item < 1 || item > rows())
        return;
    if (!shown_) {
        shown_ = true;
        render();
    }
    // operator[] creates an empty slot on a keypad's first answer to an item. That slot adds the
    // keypad to batch_, which answered() counts in Batch mode.
    QString &slot = batch_[keyId][item];
    add(item - 1, slot, -1);
    slot = value;
    add(item - 1, value, +1);
    scheduleChart();
}

void TResponseCounts::clearCounts()
{
    // Columns and their order stay. Only the numbers and the per-keypad memory are reset.
    for (auto &row : counts_)
        std::fill(row.begin(), row.end(), 0);
    batch_.clear();
    answeredSingle_ = 0;
    if (shown_)
        render();
    scheduleChart();
}

void TResponseCounts::clearShown()
{
    shown_ = false;
    render();
    scheduleChart();
}

int TResponseCounts::answered() const
{
    return mode_ == Mode::Batch ? int(batch_.size()) : answeredSingle_;
}

// row is 1-based here, unlike add. Values that live only in the others bucket read as 0.
int TResponseCounts::count(int row, const QString &value) const
{
    const auto found = indexOf_.constFind(value);
    if (row < 1 || row > rows() || found == indexOf_.cend())
        return 0;
    return counts_[size_t(row - 1)][size_t(found.value())];
}

// ---------------------------------------------------------------- grid

QString TResponseCounts::header(int index) const
{
    // The index just past values_ is the others column.
    if (index >= values_.size())
        return texts_.others;
    const QString &value = values_.at(index);
    if (voteKeys_) {
        if (value == u"1")
            return texts_.agree;
        if (value == u"2")
            return texts_.oppose;
        if (value == u"3")
            return texts_.abstain;
    }
    return value;
}

QString TResponseCounts::rowLabel(int row) const
{
    return mode_ == Mode::Batch ? texts_.item + QString::number(row + 1) : texts_.total;
}

void TResponseCounts::setGridCell(int row, int column, const QString &text)
{
    // Text is set only when it differs, and a blank data cell gets no new item. Repeated renders
    // therefore leave unchanged cells alone.
    if (QTableWidgetItem *item = grid_->item(row, column)) {
        if (item->text() != text)
            item->setText(text);
    } else if (!text.isEmpty() || row == 0 || column == 0) {
        grid_->setItem(row, column, new QTableWidgetItem(text));
    }
}

void TResponseCounts::renderCell(int row, int index)
{
    setGridCell(row + 1, index + 1, QString::number(counts_[size_t(row)][size_t(index)]));
}

void TResponseCounts::render()
{
    if (mode_ == Mode::None) {
        // No counting: the grid keeps its form, for, against and abstain over the total row.
        grid_->setRowCount(2);
        grid_->setColumnCount(4);
        setGridCell(0, 0, QString());
        setGridCell(0, 1, texts_.agree);
        setGridCell(0, 2, texts_.oppose);
        setGridCell(0, 3, texts_.abstain);
        setGridCell(1, 0, texts_.total);
        for (int c = 1; c < 4; ++c)
            setGridCell(1, c, QString());
        return;
    }
    // The others column is shown only after some value has overflowed into it.
    const int columns = int(values_.size()) + (hasOthers_ ? 1 : 0);
    grid_->setRowCount(rows() + 1);
    grid_->setColumnCount(columns + 1);
    setGridCell(0, 0, QString());
    for (int i = 0; i < columns; ++i)
        setGridCell(0, i + 1, header(i));
    for (int r = 0; r < rows(); ++r) {
        setGridCell(r + 1, 0, rowLabel(r));
        for (int i = 0; i < columns; ++i) {
            if (shown_)
                renderCell(r, i);
            else
                setGridCell(r + 1, i + 1, QString());
        }
    }
}

// ---------------------------------------------------------------- chart

void TResponseCounts::scheduleChart()
{
    // A running timer already stands for a pending redraw, so further changes join it.
    if (chartTimer_.isActive())
        return;
    // Before the first redraw the wait is 0. If the last redraw was 30 ms ago, the wait is 70 ms.
    const qint64 since = sinceRefresh_.isValid() ? sinceRefresh_.elapsed() : kChartIntervalMs;
    chartTimer_.start(int(std::max<qint64>(0, kChartIntervalMs - since)));
}

void TResponseCounts::refreshChart()
{
    if (sinceRefresh_.isValid()) {
        const qint64 gap = sinceRefresh_.elapsed();
        shortestGap_ = shortestGap_ < 0 ? gap : std::min(shortestGap_, gap);
    }
    sinceRefresh_.start();
    ++refreshes_;

    const int columns = mode_ == Mode::None ? 0 : int(values_.size()) + (hasOthers_ ? 1 : 0);
    // A batch draws at most its first 30 items; Single draws one group and None draws nothing.
    const int chartRows = mode_ == Mode::Batch ? std::min(rows(), kMaxChartItems) : (mode_ == Mode::Single ? 1 : 0);
    auto *series = chart_->series().isEmpty() ? nullptr : qobject_cast<QBarSeries *>(chart_->series().first());
    // Series and axes are rebuilt only after columns, rows or texts change. Otherwise the existing
    // bars are updated in place.
    if (structureChanged_ || !series) {
        structureChanged_ = false;
        chart_->removeAllSeries();
        for (QAbstractAxis *axis : chart_->axes())
            chart_->removeAxis(axis);
        series = new QBarSeries;
        QStringList categories;
        // In a batch the categories are items and each value is a bar set. In Single mode the
        // values are categories of one set.
        if (mode_ == Mode::Batch) {
            // One bar per answer value in each item's group.
            for (int r = 0; r < chartRows; ++r)
                categories.append(rowLabel(r));
            for (int i = 0; i < columns; ++i)
                series->append(new QBarSet(header(i)));
        } else {
            for (int i = 0; i < columns; ++i)
                categories.append(header(i));
            series->append(new QBarSet(texts_.total));
        }
        chart_->addSeries(series);
        auto *x = new QBarCategoryAxis;
        x->append(categories);
        chart_->addAxis(x, Qt::AlignBottom);
        series->attachAxis(x);
        auto *y = new QValueAxis;
        y->setLabelFormat(QStringLiteral("%d"));
        chart_->addAxis(y, Qt::AlignLeft);
        series->attachAxis(y);
        chart_->legend()->setVisible(mode_ == Mode::Batch);
        const QList<QBarSet *> sets = series->barSets();
        // Every set is filled with zeros so that replace() below has an entry at every index.
        for (QBarSet *set : sets) {
            const int n = mode_ == Mode::Batch ? chartRows : columns;
            for (int i = 0; i < n; ++i)
                set->append(0);
        }
    }

    int highest = 0;
    const QList<QBarSet *> sets = series->barSets();
    auto shownCount = [this](int row, int index) { return shown_ ? counts_[size_t(row)][size_t(index)] : 0; };
    if (mode_ == Mode::Batch) {
        for (int i = 0; i < columns && i < sets.size(); ++i) {
            for (int r = 0; r < chartRows; ++r) {
                const int n = shownCount(r, i);
                highest = std::max(highest, n);
                // replace is called only for changed bars, so an unchanged redraw touches nothing.
                if (sets[i]->at(r) != n)
                    sets[i]->replace(r, n);
            }
        }
    } else if (!sets.isEmpty()) {
        for (int i = 0; i < columns; ++i) {
            const int n = shownCount(0, i);
            highest = std::max(highest, n);
            if (sets[0]->at(i) != n)
                sets[0]->replace(i, n);
        }
    }
    const QList<QAbstractAxis *> vertical = chart_->axes(Qt::Vertical);
    if (auto *y = vertical.isEmpty() ? nullptr : qobject_cast<QValueAxis *>(vertical.first())) {
        // Whole numbers on the axis, a tick every 1, 2 or 5 times a power of ten.
        int step = 1;
        // The steps run 1, 2, 5, 10, 20, 50, 100 and so on until at most five steps fit under
        // highest. For highest=23, 23/1 and 23/2 exceed 5, and 23/5=4 stops at step 5.
        for (int power = 1, k = 0; highest / step > 5; k = (k + 1) % 3) {
            static constexpr int kMantissa[] = {2, 5, 10};
            step = kMantissa[k] * power;
            if (k == 2)
                power *= 10;
        }
        // The top is the next step above highest. For 23 it is (4+1)*5=25, and for 0 it is 1.
        const int top = std::max(step, (highest / step + 1) * step);
        y->setTickType(QValueAxis::TicksDynamic);
        y->setTickAnchor(0);
        y->setTickInterval(step);
        y->setRange(0, top);
    }
}
