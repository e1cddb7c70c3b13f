#include "windows/uFDataCapture.h"

TfrmDataCapture::TfrmDataCapture(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDataCapture"));
}
