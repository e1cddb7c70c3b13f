// The main window's language handlers.
#include "app/uFMain.h"

#include "app/IniFile.h"

#include <QComboBox>

void TfrmMain::SetLanguage()
{
    const QString active = IniFile(SystemIniPath.Path).readString(QStringLiteral("Language"), QStringLiteral("Active"),
                                                                  QStringLiteral("Chinese.ini"));
    cbbSelectLanguage->setCurrentIndex(active == QLatin1String("Chinese.ini") ? 0 : 1);
    const IniFile pack(ExePath + QStringLiteral("Language/") + active);
    messages_ = pack.section(QStringLiteral("Message"));
    // Keys are matched without regard to case: keep a lower-case index.
    QHash<QString, QString> byKey;
    for (auto it = messages_.cbegin(); it != messages_.cend(); ++it)
        byKey.insert(it.key().toLower(), it.value());
    messages_ = byKey;
    setWindowTitle(LangMsg(QStringLiteral("CaptionMain")));
    emit notifier_.languageApplied();
}

void TfrmMain::cbbSelectLanguageChange()
{
    IniFile ini(SystemIniPath.Path);
    ini.writeString(QStringLiteral("Language"), QStringLiteral("Active"),
                    cbbSelectLanguage->currentIndex() == 0 ? QStringLiteral("Chinese.ini") : QStringLiteral("English.ini"));
    ini.save();
    SetLanguage();
}

void TfrmMain::btnAboutClick()
{
}
