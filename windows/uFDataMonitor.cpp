#include "windows/uFDataMonitor.h"

#include "app/Controls.h"
#include "app/LogListModel.h"
#include "app/LogListView.h"
#include "app/uFMain.h"
#include "windows/TFrameDecodePane.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

static const char kRuler[] =
    "                            1    2    3    L    1    2    3    4    5    6    7    8    9   10  11  12  13  14  15  16  17  18  19  20  21  22  23  24  25  26  27  28  29  30  31   ";

TfrmDataMonitor::TfrmDataMonitor(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmDataMonitor"));
    setWindowTitle(QStringLiteral("数据监视"));
    resize(760, 700);
    const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    input_ = new LogListModel(this);
    lbInputData = new LogListView(this);
    lbInputData->setObjectName(QStringLiteral("lbInputData"));
    lbInputData->setModel(input_);
    lbInputData->setBackgroundColor(QColor(255, 255, 224));
    lbInputData->setFont(mono);
    v->addWidget(lbInputData, 1);

    pnlCenter = new QWidget(this);
    pnlCenter->setObjectName(QStringLiteral("pnlCenter"));
    auto *c = new QVBoxLayout(pnlCenter);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(0);
    edtSignleData = new QLineEdit(pnlCenter);
    edtSignleData->setObjectName(QStringLiteral("edtSignleData"));
    edtSignleData->setFont(mono);
    lblNum = new QLabel(QString::fromLatin1(kRuler), pnlCenter);
    lblNum->setObjectName(QStringLiteral("lblNum"));
    lblNum->setFont(mono);
    c->addWidget(edtSignleData);
    c->addWidget(lblNum);
    v->addWidget(pnlCenter);

    output_ = new LogListModel(this);
    lbOutputData = new LogListView(this);
    lbOutputData->setObjectName(QStringLiteral("lbOutputData"));
    lbOutputData->setModel(output_);
    lbOutputData->setBackgroundColor(QColor(204, 255, 204));
    lbOutputData->setFont(mono);
    v->addWidget(lbOutputData, 2);
    mmoDecodedFrame = new TFrameDecodePane(lbInputData, lbOutputData, pnlCenter);
    c->addWidget(mmoDecodedFrame);

    BindFn(lbInputData, &LogListView::clicked, this, [this]() { lineClicked(lbInputData); });
    BindFn(lbOutputData, &LogListView::clicked, this, [this]() { lineClicked(lbOutputData); });
    placeBesideMain(true);
}

void TfrmDataMonitor::lineClicked(LogListView *list)
{
    if (!list->currentIndex().isValid())
        return;
    edtSignleData->setText(list->currentLine());
    edtSignleData->setCursorPosition(0);
}

void TfrmDataMonitor::AddLine(bool input, const QString &line)
{
    LogListModel *m = input ? input_ : output_;
    if (m->count() > 1000)
        m->clear();
    m->prepend(line);
}

void TfrmDataMonitor::Clear()
{
    input_->clear();
    output_->clear();
}

void TfrmDataMonitor::placeBesideMain(bool setHeight)
{
    const int left = frmMain ? frmMain->width() : 0;
    if (setHeight) {
        if (const QScreen *s = QGuiApplication::primaryScreen())
            resize(width(), std::max(200, s->geometry().height() - 30));
    }
    move(left, 0);
}

void TfrmDataMonitor::showEvent(QShowEvent *event)
{
    placeBesideMain(false);
    QWidget::showEvent(event);
}

void TfrmDataMonitor::closeEvent(QCloseEvent *event)
{
    // The SDK stops delivering raw data; chkMonitor keeps its state.
    if (frmMain)
        frmMain->baseConnection->WatchData = false;
    QWidget::closeEvent(event);
}
