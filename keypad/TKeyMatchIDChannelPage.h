#pragma once
// tsKeyMatchIDChannel: pairing code, keypad number and radio channel of a
// group of keypads, written in one call.

#include <QWidget>

class IShell;
class QComboBox;
class QLineEdit;
class QPushButton;
class TSpinEdit;

class TKeyMatchIDChannelPage : public QWidget {
    Q_OBJECT
public:
    TKeyMatchIDChannelPage(IShell &shell, QWidget *parent = nullptr);

    void btnSetMatchIDChannelClick();

    QLineEdit *edtKeyMatchCode = nullptr;
    QComboBox *cbbKeyZoneMode = nullptr;
    TSpinEdit *speKeyIDMin = nullptr;
    TSpinEdit *speKeyIDMax = nullptr;
    QLineEdit *edtKeySN = nullptr;
    QComboBox *cbbKeyIDPlus = nullptr;
    TSpinEdit *speKeyIDValue = nullptr;
    TSpinEdit *speKeyChan = nullptr;
    QPushButton *btnSetMatchIDChannel = nullptr;

private:
    IShell &shell_;
};
