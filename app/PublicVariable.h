#pragma once
// Globals of the whole program, set once at start before any window exists,
// and the few process-wide services every unit uses.

#include <QDateTime>
#include <QString>

#include <functional>

class TLogFile;

struct TFilePath {
    QString Path;
};

// The program's folder with a trailing separator; System.ini, Language/,
// DownloadData/ and RecordData/ always derive from it.
extern QString ExePath;
extern TFilePath SystemIniPath;
// File logging (advanced mode) and the current log-file writer.
extern bool LogToFile;
extern TLogFile *LogFile;

// Sets ExePath (and SystemIniPath) to `folder`; tests call it before CreateWindows().
// Everything then lives in that folder: SharedDataPath is cleared.
void SetExePath(const QString &folder);

// The packs and data files an installed program ships, read-only
// (<prefix>/share/tallyra-sdk-test/ with a trailing separator); empty when
// everything lives under ExePath. Set at program start (app/DataFolders).
extern QString SharedDataPath;
// ExePath + relative when that exists, else the shipped copy when there is
// one, else ExePath + relative: the user's own packs and data files first.
QString DataFilePath(const QString &relative);

enum TSDKAppType {
    satNull, satSign, satPressSign, satLoginSign, satNumber, satChoices, satSequence,
    satBusinessResearch, satMate, satHardwareTest, satRushAnswer, satGrade, satMessage,
    satTrueFalse, satVote, satHomework, satCloze, satScore, satSelfExercise, satExamination,
    satWordStock, satEvaluationRuleExplain, satScoreRuleExplain, satBatchEvaluation,
    satBatchScore, satBatchVote, satElection, satEvaluation, satMultipleAssess,
    satHardwareMonitor, satRequest, satFileDownload, satAvoidItemsDownload, satDeskBrand
};

// Local time and the millisecond tick count since system start, from one
// clock that tests may replace.
struct Clock {
    std::function<QDateTime()> now;
    std::function<quint32()> tickCount;
};
QDateTime Now();
// The time of day of Now() as "hh:mm:ss.zzz" (the message log's time
// stamps). The local time is looked up once per second of the clock, not
// once per line: a look-up consults the time-zone database, which costs more
// than the rest of a log line.
QString NowTimeText();
quint32 GetTickCount();
void SetClock(std::function<QDateTime()> now, std::function<quint32()> tickCount = {});
void ResetClock();

// The one way to show a message box. A sink replaces the modal box (tests;
// or standard error when TALLYRA_MESSAGE_SINK=stderr).
void ShowMessage(const QString &text);
void SetMessageSink(std::function<void(const QString &)> sink);
