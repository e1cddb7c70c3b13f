// 100,000 ShowMsg calls with monitoring on, one event-loop turn between lines,
// the main window shown: the cost of the last 10,000 lines against the first
// 10,000, and the whole run against the same loop appending to a std::deque.
#include "app/uFMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <deque>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    SetExePath(dir.path());
    SetMessageSink([](const QString &) {});
    CreateWindows();
    frmMain->show();
    QCoreApplication::processEvents();
    LogToFile = false; // measure the list, not the disk
    {
        const QSignalBlocker block(frmMain->chkMonitor);
        frmMain->chkMonitor->setChecked(true); // monitoring on: the list is never trimmed
    }

    constexpr int kLines = 100000, kSlice = 10000;
    const QString text = QStringLiteral("Vote_KeyStatus:BaseTag=1,KeyID=%1,KeyValue=A,KeyTime=1.25");
    QElapsedTimer t;
    t.start();
    qint64 firstSlice = 0, lastSliceStart = 0;
    for (int i = 0; i < kLines; ++i) {
        frmMain->ShowMsg(text.arg(i));
        QCoreApplication::processEvents();
        if (i == kSlice - 1)
            firstSlice = t.nsecsElapsed();
        if (i == kLines - kSlice - 1)
            lastSliceStart = t.nsecsElapsed();
    }
    const qint64 total = t.nsecsElapsed();
    const qint64 lastSlice = total - lastSliceStart;

    std::deque<QString> plain;
    t.restart();
    for (int i = 0; i < kLines; ++i) {
        plain.push_front(text.arg(i));
        QCoreApplication::processEvents();
    }
    const qint64 baseline = t.nsecsElapsed();

    std::printf("ShowMsg x %d: %.1f ms in all, %.2f us per line\n", kLines, total / 1e6, total / 1e3 / kLines);
    std::printf("last %d lines / first %d lines: %.2f (goal <= 1.2)\n", kSlice, kSlice, double(lastSlice) / firstSlice);
    std::printf("whole run / plain deque loop: %.2f (goal <= 20)\n", double(total) / baseline);
    DestroyWindows();
    return 0;
}
