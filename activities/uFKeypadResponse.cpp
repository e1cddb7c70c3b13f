#include "activities/uFKeypadResponse.h"

TfrmKeypadResponse::TfrmKeypadResponse(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmKeypadResponse"));
    setWindowTitle(QStringLiteral("键盘响应统计"));
    resize(800, 600);
}
