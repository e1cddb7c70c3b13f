/*
 * Draws the rows of a flat model as fixed-height text lines, optionally under a horizontal header
 * that splits them into cells, and keeps each update's cost tied to the visible rows rather than
 * the model size. Model changes only mark geometry dirty and start a single-shot timer. When it
 * fires, updateGeometries() sets the vertical range from rows times row height, keeps a followed
 * tail at the bottom, measures visible lines with cached character advances and widens the
 * horizontal range. Row positions are computed in 64 bits and clamped, and rowAtY() maps pixels
 * back to rows for painting, hit testing and selection.
 */
#include "LogListView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace {

// ~30 repaints per second at most, whatever the insertion rate.
constexpr int UpdateIntervalMs = 33;

// Row times row height can exceed int for long logs, so positions are computed in 64 bits and
// clamped here before reaching int geometry.
int clampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

} // namespace

LogListView::LogListView(QWidget *parent)
    : QAbstractItemView(parent)
    , m_updateTimer(new QTimer(this))
{
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // Single-shot and started only when idle, so a burst of changes within one interval costs one
    // geometry pass and one repaint.
    m_updateTimer->setSingleShot(true);
    m_updateTimer->setInterval(UpdateIntervalMs);
    connect(m_updateTimer, &QTimer::timeout, this, &LogListView::flushUpdate);

    updateMetrics();
}

void LogListView::setModel(QAbstractItemModel *model)
{
    // Old connections go first so a replaced model no longer reaches onRowsRemoved.
    for (const QMetaObject::Connection &c : std::as_const(m_modelConnections))
        disconnect(c);
    m_modelConnections.clear();

    QAbstractItemView::setModel(model);
    if (m_header)
        m_header->setModel(model);

    if (model) {
        // The base class offers no virtual for this one.
        m_modelConnections.append(connect(model, &QAbstractItemModel::rowsAboutToBeRemoved,
                                          this, &LogListView::onRowsRemoved));
    }
    // Measured widths belong to the previous model's text.
    forgetWidths();
}

void LogListView::setHeaderVisible(bool on)
{
    if (on == bool(m_header))
        return;
    if (on) {
        m_header = new QHeaderView(Qt::Horizontal, this);
        m_header->setObjectName(QStringLiteral("qt_loglist_header"));
        m_header->setModel(model());
        m_header->setSectionsClickable(false);
        m_header->setHighlightSections(false);
        m_header->setStretchLastSection(true);
        // Resized sections change the content width and every cell's position.
        connect(m_header, &QHeaderView::sectionResized, this, [this]() {
            scheduleUpdate();
            viewport()->update();
        });
        // Keeps header sections aligned with the horizontally scrolled cells.
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_header, &QHeaderView::setOffset);
        m_header->show();
    } else {
        delete m_header;
        m_header = nullptr;
    }
    placeHeader();
    scheduleUpdate();
}

void LogListView::setFollowTail(bool on)
{
    m_followTail = on;
}

void LogListView::placeHeader()
{
    const int height = m_header ? m_header->sizeHint().height() : 0;
    setViewportMargins(0, height, 0, 0);
    if (m_header) {
        const QRect vg = viewport()->geometry();
        // The header occupies the top margin reserved above the viewport, at the viewport's width.
        m_header->setGeometry(vg.left(), vg.top() - height, vg.width(), height);
        m_header->setOffset(horizontalOffset());
    }
}

void LogListView::setBackgroundColor(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, color);
    setPalette(pal);
    viewport()->update();
}

QColor LogListView::backgroundColor() const
{
    return viewport()->palette().color(QPalette::Base);
}

QString LogListView::currentLine() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.data(Qt::DisplayRole).toString() : QString();
}

int LogListView::rowHeight() const
{
    return m_rowHeight;
}

QRect LogListView::visualRect(const QModelIndex &index) const
{
    // Only column-0 indexes directly under the root have a rectangle, and it spans the whole row
    // width.
    if (!isRootRow(index))
        return QRect();
    const qint64 top = qint64(index.row()) * m_rowHeight - verticalOffset();
    return QRect(-horizontalOffset(), clampToInt(top), rowWidth(), m_rowHeight);
}

void LogListView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!isRootRow(index))
        return;
    // The scroll range may lag behind the model until the timer fires; it
    // must cover the target row before the bar can be moved there.
    ensureGeometry();

    const qint64 top = qint64(index.row()) * m_rowHeight;
    const qint64 bottom = top + m_rowHeight;
    const int height = viewport()->height();
    qint64 value = verticalScrollBar()->value();

    // Example, 20-pixel rows in a 100-pixel viewport scrolled to 50: row 10 spans 200 to 220, lies
    // below the view, and EnsureVisible sets 120 so it becomes the last visible row. A row taller
    // than the viewport is aligned at its top.
    switch (hint) {
    case EnsureVisible:
        if (top < value || bottom - height > top)
            value = top;
        else if (bottom > value + height)
            value = bottom - height;
        break;
    case PositionAtTop:
        value = top;
        break;
    case PositionAtBottom:
        value = bottom - height;
        break;
    case PositionAtCenter:
        value = top - (height - m_rowHeight) / 2;
        break;
    }
    // The scroll bar clamps the value to its range, so targets near either end stop at that end.
    verticalScrollBar()->setValue(clampToInt(value));
}

QModelIndex LogListView::indexAt(const QPoint &point) const
{
    if (!model())
        return QModelIndex();
    const int x = point.x() + horizontalOffset();
    // Points left of the content or right of the widest row hit nothing.
    if (x < 0 || x >= rowWidth())
        return QModelIndex();
    const int row = rowAtY(point.y());
    if (row < 0 || row >= modelRowCount())
        return QModelIndex();
    return model()->index(row, 0, rootIndex());
}

void LogListView::reset()
{
    QAbstractItemView::reset();
    forgetWidths();
}

void LogListView::setRootIndex(const QModelIndex &index)
{
    QAbstractItemView::setRootIndex(index);
    forgetWidths();
}

void LogListView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    Q_UNUSED(start);
    Q_UNUSED(end);
    // Deliberately no call to the base class: nothing here may grow with the
    // number of rows, and the deferred update below covers the repaint.
    if (parent == rootIndex())
        scheduleUpdate();
}

void LogListView::onRowsRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent != rootIndex())
        return;
    // Rows leaving the top of a followed log: what is on screen stays put,
    // unless the view shows the end (it keeps doing so at the next update).
    QScrollBar *v = verticalScrollBar();
    // Example: three rows removed from the top with 20-pixel rows move the value from 500 to 440,
    // so the visible lines stay in place as the rest shift up.
    if (m_followTail && first == 0 && v->value() < v->maximum())
        v->setValue(clampToInt(std::max<qint64>(0, v->value() - qint64(last - first + 1) * m_rowHeight)));
    scheduleUpdate();
}

void LogListView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                              const QList<int> &roles)
{
    // The base class repaints the rows; a changed line may be wider.
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    scheduleUpdate();
}

void LogListView::updateGeometries()
{
    // Cleared at the start, so a pending timer finds nothing left to do.
    m_geometryDirty = false;

    QScrollBar *v = verticalScrollBar();
    // Read before the range changes; afterwards the old value would no longer equal the maximum.
    const bool atTail = v->value() >= v->maximum();
    const int height = viewport()->height();
    const qint64 contentHeight = qint64(modelRowCount()) * m_rowHeight;
    v->setSingleStep(m_rowHeight);
    v->setPageStep(height);
    // Example: 1000 rows of 20 pixels in a 400-pixel viewport give a range of 0 to 19600.
    v->setRange(0, clampToInt(std::max<qint64>(0, contentHeight - height)));
    if (m_followTail && atTail)
        v->setValue(v->maximum());
    placeHeader();

    // After the vertical range, which may have moved the rows on screen.
    measureVisibleRows();
    updateHorizontalRange();

    QAbstractItemView::updateGeometries();
}

void LogListView::verticalScrollbarValueChanged(int value)
{
    QAbstractItemView::verticalScrollbarValueChanged(value);
    // Scrolling brings rows into view that may be wider than any measured so far.
    measureVisibleRows();
    updateHorizontalRange();
}

QModelIndex LogListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    Q_UNUSED(modifiers);
    const int rows = modelRowCount();
    if (rows <= 0)
        return QModelIndex();

    const QModelIndex current = currentIndex();
    int row;
    if (!isRootRow(current)) {
        // Without a current row every move lands on an end of the list.
        row = cursorAction == MoveEnd ? rows - 1 : 0;
    } else {
        row = current.row();
        switch (cursorAction) {
        case MoveUp:
        case MovePrevious:
            --row;
            break;
        case MoveDown:
        case MoveNext:
            ++row;
            break;
        case MovePageUp:
            // A page is as many whole rows as fit in the viewport; the result is clamped below.
            row -= pageRows();
            break;
        case MovePageDown:
            row += pageRows();
            break;
        case MoveHome:
            row = 0;
            break;
        case MoveEnd:
            row = rows - 1;
            break;
        case MoveLeft:
        case MoveRight:
            // Sideways moves keep the current row; keyPressEvent pans instead.
            return current;
        }
    }
    // Clamping keeps every move inside the list, so Up on row 0 stays on row 0.
    return model()->index(std::clamp(row, 0, rows - 1), 0, rootIndex());
}

int LogListView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int LogListView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

bool LogListView::isIndexHidden(const QModelIndex &index) const
{
    Q_UNUSED(index);
    return false;
}

void LogListView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    if (!model() || !selectionModel())
        return;
    const QRect r = rect.normalized();
    // A rectangle above the first row maps to -1 and is raised to row 0; one below the last row is
    // lowered to the last row.
    const int top = std::max(0, rowAtY(r.top()));
    const int bottom = std::min(modelRowCount() - 1, rowAtY(r.bottom()));

    QItemSelection selection;
    // With a header, whole rows are selected across all columns, matching the painted row.
    const int lastColumn = m_header ? std::max(0, model()->columnCount(rootIndex()) - 1) : 0;
    if (top <= bottom)
        selection.select(model()->index(top, 0, rootIndex()), model()->index(bottom, lastColumn, rootIndex()));
    selectionModel()->select(selection, command);
}

QRegion LogListView::visualRegionForSelection(const QItemSelection &selection) const
{
    // Only the part on screen matters; a range may span the whole log.
    const int offset = verticalOffset();
    const int firstVisible = std::max(0, rowAtY(0));
    const int lastVisible = std::min(modelRowCount() - 1, rowAtY(viewport()->height() - 1));
    const int width = viewport()->width();

    QRegion region;
    for (const QItemSelectionRange &range : selection) {
        // Ranges starting past column 0 are skipped; whole-row ranges begin at column 0, so each
        // selected row is counted once.
        if (!range.isValid() || range.model() != model() || range.parent() != rootIndex()
            || range.left() > 0)
            continue;
        // Clipping to visible rows keeps the region small even when a range covers the whole log.
        const int top = std::max(range.top(), firstVisible);
        const int bottom = std::min(range.bottom(), lastVisible);
        if (top > bottom)
            continue;
        region += QRect(0, clampToInt(qint64(top) * m_rowHeight - offset), width,
                        (bottom - top + 1) * m_rowHeight);
    }
    return region;
}

void LogListView::paintEvent(QPaintEvent *event)
{
    const int rows = modelRowCount();
    if (rows <= 0)
        return;

    const QRect area = event->rect();
    // Only rows meeting the dirty rectangle are drawn, so painting cost follows the viewport
    // height.
    const int first = std::max(0, rowAtY(area.top()));
    const int last = std::min(rows - 1, rowAtY(area.bottom()));
    if (first > last)
        return;

    // Drawn directly rather than through the style's item-view element: a
    // log repaints up to thirty times a second while lines pour in, and the
    // generic element lays out every row's text from scratch.
    const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled
        : isActiveWindow()                          ? QPalette::Active
                                                    : QPalette::Inactive;
    const QPalette pal = palette();
    const QFontMetrics fm = fontMetrics();
    // Centres the font's line in the row: with a row height of fm.height() + 2 the baseline lies
    // one pixel plus the ascent below the row top.
    const int baseline = (m_rowHeight - fm.height()) / 2 + fm.ascent();
    const QModelIndex current = currentIndex();
    const QItemSelectionModel *selection = selectionModel();
    const bool focused = hasFocus();
    const int x = -horizontalOffset();
    const int width = rowWidth();
    const int offset = verticalOffset();
    const int columns = m_header ? model()->columnCount(rootIndex()) : 1;
    const int viewportWidth = viewport()->width();

    QPainter painter(viewport());
    painter.setFont(font());
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        const QRect rect(x, clampToInt(qint64(row) * m_rowHeight - offset), width, m_rowHeight);
        const bool selected = selection && selection->isSelected(index);
        if (selected)
            painter.fillRect(rect, pal.brush(group, QPalette::Highlight));
        QColor pen = pal.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
        // A model foreground colour applies only to unselected rows, so highlighted text keeps the
        // palette's contrast.
        if (!selected) {
            const QVariant foreground = index.data(Qt::ForegroundRole);
            if (foreground.canConvert<QColor>())
                pen = foreground.value<QColor>();
        }
        painter.setPen(pen);
        if (m_header) {
            // One cell per section, cut to it.
            for (int c = 0; c < columns; ++c) {
                if (m_header->isSectionHidden(c))
                    continue;
                const int left = m_header->sectionViewportPosition(c);
                const int size = m_header->sectionSize(c);
                // Sections scrolled entirely out of the viewport are skipped.
                if (left + size < 0 || left > viewportWidth)
                    continue;
                const QString text = model()->index(row, c, rootIndex()).data(Qt::DisplayRole).toString();
                // Each cell's text is elided to the section width minus a margin on both sides.
                const int room = std::max(0, size - 2 * m_textMargin);
                painter.drawText(QPoint(left + m_textMargin, rect.top() + baseline),
                                 fm.elidedText(text, Qt::ElideRight, room));
            }
        } else {
            // Without a header the whole line is drawn unelided; the horizontal scroll bar reaches
            // the rest.
            painter.drawText(QPoint(rect.left() + m_textMargin, rect.top() + baseline),
                             index.data(Qt::DisplayRole).toString());
        }
        // The focus frame marks the current row only while the view has focus.
        if (focused && index == current) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = rect;
            option.backgroundColor = pal.color(group, selected ? QPalette::Highlight : QPalette::Base);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }
    }
}

void LogListView::keyPressEvent(QKeyEvent *event)
{
    // Left and right have no row to move to; they pan long lines instead.
    switch (event->key()) {
    case Qt::Key_Left:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        event->accept();
        return;
    case Qt::Key_Right:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        event->accept();
        return;
    default:
        QAbstractItemView::keyPressEvent(event);
    }
}

void LogListView::changeEvent(QEvent *event)
{
    QAbstractItemView::changeEvent(event);
    // Font and style decide the row height, the text margin and the cached advances, and the old
    // widths were measured with them.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateMetrics();
        forgetWidths();
    }
}

void LogListView::forgetWidths()
{
    // Zero makes contentWidth() zero until measureVisibleRows() sees text again; widths then only
    // grow until the next reset.
    m_textWidth = 0;
    scheduleUpdate();
}

void LogListView::scheduleUpdate()
{
    m_geometryDirty = true;
    // Not restarted when already running: a steady stream must still repaint.
    if (!m_updateTimer->isActive())
        m_updateTimer->start();
}

void LogListView::flushUpdate()
{
    // A scrollTo() in between may already have brought geometry up to date.
    ensureGeometry();
    viewport()->update();
}

void LogListView::ensureGeometry()
{
    if (m_geometryDirty)
        updateGeometries();
}

void LogListView::updateMetrics()
{
    const QFontMetrics fm = fontMetrics();
    // At least 1 so rowAtY() and pageRows() never divide by zero.
    m_rowHeight = std::max(1, fm.height() + 2);
    // Text margin applied by the style on each side of an item's text.
    m_textMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // -1 marks an advance not yet measured with the current font.
    m_latin1Advance.fill(-1);
    m_otherAdvance.clear();
}

void LogListView::updateHorizontalRange()
{
    QScrollBar *h = horizontalScrollBar();
    const int width = viewport()->width();
    // Arrow keys and wheel steps pan by about three characters.
    h->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 3));
    h->setPageStep(width);
    // The floor keeps the range from shrinking below the maximum set through setHorizontalFloor().
    h->setRange(0, std::max(horizontalExtent(), m_horizontalFloor));
}

int LogListView::horizontalExtent() const
{
    return std::max(0, contentWidth() - viewport()->width());
}

void LogListView::setHorizontalFloor(int maximum)
{
    if (maximum == m_horizontalFloor)
        return;
    m_horizontalFloor = maximum;
    updateHorizontalRange();
}

void LogListView::measureVisibleRows()
{
    if (!model() || m_header)
        return; // a table's width is its sections'
    // Only rows on screen are measured, so one pass costs at most a viewport of lines however long
    // the log is.
    const int first = std::max(0, rowAtY(0));
    const int last = std::min(modelRowCount() - 1, rowAtY(viewport()->height() - 1));
    const QFontMetrics fm = fontMetrics();
    const QModelIndex root = rootIndex();
    for (int row = first; row <= last; ++row) {
        const QString text = model()->index(row, 0, root).data(Qt::DisplayRole).toString();
        m_textWidth = std::max(m_textWidth, estimateTextWidth(text, fm));
    }
}

int LogListView::estimateTextWidth(const QString &text, const QFontMetrics &fm)
{
    // Sums per-character advances, ignoring kerning and shaping; contentWidth() adds slack for the
    // difference.
    qint64 width = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        // Code units below the table size are looked up by index and measured on first use.
        if (c.unicode() < m_latin1Advance.size()) {
            int &advance = m_latin1Advance[c.unicode()];
            if (advance < 0)
                advance = fm.horizontalAdvance(c);
            width += advance;
            continue;
        }
        // Characters outside Latin-1 are rare in the log; surrogate pairs are
        // measured as one character.
        const bool pair = c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate();
        // Other characters are cached by code point; a high surrogate without a low partner is
        // measured alone.
        const char32_t code = pair ? QChar::surrogateToUcs4(c, text.at(i + 1)) : c.unicode();
        auto it = m_otherAdvance.constFind(code);
        if (it == m_otherAdvance.cend())
            it = m_otherAdvance.insert(code, fm.horizontalAdvance(text.mid(i, pair ? 2 : 1)));
        width += *it;
        if (pair)
            ++i;
    }
    return clampToInt(width);
}

int LogListView::modelRowCount() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

bool LogListView::isRootRow(const QModelIndex &index) const
{
    return index.isValid() && index.model() == model() && index.column() == 0
        && index.parent() == rootIndex();
}

int LogListView::rowAtY(int y) const
{
    // Floor division: points above the first row must not map to row 0.
    const qint64 contentY = qint64(y) + verticalOffset();
    // Example: with offset 0, y = -5 gives -1, where truncating division by the row height would
    // give row 0.
    if (contentY < 0)
        return -1;
    return clampToInt(contentY / m_rowHeight);
}

int LogListView::contentWidth() const
{
    if (m_header)
        return m_header->length();
    // Slack for the estimate falling short where shaping joins characters.
    return m_textWidth > 0 ? m_textWidth + 2 * m_textMargin + fontMetrics().averageCharWidth() : 0;
}

int LogListView::rowWidth() const
{
    // At least the viewport width plus the floor, so highlights and hit testing cover the full
    // visible width even for short lines.
    return std::max(contentWidth(), viewport()->width() + m_horizontalFloor);
}

int LogListView::pageRows() const
{
    // At least one row, so page moves always move.
    return std::max(1, viewport()->height() / m_rowHeight);
}
