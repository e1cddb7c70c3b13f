// Program entry of the Tallyra SDK test tool.
#include "app/SingleInstance.h"
#include "app/uFMain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // No display name: the toolkit would append it to every window's title.
    QApplication::setApplicationName(QStringLiteral("tallyra-sdk-test"));
    SetExePath(QCoreApplication::applicationDirPath());

    SingleInstance lock(QStringLiteral("Tallyra_SDK_Tool_Kit_hkOneCopy"));
    if (lock.heldElsewhere()) {
        ShowMessage(QStringLiteral("Tallyra_SDK_Tool_Kit is running, Don't repeat operation!"));
        return 0;
    }

    // The main window alone ends the program (the data monitor may still be open).
    QApplication::setQuitOnLastWindowClosed(false);
    CreateWindows();
    frmMain->show();
    const int rc = app.exec();
    DestroyWindows();
    return rc;
}
