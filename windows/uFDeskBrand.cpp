/*
 * Builds a panel with a desk ID row and four tabs: lamps, lamp groups, timing and score. Each lamp
 * grid has a parallel list of TLampEntry records. Clicks and the all-on boxes flip the records' On
 * flags and repaint the matching cells, and the lamp commands send those flags as a string of '0'
 * and '1'. Commands go through the main window's DeskBrand object and read their controls at click
 * time. Most are addressed by DeskKeyID; the group commands instead carry the channel count and
 * group numbers, and are sent five times.
 */
#include "windows/uFDeskBrand.h"

#include "app/Controls.h"
#include "app/uFMain.h"
#include "windows/EmbeddedWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kGridColumns = 16;
constexpr int kLampCount = 32;
constexpr int kLampZoneCount = 128;
constexpr int kRepetitions = 5; // radio commands to the lamp boards are sent five times

QTableWidget *lampGrid(const QString &name, int rows, QWidget *parent)
{
    auto *grid = new QTableWidget(rows, kGridColumns, parent);
    grid->setObjectName(name);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(32);
    grid->verticalHeader()->setDefaultSectionSize(24);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The size is fixed to the cells plus the frame on both sides (16 × 32 = 512 pixels wide, 24
    // per row high). With both scroll bars off, the whole grid must fit.
    grid->setFixedSize(kGridColumns * 32 + 2 * grid->frameWidth(), rows * 24 + 2 * grid->frameWidth());
    return grid;
}

// A row of buttons, left-aligned.
QWidget *buttonRow(QWidget *parent, std::initializer_list<QWidget *> buttons)
{
    auto *row = new QWidget(parent);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget *b : buttons)
        h->addWidget(b);
    // The trailing stretch keeps the buttons at their natural size on the left.
    h->addStretch(1);
    return row;
}

QStringList offOnItems()
{
    // Each item's index matches the digit it begins with, and that index is what the score command
    // sends.
    return {QStringLiteral("0-关"), QStringLiteral("1-开")};
}

} // namespace

TfrmDeskBrand::TfrmDeskBrand(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDeskBrand"));
    setWindowTitle(QStringLiteral("桌牌灯控"));
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    pnlDeskBrand = new QWidget(this);
    pnlDeskBrand->setObjectName(QStringLiteral("pnlDeskBrand"));
    own->addWidget(pnlDeskBrand);

    auto *v = new QVBoxLayout(pnlDeskBrand);
    v->setContentsMargins(2, 2, 2, 2);
    pnlDeskTop = new QWidget(pnlDeskBrand);
    pnlDeskTop->setObjectName(QStringLiteral("pnlDeskTop"));
    auto *top = new QHBoxLayout(pnlDeskTop);
    top->setContentsMargins(0, 0, 0, 0);
    lblDeskID = new QLabel(QStringLiteral("桌牌编号"), pnlDeskTop);
    lblDeskID->setObjectName(QStringLiteral("lblDeskID"));
    speDeskID = new TSpinEdit(pnlDeskTop);
    speDeskID->setObjectName(QStringLiteral("speDeskID"));
    speDeskID->setRange(1, 9999);
    speDeskID->setValue(1);
    chkAllDesk = new QCheckBox(QStringLiteral("全部桌牌"), pnlDeskTop);
    chkAllDesk->setObjectName(QStringLiteral("chkAllDesk"));
    top->addWidget(lblDeskID);
    top->addWidget(speDeskID);
    top->addSpacing(16);
    top->addWidget(chkAllDesk);
    top->addStretch(1);
    v->addWidget(pnlDeskTop);

    pgcLamp = new QTabWidget(pnlDeskBrand);
    pgcLamp->setObjectName(QStringLiteral("pgcLamp"));
    // Pages are added as tabs in call order, so tab 0 is tsLamp, which showEvent selects.
    auto page = [this](const char *name, const QString &caption) {
        auto *w = new QWidget(pgcLamp);
        w->setObjectName(QString::fromLatin1(name));
        pgcLamp->addTab(w, caption);
        return w;
    };
    tsLamp = page("tsLamp", QStringLiteral("灯光控制"));
    tsLampGroup = page("tsLampGroup", QStringLiteral("灯光控制 - 分组"));
    tsDeskTimer = page("tsDeskTimer", QStringLiteral("计时"));
    tsDeskScore = page("tsDeskScore", QStringLiteral("计分"));
    v->addWidget(pgcLamp, 1);

    // These run after the pages exist, since each one fills its own page.
    buildLampTab();
    buildLampGroupTab();
    buildTimerTab();
    buildScoreTab();

    // This toggle is the only thing that enables or disables speDeskID; DeskKeyID ignores the spin
    // edit anyway while chkAllDesk is checked.
    Bind(chkAllDesk, &QCheckBox::toggled, this, &TfrmDeskBrand::chkAllDeskClick);

    EmbedInMainPage(this, QStringLiteral("tsDeskBrand"));
}

TfrmDeskBrand::~TfrmDeskBrand()
{
    // Also when the main window's page ends this window.
    if (frmDeskBrand == this)
        frmDeskBrand = nullptr;
}

void TfrmDeskBrand::buildLampTab()
{
    FormBuilder f(tsLamp, 1);
    // 32 lamps in 16 columns make 2 rows.
    sgLamp = lampGrid(QStringLiteral("sgLamp"), kLampCount / kGridColumns, tsLamp);
    f.add(sgLamp);
    // initLamps must follow lampGrid, because it puts an item in every cell of the new grid and
    // builds the matching FAryLamp record.
    initLamps(sgLamp, FAryLamp, kLampCount);

    lblLampShowMode = f.label(QStringLiteral("lblLampShowMode"), QStringLiteral("显示效果"));
    cbbLampShowMode = f.combo(QStringLiteral("cbbLampShowMode"), {QStringLiteral("0-缺省效果")}, 0);
    // With one item and the combo disabled, the lamp commands always send show mode index 0.
    cbbLampShowMode->setEnabled(false);
    chkLampAllOn = f.check(QStringLiteral("chkLampAllOn"), QStringLiteral("全开"));
    f.line({lblLampShowMode, cbbLampShowMode, chkLampAllOn});

    btnLampGetConfig = f.button(QStringLiteral("btnLampGetConfig"), QStringLiteral("读灯控设置"));
    btnLampSetConfig = f.button(QStringLiteral("btnLampSetConfig"), QStringLiteral("写灯控设置"));
    btnLampSwitchConfig = f.button(QStringLiteral("btnLampSwitchConfig"), QStringLiteral("统一触发显示"));
    btnLampSwitch = f.button(QStringLiteral("btnLampSwitch"), QStringLiteral("静态显示"));
    f.add(buttonRow(tsLamp, {btnLampGetConfig, btnLampSetConfig, btnLampSwitchConfig, btnLampSwitch}));
    btnLampSyncKey1 = f.button(QStringLiteral("btnLampSyncKey1"), QStringLiteral("启用 - 灯控通道与按键结果同步"));
    btnLampSyncKey0 = f.button(QStringLiteral("btnLampSyncKey0"), QStringLiteral("取消 - 灯控通道与按键结果同步"));
    f.add(buttonRow(tsLamp, {btnLampSyncKey1, btnLampSyncKey0}));
    f.stretch();

    Bind(sgLamp, &QTableWidget::cellClicked, this, &TfrmDeskBrand::sgLampClick);
    Bind(chkLampAllOn, &QCheckBox::toggled, this, &TfrmDeskBrand::chkLampAllOnClick);
    Bind(btnLampGetConfig, &QPushButton::clicked, this, &TfrmDeskBrand::btnLampGetConfigClick);
    Bind(btnLampSetConfig, &QPushButton::clicked, this, &TfrmDeskBrand::btnLampSetConfigClick);
    Bind(btnLampSwitchConfig, &QPushButton::clicked, this, &TfrmDeskBrand::btnLampSwitchConfigClick);
    Bind(btnLampSwitch, &QPushButton::clicked, this, &TfrmDeskBrand::btnLampSwitchClick);
    Bind(btnLampSyncKey1, &QPushButton::clicked, this, &TfrmDeskBrand::btnLampSyncKey1Click);
    Bind(btnLampSyncKey0, &QPushButton::clicked, this, &TfrmDeskBrand::btnLampSyncKey0Click);
}

void TfrmDeskBrand::buildLampGroupTab()
{
    FormBuilder f(tsLampGroup, 1);
    // 128 lamps in 16 columns make 8 rows.
    sgLampZone = lampGrid(QStringLiteral("sgLampZone"), kLampZoneCount / kGridColumns, tsLampGroup);
    f.add(sgLampZone);
    initLamps(sgLampZone, FAryLampZone, kLampZoneCount);

    lblKeyLamps = f.label(QStringLiteral("lblKeyLamps"), QStringLiteral("1个灯控板所带通道数"));
    speKeyLamps = f.spin(QStringLiteral("speKeyLamps"), 1, 255, 2);
    lblLampZone = f.label(QStringLiteral("lblLampZone"), QStringLiteral("组号"));
    speLampZone = f.spin(QStringLiteral("speLampZone"), 0, 255, 0);
    speLampZone->setToolTip(QStringLiteral("从0开始，第0组控制1-128通道"));
    chkLampZoneAllOn = f.check(QStringLiteral("chkLampZoneAllOn"), QStringLiteral("全开"));
    btnLampSwitchZone = f.button(QStringLiteral("btnLampSwitchZone"), QStringLiteral("单组控制"));
    f.line({lblKeyLamps, speKeyLamps, lblLampZone, speLampZone, chkLampZoneAllOn, btnLampSwitchZone});

    lblLampSwitchZones = f.label(QStringLiteral("lblLampSwitchZones"), QStringLiteral("组数"));
    speLampSwitchZones = f.spin(QStringLiteral("speLampSwitchZones"), 1, 255, 2);
    btnLampSwitchZonesOn = f.button(QStringLiteral("btnLampSwitchZonesOn"), QStringLiteral("多组全开"));
    btnLampSwitchZonesOff = f.button(QStringLiteral("btnLampSwitchZonesOff"), QStringLiteral("多组全关"));
    f.line({lblLampSwitchZones, speLampSwitchZones, btnLampSwitchZonesOn, btnLampSwitchZonesOff});
    f.stretch();

    Bind(sgLampZone, &QTableWidget::cellClicked, this, &TfrmDeskBrand::sgLampZoneClick);
    Bind(chkLampZoneAllOn, &QCheckBox::toggled, this, &TfrmDeskBrand::chkLampZoneAllOnClick);
    Bind(btnLampSwitchZone, &QPushButton::clicked, this, &TfrmDeskBrand::btnLampSwitchZoneClick);
    Bind(btnLampSwitchZonesOn, &QPushButton::clicked, this, &TfrmDeskBrand::btnLampSwitchZonesOnClick);
    Bind(btnLampSwitchZonesOff, &QPushButton::clicked, this, &TfrmDeskBrand::btnLampSwitchZonesOffClick);
}

void TfrmDeskBrand::buildTimerTab()
{
    FormBuilder f(tsDeskTimer, 1);
    // The result of f.row is kept as the combo, so its label is fetched afterwards by object name;
    // findChild gives nullptr if no child has that name.
    cbbDeskTimeShowMode = f.row(QStringLiteral("lblDeskTimeShowMode"), QStringLiteral("显示模式"),
                                f.combo(QStringLiteral("cbbDeskTimeShowMode"),
                                        {QStringLiteral("0-LED和LCD同步显示"), QStringLiteral("1-仅LED显示"),
                                         QStringLiteral("2-仅LCD显示")},
                                        0));
    cbbDeskTimeShowFormat = f.row(QStringLiteral("lblDeskTimeShowFormat"), QStringLiteral("显示格式"),
                                  f.combo(QStringLiteral("cbbDeskTimeShowFormat"),
                                          {QStringLiteral("0-秒"), QStringLiteral("1-分：秒")}, 1));
    lblDeskTimeLimit = f.label(QStringLiteral("lblDeskTimeLimit"), QStringLiteral("计时限制"));
    // The default is 10, and the label beside it reads seconds.
    speDeskTimeLimit = f.spin(QStringLiteral("speDeskTimeLimit"), 0, 15359, 10);
    lblDeskTimeLimitUnit = f.label(QStringLiteral("lblDeskTimeLimitUnit"), QStringLiteral("秒"));
    f.line({lblDeskTimeLimit, speDeskTimeLimit, lblDeskTimeLimitUnit});
    lblDeskTimeShowMode = tsDeskTimer->findChild<QLabel *>(QStringLiteral("lblDeskTimeShowMode"));
    lblDeskTimeShowFormat = tsDeskTimer->findChild<QLabel *>(QStringLiteral("lblDeskTimeShowFormat"));

    btnDeskExitTime = f.button(QStringLiteral("btnDeskExitTime"), QStringLiteral("退出计时显示模式"));
    btnDeskTime = f.button(QStringLiteral("btnDeskTime"), QStringLiteral("开始正计时"));
    btnDeskCountdown = f.button(QStringLiteral("btnDeskCountdown"), QStringLiteral("开始倒计时"));
    btnDeskPauseTime = f.button(QStringLiteral("btnDeskPauseTime"), QStringLiteral("暂停当前计时"));
    btnDeskContinueTime = f.button(QStringLiteral("btnDeskContinueTime"), QStringLiteral("继续计时"));
    btnDeskShowTime = f.button(QStringLiteral("btnDeskShowTime"), QStringLiteral("静态显示"));
    btnDeskSetManualTime = f.button(QStringLiteral("btnDeskSetManualTime"), QStringLiteral("设置手动正计时"));
    btnDeskSetManualCountdown = f.button(QStringLiteral("btnDeskSetManualCountdown"), QStringLiteral("设置手动倒计时"));
    btnDeskForbitManualTime = f.button(QStringLiteral("btnDeskForbitManualTime"), QStringLiteral("不允许手动计时"));
    f.add(buttonRow(tsDeskTimer, {btnDeskExitTime, btnDeskTime, btnDeskCountdown, btnDeskPauseTime, btnDeskContinueTime}));
    f.add(buttonRow(tsDeskTimer, {btnDeskShowTime, btnDeskSetManualTime, btnDeskSetManualCountdown, btnDeskForbitManualTime}));
    f.stretch();

    Bind(btnDeskExitTime, &QPushButton::clicked, this, &TfrmDeskBrand::btnDeskExitTimeClick);
    Bind(btnDeskTime, &QPushButton::clicked, this, &TfrmDeskBrand::btnDeskTimeClick);
    Bind(btnDeskCountdown, &QPushButton::clicked, this, &TfrmDeskBrand::btnDeskCountdownClick);
    Bind(btnDeskPauseTime, &QPushButton::clicked, this, &TfrmDeskBrand::btnDeskPauseTimeClick);
    Bind(btnDeskContinueTime, &QPushButton::clicked, this, &TfrmDeskBrand::btnDeskContinueTimeClick);
    Bind(btnDeskShowTime, &QPushButton::clicked, this, &TfrmDeskBrand::btnDeskShowTimeClick);
    Bind(btnDeskSetManualTime, &QPushButton::clicked, this, &TfrmDeskBrand::btnDeskSetManualTimeClick);
    Bind(btnDeskSetManualCountdown, &QPushButton::clicked, this, &TfrmDeskBrand::btnDeskSetManualCountdownClick);
    Bind(btnDeskForbitManualTime, &QPushButton::clicked, this, &TfrmDeskBrand::btnDeskForbitManualTimeClick);
}

void TfrmDeskBrand::buildScoreTab()
{
    FormBuilder f(tsDeskScore, 1);
    cbbDeskScoreMode = f.row(QStringLiteral("lblDeskScoreMode"), QStringLiteral("计分模式"),
                             f.combo(QStringLiteral("cbbDeskScoreMode"),
                                     {QStringLiteral("0- 静态显示"), QStringLiteral("1- 闪烁显示，1秒闪3次左右，效果显著即可"),
                                      QStringLiteral("2-闪烁显示后静态显示，闪烁3次左右"),
                                      QStringLiteral("3-单独控制指示灯，数字参数无效，保留原有显示")},
                                     0));
    cbbDeskScoreShowMode = f.row(QStringLiteral("lblDeskScoreShowMode"), QStringLiteral("显示类型"),
                                 f.combo(QStringLiteral("cbbDeskScoreShowMode"),
                                         {QStringLiteral("0-LED和LCD同步显示，或指前后屏幕同步显示"),
                                          QStringLiteral("1-仅LED显示，或仅前屏幕显示"),
                                          QStringLiteral("2-仅LCD显示，或仅后屏幕显示")},
                                         0));
    cbbDeskScoreFlashLED = f.row(QStringLiteral("lblDeskScoreFlashLED"), QStringLiteral("指示灯闪烁效果"),
                                 f.combo(QStringLiteral("cbbDeskScoreFlashLED"), offOnItems(), 0));
    cbbDeskScoreLED1 = f.row(QStringLiteral("lblDeskScoreLED1"), QStringLiteral("绿灯"),
                             f.combo(QStringLiteral("cbbDeskScoreLED1"), offOnItems(), 0));
    cbbDeskScoreLED2 = f.row(QStringLiteral("lblDeskScoreLED2"), QStringLiteral("红灯"),
                             f.combo(QStringLiteral("cbbDeskScoreLED2"), offOnItems(), 1));
    edtDeskScore = f.row(QStringLiteral("lblDeskScore"), QStringLiteral("分值"),
                         f.edit(QStringLiteral("edtDeskScore"), QStringLiteral("9.78")));
    btnDeskSetScore = f.button(QStringLiteral("btnDeskSetScore"), QStringLiteral("显示计分"));
    f.add(buttonRow(tsDeskScore, {btnDeskSetScore}));
    f.stretch();
    // The same lookup for the six score labels: each field gets the child with the matching object
    // name.
    for (auto [label, name] : {std::pair{&lblDeskScoreMode, "lblDeskScoreMode"},
                               std::pair{&lblDeskScoreShowMode, "lblDeskScoreShowMode"},
                               std::pair{&lblDeskScoreFlashLED, "lblDeskScoreFlashLED"},
                               std::pair{&lblDeskScoreLED1, "lblDeskScoreLED1"},
                               std::pair{&lblDeskScoreLED2, "lblDeskScoreLED2"}, std::pair{&lblDeskScore, "lblDeskScore"}})
        *label = tsDeskScore->findChild<QLabel *>(QString::fromLatin1(name));

    Bind(btnDeskSetScore, &QPushButton::clicked, this, &TfrmDeskBrand::btnDeskSetScoreClick);
}

void TfrmDeskBrand::showEvent(QShowEvent *event)
{
    // The first tab is selected at every show, whatever tab was left open.
    pgcLamp->setCurrentIndex(0);
    QWidget::showEvent(event);
}

// ---------------------------------------------------------------- lamp grids

QColor TfrmDeskBrand::LampColor(bool on)
{
    // Lit lamps are painted dark red and unlit ones black; the white numbers from initLamps stay
    // readable on both.
    return on ? QColor(196, 0, 0) : QColor(Qt::black);
}

QString TfrmDeskBrand::LampStatusText(const QList<TLampEntry> &lamps)
{
    QString text;
    text.reserve(lamps.size());
    // One character per entry, in list order with lamp 1 first. With lamps 1 and 3 lit out of 32,
    // the text starts "101" and is 32 characters long; an empty list gives an empty string.
    for (const TLampEntry &lamp : lamps)
        text += lamp.On ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

void TfrmDeskBrand::initLamps(QTableWidget *grid, QList<TLampEntry> &lamps, int count)
{
    lamps.clear();
    lamps.reserve(count);
    for (int i = 0; i < count; ++i) {
        TLampEntry lamp;
        // Entries fill the grid row by row: i = 17 gives row 1, column 1 and number 18.
        lamp.Row = i / kGridColumns;
        lamp.Col = i % kGridColumns;
        lamp.Num = i + 1;
        auto *item = new QTableWidgetItem(QString::number(lamp.Num));
        item->setTextAlignment(Qt::AlignCenter);
        item->setForeground(QColor(Qt::white));
        // With only ItemIsEnabled, cells can be clicked but not selected or edited.
        item->setFlags(Qt::ItemIsEnabled);
        grid->setItem(lamp.Row, lamp.Col, item);
        lamps.append(lamp);
    }
    // Every lamp starts off and is painted black.
    setAllLamps(grid, lamps, false);
}

void TfrmDeskBrand::paintLamp(QTableWidget *grid, const TLampEntry &lamp)
{
    // A cell without an item is skipped.
    if (QTableWidgetItem *item = grid->item(lamp.Row, lamp.Col))
        item->setBackground(LampColor(lamp.On));
}

void TfrmDeskBrand::toggleLamp(QTableWidget *grid, QList<TLampEntry> &lamps, int row, int column)
{
    // A linear search by cell: only the first entry at that cell is flipped and repainted, and a
    // cell with no entry changes nothing.
    for (TLampEntry &lamp : lamps) {
        if (lamp.Row == row && lamp.Col == column) {
            lamp.On = !lamp.On;
            paintLamp(grid, lamp);
            return;
        }
    }
}

void TfrmDeskBrand::setAllLamps(QTableWidget *grid, QList<TLampEntry> &lamps, bool on)
{
    // Sets every flag, replacing any single toggles made by clicks.
    for (TLampEntry &lamp : lamps) {
        lamp.On = on;
        paintLamp(grid, lamp);
    }
}

void TfrmDeskBrand::sgLampClick(int row, int column)
{
    toggleLamp(sgLamp, FAryLamp, row, column);
}

void TfrmDeskBrand::sgLampZoneClick(int row, int column)
{
    toggleLamp(sgLampZone, FAryLampZone, row, column);
}

void TfrmDeskBrand::chkLampAllOnClick()
{
    // The box's new state is applied to all 32 lamps, so unchecking turns them all off.
    setAllLamps(sgLamp, FAryLamp, chkLampAllOn->isChecked());
}

void TfrmDeskBrand::chkLampZoneAllOnClick()
{
    setAllLamps(sgLampZone, FAryLampZone, chkLampZoneAllOn->isChecked());
}

void TfrmDeskBrand::chkAllDeskClick()
{
    speDeskID->setEnabled(!chkAllDesk->isChecked());
}

int TfrmDeskBrand::DeskKeyID() const
{
    // speDeskID's minimum is 1, so 0 only comes from chkAllDesk.
    return chkAllDesk->isChecked() ? 0 : speDeskID->typedValue();
}

sdk::DeskBrand *TfrmDeskBrand::deskBrand() const
{
    return frmMain ? frmMain->DeskBrand : nullptr;
}

// ---------------------------------------------------------------- lamp commands

void TfrmDeskBrand::btnLampGetConfigClick()
{
    // Without a main window, this and every other lamp, timing and score command is dropped
    // without notice.
    if (sdk::DeskBrand *d = deskBrand())
        d->LampGetConfig(DeskKeyID());
}

void TfrmDeskBrand::btnLampSetConfigClick()
{
    if (sdk::DeskBrand *d = deskBrand())
        d->LampSetConfig(DeskKeyID(), cbbLampShowMode->currentIndex(), 0, LampStatusText(FAryLamp));
}

void TfrmDeskBrand::btnLampSwitchConfigClick()
{
    if (sdk::DeskBrand *d = deskBrand())
        d->LampSwitchConfig(DeskKeyID());
}

void TfrmDeskBrand::btnLampSwitchClick()
{
    if (sdk::DeskBrand *d = deskBrand())
        d->LampSwitch(DeskKeyID(), cbbLampShowMode->currentIndex(), 0, LampStatusText(FAryLamp));
}

void TfrmDeskBrand::btnLampSyncKey1Click()
{
    // The second argument is 1 here and 0 in the btnLampSyncKey0 handler.
    if (sdk::DeskBrand *d = deskBrand())
        d->LampSyncKey(DeskKeyID(), 1);
}

void TfrmDeskBrand::btnLampSyncKey0Click()
{
    if (sdk::DeskBrand *d = deskBrand())
        d->LampSyncKey(DeskKeyID(), 0);
}

void TfrmDeskBrand::btnLampSwitchZoneClick()
{
    sdk::DeskBrand *d = deskBrand();
    if (!d)
        return;
    // Group commands carry no desk ID. The channel count, the group number and the 128-character
    // status of sgLampZone are sent five times in a row.
    for (int i = 0; i < kRepetitions; ++i)
        d->LampSwitchZone(speKeyLamps->typedValue(), speLampZone->typedValue(), LampStatusText(FAryLampZone));
}

void TfrmDeskBrand::sweepZones(QChar state)
{
    sdk::DeskBrand *d = deskBrand();
    if (!d)
        return;
    // 128 identical characters: every channel of a group on, or every one off.
    const QString status(kLampZoneCount, state);
    for (int pass = 0; pass < kRepetitions; ++pass) {
        // Both spin edits are read afresh in every pass.
        const int zones = speLampSwitchZones->typedValue();
        // Worked: with 2 groups, the groups go out as 0, 1, 0, 1, and so on, for 10 calls in all.
        for (int zone = 0; zone < zones; ++zone)
            d->LampSwitchZone(speKeyLamps->typedValue(), zone, status);
    }
}

void TfrmDeskBrand::btnLampSwitchZonesOnClick()
{
    sweepZones(QLatin1Char('1'));
}

void TfrmDeskBrand::btnLampSwitchZonesOffClick()
{
    sweepZones(QLatin1Char('0'));
}

// ---------------------------------------------------------------- timing and score

void TfrmDeskBrand::SetTime(int TimeMode)
{
    // The display settings go with every timing command, pause and exit included.
    if (sdk::DeskBrand *d = deskBrand())
        d->SetTime(DeskKeyID(), TimeMode, cbbDeskTimeShowMode->currentIndex(), cbbDeskTimeShowFormat->currentIndex(),
                   speDeskTimeLimit->typedValue());
}

// The nine handlers map to TimeMode 0 to 8 in this order, and SetTime passes that number on.
void TfrmDeskBrand::btnDeskExitTimeClick() { SetTime(0); }
void TfrmDeskBrand::btnDeskTimeClick() { SetTime(1); }
void TfrmDeskBrand::btnDeskCountdownClick() { SetTime(2); }
void TfrmDeskBrand::btnDeskPauseTimeClick() { SetTime(3); }
void TfrmDeskBrand::btnDeskContinueTimeClick() { SetTime(4); }
void TfrmDeskBrand::btnDeskShowTimeClick() { SetTime(5); }
void TfrmDeskBrand::btnDeskSetManualTimeClick() { SetTime(6); }
void TfrmDeskBrand::btnDeskSetManualCountdownClick() { SetTime(7); }
void TfrmDeskBrand::btnDeskForbitManualTimeClick() { SetTime(8); }

void TfrmDeskBrand::btnDeskSetScoreClick()
{
    sdk::DeskBrand *d = deskBrand();
    if (!d)
        return;
    // Green lamp first, red second: "01" with the defaults.
    const QString leds = QString::number(cbbDeskScoreLED1->currentIndex()) + QString::number(cbbDeskScoreLED2->currentIndex());
    // The score goes out as the text typed in edtDeskScore, without parsing; the default is
    // "9.78".
    d->SetScore(DeskKeyID(), cbbDeskScoreMode->currentIndex(), cbbDeskScoreShowMode->currentIndex(), edtDeskScore->text(),
                cbbDeskScoreFlashLED->currentIndex(), leds);
}
