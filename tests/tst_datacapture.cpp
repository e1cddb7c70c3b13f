// The data capture window: embedded in its activity page, its four buttons'
// SDK calls, the event reports, and the virtual base station's collectors.
#include "support/AppFixture.h"

#include "app/Controls.h"
#include "base/TConnectBasePage.h"
#include "windows/TDataCapturePage.h"
#include "windows/uFDataCapture.h"

#include <QRegularExpression>

#include <functional>

using Action = std::function<void()>;
// Registering the std::function alias as a metatype lets eventReports_data use it as a QTest
// column type, so each row can carry the code that raises its event.
Q_DECLARE_METATYPE(Action)

namespace {

// Tab index of the data capture page inside pgcAppDemo; embeddedWithDefaults checks that the
// widget at this index is tsDataCapture, so this number must follow any change in tab order.
constexpr int kCapturePage = 30;

// Clearing the base connection's journal first means the returned list holds only the calls made
// while `action` ran, in the order they were made.
QStringList journalAfter(const Action &action)
{
    frmMain->baseConnection->ClearJournal();
    action();
    return frmMain->baseConnection->Journal();
}

// Eight channel readings of 0..4095.
const QString kChannels = QStringLiteral("\\d{1,4}(,\\d{1,4}){7}");

} // namespace

class TestDataCapture : public QObject {
    Q_OBJECT
private slots:
    void embeddedWithDefaults();
    void buttons_data();
    void buttons();
    void startAndStopDoNothing();
    void eventReports_data();
    void eventReports();
    void demoResetAndDirect();
    void demoTimedTransfer();
    void demoAllCollectors();
};

void TestDataCapture::embeddedWithDefaults()
{
    AppFixture app(nullptr, false);
    app.create();
    QWidget *page = frmMain->pgcAppDemo->widget(kCapturePage);
    QCOMPARE(page->objectName(), QStringLiteral("tsDataCapture"));
    QVERIFY(qobject_cast<TDataCapturePage *>(page));
    QCOMPARE(frmDataCapture->objectName(), QStringLiteral("frmDataCapture"));
    // No frame of its own: the window itself fills its page and shows itself.
    QVERIFY(!frmDataCapture->isWindow());
    QCOMPARE(frmDataCapture->parentWidget(), page);
    // The window must be managed by the page's layout, not merely parented to it, so that it
    // resizes with the page.
    QVERIFY(page->layout()->indexOf(frmDataCapture) >= 0);
    QVERIFY(!frmDataCapture->isHidden());
    QCOMPARE(frmDataCapture->findChild<QPushButton *>(QStringLiteral("btnSetTimeTransfer")), frmDataCapture->btnSetTimeTransfer);
    // Finding the button by name through the window and through the fixture must give the same
    // object as the member, so a second widget with this name anywhere would fail here.
    QCOMPARE(app.find<QPushButton>(QStringLiteral("btnSetTimeTransfer")), frmDataCapture->btnSetTimeTransfer);
    // Qt's isVisible is true only when every ancestor is shown, so the capture tab is made current
    // before the check; isHidden above tests only the window's own flag.
    frmMain->pgcAppDemo->setCurrentIndex(kCapturePage);
    QVERIFY(frmDataCapture->btnSetTimeTransfer->isVisible());

    TfrmDataCapture *c = frmDataCapture;
    QCOMPARE(c->speKeyID->minimum(), 1);
    QCOMPARE(c->speKeyID->maximum(), 9999);
    QCOMPARE(c->speKeyID->value(), 1);
    QVERIFY(!c->chkAllDataCaptureID->isChecked());
    QCOMPARE(c->speInterval->minimum(), 1);
    // The interval counts 100 ms steps (see lblIntervalUnit), so the maximum 9216000 is 921600 s
    // and the default 10 is 1 s.
    QCOMPARE(c->speInterval->maximum(), 9216000);
    QCOMPARE(c->speInterval->value(), 10);
    QCOMPARE(c->lblKeyID->text(), QStringLiteral("采集器编号"));
    QCOMPARE(c->lblInterval->text(), QStringLiteral("时间间隔"));
    QCOMPARE(c->lblIntervalUnit->text(), QStringLiteral("100ms"));
    QCOMPARE(c->chkAllDataCaptureID->text(), QStringLiteral("全部采集器"));
    QCOMPARE(c->btnDataCaptureReset->text(), QStringLiteral("采集器复位"));
    QCOMPARE(c->btnSetDirectTransfer->text(), QStringLiteral("直接传送采集数据"));
    QCOMPARE(c->btnSetTimeTransfer->text(), QStringLiteral("开始定时传送采集数据"));
    QCOMPARE(c->btnStopTimeTransfer->text(), QStringLiteral("停止定时传送采集数据"));
}

// Eight rows: each of the four buttons with the "all collectors" box off and on; when it is on,
// the expected collector argument is 0 instead of the 12 that buttons() puts in speKeyID.
void TestDataCapture::buttons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("call");
    for (const bool all : {false, true}) {
        const QString id = all ? QStringLiteral("0") : QStringLiteral("12");
        const QString tag = all ? QStringLiteral(" / all collectors") : QString();
        QTest::newRow(qPrintable("reset" + tag)) << "btnDataCaptureReset" << all << "DataCapture.ResetCapture(" + id + ")";
        QTest::newRow(qPrintable("direct" + tag)) << "btnSetDirectTransfer" << all << "DataCapture.SetDirectTransfer(" + id + ")";
        // The 25 is the speInterval value that buttons() sets before clicking.
        QTest::newRow(qPrintable("timed" + tag)) << "btnSetTimeTransfer" << all << "DataCapture.SetTimeTransfer(" + id + ",25)";
        // Stopping is a timed transfer with interval 0, whatever speInterval holds.
        QTest::newRow(qPrintable("stop" + tag)) << "btnStopTimeTransfer" << all << "DataCapture.SetTimeTransfer(" + id + ",0)";
    }
}

// Each row clicks one button and expects exactly one journal entry, the row's call, and no new log
// line from the click itself.
void TestDataCapture::buttons()
{
    QFETCH(QString, name);
    QFETCH(bool, all);
    QFETCH(QString, call);
    AppFixture app;
    app.create();
    TfrmDataCapture *c = frmDataCapture;
    c->speKeyID->setValue(12);
    c->speInterval->setValue(25);
    c->chkAllDataCaptureID->setChecked(all);
    // The box has no click behaviour: the number stays as it is, and editable.
    QVERIFY(c->speKeyID->isEnabled());
    QCOMPARE(c->speKeyID->value(), 12);
    // The log size is taken after the setup so that only output from the click is compared.
    const int logged = int(app.log().size());
    auto *b = frmMain->findChild<QPushButton *>(name);
    QVERIFY(b);
    QCOMPARE(journalAfter([b] { b->click(); }), QStringList{call});
    QCOMPARE(app.log().size(), logged);
}

// With the capture page current, the main window's Start and Stop buttons make no base connection
// call and add no log line.
void TestDataCapture::startAndStopDoNothing()
{
    AppFixture app;
    app.create();
    frmMain->pgcAppDemo->setCurrentIndex(kCapturePage);
    QVERIFY(frmMain->btnStart->isEnabled());
    const int logged = int(app.log().size());
    QCOMPARE(journalAfter([] {
                 frmMain->btnStart->click();
                 frmMain->btnStop->click();
             }),
             QStringList());
    QCOMPARE(app.log().size(), logged);
}

// Each row emits one DataCapture signal and gives the exact log line expected; the direct row's
// data contains '=' and ';' and is expected verbatim, and the timed row uses collector 0, the
// largest interval and empty data.
void TestDataCapture::eventReports_data()
{
    QTest::addColumn<Action>("raise");
    QTest::addColumn<QString>("line");
    QTest::newRow("reset") << Action([] { emit frmMain->DataCapture->OnResetCaptureStatus(3, 0); })
                           << "DataCapture_ResetCaptureStatus:KeyID=3,Status=0";
    QTest::newRow("direct, data as received")
        << Action([] { emit frmMain->DataCapture->OnDirectTransfer(3, -1, "1,2=3;x"); })
        << "DataCapture_DirectTransfer:KeyID=3,Status=-1,ChannelData=1,2=3;x";
    QTest::newRow("timed") << Action([] { emit frmMain->DataCapture->OnTimeTransfer(0, 9216000, 1, ""); })
                           << "DataCapture_TimeTransfer:KeyID=0,Interval=9216000,Status=1,ChannelData=";
}

void TestDataCapture::eventReports()
{
    QFETCH(Action, raise);
    QFETCH(QString, line);
    AppFixture app;
    app.create();
    const int logged = int(app.log().size());
    raise();
    // One event must add exactly one log line, and the last line is compared in full.
    QCOMPARE(app.log().size(), logged + 1);
    QCOMPARE(app.logTexts().last(), line);
}

// ---------------------------------------------------------------- the virtual base station

void TestDataCapture::demoResetAndDirect()
{
    AppFixture app;
    app.create();
    // Settling before recording `from` keeps any start-up output out of the lines compared below.
    app.settle();
    TfrmDataCapture *c = frmDataCapture;
    c->speKeyID->setValue(4);
    const int from = int(app.logTexts().size());
    c->btnDataCaptureReset->click();
    c->btnSetDirectTransfer->click();
    c->btnSetDirectTransfer->click();
    app.settle();
    const QStringList lines = app.logTexts().mid(from);
    // One reset confirmation followed by one report for each of the two direct-transfer clicks.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("DataCapture_ResetCaptureStatus:KeyID=4,Status=0"));
    const QRegularExpression direct("^DataCapture_DirectTransfer:KeyID=4,Status=0,ChannelData=(" + kChannels + ")$");
    const auto first = direct.match(lines.at(1));
    const auto second = direct.match(lines.at(2));
    QVERIFY2(first.hasMatch() && second.hasMatch(), qPrintable(lines.join('\n')));
    // The readings wander a little between two transfers.
    const QStringList a = first.captured(1).split(','), b = second.captured(1).split(',');
    // Eight channels each; consecutive readings of a channel may differ by at most 40.
    for (int ch = 0; ch < 8; ++ch)
        QVERIFY(qAbs(a.at(ch).toInt() - b.at(ch).toInt()) <= 40);

    // A collector the base station does not know stays silent.
    c->speKeyID->setValue(9000);
    // 9000 is within speKeyID's range of 1..9999, so the click is still sent, but no report
    // follows.
    const int silent = int(app.logTexts().size());
    c->btnSetDirectTransfer->click();
    app.settle();
    QCOMPARE(app.logTexts().size(), silent);
}

// speInterval 5 means 5 × 100 ms = 500 ms; about 4 s of settling gives 4000 / 500 = 8 timed
// reports.
void TestDataCapture::demoTimedTransfer()
{
    AppFixture app;
    app.create();
    app.settle();
    TfrmDataCapture *c = frmDataCapture;
    c->speKeyID->setValue(2);
    c->speInterval->setValue(5); // every 500 ms
    int from = int(app.logTexts().size());
    c->btnSetTimeTransfer->click();
    app.settle(1010); // a little over 4 s: eight readings
    QStringList lines = app.logTexts().mid(from);
    const QRegularExpression timed("^DataCapture_TimeTransfer:KeyID=2,Interval=5,Status=0,ChannelData=" + kChannels + "$");
    QCOMPARE(lines.size(), 8);
    for (const QString &l : std::as_const(lines))
        QVERIFY2(timed.match(l).hasMatch(), qPrintable(l));

    // Stop: confirmed with interval 0 and empty data, then quiet, whatever speInterval holds.
    from = int(app.logTexts().size());
    c->btnStopTimeTransfer->click();
    app.settle(2000);
    // Exactly one confirmation line with Interval=0, even though speInterval still holds 5, and no
    // readings afterwards.
    QCOMPARE(app.logTexts().mid(from), QStringList{"DataCapture_TimeTransfer:KeyID=2,Interval=0,Status=0,ChannelData="});

    // A reset ends a timed transfer too; a new interval replaces the old one.
    c->btnSetTimeTransfer->click();
    // At 20 × 100 ms = 2 s per reading, about 4 s yields two readings with Interval=20.
    c->speInterval->setValue(20);
    c->btnSetTimeTransfer->click();
    app.settle(1010); // a little over 4 s at 2 s a reading
    from = int(app.logTexts().size());
    c->btnDataCaptureReset->click();
    app.settle(2000);
    QCOMPARE(app.logTexts().mid(from), QStringList{"DataCapture_ResetCaptureStatus:KeyID=2,Status=0"});
    lines = app.logTexts();
    // Counting over the whole log: exactly two Interval=20 readings means none arrived after the
    // reset.
    QCOMPARE(lines.filter(QStringLiteral("Interval=20,")).size(), 2);
}

void TestDataCapture::demoAllCollectors()
{
    AppFixture app;
    app.create();
    app.settle();
    // From here the test expects readings from collectors 6 and 8 and from no others; the total of
    // six lines at the end of the first block checks that.
    demoMode(QStringLiteral("6,8"));
    TfrmDataCapture *c = frmDataCapture;
    c->chkAllDataCaptureID->setChecked(true);
    // 10 × 100 ms = 1 s per reading; about 3 s gives three readings from each collector, six in
    // all.
    c->speInterval->setValue(10);
    int from = int(app.logTexts().size());
    c->btnSetTimeTransfer->click();
    app.settle(760); // a little over 3 s: three readings each
    QStringList lines = app.logTexts().mid(from);
    QCOMPARE(lines.filter(QStringLiteral("DataCapture_TimeTransfer:KeyID=6,Interval=10,Status=0,")).size(), 3);
    QCOMPARE(lines.filter(QStringLiteral("DataCapture_TimeTransfer:KeyID=8,Interval=10,Status=0,")).size(), 3);
    QCOMPARE(lines.size(), 6);

    // Stopping one collector leaves the other running.
    c->chkAllDataCaptureID->setChecked(false);
    c->speKeyID->setValue(6);
    c->btnStopTimeTransfer->click();
    // This settle takes in the stop confirmation for collector 6 before `from` is set, so only
    // later readings are counted.
    app.settle();
    from = int(app.logTexts().size());
    app.settle(500); // 2 s
    lines = app.logTexts().mid(from);
    // About 2 s at 1 s per reading leaves two lines, both from collector 8.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.filter(QStringLiteral("KeyID=8,")).size(), 2);

    // Stopping all stops the rest.
    c->chkAllDataCaptureID->setChecked(true);
    // With the box checked the stop is sent for collector 0, and nothing at all must arrive
    // afterwards.
    c->btnStopTimeTransfer->click();
    app.settle();
    from = int(app.logTexts().size());
    app.settle(1000);
    QCOMPARE(app.logTexts().mid(from), QStringList());
}

// QTEST_MAIN generates a main that runs every private slot; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDataCapture)
#include "tst_datacapture.moc"
