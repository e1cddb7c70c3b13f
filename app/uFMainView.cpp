// What the operator sees of the tool's state besides the pages: the status
// bar, the SDK call trace dock, the page finder, and the window's split and
// docks kept across runs.
#include "app/uFMain.h"

#include "app/Controls.h"
#include "app/IniFile.h"
#include "app/TMainStatusBar.h"
#include "app/TPageFinder.h"
#include "app/TSdkTraceDock.h"

#include <QAction>
#include <QDir>
#include <QSplitter>

void TfrmMain::buildOperatorView()
{
    sbMain = new TMainStatusBar(*this, sdkTap_, this);
    setStatusBar(sbMain);

    dockSdkTrace = new TSdkTraceDock(*this, sdkTrace_, this);
    addDockWidget(Qt::BottomDockWidgetArea, dockSdkTrace);
    dockSdkTrace->hide();
    // The log bar's toggle and the dock's own close button agree.
    BindFn(btnSdkTrace, &QPushButton::clicked, this, [this](bool on) { dockSdkTrace->setVisible(on); });
    BindFn(dockSdkTrace->toggleViewAction(), &QAction::toggled, this, [this](bool on) {
        const QSignalBlocker block(btnSdkTrace);
        btnSdkTrace->setChecked(on);
    });

    pageFinder = new TPageFinder(*this, this, btnFindPage);
}

void TfrmMain::LoadSaveViewState(bool Save)
{
    const QString section = QStringLiteral("Window");
    if (Save) {
        IniFile ini(SystemIniPath.Path);
        ini.writeString(section, QStringLiteral("Splitter"), QString::fromLatin1(splMain->saveState().toBase64()));
        ini.writeString(section, QStringLiteral("Docks"), QString::fromLatin1(saveState().toBase64()));
        QString error;
        if (!ini.save(&error))
            ShowMessage(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(SystemIniPath.Path), error));
        return;
    }
    const IniFile ini(SystemIniPath.Path);
    const QByteArray split = QByteArray::fromBase64(ini.readString(section, QStringLiteral("Splitter")).toLatin1());
    // Without a saved split (or an unreadable one) the log gets a good third.
    if (split.isEmpty() || !splMain->restoreState(split)) {
        const int h = std::max(300, height() - 80);
        splMain->setSizes({h * 64 / 100, h * 36 / 100});
    }
    const QByteArray docks = QByteArray::fromBase64(ini.readString(section, QStringLiteral("Docks")).toLatin1());
    if (!docks.isEmpty())
        restoreState(docks);
    const QSignalBlocker block(btnSdkTrace);
    btnSdkTrace->setChecked(!dockSdkTrace->isHidden());
}
