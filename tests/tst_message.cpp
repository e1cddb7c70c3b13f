// The short-message and keypad-request pages: Start and Stop of a message,
// fixed prompts, received messages and files, request reports, and demo-mode
// runs on the virtual base station.
#include "support/AppFixture.h"

#include "activities/TMessagePage.h"
#include "activities/TRequestPage.h"
#include "app/Controls.h"
#include "base/TConnectBasePage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Tab indices of the two pages inside frmMain->pgcAppDemo. controlsAndDefaults checks that the
// widgets at these indices are the named pages, so these constants must follow any reordering of
// the tabs.
constexpr int kRequestPage = 14;
constexpr int kMessagePage = 15;

// Finds the message page by object name under frmMain. A missing page stops the whole run through
// qFatal, so later tests never dereference null. frmMain must already exist, so call this only
// after AppFixture::create.
TMessagePage *messagePage()
{
    auto *p = frmMain->findChild<TMessagePage *>(QStringLiteral("tsMessage"));
    if (!p)
        qFatal("message page missing");
    return p;
}

// Same lookup for the request page by its object name, with the same qFatal stop and the same need
// for a created frmMain.
TRequestPage *requestPage()
{
    auto *p = frmMain->findChild<TRequestPage *>(QStringLiteral("tsRequest"));
    if (!p)
        qFatal("request page missing");
    return p;
}

// The link does not yet carry values between the SDK objects and the base
// stations beyond the link's own settings: summary lists reported by a base
// station and request reporting switched on at the base station wait for it.
// Once it does, these checks pass and the expected failures below go.

QStringList tail(const QStringList &lines, int n)
{
    // Returns the last n entries. qMax clamps the start at 0, so asking for more lines than exist
    // returns the whole list: 3 lines with n=5 gives mid(0), all 3 lines.
    return lines.mid(qMax<qsizetype>(0, lines.size() - n));
}

} // namespace

// Each slot builds its own AppFixture, so no application state carries from one test to the next.
// Each _data slot feeds rows to the slot of the same name, which reads them with QFETCH.
class TestMessage : public QObject {
    Q_OBJECT
private slots:
    void controlsAndDefaults();
    void startAndStop_data();
    void startAndStop();
    void displayFixed_data();
    void displayFixed();
    void stopSendingButton();
    void messageTypeRunsSharedHandler();
    void sendReports_data();
    void sendReports();
    void receivedMessagesAndFiles();
    void requestSwitch();
    void requestReports_data();
    void requestReports();
    void demoMessageEndToEnd();
    void demoMessageBySerialNumber();
    void demoFixedPrompts();
    void demoRequests();
};

void TestMessage::controlsAndDefaults()
{
    AppFixture app(nullptr, false); // form defaults, no pack
    app.create();
    TMessagePage *m = messagePage();
    // Checks both pages sit at the expected tab indices, which Start and Stop depend on to pick
    // the page's branch.
    QCOMPARE(frmMain->pgcAppDemo->widget(kMessagePage), m);
    QCOMPARE(frmMain->pgcAppDemo->widget(kRequestPage), requestPage());
    QCOMPARE(m->edtMessageKeyIds->text(), QStringLiteral("1-3"));
    QVERIFY(!m->mmoMsg->toPlainText().isEmpty());
    QVERIFY(!m->mmoMsg->toPlainText().contains(QLatin1Char('\n')));
    QCOMPARE(m->cbbMsgType->count(), 3);
    QCOMPARE(m->cbbMsgType->currentIndex(), 0);
    QCOMPARE(m->cbbMsgType->itemText(2), QStringLiteral("2-指定作业编号提交"));
    QCOMPARE(m->mmoReceiveMsg->toPlainText(), QString());
    QCOMPARE(m->edtReceiveMsgKeyID->text(), QString());
    QVERIFY(m->edtReceiveMsgKeyID->isReadOnly());
    QCOMPARE(m->edtMsgKeypad->text(), QStringLiteral("1"));
    QCOMPARE(m->cbbMsgDisplayFixedType->count(), 2);
    QCOMPARE(m->cbbMsgDisplayFixedType->currentIndex(), 0);
    QCOMPARE(m->btnMsgDisplayFixed->text(), QStringLiteral("显示固定提示信息"));
    QCOMPARE(m->edtDownShareholderKeyIDs->text(), QStringLiteral("1-3"));
    QCOMPARE(m->mmoShareholder->toPlainText(), QStringLiteral("Shareholder Info"));
    QCOMPARE(m->btnStartDownShareholderInfo->text(), QStringLiteral("开始发送"));
    QCOMPARE(m->btnMessageStopDown->text(), QStringLiteral("停止发送"));
    QCOMPARE(m->lblDownShareholderInfo->text(), QStringLiteral("发送股东信息"));
    // Each listed label must exist as a QLabel child of the page, and QVERIFY2 reports the missing
    // name as its message.
    for (const char *label : {"lblMessageKeyIds", "lblMsg", "lblMsgType", "lblReceiveMsg", "lblReceiveMsgKeyID",
                              "lblMsgKeypad", "lblMsgDisplayFixedType", "lblDownShareholderKeyIDs"})
        QVERIFY2(m->findChild<QLabel *>(QString::fromLatin1(label)), label);
    TRequestPage *r = requestPage();
    QVERIFY(!r->chkRequest->isChecked());
    QCOMPARE(r->chkRequest->text(), QStringLiteral("启用键盘请求"));
    QVERIFY(r->lblRequestNote->text().startsWith(QStringLiteral("启用后")));
    // The SDK keeps its own initial state: nothing is written at start-up.
    QVERIFY(frmMain->baseConnection->Journal().filter(QStringLiteral("Request.Enabled")).isEmpty());
}

void TestMessage::startAndStop_data()
{
    QTest::addColumn<bool>("useKeySN");
    QTest::addColumn<QString>("call");
    // The journal records the memo's line break as the escaped characters \r\n inside the quoted
    // text, so the single \n typed at the memo is expected to reach the SDK as CRLF.
    QTest::newRow("keypad numbers") << false << "Message.Start(\"1-3\",\"第一行\\r\\nsecond\")";
    QTest::newRow("serial numbers") << true << "Message.StartSN(\"1-3\",\"第一行\\r\\nsecond\")";
}

void TestMessage::startAndStop()
{
    QFETCH(bool, useKeySN);
    QFETCH(QString, call);
    AppFixture app;
    app.create();
    app.settle();
    TMessagePage *m = messagePage();
    frmMain->pgcAppDemo->setCurrentIndex(kMessagePage);
    frmMain->chkUseKeySN->setChecked(useKeySN);
    m->mmoMsg->setPlainText(QStringLiteral("第一行\nsecond"));
    // Item 2 of the type combo is expected to be written as MessageType=2, so the combo index and
    // the SDK value are the same number here.
    AppFixture::choose(m->cbbMsgType, 2);
    frmMain->baseConnection->ClearJournal();
    frmMain->btnStart->click();
    // Start must write the message type before the Start or StartSN call, in that order. Which
    // call is used follows chkUseKeySN alone.
    QCOMPARE(frmMain->baseConnection->Journal(), (QStringList{"Message.MessageType=2", call}));
    QCOMPARE(app.logTexts().last(), QStringLiteral("Message: StartState=0    Start Success!"));

    // Makes the chosen start call return -3. The log line then carries that returned state and
    // says Start Failure, so Success is expected only for state 0.
    frmMain->baseConnection->OverrideResult(useKeySN ? "Message.StartSN" : "Message.Start", "-3");
    frmMain->btnStart->click();
    QCOMPARE(app.logTexts().last(), QStringLiteral("Message: StartState=-3    Start Failure"));

    frmMain->baseConnection->ClearJournal();
    const int before = frmMain->StateModel()->count();
    frmMain->btnStop->click();
    QCOMPARE(frmMain->baseConnection->Journal(), QStringList{"Message.Stop()"});
    // Stop must journal only Message.Stop() and add exactly one log line.
    QCOMPARE(frmMain->StateModel()->count(), before + 1);
    QCOMPARE(app.logTexts().last(), QStringLiteral("Message: Stop!"));
}

void TestMessage::displayFixed_data()
{
    QTest::addColumn<QString>("keypad");
    QTest::addColumn<bool>("useKeySN");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("line");
    // Without serial numbers the keypad text is read as an integer: "abc" gives 0 and "  7" gives
    // 7. With serial numbers the text goes through as typed, blanks included. Combo item n is sent
    // as FixedType n+1, e.g. item 1 gives 2.
    QTest::newRow("letters") << "abc" << false << 0 << "Message.DisplayFixed(0,1)" << "Message.DisplayFixed:KeyID=0,FixedType=1";
    QTest::newRow("number, second prompt") << "12" << false << 1 << "Message.DisplayFixed(12,2)"
                                          << "Message.DisplayFixed:KeyID=12,FixedType=2";
    QTest::newRow("leading blanks") << "  7" << false << 0 << "Message.DisplayFixed(7,1)" << "Message.DisplayFixed:KeyID=7,FixedType=1";
    QTest::newRow("serial number") << "100000000001" << true << 1 << "Message.DisplayFixedSN(\"100000000001\",2)"
                                   << "Message.DisplayFixedSN:KeySN=100000000001,FixedType=2";
    QTest::newRow("serial field as typed") << " x " << true << 0 << "Message.DisplayFixedSN(\" x \",1)"
                                           << "Message.DisplayFixedSN:KeySN= x ,FixedType=1";
}

void TestMessage::displayFixed()
{
    QFETCH(QString, keypad);
    QFETCH(bool, useKeySN);
    QFETCH(int, item);
    QFETCH(QString, call);
    QFETCH(QString, line);
    AppFixture app;
    app.create();
    TMessagePage *m = messagePage();
    frmMain->chkUseKeySN->setChecked(useKeySN);
    m->edtMsgKeypad->setText(keypad);
    AppFixture::choose(m->cbbMsgDisplayFixedType, item);
    frmMain->baseConnection->ClearJournal();
    m->btnMsgDisplayFixed->click();
    QCOMPARE(frmMain->baseConnection->Journal(), QStringList{call});
    QCOMPARE(app.logTexts().last(), line);
}

void TestMessage::stopSendingButton()
{
    AppFixture app;
    app.create();
    frmMain->baseConnection->ClearJournal();
    // The page's own stop button journals Message.Stop() but logs "Message.Stop", unlike the
    // frame's Stop button, which logs "Message: Stop!".
    messagePage()->btnMessageStopDown->click();
    QCOMPARE(frmMain->baseConnection->Journal(), QStringList{"Message.Stop()"});
    QCOMPARE(app.logTexts().last(), QStringLiteral("Message.Stop"));
    // The shareholder start button is the download dispatcher's: nothing here reacts to it.
    frmMain->baseConnection->ClearJournal();
    messagePage()->btnStartDownShareholderInfo->click();
    QVERIFY(frmMain->baseConnection->Journal().filter(QStringLiteral("Message.Stop")).isEmpty());
}

void TestMessage::messageTypeRunsSharedHandler()
{
    AppFixture app;
    app.create();
    int runs = 0;
    // Counts runs of the handler registered under this name, to prove the message-type combo
    // triggers it.
    frmMain->RegisterHandler(QStringLiteral("cbbHWSubmitModeChange"), [&runs]() { ++runs; });
    TMessagePage *m = messagePage();
    frmMain->baseConnection->ClearJournal();
    AppFixture::choose(m->cbbMsgType, 1);
    QCOMPARE(runs, 1);
    // A programmatic setCurrentIndex leaves the count at 1. Only the choice made through
    // AppFixture::choose runs the handler.
    m->cbbMsgType->setCurrentIndex(2);
    QCOMPARE(runs, 1);
    // The type reaches the SDK only at Start.
    QVERIFY(frmMain->baseConnection->Journal().isEmpty());
}

void TestMessage::sendReports_data()
{
    QTest::addColumn<bool>("serial");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("lines");
    // Status 1 adds " Send success", -1 adds " Send failure" and 0 adds " Send complete". Any
    // other value, such as 5, gets no suffix.
    QTest::newRow("success") << false << "2" << 1 << QStringList{"Message_KeyStatus:KeyID=2, SendStatus=1 Send success"};
    QTest::newRow("failure") << false << "3" << -1 << QStringList{"Message_KeyStatus:KeyID=3, SendStatus=-1 Send failure"};
    QTest::newRow("other status") << false << "3" << 5 << QStringList{"Message_KeyStatus:KeyID=3, SendStatus=5"};
    QTest::newRow("complete of one keypad") << false << "4" << 0
                                            << QStringList{"Message_KeyStatus:KeyID=4, SendStatus=0 Send complete"};
    // KeyID 0 with status 0 is the final report. It adds two more lines, the error list then the
    // success list, read from the Message object's properties.
    QTest::newRow("final") << false << "0" << 0
                           << QStringList{"Message_KeyStatus:KeyID=0, SendStatus=0 Send complete",
                                          "Message: DownloadErrorKeyIDs=5,9", "Message: DownloadSuccessKeyIDs=1-3"};
    // KeyID 0 with a status other than 0 is not final, so no lists follow.
    QTest::newRow("keypad 0, other status") << false << "0" << 1
                                            << QStringList{"Message_KeyStatus:KeyID=0, SendStatus=1 Send success"};
    QTest::newRow("serial success") << true << "100000000002" << 1
                                    << QStringList{"Message_KeyStatusSN:KeySN=100000000002, SendStatus=1 Send success"};
    QTest::newRow("serial final") << true << "0" << 0
                                  << QStringList{"Message_KeyStatusSN:KeySN=0, SendStatus=0 Send complete",
                                                 "Message: DownloadErrorKeySNs=E1", "Message: DownloadSuccessKeySNs=S1,S2"};
    // The serial final report needs the text "0" exactly. "00", though numerically zero, adds no
    // list lines.
    QTest::newRow("serial 00 is no final") << true << "00" << 0
                                           << QStringList{"Message_KeyStatusSN:KeySN=00, SendStatus=0 Send complete"};
}

void TestMessage::sendReports()
{
    QFETCH(bool, serial);
    QFETCH(QString, key);
    QFETCH(int, status);
    QFETCH(QStringList, lines);
    AppFixture app;
    app.create();
    sdk::Message *message = frmMain->Message;
    // Seeds the four list properties so final reports print known values, and so any row that
    // wrongly printed them would show up in the count check.
    message->DownloadErrorKeyIDs.setSilently(QStringLiteral("5,9"));
    message->DownloadSuccessKeyIDs.setSilently(QStringLiteral("1-3"));
    message->DownloadErrorKeySNs.setSilently(QStringLiteral("E1"));
    message->DownloadSuccessKeySNs.setSilently(QStringLiteral("S1,S2"));
    const int before = frmMain->StateModel()->count();
    if (serial)
        emit message->OnKeyStatusSN(key, status);
    else
        emit message->OnKeyStatus(key.toInt(), status);
    // The list must grow by exactly the row's line count, which proves non-final reports print no
    // list lines.
    QCOMPARE(frmMain->StateModel()->count(), before + lines.size());
    QCOMPARE(tail(app.logTexts(), int(lines.size())), lines);
}

void TestMessage::receivedMessagesAndFiles()
{
    AppFixture app;
    app.create();
    TMessagePage *m = messagePage();
    sdk::Message *message = frmMain->Message;
    emit message->OnReceiveMessage(6, QStringLiteral("请稍等"));
    QCOMPARE(app.logTexts().last(), QStringLiteral("Message_ReceiveMessage:KeyID=6, Text=请稍等"));
    // A received message fills the key field with the keypad number as text and the memo with the
    // message text.
    QCOMPARE(m->edtReceiveMsgKeyID->text(), QStringLiteral("6"));
    QCOMPARE(m->mmoReceiveMsg->toPlainText(), QStringLiteral("请稍等"));
    // The next message replaces the last one, lines and all.
    emit message->OnReceiveMessage(12, QStringLiteral("a,b=c\r\nd"));
    QCOMPARE(m->edtReceiveMsgKeyID->text(), QStringLiteral("12"));
    // Compared through MemoText because the text carries \r\n. The new message replaces the memo
    // rather than being appended.
    QCOMPARE(MemoText(m->mmoReceiveMsg), QStringLiteral("a,b=c\r\nd"));

    emit message->OnReceiveFile(7, QStringLiteral("K007_1.txt"));
    emit message->OnDisplayFixedStatus(3, 1);
    emit message->OnDisplayFixedStatusSN(QStringLiteral("100000000003"), -1);
    // Files and fixed-prompt states are logged one line each, in emission order.
    QCOMPARE(tail(app.logTexts(), 3),
             (QStringList{"Message_ReceiveFile:KeyID=7, File=K007_1.txt", "Message_DisplayFixedStatus=KeyID3,Status=1",
                          "Message_DisplayFixedStatusSN=KeySN100000000003,Status=-1"}));
    // Files and prompt states leave the received-message fields alone.
    QCOMPARE(m->edtReceiveMsgKeyID->text(), QStringLiteral("12"));

    // So do language switches, both ways, even with a pack that names the memo.
    AppFixture::choose(frmMain->cbbSelectLanguage, 1);
    AppFixture::choose(frmMain->cbbSelectLanguage, 0);
    // Appends a [TMemo] entry with empty text for mmoReceiveMsg to the Chinese pack. Choosing
    // index 0 again then reloads the pack while a received message is shown.
    app.writeFile(QStringLiteral("Language/Chinese.ini"),
                  app.readFile(QStringLiteral("Language/Chinese.ini")) + "\n[TMemo]\nmmoReceiveMsg.Text=\n");
    AppFixture::choose(frmMain->cbbSelectLanguage, 0);
    QCOMPARE(MemoText(m->mmoReceiveMsg), QStringLiteral("a,b=c\r\nd"));
    QCOMPARE(m->edtReceiveMsgKeyID->text(), QStringLiteral("12"));
}

void TestMessage::requestSwitch()
{
    AppFixture app;
    app.create();
    TRequestPage *r = requestPage();
    frmMain->baseConnection->ClearJournal();
    r->chkRequest->setChecked(true);
    r->chkRequest->setChecked(false);
    // Checking the box writes Request.Enabled=-1 and unchecking it writes 0. Each change is
    // journalled as it happens, in order.
    QCOMPARE(frmMain->baseConnection->Journal(), (QStringList{"Request.Enabled=-1", "Request.Enabled=0"}));
    // No Start or Stop branch: the frame writes nothing on this page.
    frmMain->pgcAppDemo->setCurrentIndex(kRequestPage);
    const int before = frmMain->StateModel()->count();
    frmMain->btnStart->click();
    frmMain->btnStop->click();
    // An unchanged count shows that Start and Stop log nothing while the request page is current.
    QCOMPARE(frmMain->StateModel()->count(), before);
}

void TestMessage::requestReports_data()
{
    QTest::addColumn<int>("kind"); // 0 request, 1 request by serial, 2 chair, 3 chair by serial
    QTest::addColumn<int>("reqType");
    QTest::addColumn<QString>("line");
    // Request types 1 to 3 get a two-blank label suffix. Any other value, including -1, gets none
    // and goes straight to ReqData.
    QTest::newRow("service") << 0 << 1 << "Request_KeyStatus:BaseTag=2,KeyID=8,ReqType=1  Request Service,ReqData=d,1";
    QTest::newRow("speak") << 0 << 2 << "Request_KeyStatus:BaseTag=2,KeyID=8,ReqType=2  Request Speek,ReqData=d,1";
    QTest::newRow("question") << 0 << 3 << "Request_KeyStatus:BaseTag=2,KeyID=8,ReqType=3  Request Question,ReqData=d,1";
    QTest::newRow("other type") << 0 << 4 << "Request_KeyStatus:BaseTag=2,KeyID=8,ReqType=4,ReqData=d,1";
    QTest::newRow("negative type") << 0 << -1 << "Request_KeyStatus:BaseTag=2,KeyID=8,ReqType=-1,ReqData=d,1";
    QTest::newRow("by serial") << 1 << 2 << "Request_KeyStatus:BaseTag=2,KeySN=100000000008,ReqType=2  Request Speek,ReqData=d,1";
    // Chair reports never get a type label and print the data as ReqInfo.
    QTest::newRow("chair") << 2 << 1 << "ChairControl:BaseTag=2,KeyID=8,ReqType=1,ReqInfo=d,1";
    QTest::newRow("chair by serial") << 3 << 3 << "ChairControl:BaseTag=2,KeySN=100000000008,ReqType=3,ReqInfo=d,1";
}

void TestMessage::requestReports()
{
    QFETCH(int, kind);
    QFETCH(int, reqType);
    QFETCH(QString, line);
    AppFixture app;
    app.create();
    sdk::Request *request = frmMain->Request;
    // Tag, serial and data are the same for every row, so each expected line differs only by kind
    // and reqType.
    const QString tag = QStringLiteral("2"), sn = QStringLiteral("100000000008"), data = QStringLiteral("d,1");
    const int before = frmMain->StateModel()->count();
    switch (kind) {
    // Every kind must add exactly one log line, checked through the count below.
    case 0: emit request->OnKeyStatus(tag, 8, reqType, data); break;
    case 1: emit request->OnKeyStatusSN(tag, sn, reqType, data); break;
    case 2: emit request->OnChairControl(tag, 8, reqType, data); break;
    default: emit request->OnChairControlSN(tag, sn, reqType, data); break;
    }
    QCOMPARE(frmMain->StateModel()->count(), before + 1);
    QCOMPARE(app.logTexts().last(), line);
}

void TestMessage::demoMessageEndToEnd()
{
    AppFixture app;
    app.create();
    app.settle();
    // Switches to the virtual base station for keypads 1-3, so a Start is answered by simulated
    // reports instead of real hardware.
    demoMode(QStringLiteral("1-3"));
    TMessagePage *m = messagePage();
    frmMain->pgcAppDemo->setCurrentIndex(kMessagePage);
    m->edtMessageKeyIds->setText(QStringLiteral("1-3,50")); // the room has keypads 1-40
    frmMain->btnStart->click();
    QCOMPARE(app.logTexts().last(), QStringLiteral("Message: StartState=0    Start Success!"));
    int from = app.logTexts().size();
    // Runs the event loop for a while so the virtual base station can deliver its reports.
    app.settle(1000);

    QStringList lines = app.logTexts().mid(from);
    // Per-keypad reports come in the order the keys were given: 50 fails, then the KeyID=0 final
    // report follows.
    QCOMPARE(lines.mid(0, 5),
             (QStringList{"Message_KeyStatus:KeyID=1, SendStatus=1 Send success",
                          "Message_KeyStatus:KeyID=2, SendStatus=1 Send success",
                          "Message_KeyStatus:KeyID=3, SendStatus=1 Send success",
                          "Message_KeyStatus:KeyID=50, SendStatus=-1 Send failure",
                          "Message_KeyStatus:KeyID=0, SendStatus=0 Send complete"}));
    // The success list is reported as 1,2,3, not in the range form the keys were typed in.
    QCOMPARE(lines.mid(5, 2), (QStringList{"Message: DownloadErrorKeyIDs=50", "Message: DownloadSuccessKeyIDs=1,2,3"}));
    // A demo keypad that got the message answers it.
    static const QRegularExpression reply(QStringLiteral("^Message_ReceiveMessage:KeyID=([123]), Text=(.+)$"));
    const QStringList replies = lines.filter(reply);
    // Exactly one reply comes back, from one of keypads 1-3. The page fields must show that
    // reply's keypad and text.
    QCOMPARE(replies.size(), 1);
    const auto match = reply.match(replies.first());
    QCOMPARE(m->edtReceiveMsgKeyID->text(), match.captured(1));
    QCOMPARE(m->mmoReceiveMsg->toPlainText(), match.captured(2));
    // The first message brings no file.
    QCOMPARE(lines.filter(QStringLiteral("Message_ReceiveFile:")).size(), 0);

    // Every second message also brings a file from one of them.
    from = app.logTexts().size();
    frmMain->btnStart->click();
    app.settle(1000);
    lines = app.logTexts().mid(from);
    // After the second Start, exactly one file arrives from keypads 1-3, and its name ends in _2.
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^Message_ReceiveFile:KeyID=[123], File=K00[123]_2\\.txt$"))).size(), 1);

    // Stop drops what the base station had still to report.
    from = app.logTexts().size();
    frmMain->btnStart->click();
    frmMain->btnStop->click();
    app.settle(1000);
    // When Start is followed at once by Stop, no Message_ line appears during the following
    // settle, and the Stop line stays last.
    QCOMPARE(app.logTexts().mid(from).filter(QStringLiteral("Message_")), QStringList());
    QCOMPARE(app.logTexts().last(), QStringLiteral("Message: Stop!"));
}

void TestMessage::demoMessageBySerialNumber()
{
    AppFixture app;
    app.create();
    app.settle();
    frmMain->pgcAppDemo->setCurrentIndex(kMessagePage);
    frmMain->chkUseKeySN->setChecked(true);
    // The serial list is split at commas, and the blank after a comma is not kept in the reported
    // serial. The non-numeric "bad" is still sent and reported as a failure, not dropped.
    messagePage()->edtMessageKeyIds->setText(QStringLiteral("100000000004, 100000000099,bad"));
    frmMain->btnStart->click();
    const int from = app.logTexts().size();
    app.settle(1000);
    const QStringList lines = app.logTexts().mid(from);
    // Six lines: three per-serial reports, the final report, and the two lists.
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.mid(0, 4),
             (QStringList{"Message_KeyStatusSN:KeySN=100000000004, SendStatus=1 Send success",
                          "Message_KeyStatusSN:KeySN=100000000099, SendStatus=-1 Send failure",
                          "Message_KeyStatusSN:KeySN=bad, SendStatus=-1 Send failure",
                          "Message_KeyStatusSN:KeySN=0, SendStatus=0 Send complete"}));
    QCOMPARE(lines.mid(4),
             (QStringList{"Message: DownloadErrorKeySNs=100000000099,bad", "Message: DownloadSuccessKeySNs=100000000004"}));
}

void TestMessage::demoFixedPrompts()
{
    AppFixture app;
    app.create();
    app.settle();
    TMessagePage *m = messagePage();
    // Sets the mode and keypad, clicks the button, lets the virtual base station answer, and
    // returns the newest log line.
    auto prompt = [&](const QString &keypad, bool serial) {
        frmMain->chkUseKeySN->setChecked(serial);
        m->edtMsgKeypad->setText(keypad);
        m->btnMsgDisplayFixed->click();
        app.settle(100);
        return app.logTexts().last();
    };
    QCOMPARE(prompt("5", false), QStringLiteral("Message_DisplayFixedStatus=KeyID5,Status=1"));
    // "abc" is read as keypad 0, which fails. Keypad 41 also fails, being outside the demo
    // keypads.
    QCOMPARE(prompt("abc", false), QStringLiteral("Message_DisplayFixedStatus=KeyID0,Status=-1"));
    QCOMPARE(prompt("41", false), QStringLiteral("Message_DisplayFixedStatus=KeyID41,Status=-1"));
    QCOMPARE(prompt("100000000005", true), QStringLiteral("Message_DisplayFixedStatusSN=KeySN100000000005,Status=1"));
}

void TestMessage::demoRequests()
{
    AppFixture app;
    app.create();
    app.settle();
    // Demo keypads 2-4 are the only ones expected to send requests.
    demoMode(QStringLiteral("2-4"));
    requestPage()->chkRequest->setChecked(true);
    int from = app.logTexts().size();
    app.settle(5000); // 20 virtual seconds: several requests and a chair answer
    QStringList lines = app.logTexts().mid(from);
    // Requests come with BaseTag=1 from keypads 2-4 with numeric data. Chair answers come only
    // from keypad 2.
    static const QRegularExpression request(
        QStringLiteral("^Request_KeyStatus:BaseTag=1,KeyID=[234],ReqType=([123])  Request (Service|Speek|Question),ReqData=\\d+$"));
    static const QRegularExpression chair(QStringLiteral("^ChairControl:BaseTag=1,KeyID=2,ReqType=[12],ReqInfo=[234]$"));
    const QStringList requests = lines.filter(request);
    // The whole captured window is printed on failure, to show what the demo produced instead.
    QVERIFY2(requests.size() >= 3, qPrintable(lines.join('\n')));
    QVERIFY2(!lines.filter(chair).isEmpty(), qPrintable(lines.join('\n')));
    // Every line in the window must be a request or a chair answer, so nothing else is logged
    // while requests run.
    QCOMPARE(requests.size() + lines.filter(chair).size(), lines.size());

    // Switched off, the keypads' requests are no longer reported.
    requestPage()->chkRequest->setChecked(false);
    from = app.logTexts().size();
    app.settle(5000);
    // Once switched off, nothing at all is logged during the next settle.
    QCOMPARE(app.logTexts().mid(from), QStringList());
}

QTEST_MAIN(TestMessage)
#include "tst_message.moc"
