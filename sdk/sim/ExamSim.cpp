// Examinations and homework on the virtual base station.
//
// Examination: at Start every answering keypad works through the questions
// at its own pace, one step after the other on the simulation clock. Each
// answer counts on its keypad's answer sheet (sdk/sim/Hall.h ExamSheet) when
// it is given, so result requests report exactly what the keypad has
// answered by then. Progress reports, per-question results (mode 1), the
// early hand-in and the final results follow as events; Stop and Quit end
// the answering, and at a Stop the keypads still working hand in what they
// have (except in mode 2). A keypad that still holds the sheet of an earlier
// examination clears its counter at the Start and says so.
//
// Homework: while collection runs (StartReceive) every answering keypad
// hands in its homework once; the work counts when it is delivered, so a
// Stop before drops it. A result request asks one keypad for its work.

#include "sdk/sim/Handlers.h"

#include "sdk/IdList.h"
#include "sdk/SdkClasses.h"
#include "sdk/sim/BaseSimSupport.h"
#include "sdk/sim/SimSchedule.h"

#include <QRegularExpression>

#include <algorithm>

namespace sdk::sim {

namespace {

using namespace basesim;

// Command codes the base station reports in OnBaseCmdStatus.
constexpr int kCmdSendCorrectAnswer = 0x41;
constexpr int kCmdQuitExam = 0x42;

// How long the base station keeps trying a keypad that does not answer.
constexpr int kRetryMs = 150;

QString tag(const CallContext &ctx)
{
    return baseTag(ctx);
}

// ---------------------------------------------------------------- questions

enum class Kind { Single, Multiple, Number, TrueFalse };

struct Question {
    Kind kind = Kind::Single;
    int options = 4;
    int decimals = 0;
    QString correct; // from the downloaded content, when it holds one
    bool shown = true;
};

// The answer of a downloaded answer row (number, score, ..., answer): its
// last cell, when that reads as an answer (choice letters, a number, a
// true/false mark); a plain-text answer is left to the keypads.
QString answerIn(const QStringList &row)
{
    static const QRegularExpression letters(QStringLiteral("^[A-Ha-h]{1,8}$"));
    static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    if (row.size() < 2)
        return QString();
    const QString cell = row.last().trimmed();
    if (letters.match(cell).hasMatch())
        return cell.toUpper();
    if (number.match(cell).hasMatch() || cell == QStringLiteral("√") || cell == QStringLiteral("×"))
        return cell;
    return QString();
}

// The question's kind follows its correct answer: letters make a choice with
// at least as many options as the highest letter, a number a numeric question.
void adoptCorrect(Question &q, const QString &correct)
{
    if (correct.isEmpty())
        return;
    q.correct = correct;
    if (correct.at(0).isLetter()) {
        int highest = 0;
        for (QChar c : correct)
            highest = std::max(highest, c.unicode() - u'A' + 1);
        q.kind = correct.size() > 1 ? Kind::Multiple : q.kind == Kind::Multiple ? Kind::Multiple : Kind::Single;
        q.options = std::clamp(std::max(q.options, highest), 1, 8);
    } else if (correct == QStringLiteral("√") || correct == QStringLiteral("×")) {
        q.kind = Kind::TrueFalse;
    } else {
        q.kind = Kind::Number;
        const int dot = int(correct.indexOf(QLatin1Char('.')));
        q.decimals = dot < 0 ? 0 : int(correct.size()) - dot - 1;
    }
}

// A downloaded question row: number, type (1 single choice, 2 multiple
// choice, 3 true/false, 4 number, 5 fill-in, 6 ordering), options, ...
Question questionFromRow(const QStringList &row)
{
    Question q;
    bool ok = false;
    const int type = row.value(1).trimmed().toInt(&ok);
    if (!ok)
        return q;
    const int options = row.value(2).trimmed().toInt();
    switch (type) {
    case 2: case 6: q.kind = Kind::Multiple; break;
    case 3: q.kind = Kind::TrueFalse; break;
    case 4: case 5: q.kind = Kind::Number; break;
    default: q.kind = Kind::Single; break;
    }
    // A true/false question answered with letters offers A and B.
    q.options = q.kind == Kind::TrueFalse ? 2 : std::clamp(options > 0 ? options : 4, 1, 8);
    return q;
}

// "type-options" items (also "type_options") of the specified-types modes.
QList<Question> specifiedQuestions(const QString &text, int maxCount)
{
    QList<Question> out;
    for (const QString &item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (out.size() >= maxCount)
            break;
        const QStringList parts = item.trimmed().split(QRegularExpression(QStringLiteral("[-_]")));
        Question q;
        const int type = parts.value(0).toInt();
        q.options = std::clamp(parts.value(1).toInt(), 1, 8);
        q.kind = type == 1 ? Kind::Multiple : type == 2 ? Kind::Number : type == 3 ? Kind::TrueFalse : Kind::Single;
        out.append(q);
    }
    return out;
}

// The questions of the examination as keypad `k` sees them.
QList<Question> examQuestions(const CallContext &ctx, const Keypad &k)
{
    const int mode = ctx.intProperty("ExamMode");
    const Table downloaded = k.table(Content::ExamQuestions);
    const Table answers = k.table(Content::ExamAnswers);
    QList<Question> questions;
    if (mode == 3 || mode == 4) {
        questions = specifiedQuestions(ctx.textProperty("SpecifyQuestionTypes"), 16);
        if (mode == 3) // single and multiple choice only
            for (Question &q : questions)
                if (q.kind != Kind::Multiple)
                    q.kind = Kind::Single;
    } else if (mode == 6) {
        const int begin = ctx.intProperty("NumberBegin", 1);
        const int end = ctx.intProperty("NumberEnd", 10);
        Question q;
        q.kind = Kind::Number;
        q.decimals = std::clamp(ctx.intProperty("NumberDecimal", 1), 0, 8);
        questions = QList<Question>(std::clamp(end - begin + 1, 1, 255), q);
    } else {
        int count = std::clamp(ctx.intProperty("ExamNumber", 30), 1, 255);
        const QString display = ctx.textProperty("SpecifyQuestionsDisplay");
        const bool skipMode = count == 255 && !display.isEmpty();
        if (skipMode)
            count = std::min<int>(int(display.size()), 255);
        else if (!downloaded.isEmpty())
            count = std::min<int>(int(downloaded.size()), 255);
        questions = QList<Question>(count, Question());
        for (int i = 0; i < count; ++i) {
            if (i < downloaded.size())
                questions[i] = questionFromRow(downloaded.at(i));
            if (skipMode)
                questions[i].shown = display.at(i) == QLatin1Char('1');
        }
    }
    // Answers downloaded beforehand say what is right.
    for (int i = 0; i < questions.size() && i < answers.size(); ++i) {
        const QString correct = answerIn(answers.at(i));
        if (!correct.isEmpty())
            adoptCorrect(questions[i], correct);
    }
    return questions;
}

QString randomAnswer(CallContext &ctx, const Question &q)
{
    // Most keypads know the right answer where there is one.
    if (!q.correct.isEmpty() && randomIn(ctx, 1, 10) <= 7)
        return q.correct;
    switch (q.kind) {
    case Kind::Single:
        return QString(QChar(u'A' + randomIn(ctx, 0, q.options - 1)));
    case Kind::Multiple: {
        QString keys;
        for (int i = 0; i < q.options; ++i)
            if (randomIn(ctx, 0, 1))
                keys.append(QChar(u'A' + i));
        return keys.isEmpty() ? QString(QChar(u'A' + randomIn(ctx, 0, q.options - 1))) : keys;
    }
    case Kind::TrueFalse:
        return randomIn(ctx, 0, 1) ? QStringLiteral("√") : QStringLiteral("×");
    case Kind::Number: {
        const int whole = randomIn(ctx, 0, 100);
        if (q.decimals <= 0)
            return QString::number(whole);
        QString frac;
        for (int i = 0; i < q.decimals; ++i)
            frac.append(QChar(u'0' + randomIn(ctx, 0, 9)));
        return QString::number(whole) + QLatin1Char('.') + frac;
    }
    }
    return QString();
}

// ---------------------------------------------------------------- examination

// Sends a keypad's results in the keypad-number or the serial-number form.
void sendResult(const CallContext &ctx, const Keypad &k, int uploadState, const QString &name, const QStringList &data,
                qint64 delayMs, bool activity, std::function<void()> effect = {})
{
    const bool sn = ctx.isCrs2();
    const Values values = sn ? Values{k.serialText(), uploadState, name, data} : Values{k.number, uploadState, name, data};
    const char *event = sn ? "OnExamResultSN" : "OnExamResult";
    if (activity)
        ctx.emitActivityEvent(event, values, delayMs, std::move(effect));
    else
        ctx.emitEvent(event, values, delayMs, std::move(effect));
}

struct ExamPlan {
    QList<Question> questions;
    int mode = 0;
    bool progress = true;
    int firstNumber = 1;
};

// One step of a keypad's work: it answers question `i` (or, past the last
// one, hands in), then schedules its next step.
void examStep(CallContext &ctx, int slot, std::shared_ptr<ExamPlan> plan, int i, int done, int changes)
{
    Keypad &k = ctx.hall().keypad(slot);
    std::shared_ptr<ExamSheet> sheet = k.exam;
    if (!sheet || sheet->stop != 0)
        return;
    const qint64 t = ctx.now() - sheet->start;
    const QString baseTagText = tag(ctx);
    const bool sn = ctx.isCrs2();
    while (i < plan->questions.size() && !plan->questions.at(i).shown)
        ++i; // questions not shown are not answered
    if (i >= plan->questions.size()) {
        // Done: the keypad hands in its sheet.
        if (!sn)
            ctx.emitActivityEvent("OnSubmittedAdvance", {k.number, Bool16(true)});
        VirtualBus *bus = &ctx.bus;
        sendResult(ctx, k, 1, sheet->name, sheet->answers(), 0, true, [bus, slot, sheet]() {
            sheet->handedIn = true;
            bus->touchKeypad(slot);
        });
        return;
    }
    const QString value = randomAnswer(ctx, plan->questions.at(i));
    changes += randomIn(ctx, 0, 4) == 0 ? 1 : 0; // now and then a keypad changes its mind
    ++done;
    sheet->values[i] = value;
    sheet->at[i] = t;
    k.lastAnswer = value;
    ctx.bus.touchKeypad(slot);
    const int number = plan->firstNumber + i;
    if (plan->progress) {
        const int seconds = int(t / 1000);
        if (sn)
            ctx.emitActivityEvent("OnExamProgressSN", {baseTagText, k.serialText(), number, done, changes, seconds});
        else
            ctx.emitActivityEvent("OnExamProgress", {baseTagText, k.number, number, done, changes, seconds});
    }
    if (plan->mode == 1) {
        if (sn)
            ctx.emitActivityEvent("OnSubmittedDataSN", {baseTagText, k.serialText(), number, value, double(t) / 1000.0});
        else
            ctx.emitActivityEvent("OnOneQustionResult", {baseTagText, k.number, number, value, double(t) / 1000.0});
    }
    const bool last = i + 1 >= plan->questions.size();
    const qint64 pause = last ? randomIn(ctx, 200, 600) : randomIn(ctx, 150, 600);
    scheduleInActivity(ctx, pause, [slot, plan, i, done, changes](CallContext &next) {
        examStep(next, slot, plan, i + 1, done, changes);
    });
}

void examStart(CallContext &ctx)
{
    ctx.startActivity();
    const int mode = ctx.intProperty("ExamMode");
    const QString name = ctx.textProperty("ExamName");
    ctx.base.examName = name;
    const qint64 now = ctx.now();
    for (Keypad *k : ctx.answeringKeypads()) {
        auto plan = std::make_shared<ExamPlan>();
        plan->mode = mode;
        plan->progress = ctx.intProperty("ReportProgress", 1) == 1;
        plan->firstNumber = mode == 6 ? ctx.intProperty("NumberBegin", 1) : 1;
        plan->questions = examQuestions(ctx, *k);
        if (k->exam && !k->exam->handedIn && k->exam->stop == 0)
            k->exam->stop = now; // an examination still running on it ends
        // A keypad holding the answers of an earlier examination clears its counter first.
        if (k->exam)
            ctx.emitActivityEvent("OnClearCounter", {k->number}, randomIn(ctx, 10, 60));
        auto sheet = std::make_shared<ExamSheet>();
        sheet->start = now;
        sheet->name = name;
        sheet->firstNumber = plan->firstNumber;
        sheet->values = QStringList(plan->questions.size(), QString());
        sheet->at = QList<qint64>(plan->questions.size(), -1);
        k->exam = sheet;
        const int slot = k->slot;
        scheduleInActivity(ctx, randomIn(ctx, 100, 500) + randomIn(ctx, 150, 600),
                           [slot, plan](CallContext &next) { examStep(next, slot, plan, 0, 0, 0); });
    }
}

// Ends the answering on this base station's keypads; returns those that had
// not handed in yet.
QList<Keypad *> endAnswering(CallContext &ctx)
{
    const qint64 now = ctx.now();
    QList<Keypad *> working;
    for (Keypad &k : ctx.hall().keypads()) {
        if (k.baseId != ctx.base.id || !k.exam || k.exam->stop != 0)
            continue;
        k.exam->stop = now;
        if (!k.exam->handedIn)
            working.append(&k);
    }
    return working;
}

void examStop(CallContext &ctx)
{
    ctx.stopActivity();
    const QList<Keypad *> working = endAnswering(ctx);
    // Mode 2 sends nothing at a stop; otherwise the keypads still working hand in now.
    if (ctx.intProperty("ExamMode") == 2)
        return;
    qint64 at = 0;
    VirtualBus *bus = &ctx.bus;
    for (Keypad *k : working) {
        if (!k->isOn(ctx.now()))
            continue;
        at += randomIn(ctx, 20, 60);
        std::shared_ptr<ExamSheet> sheet = k->exam;
        sendResult(ctx, *k, 1, sheet->name, sheet->answers(), at, false, [bus, sheet]() { sheet->handedIn = true; });
        Q_UNUSED(bus);
    }
}

void examQuit(CallContext &ctx)
{
    ctx.stopActivity();
    endAnswering(ctx);
    ctx.emitEvent("OnBaseCmdStatus", {tag(ctx), kCmdQuitExam, 0}, 20);
}

// Answers one keypad's result request after `delayMs` (the generation of the
// result requests decides whether it still goes out). A keypad without a
// sheet has nothing to upload (state 0); a missing one answers the same
// after the retries.
void answerResultRequest(CallContext &ctx, Keypad *k, int keyId, qint64 delayMs)
{
    const CallContext::Reach reach = ctx.reach(k);
    if (reach == CallContext::Reach::Elsewhere)
        return;
    const bool here = reach == CallContext::Reach::Here;
    const std::shared_ptr<ExamSheet> sheet = here ? k->exam : nullptr;
    const int state = sheet ? 1 : 0;
    const QStringList data = sheet ? sheet->answers() : QStringList();
    const QString name = sheet ? sheet->name : ctx.base.examName;
    const qint64 delay = here ? delayMs : delayMs + kRetryMs;
    if (ctx.isCrs2())
        ctx.emitInLane(Lane::Results, 0, "OnExamResultSN",
                       {k ? k->serialText() : QString(), state, name, data}, delay);
    else
        ctx.emitInLane(Lane::Results, 0, "OnExamResult", {keyId, state, name, data}, delay);
}

void examGetResult(CallContext &ctx)
{
    const int keyId = argInt(ctx, 0);
    answerResultRequest(ctx, ctx.hall().keypadNumbered(keyId), keyId, 40);
}

void examGetResults(CallContext &ctx)
{
    const std::optional<QList<int>> ids = parseIdList(argText(ctx, 0), 1, 65535, 500);
    if (!ids)
        return;
    // The keypads are asked one after the other; ExitExamResults ends the round.
    qint64 at = 0;
    for (int id : *ids) {
        at += randomIn(ctx, 40, 80);
        answerResultRequest(ctx, ctx.hall().keypadNumbered(id), id, at);
    }
}

void examExitResults(CallContext &ctx)
{
    ctx.base.bumpGeneration(ctx.classId, Lane::Results);
}

void examQuestionResult(CallContext &ctx, Keypad *k, const QString &serial)
{
    const std::optional<QList<int>> numbers = parseIdList(argText(ctx, 1), 0, 65535, 255);
    if (ctx.reach(k) != CallContext::Reach::Here || !k->exam || !numbers)
        return;
    const ExamSheet &sheet = *k->exam;
    qint64 at = 0;
    for (int number : *numbers) {
        const int i = number - sheet.firstNumber;
        if (i < 0 || i >= sheet.at.size() || sheet.at.at(i) < 0)
            continue; // nothing answered yet under that number
        at += randomIn(ctx, 20, 40);
        const double keyTime = double(sheet.at.at(i)) / 1000.0;
        if (serial.isEmpty())
            ctx.emitEvent("OnOneQustionResult", {tag(ctx), k->number, number, sheet.values.at(i), keyTime}, at);
        else
            ctx.emitEvent("OnSubmittedDataSN", {tag(ctx), serial, number, sheet.values.at(i), keyTime}, at);
    }
}

void examGetQuestionResult(CallContext &ctx)
{
    examQuestionResult(ctx, ctx.hall().keypadNumbered(argInt(ctx, 0)), QString());
}

void examGetQuestionResultSN(CallContext &ctx)
{
    const QString serial = argText(ctx, 0);
    examQuestionResult(ctx, ctx.hall().keypadBySerial(serial), serial);
}

void examSendCorrectAnswer(CallContext &ctx)
{
    ctx.base.correctAnswer = argText(ctx, 0);
    ctx.emitEvent("OnBaseCmdStatus", {tag(ctx), kCmdSendCorrectAnswer, 0}, 20);
}

// ---------------------------------------------------------------- homework

// What a keypad hands in for a homework: one answer per question it received.
QStringList homeworkAnswers(CallContext &ctx, const Keypad &k)
{
    const Table downloaded = k.table(Content::HomeworkQuestions);
    const Table answers = k.table(Content::HomeworkAnswers);
    const int count = downloaded.isEmpty() ? 10 : std::min<int>(int(downloaded.size()), 255);
    QStringList out;
    for (int i = 0; i < count; ++i) {
        Question q = questionFromRow(downloaded.value(i));
        adoptCorrect(q, answerIn(answers.value(i)));
        out.append(randomAnswer(ctx, q));
    }
    return out;
}

void homeworkStartReceive(CallContext &ctx)
{
    ctx.startActivity();
    const int homeworkId = ctx.intProperty("HomeworkID", 1);
    const int submitMode = ctx.intProperty("SubmitMode");
    // By name, the keypads hand in the homework of that name; otherwise the one they were given.
    const QString name = submitMode == 1 || !ctx.textProperty("HomeworkName").isEmpty()
                             ? ctx.textProperty("HomeworkName")
                             : QStringLiteral("HW%1").arg(homeworkId);
    const bool sn = ctx.isCrs2();
    qint64 at = 0;
    for (Keypad *k : ctx.answeringKeypads()) {
        at += randomIn(ctx, 100, 400);
        const QStringList answers = homeworkAnswers(ctx, *k);
        // The work counts once its hand-in is delivered.
        auto keep = [homeworkId, name, answers](Keypad &pad) { pad.homework.insert(homeworkId, HomeworkWork{name, answers}); };
        const QString shown = QStringLiteral("%1 (%2)").arg(name).arg(answers.size());
        if (sn)
            ctx.keypadAnswers(*k, "OnHomeworkResultSN", {k->serialText(), 1, name, answers}, at, shown, keep);
        else
            ctx.keypadAnswers(*k, "OnHomeworkResult", {k->number, 1, name, answers}, at, shown, keep);
    }
}

void homeworkStopReceive(CallContext &ctx)
{
    ctx.stopActivity();
}

void homeworkResult(CallContext &ctx, Keypad *k, const Value &who, bool bySerial)
{
    const CallContext::Reach reach = ctx.reach(k);
    if (reach == CallContext::Reach::Elsewhere)
        return;
    const int homeworkId = argInt(ctx, 1);
    const bool here = reach == CallContext::Reach::Here;
    const bool found = here && k->homework.contains(homeworkId);
    // A keypad without that homework has nothing to upload (state 0, no data).
    const HomeworkWork work = found ? k->homework.value(homeworkId) : HomeworkWork{};
    const qint64 delay = here ? 40 : 40 + kRetryMs;
    ctx.emitEvent(bySerial ? "OnHomeworkResultSN" : "OnHomeworkResult", {who, found ? 1 : 0, work.name, work.answers}, delay);
}

void homeworkGetResultByID(CallContext &ctx)
{
    const int keyId = argInt(ctx, 0);
    homeworkResult(ctx, ctx.hall().keypadNumbered(keyId), keyId, false);
}

void homeworkGetResultBySN(CallContext &ctx)
{
    const QString serial = argText(ctx, 0);
    homeworkResult(ctx, ctx.hall().keypadBySerial(serial), serial, true);
}

} // namespace

void registerExamHandlers(QHash<QString, CallHandler> &table)
{
    table.insert(QStringLiteral("Examination.Start"), examStart);
    table.insert(QStringLiteral("Examination.Stop"), examStop);
    table.insert(QStringLiteral("Examination.Quit"), examQuit);
    table.insert(QStringLiteral("Examination.GetExamResult"), examGetResult);
    table.insert(QStringLiteral("Examination.GetExamResults"), examGetResults);
    table.insert(QStringLiteral("Examination.ExitExamResults"), examExitResults);
    table.insert(QStringLiteral("Examination.GetExamQuestionResult"), examGetQuestionResult);
    table.insert(QStringLiteral("Examination.GetExamQuestionResultSN"), examGetQuestionResultSN);
    table.insert(QStringLiteral("Examination.SendCorrectAnswer"), examSendCorrectAnswer);
    table.insert(QStringLiteral("Homework.StartReceive"), homeworkStartReceive);
    table.insert(QStringLiteral("Homework.StopReceive"), homeworkStopReceive);
    table.insert(QStringLiteral("Homework.GetHomeworkResultByID"), homeworkGetResultByID);
    table.insert(QStringLiteral("Homework.GetHomeworkResultBySN"), homeworkGetResultBySN);
}

} // namespace sdk::sim
