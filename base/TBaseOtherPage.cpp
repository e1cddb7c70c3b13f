/*
 * Runs the base station's one-off operations: the hardware information read, pairing, channel
 * evaluation, automatic channel change, the radio test mode and the firmware-upgrade mode. Each
 * button handler makes one call on the shell's shared baseManage object. Some handlers log the
 * state string that the call returns; the rest rely on a later event. The constructor binds eleven
 * baseManage events to handlers that only write a line to the shell's message log and never change
 * the controls. The pairing mode combo, together with the protocol index, decides which
 * quick-pairing fields are visible. That logic runs on user choice and through the handler the
 * constructor registers with the shell.
 */
#include "base/TBaseOtherPage.h"

#include "app/Controls.h"
#include "app/Shell.h"
#include "base/PageHelpers.h"

using pages::N;

TBaseOtherPage::TBaseOtherPage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    auto *grid = new QGridLayout(this);
    FormBuilder f(grid, this, 1);

    btnReadBaseHInfo = f.button(QStringLiteral("btnReadBaseHInfo"), QStringLiteral("读基站硬件信息"));
    f.line({btnReadBaseHInfo});

    // Pairing.
    cbbMatchMode = f.row(QStringLiteral("lblMatchMode"), QStringLiteral("配对模式"),
                         f.combo(QStringLiteral("cbbMatchMode"), {QStringLiteral("0-普通配对"), QStringLiteral("1-快速配对")}, 0));
    lblMatchBeginKeyID = f.label(QStringLiteral("lblMatchBeginKeyID"), QStringLiteral("配对键盘开始编号"));
    // The key ID spin runs from 0 to 65535. Its tip label states that 0 pairs keypads without
    // writing a keypad number.
    seMatchBeginKeyID = f.spin(QStringLiteral("seMatchBeginKeyID"), 0, 65535, 0);
    lblMatchBeginKeyIDTip = f.label(QStringLiteral("lblMatchBeginKeyIDTip"), QStringLiteral("0 只配对，不写键盘编号"));
    f.addLabelled(lblMatchBeginKeyID, pages::WithUnit(this, seMatchBeginKeyID, lblMatchBeginKeyIDTip));
    lblQuickMatchPwd = f.label(QStringLiteral("lblQuickMatchPwd"), QStringLiteral("核对密码"));
    edtQuickMatchPwd = f.edit(QStringLiteral("edtQuickMatchPwd"));
    // The tip asks for three digits, but btnEnterMateClick passes the text exactly as typed.
    lblQuickMatchPwdTip = f.label(QStringLiteral("lblQuickMatchPwdTip"), QStringLiteral("3位数字"));
    f.addLabelled(lblQuickMatchPwd, pages::WithUnit(this, edtQuickMatchPwd, lblQuickMatchPwdTip));
    btnEnterMate = f.button(QStringLiteral("btnEnterMate"), QStringLiteral("进入配对"));
    btnExitMate = f.button(QStringLiteral("btnExitMate"), QStringLiteral("退出配对"));
    f.line({btnEnterMate, btnExitMate});

    // Channels.
    btnEnterEstimateChannel = f.button(QStringLiteral("btnEnterEstimateChannel"), QStringLiteral("进入信道评估"));
    btnExitEstimateChannel = f.button(QStringLiteral("btnExitEstimateChannel"), QStringLiteral("退出信道评估"));
    btnAutoChangeChannel = f.button(QStringLiteral("btnAutoChangeChannel"), QStringLiteral("自动换频"));
    f.line({btnEnterEstimateChannel, btnExitEstimateChannel, btnAutoChangeChannel});

    // Radio test and firmware upgrade.
    speBaseTestChannel = f.row(QStringLiteral("lblBaseTestChannel"), QStringLiteral("信道"),
                               f.spin(QStringLiteral("speBaseTestChannel"), 1, 80, 1));
    btnIntoRFTestMode = f.button(QStringLiteral("btnIntoRFTestMode"), QStringLiteral("进入射频测试模式"));
    btnExitRFTestMode = f.button(QStringLiteral("btnExitRFTestMode"), QStringLiteral("退出射频测试模式"));
    btnEnterBootLoader = f.button(QStringLiteral("btnEnterBootLoader"), QStringLiteral("进入程序升级模式"));
    f.line({btnIntoRFTestMode, btnExitRFTestMode, btnEnterBootLoader});
    f.stretch();

    // Quick-pairing fields stay hidden until quick pairing is chosen.
    for (QWidget *w : std::initializer_list<QWidget *>{lblMatchBeginKeyID, seMatchBeginKeyID, lblMatchBeginKeyIDTip,
                                                       lblQuickMatchPwd, edtQuickMatchPwd, lblQuickMatchPwdTip})
        w->setVisible(false);

    Bind(btnReadBaseHInfo, &QPushButton::clicked, this, &TBaseOtherPage::btnReadBaseHInfoClick);
    // QComboBox::activated fires only when the user picks an item. A change made in code would not
    // update the field visibility, which is why the same handler is also registered with the shell
    // below.
    Bind(cbbMatchMode, &QComboBox::activated, this, &TBaseOtherPage::cbbMatchModeChange);
    Bind(btnEnterMate, &QPushButton::clicked, this, &TBaseOtherPage::btnEnterMateClick);
    Bind(btnExitMate, &QPushButton::clicked, this, &TBaseOtherPage::btnExitMateClick);
    Bind(btnEnterEstimateChannel, &QPushButton::clicked, this, &TBaseOtherPage::btnEnterEstimateChannelClick);
    Bind(btnExitEstimateChannel, &QPushButton::clicked, this, &TBaseOtherPage::btnExitEstimateChannelClick);
    Bind(btnAutoChangeChannel, &QPushButton::clicked, this, &TBaseOtherPage::btnAutoChangeChannelClick);
    Bind(btnIntoRFTestMode, &QPushButton::clicked, this, &TBaseOtherPage::btnIntoRFTestModeClick);
    Bind(btnExitRFTestMode, &QPushButton::clicked, this, &TBaseOtherPage::btnExitRFTestModeClick);
    Bind(btnEnterBootLoader, &QPushButton::clicked, this, &TBaseOtherPage::btnEnterBootLoaderClick);

    // Every event handler bound here only writes to the message log.
    sdk::BaseManage *m = shell_.Sdk().baseManage;
    Bind(m, &sdk::BaseManage::OnBaseModelInfo, this, &TBaseOtherPage::baseManageBaseModelInfo);
    Bind(m, &sdk::BaseManage::OnBaseModelInfoEx, this, &TBaseOtherPage::baseManageBaseModelInfoEx);
    Bind(m, &sdk::BaseManage::OnTestMode, this, &TBaseOtherPage::baseManageTestMode);
    Bind(m, &sdk::BaseManage::OnBaseBootLoader, this, &TBaseOtherPage::baseManageBaseBootLoader);
    Bind(m, &sdk::BaseManage::OnMatchStatus, this, &TBaseOtherPage::baseManageMatchStatus);
    Bind(m, &sdk::BaseManage::OnMatchStatusEx, this, &TBaseOtherPage::baseManageMatchStatusEx);
    Bind(m, &sdk::BaseManage::OnMatchStatusPwd, this, &TBaseOtherPage::baseManageMatchStatusPwd);
    Bind(m, &sdk::BaseManage::OnBaseMatchCode, this, &TBaseOtherPage::baseManageBaseMatchCode);
    Bind(m, &sdk::BaseManage::OnChannelEvaluate, this, &TBaseOtherPage::baseManageChannelEvaluate);
    Bind(m, &sdk::BaseManage::OnChannelInterference, this, &TBaseOtherPage::baseManageChannelInterference);
    Bind(m, &sdk::BaseManage::OnChannelAutoChange, this, &TBaseOtherPage::baseManageChannelAutoChange);

    // Run by the protocol change and at start-up.
    shell_.RegisterHandler(QStringLiteral("cbbMatchModeChange"), [this]() { cbbMatchModeChange(); });
}

// ---------------------------------------------------------------- buttons

void TBaseOtherPage::btnReadBaseHInfoClick()
{
    // Unlike most buttons on this page, this request passes 0 instead of the shell's BaseID. The
    // reply comes back through baseManageBaseModelInfo or baseManageBaseModelInfoEx.
    shell_.Sdk().baseManage->GetModelInfo(0);
}

void TBaseOtherPage::cbbMatchModeChange()
{
    // Index 1 means quick pairing. The key ID fields follow that choice, and the password fields
    // also require protocol index 4. For example, mode 1 under protocol 3 shows the key ID but
    // hides the password.
    const bool quick = cbbMatchMode->currentIndex() == 1;
    lblMatchBeginKeyID->setVisible(quick);
    seMatchBeginKeyID->setVisible(quick);
    lblMatchBeginKeyIDTip->setVisible(quick);
    const bool withPwd = quick && shell_.ProtocolIndex() == 4;
    lblQuickMatchPwd->setVisible(withPwd);
    lblQuickMatchPwdTip->setVisible(withPwd);
    edtQuickMatchPwd->setVisible(withPwd);
}

void TBaseOtherPage::btnEnterMateClick()
{
    sdk::BaseManage *m = shell_.Sdk().baseManage;
    const int mode = cbbMatchMode->currentIndex();
    // Mode, password and first key ID are stored on the shared baseManage object before StartMatch
    // runs. They stay there until the next assignment.
    m->MatchMode = mode;
    if (mode == 1) {
        // The password is copied only under protocol index 4. In any other case, a password from
        // an earlier quick pairing stays on the object.
        if (shell_.ProtocolIndex() == 4)
            m->QuickMatchPwd = edtQuickMatchPwd->text();
        m->MatchBeginKeyID = seMatchBeginKeyID->typedValue();
    } else {
        // Normal pairing always sends 0 as the first key ID, whatever the hidden spin holds.
        m->MatchBeginKeyID = 0;
    }
    const QString state = m->StartMatch(shell_.BaseID());
    QString line = QStringLiteral("Base StartMatch State=") + state;
    // Only the states "-1" and "0" get an explanation added. Any other state string is logged
    // bare.
    if (state == QLatin1String("-1"))
        line += QStringLiteral("    Not set the BaseConnection Property!");
    else if (state == QLatin1String("0"))
        line += QStringLiteral("    Start match success!");
    shell_.ShowMsg(line);
}

void TBaseOtherPage::btnExitMateClick()
{
    // StopMatch takes no BaseID, unlike StartMatch.
    const QString state = shell_.Sdk().baseManage->StopMatch();
    shell_.ShowMsg(QStringLiteral("Base StopMatch State=") + state);
}

void TBaseOtherPage::btnEnterEstimateChannelClick()
{
    const QString state = shell_.Sdk().baseManage->StartChannelEvaluate(shell_.BaseID());
    shell_.ShowMsg(QStringLiteral("Base StartChannelEvaluate  State=") + state);
}

void TBaseOtherPage::btnExitEstimateChannelClick()
{
    // Like StopMatch, this stop call takes no BaseID.
    const QString state = shell_.Sdk().baseManage->StopChannelEvaluate();
    shell_.ShowMsg(QStringLiteral("Base StopChannelEvaluate  State=") + state);
}

void TBaseOtherPage::btnAutoChangeChannelClick()
{
    shell_.Sdk().baseManage->AutoChangeChannel(shell_.BaseID());
}

void TBaseOtherPage::btnIntoRFTestModeClick()
{
    // The enter button sends mode 1 and the exit button sends mode 2. Both pass the current test
    // channel.
    shell_.Sdk().baseManage->SetTestMode(shell_.BaseID(), 1, speBaseTestChannel->typedValue());
}

void TBaseOtherPage::btnExitRFTestModeClick()
{
    shell_.Sdk().baseManage->SetTestMode(shell_.BaseID(), 2, speBaseTestChannel->typedValue());
}

void TBaseOtherPage::btnEnterBootLoaderClick()
{
    shell_.Sdk().baseManage->EnterBootLoader(shell_.BaseID());
}

// ---------------------------------------------------------------- events

void TBaseOtherPage::baseManageBaseModelInfo(int BaseID, int HModel, int HVer, int SVer, const QString &HSerial)
{
    // This variant reports the versions as numbers. baseManageBaseModelInfoEx reports them as
    // strings.
    shell_.ShowMsg(QStringLiteral("BaseModelInfo: BaseID=") + N(BaseID) + QStringLiteral(",HModel=") + N(HModel)
                   + QStringLiteral(",HVer=") + N(HVer) + QStringLiteral(",SVer=") + N(SVer) + QStringLiteral(",HSerial=")
                   + HSerial);
}

void TBaseOtherPage::baseManageBaseModelInfoEx(int BaseID, int HModel, const QString &HVer, const QString &SVer,
                                               const QString &HSerial)
{
    shell_.ShowMsg(QStringLiteral("BaseModelInfoEx: BaseID=") + N(BaseID) + QStringLiteral(",HModel=") + N(HModel)
                   + QStringLiteral(",HVer=") + HVer + QStringLiteral(",SVer=") + SVer + QStringLiteral(",HSerial=") + HSerial);
}

void TBaseOtherPage::baseManageTestMode(int BaseID, int Mode)
{
    shell_.ShowMsg(QStringLiteral("baseManage_TestMode: BaseID=") + N(BaseID) + QStringLiteral(",Mode=") + N(Mode));
}

void TBaseOtherPage::baseManageBaseBootLoader(int BaseID, int LoaderState)
{
    shell_.ShowMsg(QStringLiteral("BaseBootLoader:BaseID=") + N(BaseID) + QStringLiteral(",LoaderState=") + N(LoaderState));
}

// Pairing reports are keyed by KeyID. The Pwd variant below is keyed by the keypad's serial string
// instead.
void TBaseOtherPage::baseManageMatchStatus(int KeyID, int HModel, int HVer, int SVer, const QString &HSerial)
{
    shell_.ShowMsg(QStringLiteral("baseManage_MatchStatus: KeyID=") + N(KeyID) + QStringLiteral(",HModel=") + N(HModel)
                   + QStringLiteral(",HVer=") + N(HVer) + QStringLiteral(",SVer=") + N(SVer) + QStringLiteral(",HSerial=")
                   + HSerial);
}

void TBaseOtherPage::baseManageMatchStatusEx(int KeyID, int HModel, const QString &HVer, const QString &SVer,
                                             const QString &HSerial)
{
    shell_.ShowMsg(QStringLiteral("baseManage_MatchStatusEx: KeyID=") + N(KeyID) + QStringLiteral(",HModel=") + N(HModel)
                   + QStringLiteral(",HVer=") + HVer + QStringLiteral(",SVer=") + SVer + QStringLiteral(",HSerial=") + HSerial);
}

void TBaseOtherPage::baseManageMatchStatusPwd(const QString &KeySN, int HModel, const QString &HVer, const QString &SVer,
                                              const QString &Pwd)
{
    // The password is logged exactly as received.
    shell_.ShowMsg(QStringLiteral("baseManage_MatchStatusPwd: KeySN=") + KeySN + QStringLiteral(",HModel=") + N(HModel)
                   + QStringLiteral(",HVer=") + HVer + QStringLiteral(",SVer=") + SVer + QStringLiteral(",Pwd=") + Pwd);
}

void TBaseOtherPage::baseManageBaseMatchCode(int BaseID, const QString &MatchCode)
{
    shell_.ShowMsg(QStringLiteral("baseManage_BaseMatchCode:BaseID=") + N(BaseID) + QStringLiteral(",MatchCode=") + MatchCode);
}

void TBaseOtherPage::baseManageChannelEvaluate(int BaseID, int ChannelNo, int RssiMax, int RssiAvg)
{
    // Each event reports the maximum and average RSSI for one channel number.
    shell_.ShowMsg(QStringLiteral("BaseChannelEvaluate:BaseID=") + N(BaseID) + QStringLiteral(",ChannelNo=") + N(ChannelNo)
                   + QStringLiteral(",RssiMax=") + N(RssiMax) + QStringLiteral(",RssiAvg=") + N(RssiAvg));
}

void TBaseOtherPage::baseManageChannelInterference(int BaseID, int ChannelNo)
{
    shell_.ShowMsg(QStringLiteral("ChannelInterference:BaseID=") + N(BaseID) + QStringLiteral(",ChannelNo=") + N(ChannelNo));
}

void TBaseOtherPage::baseManageChannelAutoChange(int BaseID, int ChannelNo)
{
    shell_.ShowMsg(QStringLiteral("ChannelAutoChange:BaseID=") + N(BaseID) + QStringLiteral(",ChannelNo=") + N(ChannelNo));
}
