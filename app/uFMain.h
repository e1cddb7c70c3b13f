#pragma once
// The main window and the program's windows. Including this header gives
// everything a test needs: the windows and their globals, the SDK classes,
// the message sink, ExePath and the clock.

#include "app/PublicVariable.h"
#include "app/Shell.h"
#include "app/uVersion.h"
#include "sdk/Sdk.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QWidget;
class TSpinEdit;
class LogListModel;
class LogListView;
class TConnectBasePage;
class TDownloadDispatcher;
class TDownloadReports;
class TLanguage;
class TMainStatusBar;
class TPageFinder;
class TSdkEventTap;
class TSdkTraceDock;
class TSdkTraceModel;

class TfrmMain;
class TfrmDataMonitor;
class TfrmKeypadResponse;
class TfrmAbout;
class TfrmDeskBrand;
class TfrmDataCapture;

extern TfrmMain *frmMain;
extern TfrmDataMonitor *frmDataMonitor;
extern TfrmKeypadResponse *frmKeypadResponse;
extern TfrmAbout *frmAbout;
extern TfrmDeskBrand *frmDeskBrand;
extern TfrmDataCapture *frmDataCapture;

// Creates the six windows in order and sets their globals; the main window
// is not shown (show() runs FormShow once). DestroyWindows() ends them as
// closing the program does, the main window's destroy sequence included.
void CreateWindows();
void DestroyWindows();

class TfrmMain : public QMainWindow, public IShell, public SdkObjects {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // ---- message log
    void ShowMsg(const QString &Msg) override;
    QString TimeText() const override;
    void StartNewLogFile() override;
    void WriteLog(const QString &Description, const QString &Text);
    LogListModel *StateModel() const { return stateModel_; }
    // Every SDK call, property write and event, as the trace dock shows them.
    TSdkTraceModel *SdkTrace() const { return sdkTrace_; }

    // ---- start-up and shut-down
    void FormCreate();
    void ConfigureVirtualHall();
    void ShowHallProblems();
    void FormShow();
    void FormDestroy();

    // ---- shell handlers
    void chkUseKeySNClick();
    void chkMonitorClick();
    void btnClearClick();
    void lbStateDblClick();
    void chkFreeScanBaseClick();
    void cbbProtocolTypeChange();
    void SetLanguage();
    void cbbSelectLanguageChange();
    void btnAboutClick();

    // ---- activity frame
    static TSDKAppType GetAppType(int PageIndex);
    void pgcAppDemoChange();
    void FillSelectFileItems(TSDKAppType Value);
    void btnStartClick();
    void btnStopClick();
    void btnCountDataClick();

    // ---- IShell
    QString LangMsg(const QString &key) const override;
    const SdkObjects &Sdk() const override { return *this; }
    ShellNotifier &Notifier() override { return notifier_; }
    void RegisterHandler(const QString &name, std::function<void()> handler) override;
    bool RunHandler(const QString &name) override;
    bool HasHandler(const QString &name) const { return handlers_.contains(name); }
    // The page handlers FormCreate and FormShow run, in their order.
    static const QStringList &StartupHandlerNames();
    TfrmKeypadResponse *Statistics() const override;
    void SetStatistics(TfrmKeypadResponse *window);
    void RegisterBranch(TSDKAppType type, ActivityBranch *branch) override;
    ActivityBranch *Branch(TSDKAppType type) const { return branches_.value(type, nullptr); }
    bool UseKeySN() const override;
    QString DownloadKeyIds() const override;
    int ShowResultKeyID() const override;
    int StartMode() const override;
    int BaseID() const override;
    void SetBaseID(int id) override;
    int ProtocolIndex() const override;
    bool MonitorChecked() const override;
    QWidget *Window() override { return this; }

    // Shows the demo state on lblDemoMode (red when on).
    void ShowDemoState(bool on) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QStringList hallProblems_;
    void buildForm();
    void buildAppDemo(QWidget *page);
    void buildBaseManage(QWidget *page);
    void buildKeypadManage(QWidget *page);
    void buildDownloadPanel();
    void createSdkObjects();
    void LoadSaveConnectSettings(bool Save);
    void LoadSaveAdvancedMode(bool Save);
    void ApplyMonitorState(bool on);
    void reportLogFailure(const QString &reason);
    void placeWindow();
    // Status bar, SDK trace dock and page finder (uFMainView.cpp).
    void buildOperatorView();
    // The split between pages and log, and the docks, across runs.
    void LoadSaveViewState(bool Save);
    // Runs a start-up hook of StartupHandlerNames().
    void runStartupHandler(const QString &name);

    ShellNotifier notifier_;
    QHash<QString, std::function<void()>> handlers_;
    QHash<int, ActivityBranch *> branches_;
    QHash<QString, QString> messages_; // message texts of the active pack
    QPointer<TfrmKeypadResponse> statistics_;

    bool shown_ = false;
    bool destroyed_ = false;
    bool logFailureReported_ = false;

public:
    // ---- controls of the shell (component names)
    QTabWidget *pgcMain = nullptr;
    QWidget *tsConnectBase = nullptr;
    QWidget *tsAppDemo = nullptr;
    QWidget *tsBaseManage = nullptr;
    QWidget *tsKeypadManage = nullptr;
    QTabWidget *pgcAppDemo = nullptr;
    QTabWidget *pgcBaseManager = nullptr;
    QTabWidget *pgcKey = nullptr;
    QWidget *RzPanel1 = nullptr;
    QLineEdit *edtDownloadKeyIds = nullptr;
    TSpinEdit *speShowResultKeyID = nullptr;
    QCheckBox *chkUseKeySN = nullptr;
    QWidget *pnlAppTop = nullptr;
    QComboBox *cbbStartMode = nullptr;
    QPushButton *btnStart = nullptr;
    QPushButton *btnStop = nullptr;
    QLabel *lblDemoMode = nullptr;
    QPushButton *btnCountData = nullptr;
    QWidget *pnlDownload = nullptr;
    QComboBox *cbbSelectFile = nullptr;
    QLineEdit *btnDownloadFile = nullptr; // file name field with a browse button
    QPushButton *btnStopDownload = nullptr;
    QPushButton *btnStartDownload = nullptr;
    QWidget *pnlCenter = nullptr;
    QCheckBox *chkMonitor = nullptr;
    QPushButton *btnClear = nullptr;
    QCheckBox *chkFreeScanBase = nullptr;
    LogListView *lbState = nullptr;
    QWidget *pnlProtocolType = nullptr;
    QComboBox *cbbProtocolType = nullptr;
    QComboBox *cbbSelectLanguage = nullptr;
    QPushButton *btnAbout = nullptr;
    QWidget *pnlBaseTop = nullptr;
    TSpinEdit *speBaseID = nullptr;
    TSpinEdit *speKeypadID = nullptr;
    TConnectBasePage *connectPage = nullptr;
    TDownloadDispatcher *downloadDispatcher = nullptr;
    TDownloadReports *downloadReports = nullptr;
    QSplitter *splMain = nullptr;
    QPushButton *btnFindPage = nullptr;
    QPushButton *btnSdkTrace = nullptr;
    TMainStatusBar *sbMain = nullptr;
    TSdkTraceDock *dockSdkTrace = nullptr;
    TPageFinder *pageFinder = nullptr;

private:
    LogListModel *stateModel_ = nullptr;
    TSdkEventTap *sdkTap_ = nullptr;
    TSdkTraceModel *sdkTrace_ = nullptr;
};
