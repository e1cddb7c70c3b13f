/*
 * Holds the program-wide paths, the logging switch and writer, and the clock and message-box
 * services. SetExePath fixes ExePath and SystemIniPath and clears SharedDataPath. DataFilePath
 * looks under ExePath first and under SharedDataPath second. The clock and message functions each
 * call a replaceable std::function when one is set and the system service otherwise, so tests swap
 * them through SetClock and SetMessageSink.
 */
#include "app/PublicVariable.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <limits>

QString ExePath;
TFilePath SystemIniPath;
bool LogToFile = false;
TLogFile *LogFile = nullptr;

void SetExePath(const QString &folder)
{
    // cleanPath drops any trailing slash, and one separator is then added back, so "/opt/t/" and
    // "/opt/t" both give "/opt/t/".
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    ExePath = path;
    SystemIniPath.Path = ExePath + QStringLiteral("System.ini");
    // Clearing it means DataFilePath never falls back to a shipped copy once ExePath has been
    // moved.
    SharedDataPath.clear();
}

QString SharedDataPath;

QString DataFilePath(const QString &relative)
{
    const QString own = ExePath + relative;
    if (SharedDataPath.isEmpty() || QFileInfo::exists(own))
        return own;
    const QString shipped = SharedDataPath + relative;
    return QFileInfo::exists(shipped) ? shipped : own;
}

static std::function<QDateTime()> g_now;
static std::function<quint32()> g_tick;

static quint32 systemTickCount()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Milliseconds of the monotonic clock, truncated to 32 bits, so the count wraps about every
    // 49.7 days.
    return quint32(quint64(ts.tv_sec) * 1000u + quint64(ts.tv_nsec) / 1000000u);
}

QDateTime Now()
{
    return g_now ? g_now() : QDateTime::currentDateTime();
}

QString NowTimeText()
{
    if (g_now)
        return g_now().toString(QStringLiteral("hh:mm:ss.zzz"));
    // Zone offsets and their changes fall on whole seconds, so the local
    // "hh:mm:ss" is the same throughout a second of UTC.
    thread_local qint64 second = std::numeric_limits<qint64>::min();
    thread_local QString prefix; // "hh:mm:ss."
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    // This is floor division. For ms = -1 it gives s = -1 and milli = 999, so milli stays within
    // 0..999 for times before the epoch as well.
    const qint64 s = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    if (s != second) {
        second = s;
        prefix = QDateTime::fromMSecsSinceEpoch(s * 1000).toString(QStringLiteral("hh:mm:ss."));
    }
    const int milli = int(ms - s * 1000);
    QString text;
    text.reserve(prefix.size() + 3);
    text += prefix;
    text += QLatin1Char(char('0' + milli / 100));
    text += QLatin1Char(char('0' + milli / 10 % 10));
    text += QLatin1Char(char('0' + milli % 10));
    return text;
}

quint32 GetTickCount()
{
    return g_tick ? g_tick() : systemTickCount();
}

void SetClock(std::function<QDateTime()> now, std::function<quint32()> tickCount)
{
    g_now = std::move(now);
    g_tick = std::move(tickCount);
}

void ResetClock()
{
    g_now = nullptr;
    g_tick = nullptr;
}

static std::function<void(const QString &)> g_sink;

void SetMessageSink(std::function<void(const QString &)> sink)
{
    g_sink = std::move(sink);
}

void ShowMessage(const QString &text)
{
    if (g_sink) {
        g_sink(text);
        return;
    }
    if (qEnvironmentVariable("TALLYRA_MESSAGE_SINK") == QLatin1String("stderr")) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        std::fflush(stderr);
        return;
    }
    // With no active window the box has no parent.
    QWidget *parent = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Information, QStringLiteral("Tallyra SDK Test"), text, QMessageBox::Ok, parent);
    box.exec();
}
