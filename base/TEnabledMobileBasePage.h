/*
 * Declares the mobile-base page: its combo and two buttons, the read and write handlers, and a
 * reply handler taking a base ID and an sdk::Bool16 flag.
 */
#pragma once
// tsEnabledMobileBase: the mobile-base switch of a base station.

#include <QWidget>

#include "sdk/Types.h"

class IShell;
class QComboBox;
class QPushButton;

class TEnabledMobileBasePage : public QWidget {
    Q_OBJECT
public:
    TEnabledMobileBasePage(IShell &shell, QWidget *parent = nullptr);

    void btnGetEnabledMobileBaseClick();
    void btnSetEnabledMobileBaseClick();
    void baseManageBaseEnabledMobileBase(int BaseID, sdk::Bool16 Enabled);

    QComboBox *cbbEnabledMobileBase = nullptr;
    QPushButton *btnGetEnabledMobileBase = nullptr;
    QPushButton *btnSetEnabledMobileBase = nullptr;

private:
    IShell &shell_;
};
