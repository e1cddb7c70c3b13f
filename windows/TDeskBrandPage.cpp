/*
 * Gives the desk name-plate window a margin-free page to fill. It writes each of four DeskBrand
 * events to the shell's message log as one line: the event name, then its arguments as name=value
 * pairs. The two lamp events leave out their third argument.
 */
#include "windows/TDeskBrandPage.h"

#include "app/Controls.h"
#include "app/Shell.h"

#include <QVBoxLayout>

TDeskBrandPage::TDeskBrandPage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    // The window fills the page once it has put itself here.
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);

    // Each signal is bound to the handler with the same argument list; the unnamed third parameter
    // keeps the lamp handlers matching the four-argument signals.
    sdk::DeskBrand *desk = shell_.Sdk().DeskBrand;
    Bind(desk, &sdk::DeskBrand::OnLampConfig, this, &TDeskBrandPage::DeskBrandLampConfig);
    Bind(desk, &sdk::DeskBrand::OnLampSwitchStatus, this, &TDeskBrandPage::DeskBrandLampSwitchStatus);
    Bind(desk, &sdk::DeskBrand::OnScoreStatus, this, &TDeskBrandPage::DeskBrandScoreStatus);
    Bind(desk, &sdk::DeskBrand::OnTimeStatus, this, &TDeskBrandPage::DeskBrandTimeStatus);
}

// Mode1 of the lamp events is not shown; the grids keep their own state.
void TDeskBrandPage::DeskBrandLampConfig(int KeyID, int Mode, int, const QString &LampStatus)
{
    // Example: KeyID 2, Mode 1, LampStatus "abc" logs
    // "DeskBrand_LampConfig:KeyID=2,Mode=1,LampStatus=abc".
    shell_.ShowMsg(QStringLiteral("DeskBrand_LampConfig:KeyID=") + QString::number(KeyID) + QStringLiteral(",Mode=")
                   + QString::number(Mode) + QStringLiteral(",LampStatus=") + LampStatus);
}

void TDeskBrandPage::DeskBrandLampSwitchStatus(int KeyID, int Mode, int, const QString &LampStatus)
{
    // Same layout as the lamp-config line; only the event name differs.
    shell_.ShowMsg(QStringLiteral("DeskBrand_LampSwitchStatus:KeyID=") + QString::number(KeyID) + QStringLiteral(",Mode=")
                   + QString::number(Mode) + QStringLiteral(",LampStatus=") + LampStatus);
}

void TDeskBrandPage::DeskBrandScoreStatus(int KeyID, int Status)
{
    // The score and time handlers share one shape: KeyID 7, Status 1 logs
    // "DeskBrand_ScoreStatus:KeyID=7,Status=1".
    shell_.ShowMsg(QStringLiteral("DeskBrand_ScoreStatus:KeyID=") + QString::number(KeyID) + QStringLiteral(",Status=")
                   + QString::number(Status));
}

void TDeskBrandPage::DeskBrandTimeStatus(int KeyID, int Status)
{
    shell_.ShowMsg(QStringLiteral("DeskBrand_TimeStatus:KeyID=") + QString::number(KeyID) + QStringLiteral(",Status=")
                   + QString::number(Status));
}
