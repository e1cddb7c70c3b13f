#pragma once
// The desk name-plate window: lamp, timing and score commands for desk name
// plates through the main window's DeskBrand object. It has no frame of its
// own: on creation it puts itself into the activity page tsDeskBrand of the
// main window, fills that page and shows itself. The page owns it from then
// on; whichever of the two ends first, the global frmDeskBrand never dangles.

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TSpinEdit;

namespace sdk { class DeskBrand; }

// One lamp channel of a grid: its cell, its 1-based number and whether it is on.
struct TLampEntry {
    int Row = 0;
    int Col = 0;
    int Num = 0;
    bool On = false;
};

class TfrmDeskBrand : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDeskBrand(QWidget *parent = nullptr);
    ~TfrmDeskBrand() override;

    // Background of a lamp cell: red 196 when on, black when off.
    static QColor LampColor(bool on);
    // "1"/"0" per entry in order, channel 1 first.
    static QString LampStatusText(const QList<TLampEntry> &lamps);

    // Target of every command: 0 with chkAllDesk checked, else speDeskID.
    int DeskKeyID() const;

    void chkAllDeskClick();
    void sgLampClick(int row, int column);
    void sgLampZoneClick(int row, int column);
    void chkLampAllOnClick();
    void chkLampZoneAllOnClick();

    void btnLampGetConfigClick();
    void btnLampSetConfigClick();
    void btnLampSwitchConfigClick();
    void btnLampSwitchClick();
    void btnLampSyncKey1Click();
    void btnLampSyncKey0Click();
    void btnLampSwitchZoneClick();
    void btnLampSwitchZonesOnClick();
    void btnLampSwitchZonesOffClick();
    void btnDeskExitTimeClick();
    void btnDeskTimeClick();
    void btnDeskCountdownClick();
    void btnDeskPauseTimeClick();
    void btnDeskContinueTimeClick();
    void btnDeskShowTimeClick();
    void btnDeskSetManualTimeClick();
    void btnDeskSetManualCountdownClick();
    void btnDeskForbitManualTimeClick();
    void btnDeskSetScoreClick();

    QList<TLampEntry> FAryLamp;     // 32 channels of sgLamp
    QList<TLampEntry> FAryLampZone; // 128 channels of sgLampZone

    QWidget *pnlDeskBrand = nullptr; // everything the window shows
    QWidget *pnlDeskTop = nullptr;
    QLabel *lblDeskID = nullptr;
    TSpinEdit *speDeskID = nullptr;
    QCheckBox *chkAllDesk = nullptr;
    QTabWidget *pgcLamp = nullptr;
    QWidget *tsLamp = nullptr;
    QWidget *tsLampGroup = nullptr;
    QWidget *tsDeskTimer = nullptr;
    QWidget *tsDeskScore = nullptr;

    QTableWidget *sgLamp = nullptr;
    QLabel *lblLampShowMode = nullptr;
    QComboBox *cbbLampShowMode = nullptr;
    QCheckBox *chkLampAllOn = nullptr;
    QPushButton *btnLampGetConfig = nullptr;
    QPushButton *btnLampSetConfig = nullptr;
    QPushButton *btnLampSwitchConfig = nullptr;
    QPushButton *btnLampSwitch = nullptr;
    QPushButton *btnLampSyncKey1 = nullptr;
    QPushButton *btnLampSyncKey0 = nullptr;

    QTableWidget *sgLampZone = nullptr;
    QLabel *lblKeyLamps = nullptr;
    TSpinEdit *speKeyLamps = nullptr;
    QLabel *lblLampZone = nullptr;
    TSpinEdit *speLampZone = nullptr;
    QCheckBox *chkLampZoneAllOn = nullptr;
    QLabel *lblLampSwitchZones = nullptr;
    TSpinEdit *speLampSwitchZones = nullptr;
    QPushButton *btnLampSwitchZone = nullptr;
    QPushButton *btnLampSwitchZonesOn = nullptr;
    QPushButton *btnLampSwitchZonesOff = nullptr;

    QLabel *lblDeskTimeShowMode = nullptr;
    QComboBox *cbbDeskTimeShowMode = nullptr;
    QLabel *lblDeskTimeShowFormat = nullptr;
    QComboBox *cbbDeskTimeShowFormat = nullptr;
    QLabel *lblDeskTimeLimit = nullptr;
    TSpinEdit *speDeskTimeLimit = nullptr;
    QLabel *lblDeskTimeLimitUnit = nullptr;
    QPushButton *btnDeskExitTime = nullptr;
    QPushButton *btnDeskTime = nullptr;
    QPushButton *btnDeskCountdown = nullptr;
    QPushButton *btnDeskPauseTime = nullptr;
    QPushButton *btnDeskContinueTime = nullptr;
    QPushButton *btnDeskShowTime = nullptr;
    QPushButton *btnDeskSetManualTime = nullptr;
    QPushButton *btnDeskSetManualCountdown = nullptr;
    QPushButton *btnDeskForbitManualTime = nullptr;

    QLabel *lblDeskScoreMode = nullptr;
    QComboBox *cbbDeskScoreMode = nullptr;
    QLabel *lblDeskScoreShowMode = nullptr;
    QComboBox *cbbDeskScoreShowMode = nullptr;
    QLabel *lblDeskScoreFlashLED = nullptr;
    QComboBox *cbbDeskScoreFlashLED = nullptr;
    QLabel *lblDeskScoreLED1 = nullptr;
    QComboBox *cbbDeskScoreLED1 = nullptr;
    QLabel *lblDeskScoreLED2 = nullptr;
    QComboBox *cbbDeskScoreLED2 = nullptr;
    QLabel *lblDeskScore = nullptr;
    QLineEdit *edtDeskScore = nullptr;
    QPushButton *btnDeskSetScore = nullptr;

protected:
    // pgcLamp returns to its first tab whenever the window is shown.
    void showEvent(QShowEvent *event) override;

private:
    void buildLampTab();
    void buildLampGroupTab();
    void buildTimerTab();
    void buildScoreTab();
    // Numbers the entries row by row on the grid and switches them all off.
    static void initLamps(QTableWidget *grid, QList<TLampEntry> &lamps, int count);
    static void paintLamp(QTableWidget *grid, const TLampEntry &lamp);
    static void toggleLamp(QTableWidget *grid, QList<TLampEntry> &lamps, int row, int column);
    static void setAllLamps(QTableWidget *grid, QList<TLampEntry> &lamps, bool on);
    void SetTime(int TimeMode);
    void sweepZones(QChar state);
    // The main window's DeskBrand object, or nullptr without a main window.
    sdk::DeskBrand *deskBrand() const;
};
