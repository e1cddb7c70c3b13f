/*
 * Declares the display test page: a mode combo, a panel with full-on and full-off seconds, and a
 * write button, plus the shell reference it calls through.
 */
#pragma once
// tsKeypadSelfTest: the keypads' display test modes.

#include <QWidget>

class IShell;
class QComboBox;
class QPushButton;
class TSpinEdit;

class TKeypadSelfTestPage : public QWidget {
    Q_OBJECT
public:
    TKeypadSelfTestPage(IShell &shell, QWidget *parent = nullptr);

    void cbbKeypadSelfTestModeChange();
    void btnKeypadSetSelfTestModeClick();

    QComboBox *cbbKeypadSelfTestMode = nullptr;
    // Holds both time spin boxes; visible only for mode 2.
    QWidget *pnlKyepadSelfTestMode2 = nullptr;
    TSpinEdit *speKeypadSelfTestOnSecond = nullptr;
    TSpinEdit *speKeypadSelfTestOffSecond = nullptr;
    QPushButton *btnKeypadSetSelfTestMode = nullptr;

private:
    IShell &shell_;
};
