/*
 * Builds the page for the voting-system features of a base station and binds it both ways to the
 * SDK's baseManage object. Five basic features are read and written as one group through
 * GetBasicFeature and SetBasicFeature. The others each have their own read and write pair, laid
 * out by the setting lambda and later found by object name to bind their clicks. Every read passes
 * 0 as the base ID and every write passes the shell's current base ID. Replies are logged through
 * the shell and then select the matching item or spin value, and the CRS2 attendance panel is
 * shown only while the shell reports that protocol.
 */
#include "base/TVoteSysIdentPage.h"

#include "app/Controls.h"
#include "app/Shell.h"
#include "base/PageHelpers.h"

using pages::N;

namespace {

// Shared item lists whose index equals the code before the dash, so currentIndex can be sent as
// the value.
const QStringList kOffOn = {QStringLiteral("0-关"), QStringLiteral("1-开")};
const QStringList kNotEnabled = {QStringLiteral("0-不启用"), QStringLiteral("1-启用")};

} // namespace

TVoteSysIdentPage::TVoteSysIdentPage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    auto *grid = new QGridLayout(this);
    FormBuilder f(grid, this, 1);

    // Features written together.
    cbbBuzzerMode = f.row(QStringLiteral("lblBuzzerMode"), QStringLiteral("蜂鸣模式"), f.combo(QStringLiteral("cbbBuzzerMode"), kOffOn, 0));
    // Index and code coincide here too: index 3 is "3-待机和投票中报告", sent as 3 and selected again by a
    // reply of 3.
    cbbKeyReportMode = f.row(QStringLiteral("lblKeyReportMode"), QStringLiteral("键盘报告模式"),
                             f.combo(QStringLiteral("cbbKeyReportMode"),
                                     {QStringLiteral("0-不报告"), QStringLiteral("1-待机中报告"), QStringLiteral("2-投票中报告"),
                                      QStringLiteral("3-待机和投票中报告")},
                                     0));
    cbbBackLightMode = f.row(QStringLiteral("lblBackLightMode"), QStringLiteral("液晶背光模式"),
                             f.combo(QStringLiteral("cbbBackLightMode"),
                                     {QStringLiteral("0-关背光"), QStringLiteral("1-按键点亮延时关"),
                                      QStringLiteral("2-提交成功后延时灭"), QStringLiteral("3-一直亮")},
                                     0));
    cbbSubmitMode = f.row(QStringLiteral("lblSubmitMode"), QStringLiteral("提交模式"),
                          f.combo(QStringLiteral("cbbSubmitMode"), {QStringLiteral("0-提交键提交"), QStringLiteral("1-延时自动提交")}, 0));
    // The unit label says minutes; the reply handler singles out 0 and 255, logging them as the
    // default time and as never closing.
    speKeyOffTime = f.spin(QStringLiteral("speKeyOffTime"), 0, 255, 10);
    f.addLabelled(f.label(QStringLiteral("lblKeyOffTime"), QStringLiteral("键盘关机时间")),
                  pages::WithUnit(this, speKeyOffTime, f.label(QStringLiteral("lblKeyOffTimeUnit"), QStringLiteral("分"))));
    btnReadVoteSysIdent = f.button(QStringLiteral("btnReadVoteSysIdent"), QStringLiteral("读表决系统特性"));
    btnWriteVoteSysIdent = f.button(QStringLiteral("btnWriteVoteSysIdent"), QStringLiteral("写表决系统特性"));
    // These two buttons cover all five features at once; none of the five has a read or write of
    // its own.
    f.line({btnReadVoteSysIdent, btnWriteVoteSysIdent});

    // Features with a read and a write button each.
    auto setting = [this](QGridLayout *g, int row, const QString &key, const QString &caption, QWidget *control) {
        // The lambda returns none of its buttons; their object names, "btnGet" or "btnSet" plus
        // the key, are how the binding loop below finds them, so each key must match the loop's
        // table exactly.
        auto *get = new QPushButton(QStringLiteral("读"), this);
        get->setObjectName(QStringLiteral("btnGet") + key);
        auto *set = new QPushButton(QStringLiteral("写"), this);
        set->setObjectName(QStringLiteral("btnSet") + key);
        auto *label = new QLabel(caption, this);
        label->setObjectName(QStringLiteral("lbl") + key);
        pages::SettingRow(g, row, label, control, get, set);
    };
    // The single-setting rows sit in their own zero-margin grid, which is added to the page as one
    // widget.
    auto *single = new QWidget(this);
    auto *sg = new QGridLayout(single);
    sg->setContentsMargins(0, 0, 0, 0);
    // The controls made here are placed by the setting calls below, one per row from row 0.
    FormBuilder sf(sg, this, 1);
    cbbKeyLanguage = sf.combo(QStringLiteral("cbbKeyLanguage"), {QStringLiteral("0-中文"), QStringLiteral("1-English")}, 0);
    cbbKeyVibration = sf.combo(QStringLiteral("cbbKeyVibration"), kOffOn, 0);
    cbbCheckCodeFirst = sf.combo(QStringLiteral("cbbCheckCodeFirst"),
                                 {QStringLiteral("0-关"), QStringLiteral("1-核对后4位"), QStringLiteral("2-核对后6位")}, 0);
    cbbKeyIDHide = sf.combo(QStringLiteral("cbbKeyIDHide"), {QStringLiteral("0-显示"), QStringLiteral("1-不显示")}, 0);
    cbbKeySharesShow = sf.combo(QStringLiteral("cbbKeySharesShow"), {QStringLiteral("0-不显示"), QStringLiteral("1-显示")}, 0);
    cbbEnabledHomework = sf.combo(QStringLiteral("cbbEnabledHomework"), kNotEnabled, 0);
    setting(sg, 0, QStringLiteral("KeyLanguage"), QStringLiteral("键盘语言"), cbbKeyLanguage);
    setting(sg, 1, QStringLiteral("KeyVibration"), QStringLiteral("振动反馈"), cbbKeyVibration);
    setting(sg, 2, QStringLiteral("CheckCodeFirst"), QStringLiteral("验证码核对模式"), cbbCheckCodeFirst);
    setting(sg, 3, QStringLiteral("KeyIDHide"), QStringLiteral("屏蔽键盘编号显示"), cbbKeyIDHide);
    setting(sg, 4, QStringLiteral("KeySharesShow"), QStringLiteral("键盘股权票数"), cbbKeySharesShow);
    setting(sg, 5, QStringLiteral("EnabledHomework"), QStringLiteral("启用家庭作业题"), cbbEnabledHomework);
    // Column 4 takes the grid's spare width.
    sg->setColumnStretch(4, 1);
    f.add(single);

    // Attendance settings of the CRS2 protocol, shown only under it.
    pnlVoteSysIdentCRS2 = new QWidget(this);
    pnlVoteSysIdentCRS2->setObjectName(QStringLiteral("pnlVoteSysIdentCRS2"));
    auto *cg = new QGridLayout(pnlVoteSysIdentCRS2);
    cg->setContentsMargins(0, 0, 0, 0);
    FormBuilder cf(cg, this, 1);
    cbbTimedListenVoteAttrib = cf.combo(QStringLiteral("cbbTimedListenVoteAttrib"), kNotEnabled, 0);
    speAttSignalTimes = cf.spin(QStringLiteral("speAttSignalTimes"), 0, 3, 3);
    speAttSignalPower = cf.spin(QStringLiteral("speAttSignalPower"), 0, 7, 1);
    cbbKeyNotPowerOff = cf.combo(QStringLiteral("cbbKeyNotPowerOff"), kNotEnabled, 0);
    speAttRemoveSameInSeconds = cf.spin(QStringLiteral("speAttRemoveSameInSeconds"), 0, 5, 0);
    setting(cg, 0, QStringLiteral("TimedListenVoteAttrib"), QStringLiteral("定时监听投票信标"), cbbTimedListenVoteAttrib);
    setting(cg, 1, QStringLiteral("AttSignalTimes"), QStringLiteral("考勤信号每秒次数"), speAttSignalTimes);
    setting(cg, 2, QStringLiteral("AttSignalPower"), QStringLiteral("考勤信号功率"), speAttSignalPower);
    setting(cg, 3, QStringLiteral("KeyNotPowerOff"), QStringLiteral("键盘不关机"), cbbKeyNotPowerOff);
    // The spin edit and its seconds label go into the control slot as one widget.
    setting(cg, 4, QStringLiteral("AttRemoveSameInSeconds"), QStringLiteral("考勤基站去重"),
            pages::WithUnit(this, speAttRemoveSameInSeconds,
                            cf.label(QStringLiteral("lblAttRemoveSameInSecondsUnit"), QStringLiteral("秒"))));
    cg->setColumnStretch(4, 1);
    // Hidden until protocolChanged reports CRS2; its five settings are shown or hidden as a whole.
    pnlVoteSysIdentCRS2->setVisible(false);
    f.add(pnlVoteSysIdentCRS2);
    f.stretch();

    Bind(btnReadVoteSysIdent, &QPushButton::clicked, this, &TVoteSysIdentPage::btnReadVoteSysIdentClick);
    Bind(btnWriteVoteSysIdent, &QPushButton::clicked, this, &TVoteSysIdentPage::btnWriteVoteSysIdentClick);
    // Pairs each button's object name with its handler; the names must equal those the setting
    // lambda gave.
    const struct {
        const char *name;
        void (TVoteSysIdentPage::*handler)();
    } buttons[] = {
        {"btnGetKeyLanguage", &TVoteSysIdentPage::btnGetKeyLanguageClick},
        {"btnSetKeyLanguage", &TVoteSysIdentPage::btnSetKeyLanguageClick},
        {"btnGetKeyVibration", &TVoteSysIdentPage::btnGetKeyVibrationClick},
        {"btnSetKeyVibration", &TVoteSysIdentPage::btnSetKeyVibrationClick},
        {"btnGetCheckCodeFirst", &TVoteSysIdentPage::btnGetCheckCodeFirstClick},
        {"btnSetCheckCodeFirst", &TVoteSysIdentPage::btnSetCheckCodeFirstClick},
        {"btnGetKeyIDHide", &TVoteSysIdentPage::btnGetKeyIDHideClick},
        {"btnSetKeyIDHide", &TVoteSysIdentPage::btnSetKeyIDHideClick},
        {"btnGetKeySharesShow", &TVoteSysIdentPage::btnGetKeySharesShowClick},
        {"btnSetKeySharesShow", &TVoteSysIdentPage::btnSetKeySharesShowClick},
        {"btnGetEnabledHomework", &TVoteSysIdentPage::btnGetEnabledHomeworkClick},
        {"btnSetEnabledHomework", &TVoteSysIdentPage::btnSetEnabledHomeworkClick},
        {"btnGetTimedListenVoteAttrib", &TVoteSysIdentPage::btnGetTimedListenVoteAttribClick},
        {"btnSetTimedListenVoteAttrib", &TVoteSysIdentPage::btnSetTimedListenVoteAttribClick},
        {"btnGetAttSignalTimes", &TVoteSysIdentPage::btnGetAttSignalTimesClick},
        {"btnSetAttSignalTimes", &TVoteSysIdentPage::btnSetAttSignalTimesClick},
        {"btnGetAttSignalPower", &TVoteSysIdentPage::btnGetAttSignalPowerClick},
        {"btnSetAttSignalPower", &TVoteSysIdentPage::btnSetAttSignalPowerClick},
        {"btnGetKeyNotPowerOff", &TVoteSysIdentPage::btnGetKeyNotPowerOffClick},
        {"btnSetKeyNotPowerOff", &TVoteSysIdentPage::btnSetKeyNotPowerOffClick},
        {"btnGetAttRemoveSameInSeconds", &TVoteSysIdentPage::btnGetAttRemoveSameInSecondsClick},
        {"btnSetAttRemoveSameInSeconds", &TVoteSysIdentPage::btnSetAttRemoveSameInSecondsClick},
    };
    // The layouts reparent the buttons into the single-setting widget and the CRS2 panel, but
    // findChild searches all descendants, so they are still found.
    for (const auto &b : buttons)
        Bind(findChild<QPushButton *>(QString::fromLatin1(b.name)), &QPushButton::clicked, this, b.handler);

    sdk::BaseManage *m = shell_.Sdk().baseManage;
    Bind(m, &sdk::BaseManage::OnBasicFeature, this, &TVoteSysIdentPage::baseManageBasicFeature);
    Bind(m, &sdk::BaseManage::OnKeyLanguage, this, &TVoteSysIdentPage::baseManageKeyLanguage);
    Bind(m, &sdk::BaseManage::OnKeyVibration, this, &TVoteSysIdentPage::baseManageKeyVibration);
    Bind(m, &sdk::BaseManage::OnCheckCodeFirst, this, &TVoteSysIdentPage::baseManageCheckCodeFirst);
    Bind(m, &sdk::BaseManage::OnKeyIDHide, this, &TVoteSysIdentPage::baseManageKeyIDHide);
    Bind(m, &sdk::BaseManage::OnKeySharesShow, this, &TVoteSysIdentPage::baseManageKeySharesShow);
    Bind(m, &sdk::BaseManage::OnEnabledHomework, this, &TVoteSysIdentPage::baseManageEnabledHomework);
    Bind(m, &sdk::BaseManage::OnTimedListenVoteAttrib, this, &TVoteSysIdentPage::baseManageTimedListenVoteAttrib);
    Bind(m, &sdk::BaseManage::OnAttSignalTimes, this, &TVoteSysIdentPage::baseManageAttSignalTimes);
    Bind(m, &sdk::BaseManage::OnAttSignalPower, this, &TVoteSysIdentPage::baseManageAttSignalPower);
    Bind(m, &sdk::BaseManage::OnKeyNotPowerOff, this, &TVoteSysIdentPage::baseManageKeyNotPowerOff);
    Bind(m, &sdk::BaseManage::OnAttRemoveSameInSeconds, this, &TVoteSysIdentPage::baseManageAttRemoveSameInSeconds);

    // The int argument is ignored; only the CRS2 flag decides visibility.
    connect(&shell_.Notifier(), &ShellNotifier::protocolChanged, this,
            [this](int, bool crs2) { pnlVoteSysIdentCRS2->setVisible(crs2); });
}

// ---------------------------------------------------------------- buttons

void TVoteSysIdentPage::btnReadVoteSysIdentClick()
{
    // The group read passes 0, while the write below passes the shell's base ID.
    shell_.Sdk().baseManage->GetBasicFeature(0);
}

void TVoteSysIdentPage::btnWriteVoteSysIdentClick()
{
    // The argument order differs from the screen (report mode, off time, backlight, buzzer, then
    // submit mode), and the reply handler takes the same order; each combo's index is sent as its
    // code.
    shell_.Sdk().baseManage->SetBasicFeature(shell_.BaseID(), cbbKeyReportMode->currentIndex(), speKeyOffTime->typedValue(),
                                             cbbBackLightMode->currentIndex(), cbbBuzzerMode->currentIndex(),
                                             cbbSubmitMode->currentIndex());
}

// Each pair below follows one pattern: the read asks with base ID 0, and the write sends the
// control's index or spin value to the shell's base ID; for example CheckCodeFirst at index 2,
// "2-核对后6位", writes 2.
void TVoteSysIdentPage::btnGetKeyLanguageClick() { shell_.Sdk().baseManage->GetKeyLanguage(0); }
void TVoteSysIdentPage::btnSetKeyLanguageClick()
{
    shell_.Sdk().baseManage->SetKeyLanguage(shell_.BaseID(), cbbKeyLanguage->currentIndex());
}
void TVoteSysIdentPage::btnGetKeyVibrationClick() { shell_.Sdk().baseManage->GetKeyVibration(0); }
void TVoteSysIdentPage::btnSetKeyVibrationClick()
{
    shell_.Sdk().baseManage->SetKeyVibration(shell_.BaseID(), cbbKeyVibration->currentIndex());
}
void TVoteSysIdentPage::btnGetCheckCodeFirstClick() { shell_.Sdk().baseManage->GetCheckCodeFirst(0); }
void TVoteSysIdentPage::btnSetCheckCodeFirstClick()
{
    shell_.Sdk().baseManage->SetCheckCodeFirst(shell_.BaseID(), cbbCheckCodeFirst->currentIndex());
}
void TVoteSysIdentPage::btnGetKeyIDHideClick() { shell_.Sdk().baseManage->GetKeyIDHide(0); }
void TVoteSysIdentPage::btnSetKeyIDHideClick()
{
    shell_.Sdk().baseManage->SetKeyIDHide(shell_.BaseID(), cbbKeyIDHide->currentIndex());
}
void TVoteSysIdentPage::btnGetKeySharesShowClick() { shell_.Sdk().baseManage->GetKeySharesShow(0); }
void TVoteSysIdentPage::btnSetKeySharesShowClick()
{
    shell_.Sdk().baseManage->SetKeySharesShow(shell_.BaseID(), cbbKeySharesShow->currentIndex());
}
void TVoteSysIdentPage::btnGetEnabledHomeworkClick() { shell_.Sdk().baseManage->GetEnabledHomework(0); }
void TVoteSysIdentPage::btnSetEnabledHomeworkClick()
{
    shell_.Sdk().baseManage->SetEnabledHomework(shell_.BaseID(), cbbEnabledHomework->currentIndex());
}
void TVoteSysIdentPage::btnGetTimedListenVoteAttribClick() { shell_.Sdk().baseManage->GetTimedListenVoteAttrib(0); }
void TVoteSysIdentPage::btnSetTimedListenVoteAttribClick()
{
    shell_.Sdk().baseManage->SetTimedListenVoteAttrib(shell_.BaseID(), cbbTimedListenVoteAttrib->currentIndex());
}
void TVoteSysIdentPage::btnGetAttSignalTimesClick() { shell_.Sdk().baseManage->GetAttSignalTimes(0); }
void TVoteSysIdentPage::btnSetAttSignalTimesClick()
{
    // Spin settings send typedValue rather than an index.
    shell_.Sdk().baseManage->SetAttSignalTimes(shell_.BaseID(), speAttSignalTimes->typedValue());
}
void TVoteSysIdentPage::btnGetAttSignalPowerClick() { shell_.Sdk().baseManage->GetAttSignalPower(0); }
void TVoteSysIdentPage::btnSetAttSignalPowerClick()
{
    shell_.Sdk().baseManage->SetAttSignalPower(shell_.BaseID(), speAttSignalPower->typedValue());
}
void TVoteSysIdentPage::btnGetKeyNotPowerOffClick() { shell_.Sdk().baseManage->GetKeyNotPowerOff(0); }
void TVoteSysIdentPage::btnSetKeyNotPowerOffClick()
{
    shell_.Sdk().baseManage->SetKeyNotPowerOff(shell_.BaseID(), cbbKeyNotPowerOff->currentIndex());
}
void TVoteSysIdentPage::btnGetAttRemoveSameInSecondsClick() { shell_.Sdk().baseManage->GetAttRemoveSameInSeconds(0); }
void TVoteSysIdentPage::btnSetAttRemoveSameInSecondsClick()
{
    shell_.Sdk().baseManage->SetAttRemoveSameInSeconds(shell_.BaseID(), speAttRemoveSameInSeconds->typedValue());
}

// ---------------------------------------------------------------- events

void TVoteSysIdentPage::baseManageBasicFeature(int BaseID, int KeyReportMode, int KeyOffTime, int BackLightMode,
                                               int BuzzerMode, int CommitMode)
{
    // The reply is logged as three lines: buzzer and commit mode first, then off time and
    // backlight, then base ID and report mode. Known codes get an English note and unknown ones
    // only the number.
    QString line = QStringLiteral("BasicFeature: BuzzerMode=") + N(BuzzerMode);
    if (BuzzerMode == 0)
        line += QStringLiteral(" Close buzzer");
    else if (BuzzerMode == 1)
        line += QStringLiteral(" Open buzzer");
    line += QStringLiteral(",CommitMode=") + N(CommitMode);
    if (CommitMode == 0)
        line += QStringLiteral(" Press submit key or \"Ok\" key to submit");
    else if (CommitMode == 1)
        line += QStringLiteral(" Delay auto submit");
    shell_.ShowMsg(line);

    line = QStringLiteral("BasicFeature: KeyOffTime=") + N(KeyOffTime);
    // 0 and 255 get their own notes and 1 to 254 read as minutes, so 30 logs "KeyOffTime=30
    // Minute"; values outside 0 to 255 get no note.
    if (KeyOffTime == 0)
        line += QStringLiteral(" Defualt keyOffTime");
    else if (KeyOffTime == 255)
        line += QStringLiteral(" Never Auto Close");
    else if (KeyOffTime >= 1 && KeyOffTime <= 254)
        line += QStringLiteral(" Minute");
    line += QStringLiteral(",BackLightMode=") + N(BackLightMode);
    switch (BackLightMode) {
    case 0: line += QStringLiteral(" Close backLight"); break;
    case 1: line += QStringLiteral(" Light backlight when press key"); break;
    case 2: line += QStringLiteral(" Close backLight when submit success,otherwise, keep bright, until poll end"); break;
    case 3: line += QStringLiteral(" Always bright"); break;
    default: break;
    }
    shell_.ShowMsg(line);

    line = QStringLiteral("BasicFeature: BaseID=") + N(BaseID) + QStringLiteral(",KeyReportMode=") + N(KeyReportMode);
    switch (KeyReportMode) {
    case 0: line += QStringLiteral(" No report"); break;
    case 1: line += QStringLiteral(" Report when standby"); break;
    case 2: line += QStringLiteral(" Report when poll"); break;
    case 3: line += QStringLiteral(" Report when standby and poll"); break;
    default: break;
    }
    shell_.ShowMsg(line);

    // The controls are filled only after all three messages, each code used directly as the combo
    // index.
    pages::SelectItem(cbbKeyReportMode, KeyReportMode);
    speKeyOffTime->setValueSilently(KeyOffTime);
    pages::SelectItem(cbbBackLightMode, BackLightMode);
    pages::SelectItem(cbbBuzzerMode, BuzzerMode);
    pages::SelectItem(cbbSubmitMode, CommitMode);
}

void TVoteSysIdentPage::baseManageKeyLanguage(int BaseID, int Language)
{
    shell_.ShowMsg(QStringLiteral("KeyLanguage:BaseID=") + N(BaseID) + QStringLiteral(",Language=") + N(Language));
    // The language code is the combo index: 0 selects "0-中文" and 1 "1-English".
    pages::SelectItem(cbbKeyLanguage, Language);
}

void TVoteSysIdentPage::baseManageKeyVibration(int BaseID, int Vibration)
{
    shell_.ShowMsg(QStringLiteral("KeyVibration:BaseID=") + N(BaseID) + QStringLiteral(",Vibration=") + N(Vibration));
    // Vibration 0 or 1 selects "0-关" or "1-开" from kOffOn.
    pages::SelectItem(cbbKeyVibration, Vibration);
}

void TVoteSysIdentPage::baseManageCheckCodeFirst(int BaseID, int CheckMode)
{
    shell_.ShowMsg(QStringLiteral("CheckCodeFirst:BaseID=") + N(BaseID) + QStringLiteral(",CheckMode=") + N(CheckMode));
    // CheckMode 1 selects "1-核对后4位" and 2 selects "2-核对后6位".
    pages::SelectItem(cbbCheckCodeFirst, CheckMode);
}

void TVoteSysIdentPage::baseManageKeyIDHide(int BaseID, int KeyIDHide)
{
    shell_.ShowMsg(QStringLiteral("baseManage_KeyIDHide:BaseID=") + N(BaseID) + QStringLiteral(",KeyIDHide=") + N(KeyIDHide));
    pages::SelectItem(cbbKeyIDHide, KeyIDHide);
}

void TVoteSysIdentPage::baseManageKeySharesShow(int BaseID, int SharesShow)
{
    shell_.ShowMsg(QStringLiteral("baseManage_KeySharesShow:BaseID=") + N(BaseID) + QStringLiteral(",SharesShow=")
                   + N(SharesShow));
    pages::SelectItem(cbbKeySharesShow, SharesShow);
}

void TVoteSysIdentPage::baseManageEnabledHomework(int BaseID, int Enabled)
{
    shell_.ShowMsg(QStringLiteral("baseManage_EnabledHomework:BaseID=") + N(BaseID) + QStringLiteral(",EnabledHomework=")
                   + N(Enabled));
    pages::SelectItem(cbbEnabledHomework, Enabled);
}

void TVoteSysIdentPage::baseManageTimedListenVoteAttrib(int BaseID, int Status)
{
    shell_.ShowMsg(QStringLiteral("TimedListenVoteAttrib: BaseID=") + N(BaseID) + QStringLiteral(",Status=") + N(Status));
    // A negative status is logged but leaves the combo as it was; any other value selects the item
    // with that index.
    if (Status >= 0)
        pages::SelectItem(cbbTimedListenVoteAttrib, Status);
}

void TVoteSysIdentPage::baseManageAttSignalTimes(int BaseID, int SignalTimes)
{
    shell_.ShowMsg(QStringLiteral("baseManage_AttSignalTimes:BaseID=") + N(BaseID) + QStringLiteral(",SignalTimes=")
                   + N(SignalTimes));
    // The reported count goes straight into the spin edit through setValueSilently, with no check
    // on this side.
    speAttSignalTimes->setValueSilently(SignalTimes);
}

void TVoteSysIdentPage::baseManageAttSignalPower(int BaseID, int SignalPower)
{
    shell_.ShowMsg(QStringLiteral("baseManage_AttSignalPower:BaseID=") + N(BaseID) + QStringLiteral(",SignalPower=")
                   + N(SignalPower));
    speAttSignalPower->setValueSilently(SignalPower);
}

void TVoteSysIdentPage::baseManageKeyNotPowerOff(int BaseID, int NotPowerOff)
{
    shell_.ShowMsg(QStringLiteral("KeyNotPowerOff:BaseID=") + N(BaseID) + QStringLiteral(",NotPowerOff=") + N(NotPowerOff));
    // As with TimedListenVoteAttrib, a negative value only reaches the log.
    if (NotPowerOff >= 0)
        pages::SelectItem(cbbKeyNotPowerOff, NotPowerOff);
}

void TVoteSysIdentPage::baseManageAttRemoveSameInSeconds(int BaseID, int Seconds)
{
    shell_.ShowMsg(QStringLiteral("baseManage_AttRemoveSameInSeconds:BaseID=") + N(BaseID)
                   + QStringLiteral(",AttRemoveSameInSeconds=") + N(Seconds));
    // The seconds go straight into the spin edit, as the other attendance numbers do.
    speAttRemoveSameInSeconds->setValueSilently(Seconds);
}
