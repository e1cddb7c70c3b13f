// Quick questions on the virtual base station: choice, true/false, ordering,
// number, fill-in and buzz-in. In demo mode every demo keypad answers once per
// Start, inside the question's options, at increasing key times.

#include "sdk/sim/Handlers.h"

#include "sdk/SdkClasses.h"
#include "sdk/sim/BaseSimSupport.h"

#include <QtMath>

#include <algorithm>

namespace sdk::sim {

namespace {

using basesim::randomIn;

// Command codes the base station reports in OnBaseCmdStatus.
constexpr int kCmdShowResult = 3;

// The demo answers of one Start are spread over about this much time.
constexpr int kAnswerWindowMs = 2000;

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

// One keypad's answer and the virtual time it arrives after the Start.
struct Answer {
    int keyId;
    qint64 atMs;
};

// The demo keypads in a random order at increasing times. Only the first
// attached base station answers, so a keypad answers once per Start.
QList<Answer> scheduleAnswers(CallContext &ctx)
{
    QList<int> keys = ctx.demoKeypads();
    const QList<int> &attached = ctx.session.attachedBases();
    if (keys.isEmpty() || attached.isEmpty() || attached.first() != ctx.base.id)
        return {};
    for (qsizetype i = keys.size() - 1; i > 0; --i)
        keys.swapItemsAt(i, randomIn(ctx, 0, int(i)));
    const int maxStep = std::max(8, kAnswerWindowMs / int(keys.size()));
    QList<Answer> out;
    qint64 at = 0;
    for (int key : std::as_const(keys)) {
        at += randomIn(ctx, maxStep / 4, maxStep);
        out.append({key, at});
    }
    return out;
}

// Sends one answer as OnKeyStatus, or OnKeyStatusSN where keypads are addressed by serial number.
void sendAnswer(CallContext &ctx, const Answer &a, const QString &value)
{
    const QString tag = QString::number(ctx.base.id);
    const double keyTime = double(a.atMs) / 1000.0;
    if (basesim::isCrs2(ctx))
        ctx.emitActivityEvent("OnKeyStatusSN", {tag, basesim::activitySerial(a.keyId), value, keyTime}, a.atMs);
    else
        ctx.emitActivityEvent("OnKeyStatus", {tag, a.keyId, value, keyTime}, a.atMs);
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
    ctx.beginActivity();
    const int options = clampInt(ctx.intProperty("Options", 4), 1, 10);
    const int selectable = clampInt(ctx.intProperty("OptionalN", 1), 1, options);
    const bool allRequired = ctx.intProperty("LessEnabled") == 1;
    const QStringList labels = optionLabels(options, ctx.intProperty("OptionsMode") == 1);
    for (const Answer &a : scheduleAnswers(ctx)) {
        const int k = allRequired ? selectable : randomIn(ctx, 1, selectable);
        sendAnswer(ctx, a, pickSet(ctx, labels, k));
    }
}

// ---------------------------------------------------------------- true/false

void trueFalseStart(CallContext &ctx)
{
    ctx.beginActivity();
    // Right/wrong and yes/no are keys 1 and 2; yes/no/abstain adds key 3.
    const int keys = ctx.intProperty("Mode", 1) == 3 ? 3 : 2;
    for (const Answer &a : scheduleAnswers(ctx))
        sendAnswer(ctx, a, QString::number(randomIn(ctx, 1, keys)));
}

// ---------------------------------------------------------------- ordering

void sequenceStart(CallContext &ctx)
{
    ctx.beginActivity();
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
    for (const Answer &a : scheduleAnswers(ctx)) {
        const int k = less == 0 ? randomIn(ctx, 1, count) : count;
        const QString value = pickOrder(ctx, labels, k, repeats);
        if (mode == 3 && !basesim::isCrs2(ctx))
            ctx.emitActivityEvent("OnKeyStatusAndQuestionID",
                                  {tag, a.keyId, value, double(a.atMs) / 1000.0, questionId}, a.atMs);
        else
            sendAnswer(ctx, a, value);
    }
}

// ---------------------------------------------------------------- number

double doubleProperty(const CallContext &ctx, const char *name, double def)
{
    const Value v = ctx.property(name);
    const double *d = std::get_if<double>(&v);
    return d ? *d : def;
}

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
    ctx.beginActivity();
    const int mode = ctx.intProperty("Mode");
    double lo = doubleProperty(ctx, "Min", 0);
    double hi = doubleProperty(ctx, "Max", 100);
    if (lo > hi)
        std::swap(lo, hi);
    const int decimals = clampInt(ctx.intProperty("Decimal"), 0, 7);
    const int def = ctx.intProperty("Default");
    for (const Answer &a : scheduleAnswers(ctx)) {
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
    ctx.beginActivity();
    const bool digits = ctx.intProperty("ClozeType") == 1;
    const int maxLength = clampInt(ctx.intProperty("MaxLength", 16), 1, 16);
    for (const Answer &a : scheduleAnswers(ctx)) {
        const int n = randomIn(ctx, 1, maxLength);
        QString value;
        for (int i = 0; i < n; ++i)
            value += digits ? QChar(u'0' + randomIn(ctx, 0, 9)) : QChar(u'A' + randomIn(ctx, 0, 25));
        sendAnswer(ctx, a, value);
    }
}

// ---------------------------------------------------------------- buzz-in

void rushAnswerStart(CallContext &ctx)
{
    ctx.beginActivity();
    const bool game = ctx.intProperty("Mode") == 1;
    int rank = 0;
    // Ordinary buzz-in: the value is the keypad's place, 1 for the first press (the winner).
    // Key game: the value is the number of presses the keypad made.
    for (const Answer &a : scheduleAnswers(ctx))
        sendAnswer(ctx, a, QString::number(game ? randomIn(ctx, 1, 60) : ++rank));
}

void stopActivity(CallContext &ctx)
{
    ctx.beginActivity();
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
}

} // namespace sdk::sim
