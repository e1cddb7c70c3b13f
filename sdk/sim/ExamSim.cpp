// Examinations and homework on the virtual base station.
//
// Examination: at Start every demo keypad works through the questions at its
// own pace. Its answer sheet is planned at once and kept on the base station
// (answer times relative to the start), so result requests report exactly
// what the keypad has answered by then. Progress reports, per-question
// results (mode 1), the early hand-in and the final results follow as events;
// Stop and Quit end the answering, and at a Stop the keypads still working
// hand in what they have (except in mode 2).
//
// Homework: while collection runs (StartReceive) every demo keypad hands in
// its homework once; a result request asks one keypad for its work.

#include "sdk/sim/Handlers.h"

#include "sdk/IdList.h"
#include "sdk/SdkClasses.h"
#include "sdk/sim/BaseSimSupport.h"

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

const QString kSheetsKey = QStringLiteral("Examination.Sheets");
const QString kExamNameKey = QStringLiteral("Examination.Name");
const QString kFirstNumberKey = QStringLiteral("Examination.FirstNumber");
const QString kResultsGen = QStringLiteral("Examination.Results");
const QString kHomeworkKey = QStringLiteral("Homework.Work");

// Columns of an answer sheet row.
enum SheetColumn { ColKey, ColStart, ColStop, ColEnd, ColFirstAnswer };

Table tableSetting(const VirtualBase &base, const QString &key)
{
    const Value v = base.settings.value(key);
    const Table *t = std::get_if<Table>(&v);
    return t ? *t : Table();
}

QString tag(const CallContext &ctx)
{
    return QString::number(ctx.base.id);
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

// The questions of the examination as the keypads see them.
QList<Question> examQuestions(const CallContext &ctx)
{
    const int mode = ctx.intProperty("ExamMode");
    const Table downloaded = tableSetting(ctx.base, QStringLiteral("Download.Examination.Questions"));
    const Table answers = tableSetting(ctx.base, QStringLiteral("Download.Examination.Answers"));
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

// ---------------------------------------------------------------- answer sheets

struct Sheet {
    int keyId = 0;
    qint64 start = 0;
    qint64 stop = 0;   // when the answering ended (0: still running)
    qint64 end = 0;    // hand-in time, relative to the start
    QList<qint64> at;  // answer times relative to the start (-1: not shown)
    QStringList values;

    qint64 cut(qint64 now) const { return stop > 0 ? std::min(stop, now) : now; }
    bool handedIn(qint64 now) const { return start + end <= cut(now); }
    bool answered(int i, qint64 now) const { return at.value(i, -1) >= 0 && start + at.at(i) <= cut(now); }
    QStringList answersAt(qint64 now) const
    {
        QStringList out;
        for (int i = 0; i < values.size(); ++i)
            out.append(answered(i, now) ? values.at(i) : QString());
        return out;
    }
};

QStringList toRow(const Sheet &s)
{
    QStringList row{QString::number(s.keyId), QString::number(s.start), QString::number(s.stop), QString::number(s.end)};
    for (int i = 0; i < s.values.size(); ++i)
        row.append(QString::number(s.at.at(i)) + QLatin1Char('|') + s.values.at(i));
    return row;
}

Sheet fromRow(const QStringList &row)
{
    Sheet s;
    s.keyId = row.value(ColKey).toInt();
    s.start = row.value(ColStart).toLongLong();
    s.stop = row.value(ColStop).toLongLong();
    s.end = row.value(ColEnd).toLongLong();
    for (qsizetype i = ColFirstAnswer; i < row.size(); ++i) {
        const QString &cell = row.at(i);
        const qsizetype bar = cell.indexOf(QLatin1Char('|'));
        s.at.append(cell.left(bar).toLongLong());
        s.values.append(cell.mid(bar + 1));
    }
    return s;
}

QList<Sheet> sheets(const VirtualBase &base)
{
    QList<Sheet> out;
    for (const QStringList &row : tableSetting(base, kSheetsKey))
        out.append(fromRow(row));
    return out;
}

void storeSheets(VirtualBase &base, const QList<Sheet> &list)
{
    Table t;
    for (const Sheet &s : list)
        t.append(toRow(s));
    base.settings.insert(kSheetsKey, t);
}

std::optional<Sheet> sheetOf(const VirtualBase &base, int keyId)
{
    for (const Sheet &s : sheets(base))
        if (s.keyId == keyId)
            return s;
    return std::nullopt;
}

// Sends a keypad's results in the keypad-number or the serial-number form.
void sendResult(CallContext &ctx, int keyId, int uploadState, const QStringList &data, qint64 delayMs,
                bool activity = false)
{
    const QString name = textSetting(ctx.base, kExamNameKey);
    const bool sn = isCrs2(ctx);
    const Values values = sn ? Values{activitySerial(keyId), uploadState, name, data}
                             : Values{keyId, uploadState, name, data};
    const char *event = sn ? "OnExamResultSN" : "OnExamResult";
    if (activity)
        ctx.emitActivityEvent(event, values, delayMs);
    else
        ctx.emitEvent(event, values, delayMs);
}

// Ends the answering: the sheets keep what was answered until now.
QList<Sheet> endAnswering(CallContext &ctx)
{
    const qint64 now = virtualNow(ctx.bus);
    QList<Sheet> list = sheets(ctx.base);
    for (Sheet &s : list)
        if (s.stop == 0)
            s.stop = now;
    storeSheets(ctx.base, list);
    return list;
}

// ---------------------------------------------------------------- examination

void examStart(CallContext &ctx)
{
    ctx.beginActivity();
    if (!firstBase(ctx))
        return;
    const QList<int> keys = ctx.demoKeypads();
    const int mode = ctx.intProperty("ExamMode");
    const bool progress = ctx.intProperty("ReportProgress", 1) == 1;
    const bool perQuestion = mode == 1;
    const int firstNumber = mode == 6 ? ctx.intProperty("NumberBegin", 1) : 1;
    const QList<Question> questions = examQuestions(ctx);
    const bool sn = isCrs2(ctx);
    const qint64 now = virtualNow(ctx.bus);
    const QString baseTag = tag(ctx);
    ctx.base.settings.insert(kExamNameKey, ctx.textProperty("ExamName"));
    ctx.base.settings.insert(kFirstNumberKey, firstNumber);

    QList<Sheet> list;
    for (int key : keys) {
        Sheet s;
        s.keyId = key;
        s.start = now;
        qint64 t = randomIn(ctx, 100, 500);
        int done = 0;
        int changes = 0;
        for (int i = 0; i < questions.size(); ++i) {
            const Question &q = questions.at(i);
            if (!q.shown) {
                s.at.append(-1);
                s.values.append(QString());
                continue;
            }
            t += randomIn(ctx, 150, 600);
            const QString value = randomAnswer(ctx, q);
            changes += randomIn(ctx, 0, 4) == 0 ? 1 : 0; // now and then a keypad changes its mind
            ++done;
            s.at.append(t);
            s.values.append(value);
            const int number = firstNumber + i;
            if (progress) {
                const int seconds = int(t / 1000);
                if (sn)
                    ctx.emitActivityEvent("OnExamProgressSN", {baseTag, activitySerial(key), number, done, changes, seconds}, t);
                else
                    ctx.emitActivityEvent("OnExamProgress", {baseTag, key, number, done, changes, seconds}, t);
            }
            if (perQuestion) {
                if (sn)
                    ctx.emitActivityEvent("OnSubmittedDataSN", {baseTag, activitySerial(key), number, value, double(t) / 1000.0}, t);
                else
                    ctx.emitActivityEvent("OnOneQustionResult", {baseTag, key, number, value, double(t) / 1000.0}, t);
            }
        }
        // The keypad hands in its sheet when done.
        t += randomIn(ctx, 200, 600);
        s.end = t;
        if (!sn)
            ctx.emitActivityEvent("OnSubmittedAdvance", {key, Bool16(true)}, t);
        sendResult(ctx, key, 1, s.values, t, true);
        list.append(s);
    }
    storeSheets(ctx.base, list);
}

void examStop(CallContext &ctx)
{
    ctx.beginActivity();
    if (!firstBase(ctx))
        return;
    const qint64 now = virtualNow(ctx.bus);
    const QList<Sheet> before = sheets(ctx.base);
    const QList<Sheet> after = endAnswering(ctx);
    // Mode 2 sends nothing at a stop; otherwise the keypads still working hand in now.
    if (ctx.intProperty("ExamMode") == 2)
        return;
    qint64 at = 0;
    for (int i = 0; i < before.size(); ++i) {
        if (before.at(i).stop != 0 || before.at(i).handedIn(now))
            continue;
        at += randomIn(ctx, 20, 60);
        sendResult(ctx, after.at(i).keyId, 1, after.at(i).answersAt(now), at, true);
    }
}

void examQuit(CallContext &ctx)
{
    ctx.beginActivity();
    if (!firstBase(ctx))
        return;
    endAnswering(ctx);
    ctx.emitEvent("OnBaseCmdStatus", {tag(ctx), kCmdQuitExam, 0}, 20);
}

// Answers one keypad's result request after `delayMs` (the generation of the
// result requests decides whether it still goes out).
void answerResultRequest(CallContext &ctx, int keyId, qint64 delayMs, int generation)
{
    const qint64 now = virtualNow(ctx.bus);
    const std::optional<Sheet> sheet = sheetOf(ctx.base, keyId);
    const bool present = ctx.bus.hasKeypad(keyId);
    // A keypad without a sheet has nothing to upload (state 0); one that is not there answers the same after the retries.
    const int state = sheet ? 1 : 0;
    const QStringList data = sheet ? sheet->answersAt(now) : QStringList();
    const qint64 delay = present || sheet ? delayMs : delayMs + kRetryMs;
    const QString name = textSetting(ctx.base, kExamNameKey);
    if (isCrs2(ctx))
        emitWhile(ctx.bus, ctx.session, ctx.base.id, ctx.classId, "OnExamResultSN",
                  {activitySerial(keyId), state, name, data}, delay, kResultsGen, generation);
    else
        emitWhile(ctx.bus, ctx.session, ctx.base.id, ctx.classId, "OnExamResult", {keyId, state, name, data}, delay,
                  kResultsGen, generation);
}

void examGetResult(CallContext &ctx)
{
    if (!firstBase(ctx))
        return;
    const int generation = intSetting(ctx.base, QStringLiteral("Gen.") + kResultsGen, 0);
    answerResultRequest(ctx, argInt(ctx, 0), 40, generation);
}

void examGetResults(CallContext &ctx)
{
    if (!firstBase(ctx))
        return;
    const std::optional<QList<int>> ids = parseIdList(argText(ctx, 0), 1, 65535, 500);
    if (!ids)
        return;
    // The keypads are asked one after the other; ExitExamResults ends the round.
    const int generation = intSetting(ctx.base, QStringLiteral("Gen.") + kResultsGen, 0);
    qint64 at = 0;
    for (int id : *ids) {
        at += randomIn(ctx, 40, 80);
        answerResultRequest(ctx, id, at, generation);
    }
}

void examExitResults(CallContext &ctx)
{
    bumpGeneration(ctx.base, kResultsGen);
}

void examQuestionResult(CallContext &ctx, int keyId, const QString &serial)
{
    const std::optional<Sheet> sheet = sheetOf(ctx.base, keyId);
    const std::optional<QList<int>> numbers = parseIdList(argText(ctx, 1), 0, 65535, 255);
    if (!sheet || !numbers)
        return;
    const qint64 now = virtualNow(ctx.bus);
    const int first = intSetting(ctx.base, kFirstNumberKey, 1);
    qint64 at = 0;
    for (int number : *numbers) {
        const int i = number - first;
        if (!sheet->answered(i, now))
            continue; // nothing answered yet under that number
        at += randomIn(ctx, 20, 40);
        const double keyTime = double(sheet->at.at(i)) / 1000.0;
        if (serial.isEmpty())
            ctx.emitEvent("OnOneQustionResult", {tag(ctx), keyId, number, sheet->values.at(i), keyTime}, at);
        else
            ctx.emitEvent("OnSubmittedDataSN", {tag(ctx), serial, number, sheet->values.at(i), keyTime}, at);
    }
}

void examGetQuestionResult(CallContext &ctx)
{
    if (firstBase(ctx))
        examQuestionResult(ctx, argInt(ctx, 0), QString());
}

void examGetQuestionResultSN(CallContext &ctx)
{
    if (firstBase(ctx)) {
        const QString serial = argText(ctx, 0);
        examQuestionResult(ctx, keypadOfActivitySerial(serial), serial);
    }
}

void examSendCorrectAnswer(CallContext &ctx)
{
    ctx.base.settings.insert(QStringLiteral("Examination.CorrectAnswer"), argText(ctx, 0));
    ctx.emitEvent("OnBaseCmdStatus", {tag(ctx), kCmdSendCorrectAnswer, 0}, 20);
}

// ---------------------------------------------------------------- homework

// What a keypad hands in for a homework: one answer per question.
QStringList homeworkAnswers(CallContext &ctx)
{
    const Table downloaded = tableSetting(ctx.base, QStringLiteral("Download.Homework.Questions"));
    const Table answers = tableSetting(ctx.base, QStringLiteral("Download.Homework.Answers"));
    const int count = downloaded.isEmpty() ? 10 : std::min<int>(int(downloaded.size()), 255);
    QStringList out;
    for (int i = 0; i < count; ++i) {
        Question q = questionFromRow(downloaded.value(i));
        adoptCorrect(q, answerIn(answers.value(i)));
        out.append(randomAnswer(ctx, q));
    }
    return out;
}

// Handed-in homework: rows of keypad, homework number, name, answers...
void keepHomework(VirtualBase &base, int keyId, int homeworkId, const QString &name, const QStringList &answers)
{
    Table work = tableSetting(base, kHomeworkKey);
    work.removeIf([&](const QStringList &row) {
        return row.value(0).toInt() == keyId && row.value(1).toInt() == homeworkId;
    });
    work.append(QStringList{QString::number(keyId), QString::number(homeworkId), name} + answers);
    base.settings.insert(kHomeworkKey, work);
}

void homeworkStartReceive(CallContext &ctx)
{
    ctx.beginActivity();
    if (!firstBase(ctx))
        return;
    const int homeworkId = ctx.intProperty("HomeworkID", 1);
    const int submitMode = ctx.intProperty("SubmitMode");
    // By name, the keypads hand in the homework of that name; otherwise the one they were given.
    const QString name = submitMode == 1 || !ctx.textProperty("HomeworkName").isEmpty()
                             ? ctx.textProperty("HomeworkName")
                             : QStringLiteral("HW%1").arg(homeworkId);
    const bool sn = isCrs2(ctx);
    qint64 at = 0;
    for (int key : ctx.demoKeypads()) {
        at += randomIn(ctx, 100, 400);
        const QStringList answers = homeworkAnswers(ctx);
        keepHomework(ctx.base, key, homeworkId, name, answers);
        if (sn)
            ctx.emitActivityEvent("OnHomeworkResultSN", {activitySerial(key), 1, name, answers}, at);
        else
            ctx.emitActivityEvent("OnHomeworkResult", {key, 1, name, answers}, at);
    }
}

void homeworkStopReceive(CallContext &ctx)
{
    ctx.beginActivity();
}

void homeworkResult(CallContext &ctx, int keyId, const QString &serial)
{
    const int homeworkId = argInt(ctx, 1);
    QStringList found;
    for (const QStringList &row : tableSetting(ctx.base, kHomeworkKey))
        if (row.value(0).toInt() == keyId && row.value(1).toInt() == homeworkId)
            found = row;
    // A keypad without that homework has nothing to upload (state 0, no data).
    const int state = found.isEmpty() ? 0 : 1;
    const QString name = found.value(2);
    const QStringList answers = found.mid(3);
    const qint64 delay = keyId > 0 && ctx.bus.hasKeypad(keyId) ? 40 : 40 + kRetryMs;
    if (serial.isEmpty())
        ctx.emitEvent("OnHomeworkResult", {keyId, state, name, answers}, delay);
    else
        ctx.emitEvent("OnHomeworkResultSN", {serial, state, name, answers}, delay);
}

void homeworkGetResultByID(CallContext &ctx)
{
    if (firstBase(ctx))
        homeworkResult(ctx, argInt(ctx, 0), QString());
}

void homeworkGetResultBySN(CallContext &ctx)
{
    if (firstBase(ctx)) {
        const QString serial = argText(ctx, 0);
        homeworkResult(ctx, keypadOfActivitySerial(serial), serial);
    }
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
