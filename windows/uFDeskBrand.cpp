#include "windows/uFDeskBrand.h"

TfrmDeskBrand::TfrmDeskBrand(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDeskBrand"));
}
