/*
 * Keeps a bounded trace of SDK activity as a table model. Journal lines become Call or Write
 * entries with object, member and argument spans, CallReturned fills the result of the newest
 * call, and tap events become Event entries holding raw values. Entries sit in a deque numbered by
 * sequence, with firstSeq_ for the front. While a filter is set, rows index shownSeqs_, the
 * matching sequence numbers in order; otherwise rows index entries_ directly.
 */
#include "app/TSdkTraceModel.h"

#include "app/PublicVariable.h"
#include "app/TSdkEventTap.h"
#include "sdk/BaseConnectionCore.h"
#include "sdk/JournalText.h"
#include "sdk/SdkObject.h"

#include <QColor>
#include <QTime>

#include <algorithm>

TSdkTraceModel::TSdkTraceModel(sdk::BaseConnectionCore *link, TSdkEventTap *tap, QObject *parent)
    : QAbstractTableModel(parent)
{
    setObjectName(QStringLiteral("sdkTraceModel"));
    if (link) {
        connect(link, &sdk::BaseConnectionCore::JournalAppended, this, &TSdkTraceModel::journalLine);
        connect(link, &sdk::BaseConnectionCore::CallReturned, this, &TSdkTraceModel::callReturned);
    }
    if (tap) {
        // The model is the observer's context, so the tap skips this observer once the model is
        // gone.
        tap->addObserver(this, [this](sdk::SdkObject *object, int member, const sdk::Values &values) {
            eventRaised(object, member, values);
        });
    }
}

void TSdkTraceModel::setRecording(bool on)
{
    recording_ = on;
    // Forgetting the pending call keeps a result that arrives after a toggle from landing on an
    // entry recorded before it.
    lastCallSeq_ = -1;
}

// ---------------------------------------------------------------- feeding

int TSdkTraceModel::timeOfDay()
{
    constexpr qint64 kDay = 24 * 3600 * 1000;
    // The wall clock is read on the first call and again whenever a second has passed since the
    // last read.
    if (!sinceClock_.isValid() || sinceClock_.elapsed() >= 1000) {
        clockMsecs_ = Now().time().msecsSinceStartOfDay();
        sinceClock_.start();
        return clockMsecs_;
    }
    // Example: with the clock read at 86,399,800 ms, 400 ms later the sum 86,400,200 wraps modulo
    // a day to 200, just after midnight.
    return int((clockMsecs_ + sinceClock_.elapsed()) % kDay);
}

void TSdkTraceModel::journalLine(const QString &line)
{
    if (!recording_)
        return;
    Entry e;
    e.msecs = timeOfDay();
    e.text = line;
    // "object.Member(args)" or "object.Member=value"; member names hold neither '(' nor '='.
    const qsizetype dot = line.indexOf(u'.');
    qsizetype end = -1;
    // Example: "Vote.Mode=2" gives dot 4 and end 9 at '=', a Write with object "Vote", member
    // "Mode" and argument "2".
    for (qsizetype i = dot + 1; i < line.size(); ++i) {
        if (line.at(i) == u'(' || line.at(i) == u'=') {
            end = i;
            break;
        }
    }
    if (dot < 0 || end < 0) {
        // Not a line of the usual form: shown whole as the member.
        e.kind = Kind::Write;
        // objectEnd and memberStart stay 0, so the object cell is empty, the member cell holds the
        // whole line and the arguments cell is empty.
        e.memberEnd = quint32(line.size());
    } else {
        e.kind = line.at(end) == u'(' ? Kind::Call : Kind::Write;
        e.objectEnd = quint32(dot);
        e.memberStart = quint32(dot + 1);
        e.memberEnd = quint32(end);
    }
    const bool call = e.kind == Kind::Call;
    append(std::move(e));
    // This is computed after append, which may have dropped a chunk and moved firstSeq_; a write
    // or an unparsed line cancels the pending call.
    lastCallSeq_ = call ? firstSeq_ + qint64(entries_.size()) - 1 : -1;
}

void TSdkTraceModel::callReturned(sdk::SdkObject *object, int member, const QString &result)
{
    const qint64 newest = firstSeq_ + qint64(entries_.size()) - 1;
    // A result belongs only to the call recorded last. Any entry added since, a paused trace or no
    // pending call discards it, and each call takes at most one result.
    if (!recording_ || lastCallSeq_ < 0 || lastCallSeq_ != newest) {
        lastCallSeq_ = -1;
        return;
    }
    lastCallSeq_ = -1;
    const sdk::MemberInfo *mi = object ? sdk::memberInfo(object->classId(), member) : nullptr;
    if (!mi || !mi->returnsState)
        return; // the caller gets nothing back
    Entry &e = entries_.back();
    e.result = result;
    // There are three cases. Unfiltered, the row is the last entry. Filtered and already shown, it
    // is the last shown row. Filtered and hidden, the result is searched text too and may make the
    // entry match now.
    if (!filtering()) {
        const int row = int(entries_.size()) - 1;
        emit dataChanged(index(row, ColResult), index(row, ColResult));
    } else if (!shownSeqs_.empty() && shownSeqs_.back() == newest) {
        const int row = int(shownSeqs_.size()) - 1;
        emit dataChanged(index(row, ColResult), index(row, ColResult));
    } else if (matches(e)) {
        // The result made it match; it is the newest entry, so it goes last.
        const int row = int(shownSeqs_.size());
        beginInsertRows(QModelIndex(), row, row);
        shownSeqs_.push_back(newest);
        endInsertRows();
    }
}

void TSdkTraceModel::eventRaised(sdk::SdkObject *object, int member, const sdk::Values &values)
{
    if (!recording_)
        return;
    Entry e;
    e.msecs = timeOfDay();
    e.kind = Kind::Event;
    e.text = object->objectName();
    // Only the object name, the declaration and the raw values are stored; cell() formats the
    // arguments when a view asks.
    e.event = sdk::memberInfo(object->classId(), member);
    e.values = values;
    append(std::move(e));
    // An event breaks the pairing of a call with its result.
    lastCallSeq_ = -1;
}

void TSdkTraceModel::append(Entry entry)
{
    // At 50,000 entries the oldest 1,000 go first, so seq below is numbered after the drop.
    if (entries_.size() >= size_t(kLimit))
        dropOldest();
    const qint64 seq = firstSeq_ + qint64(entries_.size());
    if (!filtering()) {
        const int row = int(entries_.size());
        beginInsertRows(QModelIndex(), row, row);
        entries_.push_back(std::move(entry));
        endInsertRows();
        return;
    }
    const bool shown = matches(entry);
    entries_.push_back(std::move(entry));
    if (shown) {
        const int row = int(shownSeqs_.size());
        beginInsertRows(QModelIndex(), row, row);
        // Sequence numbers only grow, so shownSeqs_ stays sorted, which dropOldest's binary search
        // relies on.
        shownSeqs_.push_back(seq);
        endInsertRows();
    }
}

// Drops a chunk at once: one removal for the views every kDropChunk entries.
void TSdkTraceModel::dropOldest()
{
    const qsizetype n = std::min<qsizetype>(kDropChunk, qsizetype(entries_.size()));
    if (n <= 0)
        return;
    // Example: firstSeq_ 0 and 50,000 entries give keepFrom 1000; entries 0 to 999 go and the next
    // entry becomes sequence 1000.
    const qint64 keepFrom = firstSeq_ + n;
    if (!filtering()) {
        beginRemoveRows(QModelIndex(), 0, int(n) - 1);
        entries_.erase(entries_.begin(), entries_.begin() + n);
        firstSeq_ = keepFrom;
        endRemoveRows();
    } else {
        // The shown rows of dropped entries are the prefix of shownSeqs_ below keepFrom; only
        // those k rows leave the view, possibly none.
        const auto cut = std::lower_bound(shownSeqs_.begin(), shownSeqs_.end(), keepFrom);
        const int k = int(cut - shownSeqs_.begin());
        if (k > 0) {
            beginRemoveRows(QModelIndex(), 0, k - 1);
            shownSeqs_.erase(shownSeqs_.begin(), cut);
            endRemoveRows();
        }
        // Entries are erased only after the views drop the rows, so rows read during the removal
        // still index live entries with the old firstSeq_.
        entries_.erase(entries_.begin(), entries_.begin() + n);
        firstSeq_ = keepFrom;
    }
    dropped_ += n;
    // A pending call that was dropped can no longer receive its result.
    if (lastCallSeq_ >= 0 && lastCallSeq_ < firstSeq_)
        lastCallSeq_ = -1;
    emit droppedChanged(dropped_);
}

// ---------------------------------------------------------------- filter and clear

void TSdkTraceModel::setFilter(const QString &objectName, const QString &text)
{
    if (objectName == objectFilter_ && text == textFilter_)
        return;
    // Equal filters return early, e.g. a trailing space that trimming removes, so no reset
    // happens.
    beginResetModel();
    objectFilter_ = objectName;
    textFilter_ = text;
    shownSeqs_.clear();
    // With no filter, shownSeqs_ stays empty and rows map straight onto entries_.
    if (filtering()) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (matches(entries_[i]))
                shownSeqs_.push_back(firstSeq_ + qint64(i));
        }
    }
    endResetModel();
}

void TSdkTraceModel::clear()
{
    beginResetModel();
    // firstSeq_ advances past the cleared entries, so sequence numbers are never reused after a
    // clear.
    firstSeq_ += qint64(entries_.size());
    entries_.clear();
    entries_.shrink_to_fit();
    shownSeqs_.clear();
    lastCallSeq_ = -1;
    dropped_ = 0;
    endResetModel();
    emit droppedChanged(dropped_);
}

bool TSdkTraceModel::matches(const Entry &e) const
{
    // The object filter compares the whole object cell, case included; an entry of another object
    // fails before any text search.
    if (!objectFilter_.isEmpty() && cell(e, ColObject) != objectFilter_)
        return false;
    if (textFilter_.isEmpty())
        return true;
    // The text search starts at ColObject, so the time never matches, and it includes the result
    // column.
    for (int c = ColObject; c < ColumnCount; ++c) {
        if (cell(e, c).contains(textFilter_, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------- reading

const TSdkTraceModel::Entry &TSdkTraceModel::entryAtRow(int row) const
{
    // Expects a row below rowCount(); a shown row maps through its sequence number to an offset
    // from firstSeq_.
    if (!filtering())
        return entries_[size_t(row)];
    return entries_[size_t(shownSeqs_[size_t(row)] - firstSeq_)];
}

QString TSdkTraceModel::cell(const Entry &e, int column) const
{
    switch (column) {
    case ColTime:
        return QTime::fromMSecsSinceStartOfDay(e.msecs).toString(QStringLiteral("hh:mm:ss.zzz"));
    case ColObject:
        return e.kind == Kind::Event ? e.text : e.text.left(e.objectEnd);
    case ColMember:
        if (e.kind == Kind::Event)
            return e.event ? QString::fromLatin1(e.event->name) : QString();
        return e.text.mid(e.memberStart, qsizetype(e.memberEnd) - qsizetype(e.memberStart));
    case ColArguments: {
        if (e.kind == Kind::Call)
            return e.text.mid(e.memberEnd + 1, qsizetype(e.text.size()) - qsizetype(e.memberEnd) - 2);
        if (e.kind == Kind::Write)
            return e.memberEnd < quint32(e.text.size()) ? e.text.mid(e.memberEnd + 1) : QString();
        // Events: every field under its declared name.
        QString out;
        for (qsizetype i = 0; i < e.values.size(); ++i) {
            if (i)
                out += QStringLiteral(", ");
            if (e.event && i < e.event->argCount && e.event->args[i].name)
                out += QLatin1String(e.event->args[i].name) + u'=';
            out += sdk::journalValue(e.values.at(i));
        }
        return out;
    }
    case ColResult:
        return e.result;
    default:
        return QString();
    }
}

QString TSdkTraceModel::cellText(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return QString();
    return cell(entryAtRow(row), column);
}

TSdkTraceModel::Kind TSdkTraceModel::rowKind(int row) const
{
    return entryAtRow(row).kind;
}

QString TSdkTraceModel::rowText(int row) const
{
    if (row < 0 || row >= rowCount())
        return QString();
    const Entry &e = entryAtRow(row);
    QStringList cells;
    for (int c = 0; c < ColumnCount; ++c)
        cells.append(cell(e, c));
    return cells.join(u'\t');
}

void TSdkTraceModel::setHeaders(const QStringList &headers)
{
    headers_ = headers;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int TSdkTraceModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return filtering() ? int(shownSeqs_.size()) : int(entries_.size());
}

int TSdkTraceModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TSdkTraceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return QVariant();
    const Entry &e = entryAtRow(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return cell(e, index.column());
    case Qt::ToolTipRole:
        // The time column's tooltip shows the arguments; other columns show their own text, which
        // stays readable when the cell is cut short.
        return cell(e, index.column() == ColTime ? ColArguments : index.column());
    case Qt::ForegroundRole:
        // Events stand apart from the calls they answer; writes are quieter.
        if (e.kind == Kind::Event)
            return QColor(0, 70, 160);
        if (e.kind == Kind::Write)
            return QColor(96, 96, 96);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant TSdkTraceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Sections without a text fall back to the base class's default header.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
        return headers_.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
