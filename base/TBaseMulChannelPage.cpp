/*
 * Shows and edits a base station's multi-channel settings: two relay switches, a channel count and
 * four channel frequencies. The constructor builds the form and binds the two buttons to handlers
 * that send a read or a write for the page's BaseID through the shell's shared baseManage object.
 * The read result is not returned by the call. It arrives later through the OnBaseMultichannel
 * event, whose handler loads the values into the controls and logs them. A write after a read
 * therefore sends back what the station reported, plus any edits the user made since.
 */
#include "base/TBaseMulChannelPage.h"

#include "app/Controls.h"
#include "app/Shell.h"
#include "base/PageHelpers.h"

using pages::N;

TBaseMulChannelPage::TBaseMulChannelPage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    FormBuilder f(this, 1);
    cbbEnabledRelay = f.row(QStringLiteral("lblEnabledRelay"), QStringLiteral("启用移动基站"),
                            f.combo(QStringLiteral("cbbEnabledRelay"), {QStringLiteral("0-不启用"), QStringLiteral("1-启用")}, 1));
    cbbEnabledKeypadApplyRelay =
        f.row(QStringLiteral("lblEnabledKeypadApplyRelay"), QStringLiteral("允许键盘申请移动基站"),
              f.combo(QStringLiteral("cbbEnabledKeypadApplyRelay"), {QStringLiteral("0-不允许"), QStringLiteral("1-允许")}, 1));
    // The count ranges from 0 to 4 and defaults to 4, one for each of the four channel spins
    // below.
    speChannelNumber = f.row(QStringLiteral("lblChannelNumber"), QStringLiteral("多通道个数"),
                             f.spin(QStringLiteral("speChannelNumber"), 0, 4, 4));
    // The four channel spins each take 1 to 255 and default to 1, 3, 5 and 7.
    speChannel1 = f.row(QStringLiteral("lblChannel1"), QStringLiteral("信道1频点"), f.spin(QStringLiteral("speChannel1"), 1, 255, 1));
    speChannel2 = f.row(QStringLiteral("lblChannel2"), QStringLiteral("信道2频点"), f.spin(QStringLiteral("speChannel2"), 1, 255, 3));
    speChannel3 = f.row(QStringLiteral("lblChannel3"), QStringLiteral("信道3频点"), f.spin(QStringLiteral("speChannel3"), 1, 255, 5));
    speChannel4 = f.row(QStringLiteral("lblChannel4"), QStringLiteral("信道4频点"), f.spin(QStringLiteral("speChannel4"), 1, 255, 7));
    btnGetMultichannel = f.button(QStringLiteral("btnGetMultichannel"), QStringLiteral("读多通道模式"));
    btnSetMultichannel = f.button(QStringLiteral("btnSetMultichannel"), QStringLiteral("写多通道模式"));
    f.line({btnGetMultichannel, btnSetMultichannel});
    f.stretch();

    Bind(btnGetMultichannel, &QPushButton::clicked, this, &TBaseMulChannelPage::btnGetMultichannelClick);
    Bind(btnSetMultichannel, &QPushButton::clicked, this, &TBaseMulChannelPage::btnSetMultichannelClick);
    // The reply handler fills the controls with whatever BaseID the reply carries, so a reply for
    // another station overwrites the form too.
    Bind(shell_.Sdk().baseManage, &sdk::BaseManage::OnBaseMultichannel, this, &TBaseMulChannelPage::baseManageBaseMultichannel);
}

void TBaseMulChannelPage::btnGetMultichannelClick()
{
    // This read addresses the base station of the page, not all of them.
    shell_.Sdk().baseManage->GetMultichannel(shell_.BaseID());
}

void TBaseMulChannelPage::btnSetMultichannelClick()
{
    // Combo index 1 is sent as true and index 0 as false. The spins go out in the form's order:
    // count, then channels 1 to 4.
    shell_.Sdk().baseManage->SetMultichannel(shell_.BaseID(), sdk::Bool16(cbbEnabledRelay->currentIndex() == 1),
                                             sdk::Bool16(cbbEnabledKeypadApplyRelay->currentIndex() == 1),
                                             speChannelNumber->typedValue(), speChannel1->typedValue(),
                                             speChannel2->typedValue(), speChannel3->typedValue(), speChannel4->typedValue());
}

void TBaseMulChannelPage::baseManageBaseMultichannel(int BaseID, sdk::Bool16 EnabledRelay, sdk::Bool16 EnabledKeypadApplyRelay,
                                                     int ChannelNumber, int Channel1, int Channel2, int Channel3, int Channel4)
{
    // This is the reverse of the write mapping: a true flag selects index 1, a false flag selects
    // index 0.
    cbbEnabledRelay->setCurrentIndex(EnabledRelay ? 1 : 0);
    cbbEnabledKeypadApplyRelay->setCurrentIndex(EnabledKeypadApplyRelay ? 1 : 0);
    speChannelNumber->setValueSilently(ChannelNumber);
    speChannel1->setValueSilently(Channel1);
    speChannel2->setValueSilently(Channel2);
    speChannel3->setValueSilently(Channel3);
    speChannel4->setValueSilently(Channel4);
    // The line shows the combo boxes' indexes and the channels as reported.
    shell_.ShowMsg(QStringLiteral("baseManage:BaseMultichannel BaseID=") + N(BaseID) + QStringLiteral(",EnabledRelay=")
                   + N(cbbEnabledRelay->currentIndex()) + QStringLiteral(",EnabledKeyApplyRelay=")
                   + N(cbbEnabledKeypadApplyRelay->currentIndex()) + QStringLiteral(",ChNumber=") + N(ChannelNumber)
                   + QStringLiteral(",Ch1=") + N(Channel1) + QStringLiteral(",Ch2=") + N(Channel2) + QStringLiteral(",Ch3=")
                   + N(Channel3) + QStringLiteral(",Ch4=") + N(Channel4));
}
