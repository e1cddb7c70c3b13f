#pragma once
// The homework page: collection of submitted homework (Start/Stop), result
// requests per keypad, the submit-mode layout, the controls of a question
// download, and the reports of the Homework object's result events.

#include "app/Shell.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSpinEdit;

class THomeworkPage : public QWidget, public ActivityBranch {
    Q_OBJECT
public:
    THomeworkPage(IShell &shell, QWidget *parent = nullptr);

    // ActivityBranch (satHomework)
    std::optional<BranchLine> StartBranch(TSDKAppType type) override;
    std::optional<BranchLine> StopBranch(TSDKAppType type) override;

    void cbbHWSubmitModeChange();
    void btnGetHomeworkResultClick();

    void HomeworkHomeworkResult(int KeyID, int UploadState, const QString &HomeworkName, const QStringList &HomeworkData);
    void HomeworkHomeworkResultSN(const QString &KeySN, int UploadState, const QString &HomeworkName,
                                  const QStringList &HomeworkData);

    QComboBox *cbbHWSubmitMode = nullptr;
    QLabel *lblHWName = nullptr;
    QLineEdit *edtHWName = nullptr;
    QLabel *lblHWID = nullptr;
    TSpinEdit *speHWID = nullptr;
    QLabel *lblHWGetResultKeyID = nullptr;
    TSpinEdit *speHWGetResultKeyID = nullptr;
    QLineEdit *edtHWGetResultKeySN = nullptr;
    QPushButton *btnGetHomeworkResult = nullptr;
    TSpinEdit *speHWDownId = nullptr;
    QLineEdit *edtHWDownName = nullptr;

private:
    // The serial-number edit follows its label and the keypad-serial switch.
    void showResultKeySN(bool useKeySN);
    void writeResult(const QString &head, int UploadState, const QString &HomeworkName, const QStringList &HomeworkData);

    IShell &shell_;
};
