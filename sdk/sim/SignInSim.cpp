// Sign-in and login on the virtual base station. In demo mode the demo
// keypads sign in by key or by code, report serial numbers, register with
// their hardware data and a typed value, take numbers given by hand and
// answer authorisations; the base station reports background sign-in states
// and command results.

#include "sdk/sim/BaseSimSupport.h"
#include "sdk/sim/Handlers.h"

#include "sdk/BaseConnectionCore.h"
#include "sdk/SdkClasses.h"

#include <QSet>

#include <algorithm>

namespace sdk::sim {

namespace {

using basesim::randomIn;

// Command codes the base station reports in OnBaseCmdStatus.
constexpr int kCmdShowResult = 3;
constexpr int kCmdStopBackgroundSignIn = 9;

// The demo sign-ins of one Start are spread over about this much time.
constexpr int kAnswerWindowMs = 2000;

// Protocol indexes of CRS and CRS2: their keypads report key presses with key times.
constexpr int kProtocolCrs = 1;
constexpr int kProtocolCrs2 = 4;

// The code the virtual room shows until the host accepts another one.
const QString kDefaultShownCode = QStringLiteral("1234");

QString baseTag(const CallContext &ctx)
{
    return QString::number(ctx.base.id);
}

int protocol(const CallContext &ctx)
{
    const Value v = ctx.session.linkProperty("ProtocolType");
    const int *p = std::get_if<int>(&v);
    return p ? *p : 0;
}

int intArg(const CallContext &ctx, int i)
{
    const Value v = ctx.args.value(i);
    const int *p = std::get_if<int>(&v);
    return p ? *p : 0;
}

QString textArg(const CallContext &ctx, int i)
{
    const Value v = ctx.args.value(i);
    const QString *p = std::get_if<QString>(&v);
    return p ? *p : QString();
}

// Hardware of the virtual keypads: three models, the newest reports its
// versions as texts.
struct Hardware {
    int model;
    int hver;
    int sver;
    bool textVersions;
    QString hverText;
    QString sverText;
};

Hardware hardwareOf(int keyId)
{
    switch (keyId % 3) {
    case 0: return {31, 0, 0, true, QStringLiteral("2.10"), QStringLiteral("3.05")};
    case 1: return {21, 2, 105, false, QStringLiteral("2"), QStringLiteral("105")};
    default: return {22, 3, 112, false, QStringLiteral("3"), QStringLiteral("112")};
    }
}

QString studentNumber(int keyId)
{
    return QStringLiteral("2024%1").arg(keyId, 4, 10, QLatin1Char('0'));
}

QString studentName(int keyId)
{
    static const char16_t *const names[] = {
        u"张伟", u"王芳", u"李娜", u"刘洋", u"陈静", u"杨磊", u"赵敏", u"黄强",
        u"周杰", u"吴婷", u"徐明", u"孙丽", u"马超", u"朱琳", u"胡斌", u"郭燕",
    };
    return QString::fromUtf16(names[(keyId - 1 + 16) % 16]);
}

// ---------------------------------------------------------------- state

// One keypad in the running sign-in or login.
struct Pad {
    int number = 0;      // its keypad number (0 while it waits for one)
    int valueType = 0;   // what it typed: 0 key, 1 code, 2 student number, 3 name
    QString value;       // the value it sent last
    QString rightValue;  // what it types when it tries again
    bool waitingNumber = false;
    bool retried = false;
};

struct SignInBase {
    enum Activity { None, Sign, Login };
    Activity activity = None;
    int mode = 0;          // sign-in mode of the running sign-in
    int loginMode = 0;
    int loginCodeMode = 0;
    bool autoAuthorize = true; // the base station authorises logins itself
    bool background = false;
    QString shownCode = kDefaultShownCode;
    // Keypads that signed in before; "continue" leaves them out.
    QSet<int> signedBefore;
    QHash<int, Pad> pads;      // by demo keypad
    QHash<int, int> byNumber;  // keypad number -> demo keypad
    // The demo keypads, kept while the lists they come from stay the same.
    bool demoOn = false;
    QString demoText;
    QList<int> standing;
    QSet<int> demoSet;
};

// Lives as a child of the bus: each link's simulation keeps its own state.
class SignInState : public QObject {
public:
    explicit SignInState(QObject *parent) : QObject(parent) { setObjectName(QStringLiteral("SignInSimState")); }
    QHash<int, SignInBase> bases;
};

SignInBase &stateOf(CallContext &ctx)
{
    auto *s = static_cast<SignInState *>(
        ctx.bus.findChild<QObject *>(QStringLiteral("SignInSimState"), Qt::FindDirectChildrenOnly));
    if (!s)
        s = new SignInState(&ctx.bus);
    return s->bases[ctx.base.id];
}

const QSet<int> &demoSet(CallContext &ctx, SignInBase &st)
{
    const bool on = ctx.session.demoMode();
    const QString text = ctx.session.demoKeyIds();
    if (on != st.demoOn || text != st.demoText || st.standing != ctx.bus.standingDemoKeypads()) {
        st.demoOn = on;
        st.demoText = text;
        st.standing = ctx.bus.standingDemoKeypads();
        const QList<int> keys = ctx.demoKeypads();
        st.demoSet = QSet<int>(keys.cbegin(), keys.cend());
    }
    return st.demoSet;
}

// A keypad that hears the host: a demo keypad or one present on the base stations.
bool keypadHere(CallContext &ctx, SignInBase &st, int key)
{
    return key > 0 && (demoSet(ctx, st).contains(key) || ctx.bus.hasKeypad(key));
}

// Keypads talk through the first attached base station only, so each
// keypad answers once whatever the number of base stations.
bool keypadsAnswerHere(const CallContext &ctx)
{
    const QList<int> &attached = ctx.session.attachedBases();
    return !attached.isEmpty() && attached.first() == ctx.base.id;
}

struct Slot {
    int keyId;
    qint64 atMs;
};

// The demo keypads in a random order at increasing times.
QList<Slot> schedule(CallContext &ctx, QList<int> keys)
{
    if (keys.isEmpty() || !keypadsAnswerHere(ctx))
        return {};
    for (qsizetype i = keys.size() - 1; i > 0; --i)
        keys.swapItemsAt(i, randomIn(ctx, 0, int(i)));
    const int maxStep = std::max(8, kAnswerWindowMs / int(keys.size()));
    QList<Slot> out;
    out.reserve(keys.size());
    qint64 at = 0;
    for (int key : std::as_const(keys)) {
        at += randomIn(ctx, maxStep / 4, maxStep);
        out.append({key, at});
    }
    return out;
}

double seconds(qint64 ms)
{
    return double(ms) / 1000.0;
}

double batteryVoltage(CallContext &ctx)
{
    return double(randomIn(ctx, 260, 300)) / 100.0;
}

// A four-digit code other than `right`.
QString wrongCode(CallContext &ctx, const QString &right)
{
    QString code;
    do
        code = QStringLiteral("%1").arg(randomIn(ctx, 0, 9999), 4, 10, QLatin1Char('0'));
    while (code == right);
    return code;
}

// ---------------------------------------------------------------- sign-in

void sendSignIn(CallContext &ctx, SignInBase &st, int key, qint64 atMs, bool retry)
{
    const QString tag = baseTag(ctx);
    Pad &pad = st.pads[key];
    pad.number = key;
    st.byNumber.insert(key, key);
    const QString pressed = QString::number(randomIn(ctx, 1, 9));
    switch (st.mode) {
    case 0: {
        pad.valueType = 0;
        pad.value = pressed;
        const int p = protocol(ctx);
        if (p == kProtocolCrs || p == kProtocolCrs2)
            ctx.emitActivityEvent("OnKeyPressStatus", {tag, key, pressed, seconds(atMs)}, atMs);
        else
            ctx.emitActivityEvent("OnKeyStatus", {tag, key, 0, pressed}, atMs);
        break;
    }
    case 1: {
        // Mostly the code the room shows; now and then a slip.
        pad.valueType = 1;
        pad.rightValue = st.shownCode;
        pad.value = retry || randomIn(ctx, 1, 100) <= 85 ? st.shownCode : wrongCode(ctx, st.shownCode);
        ctx.emitActivityEvent("OnKeyStatus", {tag, key, 1, pad.value}, atMs);
        break;
    }
    case 2: {
        // Key sign-in with the serial number; the report depends on the keypad model.
        pad.valueType = 0;
        pad.value = pressed;
        const QString sn = basesim::activitySerial(key);
        switch (key % 3) {
        case 1:
            ctx.emitActivityEvent("OnKeyStatusSN", {tag, sn, 0, pressed, seconds(atMs)}, atMs);
            break;
        case 2:
            ctx.emitActivityEvent("OnKeyStatusUID", {tag, sn, pressed, seconds(atMs), batteryVoltage(ctx)}, atMs);
            break;
        default:
            ctx.emitActivityEvent("OnKeyStatusUID2",
                                  {tag, key, pressed, seconds(atMs), batteryVoltage(ctx), randomIn(ctx, 40, 99), sn},
                                  atMs);
            break;
        }
        break;
    }
    default:
        break; // no such mode: the keypads show nothing
    }
}

void signInStart(CallContext &ctx)
{
    ctx.beginActivity();
    SignInBase &st = stateOf(ctx);
    st.activity = SignInBase::Sign;
    st.mode = ctx.intProperty("Mode");
    st.pads.clear();
    st.byNumber.clear();
    const int startMode = ctx.intProperty("StartMode");
    if (startMode == 1)
        st.signedBefore.clear();
    if (ctx.intProperty("BackgroundSignIn") != 0) {
        st.background = true;
        ctx.emitEvent("OnBackgroundSignInStatus", {baseTag(ctx), 1});
    }
    QList<int> keys = ctx.demoKeypads();
    if (startMode == 0)
        keys.removeIf([&](int k) { return st.signedBefore.contains(k); });
    for (const Slot &s : schedule(ctx, keys)) {
        st.signedBefore.insert(s.keyId);
        sendSignIn(ctx, st, s.keyId, s.atMs, false);
    }
}

void signInStop(CallContext &ctx)
{
    ctx.beginActivity();
    SignInBase &st = stateOf(ctx);
    st.activity = SignInBase::None;
    st.pads.clear();
    st.byNumber.clear();
}

void stopBackgroundSignIn(CallContext &ctx)
{
    SignInBase &st = stateOf(ctx);
    if (st.background) {
        st.background = false;
        ctx.emitEvent("OnBackgroundSignInStatus", {baseTag(ctx), 0});
    } else {
        ctx.emitEvent("OnBaseCmdStatus", {baseTag(ctx), kCmdStopBackgroundSignIn, 1});
    }
}

void showResult(CallContext &ctx)
{
    // A keypad cannot show a negative count: state 1.
    const bool ok = intArg(ctx, 1) >= 0 && intArg(ctx, 2) >= 0 && intArg(ctx, 3) >= 0;
    ctx.emitEvent("OnBaseCmdStatus", {baseTag(ctx), kCmdShowResult, ok ? 0 : 1});
}

// ---------------------------------------------------------------- login

void sendLoginValue(CallContext &ctx, SignInBase &st, int key, qint64 atMs, bool retry)
{
    const QString tag = baseTag(ctx);
    Pad &pad = st.pads[key];
    const int number = pad.number;
    const QString sn = basesim::activitySerial(key);
    switch (st.loginMode) {
    case 0:
        pad.valueType = 0;
        pad.rightValue = QString::number(randomIn(ctx, 1, 9));
        break;
    case 1:
        pad.valueType = 1;
        pad.rightValue = st.shownCode;
        break;
    case 2: case 4:
        pad.valueType = 2;
        pad.rightValue = studentNumber(key);
        break;
    case 3: case 5:
        pad.valueType = 3;
        pad.rightValue = studentName(key);
        break;
    default:
        return;
    }
    pad.value = pad.rightValue;
    if (st.loginMode == 1 && !retry && randomIn(ctx, 1, 100) > 85)
        pad.value = wrongCode(ctx, st.shownCode);
    if (st.loginMode >= 4) {
        // Stored on the keypad: it reports its data and logs in without typing.
        const Hardware hw = hardwareOf(key);
        ctx.emitActivityEvent("OnKeyLoginInfoSN",
                              {tag, sn, number, hw.model, hw.hverText, hw.sverText, pad.value, seconds(atMs)}, atMs);
    }
    if (st.loginCodeMode == 1)
        ctx.emitActivityEvent("OnKeyLoginStatusSN", {tag, number, sn, pad.valueType, pad.value}, atMs);
    else
        ctx.emitActivityEvent("OnKeyLoginStatus", {tag, number, pad.valueType, pad.value}, atMs);
}

// Typing takes longer than a key press; stored values go at once.
int typingMs(CallContext &ctx, int loginMode)
{
    switch (loginMode) {
    case 0: return randomIn(ctx, 100, 400);
    case 4: case 5: return randomIn(ctx, 30, 120);
    default: return randomIn(ctx, 1000, 3000);
    }
}

void signInStartLogin(CallContext &ctx)
{
    ctx.beginActivity();
    SignInBase &st = stateOf(ctx);
    st.activity = SignInBase::Login;
    st.loginMode = ctx.intProperty("LoginMode");
    st.loginCodeMode = ctx.intProperty("LoginCodeMode");
    st.autoAuthorize = ctx.intProperty("LoginAuthorizeMode") == 0;
    st.pads.clear();
    st.byNumber.clear();
    const QString tag = baseTag(ctx);
    for (const Slot &s : schedule(ctx, ctx.demoKeypads())) {
        const int key = s.keyId;
        Pad &pad = st.pads[key];
        const bool manualNumber = st.loginCodeMode == 1;
        pad.number = manualNumber ? 0 : key;
        pad.waitingNumber = manualNumber;
        if (!manualNumber)
            st.byNumber.insert(key, key);
        const Hardware hw = hardwareOf(key);
        if (hw.textVersions)
            ctx.emitActivityEvent("OnKeyLoginHardInfoEx", {tag, pad.number, hw.model, hw.hverText, hw.sverText, basesim::activitySerial(key)},
                                  s.atMs);
        else
            ctx.emitActivityEvent("OnKeyLoginHardInfo", {tag, pad.number, hw.model, hw.hver, hw.sver, basesim::activitySerial(key)},
                                  s.atMs);
        if (manualNumber)
            continue; // goes on once the host gives it a number
        const qint64 at = s.atMs + typingMs(ctx, st.loginMode);
        sendLoginValue(ctx, st, key, at, false);
        if (st.autoAuthorize)
            ctx.emitActivityEvent("OnKeyAuthorize", {tag, key, 1}, at + randomIn(ctx, 20, 60));
    }
}

void signInStopLogin(CallContext &ctx)
{
    signInStop(ctx);
}

void setDynamicID(CallContext &ctx)
{
    SignInBase &st = stateOf(ctx);
    const QString serial = textArg(ctx, 0);
    const int number = intArg(ctx, 1);
    const QString tag = baseTag(ctx);
    const int key = basesim::keypadOfActivitySerial(serial);
    if (!keypadsAnswerHere(ctx))
        return;
    if (!keypadHere(ctx, st, key)) {
        // Nobody answers: the base station gives up after a second.
        ctx.emitEvent("OnDynamicID", {tag, number, serial, -1}, 1000);
        return;
    }
    const int holder = st.byNumber.value(number, 0);
    if (number < 1 || (holder && holder != key)) {
        ctx.emitEvent("OnDynamicID", {tag, number, serial, 1}, randomIn(ctx, 20, 60));
        return;
    }
    Pad &pad = st.pads[key];
    if (pad.number)
        st.byNumber.remove(pad.number);
    pad.number = number;
    st.byNumber.insert(number, key);
    const qint64 at = randomIn(ctx, 20, 60);
    ctx.emitEvent("OnDynamicID", {tag, number, basesim::activitySerial(key), 0}, at);
    if (st.activity == SignInBase::Login && pad.waitingNumber) {
        pad.waitingNumber = false;
        const qint64 typed = at + typingMs(ctx, st.loginMode);
        sendLoginValue(ctx, st, key, typed, false);
        if (st.autoAuthorize)
            ctx.emitActivityEvent("OnKeyAuthorize", {tag, number, 1}, typed + randomIn(ctx, 20, 60));
    }
}

// ---------------------------------------------------------------- authorisation

// The keypad shows the host's verdict and confirms it; a keypad told that
// its data were wrong types once more, the right value this time.
void authorized(CallContext &ctx, SignInBase &st, int key, int authMode)
{
    auto it = st.pads.find(key);
    if (it == st.pads.end() || st.activity == SignInBase::None)
        return;
    Pad &pad = *it;
    if (authMode == 1 || authMode == 5) {
        // An accepted code is the one the room shows from now on.
        if (pad.valueType == 1 && !pad.value.isEmpty())
            st.shownCode = pad.value;
    } else if (authMode == 2 && !pad.retried && pad.valueType > 0) {
        pad.retried = true;
        const qint64 at = randomIn(ctx, 800, 2000);
        if (st.activity == SignInBase::Sign)
            sendSignIn(ctx, st, key, at, true);
        else
            sendLoginValue(ctx, st, key, at, true);
    }
}

bool knownAuthMode(int mode)
{
    return mode >= 1 && mode <= 5;
}

void setAuthorize(CallContext &ctx)
{
    SignInBase &st = stateOf(ctx);
    const int number = intArg(ctx, 0);
    const int authMode = intArg(ctx, 1);
    if (!keypadsAnswerHere(ctx) || !knownAuthMode(authMode))
        return;
    int key = st.byNumber.value(number, 0);
    if (!key && keypadHere(ctx, st, number) && !st.pads.contains(number))
        key = number;
    if (!key)
        return;
    ctx.emitEvent("OnKeyAuthorize", {baseTag(ctx), number, authMode}, randomIn(ctx, 10, 40));
    authorized(ctx, st, key, authMode);
}

void setAuthorizeBySN(CallContext &ctx)
{
    SignInBase &st = stateOf(ctx);
    const QString serial = textArg(ctx, 0);
    const int authMode = intArg(ctx, 1);
    const int key = basesim::keypadOfActivitySerial(serial);
    if (!keypadsAnswerHere(ctx) || !knownAuthMode(authMode) || !keypadHere(ctx, st, key))
        return;
    const int number = st.pads.contains(key) ? st.pads.value(key).number : key;
    ctx.emitEvent("OnKeyAuthorizeSN", {baseTag(ctx), number, basesim::activitySerial(key), authMode}, randomIn(ctx, 10, 40));
    authorized(ctx, st, key, authMode);
}

// ---------------------------------------------------------------- host-side checks

QString checkStart(const SdkObject &object, const Values &)
{
    const auto &s = static_cast<const SignIn &>(object);
    return s.Mode.value() >= 0 && s.Mode.value() <= 2 ? QStringLiteral("0") : QStringLiteral("-2");
}

QString checkStartLogin(const SdkObject &object, const Values &)
{
    const auto &s = static_cast<const SignIn &>(object);
    const bool ok = s.LoginMode.value() >= 0 && s.LoginMode.value() <= 5 && s.LoginCodeMode.value() >= 0
                    && s.LoginCodeMode.value() <= 1 && s.LoginAuthorizeMode.value() >= 0
                    && s.LoginAuthorizeMode.value() <= 1;
    return ok ? QStringLiteral("0") : QStringLiteral("-2");
}

} // namespace

void registerSignInHandlers(QHash<QString, CallHandler> &table)
{
    table.insert(QStringLiteral("SignIn.Start"), signInStart);
    table.insert(QStringLiteral("SignIn.Stop"), signInStop);
    table.insert(QStringLiteral("SignIn.StartLogin"), signInStartLogin);
    table.insert(QStringLiteral("SignIn.StopLogin"), signInStopLogin);
    table.insert(QStringLiteral("SignIn.StopBackgroundSignIn"), stopBackgroundSignIn);
    table.insert(QStringLiteral("SignIn.ShowResult"), showResult);
    table.insert(QStringLiteral("SignIn.SetDynamicID"), setDynamicID);
    table.insert(QStringLiteral("SignIn.SetAuthorize"), setAuthorize);
    table.insert(QStringLiteral("SignIn.SetAuthorizeBySN"), setAuthorizeBySN);
    BaseConnectionCore::registerValidator(QStringLiteral("SignIn.Start"), checkStart);
    BaseConnectionCore::registerValidator(QStringLiteral("SignIn.StartLogin"), checkStartLogin);
}

} // namespace sdk::sim
