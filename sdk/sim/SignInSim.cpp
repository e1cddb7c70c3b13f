// Sign-in and login on the virtual base station. In demo mode the demo
// keypads of each base station sign in by key or by code, report serial
// numbers, register with their hardware data and a typed value, take numbers
// given by hand and answer authorisations; the base station reports
// background sign-in states and command results.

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

// Protocol indexes of CRS and CRS2: their keypads report key presses with key times.
constexpr int kProtocolCrs = 1;
constexpr int kProtocolCrs2 = 4;

// The code the virtual room shows until the host accepts another one.
const QString kDefaultShownCode = QStringLiteral("1234");

int intArg(const CallContext &ctx, int i)
{
    return basesim::argInt(ctx, i);
}

QString textArg(const CallContext &ctx, int i)
{
    return basesim::argText(ctx, i);
}

QString baseTag(const CallContext &ctx)
{
    return basesim::baseTag(ctx);
}

// The number a keypad was born with: its hardware and its stored student
// data do not change with renumbering.
int birthNumber(const Keypad &k)
{
    return int(k.serial - serialForNumber(0));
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

// The student number and name a keypad types or keeps: those written to it
// (KeypadManage), else a number and a name of its own.
QString studentNumber(const Keypad &k)
{
    if (!k.studentId.isEmpty())
        return k.studentId;
    return QStringLiteral("2024%1").arg(birthNumber(k) % 10000, 4, 10, QLatin1Char('0'));
}

QString studentName(const Keypad &k)
{
    if (!k.studentName.isEmpty())
        return k.studentName;
    static const char16_t *const names[] = {
        u"张伟", u"王芳", u"李娜", u"刘洋", u"陈静", u"杨磊", u"赵敏", u"黄强",
        u"周杰", u"吴婷", u"徐明", u"孙丽", u"马超", u"朱琳", u"胡斌", u"郭燕",
    };
    return QString::fromUtf16(names[(birthNumber(k) - 1 + 16) % 16]);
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
    QSet<int> signedBefore;    // hall slots
    QHash<int, Pad> pads;      // by hall slot
    QHash<int, int> byNumber;  // keypad number in this activity -> hall slot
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

double seconds(qint64 ms)
{
    return double(ms) / 1000.0;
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

void sendSignIn(CallContext &ctx, SignInBase &st, const Keypad &k, qint64 atMs, bool retry, QString pressed = {},
                const QString &typed = {})
{
    const QString tag = baseTag(ctx);
    const int key = k.number;
    Pad &pad = st.pads[k.slot];
    pad.number = key;
    st.byNumber.insert(key, k.slot);
    if (pressed.isEmpty())
        pressed = QString::number(randomIn(ctx, 1, 9));
    switch (st.mode) {
    case 0: {
        pad.valueType = 0;
        pad.value = pressed;
        const int p = ctx.protocol();
        if (p == kProtocolCrs || p == kProtocolCrs2)
            ctx.keypadAnswers(k, "OnKeyPressStatus", {tag, key, pressed, seconds(atMs)}, atMs, pressed);
        else
            ctx.keypadAnswers(k, "OnKeyStatus", {tag, key, 0, pressed}, atMs, pressed);
        break;
    }
    case 1: {
        // Mostly the code the room shows; now and then a slip.
        pad.valueType = 1;
        pad.rightValue = st.shownCode;
        if (!typed.isEmpty())
            pad.value = typed;
        else
            pad.value = retry || randomIn(ctx, 1, 100) <= 85 ? st.shownCode : wrongCode(ctx, st.shownCode);
        ctx.keypadAnswers(k, "OnKeyStatus", {tag, key, 1, pad.value}, atMs, pad.value);
        break;
    }
    case 2: {
        // Key sign-in with the serial number; the report depends on the keypad model.
        pad.valueType = 0;
        pad.value = pressed;
        const QString sn = k.serialText();
        const double volts = double(k.millivolts) / 1000.0;
        switch (birthNumber(k) % 3) {
        case 1:
            ctx.keypadAnswers(k, "OnKeyStatusSN", {tag, sn, 0, pressed, seconds(atMs)}, atMs, pressed);
            break;
        case 2:
            ctx.keypadAnswers(k, "OnKeyStatusUID", {tag, sn, pressed, seconds(atMs), volts}, atMs, pressed);
            break;
        default:
            ctx.keypadAnswers(k, "OnKeyStatusUID2", {tag, key, pressed, seconds(atMs), volts, k.signal, sn}, atMs, pressed);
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
    ctx.startActivity();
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
    for (const CallContext::Slot &s : ctx.answerSchedule()) {
        if (startMode == 0 && st.signedBefore.contains(s.keypad->slot))
            continue;
        st.signedBefore.insert(s.keypad->slot);
        sendSignIn(ctx, st, *s.keypad, s.at, false);
    }
}

void signInStop(CallContext &ctx)
{
    ctx.stopActivity();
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

void sendLoginValue(CallContext &ctx, SignInBase &st, const Keypad &k, qint64 atMs, bool retry, const QString &typed = {})
{
    const QString tag = baseTag(ctx);
    Pad &pad = st.pads[k.slot];
    const int number = pad.number;
    const QString sn = k.serialText();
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
        pad.rightValue = studentNumber(k);
        break;
    case 3: case 5:
        pad.valueType = 3;
        pad.rightValue = studentName(k);
        break;
    default:
        return;
    }
    pad.value = typed.isEmpty() ? pad.rightValue : typed;
    if (typed.isEmpty() && st.loginMode == 1 && !retry && randomIn(ctx, 1, 100) > 85)
        pad.value = wrongCode(ctx, st.shownCode);
    if (st.loginMode >= 4) {
        // Stored on the keypad: it reports its data and logs in without typing.
        const Hardware hw = hardwareOf(birthNumber(k));
        ctx.emitActivityEvent("OnKeyLoginInfoSN",
                              {tag, sn, number, hw.model, hw.hverText, hw.sverText, pad.value, seconds(atMs)}, atMs);
    }
    if (st.loginCodeMode == 1)
        ctx.keypadAnswers(k, "OnKeyLoginStatusSN", {tag, number, sn, pad.valueType, pad.value}, atMs, pad.value);
    else
        ctx.keypadAnswers(k, "OnKeyLoginStatus", {tag, number, pad.valueType, pad.value}, atMs, pad.value);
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
    ctx.startActivity();
    SignInBase &st = stateOf(ctx);
    st.activity = SignInBase::Login;
    st.loginMode = ctx.intProperty("LoginMode");
    st.loginCodeMode = ctx.intProperty("LoginCodeMode");
    st.autoAuthorize = ctx.intProperty("LoginAuthorizeMode") == 0;
    st.pads.clear();
    st.byNumber.clear();
    const QString tag = baseTag(ctx);
    for (const CallContext::Slot &s : ctx.answerSchedule()) {
        const Keypad &k = *s.keypad;
        Pad &pad = st.pads[k.slot];
        const bool manualNumber = st.loginCodeMode == 1;
        pad.number = manualNumber ? 0 : k.number;
        pad.waitingNumber = manualNumber;
        if (!manualNumber)
            st.byNumber.insert(k.number, k.slot);
        const Hardware hw = hardwareOf(birthNumber(k));
        if (hw.textVersions)
            ctx.emitActivityEvent("OnKeyLoginHardInfoEx", {tag, pad.number, hw.model, hw.hverText, hw.sverText, k.serialText()},
                                  s.at);
        else
            ctx.emitActivityEvent("OnKeyLoginHardInfo", {tag, pad.number, hw.model, hw.hver, hw.sver, k.serialText()}, s.at);
        if (manualNumber)
            continue; // goes on once the host gives it a number
        const qint64 at = s.at + typingMs(ctx, st.loginMode);
        sendLoginValue(ctx, st, k, at, false);
        if (st.autoAuthorize)
            ctx.emitActivityEvent("OnKeyAuthorize", {tag, k.number, 1}, at + randomIn(ctx, 20, 60));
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
    Keypad *k = ctx.hall().keypadBySerial(serial);
    switch (ctx.reach(k)) {
    case CallContext::Reach::Elsewhere:
        return;
    case CallContext::Reach::Missing:
        // Nobody answers: the base station gives up after a second.
        ctx.emitEvent("OnDynamicID", {tag, number, serial, -1}, 1000);
        return;
    case CallContext::Reach::Here:
        break;
    }
    const int holder = st.byNumber.value(number, -1);
    if (number < 1 || number > 65535 || (holder >= 0 && holder != k->slot)) {
        ctx.emitEvent("OnDynamicID", {tag, number, serial, 1}, randomIn(ctx, 20, 60));
        return;
    }
    Pad &pad = st.pads[k->slot];
    if (pad.number)
        st.byNumber.remove(pad.number);
    pad.number = number;
    st.byNumber.insert(number, k->slot);
    const qint64 at = randomIn(ctx, 20, 60);
    // The keypad carries its new number from the moment it confirms.
    VirtualBus *bus = &ctx.bus;
    const int slot = k->slot;
    ctx.emitEvent("OnDynamicID", {tag, number, k->serialText(), 0}, at, [bus, slot, number]() {
        bus->hall().renumber(bus->hall().keypad(slot), number);
        bus->touchKeypad(slot);
    });
    if (st.activity == SignInBase::Login && pad.waitingNumber) {
        pad.waitingNumber = false;
        const qint64 typed = at + typingMs(ctx, st.loginMode);
        sendLoginValue(ctx, st, *k, typed, false);
        if (st.autoAuthorize)
            ctx.emitActivityEvent("OnKeyAuthorize", {tag, number, 1}, typed + randomIn(ctx, 20, 60));
    }
}

// ---------------------------------------------------------------- authorisation

// The keypad shows the host's verdict and confirms it; a keypad told that
// its data were wrong types once more, the right value this time.
void authorized(CallContext &ctx, SignInBase &st, const Keypad &k, int authMode)
{
    auto it = st.pads.find(k.slot);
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
            sendSignIn(ctx, st, k, at, true);
        else
            sendLoginValue(ctx, st, k, at, true);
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
    if (!knownAuthMode(authMode))
        return;
    // The keypad that carries this number in the running sign-in, else the hall's.
    const int slot = st.byNumber.value(number, -1);
    Keypad *k = slot >= 0 ? &ctx.hall().keypad(slot) : ctx.hall().keypadNumbered(number);
    if (ctx.reach(k) != CallContext::Reach::Here)
        return; // a keypad that does not hear the base stations confirms nothing
    ctx.emitEvent("OnKeyAuthorize", {baseTag(ctx), number, authMode}, randomIn(ctx, 10, 40));
    authorized(ctx, st, *k, authMode);
}

void setAuthorizeBySN(CallContext &ctx)
{
    SignInBase &st = stateOf(ctx);
    const QString serial = textArg(ctx, 0);
    const int authMode = intArg(ctx, 1);
    Keypad *k = ctx.hall().keypadBySerial(serial);
    if (!knownAuthMode(authMode) || ctx.reach(k) != CallContext::Reach::Here)
        return;
    const int number = st.pads.contains(k->slot) ? st.pads.value(k->slot).number : k->number;
    ctx.emitEvent("OnKeyAuthorizeSN", {baseTag(ctx), number, k->serialText(), authMode}, randomIn(ctx, 10, 40));
    authorized(ctx, st, *k, authMode);
}

// A key or a typed value entered by hand: it signs in or logs in like a demo keypad.
void signInPress(CallContext &ctx, Keypad &k, const QString &keys)
{
    SignInBase &st = stateOf(ctx);
    if (st.activity == SignInBase::Sign) {
        st.signedBefore.insert(k.slot);
        const bool code = st.mode == 1;
        sendSignIn(ctx, st, k, 0, false, code ? QString() : keys.right(1), code ? keys : QString());
    } else if (st.activity == SignInBase::Login) {
        Pad &pad = st.pads[k.slot];
        if (pad.waitingNumber)
            return; // it has no number to log in with yet
        if (pad.number == 0) {
            pad.number = k.number;
            st.byNumber.insert(k.number, k.slot);
        }
        sendLoginValue(ctx, st, k, 0, false, keys);
        if (st.autoAuthorize)
            ctx.emitActivityEvent("OnKeyAuthorize", {baseTag(ctx), pad.number, 1}, randomIn(ctx, 20, 60));
    }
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
    VirtualBus::registerPressHandler(QStringLiteral("SignIn"), signInPress);
}

} // namespace sdk::sim
