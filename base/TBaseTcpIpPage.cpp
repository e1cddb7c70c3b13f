#include "base/TBaseTcpIpPage.h"

#include "app/Controls.h"
#include "app/Shell.h"
#include "base/PageHelpers.h"

using pages::N;

// Reads and writes the base station's network settings: IP address, MAC address, subnet mask and
// gateway. Each setting has one grid row with a label, a text field, a read button and a write
// button. Reads pass 0 as the station argument; writes send the field's text for the shell's
// current BaseID. Each reply event logs the value and puts it into the matching field. A write
// after a read therefore sends back the reported value unless the user edits it.
TBaseTcpIpPage::TBaseTcpIpPage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    auto *grid = new QGridLayout(this);
    FormBuilder f(grid, this, 1);
    // The constructor fills each field with a starting value that is shown until a read reply
    // replaces it.
    edtBaseIPAddress = f.edit(QStringLiteral("edtBaseIPAddress"), QStringLiteral("200.200.100.251"));
    btnGetBaseIPAddress = f.button(QStringLiteral("btnGetBaseIPAddress"), QStringLiteral("读基站IP地址"));
    btnSetBaseIPAddress = f.button(QStringLiteral("btnSetBaseIPAddress"), QStringLiteral("写基站IP地址"));
    // SettingRow places each setting in its own grid row, numbered 0 to 3.
    pages::SettingRow(grid, 0, f.label(QStringLiteral("lblBaseIPAddress"), QStringLiteral("IP地址")), edtBaseIPAddress,
                      btnGetBaseIPAddress, btnSetBaseIPAddress);
    edtBaseMACAddress = f.edit(QStringLiteral("edtBaseMACAddress"), QStringLiteral("00-23-5A-15-99-42"));
    btnGetBaseMACAddress = f.button(QStringLiteral("btnGetBaseMACAddress"), QStringLiteral("读基站MAC地址"));
    btnSetBaseMACAddress = f.button(QStringLiteral("btnSetBaseMACAddress"), QStringLiteral("写基站MAC地址"));
    pages::SettingRow(grid, 1, f.label(QStringLiteral("lblBaseMACAddress"), QStringLiteral("MAC地址")), edtBaseMACAddress,
                      btnGetBaseMACAddress, btnSetBaseMACAddress);
    edtBaseSubnetMask = f.edit(QStringLiteral("edtBaseSubnetMask"), QStringLiteral("255.255.255.0"));
    btnGetBaseSubnetMask = f.button(QStringLiteral("btnGetBaseSubnetMask"), QStringLiteral("读基站子网掩码"));
    btnSetBaseSubnetMask = f.button(QStringLiteral("btnSetBaseSubnetMask"), QStringLiteral("写基站子网掩码"));
    pages::SettingRow(grid, 2, f.label(QStringLiteral("lblBaseSubnetMask"), QStringLiteral("子网掩码")), edtBaseSubnetMask,
                      btnGetBaseSubnetMask, btnSetBaseSubnetMask);
    edtBaseGatewayAddress = f.edit(QStringLiteral("edtBaseGatewayAddress"), QStringLiteral("200.200.100.1"));
    btnBaseGetGatewayAddress = f.button(QStringLiteral("btnBaseGetGatewayAddress"), QStringLiteral("读基站网关地址"));
    btnSetBaseGatewayAddress = f.button(QStringLiteral("btnSetBaseGatewayAddress"), QStringLiteral("写基站网关地址"));
    pages::SettingRow(grid, 3, f.label(QStringLiteral("lblBaseGatewayAddress"), QStringLiteral("网关地址")),
                      edtBaseGatewayAddress, btnBaseGetGatewayAddress, btnSetBaseGatewayAddress);
    // The stretch on row 4 and column 4 soaks up spare space, which keeps the four rows packed in
    // the top-left corner.
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(4, 1);

    Bind(btnGetBaseIPAddress, &QPushButton::clicked, this, &TBaseTcpIpPage::btnGetBaseIPAddressClick);
    Bind(btnSetBaseIPAddress, &QPushButton::clicked, this, &TBaseTcpIpPage::btnSetBaseIPAddressClick);
    Bind(btnGetBaseMACAddress, &QPushButton::clicked, this, &TBaseTcpIpPage::btnGetBaseMACAddressClick);
    Bind(btnSetBaseMACAddress, &QPushButton::clicked, this, &TBaseTcpIpPage::btnSetBaseMACAddressClick);
    Bind(btnGetBaseSubnetMask, &QPushButton::clicked, this, &TBaseTcpIpPage::btnGetBaseSubnetMaskClick);
    Bind(btnSetBaseSubnetMask, &QPushButton::clicked, this, &TBaseTcpIpPage::btnSetBaseSubnetMaskClick);
    Bind(btnBaseGetGatewayAddress, &QPushButton::clicked, this, &TBaseTcpIpPage::btnBaseGetGatewayAddressClick);
    Bind(btnSetBaseGatewayAddress, &QPushButton::clicked, this, &TBaseTcpIpPage::btnSetBaseGatewayAddressClick);

    sdk::BaseManage *m = shell_.Sdk().baseManage;
    Bind(m, &sdk::BaseManage::OnBaseIPAddress, this, &TBaseTcpIpPage::baseManageBaseIPAddress);
    Bind(m, &sdk::BaseManage::OnBaseMACAddress, this, &TBaseTcpIpPage::baseManageBaseMACAddress);
    Bind(m, &sdk::BaseManage::OnBaseSubnetMask, this, &TBaseTcpIpPage::baseManageBaseSubnetMask);
    Bind(m, &sdk::BaseManage::OnBaseGatewayAddress, this, &TBaseTcpIpPage::baseManageBaseGatewayAddress);
}

// Each of the four reads passes 0 instead of the shell's BaseID.
void TBaseTcpIpPage::btnGetBaseIPAddressClick() { shell_.Sdk().baseManage->GetIPAddress(0); }
void TBaseTcpIpPage::btnSetBaseIPAddressClick()
{
    // The text goes to the SDK as typed. This page does not check its format.
    shell_.Sdk().baseManage->SetIPAddress(shell_.BaseID(), edtBaseIPAddress->text());
}
void TBaseTcpIpPage::btnGetBaseMACAddressClick() { shell_.Sdk().baseManage->GetMACAddress(0); }
void TBaseTcpIpPage::btnSetBaseMACAddressClick()
{
    shell_.Sdk().baseManage->SetMACAddress(shell_.BaseID(), edtBaseMACAddress->text());
}
void TBaseTcpIpPage::btnGetBaseSubnetMaskClick() { shell_.Sdk().baseManage->GetSubnetMask(0); }
void TBaseTcpIpPage::btnSetBaseSubnetMaskClick()
{
    shell_.Sdk().baseManage->SetSubnetMask(shell_.BaseID(), edtBaseSubnetMask->text());
}
void TBaseTcpIpPage::btnBaseGetGatewayAddressClick() { shell_.Sdk().baseManage->GetGatewayAddress(0); }
void TBaseTcpIpPage::btnSetBaseGatewayAddressClick()
{
    shell_.Sdk().baseManage->SetGatewayAddress(shell_.BaseID(), edtBaseGatewayAddress->text());
}

void TBaseTcpIpPage::baseManageBaseIPAddress(int BaseID, const QString &Address)
{
    shell_.ShowMsg(QStringLiteral("BaseIPAddress: BaseID=") + N(BaseID) + QStringLiteral(",Address=") + Address);
    // The reply overwrites whatever the user had typed in the IP address field.
    SetReportedText(edtBaseIPAddress, Address);
}

void TBaseTcpIpPage::baseManageBaseMACAddress(int BaseID, const QString &Address)
{
    shell_.ShowMsg(QStringLiteral("BaseMACAddress: BaseID=") + N(BaseID) + QStringLiteral(",Address=") + Address);
    // Same as the IP reply: the reported MAC address replaces the field's text.
    SetReportedText(edtBaseMACAddress, Address);
}

void TBaseTcpIpPage::baseManageBaseSubnetMask(int BaseID, const QString &Mask)
{
    shell_.ShowMsg(QStringLiteral("BaseSubnetMask: BaseID=") + N(BaseID) + QStringLiteral(",Mask=") + Mask);
    // The reported mask replaces the field's text.
    SetReportedText(edtBaseSubnetMask, Mask);
}

void TBaseTcpIpPage::baseManageBaseGatewayAddress(int BaseID, const QString &Address)
{
    shell_.ShowMsg(QStringLiteral("BaseGatewayAddress: BaseID=") + N(BaseID) + QStringLiteral(",Address=") + Address);
    // The reported gateway replaces the field's text. This is the last of the four reply handlers,
    // all built the same way.
    SetReportedText(edtBaseGatewayAddress, Address);
}
