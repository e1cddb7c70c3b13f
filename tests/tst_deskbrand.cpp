// The desk name-plate window: embedded in its activity page, its lamp grids,
// every button's SDK calls, the event reports, the language pack, and the
// virtual base station's desk plates.
#include "support/AppFixture.h"

#include "app/Controls.h"
#include "app/uActiveSetLanguage.h"
#include "base/TConnectBasePage.h"
#include "windows/TDeskBrandPage.h"
#include "windows/uFDataCapture.h"
#include "windows/uFDeskBrand.h"

#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>

#include <functional>

using Action = std::function<void()>;
// Registering the std::function alias as a metatype is what lets eventReports_data store callbacks
// in a QTest data column and eventReports read them back with QFETCH.
Q_DECLARE_METATYPE(Action)

namespace {

// Index of the desk page inside pgcAppDemo; embeddedWithDefaults checks that the widget at this
// index is tsDeskBrand, and firstTabWhenShown uses kDeskPage - 1 as a neighbouring page to switch
// away to.
constexpr int kDeskPage = 29;

// The journal is cleared before the action runs, so the returned list holds only the SDK calls
// that action made, in the order they were made.
QStringList journalAfter(const Action &action)
{
    frmMain->baseConnection->ClearJournal();
    action();
    return frmMain->baseConnection->Journal();
}

// Looks the button up by object name anywhere under frmMain; a missing name stops the whole run
// through qFatal, so callers never get a null pointer to click.
QPushButton *button(const QString &name)
{
    auto *b = frmMain->findChild<QPushButton *>(name);
    if (!b)
        qFatal("button %s missing", qPrintable(name));
    return b;
}

// Reads the colour of the cell's BackgroundRole brush through the model, which is how the lamp on
// and off states are checked (on is (196, 0, 0), off is black).
QColor cellColor(QTableWidget *grid, int row, int column)
{
    return grid->model()->index(row, column).data(Qt::BackgroundRole).value<QBrush>().color();
}

// Clicks a cell of a lamp grid with the mouse.
void clickCell(QTableWidget *grid, int row, int column)
{
    // visualRect is given in viewport coordinates, so the click goes to the viewport at the cell's
    // centre rather than to the table widget, whose headers would shift the position.
    const QRect r = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

QString repeat(QChar c, int n)
{
    // Builds n copies of c; the status strings here are built from it, e.g. repeat('0', 32) for an
    // all-off lamp grid.
    return QString(n, c);
}

} // namespace

// Every slot builds its own AppFixture and calls create(), so no state carries over from one test
// to the next.
class TestDeskBrand : public QObject {
    Q_OBJECT
private slots:
    void embeddedWithDefaults();
    void lampGrids();
    void firstTabWhenShown();
    void cellClicksToggle();
    void allOnBoxes();
    void allDeskDisablesNumber();
    void buttons_data();
    void buttons();
    void sweepReadsSpinEditsEveryPass();
    void eventReports_data();
    void eventReports();
    void languagePack();
    void ownedSafelyWhateverEndsFirst();
    void demoLamps();
    void demoZones();
    void demoTiming();
    void demoScore_data();
    void demoScore();
};

void TestDeskBrand::embeddedWithDefaults()
{
    AppFixture app(nullptr, false);
    // create() has to run before frmMain or frmDeskBrand are used; every slot here calls it first.
    app.create();
    QWidget *page = frmMain->pgcAppDemo->widget(kDeskPage);
    QCOMPARE(page->objectName(), QStringLiteral("tsDeskBrand"));
    QVERIFY(qobject_cast<TDeskBrandPage *>(page));
    // No frame of its own: the window itself fills its page and shows itself.
    QCOMPARE(frmDeskBrand->objectName(), QStringLiteral("frmDeskBrand"));
    // Not a top-level window: the desk window lives inside the page, has that page as parent and
    // sits in the page's layout.
    QVERIFY(!frmDeskBrand->isWindow());
    QCOMPARE(frmDeskBrand->parentWidget(), page);
    QVERIFY(page->layout()->indexOf(frmDeskBrand) >= 0);
    // isHidden is checked rather than isVisible because the page need not be on screen yet; only
    // an explicit hide would make this fail.
    QVERIFY(!frmDeskBrand->isHidden());
    // The parent chain runs from the window through its page up to frmMain, so window() reaches
    // the main window.
    QCOMPARE(frmDeskBrand->window(), static_cast<QWidget *>(frmMain));
    // The member pointer and the child found by object name must be the same widget, because other
    // code here finds controls by name.
    QCOMPARE(frmDeskBrand->findChild<QPushButton *>(QStringLiteral("btnLampGetConfig")), frmDeskBrand->btnLampGetConfig);

    QCOMPARE(frmDeskBrand->speDeskID->minimum(), 1);
    // 9999 is also the plate number that demoLamps uses for a plate the base station does not
    // know.
    QCOMPARE(frmDeskBrand->speDeskID->maximum(), 9999);
    QCOMPARE(frmDeskBrand->speDeskID->value(), 1);
    QVERIFY(!frmDeskBrand->chkAllDesk->isChecked());
    // Four tabs, in the order lamps, lamp groups, timing and score; firstTabWhenShown moves to
    // index 2 and expects a return to index 0.
    QCOMPARE(frmDeskBrand->pgcLamp->count(), 4);
    const QStringList tabs{"tsLamp", "tsLampGroup", "tsDeskTimer", "tsDeskScore"};
    const QStringList captions{"灯光控制", "灯光控制 - 分组", "计时", "计分"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(frmDeskBrand->pgcLamp->widget(i)->objectName(), tabs.at(i));
        QCOMPARE(frmDeskBrand->pgcLamp->tabText(i), captions.at(i));
    }
    QVERIFY(!frmDeskBrand->cbbLampShowMode->isEnabled());
    QCOMPARE(frmDeskBrand->cbbLampShowMode->count(), 1);
    QCOMPARE(frmDeskBrand->speKeyLamps->value(), 2);
    QCOMPARE(frmDeskBrand->speLampZone->value(), 0);
    // Zone 0 covers channels 1-128, the same 8 x 16 cells as the group grid; demoZones relies on
    // zone 1 covering channels 129-256.
    QCOMPARE(frmDeskBrand->speLampZone->toolTip(), QStringLiteral("从0开始，第0组控制1-128通道"));
    QCOMPARE(frmDeskBrand->speLampSwitchZones->value(), 2);
    QCOMPARE(frmDeskBrand->cbbDeskTimeShowMode->currentIndex(), 0);
    QCOMPARE(frmDeskBrand->cbbDeskTimeShowFormat->currentIndex(), 1);
    // 15359 is 255 * 60 + 59, that is 255 minutes 59 seconds; demoTiming widens the range to enter
    // 15360 and expects a refusal.
    QCOMPARE(frmDeskBrand->speDeskTimeLimit->maximum(), 15359);
    QCOMPARE(frmDeskBrand->speDeskTimeLimit->value(), 10);
    QCOMPARE(frmDeskBrand->cbbDeskScoreMode->count(), 4);
    QCOMPARE(frmDeskBrand->cbbDeskScoreMode->itemText(0), QStringLiteral("0- 静态显示"));
    QCOMPARE(frmDeskBrand->cbbDeskScoreShowMode->count(), 3);
    QCOMPARE(frmDeskBrand->cbbDeskScoreFlashLED->currentIndex(), 0);
    QCOMPARE(frmDeskBrand->cbbDeskScoreLED1->currentIndex(), 0);
    QCOMPARE(frmDeskBrand->cbbDeskScoreLED2->currentIndex(), 1);
    // This default is the "default score" row of demoScore, which the virtual base station accepts
    // with status 0.
    QCOMPARE(frmDeskBrand->edtDeskScore->text(), QStringLiteral("9.78"));
    QCOMPARE(button(QStringLiteral("btnLampSwitchZonesOn"))->text(), QStringLiteral("多组全开"));
    QCOMPARE(button(QStringLiteral("btnDeskForbitManualTime"))->text(), QStringLiteral("不允许手动计时"));
    // The controls are reached through the main window too.
    QCOMPARE(app.find<QCheckBox>(QStringLiteral("chkAllDesk")), frmDeskBrand->chkAllDesk);
}

void TestDeskBrand::lampGrids()
{
    AppFixture app;
    app.create();
    // Pairs each grid with its backing list and row count so both grids are checked by one loop.
    struct Grid {
        QTableWidget *grid;
        QList<TLampEntry> *lamps;
        int rows;
    };
    // The single-plate grid has 2 x 16 = 32 channels and the group grid 8 x 16 = 128.
    for (const Grid &g : {Grid{frmDeskBrand->sgLamp, &frmDeskBrand->FAryLamp, 2},
                          Grid{frmDeskBrand->sgLampZone, &frmDeskBrand->FAryLampZone, 8}}) {
        QCOMPARE(g.grid->columnCount(), 16);
        QCOMPARE(g.grid->rowCount(), g.rows);
        QCOMPARE(g.lamps->size(), 16 * g.rows);
        QCOMPARE(g.grid->selectionMode(), QAbstractItemView::NoSelection);
        QCOMPARE(g.grid->focusPolicy(), Qt::NoFocus);
        // Entry i sits at row i / 16, column i % 16 and holds channel i + 1; e.g. i = 17 gives row
        // 1, column 1, channel 18.
        for (int i = 0; i < g.lamps->size(); ++i) {
            const TLampEntry &e = g.lamps->at(i);
            QCOMPARE(e.Row, i / 16);
            QCOMPARE(e.Col, i % 16);
            QCOMPARE(e.Num, i + 1);
            QVERIFY(!e.On);
            const QModelIndex cell = g.grid->model()->index(e.Row, e.Col);
            QCOMPARE(cell.data().toString(), QString::number(i + 1));
            QCOMPARE(cell.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));
            QCOMPARE(cell.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
            QCOMPARE(cellColor(g.grid, e.Row, e.Col), QColor(Qt::black));
        }
    }
    // (196, 0, 0) is the "on" colour that the click and all-on tests compare cells against.
    QCOMPARE(TfrmDeskBrand::LampColor(true), QColor(196, 0, 0));
    // One character per entry, '0' for off, so a fresh 32-channel grid gives 32 zeros.
    QCOMPARE(TfrmDeskBrand::LampStatusText(frmDeskBrand->FAryLamp), repeat(QLatin1Char('0'), 32));
}

void TestDeskBrand::firstTabWhenShown()
{
    AppFixture app;
    app.create();
    // Main tab 1 is selected first, so that opening the desk page actually puts pgcLamp on screen
    // for the visibility check below.
    frmMain->pgcMain->setCurrentIndex(1);
    frmMain->pgcAppDemo->setCurrentIndex(kDeskPage);
    QVERIFY(frmDeskBrand->pgcLamp->isVisible());
    frmDeskBrand->pgcLamp->setCurrentIndex(2);
    // Leaving the desk page keeps the tab that was chosen; only showing the page again resets it
    // to the first tab.
    frmMain->pgcAppDemo->setCurrentIndex(kDeskPage - 1);
    QCOMPARE(frmDeskBrand->pgcLamp->currentIndex(), 2);
    frmMain->pgcAppDemo->setCurrentIndex(kDeskPage);
    QCOMPARE(frmDeskBrand->pgcLamp->currentIndex(), 0);
}

void TestDeskBrand::cellClicksToggle()
{
    AppFixture app;
    app.create();
    // The page is opened so the grid is laid out and visualRect returns real cell rectangles for
    // the mouse clicks.
    frmMain->pgcAppDemo->setCurrentIndex(kDeskPage);
    QTableWidget *grid = frmDeskBrand->sgLamp;
    // Row 1, column 0 is entry 16, that is channel 17.
    clickCell(grid, 1, 0);
    QVERIFY(frmDeskBrand->FAryLamp.at(16).On);
    QCOMPARE(cellColor(grid, 1, 0), QColor(196, 0, 0));
    // Sixteen "0", then channel 17 on, then fifteen "0".
    const QString status = repeat(QLatin1Char('0'), 16) + QLatin1Char('1') + repeat(QLatin1Char('0'), 15);
    QCOMPARE(TfrmDeskBrand::LampStatusText(frmDeskBrand->FAryLamp), status);
    // The switch call carries the desk number (1 by default), then 0 and 0, then the status string
    // exactly as LampStatusText builds it.
    QCOMPARE(journalAfter([] { button(QStringLiteral("btnLampSwitch"))->click(); }),
             QStringList{QStringLiteral("DeskBrand.LampSwitch(1,0,0,\"%1\")").arg(status)});
    // A second click on the same cell toggles it back to off and black.
    clickCell(grid, 1, 0);
    QVERIFY(!frmDeskBrand->FAryLamp.at(16).On);
    QCOMPARE(cellColor(grid, 1, 0), QColor(Qt::black));

    // The group grid: the last cell is channel 128.
    frmDeskBrand->pgcLamp->setCurrentIndex(1);
    // Row 7, column 15 is entry 7 * 16 + 15 = 127, the last of 128; the single-plate list stays
    // all off because the two lists are separate.
    clickCell(frmDeskBrand->sgLampZone, 7, 15);
    QCOMPARE(TfrmDeskBrand::LampStatusText(frmDeskBrand->FAryLampZone), repeat(QLatin1Char('0'), 127) + QLatin1Char('1'));
    QCOMPARE(TfrmDeskBrand::LampStatusText(frmDeskBrand->FAryLamp), repeat(QLatin1Char('0'), 32));
}

void TestDeskBrand::allOnBoxes()
{
    AppFixture app;
    app.create();
    QTableWidget *grid = frmDeskBrand->sgLamp;
    // sgLampClick is called directly, with no mouse and no visible page; channel 4 is on before
    // the all-on box is ticked.
    frmDeskBrand->sgLampClick(0, 3);
    frmDeskBrand->chkLampAllOn->setChecked(true);
    // Ticking the box turns all 32 on whatever they were before, and leaves the group grid
    // untouched.
    QCOMPARE(TfrmDeskBrand::LampStatusText(frmDeskBrand->FAryLamp), repeat(QLatin1Char('1'), 32));
    for (int i = 0; i < 32; ++i)
        QCOMPARE(cellColor(grid, i / 16, i % 16), QColor(196, 0, 0));
    QCOMPARE(TfrmDeskBrand::LampStatusText(frmDeskBrand->FAryLampZone), repeat(QLatin1Char('0'), 128));
    // A later cell click leaves the box as it is.
    frmDeskBrand->sgLampClick(0, 0);
    QVERIFY(frmDeskBrand->chkLampAllOn->isChecked());
    QCOMPARE(TfrmDeskBrand::LampStatusText(frmDeskBrand->FAryLamp), QLatin1Char('0') + repeat(QLatin1Char('1'), 31));
    // Unticking turns all 32 off again, including channels that had been switched by hand.
    frmDeskBrand->chkLampAllOn->setChecked(false);
    QCOMPARE(TfrmDeskBrand::LampStatusText(frmDeskBrand->FAryLamp), repeat(QLatin1Char('0'), 32));
    QCOMPARE(cellColor(grid, 0, 0), QColor(Qt::black));

    // The group grid's own box sets all 128 group channels and leaves the 32 plate channels off.
    frmDeskBrand->chkLampZoneAllOn->setChecked(true);
    QCOMPARE(TfrmDeskBrand::LampStatusText(frmDeskBrand->FAryLampZone), repeat(QLatin1Char('1'), 128));
    QCOMPARE(cellColor(frmDeskBrand->sgLampZone, 7, 15), QColor(196, 0, 0));
    QCOMPARE(TfrmDeskBrand::LampStatusText(frmDeskBrand->FAryLamp), repeat(QLatin1Char('0'), 32));
}

void TestDeskBrand::allDeskDisablesNumber()
{
    AppFixture app;
    app.create();
    // A click rather than setChecked, so the box's click handling runs and disables the desk
    // number.
    frmDeskBrand->chkAllDesk->click();
    QVERIFY(!frmDeskBrand->speDeskID->isEnabled());
    // With all plates chosen, DeskKeyID is 0 instead of the spin value; unticking brings back the
    // spin value 1.
    QCOMPARE(frmDeskBrand->DeskKeyID(), 0);
    frmDeskBrand->chkAllDesk->click();
    QVERIFY(frmDeskBrand->speDeskID->isEnabled());
    QCOMPARE(frmDeskBrand->DeskKeyID(), 1);
}

void TestDeskBrand::buttons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("allDesks");
    QTest::addColumn<QStringList>("journal");
    // Plate 7; channels 3 and 32 on; group settings 4 channels per board, group 2,
    // 3 groups; timing: LCD only, seconds, 75 s; score: flashing, LED only,
    // " 9,5 ", indicator flashing on, green on and red off.
    const QString lamps = QStringLiteral("00100000000000000000000000000001");
    // Only group channel 1 is on, matching sgLampZoneClick(0, 0).
    const QString zone = QLatin1Char('1') + repeat(QLatin1Char('0'), 127);
    const QString allOn = repeat(QLatin1Char('1'), 128);
    const QString allOff = repeat(QLatin1Char('0'), 128);
    // Every plate command is listed twice, with desk number 7 and with 0 when all plates are
    // chosen.
    for (const bool all : {false, true}) {
        const QString id = all ? QStringLiteral("0") : QStringLiteral("7");
        // The tag keeps the row names of the two passes distinct.
        const QString tag = all ? QStringLiteral(" / all plates") : QString();
        auto row = [&](const char *name, const QStringList &journal) {
            QTest::newRow(qPrintable(QString::fromLatin1(name) + tag)) << QString::fromLatin1(name) << all << journal;
        };
        // Each row pairs a button name with the exact journal lines its click must produce.
        row("btnLampGetConfig", {"DeskBrand.LampGetConfig(" + id + ")"});
        row("btnLampSetConfig", {"DeskBrand.LampSetConfig(" + id + ",0,0,\"" + lamps + "\")"});
        row("btnLampSwitchConfig", {"DeskBrand.LampSwitchConfig(" + id + ")"});
        row("btnLampSwitch", {"DeskBrand.LampSwitch(" + id + ",0,0,\"" + lamps + "\")"});
        row("btnLampSyncKey1", {"DeskBrand.LampSyncKey(" + id + ",1)"});
        row("btnLampSyncKey0", {"DeskBrand.LampSyncKey(" + id + ",0)"});
        const QStringList timeModes{"btnDeskExitTime", "btnDeskTime", "btnDeskCountdown", "btnDeskPauseTime",
                                    "btnDeskContinueTime", "btnDeskShowTime", "btnDeskSetManualTime",
                                    "btnDeskSetManualCountdown", "btnDeskForbitManualTime"};
        // The timing mode is the button's position in timeModes, 0 for btnDeskExitTime up to 8 for
        // btnDeskForbitManualTime; then come show mode 2, format 0 and limit 75, all set in
        // buttons.
        for (int mode = 0; mode < timeModes.size(); ++mode)
            row(qPrintable(timeModes.at(mode)), {QStringLiteral("DeskBrand.SetTime(%1,%2,2,0,75)").arg(id).arg(mode)});
        // Mode 1, show mode 1, the score text untrimmed, flash 1, and "10" built from LED1 index 1
        // followed by LED2 index 0.
        row("btnDeskSetScore", {"DeskBrand.SetScore(" + id + ",1,1,\" 9,5 \",1,\"10\")"});
    }
    // The group commands address boards, not plates: the same whatever chkAllDesk says.
    QStringList single;
    // 4 channels per board and group 2, from the spin boxes; the command goes out five times
    // unchanged.
    for (int i = 0; i < 5; ++i)
        single.append("DeskBrand.LampSwitchZone(4,2,\"" + zone + "\")");
    // Given with allDesks true to show the group commands ignore the all-plates box.
    QTest::newRow("btnLampSwitchZone: five identical calls") << "btnLampSwitchZone" << true << single;
    QStringList on, off;
    // Five passes over groups 0-2 (speLampSwitchZones is 3) give 5 x 3 = 15 calls, each with all
    // 128 channels on or off.
    for (int pass = 0; pass < 5; ++pass) {
        for (int z = 0; z < 3; ++z) {
            on.append(QStringLiteral("DeskBrand.LampSwitchZone(4,%1,\"%2\")").arg(z).arg(allOn));
            off.append(QStringLiteral("DeskBrand.LampSwitchZone(4,%1,\"%2\")").arg(z).arg(allOff));
        }
    }
    QTest::newRow("btnLampSwitchZonesOn: 3 groups, 15 calls") << "btnLampSwitchZonesOn" << false << on;
    QTest::newRow("btnLampSwitchZonesOff: 3 groups, 15 calls") << "btnLampSwitchZonesOff" << false << off;
}

void TestDeskBrand::buttons()
{
    QFETCH(QString, name);
    QFETCH(bool, allDesks);
    QFETCH(QStringList, journal);
    AppFixture app;
    app.create();
    TfrmDeskBrand *d = frmDeskBrand;
    // Every setting is made before the baseline, so only the button's own calls reach the journal.
    d->speDeskID->setValue(7);
    d->chkAllDesk->setChecked(allDesks);
    d->sgLampClick(0, 2);
    d->sgLampClick(1, 15);
    d->sgLampZoneClick(0, 0);
    d->speKeyLamps->setValue(4);
    d->speLampZone->setValue(2);
    d->speLampSwitchZones->setValue(3);
    AppFixture::choose(d->cbbDeskTimeShowMode, 2);
    AppFixture::choose(d->cbbDeskTimeShowFormat, 0);
    d->speDeskTimeLimit->setValue(75);
    AppFixture::choose(d->cbbDeskScoreMode, 1);
    AppFixture::choose(d->cbbDeskScoreShowMode, 1);
    AppFixture::choose(d->cbbDeskScoreFlashLED, 1);
    AppFixture::choose(d->cbbDeskScoreLED1, 1);
    AppFixture::choose(d->cbbDeskScoreLED2, 0);
    d->edtDeskScore->setText(QStringLiteral(" 9,5 "));
    // The log size is taken before the click so the later compare shows the click itself writes no
    // log line.
    const int logged = int(app.log().size());
    QCOMPARE(journalAfter([&] { button(name)->click(); }), journal);
    QCOMPARE(app.log().size(), logged); // the plates answer through events only
}

void TestDeskBrand::sweepReadsSpinEditsEveryPass()
{
    AppFixture app;
    app.create();
    TfrmDeskBrand *d = frmDeskBrand;
    // During the first call, the operator's new values land: the first pass
    // keeps its 2 groups, the other passes read 3 groups of 9 channels.
    bool changed = false;
    // JournalAppended fires once per recorded SDK call; the first call changes the spin boxes
    // exactly once, mid-sweep.
    QObject::connect(frmMain->baseConnection, &sdk::BaseConnectionCore::JournalAppended, d, [&](const QString &) {
        if (!changed) {
            changed = true;
            d->speLampSwitchZones->setValue(3);
            d->speKeyLamps->setValue(9);
        }
    });
    // The handler is called directly rather than through the button.
    const QStringList calls = journalAfter([d] { d->btnLampSwitchZonesOnClick(); });
    QStringList zones;
    for (const QString &c : calls)
        zones.append(c.section(QLatin1Char('('), 1).section(QLatin1Char(','), 0, 1));
    // Channels per board are read for each call (9 from the second call on); the group count is
    // read at each pass start: the first pass keeps 2 groups, the next four use 3, so 2 + 4 x 3 =
    // 14 calls.
    QCOMPARE(zones, (QStringList{"2,0", "9,1", "9,0", "9,1", "9,2", "9,0", "9,1", "9,2", "9,0", "9,1", "9,2", "9,0", "9,1", "9,2"}));
}

void TestDeskBrand::eventReports_data()
{
    QTest::addColumn<Action>("raise");
    QTest::addColumn<QString>("line");
    // The third argument, 9, is left out of the logged line.
    QTest::newRow("lamp settings, Mode1 left out")
        << Action([] { emit frmMain->DeskBrand->OnLampConfig(7, 1, 9, "0101"); })
        << "DeskBrand_LampConfig:KeyID=7,Mode=1,LampStatus=0101";
    // The status text is logged as received, commas and equals signs included.
    QTest::newRow("lamps switched, status as received")
        << Action([] { emit frmMain->DeskBrand->OnLampSwitchStatus(-2, 0, 3, "a,b=c"); })
        << "DeskBrand_LampSwitchStatus:KeyID=-2,Mode=0,LampStatus=a,b=c";
    QTest::newRow("score") << Action([] { emit frmMain->DeskBrand->OnScoreStatus(12, 1); })
                           << "DeskBrand_ScoreStatus:KeyID=12,Status=1";
    // Negative numbers pass into the line unchanged.
    QTest::newRow("timing") << Action([] { emit frmMain->DeskBrand->OnTimeStatus(0, -1); })
                            << "DeskBrand_TimeStatus:KeyID=0,Status=-1";
}

void TestDeskBrand::eventReports()
{
    QFETCH(Action, raise);
    QFETCH(QString, line);
    AppFixture app;
    app.create();
    const int logged = int(app.log().size());
    raise();
    // Each event adds exactly one log line.
    QCOMPARE(app.log().size(), logged + 1);
    QCOMPARE(app.logTexts().last(), line);
    // The grids show what the operator set, not what the plates report.
    QCOMPARE(TfrmDeskBrand::LampStatusText(frmDeskBrand->FAryLamp), repeat(QLatin1Char('0'), 32));
}

void TestDeskBrand::languagePack()
{
    // The fixture is given a settings text that makes Test.ini the active language file.
    AppFixture app("[Language]\r\nActive=Test.ini\r\n");
    // Sections are named after control classes; the Items value holds a literal backslash-r
    // backslash-n between items, which splits it into two entries.
    app.writeFile(QStringLiteral("Language/Test.ini"),
                  "[TButton]\r\nbtnDeskSetScore.Caption=Show score\r\n"
                  "[TCheckBox]\r\nchkAllDesk.Caption=All plates\r\n"
                  "[TLabel]\r\nlblDeskTimeLimitUnit.Caption=s\r\n"
                  "[TRzTabSheet]\r\ntsDeskTimer.Caption=Timing\r\n"
                  "[TComboBox]\r\ncbbDeskScoreLED2.Items=0-Off\\r\\n1-On\r\n");
    app.create();
    QCOMPARE(frmDeskBrand->btnDeskSetScore->text(), QStringLiteral("Show score"));
    QCOMPARE(frmDeskBrand->chkAllDesk->text(), QStringLiteral("All plates"));
    QCOMPARE(frmDeskBrand->lblDeskTimeLimitUnit->text(), QStringLiteral("s"));
    QCOMPARE(frmDeskBrand->pgcLamp->tabText(2), QStringLiteral("Timing"));
    QCOMPARE(frmDeskBrand->cbbDeskScoreLED2->itemText(1), QStringLiteral("1-On"));
    // Replacing the items keeps the selected index 1 that the combo had by default.
    QCOMPARE(frmDeskBrand->cbbDeskScoreLED2->currentIndex(), 1);
    // Untouched controls keep their texts.
    QCOMPARE(frmDeskBrand->btnLampSwitch->text(), QStringLiteral("静态显示"));

    // The window is walked on its own, the main window's walk leaves it out.
    auto names = [](QWidget *window) {
        QStringList out;
        for (const TLanguage::Entry &e : TLanguage::TranslatableEntries(window))
            out << e.key;
        return out;
    };
    QVERIFY(names(frmDeskBrand).contains(QStringLiteral("btnLampGetConfig.Caption")));
    // The main window's walk stops short of the embedded window, so its keys appear only in the
    // window's own walk.
    QVERIFY(!names(frmMain).contains(QStringLiteral("btnLampGetConfig.Caption")));
    // Overwriting the file and applying it to frmDeskBrand alone updates that window's caption.
    app.writeFile(QStringLiteral("Language/Test.ini"), "[TButton]\r\nbtnLampGetConfig.Caption=Read lamps\r\n");
    TLanguage().SetActiveLanguage(frmDeskBrand);
    QCOMPARE(frmDeskBrand->btnLampGetConfig->text(), QStringLiteral("Read lamps"));
}

void TestDeskBrand::ownedSafelyWhateverEndsFirst()
{
    {
        // The main window goes first: its pages end both embedded windows.
        AppFixture app;
        app.create();
        // QPointer turns null when its object is deleted, so it shows the deletion even though the
        // globals are also cleared.
        QPointer<TfrmDeskBrand> desk = frmDeskBrand;
        QPointer<TfrmDataCapture> capture = frmDataCapture;
        delete frmMain;
        // frmMain is cleared by hand because the test deleted it itself.
        frmMain = nullptr;
        QVERIFY(desk.isNull());
        QVERIFY(capture.isNull());
        QCOMPARE(frmDeskBrand, nullptr);
        QCOMPARE(frmDataCapture, nullptr);
        // The remaining windows are torn down after the two embedded ones have gone.
        DestroyWindows(); // the remaining windows end without touching the two
    }
    {
        // The embedded windows go first: the page stays, empty.
        AppFixture app;
        app.create();
        QWidget *page = frmMain->pgcAppDemo->widget(kDeskPage);
        // Deleting the embedded windows directly clears their globals and leaves the page with an
        // empty layout.
        delete frmDeskBrand;
        delete frmDataCapture;
        QCOMPARE(frmDeskBrand, nullptr);
        QCOMPARE(frmDataCapture, nullptr);
        QCOMPARE(page->layout()->count(), 0);
        // The application keeps working with the empty page: it can be shown and ShowMsg still
        // writes to the log.
        frmMain->pgcAppDemo->setCurrentIndex(kDeskPage);
        frmMain->ShowMsg(QStringLiteral("still running"));
        QVERIFY(app.log().first().endsWith(QStringLiteral("still running")));
        // Explicit teardown while frmMain still exists.
        app.destroy();
    }
}

// ---------------------------------------------------------------- the virtual base station

void TestDeskBrand::demoLamps()
{
    AppFixture app;
    app.create();
    app.settle();
    TfrmDeskBrand *d = frmDeskBrand;
    // Plate 5 with channels 1 and 32 on gives '1', thirty '0' and '1'.
    d->speDeskID->setValue(5);
    d->sgLampClick(0, 0);
    d->sgLampClick(1, 15);
    const QString lamps = QLatin1Char('1') + repeat(QLatin1Char('0'), 30) + QLatin1Char('1');
    // Only lines after this baseline are compared.
    int from = int(app.logTexts().size());
    // The first read comes before any set and reports all zeros; after LampSetConfig the plate
    // reports the stored lamps.
    d->btnLampGetConfig->click();
    d->btnLampSetConfig->click();
    d->btnLampGetConfig->click();
    // LampSwitch and LampSwitchConfig both answer with switch-status lines carrying the set lamps.
    d->btnLampSwitch->click();
    d->btnLampSwitchConfig->click();
    app.settle();
    QCOMPARE(app.logTexts().mid(from),
             (QStringList{"DeskBrand_LampConfig:KeyID=5,Mode=0,LampStatus=" + repeat(QLatin1Char('0'), 32),
                          "DeskBrand_LampConfig:KeyID=5,Mode=0,LampStatus=" + lamps,
                          "DeskBrand_LampConfig:KeyID=5,Mode=0,LampStatus=" + lamps,
                          "DeskBrand_LampSwitchStatus:KeyID=5,Mode=0,LampStatus=" + lamps,
                          "DeskBrand_LampSwitchStatus:KeyID=5,Mode=0,LampStatus=" + lamps}));

    // All plates: the room's plates (the demo keypad list) answer, each once.
    demoMode(QStringLiteral("2,4"));
    // With all plates chosen, the sync command is answered once by each listed plate, 2 then 4,
    // with config lines.
    d->chkAllDesk->setChecked(true);
    from = int(app.logTexts().size());
    d->btnLampSyncKey1->click();
    app.settle();
    QCOMPARE(app.logTexts().mid(from),
             (QStringList{"DeskBrand_LampConfig:KeyID=2,Mode=0,LampStatus=" + repeat(QLatin1Char('0'), 32),
                          "DeskBrand_LampConfig:KeyID=4,Mode=0,LampStatus=" + repeat(QLatin1Char('0'), 32)}));

    // A plate the base station does not know stays silent.
    d->chkAllDesk->setChecked(false);
    // 9999 is not a listed plate, so nothing comes back.
    d->speDeskID->setValue(9999);
    from = int(app.logTexts().size());
    d->btnLampGetConfig->click();
    app.settle();
    QCOMPARE(app.logTexts().mid(from), QStringList());
}

void TestDeskBrand::demoZones()
{
    AppFixture app;
    app.create();
    app.settle();
    // The room is set to boards 1-3 before any command is sent.
    demoMode(QStringLiteral("1-3"));
    TfrmDeskBrand *d = frmDeskBrand;
    // Boards of 2 channels: zone 0 holds boards 1-64; the room has boards 1-3.
    d->sgLampZoneClick(0, 1); // channel 2: board 1's second lamp
    d->sgLampZoneClick(0, 4); // channel 5: board 3's first lamp
    int from = int(app.logTexts().size());
    // Five identical commands, yet each changed board answers once; board 2 keeps its state and
    // stays silent.
    d->btnLampSwitchZone->click();
    app.settle();
    // Five identical commands; each board answers once, board 2 (unchanged) not at all.
    QCOMPARE(app.logTexts().mid(from), (QStringList{"DeskBrand_LampSwitchStatus:KeyID=1,Mode=0,LampStatus=01",
                                                    "DeskBrand_LampSwitchStatus:KeyID=3,Mode=0,LampStatus=10"}));
    from = int(app.logTexts().size());
    // With the default of 2 groups this sends 5 x 2 = 10 calls, but only group 0 reaches the room
    // and each board answers once with both lamps on.
    d->btnLampSwitchZonesOn->click();
    app.settle();
    QCOMPARE(app.logTexts().mid(from), (QStringList{"DeskBrand_LampSwitchStatus:KeyID=1,Mode=0,LampStatus=11",
                                                    "DeskBrand_LampSwitchStatus:KeyID=2,Mode=0,LampStatus=11",
                                                    "DeskBrand_LampSwitchStatus:KeyID=3,Mode=0,LampStatus=11"}));
    // Group 1 (channels 129-256) reaches none of the room's boards.
    d->speLampZone->setValue(1);
    from = int(app.logTexts().size());
    d->btnLampSwitchZone->click();
    app.settle();
    QCOMPARE(app.logTexts().mid(from), QStringList());
}

void TestDeskBrand::demoTiming()
{
    AppFixture app;
    app.create();
    app.settle();
    TfrmDeskBrand *d = frmDeskBrand;
    d->speDeskID->setValue(3);
    // A countdown limit of 5 on plate 3.
    d->speDeskTimeLimit->setValue(5);
    const QString accepted = QStringLiteral("DeskBrand_TimeStatus:KeyID=3,Status=0");
    const QString timeUp = QStringLiteral("DeskBrand_TimeStatus:KeyID=3,Status=2");

    // Countdown of 5 s, paused after 2 s for 10 s, then continued: it runs out 3 s later.
    int from = int(app.logTexts().size());
    // Each accepted command logs Status=0; the time-up line, Status=2, appears only after continue
    // and a further settle.
    d->btnDeskCountdown->click();
    app.settle(500);
    d->btnDeskPauseTime->click();
    app.settle(2500);
    QCOMPARE(app.logTexts().mid(from), (QStringList{accepted, accepted}));
    d->btnDeskContinueTime->click();
    app.settle(500);
    QCOMPARE(app.logTexts().mid(from), (QStringList{accepted, accepted, accepted}));
    app.settle(500);
    QCOMPARE(app.logTexts().mid(from), (QStringList{accepted, accepted, accepted, timeUp}));

    // Counting up reaches its limit; leaving the timing display first ends it quietly.
    from = int(app.logTexts().size());
    // The first count-up runs out; the second is exited before its limit, so no second time-up
    // follows.
    d->btnDeskTime->click();
    app.settle(1500);
    d->btnDeskTime->click();
    app.settle(500);
    d->btnDeskExitTime->click();
    app.settle(2000);
    QCOMPARE(app.logTexts().mid(from), (QStringList{accepted, timeUp, accepted, accepted}));

    // A limit beyond 255 minutes 59 seconds is refused.
    d->speDeskTimeLimit->setRangeSilently(0, 20000);
    d->speDeskTimeLimit->setValue(15360);
    from = int(app.logTexts().size());
    d->btnDeskCountdown->click();
    app.settle(5000);
    // The refusal is Status=1, and no time-up follows.
    QCOMPARE(app.logTexts().mid(from), QStringList{"DeskBrand_TimeStatus:KeyID=3,Status=1"});
}

void TestDeskBrand::demoScore_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("score");
    QTest::addColumn<int>("status");
    // Status 0 means accepted and 1 refused.
    QTest::newRow("default score") << 0 << "9.78" << 0;
    // Four digits with a sign and a decimal point are accepted.
    QTest::newRow("four digits") << 1 << "-123.4" << 0;
    QTest::newRow("five digits") << 0 << "12345" << 1;
    // A comma is refused as not a number in mode 2.
    QTest::newRow("not a number") << 2 << "9,78" << 1;
    // Mode 3 accepts the text whatever it holds.
    QTest::newRow("lamps only: number ignored") << 3 << "n/a" << 0;
}

void TestDeskBrand::demoScore()
{
    QFETCH(int, mode);
    QFETCH(QString, score);
    QFETCH(int, status);
    AppFixture app;
    app.create();
    app.settle();
    // The mode is chosen before the text is set; the plate is the default 1.
    AppFixture::choose(frmDeskBrand->cbbDeskScoreMode, mode);
    frmDeskBrand->edtDeskScore->setText(score);
    const int from = int(app.logTexts().size());
    frmDeskBrand->btnDeskSetScore->click();
    app.settle();
    QCOMPARE(app.logTexts().mid(from), QStringList{QStringLiteral("DeskBrand_ScoreStatus:KeyID=1,Status=%1").arg(status)});
}

QTEST_MAIN(TestDeskBrand)
#include "tst_deskbrand.moc"
