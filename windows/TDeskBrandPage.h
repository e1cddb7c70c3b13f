#pragma once
// tsDeskBrand: the page that holds the desk name-plate window (frmDeskBrand
// puts itself here) and reports the DeskBrand events in the message log.

#include <QWidget>

class IShell;

class TDeskBrandPage : public QWidget {
    Q_OBJECT
public:
    TDeskBrandPage(IShell &shell, QWidget *parent = nullptr);

    void DeskBrandLampConfig(int KeyID, int Mode, int Mode1, const QString &LampStatus);
    void DeskBrandLampSwitchStatus(int KeyID, int Mode, int Mode1, const QString &LampStatus);
    void DeskBrandScoreStatus(int KeyID, int Status);
    void DeskBrandTimeStatus(int KeyID, int Status);

private:
    IShell &shell_;
};
