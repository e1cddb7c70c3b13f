/*
 * Exercises a log model that prepends text lines so the newest sits at row 0, and a custom item
 * view that draws those lines as fixed-height rows whose scroll ranges catch up with the model
 * after a delay. Model-only tests build a LogListModel directly and watch its signals with
 * QSignalSpy. View tests go through ViewFixture, which fills the model, shows a 400x300 window and
 * needs settle() before any geometry is read. Expected positions are derived from rowHeight() and
 * the scroll offset, so the checks hold for any font. Interaction tests send mouse and key events
 * through QTest, then read back the current index, selection, emitted signals and grabbed pixels.
 */
#include "app/LogListModel.h"
#include "app/LogListView.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Text of the n-th line prepended. Since each prepend lands on row 0, in a model of L lines it
// ends up at row L - 1 - n; for example n = 0 in a 3-line model sits at row 2.
QString lineText(int n)
{
    return QStringLiteral("12:00:00.000  keypad %1 answered").arg(n);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    // Never reset, so each counter serves exactly one measurement.
    int paints = 0;

protected:
    // Counts and passes the event on through the base filter, which does not swallow it, so the
    // viewport still paints normally.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// A shown view over `lines` lines; row r holds lineText(lines - 1 - r).
struct ViewFixture
{
    LogListModel model;
    LogListView view;

    // Lines are prepended before setModel, so the view starts from a populated model rather than
    // thousands of single insertions.
    explicit ViewFixture(int lines)
    {
        for (int i = 0; i < lines; ++i)
            model.prepend(lineText(i));
        view.setModel(&model);
        view.resize(400, 300);
        view.show();
    }

    // True once the window is exposed and the deferred update has caught up
    // with the model.
    bool settle()
    {
        // Exposure has to come first: until the window is shown, the viewport height, and with it
        // expectedMaximum(), is not final.
        if (!QTest::qWaitForWindowExposed(&view))
            return false;
        // Polls with events processed until the vertical range matches the row count, returning
        // false on timeout so the caller's QVERIFY fails.
        return QTest::qWaitFor([this] { return view.verticalScrollBar()->maximum() == expectedMaximum(); });
    }

    int expectedMaximum() const
    {
        // Scroll range in pixels is content height minus viewport height, clamped at 0 when every
        // row fits; for example, 3 rows of 20 px in a 280 px viewport give 0, not -220.
        return std::max(0, model.count() * view.rowHeight() - view.viewport()->height());
    }

    QModelIndex index(int row) const { return model.index(row, 0); }

    // Row order follows the selection model's selectedIndexes(); the tests only ever compare
    // single-row lists.
    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (const QModelIndex &i : view.selectionModel()->selectedIndexes())
            rows.append(i.row());
        return rows;
    }
};

} // namespace

// QTest runs each private slot as a test; a slot ending in _data supplies rows to the slot of the
// same name without the suffix.
class TestLogList : public QObject
{
    Q_OBJECT

private slots:
    void prependKeepsNewestFirst();
    void lineOutOfRange_data();
    void lineOutOfRange();
    void clearRemovesAll();

    void geometryIsConsistent_data();
    void geometryIsConsistent();
    void scrollRangesFollowContent();
    void wideLineCoveredOnceShown();
    void burstCoalescesRepaints();
    void clickSelectsRow();
    void doubleClickEmits();
    void keyboardMovesCurrent_data();
    void keyboardMovesCurrent();
    void selectionFollowsLineOnPrepend();
    void resetClearsSelection();
    void backgroundColour();
};

void TestLogList::prependKeepsNewestFirst()
{
    LogListModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    model.prepend(QStringLiteral("first"));
    model.prepend(QStringLiteral("second"));
    model.prepend(QStringLiteral("third"));

    // Visible at once, newest on top, one single-row insertion at row 0 each.
    QCOMPARE(model.lines(), QStringList({"third", "second", "first"}));
    QCOMPARE(model.count(), 3);
    QCOMPARE(model.rowCount(), 3);
    // Giving a valid index as parent must report no children, so the model stays a flat list.
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    QCOMPARE(model.line(0), QStringLiteral("third"));
    QCOMPARE(model.line(2), QStringLiteral("first"));
    QCOMPARE(inserted.count(), 3);
    // rowsInserted carries parent, first and last, so first and last both being 0 means a single
    // row inserted at the top.
    for (const QList<QVariant> &args : inserted) {
        QCOMPARE(args.at(1).toInt(), 0);
        QCOMPARE(args.at(2).toInt(), 0);
    }

    const QModelIndex top = model.index(0, 0);
    QCOMPARE(model.data(top, Qt::DisplayRole).toString(), QStringLiteral("third"));
    // The tooltip carries the same full text as the display role.
    QCOMPARE(model.data(top, Qt::ToolTipRole).toString(), QStringLiteral("third"));
    QVERIFY(!model.data(top, Qt::DecorationRole).isValid());
    // An invalid index yields an invalid variant rather than some row's text.
    QVERIFY(!model.data(QModelIndex(), Qt::DisplayRole).isValid());
}

void TestLogList::lineOutOfRange_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("row");

    // Even row 0 is out of range while nothing has been prepended.
    QTest::newRow("empty model") << 0 << 0;
    QTest::newRow("negative") << 3 << -1;
    QTest::newRow("one past the end") << 3 << 3;
    QTest::newRow("far past the end") << 3 << 1000000;
}

void TestLogList::lineOutOfRange()
{
    QFETCH(int, lines);
    QFETCH(int, row);

    LogListModel model;
    for (int i = 0; i < lines; ++i)
        model.prepend(lineText(i));
    // Out-of-range rows give a null QString, not just an empty one, and no valid index.
    QVERIFY(model.line(row).isNull());
    QVERIFY(!model.index(row, 0).isValid());
}

void TestLogList::clearRemovesAll()
{
    LogListModel model;
    for (int i = 0; i < 50; ++i)
        model.prepend(lineText(i));
    // The spy is attached after filling, so only the reset caused by clear() is counted.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    model.clear();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.count(), 0);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(model.lines().isEmpty());
    QVERIFY(model.line(0).isNull());

    // The model is usable again after clear(), with the new line as its only line.
    model.prepend(QStringLiteral("after"));
    QCOMPARE(model.lines(), QStringList({"after"}));
}

void TestLogList::geometryIsConsistent_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("scrollFraction");

    QTest::newRow("top") << 10000 << 0.0;
    QTest::newRow("middle, part of a row scrolled off") << 10000 << 0.5;
    QTest::newRow("bottom") << 10000 << 1.0;
    QTest::newRow("fewer rows than the viewport holds") << 3 << 0.0;
}

void TestLogList::geometryIsConsistent()
{
    QFETCH(int, lines);
    QFETCH(double, scrollFraction);

    ViewFixture f(lines);
    QVERIFY(f.settle());
    const int rh = f.view.rowHeight();
    QScrollBar *bar = f.view.verticalScrollBar();
    // An odd pixel offset so the top row is only partly visible.
    bar->setValue(int(bar->maximum() * scrollFraction) | 1);
    const int offset = bar->value();
    const QRect viewportRect = f.view.viewport()->rect();

    const QModelIndex top = f.view.indexAt(QPoint(2, 0));
    QVERIFY(top.isValid());
    // The top row is the whole number of rows in the offset; an offset of 1 with 20 px rows gives
    // row 0, one pixel of it scrolled off.
    QCOMPARE(top.row(), offset / rh);

    // Every visible row: its rectangle maps back to it at its edges, rows
    // tile without gap or overlap, and the text belongs to that row.
    int visibleRows = 0;
    for (int row = top.row(); row < lines; ++row) {
        const QModelIndex index = f.index(row);
        const QRect rect = f.view.visualRect(index);
        if (!rect.intersects(viewportRect))
            break;
        ++visibleRows;
        QCOMPARE(rect.height(), rh);
        // Rows span at least the viewport width, so hit tests and highlights reach its right edge.
        QVERIFY(rect.width() >= viewportRect.width());
        QCOMPARE(f.view.indexAt(rect.center()), index);
        QCOMPARE(f.view.indexAt(QPoint(2, rect.top())), index);
        QCOMPARE(f.view.indexAt(QPoint(2, rect.bottom())), index);
        if (row + 1 < lines)
            QCOMPARE(f.view.visualRect(f.index(row + 1)).top(), rect.bottom() + 1);
        QCOMPARE(f.view.indexAt(rect.center()).data().toString(), lineText(lines - 1 - row));
    }
    // At least as many rows as fit wholly in the viewport must be visible, or every row when there
    // are fewer.
    QVERIFY(visibleRows >= std::min(lines, viewportRect.height() / rh));

    // Rows scrolled off lie outside the viewport.
    if (top.row() > 0)
        QVERIFY(f.view.visualRect(f.index(top.row() - 1)).bottom() < 0);

    // Points beyond the rows hit nothing.
    QVERIFY(!f.view.indexAt(QPoint(2, lines * rh - offset)).isValid());
    // Only with nothing scrolled off does y = -1 lie above all rows; otherwise it falls in the row
    // partly hidden above.
    if (offset == 0)
        QVERIFY(!f.view.indexAt(QPoint(2, -1)).isValid());
    QVERIFY(!f.view.visualRect(QModelIndex()).isValid());
}

void TestLogList::scrollRangesFollowContent()
{
    ViewFixture f(10000);
    QVERIFY(f.settle());
    // Same formula as expectedMaximum() without the clamp, since 10000 rows overflow the viewport.
    QCOMPARE(f.view.verticalScrollBar()->maximum(), 10000 * f.view.rowHeight() - f.view.viewport()->height());
    // Lines of lineText's length are expected to fit within 400 px, leaving no horizontal range.
    QCOMPARE(f.view.horizontalScrollBar()->maximum(), 0);

    // A long line arriving later widens the horizontal range to cover it.
    const QString wide = QStringLiteral("wide ").repeated(200);
    f.model.prepend(wide);
    // The horizontal range also updates later, so it is polled before the vertical settle.
    QVERIFY(QTest::qWaitFor([&] { return f.view.horizontalScrollBar()->maximum() > 0; }));
    QVERIFY(f.settle());
    QScrollBar *h = f.view.horizontalScrollBar();
    h->setValue(h->maximum());
    const QRect row = f.view.visualRect(f.index(0));
    QVERIFY(row.width() >= f.view.fontMetrics().horizontalAdvance(wide));
    QVERIFY(row.right() >= f.view.viewport()->width() - 1);
    // Scrolled fully right, a point at the viewport's right edge still hits the wide row.
    QCOMPARE(f.view.indexAt(QPoint(f.view.viewport()->width() - 1, row.center().y())), f.index(0));
}

void TestLogList::wideLineCoveredOnceShown()
{
    // The oldest line, at the very bottom of the log, is the wide one.
    LogListModel model;
    const QString wide = QStringLiteral("wide ").repeated(200);
    // Prepended first, so after 5000 more lines it is the last row, index 5000.
    model.prepend(wide);
    for (int i = 0; i < 5000; ++i)
        model.prepend(lineText(i));
    LogListView view;
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Only waits until some vertical range exists, not for an exact value.
    QTRY_VERIFY(view.verticalScrollBar()->maximum() > 0);

    // The range is checked right after scrollTo with no wait, so bringing the wide row into view
    // must already widen it.
    view.scrollTo(model.index(5000, 0));
    QScrollBar *h = view.horizontalScrollBar();
    QVERIFY(h->maximum() > 0);
    h->setValue(h->maximum());
    QVERIFY(view.visualRect(model.index(5000, 0)).width() >= view.fontMetrics().horizontalAdvance(wide));

    // Scrolling back up keeps the range: the bar does not jump about.
    const int maximum = h->maximum();
    view.scrollTo(model.index(0, 0));
    QCOMPARE(h->maximum(), maximum);
}

void TestLogList::burstCoalescesRepaints()
{
    ViewFixture f(100);
    QVERIFY(f.settle());
    // Lets pending updates from showing the window finish so they are not counted as burst paints.
    QTest::qWait(50);

    PaintCounter counter;
    f.view.viewport()->installEventFilter(&counter);
    const int burst = 2000;
    for (int i = 0; i < burst; ++i) {
        f.model.prepend(lineText(100 + i));
        // Processing events after every prepend gives the view a chance to paint per insertion,
        // which an undeferred view would take.
        QCoreApplication::processEvents();
    }
    QVERIFY(f.settle());
    QTRY_VERIFY(counter.paints > 0);

    // One paint per insertion would be `burst`; the timer allows one per
    // interval, far fewer unless the loop above is extraordinarily slow.
    QVERIFY2(counter.paints < burst / 20, qPrintable(QString::number(counter.paints)));
    // With 100 + 2000 lines the newest is lineText(2099), and y = 1 hits row 0 at offset 0.
    QCOMPARE(f.view.indexAt(QPoint(2, 1)).data().toString(), lineText(100 + burst - 1));
}

void TestLogList::clickSelectsRow()
{
    ViewFixture f(10000);
    QVERIFY(f.settle());
    const int rh = f.view.rowHeight();
    // Row 4000 is left half hidden above; row 4003's top then lies 2.5 rows down, which the next
    // check confirms is fully inside the viewport.
    f.view.verticalScrollBar()->setValue(4000 * rh + rh / 2);
    QSignalSpy clicked(&f.view, &QAbstractItemView::clicked);

    const int row = 4003;
    const QRect rect = f.view.visualRect(f.index(row));
    QVERIFY(f.view.viewport()->rect().contains(rect));
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, rect.center());

    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).value<QModelIndex>().row(), row);
    QCOMPARE(f.view.currentIndex().row(), row);
    QCOMPARE(f.selectedRows(), QList<int>({row}));
    QCOMPARE(f.view.currentLine(), f.model.line(row));

    // The highlight is painted on that row only, past the end of its text.
    const QImage image = f.view.viewport()->grab().toImage();
    const QColor base = f.view.palette().color(QPalette::Base);
    // Near the right edge, past the end of these short lines, so only the highlight or the
    // background shows there.
    const int x = f.view.viewport()->width() - 4;
    QVERIFY(image.pixelColor(x, rect.center().y()) != base);
    // Two rows below, the same column must still show the plain base colour.
    QCOMPARE(image.pixelColor(x, f.view.visualRect(f.index(row + 2)).center().y()), base);

    // A second click moves the single selection.
    const QRect other = f.view.visualRect(f.index(row + 5));
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, other.center());
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(clicked.at(1).at(0).value<QModelIndex>().row(), row + 5);
    QCOMPARE(f.selectedRows(), QList<int>({row + 5}));
}

void TestLogList::doubleClickEmits()
{
    ViewFixture f(200);
    QVERIFY(f.settle());
    QSignalSpy doubleClicked(&f.view, &QAbstractItemView::doubleClicked);

    // Through the window, so the full press/release/press sequence arrives.
    const QRect rect = f.view.visualRect(f.index(2));
    // The view is a top-level window, so mapping from viewport to view gives window coordinates
    // for the event.
    QTest::mouseDClick(f.view.windowHandle(), Qt::LeftButton, {},
                       f.view.viewport()->mapTo(&f.view, rect.center()));

    QCOMPARE(doubleClicked.count(), 1);
    QCOMPARE(doubleClicked.at(0).at(0).value<QModelIndex>().row(), 2);
    QCOMPARE(f.view.currentLine(), f.model.line(2));

    // Below the last row there is nothing to double-click.
    ViewFixture few(2);
    QVERIFY(few.settle());
    QSignalSpy none(&few.view, &QAbstractItemView::doubleClicked);
    // Three pixels above the viewport's bottom, below the two rows as long as they take up less
    // than that height.
    QTest::mouseDClick(few.view.windowHandle(), Qt::LeftButton, {},
                       few.view.viewport()->mapTo(&few.view, QPoint(5, few.view.viewport()->height() - 3)));
    QCOMPARE(none.count(), 0);
}

void TestLogList::keyboardMovesCurrent_data()
{
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("arriving");   // lines prepended just before the key press
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expectedRow");
    QTest::addColumn<int>("pages");      // pages added to expectedRow

    QTest::newRow("down") << 5 << 0 << int(Qt::Key_Down) << 6 << 0;
    QTest::newRow("up") << 5 << 0 << int(Qt::Key_Up) << 4 << 0;
    QTest::newRow("up at the top") << 0 << 0 << int(Qt::Key_Up) << 0 << 0;
    QTest::newRow("down at the end") << 9999 << 0 << int(Qt::Key_Down) << 9999 << 0;
    // page counts whole rows only (integer division in the test), so page down from row 0 lands on
    // row page.
    QTest::newRow("page down") << 0 << 0 << int(Qt::Key_PageDown) << 0 << 1;
    QTest::newRow("page up") << 5000 << 0 << int(Qt::Key_PageUp) << 5000 << -1;
    // Page up clamps at row 0 instead of going negative.
    QTest::newRow("page up near the top") << 2 << 0 << int(Qt::Key_PageUp) << 0 << 0;
    QTest::newRow("home") << 5000 << 0 << int(Qt::Key_Home) << 0 << 0;
    QTest::newRow("end") << 5 << 0 << int(Qt::Key_End) << 9999 << 0;
    // The scroll range has not caught up with these lines yet.
    QTest::newRow("end right after a burst") << 5 << 500 << int(Qt::Key_End) << 10499 << 0;
    // The 500 new lines push the current row from 9900 to 10400, past the old end, and Down then
    // moves to 10401.
    QTest::newRow("down past the old end after a burst") << 9900 << 500 << int(Qt::Key_Down) << 10401 << 0;
}

void TestLogList::keyboardMovesCurrent()
{
    QFETCH(int, startRow);
    QFETCH(int, arriving);
    QFETCH(int, key);
    QFETCH(int, expectedRow);
    QFETCH(int, pages);

    ViewFixture f(10000);
    QVERIFY(f.settle());
    f.view.setCurrentIndex(f.index(startRow));
    for (int i = 0; i < arriving; ++i)
        f.model.prepend(lineText(10000 + i));

    // The key goes to the view itself rather than its viewport.
    QTest::keyClick(&f.view, Qt::Key(key));

    // Rows per page, matching how expectedRow is offset by pages.
    const int page = f.view.viewport()->height() / f.view.rowHeight();
    const int row = expectedRow + pages * page;
    QCOMPARE(f.view.currentIndex().row(), row);
    QCOMPARE(f.selectedRows(), QList<int>({row}));
    // The current row is scrolled into full view.
    QVERIFY(f.view.viewport()->rect().contains(f.view.visualRect(f.index(row))));
}

void TestLogList::selectionFollowsLineOnPrepend()
{
    ViewFixture f(100);
    QVERIFY(f.settle());
    f.view.setCurrentIndex(f.index(3));
    const QString line = f.view.currentLine();

    f.model.prepend(QStringLiteral("new 1"));
    f.model.prepend(QStringLiteral("new 2"));

    // Two prepends shift the current line from row 3 to row 5, with the selection following it.
    QCOMPARE(f.view.currentIndex().row(), 5);
    QCOMPARE(f.view.currentLine(), line);
    QCOMPARE(f.selectedRows(), QList<int>({5}));
}

void TestLogList::resetClearsSelection()
{
    ViewFixture f(10000);
    // Prepended before settling, so the horizontal range is already non-zero when clear() is
    // tested.
    f.model.prepend(QStringLiteral("wide ").repeated(200));
    QVERIFY(f.settle());
    QVERIFY(f.view.horizontalScrollBar()->maximum() > 0);
    f.view.setCurrentIndex(f.index(7));
    QVERIFY(f.view.selectionModel()->hasSelection());

    f.model.clear();
    // clear() drops the current index and selection at once, and indexAt finds no row, before any
    // wait.
    QVERIFY(!f.view.currentIndex().isValid());
    QVERIFY(!f.view.selectionModel()->hasSelection());
    QVERIFY(f.view.currentLine().isEmpty());
    QVERIFY(!f.view.indexAt(QPoint(2, 2)).isValid());

    // Both ranges shrink back once the empty log is shown.
    QVERIFY(f.settle());
    // Polled because the horizontal range lags; settle() has already confirmed that the vertical
    // range is 0.
    QTRY_COMPARE(f.view.horizontalScrollBar()->maximum(), 0);
    QCOMPARE(f.view.verticalScrollBar()->maximum(), 0);

    // The view works again with new lines.
    f.model.prepend(QStringLiteral("again"));
    QVERIFY(f.settle());
    QSignalSpy clicked(&f.view, &QAbstractItemView::clicked);
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, f.view.visualRect(f.index(0)).center());
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(f.view.currentLine(), QStringLiteral("again"));
}

void TestLogList::backgroundColour()
{
    // A single line leaves most of the viewport bare, so the pixel two in from the bottom-right
    // corner lies below the row.
    ViewFixture f(1);
    const QColor lightYellow(255, 255, 224);
    // Set before settling so the grab shows the new colour.
    f.view.setBackgroundColor(lightYellow);
    QVERIFY(f.settle());

    QCOMPARE(f.view.backgroundColor(), lightYellow);
    const QImage image = f.view.viewport()->grab().toImage();
    QCOMPARE(image.pixelColor(image.width() - 2, image.height() - 2), lightYellow);
}

// Creates the application object and runs every private slot; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestLogList)
#include "tst_loglist.moc"
