/*
 * Keypad maintenance page: starts and stops the radio communication test, powers off one keypad or
 * a numbered range, asks a keypad to show its information and requests hardware information.
 * Commands that return a state string log it at once. Test results and hardware information come
 * back later through four KeypadManage signals, whose handlers only format a line for
 * shell_.ShowMsg. The SN check box and edit choose between testing by keypad number and testing by
 * hardware serial.
 */
#include "keypad/TKeyOtherPage.h"

#include "app/Controls.h"
#include "app/Shell.h"
#include "base/PageHelpers.h"

using pages::N;

TKeyOtherPage::TKeyOtherPage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    FormBuilder f(this, 1);
    btnStartKeyChannelTest = f.button(QStringLiteral("btnStartKeyChannelTest"), QStringLiteral("开始通讯测试"));
    btnStopKeyChannelTest = f.button(QStringLiteral("btnStopKeyChannelTest"), QStringLiteral("停止通讯测试"));
    chkKeyOtherSN = f.check(QStringLiteral("chkKeyOtherSN"), QStringLiteral("启用键盘SN"));
    edtKeyOtherSN = f.edit(QStringLiteral("edtKeyOtherSN"));
    // chkKeyOtherSN and edtKeyOtherSN are read only when a test starts, so they share the line of
    // the test buttons.
    f.line({btnStartKeyChannelTest, btnStopKeyChannelTest, chkKeyOtherSN, edtKeyOtherSN});
    btnCloseKeypad = f.button(QStringLiteral("btnCloseKeypad"), QStringLiteral("键盘关机"));
    btnShowKeyInfo = f.button(QStringLiteral("btnShowKeyInfo"), QStringLiteral("显著显示键盘信息"));
    btnReadKeyHInfo = f.button(QStringLiteral("btnReadKeyHInfo"), QStringLiteral("读键盘硬件信息"));
    f.line({btnCloseKeypad, btnShowKeyInfo, btnReadKeyHInfo});
    speOffKeyMin = f.row(QStringLiteral("lblOffKeyMin"), QStringLiteral("键盘开始编号"), f.spin(QStringLiteral("speOffKeyMin"), 0, 65535, 1));
    speOffKeyMax = f.row(QStringLiteral("lblOffKeyMax"), QStringLiteral("键盘结束编号"), f.spin(QStringLiteral("speOffKeyMax"), 0, 65535, 1));
    btnRemoteOffRange = f.button(QStringLiteral("btnRemoteOffRange"), QStringLiteral("指定键盘范围关机"));
    f.line({btnRemoteOffRange});
    f.stretch();

    Bind(btnStartKeyChannelTest, &QPushButton::clicked, this, &TKeyOtherPage::btnStartKeyChannelTestClick);
    Bind(btnStopKeyChannelTest, &QPushButton::clicked, this, &TKeyOtherPage::btnStopKeyChannelTestClick);
    Bind(btnCloseKeypad, &QPushButton::clicked, this, &TKeyOtherPage::btnCloseKeypadClick);
    Bind(btnShowKeyInfo, &QPushButton::clicked, this, &TKeyOtherPage::btnShowKeyInfoClick);
    Bind(btnReadKeyHInfo, &QPushButton::clicked, this, &TKeyOtherPage::btnReadKeyHInfoClick);
    Bind(btnRemoteOffRange, &QPushButton::clicked, this, &TKeyOtherPage::btnRemoteOffRangeClick);
    // Shares the main window's keypad-serial handler (which looks at chkUseKeySN only).
    BindFn(chkKeyOtherSN, &QCheckBox::toggled, this, [this]() { shell_.RunHandler(QStringLiteral("chkUseKeySNClick")); });

    sdk::KeypadManage *k = shell_.Sdk().keypadManage;
    Bind(k, &sdk::KeypadManage::OnKeyModelInfo, this, &TKeyOtherPage::keypadManageKeyModelInfo);
    Bind(k, &sdk::KeypadManage::OnKeyModelInfoEx, this, &TKeyOtherPage::keypadManageKeyModelInfoEx);
    Bind(k, &sdk::KeypadManage::OnKeyCommTest, this, &TKeyOtherPage::keypadManageKeyCommTest);
    Bind(k, &sdk::KeypadManage::OnKeyCommTestSN, this, &TKeyOtherPage::keypadManageKeyCommTestSN);
}

void TKeyOtherPage::btnStartKeyChannelTestClick()
{
    sdk::KeypadManage *k = shell_.Sdk().keypadManage;
    // The check box alone chooses the route: checked sends the SN text as typed, and unchecked
    // sends the shell's keypad number. Either way, the returned state string is logged with a
    // prefix naming the call.
    if (chkKeyOtherSN->isChecked()) {
        const QString state = k->StartCommTestSN(edtKeyOtherSN->text());
        shell_.ShowMsg(QStringLiteral("Keypad StartCommTestSN State=") + state);
    } else {
        const QString state = k->StartCommTest(pages::KeypadID(shell_));
        shell_.ShowMsg(QStringLiteral("Keypad StartCommTest State=") + state);
    }
}

void TKeyOtherPage::btnStopKeyChannelTestClick()
{
    // Stop takes no keypad number or SN, only the call itself.
    const QString state = shell_.Sdk().keypadManage->StopCommTest();
    shell_.ShowMsg(QStringLiteral("Keypad StopCommTest State=") + state);
}

void TKeyOtherPage::btnCloseKeypadClick()
{
    shell_.Sdk().keypadManage->RemoteOff(pages::KeypadID(shell_));
}

void TKeyOtherPage::btnShowKeyInfoClick()
{
    // The second ShowKeyInfo argument is 1 on every click; the page offers no other value.
    shell_.Sdk().keypadManage->ShowKeyInfo(pages::KeypadID(shell_), 1);
}

void TKeyOtherPage::btnReadKeyHInfoClick()
{
    // GetModelInfo names no keypad. The answer arrives as OnKeyModelInfo or OnKeyModelInfoEx and
    // is logged by the handlers below.
    shell_.Sdk().keypadManage->GetModelInfo();
}

void TKeyOtherPage::btnRemoteOffRangeClick()
{
    // The range bounds go as set, with no check that the minimum is not above the maximum.
    shell_.Sdk().keypadManage->RemoteOffRange(speOffKeyMin->typedValue(), speOffKeyMax->typedValue());
}

// Numeric-version report: HVer and SVer are logged as decimal numbers. The Ex report below carries
// them as text and logs them unchanged.
void TKeyOtherPage::keypadManageKeyModelInfo(int KeyID, int HModel, int HVer, int SVer, const QString &HSerial)
{
    shell_.ShowMsg(QStringLiteral("KeyModelInfo: KeyID=") + N(KeyID) + QStringLiteral(",HModel=") + N(HModel)
                   + QStringLiteral(",HVer=") + N(HVer) + QStringLiteral(",SVer=") + N(SVer) + QStringLiteral(",HSerial=")
                   + HSerial);
}

void TKeyOtherPage::keypadManageKeyModelInfoEx(int KeyID, int HModel, const QString &HVer, const QString &SVer,
                                              const QString &HSerial)
{
    shell_.ShowMsg(QStringLiteral("KeyModelInfoEx: KeyID=") + N(KeyID) + QStringLiteral(",HModel=") + N(HModel)
                   + QStringLiteral(",HVer=") + HVer + QStringLiteral(",SVer=") + SVer + QStringLiteral(",HSerial=") + HSerial);
}

// Result of a test started by keypad number. The SN handler below formats the same counts and
// signal strengths after the serial. Both prefixes end in a colon with no space.
void TKeyOtherPage::keypadManageKeyCommTest(int KeyID, int SendTimes, int ReceiveTimes, int BaseRSSI, int KeyRSSI)
{
    shell_.ShowMsg(QStringLiteral("KeyManager_KeyCommTest:KeyID=") + N(KeyID) + QStringLiteral(",SendTimes=") + N(SendTimes)
                   + QStringLiteral(",ReceiveTimes=") + N(ReceiveTimes) + QStringLiteral(",BaseRSSI=") + N(BaseRSSI)
                   + QStringLiteral(",KeyRSSI=") + N(KeyRSSI));
}

void TKeyOtherPage::keypadManageKeyCommTestSN(const QString &KeySN, int SendTimes, int ReceiveTimes, int BaseRSSI, int KeyRSSI)
{
    shell_.ShowMsg(QStringLiteral("KeyManager_KeyCommTestSN:KeySN=") + KeySN + QStringLiteral(",SendTimes=") + N(SendTimes)
                   + QStringLiteral(",ReceiveTimes=") + N(ReceiveTimes) + QStringLiteral(",BaseRSSI=") + N(BaseRSSI)
                   + QStringLiteral(",KeyRSSI=") + N(KeyRSSI));
}
