#pragma once
// The shared link of all SDK objects: the journal, the event queue, the
// transport and the virtual base station it owns. The generated class
// BaseConnection adds its declared properties, operations and events.

#include "sdk/SdkObject.h"
#include "sdk/Wire.h"

#include <QHash>
#include <QSet>

#include <deque>
#include <functional>
#include <optional>

namespace sdk {

class Link;
namespace sim { class VirtualBus; }

class BaseConnectionCore : public SdkObject {
    Q_OBJECT
public:
    BaseConnectionCore(quint16 classId, QObject *parent);
    ~BaseConnectionCore() override;

    BaseConnectionCore *connection() const override { return const_cast<BaseConnectionCore *>(this); }

    // ---- journal: every property write and operation call of every object on
    // this link; the oldest lines go once it holds more than kJournalLimit
    // lines or kJournalByteLimit bytes of text.
    static constexpr int kJournalLimit = 100000;
    static constexpr qint64 kJournalByteLimit = 64 * 1024 * 1024;
    qint64 journalBytes() const { return journalBytes_; }
    QStringList Journal() const;
    void ClearJournal();
    void appendJournal(const QString &line);

    // ---- result overrides for tests: the next call of "Object.Operation" returns `result`
    void OverrideResult(const QString &operation, const QString &result);

    // ---- the virtual base station behind connect type 1
    sim::VirtualBus *simulation() const { return bus_; }

    // Base stations that answered since the last Open.
    QList<int> onlineBases() const;
    bool isLinkOpen() const;
    // True while the link is open to the in-process virtual base stations (connect type 1).
    bool usesSimulation() const;

    // Host-side check of an operation before it is sent; returns the state
    // text ("0" to send it). Registered per "Class.Operation".
    using Validator = std::function<QString(const SdkObject &, const Values &args)>;
    static void registerValidator(const QString &qualifiedName, Validator validator);

    // Objects whose events this link delivers.
    void attachObject(SdkObject *object);
    void detachObject(SdkObject *object);

    // Queues an event for `target`; delivered later on this thread, one at a
    // time. At most kEventQueueLimit wait: more are dropped and counted.
    static constexpr int kEventQueueLimit = 200000;
    void postEvent(SdkObject *target, int member, Values values);
    int pendingEvents() const { return int(queue_.size()); }
    qint64 droppedEvents() const { return droppedTotal_; }

    QString perform(SdkObject &object, int member, const Values &args);
    void propertyChanged(SdkObject &object, int member, const Value &value);

signals:
    void JournalAppended(const QString &line);
    // Events were lost because a queue was full: the host's own queue
    // (atBaseStation false, reported once the queue has drained) or the
    // base stations' queue of answers for this host (atBaseStation true).
    void EventsDropped(qint64 count, bool atBaseStation);
    // An operation returned (right after its journal line): what it returns to
    // its caller, for operations declared to return a state text.
    void CallReturned(sdk::SdkObject *object, int member, const QString &result);
    // Open and Close were called (before the link acts on them).
    void OpenRequested(int mode, const QString &baseIds);
    void CloseRequested();

private:
    void openLink(int mode, const QString &baseIds);
    void closeLink(bool report);
    void sendLiveProperties();
    void sendMessage(const wire::Message &message, quint8 address = 0);
    void onBytes(const QByteArray &bytes);
    void onMessage(const wire::Message &message);
    void onLost();
    void postOnline(int baseId, int state);
    void drain();
    void scheduleDrain();
    std::optional<QString> takeOverride(const QString &key);

    std::deque<QString> journal_;
    qint64 journalBytes_ = 0;
    QHash<QString, QString> overrides_;

    struct PendingEvent {
        QPointer<SdkObject> target;
        int member;
        Values values;
    };
    std::deque<PendingEvent> queue_;
    qint64 droppedTotal_ = 0;
    qint64 droppedUnreported_ = 0;
    bool delivering_ = false;
    bool drainScheduled_ = false;

    QHash<quint16, QList<QPointer<SdkObject>>> objects_;

    sim::VirtualBus *bus_ = nullptr;
    Link *link_ = nullptr;
    wire::FrameDecoder decoder_;
    QList<int> online_;
    QString requestedBases_;
};

} // namespace sdk
