#pragma once
// tsKeyConfig: a keypad's automatic power-off time and pairing mode.

#include <QWidget>

class IShell;
class QComboBox;
class QPushButton;
class TSpinEdit;

class TKeyConfigPage : public QWidget {
    Q_OBJECT
public:
    TKeyConfigPage(IShell &shell, QWidget *parent = nullptr);

    void btnReadKeypadSetClick();
    void btnWriteKeypadSetClick();
    void keypadManageKeyConfig(int KeyID, int OffTime);
    void keypadManageKeyConfigMatchMode(int KeyID, int OffTime, int MatchMode);

    // The power-off word that follows the OffTime number in both report lines.
    static QString OffTimeWord(int OffTime);

    TSpinEdit *speCloseTime = nullptr;
    QComboBox *cbbKeyMatchMode = nullptr;
    QPushButton *btnReadKeypadSet = nullptr;
    QPushButton *btnWriteKeypadSet = nullptr;

private:
    IShell &shell_;
};
