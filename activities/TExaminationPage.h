/*
 * Declares the examination page as a QWidget that is also an ActivityBranch, so the shell can call
 * StartBranch and StopBranch on it and get back an optional line to report. Its public methods
 * handle the page's controls and the Examination object's events. The progress and result events
 * come in a keypad-ID form and a serial-number form; the other events come in one form only. All
 * widget pointers are public and start as null. The private helpers react to the keypad-serial
 * switch and format a result report.
 */
#pragma once
// The examination page: the examination options copied into the Examination
// object at Start, the mode-dependent layout, result requests per keypad and
// per question, sending the correct answers, quitting, and the reports of
// the Examination object's activity events.

#include "app/Shell.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSpinEdit;

class TExaminationPage : public QWidget, public ActivityBranch {
    Q_OBJECT
public:
    // The page keeps a reference to the shell, so the shell must outlive the page.
    TExaminationPage(IShell &shell, QWidget *parent = nullptr);

    // ActivityBranch (satExamination)
    std::optional<BranchLine> StartBranch(TSDKAppType type) override;
    std::optional<BranchLine> StopBranch(TSDKAppType type) override;

    void cbbExamModeChange();
    void btnGetExamResultClick();
    void btnGetExamResultsClick();
    void btnGetExamQuestionResultClick();
    void btnSendExamCorrectAnswerClick();
    void btnQuitExamClick();
    void btnExitExamResultsClick();

    // BaseTag, KeyID and QuestionNumber identify the keypad and question being reported; the last
    // three values are passed through as the event gives them.
    void ExaminationExamProgress(const QString &BaseTag, int KeyID, int QuestionNumber, int Done, int ChangeTimes,
                                 int Seconds);
    void ExaminationExamProgressSN(const QString &BaseTag, const QString &KeySN, int QuestionNumber, int Done,
                                   int ChangeTimes, int Seconds);
    void ExaminationExamResult(int KeyID, int UploadState, const QString &ExamName, const QStringList &ExamData);
    void ExaminationExamResultSN(const QString &KeySN, int UploadState, const QString &ExamName,
                                 const QStringList &ExamData);
    void ExaminationOneQustionResult(const QString &BaseTag, int KeyID, int QuestionNumber, const QString &KeyValue,
                                     double KeyTime);
    void ExaminationSubmittedAdvance(int KeyID, sdk::Bool16 Enable);
    void ExaminationSubmittedDataSN(const QString &BaseTag, const QString &KeySN, int ItemNO, const QString &KeyValue,
                                    double KeyTime);
    void ExaminationClearCounter(int KeyID);
    void ExaminationBaseCmdStatus(const QString &BaseTag, int BaseCmd, int State);

    QComboBox *cbbExamMode = nullptr;
    QLabel *lblExamNum = nullptr;
    TSpinEdit *speExamNum = nullptr;
    QComboBox *cbbExamReportProgress = nullptr;
    QLabel *lblExamName = nullptr;
    QLineEdit *edtExamName = nullptr;
    QCheckBox *chkExamSpecifyQuestionsDisplay = nullptr;
    QLineEdit *edtExamSpecifyQuestionsDisplay = nullptr;
    QLabel *lblExamSpecifyQuestionTypes = nullptr;
    QLineEdit *edtExamSpecifyQuestionTypes = nullptr;
    QWidget *pnlExamSpecifyQuestionMulTypes = nullptr;
    QLabel *lblExamSpecifyQuestionMulTypes = nullptr;
    QLineEdit *edtlblExamSpecifyQuestionMulTypes = nullptr;
    QLabel *lblExamSpecifyQuestionMulTypesAnswer = nullptr;
    QLineEdit *edtExamCorrectAnswer = nullptr;
    QPushButton *btnSendExamCorrectAnswer = nullptr;
    QWidget *pnlExamBeginEndNumber = nullptr;
    TSpinEdit *speExamNumberBegin = nullptr;
    TSpinEdit *speExamNumberEnd = nullptr;
    TSpinEdit *speExanNumberDecimal = nullptr;
    TSpinEdit *speExamResultKeyID = nullptr;
    QLineEdit *edtExamResultKeySN = nullptr;
    QPushButton *btnGetExamResult = nullptr;
    QLineEdit *edtExamResultKeyIDs = nullptr;
    QPushButton *btnGetExamResults = nullptr;
    QPushButton *btnExitExamResults = nullptr;
    QLineEdit *edtGetExamQuestionNo = nullptr;
    QPushButton *btnGetExamQuestionResult = nullptr;
    QPushButton *btnQuitExam = nullptr;

private:
    void keypadSerialSwitched(bool useKeySN);
    // Both result events can share this helper because the keypad's ID or serial number is already
    // written into head.
    void writeResult(const QString &head, int UploadState, const QString &ExamName, const QStringList &ExamData);

    // The page does not own the shell; it is a reference bound once in the constructor.
    IShell &shell_;
};
