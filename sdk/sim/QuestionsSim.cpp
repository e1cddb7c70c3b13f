// Quick questions on the virtual base station: choice, true/false, ordering,
// number, fill-in and buzz-in. In demo mode every demo keypad answers once per
// Start, inside the question's options, at increasing key times.

#include "sdk/sim/Handlers.h"

#include "sdk/SdkClasses.h"
#include "sdk/sim/BaseSimSupport.h"

#include <QPointer>
#include <QtMath>

#include <algorithm>

namespace sdk::sim {

namespace {

using basesim::randomIn;

// Command codes the base station reports in OnBaseCmdStatus.
constexpr int kCmdShowResult = 3;

int clampInt(int v, int lo, int hi)
{
    return std::clamp(v, lo, hi);
}

// Labels of n options: letters A, B, ... or digits 1..9 then 0 for the tenth.
QStringList optionLabels(int n, bool digits)
{
    QStringList labels;
    for (int i = 0; i < n; ++i)
        labels.append(digits ? QString::number((i + 1) % 10) : QString(QChar(u'A' + i)));
    return labels;
}

double keyTimeOf(qint64 atMs)
{
    return double(atMs) / 1000.0;
}

// Sends one answer as OnKeyStatus, or OnKeyStatusSN where keypads are addressed by serial number.
void sendAnswer(const CallContext &ctx, const Keypad &k, qint64 atMs, const QString &value, double keyTime)
{
    const QString tag = QString::number(ctx.base.id);
    if (ctx.isCrs2())
        ctx.keypadAnswers(k, "OnKeyStatusSN", {tag, k.serialText(), value, keyTime}, atMs, value);
    else
        ctx.keypadAnswers(k, "OnKeyStatus", {tag, k.number, value, keyTime}, atMs, value);
}

void sendAnswer(const CallContext &ctx, const CallContext::Slot &s, const QString &value)
{
    sendAnswer(ctx, *s.keypad, s.at, value, keyTimeOf(s.at));
}

// Seconds since the running activity of this class started (a key pressed by hand).
double secondsSinceStart(const CallContext &ctx)
{
    const RunningActivity *r = ctx.bus.runningActivity(ctx.base.id, ctx.classId);
    return r ? double(ctx.now() - r->startedAt) / 1000.0 : 0.0;
}

// k distinct picks out of labels, kept in label order (a choice is a set).
QString pickSet(CallContext &ctx, const QStringList &labels, int k)
{
    QList<int> idx;
    for (int i = 0; i < labels.size(); ++i)
        idx.append(i);
    for (qsizetype i = idx.size() - 1; i > 0; --i)
        idx.swapItemsAt(i, randomIn(ctx, 0, int(i)));
    idx = idx.mid(0, k);
    std::sort(idx.begin(), idx.end());
    QString out;
    for (int i : std::as_const(idx))
        out += labels[i];
    return out;
}

// k picks in random order; without repeats unless `repeats`.
QString pickOrder(CallContext &ctx, QStringList labels, int k, bool repeats)
{
    QString out;
    for (int i = 0; i < k && !labels.isEmpty(); ++i) {
        const int at = randomIn(ctx, 0, int(labels.size()) - 1);
        out += labels[at];
        if (!repeats)
            labels.removeAt(at);
    }
    return out;
}

// ---------------------------------------------------------------- choice

void choicesStart(CallContext &ctx)
{
    ctx.startActivity();
    const int options = clampInt(ctx.intProperty("Options", 4), 1, 10);
    const int selectable = clampInt(ctx.intProperty("OptionalN", 1), 1, options);
    const bool allRequired = ctx.intProperty("LessEnabled") == 1;
    const QStringList labels = optionLabels(options, ctx.intProperty("OptionsMode") == 1);
    for (const CallContext::Slot &a : ctx.answerSchedule()) {
        const int k = allRequired ? selectable : randomIn(ctx, 1, selectable);
        sendAnswer(ctx, a, pickSet(ctx, labels, k));
    }
}

// ---------------------------------------------------------------- true/false

void trueFalseStart(CallContext &ctx)
{
    ctx.startActivity();
    // Right/wrong and yes/no are keys 1 and 2; yes/no/abstain adds key 3.
    const int keys = ctx.intProperty("Mode", 1) == 3 ? 3 : 2;
    for (const CallContext::Slot &a : ctx.answerSchedule())
        sendAnswer(ctx, a, QString::number(randomIn(ctx, 1, keys)));
}

// ---------------------------------------------------------------- ordering

void sequenceStart(CallContext &ctx)
{
    ctx.startActivity();
    const int mode = ctx.intProperty("OptionsMode");
    const int options = clampInt(ctx.intProperty("OptionalN", 4), 1, 10);
    const int less = ctx.intProperty("LessEnabled");
    const bool repeats = less == 2;
    QStringList labels = optionLabels(options, mode == 1);
    if (mode == 2) {
        // Blocked keys cannot be pressed.
        const QString blocked = ctx.textProperty("ForbitKeyValue").toUpper();
        labels.removeIf([&](const QString &l) { return blocked.contains(l); });
    }
    if (labels.isEmpty())
        return;
    int count = clampInt(ctx.intProperty("OptionalCount", 4), 1, 10);
    if (!repeats)
        count = std::min<int>(count, int(labels.size()));
    const int questionId = ctx.intProperty("QuestionID", 1);
    const QString tag = QString::number(ctx.base.id);
    for (const CallContext::Slot &a : ctx.answerSchedule()) {
        const int k = less == 0 ? randomIn(ctx, 1, count) : count;
        const QString value = pickOrder(ctx, labels, k, repeats);
        if (mode == 3 && !ctx.isCrs2())
            ctx.keypadAnswers(*a.keypad, "OnKeyStatusAndQuestionID", {tag, a.keypad->number, value, keyTimeOf(a.at), questionId},
                              a.at, value);
        else
            sendAnswer(ctx, a, value);
    }
}

// ---------------------------------------------------------------- number

// A value with `decimals` places in [lo, hi], or nullopt when none fits.
std::optional<QString> numberIn(CallContext &ctx, double lo, double hi, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // At most 8 digits on the keypad.
    const double limit = 99999999.0;
    const double a = std::ceil(std::max(lo, -limit / scale) * scale - 1e-9);
    const double b = std::floor(std::min(hi, limit / scale) * scale + 1e-9);
    if (!(a <= b))
        return std::nullopt;
    const qint64 k = qint64(a) + qint64(ctx.bus.random().bounded(double(b - a + 1)));
    return QString::number(double(std::min<qint64>(k, qint64(b))) / scale, 'f', decimals);
}

void numberStart(CallContext &ctx)
{
    ctx.startActivity();
    const int mode = ctx.intProperty("Mode");
    double lo = ctx.doubleProperty("Min", 0);
    double hi = ctx.doubleProperty("Max", 100);
    if (lo > hi)
        std::swap(lo, hi);
    const int decimals = clampInt(ctx.intProperty("Decimal"), 0, 7);
    const int def = ctx.intProperty("Default");
    for (const CallContext::Slot &a : ctx.answerSchedule()) {
        std::optional<QString> value;
        if (mode == 1)
            value = numberIn(ctx, lo, hi, 0);
        else if (mode == 2)
            value = numberIn(ctx, lo, hi, decimals);
        else
            value = numberIn(ctx, lo, hi, randomIn(ctx, 0, 2));
        // No value fits the limits: the keypad keeps its default.
        sendAnswer(ctx, a, value.value_or(QString::number(def)));
    }
}

void numberShowResult(CallContext &ctx)
{
    // The keypad shows numbers only: other texts are refused (state 1).
    bool ok = false;
    const Value arg = ctx.args.value(1);
    if (const QString *text = std::get_if<QString>(&arg))
        text->trimmed().toDouble(&ok);
    ctx.emitEvent("OnBaseCmdStatus", {QString::number(ctx.base.id), kCmdShowResult, ok ? 0 : 1});
}

// ---------------------------------------------------------------- fill-in

void clozeStart(CallContext &ctx)
{
    ctx.startActivity();
    const bool digits = ctx.intProperty("ClozeType") == 1;
    const int maxLength = clampInt(ctx.intProperty("MaxLength", 16), 1, 16);
    for (const CallContext::Slot &a : ctx.answerSchedule()) {
        const int n = randomIn(ctx, 1, maxLength);
        QString value;
        for (int i = 0; i < n; ++i)
            value += digits ? QChar(u'0' + randomIn(ctx, 0, 9)) : QChar(u'A' + randomIn(ctx, 0, 25));
        sendAnswer(ctx, a, value);
    }
}

// ---------------------------------------------------------------- buzz-in

// Ordinary buzz-in: the value is the keypad's place among every keypad of
// the host's base stations, 1 for the first press to arrive (the winner).
// Key game: the value is the number of presses the keypad made.
void sendPress(const CallContext &ctx, const Keypad &k, qint64 atMs, double keyTime, int presses)
{
    if (presses > 0) {
        sendAnswer(ctx, k, atMs, QString::number(presses), keyTime);
        return;
    }
    const QString tag = QString::number(ctx.base.id);
    const bool sn = ctx.isCrs2();
    VirtualBus *bus = &ctx.bus;
    const int baseId = ctx.base.id;
    QPointer<DeviceSession> session(&ctx.session);
    const int slot = k.slot;
    const Values values = sn ? Values{tag, k.serialText(), QString(), keyTime} : Values{tag, k.number, QString(), keyTime};
    ctx.emitActivityEventWith(sn ? "OnKeyStatusSN" : "OnKeyStatus", values, atMs, [bus, baseId, session, slot](wire::Message &m) {
        VirtualBase *own = bus->base(baseId);
        if (!own || !session)
            return;
        ++own->rushPresses;
        int place = 0;
        for (int id : session->attachedBases()) {
            if (const VirtualBase *b = bus->base(id))
                place += b->rushPresses;
        }
        m.values[2] = QString::number(place);
        Keypad &pad = bus->hall().keypad(slot);
        pad.lastAnswer = QString::number(place);
        bus->touchKeypad(slot);
    });
}

void rushAnswerStart(CallContext &ctx)
{
    ctx.startActivity();
    ctx.base.rushPresses = 0;
    const bool game = ctx.intProperty("Mode") == 1;
    for (const CallContext::Slot &a : ctx.answerSchedule())
        sendPress(ctx, *a.keypad, a.at, keyTimeOf(a.at), game ? randomIn(ctx, 1, 60) : 0);
}

// ---------------------------------------------------------------- keys pressed by hand

// The keys a keypad sends in each activity, checked against what the
// activity offers; keys it does not offer are ignored, as on a keypad.
void choicesPress(CallContext &ctx, Keypad &k, const QString &keys)
{
    const int options = clampInt(ctx.intProperty("Options", 4), 1, 10);
    const QStringList labels = optionLabels(options, ctx.intProperty("OptionsMode") == 1);
    QString value;
    for (const QString &l : labels) {
        if (keys.toUpper().contains(l))
            value += l;
    }
    const int selectable = clampInt(ctx.intProperty("OptionalN", 1), 1, options);
    if (!value.isEmpty() && value.size() <= selectable)
        sendAnswer(ctx, k, 0, value, secondsSinceStart(ctx));
}

void trueFalsePress(CallContext &ctx, Keypad &k, const QString &keys)
{
    const int count = ctx.intProperty("Mode", 1) == 3 ? 3 : 2;
    const int key = keys.right(1).toInt();
    if (key >= 1 && key <= count)
        sendAnswer(ctx, k, 0, QString::number(key), secondsSinceStart(ctx));
}

void textPress(CallContext &ctx, Keypad &k, const QString &keys)
{
    sendAnswer(ctx, k, 0, keys.left(16), secondsSinceStart(ctx));
}

void rushAnswerPress(CallContext &ctx, Keypad &k, const QString &keys)
{
    const bool game = ctx.intProperty("Mode") == 1;
    sendPress(ctx, k, 0, secondsSinceStart(ctx), game ? int(std::min<qsizetype>(keys.size(), 60)) : 0);
}

void stopActivity(CallContext &ctx)
{
    ctx.startActivity();
}

} // namespace

void registerQuestionsHandlers(QHash<QString, CallHandler> &table)
{
    table.insert(QStringLiteral("Choices.Start"), choicesStart);
    table.insert(QStringLiteral("TrueFalse.Start"), trueFalseStart);
    table.insert(QStringLiteral("Sequence.Start"), sequenceStart);
    table.insert(QStringLiteral("Number.Start"), numberStart);
    table.insert(QStringLiteral("Number.ShowResult"), numberShowResult);
    table.insert(QStringLiteral("Cloze.Start"), clozeStart);
    table.insert(QStringLiteral("RushAnswer.Start"), rushAnswerStart);
    for (const char *cls : {"Choices", "TrueFalse", "Sequence", "Number", "Cloze", "RushAnswer"})
        table.insert(QString::fromLatin1(cls) + QStringLiteral(".Stop"), stopActivity);
    VirtualBus::registerPressHandler(QStringLiteral("Choices"), choicesPress);
    VirtualBus::registerPressHandler(QStringLiteral("TrueFalse"), trueFalsePress);
    VirtualBus::registerPressHandler(QStringLiteral("Sequence"), textPress);
    VirtualBus::registerPressHandler(QStringLiteral("Number"), textPress);
    VirtualBus::registerPressHandler(QStringLiteral("Cloze"), textPress);
    VirtualBus::registerPressHandler(QStringLiteral("RushAnswer"), rushAnswerPress);
}

} // namespace sdk::sim
