#pragma once
// The short-message page: a text sent to a list of keypads (Start and Stop
// of the frame), the keypads' built-in fixed prompts, the messages and files
// keypads send back, and the shareholder-information sender's controls.

#include "app/Shell.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TMessagePage : public QWidget, public ActivityBranch {
    Q_OBJECT
public:
    TMessagePage(IShell &shell, QWidget *parent = nullptr);

    // ActivityBranch (satMessage)
    std::optional<BranchLine> StartBranch(TSDKAppType type) override;
    std::optional<BranchLine> StopBranch(TSDKAppType type) override;

    void btnMsgDisplayFixedClick();
    void btnMessageStopDownClick();
    void cbbMsgTypeChange();

    void MessageKeyStatus(int KeyID, int SendStatus);
    void MessageKeyStatusSN(const QString &KeySN, int SendStatus);
    void MessageReceiveMessage(int KeyID, const QString &Text);
    void MessageReceiveFile(int KeyID, const QString &FileName);
    void MessageDisplayFixedStatus(int KeyID, int Status);
    void MessageDisplayFixedStatusSN(const QString &KeySN, int Status);

    QLineEdit *edtMessageKeyIds = nullptr;
    QPlainTextEdit *mmoMsg = nullptr;
    QComboBox *cbbMsgType = nullptr;
    QPlainTextEdit *mmoReceiveMsg = nullptr;
    QLineEdit *edtReceiveMsgKeyID = nullptr;
    QLineEdit *edtMsgKeypad = nullptr;
    QComboBox *cbbMsgDisplayFixedType = nullptr;
    QPushButton *btnMsgDisplayFixed = nullptr;
    QWidget *pnlDownShareholderInfo = nullptr;
    QLabel *lblDownShareholderInfo = nullptr;
    QLineEdit *edtDownShareholderKeyIDs = nullptr;
    QPlainTextEdit *mmoShareholder = nullptr;
    QPushButton *btnStartDownShareholderInfo = nullptr; // handled by the download dispatcher
    QPushButton *btnMessageStopDown = nullptr;

private:
    IShell &shell_;
};
