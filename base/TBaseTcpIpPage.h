/*
 * Declares a page widget for four addressing values of a base station (IP address, MAC address,
 * subnet mask and gateway), each with a line edit and a read and a write button. The click
 * handlers, the four reply handlers and every widget pointer are public, and the pointers start as
 * null.
 */
#pragma once
// tsTcpIp: the wired network settings of a base station.

#include <QWidget>

class IShell;
class QLineEdit;
class QPushButton;

class TBaseTcpIpPage : public QWidget {
    Q_OBJECT
public:
    TBaseTcpIpPage(IShell &shell, QWidget *parent = nullptr);

    void btnGetBaseIPAddressClick();
    void btnSetBaseIPAddressClick();
    void btnGetBaseMACAddressClick();
    void btnSetBaseMACAddressClick();
    void btnGetBaseSubnetMaskClick();
    void btnSetBaseSubnetMaskClick();
    void btnBaseGetGatewayAddressClick();
    void btnSetBaseGatewayAddressClick();

    // Each reply handler takes the reporting base station's ID and the value as text; nothing here
    // fixes a format for that text.
    void baseManageBaseIPAddress(int BaseID, const QString &Address);
    void baseManageBaseMACAddress(int BaseID, const QString &Address);
    void baseManageBaseSubnetMask(int BaseID, const QString &Mask);
    void baseManageBaseGatewayAddress(int BaseID, const QString &Address);

    QLineEdit *edtBaseIPAddress = nullptr;
    QLineEdit *edtBaseMACAddress = nullptr;
    QLineEdit *edtBaseSubnetMask = nullptr;
    QLineEdit *edtBaseGatewayAddress = nullptr;
    QPushButton *btnGetBaseIPAddress = nullptr;
    QPushButton *btnSetBaseIPAddress = nullptr;
    QPushButton *btnGetBaseMACAddress = nullptr;
    QPushButton *btnSetBaseMACAddress = nullptr;
    QPushButton *btnGetBaseSubnetMask = nullptr;
    QPushButton *btnSetBaseSubnetMask = nullptr;
    QPushButton *btnBaseGetGatewayAddress = nullptr;
    QPushButton *btnSetBaseGatewayAddress = nullptr;

private:
    IShell &shell_;
};
