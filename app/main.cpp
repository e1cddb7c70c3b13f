// Program entry of the Tallyra SDK test tool.
#include "app/CommandLine.h"
#include "app/DataFolders.h"
#include "app/SingleInstance.h"
#include "app/uFMain.h"
#include "tools/basestation/StopSignals.h"

#include <QApplication>

int main(int argc, char **argv)
{
    if (AnswerInfoOptions(argc, argv))
        return 0;
    QApplication app(argc, argv);
    // No display name: the toolkit would append it to every window's title.
    QApplication::setApplicationName(QStringLiteral("tallyra-sdk-test"));
    QGuiApplication::setDesktopFileName(QStringLiteral("example.tallyra.sdktest"));

    SingleInstance lock(QStringLiteral("Tallyra_SDK_Tool_Kit_hkOneCopy"));
    if (lock.heldElsewhere()) {
        ShowMessage(QStringLiteral("Tallyra_SDK_Tool_Kit is running, Don't repeat operation!"));
        return 0;
    }
    // Beside the program, or the user's folders when installed (app/DataFolders.h).
    UseDataFolders(ChooseDataFolders(QCoreApplication::applicationDirPath()));

    // The main window alone ends the program (the data monitor may still be open).
    QApplication::setQuitOnLastWindowClosed(false);
    CreateWindows();
    // Ending the session (SIGTERM) or Ctrl+C closes as the window does: settings are saved.
    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &app, &QCoreApplication::quit);
    frmMain->show();
    const int rc = app.exec();
    DestroyWindows();
    return rc;
}
