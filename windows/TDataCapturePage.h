#pragma once
// tsDataCapture: the page that holds the data capture window (frmDataCapture
// puts itself here) and reports the DataCapture events in the message log.

#include <QWidget>

class IShell;

class TDataCapturePage : public QWidget {
    Q_OBJECT
public:
    TDataCapturePage(IShell &shell, QWidget *parent = nullptr);

    void DataCaptureResetCaptureStatus(int KeyID, int Status);
    void DataCaptureDirectTransfer(int KeyID, int Status, const QString &ChannelData);
    void DataCaptureTimeTransfer(int KeyID, int Interval, int Status, const QString &ChannelData);

private:
    IShell &shell_;
};
