// The main window's status bar: each base station of the last Open in words
// of the active pack with what to do next, over the in-process link and a
// real TCP server; demo mode; the running activity, its seconds and the
// keypads that answered it.
#include "support/AppFixture.h"
#include "support/ServerProcess.h"

#include "app/TMainStatusBar.h"
#include "base/TConnectBasePage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kVotePage = 16;

QStringList baseFields()
{
    return frmMain->sbMain->BaseTexts();
}

// What the operator reads on the status bar, field by field.
QString shownField(const QString &name)
{
    const auto *f = frmMain->sbMain->findChild<TStatusField *>(name);
    return f && f->isVisible() ? f->fullText() : QStringLiteral("<hidden>");
}

// Replaces a line edit's text as the operator does: click, select all, type.
void retype(QLineEdit *edit, const QString &text)
{
    AppFixture::click(edit);
    AppFixture::key(edit, Qt::Key_A, Qt::ControlModifier);
    AppFixture::type(edit, text);
}

} // namespace

class TestStatusBar : public QObject {
    Q_OBJECT
private slots:
    void wordsForEachState_data();
    void wordsForEachState();
    void openListsItsBasesAndCloseClosesThem();
    void killedServerShowsLostWithAddress();
    void demoActivityAndAnswers();
};

void TestStatusBar::wordsForEachState_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::newRow("online") << false << 1 << "基站 1：在线";
    QTest::newRow("closed") << false << 0 << "基站 1：已关闭，按“连接基站”连接";
    QTest::newRow("connect type") << false << -1 << "基站 1：不支持该连接类型，请选择 1-USB 或 2-TCP/IP 后按“连接基站”";
    QTest::newRow("not found") << false << -2 << "基站 1：未找到，请检查基站编号和地址后按“连接基站”重新连接";
    QTest::newRow("port error") << false << -3 << "基站 1：通讯端口错误，请检查连线后按“连接基站”重新连接";
    QTest::newRow("lost") << false << -4 << "基站 1：连接已断开，按“连接基站”重新连接";
    QTest::newRow("held") << false << -5 << "基站 1：已被 Roll call (process 42 on hall-pc) 占用，请关闭该程序后按“连接基站”重新连接";
    QTest::newRow("other state") << false << 7 << "基站 1：状态 7";
    QTest::newRow("English, lost") << true << -4 << "Base 1: connection lost - press Connect to connect again";
    QTest::newRow("English, held") << true << -5
                                   << "Base 1: held by Roll call (process 42 on hall-pc) - close it, then press Connect to connect again";
}

void TestStatusBar::wordsForEachState()
{
    QFETCH(bool, english);
    QFETCH(int, state);
    QFETCH(QString, text);
    AppFixture app;
    app.create();
    app.settle();
    QCOMPARE(baseFields(), QStringList{"基站 1：在线"}); // the start-up connection
    if (english) {
        AppFixture::choose(frmMain->cbbSelectLanguage, 1);
        QCOMPARE(baseFields(), QStringList{"Base 1: online"});
    }
    frmMain->baseConnection->BaseUsedByApp.setSilently(QStringLiteral("Roll call (process 42 on hall-pc)"));
    emit frmMain->baseConnection->OnBaseOnLine(1, state);
    QCOMPARE(baseFields(), QStringList{text});
    QCOMPARE(shownField(QStringLiteral("lblSbBase1")), text);
    // The log lines stay as they were.
    const QStringList log = app.logTexts();
    QVERIFY(std::any_of(log.cbegin(), log.cend(), [state](const QString &line) {
        return line.startsWith(QStringLiteral("BaseOnline: BaseId=1,BaseState =%1").arg(state));
    }));
}

void TestStatusBar::openListsItsBasesAndCloseClosesThem()
{
    AppFixture app;
    app.create();
    app.settle();
    TConnectBasePage *page = frmMain->connectPage;
    frmMain->pgcMain->setCurrentWidget(frmMain->tsConnectBase);
    retype(page->edtBaseId, QStringLiteral("1,3"));
    AppFixture::click(page->btnConnectBase);
    // Each base station waits for its own report.
    QCOMPARE(baseFields(), (QStringList{"基站 1：正在连接…", "基站 3：正在连接…"}));
    app.settle();
    QCOMPARE(baseFields(), (QStringList{"基站 1：在线", "基站 3：未找到，请检查基站编号和地址后按“连接基站”重新连接"}));

    // A whole-link report (BaseId 0) concerns every base station of the Open.
    emit frmMain->baseConnection->OnBaseOnLine(0, -4);
    QCOMPARE(baseFields(), (QStringList{"基站 1：连接已断开，按“连接基站”重新连接", "基站 3：连接已断开，按“连接基站”重新连接"}));

    AppFixture::click(page->btnConnectBase);
    app.settle();
    AppFixture::click(page->btnCloseBase);
    QCOMPARE(baseFields(), (QStringList{"基站 1：已关闭，按“连接基站”连接", "基站 3：已关闭，按“连接基站”连接"}));

    // "0": every base station there is, shown as they report.
    retype(page->edtBaseId, QStringLiteral("0"));
    AppFixture::click(page->btnConnectBase);
    QCOMPARE(baseFields(), QStringList{"全部基站：正在连接…"});
    app.settle();
    QCOMPARE(baseFields(), QStringList{"基站 1：在线"});
    QVERIFY(app.takeMessages().isEmpty());
}

void TestStatusBar::killedServerShowsLostWithAddress()
{
    ServerProcess server;
    QVERIFY(server.start());
    AppFixture app;
    app.create();
    app.settle();
    TConnectBasePage *page = frmMain->connectPage;
    frmMain->pgcMain->setCurrentWidget(frmMain->tsConnectBase);
    AppFixture::choose(page->cbbConnectType, 1);
    retype(page->edtBaseIP, server.address());
    AppFixture::click(page->btnConnectBase);
    const QString base = QStringLiteral("基站 1 (%1)").arg(server.address());
    QTRY_COMPARE_WITH_TIMEOUT(baseFields(), QStringList{base + QStringLiteral("：在线")}, 10000);

    server.kill();
    QTRY_COMPARE_WITH_TIMEOUT(baseFields(), QStringList{base + QStringLiteral("：连接已断开，按“连接基站”重新连接")}, 10000);
    QVERIFY(app.logTexts().contains(QStringLiteral("BaseOnline: BaseId=1,BaseState =-4   The Baseconnection has been closed!")));

    // Nobody listens any more: the next attempt finds no base station there.
    AppFixture::click(page->btnConnectBase);
    QTRY_COMPARE_WITH_TIMEOUT(baseFields(),
                              QStringList{base + QStringLiteral("：未找到，请检查基站编号和地址后按“连接基站”重新连接")}, 10000);
}

void TestStatusBar::demoActivityAndAnswers()
{
    quint32 tick = 5000;
    AppFixture app;
    SetClock({}, [&tick]() { return tick; });
    app.create();
    app.settle();
    QCOMPARE(shownField(QStringLiteral("lblSbDemo")), QStringLiteral("演示模式已关闭"));
    QCOMPARE(shownField(QStringLiteral("lblSbActivity")), QStringLiteral("当前没有进行中的活动"));
    QCOMPARE(shownField(QStringLiteral("lblSbAnswered")), QStringLiteral("<hidden>"));

    frmMain->pgcMain->setCurrentWidget(frmMain->tsConnectBase);
    AppFixture::click(frmMain->connectPage->chkBaseDemoMode);
    QCOMPARE(shownField(QStringLiteral("lblSbDemo")), QStringLiteral("演示模式已开启"));

    // A vote: the demo keypads 1-3 answer; a keypad answering twice counts once.
    frmMain->pgcMain->setCurrentWidget(frmMain->tsAppDemo);
    frmMain->pgcAppDemo->setCurrentIndex(kVotePage);
    AppFixture::click(frmMain->btnStart);
    QCOMPARE(shownField(QStringLiteral("lblSbActivity")), QStringLiteral("简易表决：已进行 0 秒"));
    QCOMPARE(shownField(QStringLiteral("lblSbAnswered")), QStringLiteral("已应答键盘：0"));
    app.settle(1000);
    QCOMPARE(shownField(QStringLiteral("lblSbAnswered")), QStringLiteral("已应答键盘：3"));
    emit frmMain->Vote->OnKeyStatus(QStringLiteral("1"), 2, QStringLiteral("3"));
    emit frmMain->Vote->OnKeyStatus(QStringLiteral("1"), 9, QStringLiteral("1"));
    emit frmMain->choices->OnKeyStatus(QStringLiteral("1"), 10, QStringLiteral("A"), 1.0); // another activity's
    QCOMPARE(shownField(QStringLiteral("lblSbAnswered")), QStringLiteral("已应答键盘：4"));

    tick += 42000;
    AppFixture::click(frmMain->btnStop);
    QCOMPARE(shownField(QStringLiteral("lblSbActivity")), QStringLiteral("简易表决：已停止，历时 42 秒"));
    emit frmMain->Vote->OnKeyStatus(QStringLiteral("1"), 11, QStringLiteral("1")); // after the Stop
    QCOMPARE(shownField(QStringLiteral("lblSbAnswered")), QStringLiteral("已应答键盘：4"));

    // A refused start says so, with the SDK's state.
    frmMain->baseConnection->OverrideResult(QStringLiteral("Vote.Start"), QStringLiteral("3"));
    AppFixture::click(frmMain->btnStart);
    QCOMPARE(shownField(QStringLiteral("lblSbActivity")), QStringLiteral("简易表决：启动失败（状态 3）"));

    // The words follow the language.
    AppFixture::choose(frmMain->cbbSelectLanguage, 1);
    QCOMPARE(shownField(QStringLiteral("lblSbActivity")), QStringLiteral("Vote: start failed (state 3)"));
    QCOMPARE(shownField(QStringLiteral("lblSbDemo")), QStringLiteral("Demo mode is on"));
}

QTEST_MAIN(TestStatusBar)
#include "tst_statusbar.moc"
