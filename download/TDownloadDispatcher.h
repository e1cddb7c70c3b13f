#pragma once
// The operator's side of every content download: the download panel (file
// kind, data file, start and stop per activity), the cumulative ballots of
// the election page and the shareholder information of the message page.
// Each start writes one line with the result the SDK returned.

#include "app/Shell.h"

#include <QObject>
#include <QPointer>

class QComboBox;
class QFileDialog;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QCheckBox;
class TfrmMain;

class TDownloadDispatcher : public QObject {
    Q_OBJECT
public:
    // Built after every page: finds the controls it serves by name.
    explicit TDownloadDispatcher(TfrmMain &main);

    void cbbSelectFileChange();
    void btnDownloadFileButtonClick();
    void btnDownloadFileDblClick();
    void btnStartDownloadClick();
    void btnStopDownloadClick();
    void btnElectionStartDownloadBallotsClick();
    void btnElectionStopDownloadBallotsClick();
    void btnStartDownShareholderInfoClick();

    // The suffix a start line gets for a download result.
    static QString ResultSuffix(const QString &result);

    // The remembered file-download path (set by the browse button on the
    // file-download page only).
    QString FileDownloadPath() const { return fileDownloadPath_; }

    QFileDialog *dlgOpenDownloadData = nullptr; // built by the first browse

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fileChosen(const QString &path);
    TSDKAppType activeType() const;
    QString kindText() const;
    void announce(QObject *source, const QString &word, DownloadEvents events, const QString &keys, bool bySerial,
                  const QString &result);
    template<typename T>
    T *control(const char *name) const;

    TfrmMain &main_;
    IShell &shell_;
    QString fileDownloadPath_;
    QString initialDir_; // dlgOpenDownloadData's initial folder
    TSDKAppType browsedOn_ = satNull; // page active when the dialog opened
};
