/*
 * Reads and writes a base station's number, channel, keypad range and radio power level. The read
 * button requests the configuration, and the reply arrives through the OnBaseConfig event. Its
 * handler logs the values, names the power level, and loads the values into the form. The write
 * button sends the form for the shell's current BaseID. It refuses to send if the keypad range is
 * reversed.
 */
#include "base/TBaseSetPage.h"

#include "app/Controls.h"
#include "app/Shell.h"
#include "base/PageHelpers.h"

using pages::N;

TBaseSetPage::TBaseSetPage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    FormBuilder f(this, 1);
    // The new number ranges from 1 to 32. The keypad spins range from 1 to 9999 and default to 1
    // and 200.
    speNewBaseID = f.row(QStringLiteral("lblNewBaseID"), QStringLiteral("基站新编号"), f.spin(QStringLiteral("speNewBaseID"), 1, 32, 1));
    speChannel = f.row(QStringLiteral("lblChannel"), QStringLiteral("基站频点"), f.spin(QStringLiteral("speChannel"), 1, 255, 1));
    speStartKeypad = f.row(QStringLiteral("lblStartKeypad"), QStringLiteral("起始键盘号"),
                           f.spin(QStringLiteral("speStartKeypad"), 1, 9999, 1));
    speEndKeypad = f.row(QStringLiteral("lblEndKeypad"), QStringLiteral("终止键盘号"), f.spin(QStringLiteral("speEndKeypad"), 1, 9999, 200));
    cbbRFPower = f.row(QStringLiteral("lblRFPower"), QStringLiteral("射频功率等级"),
                       f.combo(QStringLiteral("cbbRFPower"),
                               {QStringLiteral("0-按缺省值"), QStringLiteral("1-满功率"), QStringLiteral("2-中功率"),
                                QStringLiteral("3-小功率")},
                               0));
    btnReadBaseSet = f.button(QStringLiteral("btnReadBaseSet"), QStringLiteral("读基站配置"));
    btnWriteBaseSet = f.button(QStringLiteral("btnWriteBaseSet"), QStringLiteral("写基站配置"));
    f.line({btnReadBaseSet, btnWriteBaseSet});
    f.stretch();

    Bind(btnReadBaseSet, &QPushButton::clicked, this, &TBaseSetPage::btnReadBaseSetClick);
    Bind(btnWriteBaseSet, &QPushButton::clicked, this, &TBaseSetPage::btnWriteBaseSetClick);
    Bind(shell_.Sdk().baseManage, &sdk::BaseManage::OnBaseConfig, this, &TBaseSetPage::baseManageBaseConfig);
}

void TBaseSetPage::btnReadBaseSetClick()
{
    // This read passes 0, while the write below uses the shell's BaseID.
    shell_.Sdk().baseManage->GetConfig(0);
}

void TBaseSetPage::btnWriteBaseSetClick()
{
    const int baseId = shell_.BaseID();
    const int newBaseId = speNewBaseID->typedValue();
    const int channel = speChannel->typedValue();
    const int first = speStartKeypad->typedValue();
    const int last = speEndKeypad->typedValue();
    const int power = cbbRFPower->currentIndex();
    // Equal bounds are accepted. For example, 5 to 5 is sent as a range of one keypad, while 200
    // to 1 shows the range error and nothing is sent.
    if (last < first) {
        ShowMessage(shell_.LangMsg(QStringLiteral("MsgBaseKeyScopeError")));
        return;
    }
    shell_.Sdk().baseManage->SetConfig(baseId, newBaseId, channel, first, last, power);
}

void TBaseSetPage::baseManageBaseConfig(int BaseID, int BaseChannel, int KeyIDMin, int KeyIDMax, int RFPower)
{
    QString line = QStringLiteral("BaseConfig: BaseID=") + N(BaseID) + QStringLiteral(",BaseChannel=") + N(BaseChannel)
                   + QStringLiteral(",KeyIDMin=") + N(KeyIDMin) + QStringLiteral(",KeyIDMax=") + N(KeyIDMax)
                   + QStringLiteral(",RFPower=") + N(RFPower);
    // RFPower values 0 to 3 match the combo's items. Any other value is logged with no power name.
    switch (RFPower) {
    case 0: line += QStringLiteral(" Defualt power"); break;
    case 1: line += QStringLiteral(" Full power"); break;
    case 2: line += QStringLiteral(" Middle power"); break;
    case 3: line += QStringLiteral(" Small power"); break;
    default: break;
    }
    shell_.ShowMsg(line);
    // The reported BaseID goes into the "new number" spin, so writing straight after a read keeps
    // the station's number.
    speNewBaseID->setValueSilently(BaseID);
    speChannel->setValueSilently(BaseChannel);
    speStartKeypad->setValueSilently(KeyIDMin);
    speEndKeypad->setValueSilently(KeyIDMax);
    pages::SelectItem(cbbRFPower, RFPower);
}
