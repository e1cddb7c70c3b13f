#pragma once
// Shared pieces of the virtual base stations' management behaviour: reading
// call arguments, settings a base station keeps, answer generations, and the
// keypads paired to each base station.

#include "sdk/sim/VirtualBus.h"

#include <QStringList>

namespace sdk::sim::basesim {

// ---- call arguments (a value of another type reads as the default)
int argInt(const CallContext &ctx, int index, int def = 0);
QString argText(const CallContext &ctx, int index);
QStringList argList(const CallContext &ctx, int index);

// True when a call naming base station `baseId` is meant for this one (0: all).
inline bool addressed(const CallContext &ctx, int baseId)
{
    return baseId == 0 || baseId == ctx.base.id;
}

// The link's protocol (BaseConnection.ProtocolType as the host last set it).
int protocol(const DeviceSession &session);
inline int protocol(const CallContext &ctx) { return protocol(ctx.session); }
// Under CRS2 keypads are addressed by serial number.
inline bool isCrs2(const DeviceSession &session) { return protocol(session) == 4; }
inline bool isCrs2(const CallContext &ctx) { return protocol(ctx) == 4; }

// ---- settings of a base station (VirtualBase::settings)
int intSetting(const VirtualBase &base, const QString &key, int def);
QString textSetting(const VirtualBase &base, const QString &key, const QString &def = QString());
QStringList listSetting(const VirtualBase &base, const QString &key);

// A random whole number in [lo, hi] from the bus's seeded generator.
int randomIn(VirtualBus &bus, int lo, int hi);
inline int randomIn(const CallContext &ctx, int lo, int hi) { return randomIn(ctx.bus, lo, hi); }

// Keypads are reached through the first attached base station only, so that
// each keypad answers once whatever the number of base stations.
bool firstBase(const CallContext &ctx);

// Virtual milliseconds now, also while the clock follows wall time.
qint64 virtualNow(VirtualBus &bus);

// ---- identity of a base station
QString baseSerial(int baseId);       // hardware serial, also its pairing code
int defaultChannel(int baseId);
int baseChannel(const VirtualBase &base);

// ---- answer generations: a newer Start or a Stop drops answers still pending
int bumpGeneration(VirtualBase &base, const QString &what);
bool generationIs(VirtualBus *bus, int baseId, const QString &what, int generation);

// Sends `event` of class `classId` from base `baseId` after `delayMs`, unless
// the generation `what` of that base changed in the meantime.
void emitWhile(VirtualBus &bus, DeviceSession &session, int baseId, quint16 classId, const char *event,
               Values values, qint64 delayMs, const QString &what, int generation);

// Sets a property of the calling object's class on the host (a read-only
// summary such as DownloadSuccessKeyIDs) after delayMs, while stillWanted()
// holds.
void setPropertyLater(CallContext &ctx, const QString &property, const Value &value, qint64 delayMs,
                      std::function<bool()> stillWanted);

// ---- keypads
// A keypad as a base station knows it. The serial number never changes; the
// keypad number can (pairing with a begin number, SetMatchIDChannel).
struct VirtualKeypad {
    QString sn;
    int keyId = 0;
    int offTime = 10;
    int matchMode = 1;
    QString studentId;
    QString studentName;
    QString matchCode;
    int channel = 0;
    qint64 offUntil = 0; // switched off until this virtual time
    int selfTestMode = 0;
    int selfTestOn = 1;
    int selfTestOff = 1;
    int showMode = 0;
};

// Serial number of the keypad that the room knows as number `keyId`.
QString keypadSerial(int keyId);

// Serial numbers the keypads report in activities and downloads (twelve
// digits, 100000000000 + keypad number), and the keypad number of such a
// serial (0 when the text is not one).
QString activitySerial(int keyId);
int keypadOfActivitySerial(const QString &serial);

// Keypad numbers of the room: the link's demo keypad list, whether demo mode
// is on or not (keypad 1 when the list is empty or not a list), at most 500.
QList<int> roomKeypads(const DeviceSession &session);

// The keypads paired to `base`. The lowest-numbered base station of the bus
// starts with the room's keypads; the others start with none.
QList<VirtualKeypad> keypadsOf(VirtualBus &bus, const DeviceSession &session, VirtualBase &base);
void storeKeypads(VirtualBase &base, const QList<VirtualKeypad> &keypads);

// Switched on (not within a power-off period) at `now`.
inline bool isOn(const VirtualKeypad &k, qint64 now) { return k.offUntil <= now; }

// How long a keypad switched off remotely stays silent (the operator switches it on again).
constexpr qint64 kKeypadOffMs = 60000;

// Hardware information of keypads.
constexpr int kKeyHModel = 5;
constexpr int kKeyHVer = 21;  // "2.1"
constexpr int kKeySVer = 318; // "3.18"
QString keyHVerText();
QString keySVerText();

} // namespace sdk::sim::basesim
