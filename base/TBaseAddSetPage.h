/*
 * Declares the page that edits a base station's pairing mode, name, time and CRS2 attendance
 * settings. Its controls and handlers are public members, and it keeps a reference to the shell
 * for SDK access and logging.
 */
#pragma once
// tsBaseAddSet: pairing mode and name, base time, and the CRS2 attendance
// base settings (reader attenuation, automatic mode).

#include <QWidget>

// Forward declarations are enough because the class stores only pointers and a reference.
class IShell;
class QComboBox;
class QLineEdit;
class QPushButton;
class TSpinEdit;

class TBaseAddSetPage : public QWidget {
    Q_OBJECT
public:
    TBaseAddSetPage(IShell &shell, QWidget *parent = nullptr);

    void btnGetAddConfigClick();
    void btnSetAddConfigClick();
    void btnGetBaseTimeClick();
    void btnSetBaseTimeClick();
    void btnGetRFAttenuationValuesClick();
    void btnSetRFAttenuationValuesClick();
    void btnGetCRS2AutoModeSettingsClick();
    void btnSetCRS2AutoModeSettingsClick();

    void baseManageBaseAddConfig(int BaseID, int MatchMode, const QString &BaseName);
    void baseManageBaseTime(int BaseID, const QString &Time);
    void baseManageRFAttenuationValues(int BaseID, int Att1, int Att2);
    void baseManageCRS2AutoModeSettings(int BaseID, int Attn, int Report, int Beacon);

    // CRS2 shows its own pairing-mode combo box and the attendance panel.
    void ApplyProtocol(bool crs2);

    // Both combo boxes are placed in the same grid cell, and ApplyProtocol decides which one is
    // visible.
    QComboBox *cbbBaseMatchMode = nullptr;
    QComboBox *cbbBaseMatchModeCRS2 = nullptr;
    QLineEdit *edtBaseName = nullptr;
    QPushButton *btnGetAddConfig = nullptr;
    QPushButton *btnSetAddConfig = nullptr;
    QLineEdit *edtBaseTime = nullptr;
    QPushButton *btnGetBaseTime = nullptr;
    QPushButton *btnSetBaseTime = nullptr;
    // Holds the CRS2-only rows and is visible only after ApplyProtocol(true).
    QWidget *pnlCRS2AddConfig = nullptr;
    TSpinEdit *speAtt1 = nullptr;
    TSpinEdit *speAtt2 = nullptr;
    QPushButton *btnGetRFAttenuationValues = nullptr;
    QPushButton *btnSetRFAttenuationValues = nullptr;
    QComboBox *cbbCRS2SetAttn = nullptr;
    QComboBox *cbbCRS2SetReport = nullptr;
    QComboBox *cbbCrs2SetBeacon = nullptr;
    QPushButton *btnGetCRS2AutoModeSettings = nullptr;
    QPushButton *btnSetCRS2AutoModeSettings = nullptr;

private:
    // Held by reference, so the shell must outlive the page.
    IShell &shell_;
};
