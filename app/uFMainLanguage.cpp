// The main window's language handlers and the About button.
#include "app/uFMain.h"

#include "activities/uFKeypadResponse.h"
#include "app/IniFile.h"
#include "app/uActiveSetLanguage.h"
#include "app/uFAbout.h"
#include "windows/uFDataCapture.h"
#include "windows/uFDeskBrand.h"

#include <QComboBox>
#include <QDir>

void TfrmMain::SetLanguage()
{
    const TLanguage language(cbbSelectLanguage);
    language.SetActiveLanguage(this);
    if (frmDataCapture)
        language.SetActiveLanguage(frmDataCapture);
    if (frmDeskBrand)
        language.SetActiveLanguage(frmDeskBrand);
    setWindowTitle(language.getMsgByName(QStringLiteral("CaptionMain")));
    // Pages read their texts through LangMsg; they change only here.
    messages_ = language.Messages();
    RunHandler(QStringLiteral("FillSelectFileItems"));
    emit notifier_.languageApplied();
}

void TfrmMain::cbbSelectLanguageChange()
{
    IniFile ini(SystemIniPath.Path);
    ini.writeString(QStringLiteral("Language"), QStringLiteral("Active"),
                    cbbSelectLanguage->currentIndex() == 0 ? QStringLiteral("Chinese.ini") : QStringLiteral("English.ini"));
    QString error;
    if (!ini.save(&error))
        ShowMessage(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(SystemIniPath.Path), error));
    // Applied also after a failed write: the windows then show the pack the
    // settings file still names, and the combo box follows it.
    SetLanguage();
    if (TfrmKeypadResponse *stats = Statistics())
        stats->SetLanguage();
    if (frmAbout)
        frmAbout->SetLanguage();
}

// The About window is application-modal: the operator cannot use the other
// windows until it is closed. It is shown without a nested event loop (no
// exec()), so the handler returns at once and a test can look at the window
// and close it; for the operator this behaves like a modal dialog.
void TfrmMain::btnAboutClick()
{
    if (!frmAbout)
        return;
    frmAbout->setWindowModality(Qt::ApplicationModal);
    frmAbout->show();
    frmAbout->raise();
    frmAbout->activateWindow();
}
