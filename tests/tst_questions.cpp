// Quick questions: choice, true/false, ordering, number, fill-in and buzz-in
// pages, their Start and Stop branches, event reports, statistics and the
// virtual base station's demo answers.
#include "support/AppFixture.h"

#include "activities/TChoicePage.h"
#include "activities/TClozePage.h"
#include "activities/TNumberPage.h"
#include "activities/TRushAnswerPage.h"
#include "activities/TSequencePage.h"
#include "activities/TTrueFalsePage.h"
#include "activities/uFKeypadResponse.h"
#include "app/Controls.h"
#include "base/TConnectBasePage.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTableWidget>

#include <functional>

using Action = std::function<void()>;
using Check = std::function<bool(const QString &value)>;
// Registering both std::function aliases as metatypes lets QTest::addColumn and QFETCH carry whole
// setup steps and value checks as data columns, so each row brings its own lambda instead of a
// code branch in the test.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Check)

namespace {

// The values are tab indices of pgcAppDemo and go straight to setCurrentIndex; if the question
// pages in that control move, every row that uses these names opens the wrong page.
enum Page { kChoice = 3, kJudge = 4, kSequence = 5, kNumber = 6, kCloze = 7, kRush = 8 };

// Returns the first descendant of pgcAppDemo with type T; qFatal ends the whole test run rather
// than one row, because without the page every later member access in the row would dereference
// null.
template<typename T>
T *page()
{
    auto *p = frmMain->pgcAppDemo->findChild<T *>();
    if (!p)
        qFatal("page not built");
    return p;
}

// Looks up by object name and type together, so a renamed control in the form or a wrong type in a
// data row stops the run with the name printed.
template<typename T>
T *control(const char *name)
{
    auto *w = frmMain->pgcAppDemo->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("control %s not found", name);
    return w;
}

// Runs the action between clearing the journal and reading it back, so the list holds only the
// calls that action made; callers compare it with QCOMPARE or contains, so order and count of
// calls matter to the exact comparisons.
QStringList journalAfter(const Action &action)
{
    frmMain->baseConnection->ClearJournal();
    action();
    return frmMain->baseConnection->Journal();
}

// Shows the page before clicking because Start and Stop act on whichever page is current; QVERIFY
// returns only from this helper, so a disabled button records a failure while the calling test
// carries on.
void click(int pageIndex, QPushButton *button)
{
    frmMain->pgcAppDemo->setCurrentIndex(pageIndex);
    QVERIFY(button->isEnabled());
    button->click();
}

// Reads the statistics grid through its model rather than the view; eventReports uses column 1 as
// the answer value and column 2 as the time, with the row matching the keypad number.
QString cell(int row, int column)
{
    const QAbstractItemModel *m = frmKeypadResponse->sgKeyPadValue->model();
    return m->index(row, column).data().toString();
}

// A keypad answer read back from its report line.
struct Reported {
    // Holds the first capture, taken from the field named by idField.
    QString keypad; // keypad number or serial number
    QString value;
    // Parsed from KeyTime after the separator is mapped to a point; demoAnswers checks these
    // values increase line by line.
    double time = 0;
    // Empty unless the line has extra fields, such as ",KeyStatusAndQuestionID=9" on
    // question-number ordering reports.
    QString rest; // fields after KeyTime
};

// Only lines with the given prefix and BaseTag=1 are kept; other events and base tags are skipped
// silently. KeyValue is greedy, so a value holding commas still ends at the last ",KeyTime=".
// Example: "Choice_KeyStatus:BaseTag=1,KeyID=4,KeyValue=B,KeyTime=2.5" yields keypad "4", value
// "B", time 2.5 and empty rest.
QList<Reported> reported(const QStringList &lines, const QString &prefix, const QString &idField = QStringLiteral("KeyID"))
{
    const QRegularExpression re(QStringLiteral("^") + QRegularExpression::escape(prefix) + QStringLiteral("BaseTag=1,")
                                + idField + QStringLiteral("=([^,]+),KeyValue=(.*),KeyTime=([^,]+)(.*)$"));
    QList<Reported> out;
    for (const QString &line : lines) {
        const auto m = re.match(line);
        if (!m.hasMatch())
            continue;
        QString time = m.captured(3);
        time.replace(QLocale::system().decimalPoint(), QStringLiteral("."));
        out.append({m.captured(1), m.captured(2), time.toDouble(), m.captured(4)});
    }
    return out;
}

// Compares each character with every later one, so an empty or one-character string counts as
// distinct. Example: for "ABA", 'A' at index 0 is found again at index 2, giving false.
bool distinctChars(const QString &s)
{
    for (int i = 0; i < s.size(); ++i)
        if (s.indexOf(s[i], i + 1) >= 0)
            return false;
    return true;
}

// The pattern is wrapped in ^(?:...)$ so the whole value must match even when the pattern holds
// alternatives; with distinct set, a repeated character fails even if the pattern allows it.
Check matches(const QString &pattern, bool distinct = false)
{
    return [=](const QString &v) {
        return QRegularExpression(QStringLiteral("^(?:") + pattern + QStringLiteral(")$")).match(v).hasMatch()
               && (!distinct || distinctChars(v));
    };
}

// Decimal places are the characters after the first "."; a negative decimals accepts zero to two
// places, otherwise the count must be exact. The bounds are widened by 1e-9 to absorb rounding.
// Example: numberBetween(1.5, 3, 2) accepts "2.75", rejects "2.7" (one place) and "3.01" (above
// 3).
Check numberBetween(double lo, double hi, int decimals)
{
    return [=](const QString &v) {
        const int dot = int(v.indexOf(QLatin1Char('.')));
        const int places = dot < 0 ? 0 : int(v.size()) - dot - 1;
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok && (decimals < 0 ? places <= 2 : places == decimals) && d >= lo - 1e-9 && d <= hi + 1e-9;
    };
}

// The language pack's two further numbering items of the ordering page.
void offerAllOrderNumberings()
{
    // The combo box starts with the form's two items; the new ones land at indices 2 and 3, which
    // orderNumberingControls and the ordering demo rows choose.
    auto *box = page<TSequencePage>()->cbbOrderShowModel;
    // The count guard makes a second call add nothing, so a row may call this whatever ran before
    // it in the same fixture.
    if (box->count() == 2)
        box->addItems({QStringLiteral("2-屏蔽键值"), QStringLiteral("3-带问题ID")});
}

} // namespace

// Each private slot runs as a test; a slot with a _data partner runs once per row of its table,
// and every run builds a fresh AppFixture so no state passes between rows.
class TestQuestions : public QObject {
    Q_OBJECT
private slots:
    void ranges_data();
    void ranges();
    void startWithDefaults_data();
    void startWithDefaults();
    void startCopiesChangedControls_data();
    void startCopiesChangedControls();
    void startStateComesFromSdk();
    void stopCopiesAnswerSettings_data();
    void stopCopiesAnswerSettings();
    void orderNumberingControls();
    void numberModeControls();
    void showResult_data();
    void showResult();
    void eventReports_data();
    void eventReports();
    void demoAnswers_data();
    void demoAnswers();
    void demoAnswersBySerialNumber();
    void stopDropsPendingAnswers();
};

void TestQuestions::ranges_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("min"); // -1: an edit, `max` is its length limit
    QTest::addColumn<int>("max");
    QTest::newRow("choice options") << "speChoiceOptions" << 1 << 10;
    QTest::newRow("choice selectable") << "speChoices" << 1 << 10;
    QTest::newRow("order options") << "speOrderOptions" << 1 << 10;
    QTest::newRow("order selectable") << "speOrderChoices" << 1 << 10;
    QTest::newRow("question number") << "speOrderQuestionID" << 0 << 255;
    QTest::newRow("decimal places") << "speNumberDecimal" << 0 << 7;
    QTest::newRow("default value") << "speNumberDefault" << 0 << 100;
    QTest::newRow("fill-in length") << "speClozeMaxLength" << 1 << 16;
    // All six answer edits share the 16-character limit; each gets its own row named after the
    // edit, with -1 selecting the edit branch of ranges.
    for (const char *edit : {"edtChoiceAnswer", "edtTrueFalseAnswer", "edtOrderAnswer", "edtOrderForbitKeyValue",
                             "edtNumberAnswer", "edtClozeAnswer"})
        QTest::newRow(edit) << edit << -1 << 16;
}

void TestQuestions::ranges()
{
    QFETCH(QString, name);
    QFETCH(int, min);
    QFETCH(int, max);
    AppFixture app;
    app.create();
    // Edit rows check only maxLength and return, since a line edit has no minimum or maximum
    // value.
    if (min < 0) {
        QCOMPARE(control<QLineEdit>(qPrintable(name))->maxLength(), max);
        return;
    }
    auto *spin = control<TSpinEdit>(qPrintable(name));
    QCOMPARE(spin->minimum(), min);
    QCOMPARE(spin->maximum(), max);
}

// Each row gives the full journal a Start makes on an untouched page: the settings copied in
// order, then the Start call; the log line reports state 0.
void TestQuestions::startWithDefaults_data()
{
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<QStringList>("journal");
    QTest::addColumn<QString>("line");
    QTest::newRow("choice") << int(kChoice)
                            << QStringList{"choices.OptionsMode=0", "choices.ModifyMode=1", "choices.SecrecyMode=0",
                                           "choices.LessEnabled=0", "choices.Options=4", "choices.OptionalN=1",
                                           "choices.StartMode=1", "choices.Start()"}
                            << "Choices: StartState= 0    Start Success!";
    QTest::newRow("true/false") << int(kJudge)
                                << QStringList{"trueFalse.Mode=1", "trueFalse.ModifyMode=1", "trueFalse.SecrecyMode=0",
                                               "trueFalse.StartMode=1", "trueFalse.Start()"}
                                << "TrueFalse: StartState= 0    Start Success!";
    // The ordering page sends its blocked keys quoted and empty and question number 1 even with
    // the default numbering, where those controls are disabled and hidden.
    QTest::newRow("ordering") << int(kSequence)
                              << QStringList{"sequence.OptionsMode=0", "sequence.ModifyMode=1", "sequence.SecrecyMode=0",
                                             "sequence.LessEnabled=0", "sequence.OptionalN=4", "sequence.OptionalCount=4",
                                             "sequence.StartMode=1", "sequence.ForbitKeyValue=\"\"", "sequence.QuestionID=1",
                                             "sequence.Start()"}
                              << "Sequence: StartState= 0    Start Success!";
    // Mode 0 still sends the limits of the disabled controls.
    QTest::newRow("number") << int(kNumber)
                            << QStringList{"Number.Mode=0", "Number.ModifyMode=1", "Number.SecrecyMode=0", "Number.StartMode=1",
                                           "Number.Min=0", "Number.Max=100", "Number.Decimal=0", "Number.Default=0",
                                           "Number.Start()"}
                            << "Number: StartState= 0    Start Success!";
    QTest::newRow("fill-in") << int(kCloze)
                             << QStringList{"Cloze.ClozeType=0", "Cloze.MaxLength=16", "Cloze.ModifyMode=1",
                                            "Cloze.SecrecyMode=0", "Cloze.StartMode=1", "Cloze.Start()"}
                             << "Cloze: StartState= 0    Start Success!";
    // The buzz-in page copies only its mode and the start mode before starting.
    QTest::newRow("buzz-in") << int(kRush) << QStringList{"rushAnswer.Mode=0", "rushAnswer.StartMode=1", "rushAnswer.Start()"}
                             << "RushAnswer: StartState= 0    Start Success!";
}

// Compares the whole journal, so an added, dropped or reordered call fails the row; the last log
// text must be the success line and the fixture must have collected no messages.
void TestQuestions::startWithDefaults()
{
    QFETCH(int, pageIndex);
    QFETCH(QStringList, journal);
    QFETCH(QString, line);
    AppFixture app;
    app.create();
    frmMain->pgcAppDemo->setCurrentIndex(pageIndex);
    QCOMPARE(journalAfter([] { frmMain->btnStart->click(); }), journal);
    QCOMPARE(app.logTexts().last(), line);
    QVERIFY(app.takeMessages().isEmpty());
}

// Rows list only the lines a change must produce; the others may appear in any order alongside
// them.
void TestQuestions::startCopiesChangedControls_data()
{
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<Action>("setUp");
    QTest::addColumn<QStringList>("expected");

    // The default first item sends Mode=1, so combo index and sent mode differ by one here: index
    // 1 gives Mode=2.
    QTest::newRow("true/false second item is mode 2")
        << int(kJudge) << Action([] { AppFixture::choose(page<TTrueFalsePage>()->cbbTrueFalseMode, 1); })
        << QStringList{"trueFalse.Mode=2"};
    // On the choice page the combo indices are sent as they are: show model item 1 gives
    // OptionsMode=1, submit model item 1 gives LessEnabled=1, and start mode item 2 gives
    // StartMode=2.
    QTest::newRow("choice settings and start mode")
        << int(kChoice) << Action([] {
               auto *p = page<TChoicePage>();
               AppFixture::choose(p->cbbChoiceShowModel, 1);
               AppFixture::choose(p->cbbChoiceModifyModel, 0);
               AppFixture::choose(p->cbbChoiceSecrecyModel, 1);
               AppFixture::choose(p->cbbChoiceSubmitModel, 1);
               p->speChoiceOptions->setValue(6);
               p->speChoices->setValue(3);
               AppFixture::choose(frmMain->cbbStartMode, 2);
           })
        << QStringList{"choices.OptionsMode=1", "choices.ModifyMode=0", "choices.SecrecyMode=1", "choices.LessEnabled=1",
                       "choices.Options=6", "choices.OptionalN=3", "choices.StartMode=2"};
    // Copied at every Start, also while the field is disabled and the number hidden.
    QTest::newRow("disabled blocked keys, hidden question number")
        << int(kSequence) << Action([] {
               auto *p = page<TSequencePage>();
               QVERIFY(!p->edtOrderForbitKeyValue->isEnabled());
               QVERIFY(p->speOrderQuestionID->isHidden());
               p->edtOrderForbitKeyValue->setText(QStringLiteral("AB"));
               p->speOrderQuestionID->setValue(7);
               AppFixture::choose(p->cbbOrderSubmitModel, 2);
           })
        << QStringList{"sequence.LessEnabled=2", "sequence.ForbitKeyValue=\"AB\"", "sequence.QuestionID=7"};
    // Text that does not convert is sent as 0, while the untouched maximum keeps its 100.
    QTest::newRow("score limit of letters is 0")
        << int(kNumber) << Action([] { page<TNumberPage>()->edtNumberMin->setText(QStringLiteral("abc")); })
        << QStringList{"Number.Min=0", "Number.Max=100"};
    // The limits are typed with the system locale's separator and with spaces round them; " 99,25
    // " under a comma locale is still sent as 99.25, written with a point in the journal.
    QTest::newRow("score limits with the locale's separator")
        << int(kNumber) << Action([] {
               auto *p = page<TNumberPage>();
               const QString point = QLocale::system().decimalPoint();
               p->edtNumberMin->setText(QStringLiteral("12") + point + QStringLiteral("5"));
               p->edtNumberMax->setText(QStringLiteral(" 99") + point + QStringLiteral("25 "));
               AppFixture::choose(p->cbbNumberMode, 2);
               p->speNumberDecimal->setValue(2);
           })
        << QStringList{"Number.Mode=2", "Number.Min=12.5", "Number.Max=99.25", "Number.Decimal=2"};
    // Mode item 1 sends Mode=1 and the spin edit's default as a whole number.
    QTest::newRow("whole-number score default")
        << int(kNumber) << Action([] {
               auto *p = page<TNumberPage>();
               AppFixture::choose(p->cbbNumberMode, 1);
               p->speNumberDefault->setValue(60);
           })
        << QStringList{"Number.Mode=1", "Number.Default=60"};
    // Type item 1 sends ClozeType=1 and the length as set, 5 instead of the default 16.
    QTest::newRow("fill-in digits, short")
        << int(kCloze) << Action([] {
               auto *p = page<TClozePage>();
               AppFixture::choose(p->cbbClozeType, 1);
               p->speClozeMaxLength->setValue(5);
           })
        << QStringList{"Cloze.ClozeType=1", "Cloze.MaxLength=5"};
    // Mode item 1 of the buzz-in page sends Mode=1, the key game checked by the demoAnswers row of
    // that name.
    QTest::newRow("key game") << int(kRush) << Action([] { AppFixture::choose(page<TRushAnswerPage>()->cbbRushAnswerMode, 1); })
                              << QStringList{"rushAnswer.Mode=1"};
}

void TestQuestions::startCopiesChangedControls()
{
    QFETCH(int, pageIndex);
    QFETCH(Action, setUp);
    QFETCH(QStringList, expected);
    AppFixture app;
    app.create();
    frmMain->pgcAppDemo->setCurrentIndex(pageIndex);
    setUp();
    const QStringList journal = journalAfter([] { frmMain->btnStart->click(); });
    // The failure text prints the missing line and the whole journal, so a wrong value can be seen
    // next to what was sent.
    for (const QString &line : expected)
        QVERIFY2(journal.contains(line), qPrintable(line + QStringLiteral(" not in:\n") + journal.join('\n')));
}

// OverrideResult makes the base connection return the given text for the named call; the log then
// reports that value and a failure instead of state 0.
void TestQuestions::startStateComesFromSdk()
{
    AppFixture app;
    app.create();
    // A negative start state gives the failure line with the number kept as returned.
    frmMain->baseConnection->OverrideResult(QStringLiteral("Number.Start"), QStringLiteral("-3"));
    click(kNumber, frmMain->btnStart);
    QCOMPARE(app.logTexts().last(), QStringLiteral("Number: StartState= -3    Start Failure"));
    // A nonzero stop state is a failure too; the spacing after "StopState=" differs from the Start
    // line and is matched exactly.
    frmMain->baseConnection->OverrideResult(QStringLiteral("rushAnswer.Stop"), QStringLiteral("1"));
    click(kRush, frmMain->btnStop);
    QCOMPARE(app.logTexts().last(), QStringLiteral("RushAnswer: StopState=1    Stop Failure"));
}

// An empty prompt name marks the buzz-in row, which has no prompt mode or answer to copy and sends
// only Stop.
void TestQuestions::stopCopiesAnswerSettings_data()
{
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("promptItem");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("answerText");
    QTest::addColumn<QStringList>("journal");
    QTest::addColumn<QString>("line");
    QTest::newRow("choice") << int(kChoice) << "cbbChoicePromptMode" << 2 << "edtChoiceAnswer" << "AC"
                            << QStringList{"choices.PromptMode=2", "choices.CorrectAnswer=\"AC\"", "choices.Stop()"}
                            << "choices: StopState=0    Stop Success!";
    QTest::newRow("true/false, empty answer")
        << int(kJudge) << "cbbTrueFalsePromptMode" << 1 << "edtTrueFalseAnswer" << ""
        << QStringList{"trueFalse.PromptMode=1", "trueFalse.CorrectAnswer=\"\"", "trueFalse.Stop()"}
        << "TrueFalse: StopState=0    Stop Success!";
    QTest::newRow("ordering") << int(kSequence) << "cbbOrderPromptMode" << 0 << "edtOrderAnswer" << "DCBA"
                              << QStringList{"sequence.PromptMode=0", "sequence.CorrectAnswer=\"DCBA\"", "sequence.Stop()"}
                              << "Sequence: StopState= 0    Stop Success!";
    // The answer goes out exactly as typed, leading space included, not parsed as a number.
    QTest::newRow("number, answer as typed")
        << int(kNumber) << "cbbNumberPromptMode" << 2 << "edtNumberAnswer" << " 12.5"
        << QStringList{"Number.PromptMode=2", "Number.CorrectAnswer=\" 12.5\"", "Number.Stop()"}
        << "Number: StopState= 0    Stop Success!";
    QTest::newRow("fill-in") << int(kCloze) << "cbbClozePromptMode" << 1 << "edtClozeAnswer" << "ABC"
                             << QStringList{"Cloze.PromptMode=1", "Cloze.CorrectAnswer=\"ABC\"", "Cloze.Stop()"}
                             << "Cloze: StopState=0    Stop Success!";
    // Empty names skip the control lookups in stopCopiesAnswerSettings, which would otherwise stop
    // the run with qFatal.
    QTest::newRow("buzz-in stops alone") << int(kRush) << "" << 0 << "" << "" << QStringList{"rushAnswer.Stop()"}
                                         << "RushAnswer: StopState=0    Stop Success!";
}

// Start is clicked before the answer settings change, so a pass shows they are read at Stop and
// not kept from Start.
void TestQuestions::stopCopiesAnswerSettings()
{
    QFETCH(int, pageIndex);
    QFETCH(QString, prompt);
    QFETCH(int, promptItem);
    QFETCH(QString, answer);
    QFETCH(QString, answerText);
    QFETCH(QStringList, journal);
    QFETCH(QString, line);
    AppFixture app;
    app.create();
    frmMain->pgcAppDemo->setCurrentIndex(pageIndex);
    frmMain->btnStart->click();
    // The answer settings may be typed while the keypads answer: they count at Stop.
    if (!prompt.isEmpty()) {
        AppFixture::choose(control<QComboBox>(qPrintable(prompt)), promptItem);
        control<QLineEdit>(qPrintable(answer))->setText(answerText);
    }
    // The whole Stop journal is compared: prompt mode, quoted answer, then the Stop call, in that
    // order.
    QCOMPARE(journalAfter([] { frmMain->btnStop->click(); }), journal);
    QCOMPARE(app.logTexts().last(), line);
}

// Each Step pairs a numbering item with the expected state of the blocked-keys edit and of the
// question-number label and spin edit.
void TestQuestions::orderNumberingControls()
{
    AppFixture app;
    app.create();
    auto *p = page<TSequencePage>();
    struct Step {
        int item;
        bool blockedKeysEnabled;
        bool questionShown;
    };
    // isHidden reports an explicit hide even while the window is not on screen, where isVisible
    // would be false for every control.
    auto check = [p](const Step &s) {
        AppFixture::choose(p->cbbOrderShowModel, s.item);
        QCOMPARE(p->edtOrderForbitKeyValue->isEnabled(), s.blockedKeysEnabled);
        QCOMPARE(!p->lblOrderQuestionID->isHidden(), s.questionShown);
        QCOMPARE(!p->speOrderQuestionID->isHidden(), s.questionShown);
    };
    // With the form's two items the field stays disabled and the number hidden.
    check({1, false, false});
    check({0, false, false});
    offerAllOrderNumberings();
    // The items are visited in several orders so each state is reached from different ones; only
    // item 2 enables the blocked keys and only item 3 shows the question number.
    for (const Step &s : {Step{2, true, false}, Step{3, false, true}, Step{0, false, false}, Step{2, true, false},
                          Step{1, false, false}, Step{3, false, true}, Step{2, true, false}})
        check(s);
}

// Each pair is a label and its field, in the order default, minimum, maximum, decimals, so
// states() yields eight flags, label first.
void TestQuestions::numberModeControls()
{
    AppFixture app;
    app.create();
    auto *p = page<TNumberPage>();
    // The order here fixes the order of the eight flags compared below.
    const QList<QWidget *> pairs[4] = {{p->lblNumberDefault, p->speNumberDefault},
                                       {p->lblNumberMin, p->edtNumberMin},
                                       {p->lblNumberMax, p->edtNumberMax},
                                       {p->lblNumberDecimal, p->speNumberDecimal}};
    auto states = [&] {
        QList<bool> s;
        for (const auto &pair : pairs)
            for (QWidget *w : pair)
                s.append(w->isEnabled());
        return s;
    };
    // As the form starts: labels and score edits disabled, the two spin edits enabled.
    QCOMPARE(states(), (QList<bool>{false, true, false, false, false, false, false, true}));
    // Mode 1 enables the default and both limits but leaves decimals disabled.
    AppFixture::choose(p->cbbNumberMode, 1);
    QCOMPARE(states(), (QList<bool>{true, true, true, true, true, true, false, false}));
    // Mode 0 disables all eight, unlike the form's starting state above, which keeps two spin
    // edits enabled.
    AppFixture::choose(p->cbbNumberMode, 0);
    QCOMPARE(states(), QList<bool>(8, false));
    // Mode 2 enables both limits and decimals and disables the default.
    AppFixture::choose(p->cbbNumberMode, 2);
    QCOMPARE(states(), (QList<bool>{false, false, true, true, true, true, true, true}));
}

// A null text leaves the field as the form sets it, which the first row expects to send
// "1234.567"; the second row types its text, spaces kept.
void TestQuestions::showResult_data()
{
    QTest::addColumn<int>("keypad");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("report");
    // The report with State=0 is the base connection's answer to ShowResult for keypad 12.
    QTest::newRow("default field") << 12 << QString() << "Number.ShowResult(12,\"1234.567\")"
                                   << "Number_BaseCmdStatus:BaseTag=1,BaseCmd=3,State=0";
    // Keypad 0 with free text gets State=1 back, and the call is still made and journaled.
    QTest::newRow("text as typed, refused") << 0 << " 9 points" << "Number.ShowResult(0,\" 9 points\")"
                                            << "Number_BaseCmdStatus:BaseTag=1,BaseCmd=3,State=1";
}

// settle before the click lets start-up logging finish, so the log size taken next counts only
// earlier lines.
void TestQuestions::showResult()
{
    QFETCH(int, keypad);
    QFETCH(QString, text);
    QFETCH(QString, call);
    QFETCH(QString, report);
    AppFixture app;
    app.create();
    app.settle();
    frmMain->speShowResultKeyID->setValue(keypad);
    auto *p = page<TNumberPage>();
    if (!text.isNull())
        p->edtNumberShowResult->setText(text);
    // The click must add no log line at once; the report comes only after the next settle.
    const int logged = int(app.log().size());
    // No number activity runs, and another page is shown: the call is made all the same.
    QCOMPARE(journalAfter([p] { p->btnNumberShowResult->click(); }), QStringList{call});
    // An unchanged count shows the call itself writes nothing to the log.
    QCOMPARE(app.log().size(), logged);
    // The base command report arrives later, so the log is read only after the event loop has run.
    app.settle();
    QCOMPARE(app.logTexts().last(), report);
}

// Rows with row -1 must leave the statistics untouched: serial-number answers, base command
// reports, the question-number variant and fill-in answers.
void TestQuestions::eventReports_data()
{
    QTest::addColumn<Action>("raise");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("row");     // statistics row the answer reaches, or -1
    QTest::addColumn<QString>("time"); // the row's time cell afterwards

    // A twelve-digit serial number, logged as KeySN in the serial-number rows.
    const QString sn = QStringLiteral("123456789012");
    // Row 4 starts as "x" / "9", keypad 4 with an empty vote (see eventReports).
    QTest::newRow("choice") << Action([] { emit frmMain->choices->OnKeyStatus("1", 4, "B", 2.5); })
                            << "Choice_KeyStatus:BaseTag=1,KeyID=4,KeyValue=B,KeyTime=2.5" << 4 << "2.5";
    QTest::newRow("choice SN") << Action([=] { emit frmMain->choices->OnKeyStatusSN("1", sn, "AC", 1.25); })
                               << "Choices_KeyStatusSN:BaseTag=1,KeySN=123456789012,KeyValue=AC,KeyTime=1.25" << -1 << "";
    QTest::newRow("choice command") << Action([] { emit frmMain->choices->OnBaseCmdStatus("2", 17, -1); })
                                    << "Choices_BaseCmdStatus:BaseTag=2,BaseCmd=17,State=-1" << -1 << "";
    // True/false answers update the value of row 4 but keep its time cell at the earlier "9".
    QTest::newRow("true/false keeps the time")
        << Action([] { emit frmMain->trueFalse->OnKeyStatus("1", 4, "B", 2.5); })
        << "TrueFalse_KeyStatus:BaseTag=1,KeyID=4,KeyValue=B,KeyTime=2.5" << 4 << "9";
    QTest::newRow("true/false SN") << Action([=] { emit frmMain->trueFalse->OnKeyStatusSN("3", sn, "2", 0.5); })
                                   << "TrueFalse_KeyStatusSN:BaseTag=3,KeySN=123456789012,KeyValue=2,KeyTime=0.5" << -1 << "";
    QTest::newRow("ordering") << Action([] { emit frmMain->sequence->OnKeyStatus("1", 4, "DCBA", 3); })
                              << "Sequence_KeyStatus:BaseTag=1,KeyID=4,KeyValue=DCBA,KeyTime=3" << 4 << "3";
    QTest::newRow("ordering with question number")
        << Action([] { emit frmMain->sequence->OnKeyStatusAndQuestionID("1", 4, "CAB", 3, 7); })
        << "Sequence_KeyStatusAndQuestionID:BaseTag=1,KeyID=4,KeyValue=CAB,KeyTime=3,KeyStatusAndQuestionID=7" << -1 << "";
    // The log writes the time 0.000001 as "1E-6", so the expected line uses that form.
    QTest::newRow("ordering SN") << Action([=] { emit frmMain->sequence->OnKeyStatusSN("1", sn, "BA", 0.000001); })
                                 << "Sequence_KeyStatusSN:BaseTag=1,KeySN=123456789012,KeyValue=BA,KeyTime=1E-6" << -1 << "";
    QTest::newRow("number") << Action([] { emit frmMain->Number->OnKeyStatus("1", 4, "-12.5", 0.25); })
                            << "Number_KeyStatus:BaseTag=1,KeyID=4,KeyValue=-12.5,KeyTime=0.25" << 4 << "0.25";
    QTest::newRow("number SN") << Action([=] { emit frmMain->Number->OnKeyStatusSN("1", sn, "7", 1); })
                               << "Number_KeyStatusSN:BaseTag=1,KeySN=123456789012,KeyValue=7,KeyTime=1" << -1 << "";
    QTest::newRow("number command") << Action([] { emit frmMain->Number->OnBaseCmdStatus("1", 3, 0); })
                                    << "Number_BaseCmdStatus:BaseTag=1,BaseCmd=3,State=0" << -1 << "";
    // A value holding a comma and an equals sign is logged as it is, between KeyValue= and
    // KeyTime=.
    QTest::newRow("fill-in is only logged")
        << Action([] { emit frmMain->Cloze->OnKeyStatus("1", 4, "A,B=C", 1.5); })
        << "Cloze_KeyStatus:BaseTag=1,KeyID=4,KeyValue=A,B=C,KeyTime=1.5" << -1 << "";
    QTest::newRow("fill-in SN") << Action([=] { emit frmMain->Cloze->OnKeyStatusSN("1", sn, "", 2); })
                                << "Cloze_KeyStatusSN:BaseTag=1,KeySN=123456789012,KeyValue=,KeyTime=2" << -1 << "";
    QTest::newRow("buzz-in") << Action([] { emit frmMain->rushAnswer->OnKeyStatus("1", 4, "1", 0.734); })
                             << "RushAnswer_KeyStatus:BaseTag=1,KeyID=4,KeyValue=1,KeyTime=0.734" << 4 << "0.734";
    QTest::newRow("buzz-in SN") << Action([=] { emit frmMain->rushAnswer->OnKeyStatusSN("1", sn, "1", 0.1); })
                                << "RushAnswer_KeyStatusSN:BaseTag=1,KeySN=123456789012,KeyValue=1,KeyTime=0.1" << -1 << "";
    QTest::newRow("buzz-in command") << Action([] { emit frmMain->rushAnswer->OnBaseCmdStatus("1", 2, 5); })
                                     << "RushAnswer_BaseCmdStatus:BaseTag=1,BaseCmd=2,State=5" << -1 << "";
}

// Row 4 is primed so a change can be seen: value "x", time 9, a vote list of "4," and "2,y", and a
// sign count of 1.
void TestQuestions::eventReports()
{
    QFETCH(Action, raise);
    QFETCH(QString, line);
    QFETCH(int, row);
    QFETCH(QString, time);
    AppFixture app;
    app.create();
    // Sets row 4 to "x" with time 9, the values the -1 rows must still find afterwards.
    frmKeypadResponse->SetKeyValue(4, QStringLiteral("x"), 9);
    // The empty vote of keypad 4 is listed but does not count, so the count below is 1, from
    // keypad 2 alone.
    frmKeypadResponse->AddVoteValue(4, QString()); // not counted
    frmKeypadResponse->AddVoteValue(2, QStringLiteral("y"));
    // Counts the priming votes, so the label starts at "1" before the event is raised.
    frmKeypadResponse->CountSignNum();
    raise();
    QCOMPARE(app.logTexts().last(), line);
    if (row < 0) {
        QCOMPARE(cell(4, 1), QStringLiteral("x"));
        QCOMPARE(cell(4, 2), QStringLiteral("9"));
        QCOMPARE(frmKeypadResponse->VoteList(), (QStringList{"4,", "2,y"}));
        QCOMPARE(frmKeypadResponse->lblHasSignNum->text(), QStringLiteral("1"));
    } else {
        // Takes the value from the expected line: for "...KeyValue=DCBA,KeyTime=3" the cell must
        // read "DCBA".
        const QString value = line.section(QStringLiteral(",KeyValue="), 1).section(QStringLiteral(",KeyTime="), 0, 0);
        QCOMPARE(cell(row, 1), value);
        QCOMPARE(cell(row, 2), time);
        // SetKeyValue, AddVoteValue, CountSignNum: the keypad's latest answer
        // moves to the end of the vote list and is counted.
        QCOMPARE(frmKeypadResponse->VoteList(), (QStringList{"2,y", QStringLiteral("4,") + value}));
        QCOMPARE(frmKeypadResponse->lblHasSignNum->text(), QStringLiteral("2"));
    }
}

// The counted column says whether the four answers reach the statistics vote list; ordering with
// question number and fill-in rows do not.
void TestQuestions::demoAnswers_data()
{
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<Action>("setUp");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<Check>("valid");
    QTest::addColumn<bool>("counted"); // reaches the statistics window

    const QString choice = QStringLiteral("Choice_KeyStatus:");
    // Submit model item 1 makes every keypad give exactly three distinct letters from A to E,
    // listed in sorted order.
    QTest::newRow("choice, all 3 of A-E") << int(kChoice) << Action([] {
        auto *p = page<TChoicePage>();
        p->speChoiceOptions->setValue(5);
        p->speChoices->setValue(3);
        AppFixture::choose(p->cbbChoiceSubmitModel, 1);
    }) << choice << Check([](const QString &v) { return matches("[A-E]{3}", true)(v) && std::is_sorted(v.begin(), v.end()); })
                                          << true;
    // Show model item 1 with ten options uses digits 0 to 9, and one or two distinct ones are
    // accepted.
    QTest::newRow("choice, up to 2 of ten digits") << int(kChoice) << Action([] {
        auto *p = page<TChoicePage>();
        AppFixture::choose(p->cbbChoiceShowModel, 1);
        p->speChoiceOptions->setValue(10);
        p->speChoices->setValue(2);
    }) << choice << matches("[0-9]{1,2}", true) << true;
    QTest::newRow("choice, single of 4") << int(kChoice) << Action([] {}) << choice << matches("[A-D]") << true;
    QTest::newRow("true/false, yes/no/abstain")
        << int(kJudge) << Action([] { AppFixture::choose(page<TTrueFalsePage>()->cbbTrueFalseMode, 2); })
        << "TrueFalse_KeyStatus:" << matches("[123]") << true;
    QTest::newRow("true/false, right/wrong") << int(kJudge) << Action([] {}) << "TrueFalse_KeyStatus:" << matches("[12]")
                                             << true;
    QTest::newRow("ordering, no repeats") << int(kSequence) << Action([] {}) << "Sequence_KeyStatus:"
                                          << matches("[A-D]{1,4}", true) << true;
    QTest::newRow("ordering, all digits") << int(kSequence) << Action([] {
        auto *p = page<TSequencePage>();
        AppFixture::choose(p->cbbOrderShowModel, 1);
        AppFixture::choose(p->cbbOrderSubmitModel, 1);
        p->speOrderOptions->setValue(6);
        p->speOrderChoices->setValue(6);
    }) << "Sequence_KeyStatus:" << matches("[1-6]{6}", true) << true;
    QTest::newRow("ordering, repeats allowed") << int(kSequence) << Action([] {
        auto *p = page<TSequencePage>();
        AppFixture::choose(p->cbbOrderSubmitModel, 2);
        p->speOrderOptions->setValue(2);
        p->speOrderChoices->setValue(5);
    }) << "Sequence_KeyStatus:" << matches("[AB]{5}") << true;
    // With numbering item 2 and "b1" as blocked keys the answers use only A, C and D, three
    // distinct ones, so a lowercase b still keeps B out.
    QTest::newRow("ordering, blocked keys") << int(kSequence) << Action([] {
        auto *p = page<TSequencePage>();
        offerAllOrderNumberings();
        AppFixture::choose(p->cbbOrderShowModel, 2);
        p->edtOrderForbitKeyValue->setText(QStringLiteral("b1"));
        AppFixture::choose(p->cbbOrderSubmitModel, 1);
    }) << "Sequence_KeyStatus:" << matches("[ACD]{3}", true) << true;
    // Item 3 reports through the question-number event, which demoAnswers checks carries number 9
    // and which does not reach the vote list.
    QTest::newRow("ordering, question number") << int(kSequence) << Action([] {
        auto *p = page<TSequencePage>();
        offerAllOrderNumberings();
        AppFixture::choose(p->cbbOrderShowModel, 3);
        p->speOrderQuestionID->setValue(9);
    }) << "Sequence_KeyStatusAndQuestionID:" << matches("[A-D]{1,4}", true) << false;
    // With mode 0 answers fall within the default 0 to 100 and may have up to two decimal places.
    QTest::newRow("number, no rule") << int(kNumber) << Action([] {}) << "Number_KeyStatus:" << numberBetween(0, 100, -1)
                                     << true;
    QTest::newRow("number, whole score") << int(kNumber) << Action([] {
        auto *p = page<TNumberPage>();
        AppFixture::choose(p->cbbNumberMode, 1);
        p->edtNumberMin->setText(QStringLiteral("60"));
        p->edtNumberMax->setText(QStringLiteral("70"));
    }) << "Number_KeyStatus:" << numberBetween(60, 70, 0) << true;
    QTest::newRow("number, decimal score") << int(kNumber) << Action([] {
        auto *p = page<TNumberPage>();
        AppFixture::choose(p->cbbNumberMode, 2);
        const QString point = QLocale::system().decimalPoint();
        p->edtNumberMin->setText(QStringLiteral("1") + point + QStringLiteral("5"));
        p->edtNumberMax->setText(QStringLiteral("3"));
        p->speNumberDecimal->setValue(2);
    }) << "Number_KeyStatus:" << numberBetween(1.5, 3, 2) << true;
    // The default fill-in answer is one to sixteen capital letters, matching the default maximum
    // length.
    QTest::newRow("fill-in, letters") << int(kCloze) << Action([] {}) << "Cloze_KeyStatus:" << matches("[A-Z]{1,16}") << false;
    QTest::newRow("fill-in, 3 digits") << int(kCloze) << Action([] {
        auto *p = page<TClozePage>();
        AppFixture::choose(p->cbbClozeType, 1);
        p->speClozeMaxLength->setValue(3);
    }) << "Cloze_KeyStatus:" << matches("[0-9]{1,3}") << false;
    QTest::newRow("buzz-in, places") << int(kRush) << Action([] {}) << "RushAnswer_KeyStatus:" << matches("[1-4]") << true;
    // The key game answers whole numbers from 1 to 60.
    QTest::newRow("buzz-in, key game") << int(kRush)
                                       << Action([] { AppFixture::choose(page<TRushAnswerPage>()->cbbRushAnswerMode, 1); })
                                       << "RushAnswer_KeyStatus:" << numberBetween(1, 60, 0) << true;
}

// Four virtual keypads answer after Start; the test checks each value with the row's Check, the
// key times, which keypads answered and whether the answers were counted.
void TestQuestions::demoAnswers()
{
    QFETCH(int, pageIndex);
    QFETCH(Action, setUp);
    QFETCH(QString, prefix);
    QFETCH(Check, valid);
    QFETCH(bool, counted);
    AppFixture app;
    app.create();
    // The range "1-4" makes keypads 1 to 4 answer, as the sorted keypad list below expects.
    demoMode(QStringLiteral("1-4"));
    frmMain->pgcAppDemo->setCurrentIndex(pageIndex);
    setUp();
    frmMain->btnStart->click();
    // settle(1000) gives the event loop time for the demo answers to arrive before the log is
    // read.
    app.settle(1000);
    const QList<Reported> answers = reported(app.logTexts(), prefix);
    QStringList keypads;
    double last = 0;
    for (const Reported &a : answers) {
        keypads.append(a.keypad);
        QVERIFY2(valid(a.value), qPrintable(a.value));
        // Times must strictly increase in log order, so answers are logged in the order their
        // times give.
        QVERIFY2(a.time > last, "key times increase");
        last = a.time;
    }
    keypads.sort();
    QCOMPARE(keypads, (QStringList{"1", "2", "3", "4"}));
    // Question-number reports must carry the number 9 set in that row's setup.
    if (prefix == QLatin1String("Sequence_KeyStatusAndQuestionID:")) {
        for (const Reported &a : answers)
            QCOMPARE(a.rest, QStringLiteral(",KeyStatusAndQuestionID=9"));
    }
    // Only in places mode, item 0, does the value follow the order of arrival: the first logged
    // answer is place 1, the next place 2, and so on.
    if (prefix == QLatin1String("RushAnswer_KeyStatus:") && page<TRushAnswerPage>()->cbbRushAnswerMode->currentIndex() == 0) {
        // The first press wins: places follow the key times.
        for (int i = 0; i < answers.size(); ++i)
            QCOMPARE(answers[i].value, QString::number(i + 1));
    }
    // Counted answers give one vote list entry per keypad, four in all.
    QCOMPARE(frmKeypadResponse->VoteList().size(), counted ? 4 : 0);

    // A second Start asks again: every keypad answers once more.
    frmMain->btnStart->click();
    app.settle(1000);
    // The log keeps the first round, so eight lines means each of the four keypads answered
    // exactly once more.
    QCOMPARE(reported(app.logTexts(), prefix).size(), 8);
}

// Under the serial-number protocol the choice answers come as Choices_KeyStatusSN with a KeySN
// field, and none as Choice_KeyStatus.
void TestQuestions::demoAnswersBySerialNumber()
{
    AppFixture app;
    app.create();
    AppFixture::choose(frmMain->cbbProtocolType, 4); // CRS2 addresses keypads by serial number
    demoMode(QStringLiteral("1-3"));
    click(kChoice, frmMain->btnStart);
    app.settle(1000);
    const QStringList lines = app.logTexts();
    QCOMPARE(reported(lines, QStringLiteral("Choice_KeyStatus:")).size(), 0);
    // The id field is KeySN here, so the keypad member holds the serial number.
    const QList<Reported> answers = reported(lines, QStringLiteral("Choices_KeyStatusSN:"), QStringLiteral("KeySN"));
    QCOMPARE(answers.size(), 3);
    QSet<QString> serials;
    for (const Reported &a : answers) {
        // Each serial number must be six to twelve digits and each value a single letter from A to
        // D.
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9]{6,12}$")).match(a.keypad).hasMatch(), qPrintable(a.keypad));
        QVERIFY(matches("[A-D]")(a.value));
        serials.insert(a.keypad);
    }
    // Three distinct serial numbers show that each of the three keypads answered once under its
    // own number.
    QCOMPARE(serials.size(), 3);
    // Answers by serial number do not reach the statistics window.
    QVERIFY(frmKeypadResponse->VoteList().isEmpty());
}

// Forty keypads are asked to buzz in and Stop comes before most have answered; answers still
// pending at Stop must never be logged.
void TestQuestions::stopDropsPendingAnswers()
{
    AppFixture app;
    app.create();
    demoMode(QStringLiteral("1-40"));
    click(kRush, frmMain->btnStart);
    // 100 ms is too short for all forty, which the next check asserts rather than assumes.
    app.settle(100); // some keypads have pressed, most not yet
    const int before = int(reported(app.logTexts(), QStringLiteral("RushAnswer_KeyStatus:")).size());
    // With every keypad already answered the test would prove nothing about pending answers.
    QVERIFY(before < 40);
    click(kRush, frmMain->btnStop);
    QCOMPARE(app.logTexts().last(), QStringLiteral("RushAnswer: StopState=0    Stop Success!"));
    // The later settle gives any pending answer time to arrive; the count must stay as it was at
    // Stop.
    app.settle(1000);
    QCOMPARE(reported(app.logTexts(), QStringLiteral("RushAnswer_KeyStatus:")).size(), before);
    // The stop line is still the last log entry, so nothing at all was logged after Stop.
    QCOMPARE(app.logTexts().last(), QStringLiteral("RushAnswer: StopState=0    Stop Success!"));
}

QTEST_MAIN(TestQuestions)
#include "tst_questions.moc"
