#pragma once
// The virtual base station: base stations and keypads on the device side of
// the link. It decodes the SDK's frames, checks each call against the
// declaration table, lets the family of the call act on the hall (sdk/sim/
// Hall.h) and answers with frames, after simulated delays measured on its
// own clock.

#include "sdk/Types.h"
#include "sdk/Wire.h"
#include "sdk/sim/Hall.h"
#include "sdk/sim/SimClock.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>

#include <functional>

namespace sdk::sim {

class DeviceSession;
class VirtualBus;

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

    Hall &hall() const;
    // Virtual milliseconds now, also while the clock follows wall time.
    qint64 now() const;

    // Reads a property of the calling object by name (default when absent).
    Value property(const char *name) const;
    int intProperty(const char *name, int def = 0) const;
    QString textProperty(const char *name) const;
    double doubleProperty(const char *name, double def = 0) const;

    // Sends an event of the calling object's class from this base after
    // delayMs; `effect` runs when it goes out (the moment the hall changes).
    void emitEvent(const char *event, Values values, qint64 delayMs = 0, std::function<void()> effect = {}) const;
    // Starts a new activity of this class on this base: answers still
    // scheduled for the previous one are dropped, and keys pressed by hand
    // on its keypads go into it (with the properties of this call).
    int startActivity() const;
    // Ends the activity of this class on this base: answers still scheduled are dropped.
    int stopActivity() const;
    // Like emitEvent, but dropped (effect included) when the activity
    // changed in the meantime.
    void emitActivityEvent(const char *event, Values values, qint64 delayMs = 0, std::function<void()> effect = {}) const;
    // Like emitActivityEvent; `complete` may change the message as it goes
    // out (a value known only then).
    void emitActivityEventWith(const char *event, Values values, qint64 delayMs,
                               std::function<void(wire::Message &)> complete) const;
    // Like emitEvent, but dropped when the generation of `lane` changed.
    void emitInLane(Lane lane, int index, const char *event, Values values, qint64 delayMs,
                    std::function<void()> effect = {}) const;
    // An answer of a keypad in the running activity: when it is delivered it
    // becomes the keypad's last answer (`shown`) and `effect` runs on it.
    void keypadAnswers(const Keypad &keypad, const char *event, Values values, qint64 delayMs, const QString &shown,
                       std::function<void(Keypad &)> effect = {}) const;

    // ---- keypads as this base station sees them
    // The keypads that answer an activity here: present, switched on, paired
    // to this base station and named by the demo keypads, in hall order.
    QList<Keypad *> answeringKeypads() const;
    // The same keypads in a random order, each with the virtual time of its
    // answer, increasing, spread over `windowMs`.
    struct Slot {
        Keypad *keypad;
        qint64 at;
    };
    QList<Slot> answerSchedule(qint64 windowMs = 1000) const;
    // The switched-on keypads paired to this base station.
    QList<Keypad *> keypadsHere() const;
    // How a call addressed to one keypad is answered: by the base station the
    // keypad is paired to when it is switched on and attached (Here on that
    // base, Elsewhere on the others); otherwise the first attached base
    // station reports it missing after its retries (Missing there, Elsewhere
    // on the others).
    enum class Reach { Here, Elsewhere, Missing };
    Reach reach(const Keypad *keypad) const;
    bool isDemoKeypad(const Keypad &keypad) const;
    // Switched on and paired to a base station this host has attached.
    bool reachable(const Keypad *keypad) const;
    // True on the first base station the session attached.
    bool firstAttached() const;
    // The link's protocol (BaseConnection.ProtocolType as the host last set it);
    // under CRS2 (4) keypads report by serial number.
    int protocol() const;
    bool isCrs2() const { return protocol() == 4; }
};

using CallHandler = std::function<void(CallContext &)>;
// A key pressed by hand on a keypad of a running activity of one class.
using PressHandler = std::function<void(CallContext &, Keypad &, const QString &keys)>;

// Registers the behaviour of every family once (also the host-side checks
// some families register with BaseConnectionCore::registerValidator).
void ensureBuiltinHandlers();

// One connected host (the in-process link or a TCP client).
class DeviceSession : public QObject {
    Q_OBJECT
public:
    // Answers a session may have waiting on the clock; more are dropped and counted.
    static constexpr int kMaxPending = 1000000;

    DeviceSession(VirtualBus *bus, QString peer, std::function<void(const QByteArray &)> toHost);
    ~DeviceSession() override;

    // Bytes from the host (any split).
    void fromHost(const QByteArray &bytes);
    // Sends a message to the host now.
    void send(const wire::Message &message);
    // Runs just before a message goes out; it may complete the message (a
    // value known only then, such as a place in a buzz-in).
    using OnSent = std::function<void(wire::Message &)>;
    // Sends a message to the host after `delayMs` of virtual time, unless
    // `stillWanted` answers false by then.
    void sendLater(const wire::Message &message, qint64 delayMs, std::function<bool()> stillWanted = {},
                   OnSent onSent = {});
    // Sends an event of class/member from base `baseId` after the bus latency and delayMs.
    void emitEvent(int baseId, quint16 classId, int member, Values values, qint64 delayMs = 0,
                   std::function<bool()> stillWanted = {}, OnSent onSent = {});

    const QString &peer() const { return peer_; }
    const QString &application() const { return application_; }
    const QList<int> &attachedBases() const { return attached_; }
    qint64 droppedAnswers() const { return dropped_; }
    int pendingAnswers() const { return pending_; }

    // Link-wide properties the host sent (BaseConnection), by member name.
    Value linkProperty(const char *name) const;
    bool demoMode() const;
    QString demoKeyIds() const;
    // The keypad numbers that answer activities for this host: its demo
    // keypads while its demo mode is on, else the bus's standing ones.
    const QSet<int> &demoNumbers() const;

    // Ends the session: releases its base stations, drops pending answers.
    void release();

private:
    void onMessage(const wire::Message &message);
    void hello(const Values &values);
    void reportDrops();

    VirtualBus *bus_;
    QString peer_;
    QString application_;
    std::function<void(const QByteArray &)> toHost_;
    wire::FrameDecoder decoder_;
    QList<int> attached_;
    Values linkProps_;
    bool released_ = false;
    int pending_ = 0;
    qint64 dropped_ = 0;
    qint64 droppedReported_ = 0;
    mutable bool demoValid_ = false;
    mutable QSet<int> demoNumbers_;
};

class VirtualBus : public QObject {
    Q_OBJECT
public:
    // Seed of the random numbers until setSeed() changes it.
    static constexpr quint32 kDefaultSeed = HallConfig::kDefaultSeed;

    explicit VirtualBus(QObject *parent = nullptr);
    ~VirtualBus() override;

    SimClock &clock() { return clock_; }
    QRandomGenerator &random() { return random_; }
    void setSeed(quint32 seed) { random_.seed(seed); }

    // The hall: rebuilt from `config` (pending answers are dropped), with its
    // seed and time scale.
    void configure(const HallConfig &config);
    Hall &hall() { return hall_; }
    const Hall &hall() const { return hall_; }

    // The configured base stations (default: base 1).
    void setBaseIds(const QList<int> &ids);
    QList<int> baseIds() const { return hall_.baseIds(); }
    VirtualBase *base(int id) { return hall_.base(id); }

    // Keypads that answer activities while the host leaves demo mode off
    // (the server's --demo); empty: none. The host's own demo mode wins.
    void setStandingDemoKeypads(const QList<int> &ids);
    const QSet<int> &standingDemoKeypads() const { return standingDemo_; }

    // Simulated radio latency of an answer, in virtual milliseconds.
    void setLatency(qint64 ms) { latency_ = qMax<qint64>(0, ms); }
    qint64 latency() const { return latency_; }

    DeviceSession *openSession(const QString &peer, std::function<void(const QByteArray &)> toHost);
    void closeSession(DeviceSession *session);
    int sessionCount() const { return int(sessions_.size()); }

    // Behaviour of operations, by "Class.Operation"; operations without a
    // handler are stored on the base station (VirtualBase::lastCall) only.
    static void registerHandler(const QString &qualifiedName, CallHandler handler);
    // Checks a call against the declaration table (the calling object's
    // properties, then the arguments, each of its declared type) and hands
    // it to its family; a malformed call is dropped without an answer.
    void dispatch(DeviceSession &session, int baseId, const wire::Message &message);
    // A live property reached base `baseId`: the handler of "Class.Property" runs (args: the value).
    void applyProperty(DeviceSession &session, int baseId, const wire::Message &message);
    // True when a call message matches its member's declaration.
    static bool callIsWellFormed(const wire::Message &message);

    // ---- keypads by hand (the operator's view of the hall)
    // Keys pressed on a keypad go into the newest running activity of its
    // base station that takes key presses, exactly as a demo answer would.
    // False when the keypad is switched off, its base station is not held by
    // a host, nothing there takes keys, or the activity ignored these keys.
    bool pressKeys(int slot, const QString &keys);
    // A text sent from a keypad reaches the host as a message reply.
    bool sendText(int slot, const QString &text);
    void setPower(int slot, bool on);
    // A keypad changed in a way the operator can see.
    void touchKeypad(int slot) { emit keypadChanged(slot); }
    // The activity of `classId` that base `baseId` runs (nullptr: none).
    const RunningActivity *runningActivity(int baseId, quint16 classId);
    static void registerPressHandler(const QString &className, PressHandler handler);

signals:
    void keypadChanged(int slot);
    void hallRebuilt();

private:
    // The base station of a switched-on keypad while a host holds it (else nullptr).
    VirtualBase *hostedBaseOf(int slot);

    SimClock clock_;
    QRandomGenerator random_;
    Hall hall_;
    QList<QPointer<DeviceSession>> sessions_;
    QSet<int> standingDemo_;
    qint64 latency_ = 2;
};

} // namespace sdk::sim
