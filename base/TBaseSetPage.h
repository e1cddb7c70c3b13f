/*
 * Declares the base configuration page. Its read reply handler and its write handler share the
 * five value controls.
 */
#pragma once
// tsBaseSet: the base station's number, channel, keypad range and radio power.

#include <QWidget>

class IShell;
class QComboBox;
class QPushButton;
class TSpinEdit;

class TBaseSetPage : public QWidget {
    Q_OBJECT
public:
    TBaseSetPage(IShell &shell, QWidget *parent = nullptr);

    void btnReadBaseSetClick();
    void btnWriteBaseSetClick();
    void baseManageBaseConfig(int BaseID, int BaseChannel, int KeyIDMin, int KeyIDMax, int RFPower);

    // Shows the BaseID the station reports and sets the number the next write will assign.
    TSpinEdit *speNewBaseID = nullptr;
    TSpinEdit *speChannel = nullptr;
    TSpinEdit *speStartKeypad = nullptr;
    TSpinEdit *speEndKeypad = nullptr;
    QComboBox *cbbRFPower = nullptr;
    QPushButton *btnReadBaseSet = nullptr;
    QPushButton *btnWriteBaseSet = nullptr;

private:
    IShell &shell_;
};
