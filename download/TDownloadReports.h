#pragma once
// Download progress reports: every download event of every SDK object
// becomes a progress line of the message log, and the final event (keypad
// 0, status 0) adds the lines with the keypads that succeeded and failed.
// The download panel's progress bar follows the download started last.

#include "app/Shell.h"

#include <QObject>
#include <QPointer>
#include <QSet>

class QLabel;
class QProgressBar;
class QWidget;

class TDownloadReports : public QObject {
    Q_OBJECT
public:
    // `panel` receives the progress bar (appended to its layout).
    TDownloadReports(IShell &shell, QWidget *panel);

    void ShowDownloadProgress(const QString &Source, int KeyID, int DownloadStatus, const QString &DownloadInfo,
                              const QString &SuccessKeys, const QString &ErrorKeys);
    void ShowDownloadProgressSN(const QString &Source, const QString &KeySN, int DownloadStatus, const QString &DownloadInfo,
                                const QString &SuccessKeys, const QString &ErrorKeys);

    // ---- handlers of the common form
    void VoteDataDownload(int KeyID, int DownloadStatus, const QString &DownloadInfo);
    void VoteDataDownloadSN(const QString &KeySN, int DownloadStatus, const QString &DownloadInfo);
    void EvaluationDataDownload(int KeyID, int DownloadStatus, const QString &DownloadInfo);
    void EvaluationDataDownloadSN(const QString &KeySN, int DownloadStatus, const QString &DownloadInfo);
    void BatchVoteDataDownload(int KeyID, int DownloadStatus, const QString &DownloadInfo);
    void BatchVoteDataDownloadSN(const QString &KeySN, int DownloadStatus, const QString &DownloadInfo);
    void BatchEvaluationDataDownload(int KeyID, int DownloadStatus, const QString &DownloadInfo);
    void BatchEvaluationDataDownloadSN(const QString &KeySN, int DownloadStatus, const QString &DownloadInfo);
    void BatchScoreDataDownload(int KeyID, int DownloadStatus, const QString &DownloadInfo);
    void MultipleAssessDataDownload(int KeyID, int DownloadStatus, const QString &DownloadInfo);
    void ElectionDataDownload(int KeyID, int DownloadStatus, const QString &DownloadInfo);
    void ElectionDataDownloadSN(const QString &KeySN, int DownloadStatus, const QString &DownloadInfo);
    void ElectionBallotesDownload(int KeyID, int DownloadStatus, const QString &DownloadInfo);
    void ElectionBallotesDownloadSN(const QString &KeySN, int DownloadStatus, const QString &DownloadInfo);
    void WordStockDataDownload(int KeyID, int DownloadStatus, const QString &DownloadInfo);
    void ScoreRuleExplainDataDownload(int KeyID, int DownloadStatus, const QString &DownloadInfo);
    void EvaluationRuleExplainDataDownload(int KeyID, int DownloadStatus, const QString &DownloadInfo);
    void FileDownloadDataDownload(int KeyID, int DownloadStatus, const QString &DownloadInfo);
    void AvoidItemsDownloadDataDownload(int KeyID, int DownloadStatus, const QString &DownloadInfo);
    void AvoidItemsDownloadDataDownloadSN(const QString &KeySN, int DownloadStatus, const QString &DownloadInfo);

    // ---- handlers with their own format
    void ExaminationDataDownload(int KeyID, int DownloadStatus, const QString &DownloadInfo);
    void ExaminationDataDownloadSN(const QString &KeySN, int DownloadStatus, const QString &DownloadInfo);
    void HomeworkDataDownload(int KeyID, int DownloadStatus, const QString &DownloadInfo);
    void HomeworkDataDownloadSN(const QString &KeySN, int DownloadStatus, const QString &DownloadInfo);
    void SelfExerciseDataDownLoad(int KeyID, int DownloadStatus, const QString &DownloadInfo);

    QProgressBar *pbDownload = nullptr;

private:
    void ownFormat(const QString &linePrefix, const QString &summaryPrefix, const QString &who, bool final,
                   int DownloadStatus, const QString &DownloadInfo, const QString &successList, const QString &errorList,
                   bool bySerial);
    void downloadStarted(QObject *source, const QString &word, DownloadEvents events, const QString &keys, bool bySerial);
    // A progress event of `source` for the bar; `final` closes the download.
    void track(QObject *source, DownloadEvents events, const QString &keypad, bool final, int DownloadStatus);
    void showBar();

    IShell &shell_;
    struct Tracked {
        QPointer<QObject> source;
        QString word;
        DownloadEvents events = DownloadEvents::Data;
        int total = 0;
        int reported = 0;
        int failed = 0;
        bool done = false;
        QSet<QString> pending; // addressed keypads that have not reported yet
    } bar_;
};
