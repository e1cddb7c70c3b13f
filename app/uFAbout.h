#pragma once
// The About window: the versions of the program and of the SDK component's
// file, with a fixed block of descriptive and contact text.

#include <QDialog>

class QLabel;
class QPushButton;
class TLinkLabel;

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *parent = nullptr);

    // Runs each time the window is shown: translates it and fills lblVersionValue.
    void FormShow();
    // Applies the active language pack; the caption is CaptionAbout.
    void SetLanguage();

    QWidget *imgLogo = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblVersionValue = nullptr;
    QLabel *lblSales = nullptr;
    QLabel *lblSalesValue = nullptr;
    QLabel *lblSupport = nullptr;
    QLabel *lblSupportValue = nullptr;
    QLabel *lblCopyright = nullptr;
    QLabel *lblCopyrightValue = nullptr;
    QLabel *lblWeb = nullptr;
    TLinkLabel *lblSite1 = nullptr;
    TLinkLabel *lblSite2 = nullptr;
    QPushButton *btnOK = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fitAndCentre();
};
