#pragma once
// The virtual base station: base stations and keypads on the device side of
// the link. It decodes the SDK's frames, keeps its state and answers with
// frames, after simulated delays measured on its own clock.

#include "sdk/Types.h"
#include "sdk/Wire.h"
#include "sdk/sim/SimClock.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>

#include <functional>
#include <map>

namespace sdk::sim {

class DeviceSession;
class VirtualBus;

// State of one base station.
struct VirtualBase {
    int id = 1;
    DeviceSession *holder = nullptr; // the host session that has it attached
    // Last properties and arguments of every operation, by "Class.Operation".
    QHash<QString, Values> lastCall;
    // Values an operator wrote (settings the base keeps), by name.
    QHash<QString, Value> settings;
    // Activity generation per class: a Start or Stop bumps it, and answers
    // scheduled under an older generation are dropped.
    QHash<quint16, int> generation;
};

// What a handler of an operation gets.
struct CallContext {
    VirtualBus &bus;
    DeviceSession &session;
    VirtualBase &base;
    quint16 classId;
    int member;
    QString name;      // "Class.Operation"
    Values properties; // the object's properties when it was called
    Values args;       // the operation's arguments

    // Reads a property of the calling object by name (default when absent).
    Value property(const char *name) const;
    int intProperty(const char *name, int def = 0) const;
    QString textProperty(const char *name) const;
    // Sends an event of the calling object's class from this base, after delayMs.
    void emitEvent(const char *event, Values values, qint64 delayMs = 0) const;
    // Starts a new activity of this class on this base (also for a Stop):
    // answers still scheduled for the previous one are dropped.
    int beginActivity() const;
    // Like emitEvent, but dropped when the activity changed in the meantime.
    void emitActivityEvent(const char *event, Values values, qint64 delayMs = 0) const;
    // The keypads that answer in demo mode: the host's DemoKeyIDs while its
    // DemoMode is on, else the bus's standing demo keypads (usually none).
    QList<int> demoKeypads() const;
};

using CallHandler = std::function<void(CallContext &)>;

// Registers the behaviour of every family once (also the host-side checks
// some families register with BaseConnectionCore::registerValidator).
void ensureBuiltinHandlers();

// One connected host (the in-process link or a TCP client).
class DeviceSession : public QObject {
    Q_OBJECT
public:
    DeviceSession(VirtualBus *bus, QString peer, std::function<void(const QByteArray &)> toHost);
    ~DeviceSession() override;

    // Bytes from the host (any split).
    void fromHost(const QByteArray &bytes);
    // Sends a message to the host now, from base `baseId`.
    void send(const wire::Message &message);
    // Sends a message to the host after `delayMs` of virtual time.
    void sendLater(const wire::Message &message, qint64 delayMs, std::function<bool()> stillWanted = {});
    // Sends an event of class/member from base `baseId` after delayMs; with a
    // `stillWanted` check, the event is dropped when it answers false by then.
    void emitEvent(int baseId, quint16 classId, int member, Values values, qint64 delayMs = 0,
                   std::function<bool()> stillWanted = {});

    const QString &peer() const { return peer_; }
    const QString &application() const { return application_; }
    const QList<int> &attachedBases() const { return attached_; }

    // Link-wide properties the host sent (BaseConnection), by member name.
    Value linkProperty(const char *name) const;
    bool demoMode() const;
    QString demoKeyIds() const;

    // Ends the session: releases its base stations, drops pending answers.
    void release();

private:
    void onMessage(const wire::Message &message);
    void hello(const Values &values);

    VirtualBus *bus_;
    QString peer_;
    QString application_;
    std::function<void(const QByteArray &)> toHost_;
    wire::FrameDecoder decoder_;
    QList<int> attached_;
    Values linkProps_;
    bool released_ = false;
};

class VirtualBus : public QObject {
    Q_OBJECT
public:
    // Seed of the random numbers until setSeed() changes it.
    static constexpr quint32 kDefaultSeed = 0x7A11u;

    explicit VirtualBus(QObject *parent = nullptr);
    ~VirtualBus() override;

    SimClock &clock() { return clock_; }
    QRandomGenerator &random() { return random_; }
    void setSeed(quint32 seed) { random_.seed(seed); }

    // The configured base stations (default: base 1).
    void setBaseIds(const QList<int> &ids);
    QList<int> baseIds() const;
    VirtualBase *base(int id);

    // The keypads present on the base stations (default: 1-40), sorted,
    // without duplicates. Families that list or address keypads read it.
    void setKeypadIds(const QList<int> &ids);
    QList<int> keypadIds() const { return keypadIds_; }
    bool hasKeypad(int id) const;

    // Keypads that answer activities while the host leaves demo mode off
    // (the server's --demo); empty: none. The host's own demo mode wins.
    void setStandingDemoKeypads(const QList<int> &ids) { standingDemo_ = ids; }
    QList<int> standingDemoKeypads() const { return standingDemo_; }

    // Simulated radio latency of an answer, in virtual milliseconds.
    void setLatency(qint64 ms) { latency_ = qMax<qint64>(0, ms); }
    qint64 latency() const { return latency_; }

    DeviceSession *openSession(const QString &peer, std::function<void(const QByteArray &)> toHost);
    void closeSession(DeviceSession *session);
    int sessionCount() const { return int(sessions_.size()); }

    // Behaviour of operations, by "Class.Operation"; operations without a
    // handler are stored on the base station (VirtualBase::lastCall) only.
    static void registerHandler(const QString &qualifiedName, CallHandler handler);
    void dispatch(DeviceSession &session, int baseId, const wire::Message &message);
    // A live property reached base `baseId`: stored in its settings under
    // "Class.Property", and the handler of that name runs (args: the value).
    void applyProperty(DeviceSession &session, int baseId, const wire::Message &message);

private:
    SimClock clock_;
    QRandomGenerator random_;
    std::map<int, VirtualBase> bases_;
    QList<QPointer<DeviceSession>> sessions_;
    QList<int> keypadIds_;
    QList<int> standingDemo_;
    qint64 latency_ = 2;
};

} // namespace sdk::sim
