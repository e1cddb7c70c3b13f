// Start-up to the main window shown and the event loop idle, offscreen,
// against an empty QMainWindow shown the same way in the same run.
#include "app/uFMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

static double untilIdle(const std::function<void()> &show)
{
    QElapsedTimer t;
    t.start();
    show();
    // Idle: a zero timer fires only once the queue of pending events is empty.
    bool idle = false;
    QTimer::singleShot(0, [&]() { idle = true; });
    while (!idle)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return t.nsecsElapsed() / 1e6;
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    SetExePath(dir.path());
    SetMessageSink([](const QString &) {});

    std::vector<double> tool, empty;
    for (int i = 0; i < 7; ++i) {
        empty.push_back(untilIdle([]() {
            auto *w = new QMainWindow;
            w->resize(1120, 760);
            w->show();
            w->deleteLater();
        }));
        tool.push_back(untilIdle([]() {
            CreateWindows();
            frmMain->show();
        }));
        DestroyWindows();
        QCoreApplication::processEvents();
    }
    std::sort(tool.begin(), tool.end());
    std::sort(empty.begin(), empty.end());
    const double t = tool[tool.size() / 2], e = empty[empty.size() / 2];
    std::printf("start-up to idle (median of 7): tool %.1f ms, empty main window %.1f ms, ratio %.2f (goal <= 1.5)\n",
                t, e, t / e);
    return 0;
}
