/*
 * Builds the examination form and copies its options into the SDK's Examination object when the
 * shell starts the examination activity. It sends answers and result requests on button clicks and
 * logs each event the object raises. The exam-mode combo decides, through cbbExamModeChange, which
 * mode-specific controls show. The shell's keypad-serial switch decides, through
 * keypadSerialSwitched, whether the keypad-number or the serial-number field shows. StartBranch
 * reads controls whether or not they are visible, so hidden fields still carry their values into
 * the object. One-question results also go to the statistics window when the shell has one.
 */
#include "activities/TExaminationPage.h"

#include "activities/uFKeypadResponse.h"
#include "app/Controls.h"
#include "app/uFMain.h"
#include "sdk/FloatText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TExaminationPage::TExaminationPage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    FormBuilder f(this, 2);
    // Later rows are placed by hand at row numbers taken from rowCount(), so that several widgets
    // can share one grid cell.
    QGridLayout *g = f.grid();

    cbbExamMode = f.row(QStringLiteral("lblExamMode"), QStringLiteral("测验模式"),
                        f.combo(QStringLiteral("cbbExamMode"),
                                {QStringLiteral("0-最后一批次传结果"), QStringLiteral("1-每道题传结果(暂不支持)"),
                                 QStringLiteral("2-停止时不发送结果"), QStringLiteral("3-指定题型")},
                                0));
    cbbExamReportProgress = f.row(QStringLiteral("lblExamReportProgress"), QStringLiteral("汇报答题进度"),
                                  f.combo(QStringLiteral("cbbExamReportProgress"),
                                          {QStringLiteral("0-不汇报"), QStringLiteral("1-汇报 ")}, 1));
    lblExamNum = f.label(QStringLiteral("lblExamNum"), QStringLiteral("题目数目"));
    speExamNum = f.spin(QStringLiteral("speExamNum"), 1, 100, 30);
    f.addLabelled(lblExamNum, speExamNum);
    lblExamName = f.label(QStringLiteral("lblExamName"), QStringLiteral("测验名称"));
    edtExamName = f.edit(QStringLiteral("edtExamName"), QString(), 8);
    f.addLabelled(lblExamName, edtExamName);

    chkExamSpecifyQuestionsDisplay = f.check(QStringLiteral("chkExamSpecifyQuestionsDisplay"),
                                             QStringLiteral("启用跳题模式(0不显示、1显示，低位在前)"));
    edtExamSpecifyQuestionsDisplay = f.edit(QStringLiteral("edtExamSpecifyQuestionsDisplay"), QStringLiteral("01010101011"));
    f.nextRow();
    // On a fresh row, the check box spans columns 0 and 1 and its edit spans columns 2 and 3.
    int row = g->rowCount();
    g->addWidget(chkExamSpecifyQuestionsDisplay, row, 0, 1, 2, Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(edtExamSpecifyQuestionsDisplay, row, 2, 1, 2);

    // Mode 3 shows the single/multiple-choice type list; mode 4 the panel with
    // the multi-type list and the answers, in the same place.
    lblExamSpecifyQuestionTypes = f.label(QStringLiteral("lblExamSpecifyQuestionTypes"),
                                          QStringLiteral("SpecifyQuestionTypes: Q1Type_Q1Options,Q2Type_Q2Options,...,"
                                                         "QnType_QnOptions \n(Type:0=Single Choice,1=Multiple Choice;"
                                                         "Options:1-8 )"));
    pnlExamSpecifyQuestionMulTypes = new QWidget(this);
    pnlExamSpecifyQuestionMulTypes->setObjectName(QStringLiteral("pnlExamSpecifyQuestionMulTypes"));
    {
        FormBuilder p(pnlExamSpecifyQuestionMulTypes, 1);
        p.grid()->setContentsMargins(0, 0, 0, 0);
        lblExamSpecifyQuestionMulTypes = p.label(QStringLiteral("lblExamSpecifyQuestionMulTypes"),
                                                 QStringLiteral("指定题型:题1类型-题1选项,题2类型-题2选项...,题n类型-题n选项 "
                                                                "(1<=n<=16)\n类型:0=单选,1=多选,2=数字,3=判断;选项:1-8,"
                                                                "非选择题可填0"));
        p.add(lblExamSpecifyQuestionMulTypes);
        edtlblExamSpecifyQuestionMulTypes = p.edit(QStringLiteral("edtlblExamSpecifyQuestionMulTypes"),
                                                   QStringLiteral("0-3,0-4,1-4,2-0,3-0"));
        p.add(edtlblExamSpecifyQuestionMulTypes);
        lblExamSpecifyQuestionMulTypesAnswer = p.label(QStringLiteral("lblExamSpecifyQuestionMulTypesAnswer"),
                                                       QStringLiteral("各题答案:题1答案,题2答案...题n答案"));
        p.add(lblExamSpecifyQuestionMulTypesAnswer);
        edtExamCorrectAnswer = p.edit(QStringLiteral("edtExamCorrectAnswer"), QStringLiteral("B,A,ABC,1234.5,1"));
        p.add(edtExamCorrectAnswer);
    }
    // The send button serves every mode; only its answer field belongs to mode 4.
    btnSendExamCorrectAnswer = f.button(QStringLiteral("btnSendExamCorrectAnswer"), QStringLiteral("发送答案"));
    row = g->rowCount();
    // The single-type label and the multi-type panel occupy the same cell. cbbExamModeChange shows
    // at most one of them, so they never overlap on screen.
    g->addWidget(lblExamSpecifyQuestionTypes, row, 0, 1, 4);
    g->addWidget(pnlExamSpecifyQuestionMulTypes, row, 0, 1, 4);
    edtExamSpecifyQuestionTypes = f.edit(QStringLiteral("edtExamSpecifyQuestionTypes"),
                                         QStringLiteral("0-1,0-2,0-3,0-4,0-5,0-6,0-7,0-8,1-1,1-2,1-3,1-4,1-5,1-6,1-7,1-8"));
    // This edit at row+1 shows only in mode 3; mode 4 reads its type list from the panel's own
    // edit instead.
    g->addWidget(edtExamSpecifyQuestionTypes, row + 1, 0, 1, 4);
    // The send button at row+2 is never hidden by any mode.
    g->addWidget(btnSendExamCorrectAnswer, row + 2, 0);
    // Every mode-specific widget starts hidden, matching the default mode 0 before any activation.
    lblExamSpecifyQuestionTypes->hide();
    edtExamSpecifyQuestionTypes->hide();
    pnlExamSpecifyQuestionMulTypes->hide();

    // Numbering range of mode 6.
    pnlExamBeginEndNumber = new QWidget(this);
    pnlExamBeginEndNumber->setObjectName(QStringLiteral("pnlExamBeginEndNumber"));
    {
        FormBuilder p(pnlExamBeginEndNumber, 3);
        p.grid()->setContentsMargins(0, 0, 0, 0);
        speExamNumberBegin = p.row(QStringLiteral("lblExamNumberBegin"), QStringLiteral("开始题号"),
                                   p.spin(QStringLiteral("speExamNumberBegin"), 1, 255, 1));
        speExamNumberEnd = p.row(QStringLiteral("lblExamNumberEnd"), QStringLiteral("结束题号"),
                                 p.spin(QStringLiteral("speExamNumberEnd"), 1, 255, 10));
        speExanNumberDecimal = p.row(QStringLiteral("lblExanNumberDecimal"), QStringLiteral("小数位数"),
                                     p.spin(QStringLiteral("speExanNumberDecimal"), 0, 8, 1));
    }
    // A row of its own under the send button (mode 6 shows both).
    g->addWidget(pnlExamBeginEndNumber, row + 3, 0, 1, 4);
    pnlExamBeginEndNumber->hide();

    // Result requests. The serial-number edit takes the keypad number's place.
    row += 4;
    speExamResultKeyID = f.spin(QStringLiteral("speExamResultKeyID"), 1, 9999, 1);
    edtExamResultKeySN = f.edit(QStringLiteral("edtExamResultKeySN"), QStringLiteral("123456789012"));
    // Starts hidden so the keypad-number spin box shows first. keypadSerialSwitched later swaps
    // these two widgets, which share cell (row, 1).
    edtExamResultKeySN->hide();
    btnGetExamResult = f.button(QStringLiteral("btnGetExamResult"), QStringLiteral("获取测验结果"));
    g->addWidget(f.label(QStringLiteral("lblExamResultKeyID"), QStringLiteral("获取结果的键盘编号")), row, 0,
                 Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(speExamResultKeyID, row, 1);
    g->addWidget(edtExamResultKeySN, row, 1);
    g->addWidget(btnGetExamResult, row, 2, Qt::AlignLeft);

    ++row;
    edtExamResultKeyIDs = f.edit(QStringLiteral("edtExamResultKeyIDs"), QStringLiteral("1-3"));
    btnGetExamResults = f.button(QStringLiteral("btnGetExamResults"), QStringLiteral("获取测验结果"));
    btnExitExamResults = f.button(QStringLiteral("btnExitExamResults"), QStringLiteral("退出获取"));
    g->addWidget(f.label(QStringLiteral("lblExamResultKeyIDs"), QStringLiteral("获取结果的键盘编号")), row, 0,
                 Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(edtExamResultKeyIDs, row, 1);
    g->addWidget(btnGetExamResults, row, 2, Qt::AlignLeft);
    g->addWidget(btnExitExamResults, row, 3, Qt::AlignLeft);

    ++row;
    edtGetExamQuestionNo = f.edit(QStringLiteral("edtGetExamQuestionNo"), QStringLiteral("1,3"));
    btnGetExamQuestionResult = f.button(QStringLiteral("btnGetExamQuestionResult"), QStringLiteral("获取测验结果带题号"));
    g->addWidget(f.label(QStringLiteral("lblGetExamQuestionNo"), QStringLiteral("获取题号")), row, 0,
                 Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(edtGetExamQuestionNo, row, 1);
    g->addWidget(btnGetExamQuestionResult, row, 2, Qt::AlignLeft);

    ++row;
    btnQuitExam = f.button(QStringLiteral("btnQuitExam"), QStringLiteral("退出测验"));
    g->addWidget(btnQuitExam, row, 2, Qt::AlignLeft);
    // Stretch below the last row and past column 3 keeps the form packed at the top left when the
    // page grows.
    g->setRowStretch(row + 1, 1);
    g->setColumnStretch(4, 1);

    // activated fires only on user choices, so a programmatic index change has to run the handler
    // itself, for which it is also registered by name below.
    Bind(cbbExamMode, &QComboBox::activated, this, &TExaminationPage::cbbExamModeChange);
    // The skip-question box shares the keypad-serial switch's handler.
    BindFn(chkExamSpecifyQuestionsDisplay, &QCheckBox::toggled, this,
           [this]() { shell_.RunHandler(QStringLiteral("chkUseKeySNClick")); });
    Bind(btnGetExamResult, &QPushButton::clicked, this, &TExaminationPage::btnGetExamResultClick);
    Bind(btnGetExamResults, &QPushButton::clicked, this, &TExaminationPage::btnGetExamResultsClick);
    Bind(btnExitExamResults, &QPushButton::clicked, this, &TExaminationPage::btnExitExamResultsClick);
    Bind(btnGetExamQuestionResult, &QPushButton::clicked, this, &TExaminationPage::btnGetExamQuestionResultClick);
    Bind(btnSendExamCorrectAnswer, &QPushButton::clicked, this, &TExaminationPage::btnSendExamCorrectAnswerClick);
    Bind(btnQuitExam, &QPushButton::clicked, this, &TExaminationPage::btnQuitExamClick);

    sdk::Examination *exam = shell_.Sdk().Examination;
    Bind(exam, &sdk::Examination::OnExamProgress, this, &TExaminationPage::ExaminationExamProgress);
    Bind(exam, &sdk::Examination::OnExamProgressSN, this, &TExaminationPage::ExaminationExamProgressSN);
    Bind(exam, &sdk::Examination::OnExamResult, this, &TExaminationPage::ExaminationExamResult);
    Bind(exam, &sdk::Examination::OnExamResultSN, this, &TExaminationPage::ExaminationExamResultSN);
    Bind(exam, &sdk::Examination::OnOneQustionResult, this, &TExaminationPage::ExaminationOneQustionResult);
    Bind(exam, &sdk::Examination::OnSubmittedAdvance, this, &TExaminationPage::ExaminationSubmittedAdvance);
    Bind(exam, &sdk::Examination::OnSubmittedDataSN, this, &TExaminationPage::ExaminationSubmittedDataSN);
    Bind(exam, &sdk::Examination::OnClearCounter, this, &TExaminationPage::ExaminationClearCounter);
    Bind(exam, &sdk::Examination::OnBaseCmdStatus, this, &TExaminationPage::ExaminationBaseCmdStatus);

    // The shell's notifier announces the keypad-serial switch; the page only swaps which
    // result-key widget shows.
    BindFn(&shell_.Notifier(), &ShellNotifier::keypadSerialSwitched, this,
           [this](bool useKeySN) { keypadSerialSwitched(useKeySN); });
    // Registered by name so other code can run the mode handler through the shell's RunHandler.
    shell_.RegisterHandler(QStringLiteral("cbbExamModeChange"), [this]() { cbbExamModeChange(); });
    // This registration is how the shell reaches StartBranch and StopBranch for the examination
    // activity.
    shell_.RegisterBranch(satExamination, this);
}

void TExaminationPage::keypadSerialSwitched(bool useKeySN)
{
    // Exactly one of the cell-sharing widgets shows. The request handlers pick their value by
    // shell_.UseKeySN(), not by which widget is visible.
    edtExamResultKeySN->setVisible(useKeySN);
    speExamResultKeyID->setVisible(!useKeySN);
}

void TExaminationPage::cbbExamModeChange()
{
    const int i = cbbExamMode->currentIndex();
    // Modes 3 and 4 both use a specified-types layout, and the loop at the end hides the count,
    // name and skip-question controls for both.
    const bool specifiedTypes = i == 3 || i == 4;
    if (specifiedTypes) {
        // The label must be set first, because the panel and the type edit read its state.
        // isHidden() reports the widget's own hide flag, so this works even while the page is off
        // screen, where isVisible() would be false. Trace: i == 3 shows the label and hides the
        // panel; i == 4 hides the label and shows the panel.
        lblExamSpecifyQuestionTypes->setVisible(i == 3);
        pnlExamSpecifyQuestionMulTypes->setVisible(lblExamSpecifyQuestionTypes->isHidden());
    } else {
        lblExamSpecifyQuestionTypes->hide();
        pnlExamSpecifyQuestionMulTypes->hide();
    }
    // The numbering-range panel sits on its own row and depends only on mode 6, apart from the
    // types layout.
    pnlExamBeginEndNumber->setVisible(i == 6);
    // The single-type edit follows the label, so it is visible in mode 3 only.
    edtExamSpecifyQuestionTypes->setVisible(!lblExamSpecifyQuestionTypes->isHidden());
    for (QWidget *w : std::initializer_list<QWidget *>{lblExamNum, speExamNum, lblExamName, edtExamName,
                                                       chkExamSpecifyQuestionsDisplay, edtExamSpecifyQuestionsDisplay})
        w->setVisible(!specifiedTypes);
}

std::optional<ActivityBranch::BranchLine> TExaminationPage::StartBranch(TSDKAppType)
{
    // The shell's handler registered as btnClearClick runs before any option is copied into the
    // object.
    shell_.RunHandler(QStringLiteral("btnClearClick"));
    sdk::Examination *exam = shell_.Sdk().Examination;
    const int mode = cbbExamMode->currentIndex();
    // The combo index goes out unchanged as the exam mode number.
    exam->ExamMode = mode;
    exam->ExamNumber = speExamNum->typedValue();
    exam->ReportProgress = cbbExamReportProgress->currentIndex();
    exam->ExamName = edtExamName->text();
    // Hidden controls are read too: the specified-types layout still sends
    // the count, the name and the skip-question setting.
    if (chkExamSpecifyQuestionsDisplay->isChecked()) {
        const QString display = edtExamSpecifyQuestionsDisplay->text();
        // The skip-question setting overrides the count with 255. This has to follow the copy from
        // speExamNum, or the spin value would stand. Per the check box's label, each character of
        // the display string is 0 to hide or 1 to show a question, low position first. Both values
        // are logged so the override appears in the message list.
        exam->ExamNumber = 255;
        exam->SpecifyQuestionsDisplay = display;
        shell_.ShowMsg(QStringLiteral("Examination.ExamNumber=255"));
        shell_.ShowMsg(QStringLiteral("Examination.SpecifyQuestionsDisplay=") + display);
    }
    // Each mode's extra fields go out only for that mode: 3 takes the single/multiple-choice list,
    // 4 the panel's multi-type list, and 6 the numbering range. Other indexes set nothing more.
    // Example: mode 3 with the default text sends 16 type-option pairs, 0-1 through 1-8.
    switch (mode) {
    case 3:
        exam->SpecifyQuestionTypes = edtExamSpecifyQuestionTypes->text();
        break;
    case 4:
        exam->SpecifyQuestionTypes = edtlblExamSpecifyQuestionMulTypes->text();
        break;
    case 6:
        exam->NumberBegin = speExamNumberBegin->typedValue();
        exam->NumberEnd = speExamNumberEnd->typedValue();
        exam->NumberDecimal = speExanNumberDecimal->typedValue();
        break;
    default:
        break;
    }
    // StartMode comes from the shell and is set just before Start(), after every option.
    exam->StartMode = shell_.StartMode();
    return BranchLine{QStringLiteral("Examination: StartState="), exam->Start()};
}

std::optional<ActivityBranch::BranchLine> TExaminationPage::StopBranch(TSDKAppType)
{
    return BranchLine{QStringLiteral("Examination: StopState="), shell_.Sdk().Examination->Stop()};
}

void TExaminationPage::btnGetExamResultClick()
{
    // The single-keypad request has no serial-number form.
    if (shell_.UseKeySN())
        return;
    shell_.ShowMsg(QStringLiteral("GetExamResult "));
    shell_.Sdk().Examination->GetExamResult(speExamResultKeyID->typedValue());
}

void TExaminationPage::btnGetExamResultsClick()
{
    shell_.ShowMsg(QStringLiteral("GetExamResults "));
    // The key-range text, such as the default "1-3", goes to GetExamResults unchanged, whatever
    // the serial-number setting.
    shell_.Sdk().Examination->GetExamResults(edtExamResultKeyIDs->text());
}

void TExaminationPage::btnGetExamQuestionResultClick()
{
    sdk::Examination *exam = shell_.Sdk().Examination;
    // The shell's serial-number setting picks the request. With it on, the serial edit goes to
    // GetExamQuestionResultSN; with it off, the keypad spin box goes to GetExamQuestionResult. The
    // question-number text, such as "1,3", is passed unchanged either way.
    if (shell_.UseKeySN()) {
        shell_.ShowMsg(QStringLiteral("Examination.GetExamQuestionResultSN "));
        exam->GetExamQuestionResultSN(edtExamResultKeySN->text(), edtGetExamQuestionNo->text());
    } else {
        shell_.ShowMsg(QStringLiteral("Examination.GetExamQuestionResult "));
        exam->GetExamQuestionResult(speExamResultKeyID->typedValue(), edtGetExamQuestionNo->text());
    }
}

void TExaminationPage::btnSendExamCorrectAnswerClick()
{
    // The answer text comes from the mode-4 panel but is sent in any mode, and the returned state
    // is logged as is.
    const QString state = shell_.Sdk().Examination->SendCorrectAnswer(edtExamCorrectAnswer->text());
    shell_.ShowMsg(QStringLiteral("Examination.SendCorrectAnswer=") + state);
}

void TExaminationPage::btnQuitExamClick()
{
    const QString state = shell_.Sdk().Examination->Quit();
    QString line = QStringLiteral("Examination: QuitState=") + state;
    // Only the states "-1" and "0" get an explanatory note; any other state is logged bare.
    if (state == QLatin1String("-1"))
        line += QStringLiteral("    Not set the BaseConnection Property!");
    else if (state == QLatin1String("0"))
        line += QStringLiteral("    Quit success!");
    shell_.ShowMsg(line);
}

void TExaminationPage::btnExitExamResultsClick()
{
    // No message is written for this request.
    shell_.Sdk().Examination->ExitExamResults();
}

void TExaminationPage::ExaminationExamProgress(const QString &BaseTag, int KeyID, int QuestionNumber, int Done,
                                               int ChangeTimes, int Seconds)
{
    // Progress reports are only logged; the statistics window is not touched.
    shell_.ShowMsg(QStringLiteral("Examination_ExamProgress:BaseTag=") + BaseTag + QStringLiteral(",KeyID=")
                   + QString::number(KeyID) + QStringLiteral(",QuestionNumber=") + QString::number(QuestionNumber)
                   + QStringLiteral(",Done=") + QString::number(Done) + QStringLiteral(",ChangeTimes=")
                   + QString::number(ChangeTimes) + QStringLiteral(",Seconds=") + QString::number(Seconds));
}

void TExaminationPage::ExaminationExamProgressSN(const QString &BaseTag, const QString &KeySN, int QuestionNumber,
                                                 int Done, int ChangeTimes, int Seconds)
{
    shell_.ShowMsg(QStringLiteral("Examination_ExamProgressSN:BaseTag=") + BaseTag + QStringLiteral(",KeySN=") + KeySN
                   + QStringLiteral(",QuestionNumber=") + QString::number(QuestionNumber) + QStringLiteral(",Done=")
                   + QString::number(Done) + QStringLiteral(",ChangeTimes=") + QString::number(ChangeTimes)
                   + QStringLiteral(",Seconds=") + QString::number(Seconds));
}

// Shared by the keypad-number and serial-number result events, which differ only in the head text.
// The Over line is written for every upload state, so each result is closed in the log even when
// no answers follow.
void TExaminationPage::writeResult(const QString &head, int UploadState, const QString &ExamName,
                                   const QStringList &ExamData)
{
    shell_.ShowMsg(head + QStringLiteral("  UploadState=") + QString::number(UploadState) + QStringLiteral("  ExamName=")
                   + ExamName);
    // The answers only come with a successful upload; an empty array gives no lines.
    if (UploadState == 1) {
        for (qsizetype i = 0; i < ExamData.size(); ++i)
            shell_.ShowMsg(QString::number(i + 1) + QLatin1Char('=') + ExamData.at(i));
    }
    shell_.ShowMsg(head + QStringLiteral(" Over"));
}

void TExaminationPage::ExaminationExamResult(int KeyID, int UploadState, const QString &ExamName,
                                             const QStringList &ExamData)
{
    writeResult(QStringLiteral("ExamResult:KeyID=") + QString::number(KeyID), UploadState, ExamName, ExamData);
}

void TExaminationPage::ExaminationExamResultSN(const QString &KeySN, int UploadState, const QString &ExamName,
                                               const QStringList &ExamData)
{
    writeResult(QStringLiteral("ExamResult:KeySN=") + KeySN, UploadState, ExamName, ExamData);
}

void TExaminationPage::ExaminationOneQustionResult(const QString &BaseTag, int KeyID, int QuestionNumber,
                                                   const QString &KeyValue, double KeyTime)
{
    // "QuestionNumber" is followed by its value without "=", as operators' tools expect.
    shell_.ShowMsg(QStringLiteral("Examination_OneQustionResult:BaseTag=") + BaseTag + QStringLiteral(",KeyID=")
                   + QString::number(KeyID) + QStringLiteral(",QuestionNumber") + QString::number(QuestionNumber)
                   + QStringLiteral(",KeyValue=") + KeyValue + QStringLiteral(",KeyTime=")
                   + sdk::formatFloatLocale(KeyTime));
    // When a statistics window exists, it gets three calls in order: the key value with its time,
    // the value as a vote, and then CountSignNum.
    if (TfrmKeypadResponse *stats = shell_.Statistics()) {
        stats->SetKeyValue(KeyID, KeyValue, KeyTime);
        stats->AddVoteValue(KeyID, KeyValue);
        stats->CountSignNum();
    }
}

void TExaminationPage::ExaminationSubmittedAdvance(int KeyID, sdk::Bool16 Enable)
{
    // Enable prints as -1 when true and 0 when false, directly after ",Enable".
    shell_.ShowMsg(QStringLiteral("Examination_SubmittedAdvance:KeyID=") + QString::number(KeyID)
                   + QStringLiteral(",Enable") + (Enable ? QStringLiteral("-1") : QStringLiteral("0")));
}

void TExaminationPage::ExaminationSubmittedDataSN(const QString &BaseTag, const QString &KeySN, int ItemNO,
                                                  const QString &KeyValue, double KeyTime)
{
    // Serial-number submissions are only logged, not passed to the statistics window.
    shell_.ShowMsg(QStringLiteral("Examination_SubmittedDataSN:BaseTag=") + BaseTag + QStringLiteral(",KeySN=") + KeySN
                   + QStringLiteral(",ItemNO=") + QString::number(ItemNO) + QStringLiteral(",KeyValue=") + KeyValue
                   + QStringLiteral(",KeyTime=") + sdk::formatFloatLocale(KeyTime));
}

void TExaminationPage::ExaminationClearCounter(int KeyID)
{
    shell_.ShowMsg(QStringLiteral("Examination_ClearCounter:KeyID=") + QString::number(KeyID));
}

void TExaminationPage::ExaminationBaseCmdStatus(const QString &BaseTag, int BaseCmd, int State)
{
    shell_.ShowMsg(QStringLiteral("Examination_BaseCmdStatus:BaseTag=") + BaseTag + QStringLiteral(",BaseCmd=")
                   + QString::number(BaseCmd) + QStringLiteral(",State=") + QString::number(State));
}
