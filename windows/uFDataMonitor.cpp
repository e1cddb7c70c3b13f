/*
 * Shows raw traffic in two lists, input above and output below, each backed by its own
 * LogListModel that AddLine prepends to. Between them sit a line edit that receives the clicked
 * line, a column ruler measured against the lists' byte columns, and a decode pane given both
 * lists. The two lists scroll horizontally as one, and every scroll repaints the ruler so its
 * markers stay over their bytes. The window is placed at the top of the screen, to the right of
 * the main window's width.
 */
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
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

// Only the space-separated tokens matter for drawing: paintEvent places each marker itself. The
// full text still sets the label's width hint.
static const char kRuler[] =
    "                            1    2    3    L    1    2    3    4    5    6    7    8    9   10  11  12  13  14  15  16  17  18  19  20  21  22  23  24  25  26  27  28  29  30  31   ";

namespace {

// The column ruler: its text names the byte columns of a line (three header
// bytes, the length byte L, data bytes 1 to 31); each marker is drawn
// centred over its byte's two hexadecimal digits in the list it follows,
// whatever the font and the horizontal scrolling.
class TColumnRuler : public QLabel {
public:
    TColumnRuler(const QString &text, LogListView *list, QWidget *parent) : QLabel(text, parent), list_(list)
    {
        // SkipEmptyParts drops the runs of blanks, so marker i is the i-th token: 0 to 2 are the
        // header bytes, 3 is L, then the data bytes follow.
        markers_ = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        setMinimumHeight(fontMetrics().height() + 2);
    }

    // Centre of marker `byte` (0-based) in this label's coordinates.
    int markerCentre(int byte) const
    {
        const QFontMetrics fm = list_->fontMetrics();
        // origin is where the list's text starts, in the ruler's coordinates. It is the viewport's
        // left edge minus the ruler's, both mapped into the window, plus the list's text margin,
        // minus the scroll offset so that markers move with the scrolled text.
        const int origin = list_->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x()
                           + list_->textMargin() - list_->horizontalScrollBar()->value();
        // A line: "hh:mm:ss.zzz", a blank, then per byte two blanks and two
        // digits. Whole runs of columns are measured: a character's advance
        // may be a fraction of a pixel.
        const int digits = kTimeColumns + 4 * byte + 2;
        // Worked: for the length byte L (byte 3), digits is 13 + 12 + 2 = 27, so the centre lies
        // 27 character widths plus one more in from origin.
        return origin + fm.horizontalAdvance(QString(digits, QLatin1Char('0')))
               + fm.horizontalAdvance(QStringLiteral("00")) / 2;
    }

    // Both hints give one text line plus two pixels of height; a minimum width of 0 lets the ruler
    // shrink with the window.
    QSize sizeHint() const override { return {QLabel::sizeHint().width(), fontMetrics().height() + 2}; }
    QSize minimumSizeHint() const override { return {0, fontMetrics().height() + 2}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics fm = fontMetrics();
        for (int i = 0; i < markers_.size(); ++i) {
            const int width = fm.horizontalAdvance(markers_[i]);
            // The box spans the marker's width on each side of its centre, so centred alignment
            // puts the marker's middle on markerCentre(i).
            painter.drawText(QRect(markerCentre(i) - width, 0, 2 * width, height()), Qt::AlignCenter, markers_[i]);
        }
    }

private:
    static constexpr int kTimeColumns = 13; // "hh:mm:ss.zzz "
    LogListView *list_;
    QStringList markers_;
};

} // namespace

int TfrmDataMonitor::RulerMarkerCentre(int byte) const
{
    // The constructor creates lblNum as a TColumnRuler; this cast relies on it still being one.
    return static_cast<const TColumnRuler *>(lblNum)->markerCentre(byte);
}

// Qt::Window makes this a separate top-level window even when it has a parent.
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
    // Stretch 1 here against 2 for the output list gives the output list two thirds of the spare
    // height.
    v->addWidget(lbInputData, 1);

    pnlCenter = new QWidget(this);
    pnlCenter->setObjectName(QStringLiteral("pnlCenter"));
    auto *c = new QVBoxLayout(pnlCenter);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(0);
    edtSignleData = new QLineEdit(pnlCenter);
    edtSignleData->setObjectName(QStringLiteral("edtSignleData"));
    edtSignleData->setFont(mono);
    // The ruler measures against lbInputData; both lists share the font and the scroll offset.
    lblNum = new TColumnRuler(QString::fromLatin1(kRuler), lbInputData, pnlCenter);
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

    // Runs only after both lists exist, since it connects to each one's scroll bar.
    scrollTogether();
    BindFn(lbInputData, &LogListView::clicked, this, [this]() { lineClicked(lbInputData); });
    BindFn(lbOutputData, &LogListView::clicked, this, [this]() { lineClicked(lbOutputData); });
    placeBesideMain(true);
}

void TfrmDataMonitor::scrollTogether()
{
    // Both lists get the same scroll range and offset; the ruler follows.
    auto sameRange = [this]() {
        // The list with the longer lines sets the floor for both, so the shorter one can scroll as
        // far and both offsets stay equal.
        const int extent = std::max(lbInputData->horizontalExtent(), lbOutputData->horizontalExtent());
        lbInputData->setHorizontalFloor(extent);
        lbOutputData->setHorizontalFloor(extent);
    };
    for (LogListView *list : {lbInputData, lbOutputData}) {
        LogListView *other = list == lbInputData ? lbOutputData : lbInputData;
        connect(list->horizontalScrollBar(), &QScrollBar::rangeChanged, this, sameRange);
        // Setting the other bar to the value it already holds emits no valueChanged, so the
        // mirroring stops after one round trip.
        connect(list->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this, other](int value) {
            other->horizontalScrollBar()->setValue(value);
            lblNum->update();
        });
    }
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
    // Worked: a list with 1001 lines is emptied by the next AddLine and then holds only the new
    // line, so no list holds more than 1001.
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
    // Without a main window the left edge is 0; the top is set to 0 in both cases.
    const int left = frmMain ? frmMain->width() : 0;
    if (setHeight) {
        // Only the constructor passes true: the height becomes the primary screen's height less
        // 30, at least 200. Later shows only move the window.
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
