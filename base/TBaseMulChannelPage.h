/*
 * Declares the multi-channel page. Its button handlers send requests, and the
 * baseManageBaseMultichannel handler takes the asynchronous reply and loads it into the public
 * controls.
 */
#pragma once
// tsBaseMulChannel: multi-channel operation of a base station.

#include <QWidget>

#include "sdk/Types.h"

class IShell;
class QComboBox;
class QPushButton;
class TSpinEdit;

class TBaseMulChannelPage : public QWidget {
    Q_OBJECT
public:
    TBaseMulChannelPage(IShell &shell, QWidget *parent = nullptr);

    void btnGetMultichannelClick();
    void btnSetMultichannelClick();
    // This handler is bound to the OnBaseMultichannel event in the constructor. It writes each
    // reported value back into the matching control.
    void baseManageBaseMultichannel(int BaseID, sdk::Bool16 EnabledRelay, sdk::Bool16 EnabledKeypadApplyRelay,
                                    int ChannelNumber, int Channel1, int Channel2, int Channel3, int Channel4);

    QComboBox *cbbEnabledRelay = nullptr;
    QComboBox *cbbEnabledKeypadApplyRelay = nullptr;
    // The channel count goes from 0 to 4.
    TSpinEdit *speChannelNumber = nullptr;
    TSpinEdit *speChannel1 = nullptr;
    TSpinEdit *speChannel2 = nullptr;
    TSpinEdit *speChannel3 = nullptr;
    TSpinEdit *speChannel4 = nullptr;
    QPushButton *btnGetMultichannel = nullptr;
    QPushButton *btnSetMultichannel = nullptr;

private:
    IShell &shell_;
};
