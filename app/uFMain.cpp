/*
 * Creates and destroys the program's windows through global pointers, and builds the main window.
 * The SDK objects are named children of the main window, and an event tap and a trace model watch
 * them. A page control with nested page controls sits above a log list. The constructor ends with
 * FormCreate, which links every SDK object to baseConnection, configures the virtual hall,
 * restores saved settings, connects and runs named start-up handlers. The first show runs
 * FormShow, which applies the language and runs more handlers. Through IShell, the pages get
 * message lookup by key, a registry of handlers by name, change signals through notifier_, and
 * getters for shared controls. Log lines are prepended to the list and, while LogToFile is set,
 * written to a file named by the time.
 */
#include "app/uFMain.h"

#include "sdk/sim/VirtualBus.h"

#include "activities/uFKeypadResponse.h"
#include "app/Controls.h"
#include "app/IniFile.h"
#include "app/LogListModel.h"
#include "app/LogListView.h"
#include "app/PageTable.h"
#include "app/TMainStatusBar.h"
#include "app/TSdkEventTap.h"
#include "app/TSdkTraceModel.h"
#include "app/uFAbout.h"
#include "app/uLogFile.h"
#include "base/TConnectBasePage.h"
#include "download/TDownloadDispatcher.h"
#include "download/TDownloadReports.h"
#include "windows/uFDataCapture.h"
#include "windows/uFDataMonitor.h"
#include "windows/uFDeskBrand.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QHBoxLayout>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

// Set by CreateWindows and cleared by DestroyWindows. Other code checks them for null before use.
TfrmMain *frmMain = nullptr;
TfrmDataMonitor *frmDataMonitor = nullptr;
TfrmKeypadResponse *frmKeypadResponse = nullptr;
TfrmAbout *frmAbout = nullptr;
TfrmDeskBrand *frmDeskBrand = nullptr;
TfrmDataCapture *frmDataCapture = nullptr;

// The run-wide globals as a program start finds them.
static void ResetRunState()
{
    // Closes any open log file and turns file logging off. LoadSaveAdvancedMode turns it on again
    // when advanced mode is saved.
    delete LogFile;
    LogFile = nullptr;
    LogToFile = false;
}

void CreateWindows()
{
    // A path set before this call is kept.
    if (ExePath.isEmpty())
        SetExePath(QCoreApplication::applicationDirPath());
    ResetRunState();
    // The main window comes first: the two embedded windows below put themselves into its pages.
    frmMain = new TfrmMain;
    frmDataMonitor = new TfrmDataMonitor;
    frmKeypadResponse = new TfrmKeypadResponse;
    // The statistics window is handed to the main window as soon as it exists.
    frmMain->SetStatistics(frmKeypadResponse);
    frmAbout = new TfrmAbout;
    // These two put themselves into their pages of the main window.
    frmDeskBrand = new TfrmDeskBrand;
    frmDataCapture = new TfrmDataCapture;
    for (QWidget *window : std::initializer_list<QWidget *>{frmMain, frmDataMonitor, frmKeypadResponse, frmAbout})
        ShowCaptionAsIs(window);
}

void DestroyWindows()
{
    // Settings are saved while every window still exists. The destroyed_ flag then makes the call
    // from ~TfrmMain do nothing.
    if (frmMain)
        frmMain->FormDestroy();
    // The embedded windows may already have ended with their pages; their
    // destructors clear their globals.
    delete frmDataCapture;
    delete frmDeskBrand;
    // Each of these is nulled right after its delete, so code that runs during the later deletes
    // finds null rather than a deleted window.
    delete frmAbout;
    frmAbout = nullptr;
    delete frmKeypadResponse;
    frmKeypadResponse = nullptr;
    delete frmDataMonitor;
    frmDataMonitor = nullptr;
    delete frmMain;
    frmMain = nullptr;
    // A log file opened during the shutdown saves is closed here too.
    ResetRunState();
}

// ---------------------------------------------------------------- construction

TfrmMain::TfrmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tallyra SDK Test"));
    resize(1120, 760);
    // The SDK objects must exist before the tap scans the children below.
    createSdkObjects();
    // Before any page connects its handlers: the trace sees an event before
    // what the handlers do in answer to it.
    sdkTap_ = new TSdkEventTap(this);
    // qobject_cast picks out the SDK objects; children of any other type are passed over.
    for (QObject *o : children()) {
        if (auto *object = qobject_cast<sdk::SdkObject *>(o))
            sdkTap_->watch(object);
    }
    sdkTrace_ = new TSdkTraceModel(baseConnection, sdkTap_, this);
    buildForm();
    // Events lost to a full queue are told once, when the flood is over.
    connect(baseConnection, &sdk::BaseConnectionCore::EventsDropped, this, [this](qint64 count, bool atBaseStation) {
        ShowMsg(LangMsg(atBaseStation ? QStringLiteral("MsgBaseEventsDropped") : QStringLiteral("MsgEventsDropped"))
                    .arg(count));
    });
    // FormCreate runs only after buildForm, because it works on the controls and pages.
    Guarded([this]() { FormCreate(); });
}

TfrmMain::~TfrmMain()
{
    // Also reached after DestroyWindows has called FormDestroy; the flag prevents a second save.
    FormDestroy();
}

void TfrmMain::createSdkObjects()
{
    // Parenting makes each object die with the window and appear in children(). The object name
    // makes it findable by name.
    auto make = [this](auto *object, const char *name) {
        object->setParent(this);
        object->setObjectName(QString::fromLatin1(name));
        return object;
    };
    baseConnection = make(new sdk::BaseConnection, "baseConnection");
    baseManage = make(new sdk::BaseManage, "baseManage");
    keypadManage = make(new sdk::KeypadManage, "keypadManage");
    signIn = make(new sdk::SignIn, "signIn");
    choices = make(new sdk::Choices, "choices");
    trueFalse = make(new sdk::TrueFalse, "trueFalse");
    sequence = make(new sdk::Sequence, "sequence");
    Number = make(new sdk::Number, "Number");
    rushAnswer = make(new sdk::RushAnswer, "rushAnswer");
    hardwareMonitor = make(new sdk::HardwareMonitor, "hardwareMonitor");
    hardwareTest = make(new sdk::HardwareTest, "hardwareTest");
    Cloze = make(new sdk::Cloze, "Cloze");
    SelfExercise = make(new sdk::SelfExercise, "SelfExercise");
    Score = make(new sdk::Score, "Score");
    Homework = make(new sdk::Homework, "Homework");
    Examination = make(new sdk::Examination, "Examination");
    Request = make(new sdk::Request, "Request");
    Evaluation = make(new sdk::Evaluation, "Evaluation");
    Message = make(new sdk::Message, "Message");
    Vote = make(new sdk::Vote, "Vote");
    WordStock = make(new sdk::WordStock, "WordStock");
    BatchEvaluation = make(new sdk::BatchEvaluation, "BatchEvaluation");
    BatchVote = make(new sdk::BatchVote, "BatchVote");
    BatchScore = make(new sdk::BatchScore, "BatchScore");
    MultipleAssess = make(new sdk::MultipleAssess, "MultipleAssess");
    Election = make(new sdk::Election, "Election");
    ScoreRuleExplain = make(new sdk::ScoreRuleExplain, "ScoreRuleExplain");
    EvaluationRuleExplain = make(new sdk::EvaluationRuleExplain, "EvaluationRuleExplain");
    FileDownload = make(new sdk::FileDownload, "FileDownload");
    AvoidItemsDownload = make(new sdk::AvoidItemsDownload, "AvoidItemsDownload");
    DeskBrand = make(new sdk::DeskBrand, "DeskBrand");
    DataCapture = make(new sdk::DataCapture, "DataCapture");
}

static QWidget *panel(const QString &name, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

// A spec without a create function gets an empty page. Tabs are added in list order, so the fixed
// tab indices used with setTabVisible follow the order of each page list.
static void addPages(QTabWidget *tabs, const QList<PageSpec> &pages, IShell &shell)
{
    for (const PageSpec &spec : pages) {
        QWidget *page = spec.create ? spec.create(shell, tabs) : new QWidget(tabs);
        page->setObjectName(spec.name);
        tabs->addTab(page, spec.caption);
    }
}

void TfrmMain::buildForm()
{
    auto *central = panel(QStringLiteral("pnlMain"), this);
    setCentralWidget(central);
    auto *v = new QVBoxLayout(central);
    v->setContentsMargins(4, 4, 4, 4);

    // Page control with the protocol, language and about controls at the right of its tab row.
    pgcMain = new QTabWidget(central);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    auto *corner = panel(QStringLiteral("pnlTopRight"), pgcMain);
    auto *ch = new QHBoxLayout(corner);
    ch->setContentsMargins(4, 0, 4, 0);
    pnlProtocolType = panel(QStringLiteral("pnlProtocolType"), corner);
    auto *ph = new QHBoxLayout(pnlProtocolType);
    ph->setContentsMargins(0, 0, 0, 0);
    auto *lblProtocolType = new QLabel(QStringLiteral("通讯协议"), pnlProtocolType);
    lblProtocolType->setObjectName(QStringLiteral("lblProtocolType"));
    cbbProtocolType = new TComboBox(pnlProtocolType);
    cbbProtocolType->setObjectName(QStringLiteral("cbbProtocolType"));
    cbbProtocolType->addItems({QStringLiteral("ARS"), QStringLiteral("CRS"), QStringLiteral("EVS"),
                               QStringLiteral("General"), QStringLiteral("CRS2")});
    // The item index is used directly as baseConnection's ProtocolType. Index 3 is the default,
    // and index 4 is the one cbbProtocolTypeChange treats as CRS2.
    cbbProtocolType->setCurrentIndex(3);
    ph->addWidget(lblProtocolType);
    ph->addWidget(cbbProtocolType);
    cbbSelectLanguage = new TComboBox(corner);
    cbbSelectLanguage->setObjectName(QStringLiteral("cbbSelectLanguage"));
    // Item 0 is the one TLanguage selects for a pack named exactly "Chinese.ini"; item 1 is
    // selected for any other pack.
    cbbSelectLanguage->addItems({QStringLiteral("简体中文"), QStringLiteral("English")});
    cbbSelectLanguage->setCurrentIndex(0);
    btnAbout = new QPushButton(QStringLiteral("关于"), corner);
    btnAbout->setObjectName(QStringLiteral("btnAbout"));
    btnFindPage = new QPushButton(QStringLiteral("查找页面"), corner);
    btnFindPage->setObjectName(QStringLiteral("btnFindPage"));
    ch->addWidget(pnlProtocolType);
    ch->addWidget(btnFindPage);
    ch->addWidget(cbbSelectLanguage);
    ch->addWidget(btnAbout);
    pgcMain->setCornerWidget(corner, Qt::TopRightCorner);

    // Both members point to the same page: one as a plain page widget, the other typed for its
    // connection controls.
    tsConnectBase = connectPage = new TConnectBasePage(*this, pgcMain);
    tsConnectBase->setObjectName(QStringLiteral("tsConnectBase"));
    tsAppDemo = panel(QStringLiteral("tsAppDemo"), pgcMain);
    tsBaseManage = panel(QStringLiteral("tsBaseManage"), pgcMain);
    tsKeypadManage = panel(QStringLiteral("tsKeypadManage"), pgcMain);
    pgcMain->addTab(tsConnectBase, QStringLiteral("基础连接"));
    pgcMain->addTab(tsAppDemo, QStringLiteral("应用业务"));
    pgcMain->addTab(tsBaseManage, QStringLiteral("基站管理"));
    pgcMain->addTab(tsKeypadManage, QStringLiteral("键盘管理"));
    buildAppDemo(tsAppDemo);
    buildBaseManage(tsBaseManage);
    buildKeypadManage(tsKeypadManage);

    // Pages above, log below, the split the operator's; dragged to the top,
    // the pages fold away and the log has the whole window.
    splMain = new QSplitter(Qt::Vertical, central);
    splMain->setObjectName(QStringLiteral("splMain"));
    splMain->setChildrenCollapsible(true);
    // The log pane has no parent until the splitter adopts it.
    auto *logPane = panel(QStringLiteral("pnlLog"), nullptr); // added below, after the pages
    auto *lv = new QVBoxLayout(logPane);
    lv->setContentsMargins(0, 0, 0, 0);
    splMain->addWidget(pgcMain);
    splMain->addWidget(logPane);
    // Only the page control can be collapsed; the log pane always keeps its minimum.
    splMain->setCollapsible(1, false);
    // Space gained on resize goes 3 parts to the pages and 2 to the log.
    splMain->setStretchFactor(0, 3);
    splMain->setStretchFactor(1, 2);
    v->addWidget(splMain, 1);

    pnlCenter = panel(QStringLiteral("pnlCenter"), logPane);
    auto *ch2 = new QHBoxLayout(pnlCenter);
    ch2->setContentsMargins(0, 0, 0, 0);
    chkMonitor = new QCheckBox(QStringLiteral("监视数据"), pnlCenter);
    chkMonitor->setObjectName(QStringLiteral("chkMonitor"));
    btnClear = new QPushButton(QStringLiteral("清除数据"), pnlCenter);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    chkFreeScanBase = new QCheckBox(QStringLiteral("空闲时读取数据"), pnlCenter);
    chkFreeScanBase->setObjectName(QStringLiteral("chkFreeScanBase"));
    // Both stay hidden until LoadSaveAdvancedMode finds advanced mode on.
    chkMonitor->setVisible(false);
    chkFreeScanBase->setVisible(false);
    btnSdkTrace = new QPushButton(QStringLiteral("SDK调用跟踪"), pnlCenter);
    btnSdkTrace->setObjectName(QStringLiteral("btnSdkTrace"));
    btnSdkTrace->setCheckable(true);
    ch2->addWidget(chkMonitor);
    ch2->addWidget(btnClear);
    ch2->addWidget(chkFreeScanBase);
    ch2->addWidget(btnSdkTrace);
    ch2->addStretch(1);
    lv->addWidget(pnlCenter);

    stateModel_ = new LogListModel(this);
    lbState = new LogListView(logPane);
    lbState->setObjectName(QStringLiteral("lbState"));
    lbState->setModel(stateModel_);
    lv->addWidget(lbState, 1);
    buildOperatorView();

    Bind(chkMonitor, &QCheckBox::toggled, this, &TfrmMain::chkMonitorClick);
    Bind(btnClear, &QPushButton::clicked, this, &TfrmMain::btnClearClick);
    Bind(chkFreeScanBase, &QCheckBox::toggled, this, &TfrmMain::chkFreeScanBaseClick);
    Bind(lbState, &LogListView::doubleClicked, this, &TfrmMain::lbStateDblClick);
    Bind(cbbProtocolType, &QComboBox::activated, this, &TfrmMain::cbbProtocolTypeChange);
    Bind(cbbSelectLanguage, &QComboBox::activated, this, &TfrmMain::cbbSelectLanguageChange);
    Bind(btnAbout, &QPushButton::clicked, this, &TfrmMain::btnAboutClick);
    Bind(chkUseKeySN, &QCheckBox::toggled, this, &TfrmMain::chkUseKeySNClick);
    // Registered names let pages and start-up code run these handlers through RunHandler.
    RegisterHandler(QStringLiteral("chkUseKeySNClick"), [this]() { chkUseKeySNClick(); });
    RegisterHandler(QStringLiteral("btnClearClick"), [this]() { btnClearClick(); });
    RegisterHandler(QStringLiteral("cbbProtocolTypeChange"), [this]() { cbbProtocolTypeChange(); });
}

void TfrmMain::buildAppDemo(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(2, 2, 2, 2);

    RzPanel1 = panel(QStringLiteral("RzPanel1"), page);
    auto *top = new QHBoxLayout(RzPanel1);
    top->setContentsMargins(0, 0, 0, 0);
    auto *lblDownloadKeyIds = new QLabel(QStringLiteral("下载键盘"), RzPanel1);
    lblDownloadKeyIds->setObjectName(QStringLiteral("lblDownloadKeyIds"));
    edtDownloadKeyIds = new QLineEdit(QStringLiteral("1-3"), RzPanel1);
    edtDownloadKeyIds->setObjectName(QStringLiteral("edtDownloadKeyIds"));
    auto *lblShowResultKeyID = new QLabel(QStringLiteral("显示结果键盘"), RzPanel1);
    lblShowResultKeyID->setObjectName(QStringLiteral("lblShowResultKeyID"));
    speShowResultKeyID = new TSpinEdit(RzPanel1);
    speShowResultKeyID->setObjectName(QStringLiteral("speShowResultKeyID"));
    // The keypad number ranges from 0 to 65535.
    speShowResultKeyID->setRange(0, 65535);
    speShowResultKeyID->setValue(0);
    chkUseKeySN = new QCheckBox(QStringLiteral("启用键盘SN"), RzPanel1);
    chkUseKeySN->setObjectName(QStringLiteral("chkUseKeySN"));
    top->addWidget(lblDownloadKeyIds);
    top->addWidget(edtDownloadKeyIds, 1);
    top->addWidget(lblShowResultKeyID);
    top->addWidget(speShowResultKeyID);
    top->addWidget(chkUseKeySN);
    top->addStretch(1);
    v->addWidget(RzPanel1);

    pgcAppDemo = new QTabWidget(page);
    pgcAppDemo->setObjectName(QStringLiteral("pgcAppDemo"));
    pgcAppDemo->setUsesScrollButtons(true);
    addPages(pgcAppDemo, AppDemoPages(), *this);
    pgcAppDemo->setTabVisible(17, false); // tsEvaluation: built, never offered
    // Connected only now that the window is built.
    Bind(pgcAppDemo, &QTabWidget::currentChanged, this, &TfrmMain::pgcAppDemoChange);
    v->addWidget(pgcAppDemo, 1);

    pnlAppTop = panel(QStringLiteral("pnlAppTop"), page);
    auto *bar = new QHBoxLayout(pnlAppTop);
    bar->setContentsMargins(0, 0, 0, 0);
    auto *lblStartMode = new QLabel(QStringLiteral("启动模式"), pnlAppTop);
    lblStartMode->setObjectName(QStringLiteral("lblStartMode"));
    cbbStartMode = new TComboBox(pnlAppTop);
    cbbStartMode->setObjectName(QStringLiteral("cbbStartMode"));
    cbbStartMode->addItems({QStringLiteral("继续"), QStringLiteral("清空重新开始"), QStringLiteral("重新提交并继续开始")});
    // The start mode index is what StartMode() returns; index 1 is the default.
    cbbStartMode->setCurrentIndex(1);
    btnStart = new QPushButton(QStringLiteral("开始"), pnlAppTop);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnStop = new QPushButton(QStringLiteral("停止"), pnlAppTop);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    lblDemoMode = new QLabel(QStringLiteral("演示模式已关闭"), pnlAppTop);
    lblDemoMode->setObjectName(QStringLiteral("lblDemoMode"));
    bar->addWidget(lblStartMode);
    bar->addWidget(cbbStartMode);
    bar->addWidget(btnStart);
    bar->addWidget(btnStop);
    btnCountData = new QPushButton(QStringLiteral("统计数据"), pnlAppTop);
    btnCountData->setObjectName(QStringLiteral("btnCountData"));
    bar->addWidget(btnCountData);
    bar->addSpacing(20);
    bar->addWidget(lblDemoMode);
    // The runtimeText property keeps TranslatableEntries from listing this label, so a language
    // switch leaves the state text set by ShowDemoState alone.
    lblDemoMode->setProperty("runtimeText", true);
    bar->addStretch(1);
    v->addWidget(pnlAppTop);

    pnlDownload = panel(QStringLiteral("pnlDownload"), page);
    v->addWidget(pnlDownload);
    buildDownloadPanel();

    Bind(btnStart, &QPushButton::clicked, this, &TfrmMain::btnStartClick);
    Bind(btnStop, &QPushButton::clicked, this, &TfrmMain::btnStopClick);
    Bind(btnCountData, &QPushButton::clicked, this, &TfrmMain::btnCountDataClick);
    RegisterHandler(QStringLiteral("pgcAppDemoChange"), [this]() { pgcAppDemoChange(); });
    // The current app page is read when the handler runs, not when it is registered.
    RegisterHandler(QStringLiteral("FillSelectFileItems"),
                    [this]() { FillSelectFileItems(GetAppType(pgcAppDemo->currentIndex())); });
    // Built after every page: they find the download controls of the pages by name.
    downloadDispatcher = new TDownloadDispatcher(*this);
    downloadReports = new TDownloadReports(*this, pnlDownload);
}

void TfrmMain::buildDownloadPanel()
{
    auto *h = new QHBoxLayout(pnlDownload);
    h->setContentsMargins(0, 0, 0, 0);
    cbbSelectFile = new TComboBox(pnlDownload);
    cbbSelectFile->setObjectName(QStringLiteral("cbbSelectFile"));
    cbbSelectFile->setEnabled(false);
    cbbSelectFile->setMinimumContentsLength(16);
    // A path field with a browse action at its trailing edge.
    btnDownloadFile = new QLineEdit(pnlDownload);
    btnDownloadFile->setObjectName(QStringLiteral("btnDownloadFile"));
    QAction *browse = btnDownloadFile->addAction(style()->standardIcon(QStyle::SP_DialogOpenButton), QLineEdit::TrailingPosition);
    browse->setObjectName(QStringLiteral("actBrowseDownloadFile"));
    browse->setToolTip(QStringLiteral("..."));
    // The handler is looked up only when the action fires, so a page may register it after this
    // panel exists. An unregistered name only logs a warning.
    connect(browse, &QAction::triggered, this, [this]() { Guarded([this]() { RunHandler(QStringLiteral("btnDownloadFileButtonClick")); }); });
    btnStopDownload = new QPushButton(QStringLiteral("停止下载"), pnlDownload);
    btnStopDownload->setObjectName(QStringLiteral("btnStopDownload"));
    btnStartDownload = new QPushButton(QStringLiteral("开始下载"), pnlDownload);
    btnStartDownload->setObjectName(QStringLiteral("btnStartDownload"));
    h->addWidget(cbbSelectFile);
    h->addWidget(btnDownloadFile, 1);
    h->addWidget(btnStopDownload);
    h->addWidget(btnStartDownload);
}

void TfrmMain::buildBaseManage(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(2, 2, 2, 2);
    pnlBaseTop = panel(QStringLiteral("pnlBaseTop"), page);
    auto *h = new QHBoxLayout(pnlBaseTop);
    h->setContentsMargins(0, 0, 0, 0);
    auto *lblBaseID = new QLabel(QStringLiteral("基站编号"), pnlBaseTop);
    lblBaseID->setObjectName(QStringLiteral("lblBaseID"));
    speBaseID = new TSpinEdit(pnlBaseTop);
    speBaseID->setObjectName(QStringLiteral("speBaseID"));
    // Base station numbers range from 1 to 32.
    speBaseID->setRange(1, 32);
    speBaseID->setValue(1);
    h->addWidget(lblBaseID);
    h->addWidget(speBaseID);
    h->addStretch(1);
    v->addWidget(pnlBaseTop);
    pgcBaseManager = new QTabWidget(page);
    pgcBaseManager->setObjectName(QStringLiteral("pgcBaseManager"));
    pgcBaseManager->setUsesScrollButtons(true);
    addPages(pgcBaseManager, BaseManagerPages(), *this);
    pgcBaseManager->setTabVisible(8, false); // tsBaseEVM: advanced mode only
    pgcBaseManager->setTabVisible(9, false); // tsBaseCRS2: protocol CRS2 only
    v->addWidget(pgcBaseManager, 1);
}

void TfrmMain::buildKeypadManage(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(2, 2, 2, 2);
    auto *top = panel(QStringLiteral("pnlKeypadTop"), page);
    auto *h = new QHBoxLayout(top);
    h->setContentsMargins(0, 0, 0, 0);
    auto *lblKeypadID = new QLabel(QStringLiteral("键盘编号"), top);
    lblKeypadID->setObjectName(QStringLiteral("lblKeypadID"));
    speKeypadID = new TSpinEdit(top);
    speKeypadID->setObjectName(QStringLiteral("speKeypadID"));
    speKeypadID->setRange(0, 65535);
    speKeypadID->setValue(1);
    h->addWidget(lblKeypadID);
    h->addWidget(speKeypadID);
    h->addStretch(1);
    v->addWidget(top);
    pgcKey = new QTabWidget(page);
    pgcKey->setObjectName(QStringLiteral("pgcKey"));
    addPages(pgcKey, KeyPages(), *this);
    v->addWidget(pgcKey, 1);
}

// ---------------------------------------------------------------- start-up and shut-down

void TfrmMain::placeWindow()
{
    // A window that is not yet shown may have no screen, so the primary screen is used. With no
    // screen at all, the window keeps its size.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // On a 1920 x 1080 screen the height becomes 1050 and the window stands at x = (1920 - 1120) /
    // 2 = 400, y = 0. The height is never below 200.
    const int height = std::max(200, area.height() - 30);
    resize(width(), height);
    move((area.width() - width()) / 2, 0);
}

void TfrmMain::FormCreate()
{
    // This value is replaced once LoadSaveConnectSettings runs cbbProtocolTypeChange.
    baseConnection->ProtocolType = 1;
    // Every linked object gets its connection before any page handler can call it.
    for (sdk::LinkedObject *o : std::initializer_list<sdk::LinkedObject *>{
             baseManage, keypadManage, signIn, choices, trueFalse, sequence, Number, rushAnswer,
             hardwareMonitor, hardwareTest, Cloze, SelfExercise, Score, Homework, Examination, Request,
             Evaluation, Message, Vote, WordStock, BatchEvaluation, BatchVote, BatchScore, MultipleAssess,
             Election, ScoreRuleExplain, EvaluationRuleExplain, FileDownload, AvoidItemsDownload,
             DeskBrand, DataCapture})
        o->BaseConnection = baseConnection;
    placeWindow();
    LoadSaveViewState(false);
    // The toggled binding passes this to baseConnection's FreeScanBase.
    chkFreeScanBase->setChecked(true);
    pgcMain->setCurrentIndex(0);
    pgcMain->setCurrentIndex(1);
    // The alternative controls share their layout cells: nothing to move.
    pgcBaseManager->setCurrentIndex(0);
    pgcKey->setCurrentIndex(0);
    connectPage->FillDelaysFromSdk();
    // The virtual hall is configured before the saved connection is loaded and the connect click
    // runs.
    ConfigureVirtualHall();
    LoadSaveConnectSettings(false);
    connectPage->cbbConnectTypeChange();
    connectPage->cbbCRS2SetServerNetStatusChange();
    // The connect click runs last, after the type, ID and IP fields hold their saved values.
    connectPage->btnConnectBaseClick();
    // Each name passed here must appear in StartupHandlerNames.
    runStartupHandler(QStringLiteral("FormCreate.DownloadFolder"));
    runStartupHandler(QStringLiteral("cbbMulAssessDisplayFormatChange"));
    runStartupHandler(QStringLiteral("cbbElectionLessModeChange"));
    runStartupHandler(QStringLiteral("cbbAnalogModelChange"));
}

void TfrmMain::ConfigureVirtualHall()
{
    // The in-process base stations and keypads: System.ini [VirtualHall]
    // (Bases, Keypads, Seed, Speed); a bad value keeps its default and says so.
    const IniFile ini(ExePath + QStringLiteral("System.ini"));
    const QString section = QStringLiteral("VirtualHall");
    QStringList problems;
    const sdk::sim::HallConfig config =
        sdk::sim::HallConfig::parse(ini.readString(section, QStringLiteral("Bases")), ini.readString(section, QStringLiteral("Keypads")),
                                    ini.readString(section, QStringLiteral("Seed")), ini.readString(section, QStringLiteral("Speed")),
                                    &problems);
    // Any problems are kept in hallProblems_ because the pack's message texts are not loaded yet.
    baseConnection->simulation()->configure(config);
    hallProblems_ = problems; // told once the language pack is loaded (FormShow)
}

void TfrmMain::ShowHallProblems()
{
    // The list is cleared once shown, so it is reported at most once.
    if (hallProblems_.isEmpty())
        return;
    QString head = LangMsg(QStringLiteral("MsgVirtualHallSetting"));
    // A pack without MsgVirtualHallSetting still gets a heading.
    if (head.isEmpty())
        head = QStringLiteral("System.ini [VirtualHall] has a setting the virtual base stations cannot use; its default is used instead:");
    const QString text = head + QLatin1Char('\n') + hallProblems_.join(QLatin1Char('\n'));
    hallProblems_.clear();
    ShowMessage(text);
}

void TfrmMain::FormShow()
{
    // The language is applied first, so the hall report and the handlers below use the pack's
    // texts.
    SetLanguage();
    ShowHallProblems();
    runStartupHandler(QStringLiteral("cbbScoreModeChange"));
    runStartupHandler(QStringLiteral("cbbMatchModeChange"));
    runStartupHandler(QStringLiteral("cbbHWSubmitModeChange"));
    // App page 0 is made current before advanced mode is loaded and pgcAppDemoChange runs.
    pgcAppDemo->setCurrentIndex(0);
    LoadSaveAdvancedMode(false);
    runStartupHandler(QStringLiteral("pgcAppDemoChange"));
    runStartupHandler(QStringLiteral("FormShow.EVMCommand"));
    runStartupHandler(QStringLiteral("cbbExamModeChange"));
}

const QStringList &TfrmMain::StartupHandlerNames()
{
    // Built once, in the order of the calls in FormCreate and then FormShow.
    static const QStringList names = {
        QStringLiteral("FormCreate.DownloadFolder"), QStringLiteral("cbbMulAssessDisplayFormatChange"),
        QStringLiteral("cbbElectionLessModeChange"), QStringLiteral("cbbAnalogModelChange"),
        QStringLiteral("cbbScoreModeChange"),        QStringLiteral("cbbMatchModeChange"),
        QStringLiteral("cbbHWSubmitModeChange"),     QStringLiteral("pgcAppDemoChange"),
        QStringLiteral("FormShow.EVMCommand"),       QStringLiteral("cbbExamModeChange")};
    return names;
}

void TfrmMain::runStartupHandler(const QString &name)
{
    // Every hook is listed in one place; a name missing from the list is as
    // much a fault as a hook nobody registered (RunHandler warns about that).
    if (!StartupHandlerNames().contains(name))
        qWarning().noquote() << "Start-up handler not in the start-up list:" << name;
    // An unlisted name is still run; it only adds a warning.
    RunHandler(name);
}

void TfrmMain::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    // The log file is closed before the settings are written.
    Guarded([this]() {
        delete LogFile;
        LogFile = nullptr;
        LoadSaveConnectSettings(true);
        LoadSaveViewState(true);
    });
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Unlike the About window, the main window runs FormShow only on its first show.
    if (!shown_) {
        shown_ = true;
        Guarded([this]() { FormShow(); });
    }
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program even while other top-level windows are open.
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        QCoreApplication::quit();
}

void TfrmMain::LoadSaveConnectSettings(bool Save)
{
    IniFile ini(SystemIniPath.Path);
    const QString c = QStringLiteral("Connect");
    if (Save) {
        // The key names, including DeviceEencoding, must match the reads below, or saved values
        // are lost.
        ini.writeInteger(c, QStringLiteral("Type"), connectPage->cbbConnectType->currentIndex());
        ini.writeString(c, QStringLiteral("BaseID"), connectPage->edtBaseId->text());
        ini.writeString(c, QStringLiteral("BaseIP"), connectPage->edtBaseIP->text());
        ini.writeInteger(c, QStringLiteral("ProtocolType"), cbbProtocolType->currentIndex());
        ini.writeInteger(c, QStringLiteral("DeviceEencoding"), connectPage->cbbDeviceEencoding->currentIndex());
        ini.writeBool(c, QStringLiteral("UseKeySN"), chkUseKeySN->isChecked());
        QString error;
        if (!ini.save(&error))
            ShowMessage(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(SystemIniPath.Path), error));
        return;
    }
    // A saved index outside the list clears the selection rather than clamping: a stored 7 with 5
    // protocols gives -1.
    auto select = [](QComboBox *box, int index) {
        box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
    };
    select(cbbProtocolType, ini.readInteger(c, QStringLiteral("ProtocolType"), 0));
    // activated fires only on user interaction, so the change handlers are called directly after
    // each programmatic selection.
    cbbProtocolTypeChange();
    select(connectPage->cbbDeviceEencoding, ini.readInteger(c, QStringLiteral("DeviceEencoding"), 0));
    connectPage->cbbDeviceEencodingChange();
    // Only a saved 1 selects connection type 1; every other value selects 0.
    connectPage->cbbConnectType->setCurrentIndex(ini.readInteger(c, QStringLiteral("Type"), 0) == 1 ? 1 : 0);
    connectPage->edtBaseId->setText(ini.readString(c, QStringLiteral("BaseID"), QStringLiteral("1")));
    connectPage->edtBaseIP->setText(ini.readString(c, QStringLiteral("BaseIP"), QStringLiteral("200.200.100.251")));
    {
        // The handler runs once below, also when the state did not change.
        const QSignalBlocker block(chkUseKeySN);
        chkUseKeySN->setChecked(ini.readBool(c, QStringLiteral("UseKeySN"), false));
    }
    chkUseKeySNClick();
}

void TfrmMain::LoadSaveAdvancedMode(bool Save)
{
    if (Save) {
        IniFile ini(SystemIniPath.Path);
        // Advanced mode is stored as the monitor check box's state under Main/ItemID.
        ini.writeBool(QStringLiteral("Main"), QStringLiteral("ItemID"), chkMonitor->isChecked());
        QString error;
        if (!ini.save(&error))
            ShowMessage(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(SystemIniPath.Path), error));
        return;
    }
    // Advanced mode turns on file logging and shows the monitor controls, the delay group and tab
    // 8. If the check state changes, chkMonitorClick runs through its binding and saves the value
    // back.
    const bool advanced = IniFile(SystemIniPath.Path).readBool(QStringLiteral("Main"), QStringLiteral("ItemID"), false);
    LogToFile = advanced;
    chkMonitor->setVisible(advanced);
    chkMonitor->setChecked(advanced);
    chkFreeScanBase->setVisible(advanced);
    connectPage->gbDelay->setVisible(advanced);
    pgcBaseManager->setTabVisible(8, advanced);
}

void TfrmMain::chkUseKeySNClick()
{
    // Pages that follow the keypad-SN switch listen to this signal.
    emit notifier_.keypadSerialSwitched(chkUseKeySN->isChecked());
}

// ---------------------------------------------------------------- message log

QString TfrmMain::TimeText() const
{
    return NowTimeText();
}

void TfrmMain::ShowMsg(const QString &Msg)
{
    WriteLog(QString(), Msg);
    // Without monitoring, a list past 2000 lines is emptied before the new line is added; with
    // monitoring on, it keeps growing. At 2001 lines the next message leaves one line.
    if (!chkMonitor->isChecked() && stateModel_->count() > 2000)
        stateModel_->clear();
    // The newest line goes to the top, prefixed with the time.
    stateModel_->prepend(TimeText() + QLatin1Char(' ') + Msg);
}

void TfrmMain::StartNewLogFile()
{
    if (!LogToFile)
        return;
    delete LogFile;
    LogFile = nullptr;
    // The name records the time down to milliseconds, with dots in the time because colons are not
    // valid in Windows file names.
    const QString name = QStringLiteral("RecordData/") + Now().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss.zzz"))
                         + QStringLiteral(".log");
    LogFile = new TLogFile(name);
    // A newly created file opens with a "Create" line.
    if (!LogFile->FileExist())
        WriteLog(QStringLiteral("Create"), QString());
}

void TfrmMain::WriteLog(const QString &Description, const QString &Text)
{
    if (!LogToFile)
        return;
    // The file is opened lazily, with the first line written after logging is switched on.
    if (!LogFile)
        StartNewLogFile();
    if (!LogFile)
        return;
    QString error;
    if (LogFile->WriteErrLog(Description, Text, &error)) {
        // A successful write re-arms the failure report.
        logFailureReported_ = false;
        return;
    }
    // The line still reaches the list; the operator hears of the failure once
    // until a later line has been written again.
    reportLogFailure(error);
}

void TfrmMain::reportLogFailure(const QString &reason)
{
    if (logFailureReported_)
        return;
    logFailureReported_ = true;
    QString text = LangMsg(QStringLiteral("MsgLogFileError"));
    if (text.isEmpty())
        text = QStringLiteral("The log file cannot be written:");
    ShowMessage(text + QLatin1Char(' ') + reason);
}

void TfrmMain::ApplyMonitorState(bool on)
{
    // Data watching, the debug log and the error log are switched together.
    baseConnection->WatchData = on;
    baseConnection->WriteDebugLog = on;
    baseConnection->IsWriteErrorLog = on;
}

void TfrmMain::chkMonitorClick()
{
    const bool on = chkMonitor->isChecked();
    ApplyMonitorState(on);
    if (on) {
        if (frmDataMonitor)
            frmDataMonitor->show();
        // The main window moves to the left edge and keeps its vertical position.
        move(0, y());
    } else if (frmDataMonitor) {
        frmDataMonitor->hide();
    }
    // Each change is saved at once.
    LoadSaveAdvancedMode(true);
}

void TfrmMain::btnClearClick()
{
    stateModel_->clear();
    if (frmDataMonitor)
        frmDataMonitor->Clear();
    // Pages clear their own data on this signal.
    emit notifier_.clearRequested();
}

void TfrmMain::lbStateDblClick()
{
    const QString line = lbState->currentLine();
    if (line.isEmpty() || !lbState->currentIndex().isValid())
        return;
    // The line is copied only into a visible data monitor.
    if (frmDataMonitor && frmDataMonitor->isVisible())
        frmDataMonitor->edtSignleData->setText(line);
}

void TfrmMain::chkFreeScanBaseClick()
{
    baseConnection->FreeScanBase = chkFreeScanBase->isChecked();
}

void TfrmMain::cbbProtocolTypeChange()
{
    const int index = cbbProtocolType->currentIndex();
    baseConnection->ProtocolType = index;
    const bool crs2 = index == 4;
    emit notifier_.protocolChanged(index, crs2);
    // The handler registered as cbbMatchModeChange reruns after every protocol change.
    RunHandler(QStringLiteral("cbbMatchModeChange"));
    // Base tab 9 is shown only for protocol index 4.
    pgcBaseManager->setTabVisible(9, crs2);
}

void TfrmMain::ShowDemoState(bool on)
{
    // The state text comes from the pack and is red while demo mode is on.
    lblDemoMode->setText(LangMsg(on ? QStringLiteral("MsgBaseDemoOpen") : QStringLiteral("MsgBaseDemoClose")));
    QPalette p = lblDemoMode->palette();
    p.setColor(QPalette::WindowText, on ? QColor(Qt::red) : QColor(Qt::black));
    lblDemoMode->setPalette(p);
    // The status bar may not exist.
    if (sbMain)
        sbMain->ShowDemo(on);
}

// ---------------------------------------------------------------- IShell

QString TfrmMain::LangMsg(const QString &key) const
{
    // The key is lower-cased to match the lower-case keys of the pack's messages; a missing key
    // gives an empty text.
    return messages_.value(key.toLower());
}

void TfrmMain::RegisterHandler(const QString &name, std::function<void()> handler)
{
    // Registering a name again replaces the earlier handler.
    handlers_.insert(name, std::move(handler));
}

bool TfrmMain::RunHandler(const QString &name)
{
    auto it = handlers_.constFind(name);
    if (it == handlers_.constEnd()) {
        // Every page exists, so a name nobody registered is a misspelling
        // (the tests fail on this warning).
        qWarning().noquote() << "No handler is registered as" << name;
        return false;
    }
    (*it)();
    return true;
}

TfrmKeypadResponse *TfrmMain::Statistics() const
{
    return statistics_.data();
}

void TfrmMain::SetStatistics(TfrmKeypadResponse *window)
{
    statistics_ = window;
}

void TfrmMain::RegisterBranch(TSDKAppType type, ActivityBranch *branch)
{
    // A later branch for the same type replaces the earlier one.
    branches_.insert(type, branch);
}

bool TfrmMain::UseKeySN() const { return chkUseKeySN->isChecked(); }
QString TfrmMain::DownloadKeyIds() const { return edtDownloadKeyIds->text(); }
int TfrmMain::ShowResultKeyID() const { return speShowResultKeyID->typedValue(); }
int TfrmMain::StartMode() const { return cbbStartMode->currentIndex(); }
int TfrmMain::BaseID() const { return speBaseID->typedValue(); }
void TfrmMain::SetBaseID(int id) { speBaseID->setValueSilently(id); }
int TfrmMain::ProtocolIndex() const { return cbbProtocolType->currentIndex(); }
bool TfrmMain::MonitorChecked() const { return chkMonitor->isChecked(); }
