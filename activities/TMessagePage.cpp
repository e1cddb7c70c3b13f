/*
 * Builds the short-message page and ties it to the shell's Message object. Start stores the chosen
 * message type and sends the memo text to the keypad list, by serial numbers or by keypad IDs
 * depending on the shell's UseKeySN. StopBranch and the stop button both call Stop. A fixed-prompt
 * button asks one keypad to show a built-in prompt. The Message object's events are written to the
 * shell's log, and a received message is also shown in the read-only fields. The shareholder panel
 * is only laid out here. The message-type combo has no effect on this page; it forwards to the
 * homework handler by name.
 */
#include "activities/TMessagePage.h"

#include "activities/TextConvert.h"
#include "app/Controls.h"

#include <QFrame>

TMessagePage::TMessagePage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    FormBuilder f(this, 2);
    edtMessageKeyIds = f.row(QStringLiteral("lblMessageKeyIds"), QStringLiteral("键盘编号"),
                             f.edit(QStringLiteral("edtMessageKeyIds"), QStringLiteral("1-3")));
    cbbMsgType = f.row(QStringLiteral("lblMsgType"), QStringLiteral("短信类型"),
                       f.combo(QStringLiteral("cbbMsgType"),
                               {QStringLiteral("0-不指定"), QStringLiteral("1-指定名称"), QStringLiteral("2-指定作业编号提交")}, 0));
    mmoMsg = f.memo(QStringLiteral("mmoMsg"), QStringLiteral("主席您好，门外有人等候，请您出来一下。"));
    mmoMsg->setMaximumHeight(80);
    f.add(f.label(QStringLiteral("lblMsg"), QStringLiteral("发送短信")));
    f.add(mmoMsg);

    edtReceiveMsgKeyID = f.row(QStringLiteral("lblReceiveMsgKeyID"), QStringLiteral("键盘编号"),
                               f.edit(QStringLiteral("edtReceiveMsgKeyID")));
    edtReceiveMsgKeyID->setReadOnly(true);
    {
        QPalette p = edtReceiveMsgKeyID->palette();
        p.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0)); // grey: shows, never takes input
        edtReceiveMsgKeyID->setPalette(p);
    }
    mmoReceiveMsg = f.memo(QStringLiteral("mmoReceiveMsg"));
    mmoReceiveMsg->setMaximumHeight(80);
    f.add(f.label(QStringLiteral("lblReceiveMsg"), QStringLiteral("接收短信")));
    f.add(mmoReceiveMsg);

    edtMsgKeypad = f.row(QStringLiteral("lblMsgKeypad"), QStringLiteral("显示键盘"), f.edit(QStringLiteral("edtMsgKeypad"), QStringLiteral("1")));
    cbbMsgDisplayFixedType = f.row(QStringLiteral("lblMsgDisplayFixedType"), QStringLiteral("固定提示信息"),
                                   f.combo(QStringLiteral("cbbMsgDisplayFixedType"),
                                           {QStringLiteral("1-通用输入错误信息"), QStringLiteral("2-请尽快输入")}, 0));
    btnMsgDisplayFixed = f.button(QStringLiteral("btnMsgDisplayFixed"), QStringLiteral("显示固定提示信息"));
    f.line({btnMsgDisplayFixed});

    // Shareholder information: the start button belongs to the download dispatcher.
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("pnlDownShareholderInfo"));
    frame->setFrameShape(QFrame::StyledPanel);
    pnlDownShareholderInfo = frame;
    {
        // The panel has its own grid and builder, so its rows stay inside the frame and do not
        // take columns from the page's form.
        FormBuilder g(new QGridLayout(pnlDownShareholderInfo), pnlDownShareholderInfo, 1);
        lblDownShareholderInfo = g.label(QStringLiteral("lblDownShareholderInfo"), QStringLiteral("发送股东信息"));
        g.add(lblDownShareholderInfo);
        edtDownShareholderKeyIDs = g.row(QStringLiteral("lblDownShareholderKeyIDs"), QStringLiteral("键盘编号"),
                                         g.edit(QStringLiteral("edtDownShareholderKeyIDs"), QStringLiteral("1-3")));
        mmoShareholder = g.memo(QStringLiteral("mmoShareholder"), QStringLiteral("Shareholder Info"));
        mmoShareholder->setMaximumHeight(80);
        g.add(mmoShareholder);
        btnStartDownShareholderInfo = g.button(QStringLiteral("btnStartDownShareholderInfo"), QStringLiteral("开始发送"));
        btnMessageStopDown = g.button(QStringLiteral("btnMessageStopDown"), QStringLiteral("停止发送"));
        g.line({btnStartDownShareholderInfo, btnMessageStopDown});
    }
    // The stretch after the panel keeps every row at its natural height at the top of the page.
    f.add(pnlDownShareholderInfo);
    f.stretch();

    Bind(cbbMsgType, &QComboBox::activated, this, &TMessagePage::cbbMsgTypeChange);
    Bind(btnMsgDisplayFixed, &QPushButton::clicked, this, &TMessagePage::btnMsgDisplayFixedClick);
    Bind(btnMessageStopDown, &QPushButton::clicked, this, &TMessagePage::btnMessageStopDownClick);

    sdk::Message *message = shell_.Sdk().Message;
    Bind(message, &sdk::Message::OnKeyStatus, this, &TMessagePage::MessageKeyStatus);
    Bind(message, &sdk::Message::OnKeyStatusSN, this, &TMessagePage::MessageKeyStatusSN);
    Bind(message, &sdk::Message::OnReceiveMessage, this, &TMessagePage::MessageReceiveMessage);
    Bind(message, &sdk::Message::OnReceiveFile, this, &TMessagePage::MessageReceiveFile);
    Bind(message, &sdk::Message::OnDisplayFixedStatus, this, &TMessagePage::MessageDisplayFixedStatus);
    Bind(message, &sdk::Message::OnDisplayFixedStatusSN, this, &TMessagePage::MessageDisplayFixedStatusSN);

    shell_.RegisterBranch(satMessage, this);
}

std::optional<ActivityBranch::BranchLine> TMessagePage::StartBranch(TSDKAppType)
{
    sdk::Message *message = shell_.Sdk().Message;
    // The type is stored on the Message object before Start, so the send uses the type chosen at
    // this moment.
    message->MessageType = cbbMsgType->currentIndex();
    const QString text = MemoText(mmoMsg);
    // The key list text is passed on unparsed, for example the default "1-3".
    const QString state = shell_.UseKeySN() ? message->StartSN(edtMessageKeyIds->text(), text)
                                            : message->Start(edtMessageKeyIds->text(), text);
    return BranchLine{QStringLiteral("Message: StartState="), state};
}

std::optional<ActivityBranch::BranchLine> TMessagePage::StopBranch(TSDKAppType)
{
    shell_.Sdk().Message->Stop();
    // Stop gives back no state, so this line carries an empty value.
    return BranchLine{QStringLiteral("Message: Stop!"), QString(), false};
}

void TMessagePage::btnMsgDisplayFixedClick()
{
    sdk::Message *message = shell_.Sdk().Message;
    // The combo's items are numbered from 1. Example: index 0, the first item, becomes fixed type
    // 1.
    const int fixedType = cbbMsgDisplayFixedType->currentIndex() + 1;
    QString line;
    if (shell_.UseKeySN()) {
        message->DisplayFixedSN(edtMsgKeypad->text(), fixedType);
        line = QStringLiteral("Message.DisplayFixedSN:KeySN=") + edtMsgKeypad->text();
    } else {
        const int keyId = StrToIntDef(edtMsgKeypad->text(), 0);
        message->DisplayFixed(keyId, fixedType);
        // The log shows the converted ID rather than the raw text, so it records the value
        // actually passed to DisplayFixed.
        line = QStringLiteral("Message.DisplayFixed:KeyID=") + QString::number(keyId);
    }
    shell_.ShowMsg(line + QStringLiteral(",FixedType=") + QString::number(fixedType));
}

void TMessagePage::btnMessageStopDownClick()
{
    // This is the same Stop call as in StopBranch, but it is logged here directly rather than
    // returned as a branch line.
    shell_.Sdk().Message->Stop();
    shell_.ShowMsg(QStringLiteral("Message.Stop"));
}

void TMessagePage::cbbMsgTypeChange()
{
    // Shared with the homework page's submit mode; nothing on this page changes.
    shell_.RunHandler(QStringLiteral("cbbHWSubmitModeChange"));
}

// Turns a send status into readable log text. Example: status 1 adds " Send success". Any status
// other than 1, -1 or 0 adds nothing, so only the number appears.
static QString sendSuffix(int SendStatus)
{
    switch (SendStatus) {
    case 1: return QStringLiteral(" Send success");
    case -1: return QStringLiteral(" Send failure");
    case 0: return QStringLiteral(" Send complete");
    default: return QString();
    }
}

void TMessagePage::MessageKeyStatus(int KeyID, int SendStatus)
{
    shell_.ShowMsg(QStringLiteral("Message_KeyStatus:KeyID=") + QString::number(KeyID) + QStringLiteral(", SendStatus=")
                   + QString::number(SendStatus) + sendSuffix(SendStatus));
    // A status of 0 from key ID 0 is taken as the end of the whole send. Only then are the lists
    // of failed and successful keypads written.
    if (KeyID == 0 && SendStatus == 0) {
        const sdk::Message *message = shell_.Sdk().Message;
        shell_.ShowMsg(QStringLiteral("Message: DownloadErrorKeyIDs=") + message->DownloadErrorKeyIDs.value());
        shell_.ShowMsg(QStringLiteral("Message: DownloadSuccessKeyIDs=") + message->DownloadSuccessKeyIDs.value());
    }
}

void TMessagePage::MessageKeyStatusSN(const QString &KeySN, int SendStatus)
{
    shell_.ShowMsg(QStringLiteral("Message_KeyStatusSN:KeySN=") + KeySN + QStringLiteral(", SendStatus=")
                   + QString::number(SendStatus) + sendSuffix(SendStatus));
    // The serial form marks the same end of send with the serial text "0".
    if (KeySN == QLatin1String("0") && SendStatus == 0) {
        const sdk::Message *message = shell_.Sdk().Message;
        shell_.ShowMsg(QStringLiteral("Message: DownloadErrorKeySNs=") + message->DownloadErrorKeySNs.value());
        shell_.ShowMsg(QStringLiteral("Message: DownloadSuccessKeySNs=") + message->DownloadSuccessKeySNs.value());
    }
}

void TMessagePage::MessageReceiveMessage(int KeyID, const QString &Text)
{
    shell_.ShowMsg(QStringLiteral("Message_ReceiveMessage:KeyID=") + QString::number(KeyID) + QStringLiteral(", Text=") + Text);
    // The ID field and the memo hold only the latest message; each new one replaces the last.
    edtReceiveMsgKeyID->setText(QString::number(KeyID));
    QString shown = Text;
    // Each CR LF pair becomes the single newline the plain-text memo uses.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    mmoReceiveMsg->setPlainText(shown);
}

void TMessagePage::MessageReceiveFile(int KeyID, const QString &FileName)
{
    // A received file is only logged; nothing on the page changes.
    shell_.ShowMsg(QStringLiteral("Message_ReceiveFile:KeyID=") + QString::number(KeyID) + QStringLiteral(", File=") + FileName);
}

void TMessagePage::MessageDisplayFixedStatus(int KeyID, int Status)
{
    shell_.ShowMsg(QStringLiteral("Message_DisplayFixedStatus=KeyID") + QString::number(KeyID) + QStringLiteral(",Status=")
                   + QString::number(Status));
}

void TMessagePage::MessageDisplayFixedStatusSN(const QString &KeySN, int Status)
{
    shell_.ShowMsg(QStringLiteral("Message_DisplayFixedStatusSN=KeySN") + KeySN + QStringLiteral(",Status=")
                   + QString::number(Status));
}
