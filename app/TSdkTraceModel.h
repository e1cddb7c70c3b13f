#pragma once
// The SDK call trace: every operation call with its arguments and result,
// every property write and every event with its values, in the order they
// happened. Calls and writes come from the link's journal, events from the
// event tap. Bounded: the oldest entries are dropped (and counted) in chunks.
// Adding an entry costs the same whatever the number of entries before it;
// texts of events are formatted only when shown.

#include "sdk/Types.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QStringList>

#include <deque>

namespace sdk {
class BaseConnectionCore;
class SdkObject;
struct MemberInfo;
}
class TSdkEventTap;

class TSdkTraceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColTime, ColObject, ColMember, ColArguments, ColResult, ColumnCount };
    enum class Kind : quint8 { Call, Write, Event };

    static constexpr int kLimit = 50000;
    static constexpr int kDropChunk = 1000;

    TSdkTraceModel(sdk::BaseConnectionCore *link, TSdkEventTap *tap, QObject *parent = nullptr);

    // Paused, nothing is added (the trace costs the event path nothing).
    void setRecording(bool on);
    bool recording() const { return recording_; }

    // Rows shown: entries of one object (empty: every object) whose texts
    // contain `text` (any case). Changing a filter rebuilds the rows.
    void setFilter(const QString &objectName, const QString &text);
    QString objectFilter() const { return objectFilter_; }
    QString textFilter() const { return textFilter_; }

    void clear();
    // Entries dropped because the trace was full, since the last clear.
    qint64 dropped() const { return dropped_; }
    int entryCount() const { return int(entries_.size()); }

    void setHeaders(const QStringList &headers);
    // One shown row as text, its cells separated by tabs.
    QString rowText(int row) const;
    QString cellText(int row, int column) const;
    Kind rowKind(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    void droppedChanged(qint64 dropped);

private:
    struct Entry {
        int msecs = 0; // time of day
        Kind kind = Kind::Call;
        // Journal line ("Vote.Mode=2", "Vote.Start()"), or the object's name for an event.
        QString text;
        quint32 objectEnd = 0;   // journal: end of the object's name
        quint32 memberStart = 0; // journal: start of the member's name
        quint32 memberEnd = 0;   // journal: position of '(' or '='
        const sdk::MemberInfo *event = nullptr;
        sdk::Values values;
        QString result;
    };

    void journalLine(const QString &line);
    void callReturned(sdk::SdkObject *object, int member, const QString &result);
    void eventRaised(sdk::SdkObject *object, int member, const sdk::Values &values);
    void append(Entry entry);
    void dropOldest();
    bool matches(const Entry &e) const;
    const Entry &entryAtRow(int row) const;
    QString cell(const Entry &e, int column) const;
    bool filtering() const { return !objectFilter_.isEmpty() || !textFilter_.isEmpty(); }
    // Time of day now, in milliseconds: the program's clock read once a
    // second, the monotonic clock in between (reading local time per event
    // would cost more than the rest of the entry).
    int timeOfDay();

    std::deque<Entry> entries_;
    qint64 firstSeq_ = 0;           // sequence number of entries_.front()
    std::deque<qint64> shownSeqs_;  // while filtering: the entries shown, in order
    qint64 lastCallSeq_ = -1;       // the newest call, waiting for its result
    qint64 dropped_ = 0;
    bool recording_ = true;
    QString objectFilter_;
    QString textFilter_;
    QStringList headers_;
    QElapsedTimer sinceClock_;
    int clockMsecs_ = 0;
};
