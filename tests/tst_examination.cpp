// The examination, homework and self-exercise pages: layouts that follow the
// modes and the keypad-serial switch, the Start and Stop branches, the result
// requests, the event reports, and examinations and homework collected from
// demo keypads on the virtual base station.
#include "support/AppFixture.h"

#include "activities/TExaminationPage.h"
#include "activities/THomeworkPage.h"
#include "activities/TSelfExercisePage.h"
#include "activities/uFKeypadResponse.h"
#include "app/Controls.h"
#include "base/TConnectBasePage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>

namespace {

// Tab indices of the examination, homework and self-exercise pages inside pgcAppDemo, checked in
// controlsAndDefaults.
constexpr int kExamPage = 11;
constexpr int kHomeworkPage = 12;
constexpr int kSelfExercisePage = 13;

// The same lookup as in the evaluation tests: by object name under frmMain, after create(), with
// qFatal when no such page exists.
template<typename T>
T *page(const char *name)
{
    auto *p = frmMain->findChild<T *>(QString::fromLatin1(name));
    if (!p)
        qFatal("page %s missing", name);
    return p;
}
TExaminationPage *exam() { return page<TExaminationPage>("tsExamination"); }
THomeworkPage *homework() { return page<THomeworkPage>("tsHomework"); }

// Shown as far as the page is concerned (the page itself may be off screen).
bool shown(const QWidget *w)
{
    // isHidden reads only the widget's own flag, whereas isVisible would be false for every
    // control while the main window itself is not shown.
    return !w->isHidden();
}

// Packs may list more modes than the form has.
void extendItems(QComboBox *box, int count)
{
    // Appends placeholder items named "<index>-extra" until the count is reached. With four form
    // items and a count of 7, the new items are "4-extra", "5-extra" and "6-extra". A box that is
    // already large enough is left alone.
    while (box->count() < count)
        box->addItem(QStringLiteral("%1-extra").arg(box->count()));
}

// The lines from `first` on.
QStringList linesFrom(const QStringList &lines, const QString &first)
{
    // Starts at the first exact match; without one, the result is empty rather than the whole
    // list.
    const qsizetype i = lines.indexOf(first);
    return i < 0 ? QStringList() : lines.mid(i);
}

// Result blocks in the log: head line -> element lines (without "n=").
QMap<QString, QStringList> resultBlocks(const QStringList &lines, const QString &prefix)
{
    // A head line starts with the prefix and contains "  UploadState="; its key is the text before
    // the first double space, for example "ExamResult:KeyID=3". The "n=value" lines that follow
    // are collected until one does not match, and "<key> Over" must come next. The map key appends
    // "|" and the first character of the state, as in "ExamResult:KeyID=3|1". A later block with
    // the same key and state replaces an earlier one.
    QMap<QString, QStringList> out;
    static const QRegularExpression element(QStringLiteral("^(\\d+)=(.*)$"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).startsWith(prefix) || !lines.at(i).contains(QStringLiteral("  UploadState=")))
            continue;
        const QString key = lines.at(i).section(QStringLiteral("  "), 0, 0);
        QStringList values;
        qsizetype j = i + 1;
        for (; j < lines.size(); ++j) {
            const auto m = element.match(lines.at(j));
            if (!m.hasMatch())
                break;
            // Numbers must run 1, 2, 3 and so on for values to line up with question order; a gap
            // only warns.
            if (m.captured(1).toInt() != values.size() + 1)
                qWarning("element lines out of order");
            values.append(m.captured(2));
        }
        // value(j) gives an empty string past the end of the list, so a block cut off at the last
        // line also warns.
        if (lines.value(j) != key + QStringLiteral(" Over"))
            qWarning("block of %s not closed", qPrintable(key));
        out.insert(key + QStringLiteral("|") + lines.at(i).section(QStringLiteral("UploadState="), 1).left(1), values);
    }
    return out;
}

} // namespace

// Each test slot builds its own AppFixture; the _data slots only provide rows.
class TestExamination : public QObject {
    Q_OBJECT
private slots:
    void controlsAndDefaults();
    void examModeLayout_data();
    void examModeLayout();
    void examStart_data();
    void examStart();
    void examStopAndQuit_data();
    void examStopAndQuit();
    void examRequests_data();
    void examRequests();
    void examEventReports();
    void keypadSerialSwitch();
    void submitModeLayout_data();
    void submitModeLayout();
    void homeworkBranchesAndRequests();
    void homeworkReports();
    void demoExamination_data();
    void demoExamination();
    void demoExaminationStop_data();
    void demoExaminationStop();
    void demoExaminationUsesDownloadedAnswers();
    void demoHomework();
};

void TestExamination::controlsAndDefaults()
{
    AppFixture app(nullptr, false); // form defaults, no pack
    app.create();
    TExaminationPage *e = exam();
    QCOMPARE(frmMain->pgcAppDemo->widget(kExamPage), e);
    // Four exam modes come from the form; tests that need modes 5 and 6 add items with
    // extendItems.
    QCOMPARE(e->cbbExamMode->count(), 4);
    QCOMPARE(e->cbbExamMode->currentIndex(), 0);
    QCOMPARE(e->cbbExamMode->itemText(3), QStringLiteral("3-指定题型"));
    QCOMPARE(e->speExamNum->minimum(), 1);
    QCOMPARE(e->speExamNum->maximum(), 100);
    QCOMPARE(e->speExamNum->value(), 30);
    QCOMPARE(e->cbbExamReportProgress->currentIndex(), 1);
    QCOMPARE(e->cbbExamReportProgress->itemText(1), QStringLiteral("1-汇报 "));
    QCOMPARE(e->edtExamName->maxLength(), 8);
    QVERIFY(!e->chkExamSpecifyQuestionsDisplay->isChecked());
    QCOMPARE(e->edtExamSpecifyQuestionsDisplay->text(), QStringLiteral("01010101011"));
    QCOMPARE(e->edtExamSpecifyQuestionTypes->text(),
             QStringLiteral("0-1,0-2,0-3,0-4,0-5,0-6,0-7,0-8,1-1,1-2,1-3,1-4,1-5,1-6,1-7,1-8"));
    QCOMPARE(e->edtlblExamSpecifyQuestionMulTypes->text(), QStringLiteral("0-3,0-4,1-4,2-0,3-0"));
    // The default correct answers, which btnSendExamCorrectAnswer sends unchanged in
    // examRequests_data.
    QCOMPARE(e->edtExamCorrectAnswer->text(), QStringLiteral("B,A,ABC,1234.5,1"));
    QCOMPARE(e->speExamNumberBegin->maximum(), 255);
    QCOMPARE(e->speExamNumberBegin->value(), 1);
    QCOMPARE(e->speExamNumberEnd->value(), 10);
    // speExanNumberDecimal allows up to 8 decimals and starts at 1.
    QCOMPARE(e->speExanNumberDecimal->maximum(), 8);
    QCOMPARE(e->speExanNumberDecimal->value(), 1);
    QCOMPARE(e->speExamResultKeyID->maximum(), 9999);
    // The default serial has 12 digits, and the ID range text is "1-3".
    QCOMPARE(e->edtExamResultKeySN->text(), QStringLiteral("123456789012"));
    QCOMPARE(e->edtExamResultKeyIDs->text(), QStringLiteral("1-3"));
    QCOMPARE(e->edtGetExamQuestionNo->text(), QStringLiteral("1,3"));
    QCOMPARE(e->btnGetExamQuestionResult->text(), QStringLiteral("获取测验结果带题号"));
    QCOMPARE(e->btnQuitExam->text(), QStringLiteral("退出测验"));
    // Mode 0 after start-up: the normal layout, no mode panels, keypad number not serial.
    QVERIFY(!shown(e->lblExamSpecifyQuestionTypes) && !shown(e->edtExamSpecifyQuestionTypes));
    QVERIFY(!shown(e->pnlExamSpecifyQuestionMulTypes) && !shown(e->pnlExamBeginEndNumber));
    QVERIFY(shown(e->speExamNum) && shown(e->edtExamName));
    QVERIFY(shown(e->speExamResultKeyID) && !shown(e->edtExamResultKeySN));

    THomeworkPage *h = homework();
    QCOMPARE(frmMain->pgcAppDemo->widget(kHomeworkPage), h);
    QCOMPARE(h->cbbHWSubmitMode->count(), 3);
    QCOMPARE(h->cbbHWSubmitMode->currentIndex(), 0);
    QCOMPARE(h->speHWID->maximum(), 255);
    QCOMPARE(h->speHWID->value(), 1);
    QCOMPARE(h->edtHWName->maxLength(), 8);
    QCOMPARE(h->edtHWGetResultKeySN->maxLength(), 12);
    QCOMPARE(h->speHWGetResultKeyID->maximum(), 9999);
    QCOMPARE(h->speHWDownId->minimum(), 1);
    QCOMPARE(h->speHWDownId->maximum(), 255);
    QCOMPARE(h->edtHWDownName->maxLength(), 8);
    // Submit mode 0 hides the name, the number and the result button.
    QVERIFY(!shown(h->edtHWName) && !shown(h->speHWID) && !shown(h->btnGetHomeworkResult));

    auto *se = page<TSelfExercisePage>("tsSelfExercise");
    QCOMPARE(frmMain->pgcAppDemo->widget(kSelfExercisePage), se);
    QCOMPARE(se->speSEID->minimum(), 0);
    QCOMPARE(se->speSEID->maximum(), 3);
    QCOMPARE(se->speSEID->value(), 0);
    QCOMPARE(se->edtSEName->maxLength(), 8);
    // Each label must exist under frmMain by that object name; QVERIFY2 prints the name that was
    // not found.
    for (const char *name : {"lblExamMode", "lblExamNum", "lblExamName", "lblExamReportProgress", "lblExamNumberBegin",
                             "lblExamNumberEnd", "lblExanNumberDecimal", "lblExamResultKeyID", "lblExamResultKeyIDs",
                             "lblGetExamQuestionNo", "lblHWSubmitMode", "lblHWName", "lblHWID", "lblHWGetResultKeyID",
                             "lblHWDownId", "lblHWDownName", "lblSEName", "lblSEID"})
        QVERIFY2(frmMain->findChild<QLabel *>(QString::fromLatin1(name)), name);

    // The self-exercise page has no branch: Start writes nothing.
    frmMain->pgcAppDemo->setCurrentIndex(kSelfExercisePage);
    // The log lines are counted so that any line written by Start or Stop would show.
    const int lines = app.logTexts().size();
    frmMain->btnStart->click();
    frmMain->btnStop->click();
    QCOMPARE(app.logTexts().size(), lines);
}

void TestExamination::examModeLayout_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("types");    // lblExamSpecifyQuestionTypes and its edit
    QTest::addColumn<bool>("mulTypes"); // pnlExamSpecifyQuestionMulTypes
    QTest::addColumn<bool>("range");    // pnlExamBeginEndNumber
    QTest::addColumn<bool>("normal");   // count, name and skip-question controls
    // Modes 0, 1 and 5 use the normal layout with no extra panel; mode 2 has no row.
    QTest::newRow("0") << 0 << false << false << false << true;
    QTest::newRow("1") << 1 << false << false << false << true;
    // Mode 3 shows the question-type edit and hides the normal controls.
    QTest::newRow("3 types") << 3 << true << false << false << false;
    QTest::newRow("4 multi types") << 4 << false << true << false << false;
    QTest::newRow("5") << 5 << false << false << false << true;
    // Mode 6 keeps the normal controls and adds the number range panel.
    QTest::newRow("6 numbering") << 6 << false << false << true << true;
}

void TestExamination::examModeLayout()
{
    QFETCH(int, mode);
    QFETCH(bool, types);
    QFETCH(bool, mulTypes);
    QFETCH(bool, range);
    QFETCH(bool, normal);
    AppFixture app;
    app.create();
    TExaminationPage *e = exam();
    // The form lists four modes, so items 4 to 6 are added for modes 5 and 6.
    extendItems(e->cbbExamMode, 7);
    // Pass through the opposite layouts first, so every control has to change back.
    for (int previous : {4, 3, 6}) {
        // Each pass first applies one of the three special layouts, then the target mode, and
        // checks every control again.
        AppFixture::choose(e->cbbExamMode, previous);
        AppFixture::choose(e->cbbExamMode, mode);
        QCOMPARE(shown(e->lblExamSpecifyQuestionTypes), types);
        QCOMPARE(shown(e->edtExamSpecifyQuestionTypes), types);
        QCOMPARE(shown(e->pnlExamSpecifyQuestionMulTypes), mulTypes);
        QCOMPARE(shown(e->pnlExamBeginEndNumber), range);
        for (QWidget *w : std::initializer_list<QWidget *>{e->lblExamNum, e->speExamNum, e->lblExamName, e->edtExamName,
                                                           e->chkExamSpecifyQuestionsDisplay,
                                                           e->edtExamSpecifyQuestionsDisplay})
            QVERIFY2(shown(w) == normal, qPrintable(w->objectName()));
    }
    // The start-up hook runs the same handler.
    e->cbbExamMode->setCurrentIndex(4);
    // RunHandler calls the handler by its name and reports true here. With index 4 set beforehand,
    // it shows the multi-type panel.
    QVERIFY(frmMain->RunHandler(QStringLiteral("cbbExamModeChange")));
    QVERIFY(shown(e->pnlExamSpecifyQuestionMulTypes));
}

void TestExamination::examStart_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("skip");
    QTest::addColumn<QStringList>("journal");
    QTest::addColumn<QStringList>("lines");
    // Every journal repeats these three options after ExamMode, whatever the mode.
    const QString base = "Examination.ExamNumber=12|Examination.ReportProgress=0|Examination.ExamName=\"T1\"";
    const QString start = "Examination: StartState=0    Start Success!";
    // Builds the expected call list: ExamMode, the base options, the mode's own calls, then
    // StartMode=2 and Start(). '|' separates the calls.
    auto journal = [&](int mode, const QString &middle) {
        QString j = QStringLiteral("Examination.ExamMode=%1|").arg(mode) + base;
        if (!middle.isEmpty())
            j += QLatin1Char('|') + middle;
        return (j + "|Examination.StartMode=2|Examination.Start()").split(QLatin1Char('|'));
    };
    QTest::newRow("mode 0") << 0 << false << journal(0, QString()) << QStringList{start};
    // With the skip box checked, the count is sent again as 255 and the pattern is quoted. Before
    // the start line, the log gets the same two settings without quotes.
    QTest::newRow("mode 0, skip questions")
        << 0 << true
        << journal(0, "Examination.ExamNumber=255|Examination.SpecifyQuestionsDisplay=\"0110\"")
        << QStringList{"Examination.ExamNumber=255", "Examination.SpecifyQuestionsDisplay=0110", start};
    // Mode 3 adds the question types from the edit, quoted.
    QTest::newRow("mode 3") << 3 << false << journal(3, "Examination.SpecifyQuestionTypes=\"0-2,1-3\"")
                            << QStringList{start};
    // In mode 4 the skip box is hidden yet still read, and its calls come first. The multi-type
    // edit is then sent as SpecifyQuestionTypes.
    QTest::newRow("mode 4, hidden skip box still read")
        << 4 << true
        << journal(4, "Examination.ExamNumber=255|Examination.SpecifyQuestionsDisplay=\"0110\"|"
                      "Examination.SpecifyQuestionTypes=\"2-0,3-0\"")
        << QStringList{"Examination.ExamNumber=255", "Examination.SpecifyQuestionsDisplay=0110", start};
    // Mode 6 sends the range 5 to 9 and 2 decimals.
    QTest::newRow("mode 6")
        << 6 << false
        << journal(6, "Examination.NumberBegin=5|Examination.NumberEnd=9|Examination.NumberDecimal=2")
        << QStringList{start};
    // Mode 5 adds nothing of its own.
    QTest::newRow("mode 5") << 5 << false << journal(5, QString()) << QStringList{start};
}

void TestExamination::examStart()
{
    QFETCH(int, mode);
    QFETCH(bool, skip);
    QFETCH(QStringList, journal);
    QFETCH(QStringList, lines);
    AppFixture app;
    app.create();
    app.settle();
    TExaminationPage *e = exam();
    // Modes 5 and 6 need the extra items.
    extendItems(e->cbbExamMode, 7);
    frmMain->pgcAppDemo->setCurrentIndex(kExamPage);
    AppFixture::choose(e->cbbExamMode, mode);
    e->speExamNum->setValue(12);
    AppFixture::choose(e->cbbExamReportProgress, 0);
    e->edtExamName->setText(QStringLiteral("T1"));
    e->chkExamSpecifyQuestionsDisplay->setChecked(skip);
    e->edtExamSpecifyQuestionsDisplay->setText(QStringLiteral("0110"));
    e->edtExamSpecifyQuestionTypes->setText(QStringLiteral("0-2,1-3"));
    e->edtlblExamSpecifyQuestionMulTypes->setText(QStringLiteral("2-0,3-0"));
    e->speExamNumberBegin->setValue(5);
    e->speExamNumberEnd->setValue(9);
    e->speExanNumberDecimal->setValue(2);
    AppFixture::choose(frmMain->cbbStartMode, 2);
    // A line written before Start, to show that Start empties the log.
    frmMain->ShowMsg(QStringLiteral("earlier line"));
    // Cleared so that the journal holds only the Start click's calls.
    frmMain->baseConnection->ClearJournal();

    frmMain->btnStart->click();
    QCOMPARE(frmMain->baseConnection->Journal(), journal);
    // The examination empties the log first: only its own lines remain.
    QCOMPARE(app.logTexts(), lines);
}

void TestExamination::examStopAndQuit_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("line");
    // A Stop result of 0 gives the success text, and any other result gives the failure text.
    QTest::newRow("stop ok") << "Examination.Stop" << "0" << "Examination: StopState=0    Stop Success!";
    QTest::newRow("stop failed") << "Examination.Stop" << "2" << "Examination: StopState=2    Stop Failure";
    QTest::newRow("quit ok") << "Examination.Quit" << "0" << "Examination: QuitState=0    Quit success!";
    // Quit has texts of its own: 0 succeeds, and -1 has a message about the BaseConnection
    // property.
    QTest::newRow("quit unlinked") << "Examination.Quit" << "-1"
                                   << "Examination: QuitState=-1    Not set the BaseConnection Property!";
    // Any other Quit state, including an empty one, is logged with nothing after it.
    QTest::newRow("quit other") << "Examination.Quit" << "3" << "Examination: QuitState=3";
    QTest::newRow("quit empty") << "Examination.Quit" << "" << "Examination: QuitState=";
}

void TestExamination::examStopAndQuit()
{
    QFETCH(QString, operation);
    QFETCH(QString, state);
    QFETCH(QString, line);
    AppFixture app;
    app.create();
    frmMain->pgcAppDemo->setCurrentIndex(kExamPage);
    frmMain->baseConnection->OverrideResult(operation, state);
    frmMain->baseConnection->ClearJournal();
    // Stop goes through the main Stop button, and Quit through the page's own button.
    if (operation.endsWith(QLatin1String("Stop")))
        frmMain->btnStop->click();
    else
        exam()->btnQuitExam->click();
    // Exactly one call is made, with no arguments.
    QCOMPARE(frmMain->baseConnection->Journal(), QStringList{operation + QStringLiteral("()")});
    QCOMPARE(app.logTexts().last(), line);
}

void TestExamination::examRequests_data()
{
    // button is the object name of the page button clicked; lines are the log lines the click
    // adds.
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("useKeySN");
    QTest::addColumn<QStringList>("journal");
    QTest::addColumn<QStringList>("lines");
    // The single-result request logs its name followed by a space.
    QTest::newRow("result") << "btnGetExamResult" << false << QStringList{"Examination.GetExamResult(7)"}
                            << QStringList{"GetExamResult "};
    // With the serial switch on, the single-result button sends and logs nothing.
    QTest::newRow("result with serials: nothing") << "btnGetExamResult" << true << QStringList() << QStringList();
    QTest::newRow("results") << "btnGetExamResults" << false << QStringList{"Examination.GetExamResults(\"2-4\")"}
                             << QStringList{"GetExamResults "};
    // The range request ignores the switch and sends the same call.
    QTest::newRow("results with serials: the same")
        << "btnGetExamResults" << true << QStringList{"Examination.GetExamResults(\"2-4\")"}
        << QStringList{"GetExamResults "};
    QTest::newRow("by question") << "btnGetExamQuestionResult" << false
                                 << QStringList{"Examination.GetExamQuestionResult(7,\"2,5\")"}
                                 << QStringList{"Examination.GetExamQuestionResult "};
    // The per-question request switches to its SN form, taking the serial instead of the key ID.
    QTest::newRow("by question, serial") << "btnGetExamQuestionResult" << true
                                         << QStringList{"Examination.GetExamQuestionResultSN(\"100000000007\",\"2,5\")"}
                                         << QStringList{"Examination.GetExamQuestionResultSN "};
    // Leaving the results sends a call but logs nothing.
    QTest::newRow("exit") << "btnExitExamResults" << false << QStringList{"Examination.ExitExamResults()"}
                          << QStringList();
    // Sends the default answer text and logs "=0" after the call name.
    QTest::newRow("answers") << "btnSendExamCorrectAnswer" << false
                             << QStringList{"Examination.SendCorrectAnswer(\"B,A,ABC,1234.5,1\")"}
                             << QStringList{"Examination.SendCorrectAnswer=0"};
}

void TestExamination::examRequests()
{
    QFETCH(QString, button);
    QFETCH(bool, useKeySN);
    QFETCH(QStringList, journal);
    QFETCH(QStringList, lines);
    AppFixture app;
    app.create();
    app.settle();
    TExaminationPage *e = exam();
    // The switch is set before the values, so its own handler has already run by the time of the
    // click.
    frmMain->chkUseKeySN->setChecked(useKeySN);
    e->speExamResultKeyID->setValue(7);
    e->edtExamResultKeySN->setText(QStringLiteral("100000000007"));
    e->edtExamResultKeyIDs->setText(QStringLiteral("2-4"));
    e->edtGetExamQuestionNo->setText(QStringLiteral("2,5"));
    const int before = app.logTexts().size();
    frmMain->baseConnection->ClearJournal();
    // The button is found by object name under the page.
    e->findChild<QPushButton *>(button)->click();
    QCOMPARE(frmMain->baseConnection->Journal(), journal);
    QCOMPARE(app.logTexts().mid(before), lines);
}

void TestExamination::examEventReports()
{
    AppFixture app;
    app.create();
    sdk::Examination *x = frmMain->Examination;
    QTableWidget *grid = frmKeypadResponse->sgKeyPadValue;
    const int before = app.logTexts().size();

    // Signals are emitted directly on the SDK object, so the handlers run without a base station.
    emit x->OnExamProgress(QStringLiteral("1"), 3, 4, 2, 1, 17);
    emit x->OnExamProgressSN(QStringLiteral("2"), QStringLiteral("100000000003"), 5, 4, 0, -1);
    // An empty element is logged as "2=", and a value containing ',' and '=' is logged verbatim.
    emit x->OnExamResult(3, 1, QStringLiteral("期中"), QStringList{"A", "", "1,=x"});
    emit x->OnExamResult(4, 0, QStringLiteral("期中"), QStringList{"A", "B"}); // not uploaded: no elements
    emit x->OnExamResult(5, 1, QString(), QStringList());                   // uploaded, no array
    emit x->OnExamResultSN(QStringLiteral("100000000006"), 1, QStringLiteral("E"), QStringList{"C"});
    emit x->OnOneQustionResult(QStringLiteral("1"), 3, 2, QStringLiteral("BD"), 2.5);
    emit x->OnSubmittedAdvance(3, sdk::Bool16(true));
    emit x->OnSubmittedAdvance(4, sdk::Bool16::fromRaw(5)); // any non-zero is true
    emit x->OnSubmittedAdvance(5, sdk::Bool16(false));
    emit x->OnSubmittedDataSN(QStringLiteral("1"), QStringLiteral("100000000003"), 9, QStringLiteral("√"), 0.125);
    emit x->OnClearCounter(8);
    emit x->OnBaseCmdStatus(QStringLiteral("1"), 66, -2);

    // SubmittedAdvance logs true as "Enable-1" and false as "Enable0", with no '=' sign.
    QCOMPARE(app.logTexts().mid(before),
             (QStringList{"Examination_ExamProgress:BaseTag=1,KeyID=3,QuestionNumber=4,Done=2,ChangeTimes=1,Seconds=17",
                          "Examination_ExamProgressSN:BaseTag=2,KeySN=100000000003,QuestionNumber=5,Done=4,ChangeTimes=0,Seconds=-1",
                          "ExamResult:KeyID=3  UploadState=1  ExamName=期中", "1=A", "2=", "3=1,=x",
                          "ExamResult:KeyID=3 Over",
                          "ExamResult:KeyID=4  UploadState=0  ExamName=期中", "ExamResult:KeyID=4 Over",
                          "ExamResult:KeyID=5  UploadState=1  ExamName=", "ExamResult:KeyID=5 Over",
                          "ExamResult:KeySN=100000000006  UploadState=1  ExamName=E", "1=C",
                          "ExamResult:KeySN=100000000006 Over",
                          "Examination_OneQustionResult:BaseTag=1,KeyID=3,QuestionNumber2,KeyValue=BD,KeyTime=2.5",
                          "Examination_SubmittedAdvance:KeyID=3,Enable-1",
                          "Examination_SubmittedAdvance:KeyID=4,Enable-1",
                          "Examination_SubmittedAdvance:KeyID=5,Enable0",
                          "Examination_SubmittedDataSN:BaseTag=1,KeySN=100000000003,ItemNO=9,KeyValue=√,KeyTime=0.125",
                          "Examination_ClearCounter:KeyID=8",
                          "Examination_BaseCmdStatus:BaseTag=1,BaseCmd=66,State=-2"}));
    // Only the per-question result feeds the statistics window, with its key time.
    QCOMPARE(frmKeypadResponse->VoteList(), QStringList{"3,BD"});
    // Row 3, the key ID, gets the value in column 1 and the key time in column 2.
    QCOMPARE(grid->item(3, 1)->text(), QStringLiteral("BD"));
    QCOMPARE(grid->item(3, 2)->text(), QStringLiteral("2.5"));
}

void TestExamination::keypadSerialSwitch()
{
    AppFixture app;
    app.create();
    TExaminationPage *e = exam();
    THomeworkPage *h = homework();
    // Mode 1 with the switch off: the serial edit stays hidden.
    AppFixture::choose(h->cbbHWSubmitMode, 1);
    QVERIFY(!shown(h->edtHWGetResultKeySN));

    // The switch swaps the exam's key ID spin box for the serial edit and, in homework mode 1,
    // shows the homework serial edit.
    frmMain->chkUseKeySN->setChecked(true);
    QVERIFY(shown(e->edtExamResultKeySN) && !shown(e->speExamResultKeyID));
    QVERIFY(shown(h->edtHWGetResultKeySN));
    AppFixture::choose(h->cbbHWSubmitMode, 0); // its label goes, so does the serial edit
    QVERIFY(!shown(h->edtHWGetResultKeySN));
    frmMain->chkUseKeySN->setChecked(false);
    QVERIFY(!shown(e->edtExamResultKeySN) && shown(e->speExamResultKeyID));

    // The skip-question box runs the switch's handler, which looks at chkUseKeySN only.
    QSignalSpy spy(&frmMain->Notifier(), &ShellNotifier::keypadSerialSwitched);
    e->chkExamSpecifyQuestionsDisplay->setChecked(true);
    e->chkExamSpecifyQuestionsDisplay->setChecked(false);
    // Both toggles emit, and the first carries false: the state of chkUseKeySN, not the checked
    // state of the skip box.
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QVERIFY(shown(e->speExamResultKeyID));
}

void TestExamination::submitModeLayout_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("useKeySN");
    // Each bool says whether a group is shown after the choice: the name pair, the result key pair
    // with its button, the number pair, and the serial edit.
    QTest::addColumn<bool>("name");
    QTest::addColumn<bool>("resultKey");
    QTest::addColumn<bool>("number");
    QTest::addColumn<bool>("serial");
    // Mode 0 hides everything, the serial edit included, even with the switch on.
    QTest::newRow("0") << 0 << true << false << false << false << false;
    QTest::newRow("1") << 1 << false << true << true << false << false;
    // The serial edit shows only when the switch is on and the mode is not 0.
    QTest::newRow("1, serials") << 1 << true << true << true << false << true;
    QTest::newRow("2") << 2 << false << false << true << true << false;
    QTest::newRow("2, serials") << 2 << true << false << true << true << true;
}

void TestExamination::submitModeLayout()
{
    QFETCH(int, mode);
    QFETCH(bool, useKeySN);
    QFETCH(bool, name);
    QFETCH(bool, resultKey);
    QFETCH(bool, number);
    QFETCH(bool, serial);
    AppFixture app;
    app.create();
    THomeworkPage *h = homework();
    frmMain->chkUseKeySN->setChecked(useKeySN);
    // Comparing with both && and || requires a label and its input to be shown or hidden together.
    auto check = [&]() {
        QCOMPARE(shown(h->lblHWName) && shown(h->edtHWName), name);
        QCOMPARE(shown(h->lblHWName) || shown(h->edtHWName), name);
        QCOMPARE(shown(h->lblHWGetResultKeyID) && shown(h->speHWGetResultKeyID), resultKey);
        QCOMPARE(shown(h->btnGetHomeworkResult), resultKey);
        QCOMPARE(shown(h->lblHWID) && shown(h->speHWID), number);
        QCOMPARE(shown(h->lblHWID) || shown(h->speHWID), number);
        QCOMPARE(shown(h->edtHWGetResultKeySN), serial);
    };
    // A different mode is chosen first so that the target choice has a change to make: mode 1 is
    // reached from 2, and the others from 1.
    AppFixture::choose(h->cbbHWSubmitMode, mode == 1 ? 2 : 1);
    AppFixture::choose(h->cbbHWSubmitMode, mode);
    check();

    // An index the table does not know leaves everything as it was.
    extendItems(h->cbbHWSubmitMode, 4);
    // Index 3 exists only because of the line above.
    AppFixture::choose(h->cbbHWSubmitMode, 3);
    check();

    // The message type's change runs the same handler.
    h->cbbHWSubmitMode->setCurrentIndex(mode == 0 ? 1 : 0);
    AppFixture::choose(frmMain->findChild<QComboBox *>(QStringLiteral("cbbMsgType")), 0);
    QCOMPARE(shown(h->btnGetHomeworkResult), mode == 0);
}

void TestExamination::homeworkBranchesAndRequests()
{
    AppFixture app;
    app.create();
    app.settle();
    THomeworkPage *h = homework();
    frmMain->pgcAppDemo->setCurrentIndex(kHomeworkPage);
    AppFixture::choose(h->cbbHWSubmitMode, 1); // the number is hidden but still sent
    h->edtHWName->setText(QStringLiteral("第1章"));
    h->speHWID->setValue(9);
    h->speHWGetResultKeyID->setValue(4);
    h->edtHWGetResultKeySN->setText(QStringLiteral("100000000004"));
    AppFixture::choose(frmMain->cbbStartMode, 2); // not used by homework
    // Cleared after the options, so the journal starts with Start.
    frmMain->baseConnection->ClearJournal();

    frmMain->btnStart->click();
    // A StopReceive result of 1 gives the failure line.
    frmMain->baseConnection->OverrideResult("Homework.StopReceive", "1");
    frmMain->btnStop->click();
    // With the switch off, the request goes by key ID 4; after the switch is turned on, it goes by
    // serial. Both carry homework number 9.
    h->btnGetHomeworkResult->click();
    frmMain->chkUseKeySN->setChecked(true);
    h->btnGetHomeworkResult->click();
    // Homework sends the name, submit mode and number, then StartReceive, with no StartMode call.
    QCOMPARE(frmMain->baseConnection->Journal(),
             (QStringList{"Homework.HomeworkName=\"第1章\"", "Homework.SubmitMode=1", "Homework.HomeworkID=9",
                          "Homework.StartReceive()", "Homework.StopReceive()", "Homework.GetHomeworkResultByID(4,9)",
                          "Homework.GetHomeworkResultBySN(\"100000000004\",9)"}));
    // linesFrom skips the set-up lines logged before Start.
    QCOMPARE(linesFrom(app.logTexts(), "Homework: StartState=0    Start Success!"),
             (QStringList{"Homework: StartState=0    Start Success!", "Homework: StopReceiveState=1    Stop Failure",
                          "GetHomeworkResultByID ", "GetHomeworkResultBySN "}));
}

void TestExamination::homeworkReports()
{
    AppFixture app;
    app.create();
    sdk::Homework *hw = frmMain->Homework;
    const int before = app.logTexts().size();
    emit hw->OnHomeworkResult(3, 0, QStringLiteral("作业一"), QStringList{"A", "B"}); // elements whatever the state
    emit hw->OnHomeworkResult(4, 1, QString(), QStringList());                       // no array: head and end only
    // The name is logged verbatim, ',' and '=' included.
    emit hw->OnHomeworkResultSN(QStringLiteral("100000000005"), 1, QStringLiteral("x,=y"), QStringList{"12.5"});
    QCOMPARE(app.logTexts().mid(before),
             (QStringList{"HomeworkResult:KeyID=3  UploadState=0  HomeworkName=作业一", "1=A", "2=B",
                          "HomeworkResult:KeyID=3 Over", "HomeworkResult:KeyID=4  UploadState=1  HomeworkName=",
                          "HomeworkResult:KeyID=4 Over",
                          "HomeworkResult:KeySN=100000000005  UploadState=1  HomeworkName=x,=y", "1=12.5",
                          "HomeworkResult:KeySN=100000000005 Over"}));
    // Homework results do not reach the statistics window.
    QVERIFY(frmKeypadResponse->VoteList().isEmpty());
}

void TestExamination::demoExamination_data()
{
    QTest::addColumn<int>("mode");
    // crs2 sets ProtocolType 4 before the demo, which turns the reports into their serial-number
    // forms.
    QTest::addColumn<bool>("crs2");
    QTest::newRow("mode 0") << 0 << false;
    QTest::newRow("mode 1, per question") << 1 << false;
    QTest::newRow("mode 1, serial numbers") << 1 << true;
}

void TestExamination::demoExamination()
{
    QFETCH(int, mode);
    QFETCH(bool, crs2);
    AppFixture app;
    app.create();
    app.settle();
    // With ProtocolType 4, keypads report by serial: "10000000000" followed by the key digit, for
    // example "100000000002" for key 2.
    if (crs2)
        frmMain->baseConnection->ProtocolType = 4;
    demoMode(QStringLiteral("1-3"));
    TExaminationPage *e = exam();
    frmMain->pgcAppDemo->setCurrentIndex(kExamPage);
    AppFixture::choose(e->cbbExamMode, mode);
    e->speExamNum->setValue(5);
    e->edtExamName->setText(QStringLiteral("Q"));
    frmMain->btnStart->click();
    // Start empties the log, so its line comes first.
    QCOMPARE(app.logTexts().first(), QStringLiteral("Examination: StartState=0    Start Success!"));
    app.settle(2500);

    const QStringList lines = app.logTexts();
    // The serial prefix plus one digit, which holds only for keys 1 to 3.
    const QString unit = crs2 ? QStringLiteral("KeySN=10000000000") : QStringLiteral("KeyID=");
    // Every keypad reports its progress on each of the five questions.
    const QString progress = crs2 ? QStringLiteral("Examination_ExamProgressSN:") : QStringLiteral("Examination_ExamProgress:");
    // Three keypads times five questions gives 15 lines.
    QCOMPARE(lines.filter(progress).size(), 15);
    // Keypad 2's last progress line, question 5 with five done, appears exactly once.
    QCOMPARE(lines.filter(progress + QStringLiteral("BaseTag=1,") + unit + QStringLiteral("2,QuestionNumber=5,Done=5,")).size(), 1);
    // Per-question results only in mode 1.
    const QString perQuestion = crs2 ? QStringLiteral("Examination_SubmittedDataSN:") : QStringLiteral("Examination_OneQustionResult:");
    QCOMPARE(lines.filter(perQuestion).size(), mode == 1 ? 15 : 0);
    // Each keypad hands in five single-choice answers.
    const QMap<QString, QStringList> blocks = resultBlocks(lines, QStringLiteral("ExamResult:"));
    // Three keypads give three blocks, each uploaded ("|1") with five answers.
    QCOMPARE(blocks.size(), 3);
    for (auto it = blocks.cbegin(); it != blocks.cend(); ++it) {
        QVERIFY2(it.key().endsWith(QLatin1String("|1")), qPrintable(it.key()));
        QCOMPARE(it.value().size(), 5);
        for (const QString &v : it.value())
            QVERIFY2(QStringLiteral("ABCD").contains(v) && v.size() == 1, qPrintable(v));
    }
    QVERIFY(lines.contains(QStringLiteral("ExamResult:") + unit + QStringLiteral("1  UploadState=1  ExamName=Q")));

    // Asking again gives the same answers.
    const QStringList first = blocks.first();
    // Turned off explicitly; the range request sends the same call either way (see
    // examRequests_data).
    frmMain->chkUseKeySN->setChecked(false);
    // Key 7 lies outside the demo range "1-3".
    e->edtExamResultKeyIDs->setText(QStringLiteral("1,7"));
    const int before = int(app.logTexts().size());
    e->btnGetExamResults->click();
    app.settle(200);
    const QMap<QString, QStringList> again = resultBlocks(app.logTexts().mid(before), QStringLiteral("ExamResult:"));
    // The reply uses the same unit as the original reports, serial keys included.
    QCOMPARE(again.value(QStringLiteral("ExamResult:") + unit + QStringLiteral("1|1")), first);
    // Key 7 answers with state 0 and no elements.
    QCOMPARE(again.value(QStringLiteral("ExamResult:") + unit + QStringLiteral("7|0")), QStringList()); // took no part
}

void TestExamination::demoExaminationStop_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("resultsAtStop");
    // Mode 0 hands in the two partial sheets at Stop; mode 2 hands in none.
    QTest::newRow("mode 0: hand in at stop") << 0 << 2;
    QTest::newRow("mode 2: nothing at stop") << 2 << 0;
}

void TestExamination::demoExaminationStop()
{
    QFETCH(int, mode);
    QFETCH(int, resultsAtStop);
    AppFixture app;
    app.create();
    app.settle();
    demoMode(QStringLiteral("1-2"));
    TExaminationPage *e = exam();
    frmMain->pgcAppDemo->setCurrentIndex(kExamPage);
    AppFixture::choose(e->cbbExamMode, mode);
    // Forty questions, so no keypad finishes before Stop.
    e->speExamNum->setValue(40);
    frmMain->btnStart->click();
    app.settle(500); // two seconds: a few questions answered, nobody done
    // No sheet arrives before Stop.
    QCOMPARE(app.logTexts().filter(QStringLiteral("ExamResult:")).size(), 0);
    frmMain->btnStop->click();
    QCOMPARE(app.logTexts().last(), QStringLiteral("Examination: StopState=0    Stop Success!"));
    app.settle(5000);
    const QStringList lines = app.logTexts();
    // Progress must have been reported before Stop.
    QCOMPARE(lines.filter(QStringLiteral("Examination_ExamProgress:")).size() > 0, true);
    // Progress stops with the stop; partial sheets come in only where the mode sends them.
    const qsizetype stopAt = lines.indexOf(QStringLiteral("Examination: StopState=0    Stop Success!"));
    // From the Stop line on, there are no more progress lines.
    QCOMPARE(lines.mid(stopAt).filter(QStringLiteral("Examination_ExamProgress:")).size(), 0);
    const QMap<QString, QStringList> blocks = resultBlocks(lines, QStringLiteral("ExamResult:"));
    QCOMPARE(blocks.size(), resultsAtStop);
    for (const QStringList &answers : blocks) {
        // Each partial sheet still holds all 40 slots, with the first answered and the last empty.
        QCOMPARE(answers.size(), 40);
        QVERIFY(!answers.first().isEmpty());
        QVERIFY(answers.last().isEmpty());
    }
}

void TestExamination::demoExaminationUsesDownloadedAnswers()
{
    AppFixture app;
    app.create();
    app.settle();
    demoMode(QStringLiteral("1-10"));
    // Three questions whose answers are a number, a choice of up to F and a multiple choice.
    const sdk::Table answers{{"1", "12.5"}, {"2", "F"}, {"3", "ABC"}};
    sdk::Examination *x = frmMain->Examination;
    // downloadToAll gets the start call for a key range and a reader of DownloadErrorKeyIDs; both
    // answer modes are 0 here.
    downloadToAll(app, QStringLiteral("1-10"), [x, answers](const QString &keys) { return x->StartDownloadAnswers(keys, 0, 0, answers); },
                  [x] { return x->DownloadErrorKeyIDs.value(); });
    TExaminationPage *e = exam();
    frmMain->pgcAppDemo->setCurrentIndex(kExamPage);
    // Three questions, one per row of the downloaded table.
    e->speExamNum->setValue(3);
    frmMain->btnStart->click();
    app.settle(2000);
    const QMap<QString, QStringList> blocks = resultBlocks(app.logTexts(), QStringLiteral("ExamResult:"));
    // One uploaded sheet per keypad of "1-10".
    QCOMPARE(blocks.size(), 10);
    int right = 0;
    // A number with one decimal, such as "12.5".
    static const QRegularExpression number(QStringLiteral("^\\d+\\.\\d$"));
    for (const QStringList &sheet : blocks) {
        QCOMPARE(sheet.size(), 3);
        QVERIFY2(number.match(sheet.at(0)).hasMatch(), qPrintable(sheet.at(0)));
        QVERIFY2(sheet.at(1).size() == 1 && QStringLiteral("ABCDEF").contains(sheet.at(1)), qPrintable(sheet.at(1)));
        // A non-empty multiple choice with its letters in order and none beyond D.
        QVERIFY2(!sheet.at(2).isEmpty() && QRegularExpression(QStringLiteral("^A?B?C?D?$")).match(sheet.at(2)).hasMatch(),
                 qPrintable(sheet.at(2)));
        // Counts the correct answers, at most 30 over ten sheets.
        right += (sheet.at(0) == QLatin1String("12.5")) + (sheet.at(1) == QLatin1String("F")) + (sheet.at(2) == QLatin1String("ABC"));
    }
    QVERIFY2(right >= 12, qPrintable(QString::number(right))); // most keypads know most answers
}

void TestExamination::demoHomework()
{
    AppFixture app;
    app.create();
    app.settle();
    demoMode(QStringLiteral("1-3"));
    THomeworkPage *h = homework();
    frmMain->pgcAppDemo->setCurrentIndex(kHomeworkPage);
    // Mode 1 shows the name, which the head line then carries.
    AppFixture::choose(h->cbbHWSubmitMode, 1);
    h->edtHWName->setText(QStringLiteral("HW-A"));
    h->speHWID->setValue(4);
    frmMain->btnStart->click();
    app.settle(1000);
    const QMap<QString, QStringList> handedIn = resultBlocks(app.logTexts(), QStringLiteral("HomeworkResult:"));
    // QMap keys are sorted, so the list reads keypads 1 to 3, all uploaded.
    QCOMPARE(handedIn.keys(), (QStringList{"HomeworkResult:KeyID=1|1", "HomeworkResult:KeyID=2|1", "HomeworkResult:KeyID=3|1"}));
    QVERIFY(app.logTexts().contains(QStringLiteral("HomeworkResult:KeyID=2  UploadState=1  HomeworkName=HW-A")));
    for (const QStringList &work : handedIn)
        QCOMPARE(work.size(), 10); // ten questions when none were downloaded
    // The work stays available for later requests after Stop.
    frmMain->btnStop->click();

    // Asking keypad 2 for homework 4 gives its work again; another number gives nothing.
    auto ask = [&](int key, int id, bool serial) {
        frmMain->chkUseKeySN->setChecked(serial);
        h->speHWGetResultKeyID->setValue(key);
        // The serial is "1000000000" plus the key in two digits, for example "100000000002" for
        // key 2.
        h->edtHWGetResultKeySN->setText(QStringLiteral("1000000000%1").arg(key, 2, 10, QLatin1Char('0')));
        h->speHWID->setValue(id);
        const int before = int(app.logTexts().size());
        h->btnGetHomeworkResult->click();
        app.settle(200);
        // Only the blocks from this one request are returned.
        return resultBlocks(app.logTexts().mid(before), QStringLiteral("HomeworkResult:"));
    };
    QCOMPARE(ask(2, 4, false).value("HomeworkResult:KeyID=2|1"), handedIn.value("HomeworkResult:KeyID=2|1"));
    QCOMPARE(ask(2, 4, true).value("HomeworkResult:KeySN=100000000002|1"), handedIn.value("HomeworkResult:KeyID=2|1"));
    // Another homework number gives one block with state 0 for key 2; its elements are not
    // compared.
    QCOMPARE(ask(2, 5, false).keys(), QStringList{"HomeworkResult:KeyID=2|0"});
}

QTEST_MAIN(TestExamination)
#include "tst_examination.moc"
