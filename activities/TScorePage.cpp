/*
 * Builds the simple-scoring form, keeps its enabled controls in step with the chosen score mode,
 * and drives the shell's sdk::Score object. At Start the page copies only the options the chosen
 * combo item uses into Score, and it maps that item to the SDK mode number. At Stop it copies the
 * prompt mode and the correct answer. Two buttons send a result display or a record clear to a
 * single keypad. Every Score event is written to the shell's message log, and key values and batch
 * values also go to the statistics window when one is open.
 */
#include "activities/TScorePage.h"

#include "activities/TextConvert.h"
#include "activities/uFKeypadResponse.h"
#include "app/Controls.h"
#include "app/uFMain.h"
#include "sdk/FloatText.h"

#include <QLocale>

namespace {

// Mode numbers of the items 3 and 4 of cbbScoreMode (items 0 to 2 send their index).
constexpr int kTitledMode = 5;
constexpr int kBatchMode = 6;

} // namespace

// Lays the controls out two per row, wires the combo and both buttons, subscribes to four Score
// events and registers the page as the satScore branch. The pairs built with disabledPair start
// disabled, and only cbbScoreModeChange turns them on.
TScorePage::TScorePage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    FormBuilder f(this, 2);
    // A label and its control, both disabled until the score mode enables them.
    auto disabledPair = [&f](QLabel *&label, auto *&control, const QString &labelName, const QString &caption, auto *made) {
        // label and control are references to the member pointers, so each call fills the two
        // members passed in as well as adding them to the grid row.
        label = f.label(labelName, caption);
        control = made;
        f.addLabelled(label, control);
        label->setEnabled(false);
        control->setEnabled(false);
    };

    // For its last two items the combo's item index is not the SDK mode: StartBranch turns item 3
    // into kTitledMode and item 4 into kBatchMode.
    cbbScoreMode = f.row(QStringLiteral("lblScoreMode"), QStringLiteral("按键模式"),
                         f.combo(QStringLiteral("cbbScoreMode"),
                                 {QStringLiteral("0-无规则，带小数点最多16位"), QStringLiteral("1-整数评分0-100"),
                                  QStringLiteral("2-小数评分"), QStringLiteral("5-整数评分0-255带上下限、名称、编号"),
                                  QStringLiteral("6-批次整数评分0-255带上下限和名称")},
                                 0));
    f.nextRow();
    cbbScoreSecrecyMode = f.row(QStringLiteral("lblScoreSecrecyMode"), QStringLiteral("保密模式"),
                                f.combo(QStringLiteral("cbbScoreSecrecyMode"), {QStringLiteral("0-不保密"), QStringLiteral("1-保密")}, 0));
    cbbScoreModifyMode = f.row(QStringLiteral("lblScoreModifyMode"), QStringLiteral("修改模式"),
                               f.combo(QStringLiteral("cbbScoreModifyMode"),
                                       {QStringLiteral("0-不允许修改"), QStringLiteral("1-允许修改")}, 1));
    disabledPair(lblScoreDefault, speScoreDefault, QStringLiteral("lblScoreDefault"), QStringLiteral("缺省值"),
                 f.spin(QStringLiteral("speScoreDefault"), 0, 255, 0));
    disabledPair(lblScoreDecimal, speScoreDecimal, QStringLiteral("lblScoreDecimal"), QStringLiteral("小数位数"),
                 f.spin(QStringLiteral("speScoreDecimal"), 0, 7, 0));
    // The limits are free text. StartBranch reads them as integers for item 1 and as locale
    // decimals for items 2 to 4. Their starting texts 0 and 100 match the fallbacks StartBranch
    // uses.
    disabledPair(lblScoreMin, edtScoreMin, QStringLiteral("lblScoreMin"), QStringLiteral("最低分"),
                 f.edit(QStringLiteral("edtScoreMin"), QStringLiteral("0")));
    disabledPair(lblScoreMax, edtScoreMax, QStringLiteral("lblScoreMax"), QStringLiteral("最高分"),
                 f.edit(QStringLiteral("edtScoreMax"), QStringLiteral("100")));
    disabledPair(lblScoreTitel, edtScoreTitel, QStringLiteral("lblScoreTitel"), QStringLiteral("评分名称"),
                 f.edit(QStringLiteral("edtScoreTitel"), QStringLiteral("000001"), 16));
    disabledPair(lblScoreID, speScoreID, QStringLiteral("lblScoreID"), QStringLiteral("评分编号"),
                 f.spin(QStringLiteral("speScoreID"), 0, 255, 1));
    disabledPair(lblScoreItemNumber, speScoreItemNumber, QStringLiteral("lblScoreItemNumber"), QStringLiteral("评分项个数"),
                 f.spin(QStringLiteral("speScoreItemNumber"), 1, 255, 3));
    disabledPair(lblScoreLessMode, cbbScoreLessMode, QStringLiteral("lblScoreLessMode"), QStringLiteral("迫交模式"),
                 f.combo(QStringLiteral("cbbScoreLessMode"), {QStringLiteral("0-可缺选"), QStringLiteral("1-不可缺选")}, 0));
    cbbScorePromptMode = f.row(QStringLiteral("lblScorePromptMode"), QStringLiteral("答案提示模式"),
                               f.combo(QStringLiteral("cbbScorePromptMode"),
                                       {QStringLiteral("0-不提示"), QStringLiteral("1-只提示对错"), QStringLiteral("2-提示对错及答案")},
                                       0));
    edtScoreAnswer = f.row(QStringLiteral("lblScoreAnswer"), QStringLiteral("正确答案"),
                           f.edit(QStringLiteral("edtScoreAnswer"), QString(), 16));
    f.nextRow();
    edtScoreShowResult = f.row(QStringLiteral("lblScoreShowResult"), QStringLiteral("评分结果"),
                               f.edit(QStringLiteral("edtScoreShowResult"), QStringLiteral("1234.567")));
    // The button joins the row just filled (rowCount() - 1) in column 2, so it must be added
    // before nextRow moves on.
    btnScoreShowResult = f.button(QStringLiteral("btnScoreShowResult"), QStringLiteral("显示结果"));
    f.grid()->addWidget(btnScoreShowResult, f.grid()->rowCount() - 1, 2, Qt::AlignLeft);
    f.nextRow();
    speCleanScoreRecordKeyID = f.row(QStringLiteral("lblCleanScoreRecordKeyID"), QStringLiteral("清除评分记录键盘编号"),
                                     f.spin(QStringLiteral("speCleanScoreRecordKeyID"), 0, 65535, 0));
    btnCleanKeyScoreRecord = f.button(QStringLiteral("btnCleanKeyScoreRecord"), QStringLiteral("清除评分记录"));
    f.grid()->addWidget(btnCleanKeyScoreRecord, f.grid()->rowCount() - 1, 2, Qt::AlignLeft);
    f.nextRow();
    f.stretch();

    // QComboBox::activated fires only on a user choice and not on setCurrentIndex, so a mode set
    // from code needs the handler registered below to refresh the controls.
    Bind(cbbScoreMode, &QComboBox::activated, this, &TScorePage::cbbScoreModeChange);
    Bind(btnScoreShowResult, &QPushButton::clicked, this, &TScorePage::btnScoreShowResultClick);
    Bind(btnCleanKeyScoreRecord, &QPushButton::clicked, this, &TScorePage::btnCleanKeyScoreRecordClick);

    sdk::Score *score = shell_.Sdk().Score;
    Bind(score, &sdk::Score::OnKeyStatus, this, &TScorePage::ScoreKeyStatus);
    Bind(score, &sdk::Score::OnKeyStatusSN, this, &TScorePage::ScoreKeyStatusSN);
    Bind(score, &sdk::Score::OnKeyBatchStatus, this, &TScorePage::ScoreKeyBatchStatus);
    Bind(score, &sdk::Score::OnKeyCleanRecord, this, &TScorePage::ScoreKeyCleanRecord);

    // FormShow applies the score mode once.
    shell_.RegisterHandler(QStringLiteral("cbbScoreModeChange"), [this]() { cbbScoreModeChange(); });
    // From here on the shell can call StartBranch and StopBranch for satScore.
    shell_.RegisterBranch(satScore, this);
}

// Parses with the system locale after trimming blanks and refuses group separators; any text that
// fails gives def. Example in a locale with a dot decimal point: " 12.5 " gives 12.5, while "abc"
// or "1,000" gives def.
double TScorePage::DecimalLimit(const QString &text, double def)
{
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = locale.toDouble(text.trimmed(), &ok);
    return ok ? v : def;
}

// Copies the secrecy and modify modes for every item, then only the fields the chosen item uses;
// this method leaves the other fields as it found them. Example: item 3 sends Decimal, Min, Max,
// Default, ScoreTitle and ScoreID with Mode 5. The returned line carries the result of
// Score::Start.
std::optional<ActivityBranch::BranchLine> TScorePage::StartBranch(TSDKAppType)
{
    sdk::Score *score = shell_.Sdk().Score;
    score->SecrecyMode = cbbScoreSecrecyMode->currentIndex();
    score->ModifyMode = cbbScoreModifyMode->currentIndex();
    const int item = cbbScoreMode->currentIndex();
    int mode = item;
    switch (item) {
    case 1:
        // Item 1 reads the limits as integers; text that does not parse falls back to 0 and 100.
        score->Default = speScoreDefault->typedValue();
        score->Min = StrToIntDef(edtScoreMin->text(), 0);
        score->Max = StrToIntDef(edtScoreMax->text(), 100);
        break;
    case 2:
    case 3:
    case 4:
        // Decimal places are read in items 3 and 4 too, although the control is off there.
        score->Decimal = speScoreDecimal->typedValue();
        score->Min = DecimalLimit(edtScoreMin->text(), 0);
        score->Max = DecimalLimit(edtScoreMax->text(), 100);
        // Item 2 sends no Default, no title and no item count.
        if (item == 2)
            break;
        score->Default = speScoreDefault->typedValue();
        if (item == 3) {
            score->ScoreTitle = edtScoreTitel->text();
            score->ScoreID = speScoreID->typedValue();
            mode = kTitledMode;
        } else {
            score->ItemNumber = speScoreItemNumber->typedValue();
            score->LessMode = cbbScoreLessMode->currentIndex();
            mode = kBatchMode;
        }
        break;
    default:
        break;
    }
    // Set after the switch so that items 3 and 4 send 5 and 6 while items 0 to 2 send their own
    // index. With no selection the index -1 is sent as it is.
    score->Mode = mode;
    score->StartMode = shell_.StartMode();
    return BranchLine{QStringLiteral("Score: StartState="), score->Start()};
}

// Nothing is checked here; an empty answer is sent as empty text.
std::optional<ActivityBranch::BranchLine> TScorePage::StopBranch(TSDKAppType)
{
    // The answer and its prompt mode are given when the scoring ends.
    sdk::Score *score = shell_.Sdk().Score;
    score->PromptMode = cbbScorePromptMode->currentIndex();
    score->CorrectAnswer = edtScoreAnswer->text();
    return BranchLine{QStringLiteral("Score: StopState= "), score->Stop()};
}

// Enables the controls each item uses from the rows table, then derives two more pairs from the
// result. Example: item 4 enables default, limits and item count, so the less-mode combo turns on
// and the score-number spin turns off.
void TScorePage::cbbScoreModeChange()
{
    struct Row {
        bool defaultOn, limitsOn, decimalOn, titleOn, itemNumberOn;
    };
    // Rows are indexed by combo item, in the order of the cbbScoreMode list.
    static constexpr Row rows[] = {
        {false, false, false, false, false},
        {true, true, false, false, false},
        {false, true, true, false, false},
        {true, true, false, true, false},
        {true, true, false, false, true},
    };
    const int item = cbbScoreMode->currentIndex();
    // An item outside the table, such as -1 with no selection, leaves the table's control pairs as
    // they were, and the two derived pairs below still follow them.
    if (item >= 0 && item < int(std::size(rows))) {
        const Row &r = rows[item];
        lblScoreDefault->setEnabled(r.defaultOn);
        speScoreDefault->setEnabled(r.defaultOn);
        lblScoreMin->setEnabled(r.limitsOn);
        edtScoreMin->setEnabled(r.limitsOn);
        lblScoreMax->setEnabled(r.limitsOn);
        edtScoreMax->setEnabled(r.limitsOn);
        lblScoreDecimal->setEnabled(r.decimalOn);
        speScoreDecimal->setEnabled(r.decimalOn);
        lblScoreTitel->setEnabled(r.titleOn);
        edtScoreTitel->setEnabled(r.titleOn);
        lblScoreItemNumber->setEnabled(r.itemNumberOn);
        speScoreItemNumber->setEnabled(r.itemNumberOn);
    }
    // The less mode belongs to batch scoring, the score number to the titled score.
    const bool lessOn = lblScoreItemNumber->isEnabled();
    lblScoreLessMode->setEnabled(lessOn);
    cbbScoreLessMode->setEnabled(lessOn);
    const bool idOn = edtScoreTitel->isEnabled();
    lblScoreID->setEnabled(idOn);
    speScoreID->setEnabled(idOn);
}

// Sends the text as typed to the keypad number the shell holds for result display.
void TScorePage::btnScoreShowResultClick()
{
    shell_.Sdk().Score->ShowResult(shell_.ShowResultKeyID(), edtScoreShowResult->text());
}

// Clears the score records of the keypad number in the spin, which runs from 0 to 65535.
void TScorePage::btnCleanKeyScoreRecordClick()
{
    shell_.Sdk().Score->CleanRecord(speCleanScoreRecordKeyID->typedValue());
}

// Logs the key press and, when a statistics window is open, records the value and time there.
void TScorePage::ScoreKeyStatus(const QString &BaseTag, int KeyID, const QString &KeyValue, double KeyTime)
{
    shell_.ShowMsg(QStringLiteral("Score_KeyStatus:BaseTag=") + BaseTag + QStringLiteral(",KeyID=") + QString::number(KeyID)
                   + QStringLiteral(",KeyValue=") + KeyValue + QStringLiteral(",KeyTime=") + sdk::formatFloatLocale(KeyTime));
    if (TfrmKeypadResponse *stats = shell_.Statistics())
        stats->SetKeyValue(KeyID, KeyValue, KeyTime);
}

// Keypads reported by serial number are only logged and do not reach the statistics window.
void TScorePage::ScoreKeyStatusSN(const QString &BaseTag, const QString &KeySN, const QString &KeyValue, double KeyTime)
{
    shell_.ShowMsg(QStringLiteral("Score_KeyStatusSN:BaseTag=") + BaseTag + QStringLiteral(",KeySN=") + KeySN
                   + QStringLiteral(",KeyValue=") + KeyValue + QStringLiteral(",KeyTime=") + sdk::formatFloatLocale(KeyTime));
}

// CommitOK and the value are logged and, when statistics is open, passed to SetBatchValue for that
// keypad.
void TScorePage::ScoreKeyBatchStatus(const QString &BaseTag, int KeyID, int CommitOK, const QString &KeyValue)
{
    shell_.ShowMsg(QStringLiteral("Score_KeyBatchStatus:BaseTag=") + BaseTag + QStringLiteral(",KeyID=")
                   + QString::number(KeyID) + QStringLiteral(",CommitOK=") + QString::number(CommitOK)
                   + QStringLiteral(",KeyValue=") + KeyValue);
    if (TfrmKeypadResponse *stats = shell_.Statistics())
        stats->SetBatchValue(KeyID, CommitOK, KeyValue);
}

// The clear result is only logged.
void TScorePage::ScoreKeyCleanRecord(int KeyID, int CleanStatus)
{
    shell_.ShowMsg(QStringLiteral("Score_KeyCleanRecord:KeyID=") + QString::number(KeyID) + QStringLiteral(",CleanStatus=")
                   + QString::number(CleanStatus));
}
