#pragma once
// The data capture window: resets data collectors and asks them for their
// channel data once or at a fixed interval, through the main window's
// DataCapture object. It has no frame of its own: on creation it puts itself
// into the activity page tsDataCapture of the main window, fills that page
// and shows itself. The page owns it from then on; whichever of the two ends
// first, the global frmDataCapture never dangles.

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class TSpinEdit;

namespace sdk { class DataCapture; }

class TfrmDataCapture : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDataCapture(QWidget *parent = nullptr);
    ~TfrmDataCapture() override;

    // Target of every command: 0 with chkAllDataCaptureID checked, else speKeyID.
    int CaptureKeyID() const;

    void btnDataCaptureResetClick();
    void btnSetDirectTransferClick();
    void btnSetTimeTransferClick();
    void btnStopTimeTransferClick();

    QWidget *pnlDataCapture = nullptr; // everything the window shows
    QLabel *lblKeyID = nullptr;
    TSpinEdit *speKeyID = nullptr;
    QCheckBox *chkAllDataCaptureID = nullptr;
    QLabel *lblInterval = nullptr;
    TSpinEdit *speInterval = nullptr;
    QLabel *lblIntervalUnit = nullptr;
    QPushButton *btnDataCaptureReset = nullptr;
    QPushButton *btnSetDirectTransfer = nullptr;
    QPushButton *btnSetTimeTransfer = nullptr;
    QPushButton *btnStopTimeTransfer = nullptr;

private:
    // The main window's DataCapture object, or nullptr without a main window.
    sdk::DataCapture *dataCapture() const;
};
