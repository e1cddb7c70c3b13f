// The simple-evaluation and simple-scoring pages: controls and their
// dependent states, options copied at Start and Stop, result displays,
// record clearing, event reports, and demo answers of the virtual base station.
#include "support/AppFixture.h"

#include "activities/TEvaluationPage.h"
#include "activities/TScorePage.h"
#include "activities/TVotePage.h"
#include "activities/uFKeypadResponse.h"
#include "app/Controls.h"
#include "base/TConnectBasePage.h"
#include "sdk/FloatText.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

namespace {

// Tab index of the evaluation page inside pgcAppDemo. pagesAndDefaults checks that widget(17) is
// the page found by name, and the Start tests select this index so that btnStart acts on the
// evaluation branch.
constexpr int kEvaluationPage = 17;
// Tab index of the score page, the next tab. scoreStart, scoreStopSendsAnswer and the demo score
// tests select it before clicking Start or Stop.
constexpr int kScorePage = 18;

// Finds a page by object name anywhere under frmMain, so it works only after AppFixture::create().
// A failed lookup stops the whole run through qFatal rather than failing one case, because every
// caller uses the pointer at once.
template<typename P>
P *page(const char *name)
{
    auto *p = frmMain->findChild<P *>(QString::fromLatin1(name));
    if (!p)
        qFatal("page %s missing", name);
    return p;
}
// The lookup is repeated on every call rather than cached, so each test gets the page of its own
// freshly created main form.
TEvaluationPage *evaluation() { return page<TEvaluationPage>("tsEvaluation"); }
TScorePage *score() { return page<TScorePage>("tsScore"); }

// Returns the journal entries recorded after position `from`. Callers read Journal().size() just
// before the click, so calls made during set-up or while choosing options stay out of the
// comparison. A click that sends nothing gives an empty list.
QStringList journalSince(qsizetype from)
{
    return frmMain->baseConnection->Journal().mid(from);
}

QString decimalText(const QString &text)
{
    // Swaps each '.' for the system locale's decimal point, so a test can type a value such as
    // "2.5" as a user of that locale would. With ',' as the decimal point, "99.75" becomes
    // "99,75"; the journal rows in scoreStart_data still expect the value sent with '.'.
    QString t = text;
    return t.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

// Captured fields of the log lines matching `re`, oldest first.
QList<QStringList> matches(const QStringList &lines, const QString &pattern)
{
    const QRegularExpression re(pattern);
    QList<QStringList> out;
    for (const QString &line : lines) {
        const auto m = re.match(line);
        // Lines that do not match are skipped. For a match, mid(1) drops capture 0, the whole
        // line, so in the callers m.at(0) is the first group (for example the KeyID) and m.at(1)
        // is the key value.
        if (m.hasMatch())
            out.append(m.capturedTexts().mid(1));
    }
    return out;
}

} // namespace

// Each test slot below builds its own AppFixture and main form. A slot ending in _data only fills
// the rows that the slot of the same name reads through QFETCH.
class TestEvaluation : public QObject {
    Q_OBJECT
private slots:
    void pagesAndDefaults();
    void evaluationStart_data();
    void evaluationStart();
    void gradeModeChange_data();
    void gradeModeChange();
    void gradeShowResult_data();
    void gradeShowResult();
    void scoreStart_data();
    void scoreStart();
    void scoreStopSendsAnswer();
    void scoreModeChange_data();
    void scoreModeChange();
    void scoreModeAppliedAtShow();
    void scoreButtons();
    void eventReports();
    void demoEvaluation_data();
    void demoEvaluation();
    void demoScore_data();
    void demoScore();
    void demoBatchScoreAndCleaning();
};

void TestEvaluation::pagesAndDefaults()
{
    AppFixture app(nullptr, false); // form defaults, no pack
    app.create();
    TEvaluationPage *e = evaluation();
    TScorePage *s = score();
    // The evaluation page is built and counted, but its tab is never offered.
    QCOMPARE(frmMain->pgcAppDemo->widget(kEvaluationPage), e);
    QVERIFY(!frmMain->pgcAppDemo->isTabVisible(kEvaluationPage));
    QCOMPARE(frmMain->pgcAppDemo->widget(kScorePage), s);

    // Nine grade items with item 1 preselected. Item 8, the last, is the numeric grade, which
    // Start sends with a second Mode value (see evaluationStart_data).
    QCOMPARE(e->cbbGradeMode->count(), 9);
    QCOMPARE(e->cbbGradeMode->currentIndex(), 1);
    QCOMPARE(e->cbbGradeMode->itemText(8), QStringLiteral("10-数字等级"));
    QCOMPARE(e->cbbGradeSecrecyMode->currentIndex(), 0);
    QCOMPARE(e->cbbGradeModifyMode->currentIndex(), 1);
    // These maxima bound what Start can send: a custom rule number up to 16 and a numeric grade up
    // to 10.
    QCOMPARE(e->speGradeCustomRule->maximum(), 16);
    QCOMPARE(e->speNumericalGrade->maximum(), 10);
    // Until the first change the form's own states apply.
    QVERIFY(e->speGradeCustomRule->isEnabled());
    QVERIFY(!e->speNumericalGrade->isEnabled() && !e->lblNumericalGrade->isEnabled());
    QVERIFY(e->btnGradeShowResult->isEnabled());
    // The default text holds four values. The "default" row of gradeShowResult_data shows them
    // sent after the key ID and mode, padded with -1 to nine.
    QCOMPARE(e->edtGradeShowResult->text(), QStringLiteral("1,1234,56,789"));

    // Five score modes with item 0 preselected. scoreStart_data shows that items 3 and 4 are sent
    // as modes 5 and 6, not as their index.
    QCOMPARE(s->cbbScoreMode->count(), 5);
    QCOMPARE(s->cbbScoreMode->currentIndex(), 0);
    QCOMPARE(s->cbbScoreModifyMode->currentIndex(), 1);
    QCOMPARE(s->speScoreDefault->maximum(), 255);
    QCOMPARE(s->speScoreDecimal->maximum(), 7);
    QCOMPARE(s->speScoreID->value(), 1);
    QCOMPARE(s->speScoreItemNumber->minimum(), 1);
    QCOMPARE(s->speScoreItemNumber->value(), 3);
    // The title and correct-answer edits are limited to 16 characters, and the title starts as
    // "000001".
    QCOMPARE(s->edtScoreTitel->text(), QStringLiteral("000001"));
    QCOMPARE(s->edtScoreTitel->maxLength(), 16);
    QCOMPARE(s->edtScoreAnswer->maxLength(), 16);
    QCOMPARE(s->edtScoreMax->text(), QStringLiteral("100"));
    QCOMPARE(s->edtScoreShowResult->text(), QStringLiteral("1234.567"));
    QCOMPARE(s->cbbScorePromptMode->count(), 3);
    QCOMPARE(s->speCleanScoreRecordKeyID->maximum(), 65535);
    // Default mode 0 enables none of the option groups (its row in scoreModeChange_data has an
    // empty set), so each listed control starts disabled. QVERIFY2 prints the object name of the
    // one that fails.
    for (QWidget *w : std::initializer_list<QWidget *>{s->speScoreDefault, s->lblScoreMin, s->edtScoreMax, s->speScoreDecimal,
                                                       s->edtScoreTitel, s->lblScoreID, s->speScoreItemNumber, s->cbbScoreLessMode})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
}

void TestEvaluation::evaluationStart_data()
{
    // The journal column is the exact list of calls that one Start click writes, in order.
    QTest::addColumn<int>("item");
    QTest::addColumn<QStringList>("journal");
    // Only item 0 sends CustomRule, after ModifyMode and before StartMode. The value 12 comes from
    // speGradeCustomRule in evaluationStart.
    QTest::newRow("custom rule") << 0
        << QStringList{"Evaluation.Mode=0", "Evaluation.SecrecyMode=1", "Evaluation.ModifyMode=0", "Evaluation.CustomRule=12",
                       "Evaluation.StartMode=2", "Evaluation.Start()"};
    // A plain grade set sends neither a rule nor a numeric grade, although both spin boxes hold
    // values in the test.
    QTest::newRow("grade set") << 3
        << QStringList{"Evaluation.Mode=3", "Evaluation.SecrecyMode=1", "Evaluation.ModifyMode=0", "Evaluation.StartMode=2",
                       "Evaluation.Start()"};
    // The numeric grade sends its item index first, then its own mode number.
    QTest::newRow("numeric grade") << 8
        << QStringList{"Evaluation.Mode=8", "Evaluation.SecrecyMode=1", "Evaluation.ModifyMode=0", "Evaluation.Mode=10",
                       "Evaluation.NumericalGrade=7", "Evaluation.StartMode=2", "Evaluation.Start()"};
}

void TestEvaluation::evaluationStart()
{
    QFETCH(int, item);
    QFETCH(QStringList, journal);
    AppFixture app;
    app.create();
    TEvaluationPage *e = evaluation();
    // Start acts on the page of the current tab, so the evaluation tab is selected and confirmed,
    // even though pagesAndDefaults shows its tab as not offered.
    frmMain->pgcAppDemo->setCurrentIndex(kEvaluationPage);
    QCOMPARE(frmMain->pgcAppDemo->currentIndex(), kEvaluationPage);
    // choose acts like a user selection, so the page's change handlers run. A bare setCurrentIndex
    // runs none (see gradeModeChange).
    AppFixture::choose(e->cbbGradeMode, item);
    AppFixture::choose(e->cbbGradeSecrecyMode, 1);
    AppFixture::choose(e->cbbGradeModifyMode, 0);
    // Both spin boxes get values whatever the mode; the rows show which of them Start actually
    // reads.
    e->speGradeCustomRule->setValue(12);
    e->speNumericalGrade->setValue(7);
    AppFixture::choose(frmMain->cbbStartMode, 2);
    // Taken after every option is chosen, so only the calls of the Start click are compared.
    const qsizetype from = frmMain->baseConnection->Journal().size();
    frmMain->btnStart->click();
    QCOMPARE(journalSince(from), journal);
    QCOMPARE(app.logTexts().last(), QStringLiteral("Evaluation: StartState=0    Start Success!"));

    // The next Evaluation.Stop returns "-1", which selects the failure text. The stop line puts a
    // space before the state, unlike the start line.
    frmMain->baseConnection->OverrideResult("Evaluation.Stop", "-1");
    frmMain->btnStop->click();
    // The latest journal entry starting with "Evaluation." must be the bare Stop call.
    QCOMPARE(lastJournal("Evaluation."), QStringLiteral("Evaluation.Stop()"));
    QCOMPARE(app.logTexts().last(), QStringLiteral("Evaluation: StopState= -1    Stop Failure"));
}

void TestEvaluation::gradeModeChange_data()
{
    QTest::addColumn<int>("item");
    // customOn, numericOn and buttonOn are the enabled states expected after the choice; text is
    // the expected show-result text.
    QTest::addColumn<bool>("customOn");
    QTest::addColumn<bool>("numericOn");
    QTest::addColumn<bool>("buttonOn");
    QTest::addColumn<QString>("text");
    const QString edited = QStringLiteral("9,8,7");
    // Items 0 and 8 disable the show-result button and leave the user's text alone. Every other
    // row replaces the text with that item's fixed list; for example, item 1 gives "10,1,2,3".
    QTest::newRow("0 custom keeps text") << 0 << true << false << false << edited;
    QTest::newRow("1") << 1 << false << false << true << "10,1,2,3";
    QTest::newRow("2") << 2 << false << false << true << "20,21,22,23,24";
    // Item 3's row shows that the edited "9,8,7" is overwritten, not merged. Items 4 and 5 have no
    // row here; item 4's list is checked through the vote page at the end of gradeModeChange.
    QTest::newRow("3 replaces edited text") << 3 << false << false << true << "30,31,32,33";
    QTest::newRow("6") << 6 << false << false << true << "60,61,62,63,64";
    QTest::newRow("7") << 7 << false << false << true << "70,71,72,73,74,75";
    QTest::newRow("8 numeric keeps text") << 8 << false << true << false << edited;
}

void TestEvaluation::gradeModeChange()
{
    QFETCH(int, item);
    QFETCH(bool, customOn);
    QFETCH(bool, numericOn);
    QFETCH(bool, buttonOn);
    QFETCH(QString, text);
    AppFixture app;
    app.create();
    TEvaluationPage *e = evaluation();
    // Start from the opposite of every expected state.
    e->lblGradeCustomRule->setEnabled(!customOn);
    e->speGradeCustomRule->setEnabled(!customOn);
    e->lblNumericalGrade->setEnabled(!numericOn);
    e->speNumericalGrade->setEnabled(!numericOn);
    e->btnGradeShowResult->setEnabled(!buttonOn);
    // The same text as `edited`, so rows 0 and 8 show it untouched.
    e->edtGradeShowResult->setText(QStringLiteral("9,8,7"));
    AppFixture::choose(e->cbbGradeMode, item);
    QCOMPARE(e->lblGradeCustomRule->isEnabled(), customOn);
    QCOMPARE(e->speGradeCustomRule->isEnabled(), customOn);
    QCOMPARE(e->lblNumericalGrade->isEnabled(), numericOn);
    QCOMPARE(e->speNumericalGrade->isEnabled(), numericOn);
    QCOMPARE(e->btnGradeShowResult->isEnabled(), buttonOn);
    QCOMPARE(e->edtGradeShowResult->text(), text);

    // The vote page's title mode runs the same handler, which reads cbbGradeMode.
    e->edtGradeShowResult->setText(QStringLiteral("x"));
    e->cbbGradeMode->setCurrentIndex(4); // a program change runs nothing
    QCOMPARE(e->edtGradeShowResult->text(), QStringLiteral("x"));
    // Choosing vote title mode 2 runs the grade handler, which reads cbbGradeMode, still at index
    // 4 from the line above. The text therefore becomes item 4's list, not one tied to the vote
    // index.
    AppFixture::choose(page<TVotePage>("tsVote")->cbbTitleVoteMode, 2);
    QCOMPARE(e->edtGradeShowResult->text(), QStringLiteral("40,41,42,43"));
}

void TestEvaluation::gradeShowResult_data()
{
    // The call column holds the full ShowResult call: key ID 5 and mode 2 from the test, then
    // exactly nine values, with -1 for each one the text does not give.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("call"); // empty: not called
    QTest::addColumn<QString>("message");
    const QString none;
    QTest::newRow("default") << "1,1234,56,789" << "Evaluation.ShowResult(5,2,1,1234,56,789,-1,-1,-1,-1,-1)" << none;
    // Nine values fill every slot, so no -1 is added.
    QTest::newRow("nine values") << "1,2,3,4,5,6,7,8,9"
                                 << "Evaluation.ShowResult(5,2,1,2,3,4,5,6,7,8,9)" << none;
    // Spaces separate values as well as commas. Only the first nine are read, so the invalid tenth
    // token "x" raises no message.
    QTest::newRow("tenth ignored") << "1 2 3 4 5 6 7 8 9 x"
                                   << "Evaluation.ShowResult(5,2,1,2,3,4,5,6,7,8,9)" << none;
    // Empty text is not an error: all nine slots become -1.
    QTest::newRow("empty") << "" << "Evaluation.ShowResult(5,2,-1,-1,-1,-1,-1,-1,-1,-1,-1)" << none;
    // An empty item between two commas is an error, unlike empty text as a whole. No call is made,
    // and the message quotes the item in doubled quotes.
    QTest::newRow("empty item") << "1,,3" << none << "'''' is not a valid integer value";
    QTest::newRow("letters") << "1,a1" << none << "''a1'' is not a valid integer value";
}

void TestEvaluation::gradeShowResult()
{
    QFETCH(QString, text);
    QFETCH(QString, call);
    QFETCH(QString, message);
    AppFixture app;
    app.create();
    TEvaluationPage *e = evaluation();
    frmMain->speShowResultKeyID->setValue(5);
    e->cbbGradeMode->setCurrentIndex(2); // the raw item index is the mode
    e->edtGradeShowResult->setText(text);
    // Cleared so that lastJournal sees only this click; an empty result means ShowResult was not
    // called.
    frmMain->baseConnection->ClearJournal();
    e->btnGradeShowResult->click();
    QCOMPARE(lastJournal("Evaluation.ShowResult("), call);
    // takeMessages returns the messages raised so far; a valid row expects none.
    QCOMPARE(app.takeMessages(), message.isEmpty() ? QStringList() : QStringList{message});
}

void TestEvaluation::scoreStart_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("max");
    QTest::addColumn<QStringList>("options"); // between ModifyMode and StartMode
    // Item 0 sends only the mode, although every field holds a value.
    QTest::newRow("0 no rule") << 0 << "5" << "50" << QStringList{"Score.Mode=0"};
    // Integer mode sends Default, Min and Max before the mode.
    QTest::newRow("1 integer") << 1 << "5" << "50"
                               << QStringList{"Score.Default=9", "Score.Min=5", "Score.Max=50", "Score.Mode=1"};
    // A max that is not an integer is sent as 100, while the valid min 5 passes.
    QTest::newRow("1 letters fall back") << 1 << "5" << "abc"
                                         << QStringList{"Score.Default=9", "Score.Min=5", "Score.Max=100", "Score.Mode=1"};
    // In integer mode a decimal min is sent as 0 and an empty max as 100.
    QTest::newRow("1 decimal falls back") << 1 << decimalText("2.5") << "" 
                                          << QStringList{"Score.Default=9", "Score.Min=0", "Score.Max=100", "Score.Mode=1"};
    // Decimal mode sends Decimal instead of Default, parses the locale text, and sends the values
    // with '.'.
    QTest::newRow("2 decimal") << 2 << decimalText("2.5") << decimalText("99.75")
                               << QStringList{"Score.Decimal=2", "Score.Min=2.5", "Score.Max=99.75", "Score.Mode=2"};
    // Text that is not a number falls back to 0 for min and 100 for max in decimal mode as well.
    QTest::newRow("2 not numbers") << 2 << "x" << "1,2,3"
                                   << QStringList{"Score.Decimal=2", "Score.Min=0", "Score.Max=100", "Score.Mode=2"};
    // Item 3 adds the quoted title and the ID after Default and sends Mode=5.
    QTest::newRow("3 titled") << 3 << "1" << "200"
                              << QStringList{"Score.Decimal=2", "Score.Min=1", "Score.Max=200", "Score.Default=9",
                                             "Score.ScoreTitle=\"Talent\"", "Score.ScoreID=17", "Score.Mode=5"};
    // Item 4 adds the item count and the less mode and sends Mode=6.
    QTest::newRow("4 batch") << 4 << "1" << "200"
                             << QStringList{"Score.Decimal=2", "Score.Min=1", "Score.Max=200", "Score.Default=9",
                                            "Score.ItemNumber=6", "Score.LessMode=1", "Score.Mode=6"};
}

void TestEvaluation::scoreStart()
{
    QFETCH(int, item);
    QFETCH(QString, min);
    QFETCH(QString, max);
    QFETCH(QStringList, options);
    AppFixture app;
    app.create();
    TScorePage *s = score();
    frmMain->pgcAppDemo->setCurrentIndex(kScorePage);
    AppFixture::choose(s->cbbScoreMode, item);
    AppFixture::choose(s->cbbScoreSecrecyMode, 1);
    AppFixture::choose(s->cbbScoreModifyMode, 0);
    // Every field holds a value, whether the mode enables it or not.
    s->speScoreDefault->setValue(9);
    s->speScoreDecimal->setValue(2);
    s->edtScoreMin->setText(min);
    s->edtScoreMax->setText(max);
    s->edtScoreTitel->setText(QStringLiteral("Talent"));
    s->speScoreID->setValue(17);
    s->speScoreItemNumber->setValue(6);
    // Set with setCurrentIndex, which runs no handler. Start still reads the index, as LessMode=1
    // in the "4 batch" row shows.
    s->cbbScoreLessMode->setCurrentIndex(1);
    AppFixture::choose(frmMain->cbbStartMode, 0);
    const qsizetype from = frmMain->baseConnection->Journal().size();
    frmMain->btnStart->click();
    // Unlike the evaluation page, the score page sends its mode after the options and begins with
    // SecrecyMode and ModifyMode. Start mode 0 is passed through as chosen.
    const QStringList expected = QStringList{"Score.SecrecyMode=1", "Score.ModifyMode=0"} + options
                                 + QStringList{"Score.StartMode=0", "Score.Start()"};
    QCOMPARE(journalSince(from), expected);
    QCOMPARE(app.logTexts().last(), QStringLiteral("Score: StartState=0    Start Success!"));
}

void TestEvaluation::scoreStopSendsAnswer()
{
    AppFixture app;
    app.create();
    TScorePage *s = score();
    frmMain->pgcAppDemo->setCurrentIndex(kScorePage);
    // Prompt mode 2 and the answer "88.5" are written only by Stop, as the two checks below show.
    AppFixture::choose(s->cbbScorePromptMode, 2);
    s->edtScoreAnswer->setText(QStringLiteral("88.5"));
    frmMain->btnStart->click();
    // The answer is not part of the start.
    QVERIFY(lastJournal("Score.CorrectAnswer").isEmpty());
    const qsizetype from = frmMain->baseConnection->Journal().size();
    // An empty Stop result counts as failure, and the state in the line is then blank.
    frmMain->baseConnection->OverrideResult("Score.Stop", "");
    frmMain->btnStop->click();
    // The answer is sent as a quoted string, exactly as typed.
    QCOMPARE(journalSince(from), (QStringList{"Score.PromptMode=2", "Score.CorrectAnswer=\"88.5\"", "Score.Stop()"}));
    QCOMPARE(app.logTexts().last(), QStringLiteral("Score: StopState=     Stop Failure"));
}

void TestEvaluation::scoreModeChange_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("on"); // D default, L limits, C decimal, T title (+ number), N item number (+ less mode)
    QTest::newRow("0") << 0 << "";
    QTest::newRow("1") << 1 << "DL";
    // Mode 2 enables the limits and decimals but not the default, matching the options
    // scoreStart_data expects for item 2.
    QTest::newRow("2") << 2 << "LC";
    QTest::newRow("3") << 3 << "DLT";
    QTest::newRow("4") << 4 << "DLN";
}

void TestEvaluation::scoreModeChange()
{
    QFETCH(int, item);
    QFETCH(QString, on);
    AppFixture app;
    app.create();
    TScorePage *s = score();
    // Each letter of the `on` column names one group of label and input widgets that a mode
    // switches together.
    const QList<QPair<QChar, QList<QWidget *>>> groups = {
        {u'D', {s->lblScoreDefault, s->speScoreDefault}},
        {u'L', {s->lblScoreMin, s->edtScoreMin, s->lblScoreMax, s->edtScoreMax}},
        {u'C', {s->lblScoreDecimal, s->speScoreDecimal}},
        {u'T', {s->lblScoreTitel, s->edtScoreTitel, s->lblScoreID, s->speScoreID}},
        {u'N', {s->lblScoreItemNumber, s->speScoreItemNumber, s->lblScoreLessMode, s->cbbScoreLessMode}},
    };
    // From the opposite state of every control.
    for (const auto &g : groups)
        for (QWidget *w : g.second)
            w->setEnabled(!on.contains(g.first));
    AppFixture::choose(s->cbbScoreMode, item);
    // Each widget is checked on its own, so a failure names it.
    for (const auto &g : groups)
        for (QWidget *w : g.second)
            QVERIFY2(w->isEnabled() == on.contains(g.first), qPrintable(w->objectName()));
}

void TestEvaluation::scoreModeAppliedAtShow()
{
    AppFixture app;
    // create(false) leaves the form unshown, so FormShow has not run yet.
    app.create(false);
    score()->cbbScoreMode->setCurrentIndex(3); // no handler for a program change
    QVERIFY(!score()->edtScoreTitel->isEnabled());
    frmMain->show(); // FormShow applies the score mode once
    QVERIFY(score()->edtScoreTitel->isEnabled());
    QVERIFY(score()->speScoreID->isEnabled());
    // Item 3 enables only the title group; the less mode belongs to item 4's group.
    QVERIFY(!score()->cbbScoreLessMode->isEnabled());
}

void TestEvaluation::scoreButtons()
{
    AppFixture app;
    app.create();
    TScorePage *s = score();
    frmMain->speShowResultKeyID->setValue(3);
    // The text is sent inside quotes exactly as typed, leading space and letter included. Unlike
    // the grade show-result, it is neither split nor checked, so no message appears.
    s->edtScoreShowResult->setText(QStringLiteral(" 12,5 x"));
    // The spin box maximum, 65535, passes to CleanRecord unchanged.
    s->speCleanScoreRecordKeyID->setValue(65535);
    frmMain->baseConnection->ClearJournal();
    s->btnScoreShowResult->click();
    s->btnCleanKeyScoreRecord->click();
    // The two buttons write one call each, in click order. The show-result call carries key ID 3
    // from speShowResultKeyID.
    QCOMPARE(frmMain->baseConnection->Journal(),
             (QStringList{"Score.ShowResult(3,\" 12,5 x\")", "Score.CleanRecord(65535)"}));
    QVERIFY(app.takeMessages().isEmpty());
}

void TestEvaluation::eventReports()
{
    AppFixture app;
    app.create();
    // The statistics grid holds one row per key ID, with the value in column 1 and the key time in
    // column 2.
    QTableWidget *grid = frmKeypadResponse->sgKeyPadValue;
    // A key time preset for key 4 shows that the evaluation report below leaves column 2 alone.
    grid->setItem(4, 2, new QTableWidgetItem(QStringLiteral("9.5")));
    const int before = app.logTexts().size();
    // The signals are emitted directly, so the page handlers run without any base station traffic.
    emit frmMain->Evaluation->OnKeyStatus(QStringLiteral("1"), 4, QStringLiteral("2"));
    QCOMPARE(grid->item(4, 1)->text(), QStringLiteral("2"));
    QCOMPARE(grid->item(4, 2)->text(), QStringLiteral("9.5")); // evaluation answers pass no key time
    emit frmMain->Evaluation->OnKeyStatusSN(QStringLiteral("1"), QStringLiteral("100000000007"), QStringLiteral("3"), 1.25);
    // A score report writes both the value and its key time, formatted for the locale by
    // sdk::formatFloatLocale.
    emit frmMain->Score->OnKeyStatus(QStringLiteral("2"), 5, QStringLiteral("87.5"), 2.5);
    QCOMPARE(grid->item(5, 1)->text(), QStringLiteral("87.5"));
    QCOMPARE(grid->item(5, 2)->text(), sdk::formatFloatLocale(2.5));
    // A value holding ',' and '=' is logged verbatim, so these lines cannot be split reliably on
    // commas.
    emit frmMain->Score->OnKeyStatusSN(QStringLiteral("2"), QStringLiteral("100000000008"), QStringLiteral("1,=x"), 0.001);
    emit frmMain->Score->OnKeyBatchStatus(QStringLiteral("1"), 6, 1, QStringLiteral("1=80,2=75"));
    emit frmMain->Score->OnKeyCleanRecord(7, -1);
    // Key times in the log also use the locale format; evaluation reports by key ID carry no time
    // at all.
    QCOMPARE(app.logTexts().mid(before),
             (QStringList{"Evaluation_KeyStatus:BaseTag=1,KeyID=4,KeyValue=2",
                          "Evaluation_KeyStatusSN:BaseTag=1,KeySN=100000000007,KeyValue=3,KeyTime=" + sdk::formatFloatLocale(1.25),
                          "Score_KeyStatus:BaseTag=2,KeyID=5,KeyValue=87.5,KeyTime=" + sdk::formatFloatLocale(2.5),
                          "Score_KeyStatusSN:BaseTag=2,KeySN=100000000008,KeyValue=1,=x,KeyTime=" + sdk::formatFloatLocale(0.001),
                          "Score_KeyBatchStatus:BaseTag=1,KeyID=6,CommitOK=1,KeyValue=1=80,2=75",
                          "Score_KeyCleanRecord:KeyID=7,CleanStatus=-1"}));
    // Serial-number reports do not reach the grid.
    QVERIFY(!grid->item(7, 1) || grid->item(7, 1)->text().isEmpty());
    // An absent item and an empty one both count as untouched.
    QVERIFY(!grid->item(8, 1) || grid->item(8, 1)->text().isEmpty());
}

void TestEvaluation::demoEvaluation_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("numericGrade");
    // keys holds every single character an answer may be; numericGrade is the numeric grade limit.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("rules"); // custom rules downloaded first
    QTest::newRow("three grades") << 1 << 1 << "123" << false;
    QTest::newRow("five prizes") << 7 << 1 << "12345" << false;
    // With numeric grade 2, the answers are only "1" or "2".
    QTest::newRow("numeric up to 2") << 8 << 2 << "12" << false;
    // Custom mode without downloaded rules answers from three grades, A to C.
    QTest::newRow("custom, no rules downloaded") << 0 << 1 << "ABC" << false;
    // With the rule table downloaded, rule 2 has five grades, so answers may reach E.
    QTest::newRow("custom rule 2 of the download") << 0 << 1 << "ABCDE" << true;
}

void TestEvaluation::demoEvaluation()
{
    QFETCH(int, item);
    QFETCH(int, numericGrade);
    QFETCH(QString, keys);
    QFETCH(bool, rules);
    AppFixture app;
    app.create();
    app.settle();
    // The range "1-8" matches the eight reports and eight distinct key IDs checked below.
    demoMode(QStringLiteral("1-8"));
    if (rules) {
        // Two rules: the first has two grades and the second five. speGradeCustomRule is set to 2
        // further down.
        const sdk::Table table{{"Attitude", "Good", "Poor"}, {"Work", "G1", "G2", "G3", "G4", "G5"}};
        // StartDownloadRules returns "0" here, and the three-second settle lets the download end
        // before Start.
        QCOMPARE(frmMain->Evaluation->StartDownloadRules(QStringLiteral("1-8"), table), QStringLiteral("0"));
        app.settle(3000);
    }
    TEvaluationPage *e = evaluation();
    e->speGradeCustomRule->setValue(2);
    frmMain->pgcAppDemo->setCurrentIndex(kEvaluationPage);
    AppFixture::choose(e->cbbGradeMode, item);
    e->speNumericalGrade->setValue(numericGrade);
    frmMain->btnStart->click();
    app.settle(3000);
    // BaseTag is 1 for every report; group 1 is the key ID and group 2 the answer.
    const auto got = matches(app.logTexts(), QStringLiteral("^Evaluation_KeyStatus:BaseTag=1,KeyID=(\\d+),KeyValue=(.*)$"));
    QCOMPARE(got.size(), 8);
    QSet<int> keypads;
    for (const QStringList &m : got) {
        keypads.insert(m.at(0).toInt());
        // Each answer is exactly one character drawn from the row's keys.
        QVERIFY2(m.at(1).size() == 1 && keys.contains(m.at(1)), qPrintable(m.at(1)));
    }
    QCOMPARE(keypads.size(), 8);
    // String order makes "D" and "E" the only answers above "C" among "ABCDE".
    if (rules) // the rule's own grade count, beyond the default three
        QVERIFY(std::any_of(got.cbegin(), got.cend(), [](const QStringList &m) { return m.at(1) > QStringLiteral("C"); }));
}

void TestEvaluation::demoScore_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("max");
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<int>("decimals"); // -1: any number
    QTest::newRow("no rule") << 0 << "" << "" << 0.0 << 1000.0 << -1;
    QTest::newRow("integer 60-70") << 1 << "60" << "70" << 60.0 << 70.0 << 0;
    QTest::newRow("integer beyond 100") << 1 << "90" << "300" << 90.0 << 100.0 << 0;
    QTest::newRow("decimal") << 2 << decimalText("1.5") << decimalText("2.5") << 1.5 << 2.5 << 2;
    QTest::newRow("titled 200-255") << 3 << "200" << "999" << 200.0 << 255.0 << 0;
}

void TestEvaluation::demoScore()
{
    QFETCH(int, item);
    QFETCH(QString, min);
    QFETCH(QString, max);
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(int, decimals);
    AppFixture app;
    app.create();
    app.settle();
    demoMode(QStringLiteral("1-6"));
    TScorePage *s = score();
    frmMain->pgcAppDemo->setCurrentIndex(kScorePage);
    AppFixture::choose(s->cbbScoreMode, item);
    s->edtScoreMin->setText(min);
    s->edtScoreMax->setText(max);
    // Two decimals are set for every row, but only decimal mode uses them.
    s->speScoreDecimal->setValue(2);
    frmMain->btnStart->click();
    app.settle(3000);
    const auto got = matches(app.logTexts(),
                             QStringLiteral("^Score_KeyStatus:BaseTag=1,KeyID=(\\d+),KeyValue=([^,]*),KeyTime=(.*)$"));
    QCOMPARE(got.size(), 6);
    for (const QStringList &m : got) {
        bool ok = false;
        const double v = m.at(1).toDouble(&ok); // the keypads send "." whatever the locale
        QVERIFY2(ok && v >= lo && v <= hi, qPrintable(m.at(1)));
        // For "1.75", the section after the first '.' is "75", two digits. An integer score has no
        // '.', so its section is empty and matches 0.
        if (decimals >= 0)
            QCOMPARE(m.at(1).section(QLatin1Char('.'), 1).size(), decimals);
        // The grid row of that key ID shows the same text in its value column.
        QCOMPARE(frmKeypadResponse->sgKeyPadValue->item(m.at(0).toInt(), 1)->text(), m.at(1));
    }
}

void TestEvaluation::demoBatchScoreAndCleaning()
{
    AppFixture app;
    app.create();
    app.settle();
    demoMode(QStringLiteral("1-4"));
    TScorePage *s = score();
    frmMain->pgcAppDemo->setCurrentIndex(kScorePage);
    // Item 4 is the batch mode, sent as Mode=6.
    AppFixture::choose(s->cbbScoreMode, 4);
    s->edtScoreMin->setText(QStringLiteral("10"));
    s->edtScoreMax->setText(QStringLiteral("20"));
    // Five items, each scored from 10 to 20.
    s->speScoreItemNumber->setValue(5);
    s->cbbScoreLessMode->setCurrentIndex(1); // every item required
    frmMain->btnStart->click();
    app.settle(3000);
    // Only CommitOK=1 is accepted; the value is a comma list of "item=score" pairs.
    const auto got = matches(app.logTexts(), QStringLiteral("^Score_KeyBatchStatus:BaseTag=1,KeyID=(\\d+),CommitOK=1,KeyValue=(.*)$"));
    QCOMPARE(got.size(), 4);
    for (const QStringList &m : got) {
        const QStringList pieces = m.at(1).split(QLatin1Char(','));
        QCOMPARE(pieces.size(), 5);
        for (int i = 0; i < 5; ++i) {
            // Pairs come numbered 1 to 5 in order, for example "1=12,2=17,3=10,4=20,5=15".
            QCOMPARE(pieces.at(i).section(QLatin1Char('='), 0, 0), QString::number(i + 1));
            const int v = pieces.at(i).section(QLatin1Char('='), 1).toInt();
            QVERIFY(v >= 10 && v <= 20);
        }
    }
    // The records stay on the keypads after Stop until they are cleaned.
    frmMain->btnStop->click();

    // Each keypad keeps its score until it is cleared.
    auto clean = [&](int key) {
        // Returns only the log lines this one clean click produced, after waiting 500 ms for the
        // reports.
        s->speCleanScoreRecordKeyID->setValue(key);
        const int before = app.logTexts().size();
        s->btnCleanKeyScoreRecord->click();
        app.settle(500);
        return app.logTexts().mid(before);
    };
    // Status is 1 while key 2 still holds a record, 0 once it is gone, and -1 for a key ID outside
    // the demo range.
    QCOMPARE(clean(2), QStringList{"Score_KeyCleanRecord:KeyID=2,CleanStatus=1"});
    QCOMPARE(clean(2), QStringList{"Score_KeyCleanRecord:KeyID=2,CleanStatus=0"});
    QCOMPARE(clean(999), QStringList{"Score_KeyCleanRecord:KeyID=999,CleanStatus=-1"});
    // Key ID 0 cleans every keypad still holding a record (1, 3 and 4, but not 2). The reports
    // come in no fixed order, so they are sorted first.
    QStringList all = clean(0);
    all.sort();
    QCOMPARE(all, (QStringList{"Score_KeyCleanRecord:KeyID=1,CleanStatus=1", "Score_KeyCleanRecord:KeyID=3,CleanStatus=1",
                               "Score_KeyCleanRecord:KeyID=4,CleanStatus=1"}));

    // A Stop before the scores went out leaves no record behind.
    frmMain->btnStart->click();
    frmMain->btnStop->click();
    app.settle(3000);
    // No report at all, even for key 0.
    QCOMPARE(clean(0), QStringList());
}

QTEST_MAIN(TestEvaluation)
#include "tst_evaluation.moc"
