#pragma once

#include <QAbstractItemView>
#include <QColor>
#include <QHash>
#include <QList>
#include <QMetaObject>

#include <array>

class QHeaderView;
class QTimer;

// Single-selection list box for message logs fed at thousands of lines per
// second. Rows have one fixed height, so every geometry question is answered
// by arithmetic instead of a per-row layout. Model insertions only mark the
// view dirty; a short single-shot timer then updates the scroll ranges and
// repaints the visible rows, so a burst of insertions costs one paint.
//
// The horizontal range covers the widest line shown so far (since the last
// reset): only rows on screen are ever measured, which keeps the cost of an
// update independent of how many lines arrived since the previous one.
//
// With a header (setHeaderVisible) the view is a table of the model's
// columns, each cell cut to its section; the sections give the width.
class LogListView : public QAbstractItemView
{
    Q_OBJECT

public:
    explicit LogListView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;

    // Base colour of the viewport (the data monitor tells its lists apart by it).
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;

    // Text of the current row, empty when there is none.
    QString currentLine() const;

    int rowHeight() const;
    // Where a line's text starts in the viewport, before scrolling.
    int textMargin() const { return m_textMargin; }
    // How far the widest line shown so far scrolls horizontally; and a
    // floor for the scroll range, so that lists side by side scroll together.
    int horizontalExtent() const;
    void setHorizontalFloor(int maximum);

    // Shows every model column under a header row (a table); without a
    // header only column 0 is shown.
    void setHeaderVisible(bool on);
    QHeaderView *header() const { return m_header; }
    // For a log whose newest row is the last: while the view shows the end,
    // it keeps showing it as rows arrive; rows dropped from the top do not
    // move what the operator is reading.
    void setFollowTail(bool on);

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;

public slots:
    void reset() override;
    void setRootIndex(const QModelIndex &index) override;

protected slots:
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    void updateGeometries() override;
    void verticalScrollbarValueChanged(int value) override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;

    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void onRowsRemoved(const QModelIndex &parent, int first, int last);
    void placeHeader();
    void forgetWidths();
    void scheduleUpdate();
    void flushUpdate();
    void ensureGeometry();
    void updateMetrics();
    void updateHorizontalRange();
    void measureVisibleRows();
    int estimateTextWidth(const QString &text, const QFontMetrics &fm);

    int modelRowCount() const;
    bool isRootRow(const QModelIndex &index) const;
    int rowAtY(int y) const;
    int contentWidth() const;
    int rowWidth() const;
    int pageRows() const;

    QTimer *m_updateTimer = nullptr;
    bool m_geometryDirty = false;

    int m_rowHeight = 1;
    int m_textMargin = 0;

    // Advance of each character met so far (-1: not yet asked). Summing them
    // is a close, slightly generous estimate of a line's width at a fraction
    // of the cost of shaping the line on every update.
    std::array<int, 256> m_latin1Advance;
    QHash<char32_t, int> m_otherAdvance;

    // Widest line shown so far (text only). It does not shrink when lines
    // leave the screen, so the horizontal bar stays put while scrolling.
    int m_textWidth = 0;
    int m_horizontalFloor = 0;

    QList<QMetaObject::Connection> m_modelConnections;

    QHeaderView *m_header = nullptr;
    bool m_followTail = false;
};
