#pragma once
// The narrow interface through which pages reach the main window's services,
// and the named notifications that carry the couplings between pages.

#include "app/PublicVariable.h"
#include "sdk/Sdk.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class LogListModel;
class TfrmKeypadResponse;

// The SDK objects the main window owns, under their component names.
struct SdkObjects {
    sdk::BaseConnection *baseConnection = nullptr;
    sdk::BaseManage *baseManage = nullptr;
    sdk::KeypadManage *keypadManage = nullptr;
    sdk::SignIn *signIn = nullptr;
    sdk::Choices *choices = nullptr;
    sdk::TrueFalse *trueFalse = nullptr;
    sdk::Sequence *sequence = nullptr;
    sdk::Number *Number = nullptr;
    sdk::RushAnswer *rushAnswer = nullptr;
    sdk::HardwareMonitor *hardwareMonitor = nullptr;
    sdk::HardwareTest *hardwareTest = nullptr;
    sdk::Cloze *Cloze = nullptr;
    sdk::SelfExercise *SelfExercise = nullptr;
    sdk::Score *Score = nullptr;
    sdk::Homework *Homework = nullptr;
    sdk::Examination *Examination = nullptr;
    sdk::Request *Request = nullptr;
    sdk::Evaluation *Evaluation = nullptr;
    sdk::Message *Message = nullptr;
    sdk::Vote *Vote = nullptr;
    sdk::WordStock *WordStock = nullptr;
    sdk::BatchEvaluation *BatchEvaluation = nullptr;
    sdk::BatchVote *BatchVote = nullptr;
    sdk::BatchScore *BatchScore = nullptr;
    sdk::MultipleAssess *MultipleAssess = nullptr;
    sdk::Election *Election = nullptr;
    sdk::ScoreRuleExplain *ScoreRuleExplain = nullptr;
    sdk::EvaluationRuleExplain *EvaluationRuleExplain = nullptr;
    sdk::FileDownload *FileDownload = nullptr;
    sdk::AvoidItemsDownload *AvoidItemsDownload = nullptr;
    sdk::DeskBrand *DeskBrand = nullptr;
    sdk::DataCapture *DataCapture = nullptr;
};

// Which progress events a download reports through: the download events,
// the election's ballot events, or the message family's sending reports.
enum class DownloadEvents { Data, Ballots, Sending };

// Notifications of the shell. Each coupling between pages is listed here.
class ShellNotifier : public QObject {
    Q_OBJECT
signals:
    // cbbProtocolTypeChange: CRS2 panels and controls of the pages follow.
    void protocolChanged(int index, bool crs2);
    // chkUseKeySNClick: the serial-number fields of the pages follow.
    void keypadSerialSwitched(bool useKeySN);
    // btnClearClick: every list of the message log family empties.
    void clearRequested();
    // SetLanguage: texts set at run time are applied again.
    void languageApplied();
    // A download was started (accepted by the SDK): the download panel's
    // progress bar follows the progress events of `source` for `keys`.
    void downloadStarted(QObject *source, const QString &word, DownloadEvents events, const QString &keys,
                         bool bySerial);
    // The activity frame wrote a start or stop line for the activity of `page`;
    // `succeeded`: the SDK answered "0" (or the line has no verdict).
    void activityStarted(TSDKAppType type, QWidget *page, const QString &state, bool succeeded);
    void activityStopped(TSDKAppType type, QWidget *page, const QString &state, bool succeeded);
};

// The activity type's Start and Stop branches (implemented by activity pages).
// A branch returns its prefix and the state text the SDK returned; the frame
// writes prefix + state + verdict ("    Start Success!" when the state is "0").
// A fixed line without a verdict ("Message: Stop!") sets withVerdict false
// and leaves state empty. nullopt: the branch ended early (after a message box).
class ActivityBranch {
public:
    virtual ~ActivityBranch() = default;
    struct BranchLine {
        QString prefix;
        QString state;
        bool withVerdict = true;
    };
    virtual std::optional<BranchLine> StartBranch(TSDKAppType type) = 0;
    virtual std::optional<BranchLine> StopBranch(TSDKAppType type) = 0;
};

class IShell {
public:
    virtual ~IShell() = default;

    virtual void ShowMsg(const QString &Msg) = 0;
    virtual QString TimeText() const = 0;
    virtual void StartNewLogFile() = 0;

    // Message texts of the active language pack, as loaded by the last SetLanguage.
    virtual QString LangMsg(const QString &key) const = 0;

    virtual const SdkObjects &Sdk() const = 0;
    virtual ShellNotifier &Notifier() = 0;

    // Handler lookups: a page registers its handlers that other pages or the
    // start-up sequence run. Running a name nobody registered runs nothing,
    // returns false and warns (a misspelt name is a fault of the program).
    virtual void RegisterHandler(const QString &name, std::function<void()> handler) = 0;
    virtual bool RunHandler(const QString &name) = 0;

    // The response statistics window (nullptr before it exists or after it ended).
    virtual TfrmKeypadResponse *Statistics() const = 0;

    // An activity page's branches, by activity type.
    virtual void RegisterBranch(TSDKAppType type, ActivityBranch *branch) = 0;

    // Shared fields of the main window.
    virtual bool UseKeySN() const = 0;         // chkUseKeySN
    virtual QString DownloadKeyIds() const = 0; // edtDownloadKeyIds
    virtual int ShowResultKeyID() const = 0;   // speShowResultKeyID
    virtual int StartMode() const = 0;         // cbbStartMode item index
    virtual int BaseID() const = 0;            // speBaseID
    virtual void SetBaseID(int id) = 0;        // clamped to its range
    virtual int ProtocolIndex() const = 0;     // cbbProtocolType item index
    virtual bool MonitorChecked() const = 0;   // chkMonitor
    virtual QWidget *Window() = 0;
    // lblDemoMode shows the demo state (red when on) in the active language.
    virtual void ShowDemoState(bool on) = 0;
};
