// The virtual keypads window: its button follows the link, its table
// follows the hall, and what the operator does on its keypad face reaches the
// pages through the same events as any other keypad.
#include "support/AppFixture.h"

#include "activities/uFKeypadResponse.h"
#include "app/IniFile.h"
#include "app/uActiveSetLanguage.h"
#include "base/TConnectBasePage.h"
#include "base/TfrmVirtualKeypads.h"
#include "sdk/sim/VirtualBus.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>

namespace {

// Index of the vote page within pgcAppDemo. startVote and facePressesGoIntoTheVote both turn to
// it.
constexpr int kVotePage = 16;
// Hall configuration given to AppFixture: five keypads numbered 1-5. This is why the tables below
// have five rows and row r holds keypad r+1.
const char *const kSmallHall = "[VirtualHall]\nKeypads=1-5\n";
using Col = TVirtualKeypadModel::Column;

// The in-process simulated bus behind the base connection. The tests reach its hall, clock and
// keypad touches through it.
sdk::sim::VirtualBus *bus()
{
    return frmMain->baseConnection->simulation();
}

void clickButton(const char *name)
{
    // The face buttons live in the virtual keypads window, which is parented to frmMain, so a
    // recursive findChild from frmMain reaches them. A name not found fails the test, but QVERIFY2
    // returns only from this helper.
    auto *b = frmMain->findChild<QPushButton *>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    click(b);
}

QPushButton *vkButton()
{
    return frmMain->connectPage->btnVirtualKeypads;
}

// Opens the window from the connection page, as the operator does.
TfrmVirtualKeypads *openWindow()
{
    // The button sits on the connection page, so that page is made current before the click.
    frmMain->pgcMain->setCurrentWidget(frmMain->tsConnectBase);
    click(vkButton());
    auto *w = frmMain->findChild<TfrmVirtualKeypads *>(QStringLiteral("frmVirtualKeypads"));
    // Returns nullptr when the window is not found or is never exposed, so callers check the
    // result with QVERIFY.
    if (w && !QTest::qWaitForWindowExposed(w))
        return nullptr;
    return w;
}

// Clicks the keypad of hall slot `row` in the table.
void selectRow(TfrmVirtualKeypads *w, int row)
{
    QTableView *t = w->tblVirtualKeypads;
    const QModelIndex index = t->model()->index(row, Col::ColNumber);
    // Scrolling first keeps the cell's visualRect inside the viewport, for example row 3000 of a
    // 3750-row hall. Otherwise the click could land on another row.
    t->scrollTo(index);
    click(t->viewport(), t->visualRect(index).center());
    // Confirms that the click really moved the window's selection to this hall slot.
    QCOMPARE(w->SelectedSlot(), row);
}

// Types `text` into `w`: keys for ASCII, an input method's commit for the
// rest, as Chinese is typed on a desktop.
void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        // ASCII characters go through QTest::keyClick. Any other character is sent as its own
        // input-method commit. For example, "到了 %1" sends two commits, then types the space, '%'
        // and '1' as keys.
        if (c.unicode() < 128) {
            QTest::keyClick(w, c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QCoreApplication::sendEvent(w, &commit);
        }
    }
}

QString cell(TfrmVirtualKeypads *w, int row, int column)
{
    // Reads the model's display data directly, so the value is current even for rows the view has
    // not painted.
    return w->Model()->index(row, column).data().toString();
}

QString status(TfrmVirtualKeypads *w)
{
    return w->lblVKStatus->text();
}

// Presses the face keys named ("1".."9", "0", "A".."F", "True", "False"), then OK.
void pressAndOk(const QStringList &keys)
{
    // Each key name becomes the object name "btnVKKey" plus the name. An empty list presses only
    // OK, which is what the "keys cleared" case relies on.
    for (const QString &k : keys)
        clickButton(qPrintable(QStringLiteral("btnVKKey") + k));
    clickButton("btnVKOK");
}

void startVote()
{
    // Turns to the activity page and the vote page first, because btnStart acts on the page that
    // is current.
    frmMain->pgcMain->setCurrentWidget(frmMain->tsAppDemo);
    frmMain->pgcAppDemo->setCurrentIndex(kVotePage);
    click(frmMain->btnStart);
}

// The vote reports of the log since line `from`, keypad -> value.
QMap<int, QString> votesSince(const AppFixture &app, qsizetype from)
{
    // Only reports from base tag 1 match. Keypad id and value are captured separately.
    static const QRegularExpression re(QStringLiteral("^Vote_KeyStatus:BaseTag=1,KeyID=(\\d+),KeyValue=(.*)$"));
    QMap<int, QString> out;
    // Only log lines from index `from` on are read. Callers take the log size just before the
    // action they check.
    for (const QString &line : app.logTexts().mid(from)) {
        const auto m = re.match(line);
        if (m.hasMatch())
            out.insert(m.captured(1).toInt(), m.captured(2));
    }
    return out;
}

// A tallyra-basestation process on a free port, killed at the end of the scope.
struct Server {
    QProcess process;
    QString address;
    bool start()
    {
        // Port 0 leaves the choice of port to the server, which prints the address it listens on.
        process.start(QStringLiteral(TALLYRA_BINARY_DIR "/tallyra-basestation"), {QStringLiteral("--port"), QStringLiteral("0")});
        static const QRegularExpression re(QStringLiteral("listening on (127\\.0\\.0\\.1:\\d+)"));
        QByteArray out;
        // Output is collected across reads because the "listening on" line may arrive in pieces.
        // The loop gives up after 1000 reads, or when no output comes within 10 seconds.
        for (int i = 0; i < 1000 && process.waitForReadyRead(10000); ++i) {
            out += process.readAllStandardOutput();
            if (const auto m = re.match(QString::fromUtf8(out)); m.hasMatch()) {
                address = m.captured(1);
                return true;
            }
        }
        return false;
    }
    ~Server()
    {
        // Killed even if start failed, then waited on for up to 5 seconds so the process does not
        // outlive the test.
        process.kill();
        process.waitForFinished(5000);
    }
};

} // namespace

class TestVirtualKeypads : public QObject {
    Q_OBJECT
private slots:
    void buttonFollowsTheLink();
    void tableFollowsTheHall();
    void facePressesGoIntoTheVote();
    void sendTextIsAMessageReply();
    void burstsAndRebuilds();
    void languages();
};

void TestVirtualKeypads::buttonFollowsTheLink()
{
    AppFixture app(kSmallHall);
    app.create();
    app.settle();
    frmMain->pgcMain->setCurrentWidget(frmMain->tsConnectBase);
    // Connect type 1 opened at start.
    QVERIFY(vkButton()->isEnabled());

    clickButton("btnCloseBase");
    app.settle();
    // Closing the link disables the button, and reconnecting re-enables it at once, before the
    // success report arrives in the log.
    QVERIFY(!vkButton()->isEnabled());
    clickButton("btnConnectBase");
    QVERIFY(vkButton()->isEnabled());
    app.settle();
    QVERIFY(app.logTexts().contains(QStringLiteral("BaseOnline: BaseId=1,BaseState =1   Connect Base Success!")));
    QVERIFY(vkButton()->isEnabled());

    // The window is made once, shown again on later clicks, and ends with the main window.
    QPointer<TfrmVirtualKeypads> w = openWindow();
    QVERIFY(w);
    QVERIFY(w->isWindow());
    QCOMPARE(w->parentWidget(), frmMain);
    w->close();
    QVERIFY(!w->isVisible());
    // A second open must return the same window, shown again, and frmMain must still have exactly
    // one.
    QCOMPARE(openWindow(), w.data());
    QVERIFY(w->isVisible());
    QCOMPARE(frmMain->findChildren<TfrmVirtualKeypads *>().size(), 1);

    // TCP to a real server: the link is open, but not to the in-process hall.
    Server server;
    QVERIFY(server.start());
    frmMain->pgcMain->setCurrentWidget(frmMain->tsConnectBase);
    AppFixture::choose(frmMain->connectPage->cbbConnectType, 1);
    frmMain->connectPage->edtBaseIP->selectAll();
    QTest::keyClicks(frmMain->connectPage->edtBaseIP, server.address);
    clickButton("btnConnectBase");
    QTRY_VERIFY_WITH_TIMEOUT(frmMain->baseConnection->onlineBases() == QList<int>{1}, 10000);
    QVERIFY(frmMain->baseConnection->isLinkOpen());
    QVERIFY(!vkButton()->isEnabled());
    clickButton("btnCloseBase");
    QVERIFY(!vkButton()->isEnabled());

    // Back on the first connect type, reconnecting re-enables the button once the link settles.
    AppFixture::choose(frmMain->connectPage->cbbConnectType, 0);
    clickButton("btnConnectBase");
    app.settle();
    QVERIFY(vkButton()->isEnabled());

    app.destroy();
    // The window was parented to frmMain, so destroying the main window deletes it too.
    QVERIFY(w.isNull());
}

void TestVirtualKeypads::tableFollowsTheHall()
{
    AppFixture app(kSmallHall);
    app.create();
    bus()->clock().setManual(true); // nothing is delivered between settles
    app.settle();
    TfrmVirtualKeypads *w = openWindow();
    QVERIFY(w);

    // Row 2 is keypad 3 of the five-keypad hall. The battery voltage is only checked to lie in a
    // plausible range, and the signal only to be non-empty.
    QCOMPARE(w->Model()->rowCount(), 5);
    const QStringList first = {cell(w, 2, Col::ColNumber), cell(w, 2, Col::ColSerial), cell(w, 2, Col::ColBase),
                               cell(w, 2, Col::ColChannel), cell(w, 2, Col::ColPower), cell(w, 2, Col::ColLastAnswer)};
    QCOMPARE(first, (QStringList{"3", "100000000003", "1", "1", "开", ""}));
    const double volts = cell(w, 2, Col::ColBattery).toDouble();
    QVERIFY2(volts > 2.0 && volts < 5.0, qPrintable(cell(w, 2, Col::ColBattery)));
    QVERIFY(!cell(w, 2, Col::ColSignal).isEmpty());

    // A demo vote: every keypad's last answer is what the log reports for it.
    demoMode(QStringLiteral("1-5"));
    qsizetype from = app.logTexts().size();
    startVote();
    app.settle(1000);
    QMap<int, QString> votes = votesSince(app, from);
    QCOMPARE(votes.keys(), (QList<int>{1, 2, 3, 4, 5}));
    // Row r shows keypad r+1, so each row's last answer is compared with that keypad's logged
    // value.
    for (int row = 0; row < 5; ++row)
        QCOMPARE(cell(w, row, Col::ColLastAnswer), votes.value(row + 1));

    // Switched off from the window after the Start: its answer is not delivered.
    from = app.logTexts().size();
    startVote();
    // Row 3 is keypad 4, switched off after the Start. Its power cell reads off, and the power-off
    // button is disabled for it.
    selectRow(w, 3);
    clickButton("btnVKPowerOff");
    QCOMPARE(cell(w, 3, Col::ColPower), QStringLiteral("关"));
    QCOMPARE(status(w), QStringLiteral("键盘 4 已关机。"));
    QVERIFY(!w->btnVKPowerOff->isEnabled());
    app.settle(1000);
    // Keypad 4 is the only one whose answer is missing.
    QCOMPARE(votesSince(app, from).keys(), (QList<int>{1, 2, 3, 5}));
    // Nor does it answer the next vote, until switched on again.
    from = app.logTexts().size();
    startVote();
    app.settle(1000);
    QCOMPARE(votesSince(app, from).keys(), (QList<int>{1, 2, 3, 5}));
    // Switching it on again brings keypad 4 back into the next vote, and its row shows the value
    // it answered.
    clickButton("btnVKPowerOn");
    QCOMPARE(cell(w, 3, Col::ColPower), QStringLiteral("开"));
    from = app.logTexts().size();
    startVote();
    app.settle(1000);
    votes = votesSince(app, from);
    QCOMPARE(votes.keys(), (QList<int>{1, 2, 3, 4, 5}));
    QCOMPARE(cell(w, 3, Col::ColLastAnswer), votes.value(4));
}

void TestVirtualKeypads::facePressesGoIntoTheVote()
{
    AppFixture app(kSmallHall);
    app.create();
    bus()->clock().setManual(true);
    app.settle();
    QVERIFY(!frmMain->baseConnection->DemoMode.value());
    frmMain->pgcMain->setCurrentWidget(frmMain->tsAppDemo);
    frmMain->pgcAppDemo->setCurrentIndex(kVotePage);
    AppFixture::choose(app.find<QComboBox>(QStringLiteral("cbbVoteMode")), 0); // three keys: 1 yes, 2 no, 3 abstain
    startVote();
    // The Start must succeed before any face press can reach the vote.
    QCOMPARE(app.logTexts().last(), QStringLiteral("Vote: StartState=0    Start Success!"));
    app.settle(1000);
    QVERIFY(frmKeypadResponse->VoteList().isEmpty()); // demo mode is off: nobody answers by himself

    TfrmVirtualKeypads *w = openWindow();
    QVERIFY(w);
    selectRow(w, 1);
    // Row 1 holds keypad 2. The label names its serial, base and power state.
    QCOMPARE(w->lblVKKeypad->text(), QStringLiteral("键盘 2（序列号 100000000002），基站 1，电源开"));

    // True is key 1; the display shows what will be sent.
    clickButton("btnVKKeyTrue");
    QCOMPARE(w->edtVKKeys->text(), QStringLiteral("1"));
    clickButton("btnVKOK");
    QCOMPARE(status(w), QStringLiteral("键盘 2 已发送按键“1”。"));
    // OK clears the display after sending, and the report reaches the log only after a settle,
    // because the bus clock is manual.
    QVERIFY(w->edtVKKeys->text().isEmpty());
    app.settle();
    QCOMPARE(app.logTexts().last(), QStringLiteral("Vote_KeyStatus:BaseTag=1,KeyID=2,KeyValue=1"));
    QCOMPARE(frmKeypadResponse->VoteList(), QStringList{"2,1"});
    QCOMPARE(frmKeypadResponse->sgKeyPadValue->item(2, 1)->text(), QStringLiteral("1"));
    QCOMPARE(cell(w, 1, Col::ColLastAnswer), QStringLiteral("1"));

    // Typed on the keyboard, Enter sends; false is key 2.
    selectRow(w, 4);
    QTest::keyClicks(w->edtVKKeys, QStringLiteral("3"));
    // Return sends keypad 5's "3" at once. The following False press sends 2 from the same keypad,
    // so both reports appear in the log in that order.
    QTest::keyClick(w->edtVKKeys, Qt::Key_Return);
    pressAndOk({"False"});
    app.settle();
    QCOMPARE(app.logTexts().mid(app.logTexts().size() - 2),
             (QStringList{"Vote_KeyStatus:BaseTag=1,KeyID=5,KeyValue=3", "Vote_KeyStatus:BaseTag=1,KeyID=5,KeyValue=2"}));
    QCOMPARE(frmKeypadResponse->VoteList(), (QStringList{"2,1", "5,2"})); // a new vote replaces the keypad's last

    // What cannot be sent is said on the status line, and nothing reaches the log.
    struct Case {
        const char *what;
        std::function<void()> before;
        int row;
        QStringList keys;
        QString status;
    };
    // The cases run in order and each leaves its state for the next. Keypad 3 stays off, the vote
    // stays stopped, and the link is closed last. Vote mode 0 offers only keys 1-3, so key 5 is
    // refused.
    const QList<Case> cases = {
        {"a key the vote does not offer", {}, 0, {"5"}, "键盘 1 的按键“5”未被接收：基站 1 上没有正在进行、接收这些按键的活动。"},
        {"keys cleared", [] { clickButton("btnVKKey1"); clickButton("btnVKClear"); }, 0, {}, "请先按键。"},
        {"keypad switched off", [] { clickButton("btnVKPowerOff"); }, 2, {"1"}, "键盘 3 已关机，未发送任何内容。"},
        {"vote stopped",
         [] {
             frmMain->pgcMain->setCurrentWidget(frmMain->tsAppDemo);
             click(frmMain->btnStop);
         },
         0, {"1"}, "键盘 1 的按键“1”未被接收：基站 1 上没有正在进行、接收这些按键的活动。"},
        {"link closed",
         [] {
             frmMain->pgcMain->setCurrentWidget(frmMain->tsConnectBase);
             clickButton("btnCloseBase");
         },
         0, {"1"}, "键盘 1 所配对的基站 1 没有连接到本程序，未发送任何内容。"},
    };
    for (const Case &c : cases) {
        selectRow(w, c.row);
        w->edtVKKeys->clear();
        if (c.before)
            c.before();
        // The log size is taken after `before`, so only what the press itself caused is checked.
        const qsizetype lines = app.logTexts().size();
        pressAndOk(c.keys);
        QVERIFY2(status(w) == c.status, qPrintable(QStringLiteral("%1: %2").arg(c.what, status(w))));
        app.settle();
        QVERIFY2(votesSince(app, lines).isEmpty(), c.what);
    }
    // None of the refused presses added to the two votes already recorded.
    QCOMPARE(frmKeypadResponse->VoteList().size(), 2);
}

void TestVirtualKeypads::sendTextIsAMessageReply()
{
    AppFixture app(kSmallHall);
    app.create();
    app.settle();
    TfrmVirtualKeypads *w = openWindow();
    QVERIFY(w);
    selectRow(w, 2);
    clickButton("btnVKSendText");
    // Sending with an empty text field is refused on the status line.
    QCOMPARE(status(w), QStringLiteral("请先输入短信内容。"));

    click(w->edtVKText);
    // The "%1" must arrive exactly as typed, in both the log and the table, and must not be filled
    // in as a placeholder.
    typeText(w->edtVKText, QStringLiteral("到了 %1"));
    clickButton("btnVKSendText");
    QCOMPARE(status(w), QStringLiteral("键盘 3 已发送短信。"));
    QVERIFY(w->edtVKText->text().isEmpty());
    app.settle();
    QCOMPARE(app.logTexts().last(), QStringLiteral("Message_ReceiveMessage:KeyID=3, Text=到了 %1"));
    QCOMPARE(cell(w, 2, Col::ColLastAnswer), QStringLiteral("到了 %1"));

    // A switched-off keypad sends nothing.
    clickButton("btnVKPowerOff");
    QTest::keyClicks(w->edtVKText, QStringLiteral("again"));
    // Return in the text field sends as the button does, but keypad 3 is off, so the log does not
    // grow even after a settle.
    QTest::keyClick(w->edtVKText, Qt::Key_Return);
    QCOMPARE(status(w), QStringLiteral("键盘 3 已关机，未发送任何内容。"));
    const qsizetype lines = app.logTexts().size();
    app.settle();
    QCOMPARE(app.logTexts().size(), lines);
}

void TestVirtualKeypads::burstsAndRebuilds()
{
    // Fifteen bases and 3750 keypads. The last row is paired with base 15.
    AppFixture app("[VirtualHall]\nBases=1-15\nKeypads=1-3750\n");
    app.create();
    app.settle();
    TfrmVirtualKeypads *w = openWindow();
    QVERIFY(w);
    QCOMPARE(w->Model()->rowCount(), 3750);
    QCOMPARE(cell(w, 3749, Col::ColBase), QStringLiteral("15"));
    // A row far down is selected, so the smaller hall below must move the selection back inside
    // its range.
    selectRow(w, 3000);

    // A burst of changes: the model reads the hall at once, the views hear of it once.
    QSignalSpy changed(w->Model(), &QAbstractItemModel::dataChanged);
    for (int slot = 3749; slot >= 0; --slot) {
        bus()->hall().keypad(slot).lastAnswer = QString::number(slot);
        bus()->touchKeypad(slot);
    }
    // The model reads the hall at once, but no dataChanged is emitted during the burst. Later,
    // exactly one arrives, spanning rows 0 to 3749, and no second one follows within 100 ms.
    QCOMPARE(cell(w, 1234, Col::ColLastAnswer), QStringLiteral("1234"));
    QCOMPARE(changed.size(), 0);
    QTRY_COMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 0);
    QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 3749);
    QTest::qWait(100);
    QCOMPARE(changed.size(), 1);

    // A smaller hall: rows follow at once, the selection stays inside it.
    sdk::sim::HallConfig config = sdk::sim::HallConfig::defaults();
    config.keypads = {7, 8, 9};
    // Reconfiguring to keypads 7, 8 and 9 resizes the model at once to three rows. The selection
    // of slot 3000 falls back to slot 0, keypad 7.
    bus()->configure(config);
    QCOMPARE(w->Model()->rowCount(), 3);
    QCOMPARE(w->SelectedSlot(), 0);
    QCOMPARE(cell(w, 0, Col::ColNumber), QStringLiteral("7"));
    QCOMPARE(w->lblVKKeypad->text(), QStringLiteral("键盘 7（序列号 100000000007），基站 1，电源开"));
}

void TestVirtualKeypads::languages()
{
    AppFixture app(kSmallHall);
    app.create();
    app.settle();
    TfrmVirtualKeypads *w = openWindow();
    QVERIFY(w);
    clickButton("btnVKSendText"); // a status line to translate

    // Both packs name every control of the window and every text it shows.
    const QStringList messageKeys = {
        "CaptionVirtualKeypads", "MsgVKColNumber", "MsgVKColSerial", "MsgVKColBase", "MsgVKColChannel",
        "MsgVKColPower", "MsgVKColBattery", "MsgVKColSignal", "MsgVKColLastAnswer", "MsgVKOn", "MsgVKOff",
        "MsgVKSelected", "MsgVKNoneSelected", "MsgVKNoKeys", "MsgVKNoText", "MsgVKKeysSent", "MsgVKKeysNotTaken",
        "MsgVKTextSent", "MsgVKKeypadOff", "MsgVKNotPaired", "MsgVKBaseNotHeld", "MsgVKSwitchedOn", "MsgVKSwitchedOff"};
    QList<TLanguage::Entry> entries = TLanguage::TranslatableEntries(w);
    entries.append(TLanguage::Entry{QStringLiteral("TButton"), QStringLiteral("btnVirtualKeypads.Caption"), vkButton()});
    // 26 entries in all: 2 labels, 18 face keys (digits 1-9 and 0, A-F, True and False), 5 other
    // buttons and the connection page's button.
    QCOMPARE(entries.size(), 2 + 18 + 5 + 1); // labels, keys, other buttons, the page's button
    for (const char *pack : {"Chinese.ini", "English.ini"}) {
        // Each language pack must hold a key for every translatable control, and a non-empty
        // Message entry for every text the window builds.
        const IniFile ini(QStringLiteral(TALLYRA_SOURCE_DIR "/data/Language/") + QLatin1String(pack));
        for (const TLanguage::Entry &e : std::as_const(entries))
            QVERIFY2(ini.hasKey(e.section, e.key), qPrintable(QStringLiteral("%1 [%2] %3").arg(pack, e.section, e.key)));
        for (const QString &key : messageKeys)
            QVERIFY2(!ini.readString(QStringLiteral("Message"), key).isEmpty(), qPrintable(pack + (" " + key)));
    }

    auto header = [w](int column) { return w->Model()->headerData(column, Qt::Horizontal).toString(); };
    QCOMPARE(w->windowTitle(), QStringLiteral("虚拟键盘"));
    QCOMPARE(header(Col::ColLastAnswer), QStringLiteral("最后应答"));

    // Choosing English retranslates the open window: title, headers, cells, the keypad label and
    // the status line already shown, as well as the page's button. Switching back to Chinese
    // restores them.
    AppFixture::choose(frmMain->cbbSelectLanguage, 1);
    QCOMPARE(w->windowTitle(), QStringLiteral("Virtual keypads"));
    QCOMPARE(vkButton()->text(), QStringLiteral("Virtual keypads"));
    QCOMPARE(header(Col::ColNumber), QStringLiteral("Keypad No."));
    QCOMPARE(header(Col::ColLastAnswer), QStringLiteral("Last answer"));
    QCOMPARE(w->btnVKSendText->text(), QStringLiteral("Send text"));
    QCOMPARE(w->lblVKText->text(), QStringLiteral("Text message"));
    QCOMPARE(cell(w, 0, Col::ColPower), QStringLiteral("on"));
    QCOMPARE(w->lblVKKeypad->text(), QStringLiteral("Keypad 1 (serial number 100000000001), base station 1, power on"));
    QCOMPARE(status(w), QStringLiteral("Type the text first."));

    AppFixture::choose(frmMain->cbbSelectLanguage, 0);
    QCOMPARE(w->btnVKSendText->text(), QStringLiteral("发送短信"));
    QCOMPARE(status(w), QStringLiteral("请先输入短信内容。"));
}

QTEST_MAIN(TestVirtualKeypads)
#include "tst_virtualkeypads.moc"
