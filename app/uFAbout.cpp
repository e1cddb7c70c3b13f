/*
 * Builds the About dialog: a logo painted in code beside a grid of caption and value labels with
 * two link labels, and an OK button that accepts the dialog. Each show the program itself asks for
 * runs FormShow. FormShow applies the active language pack through a short-lived TLanguage, fills
 * the version label from the program's file and the SDK component's file, and fixes the window's
 * size to its layout. SetLanguage refits only a visible window, because a hidden one is fitted by
 * FormShow once its texts are final.
 */
#include "app/uFAbout.h"

#include "app/Controls.h"
#include "app/uActiveSetLanguage.h"
#include "app/uFMain.h"
#include "app/uVersion.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The program's logo, painted in code: a keypad under three radio arcs.
class TLogoImage : public QWidget {
public:
    // The size is fixed, so the fractions of rect() below always give the same picture.
    explicit TLogoImage(QWidget *parent) : QWidget(parent) { setFixedSize(72, 72); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 2-pixel inset keeps the antialiased edge inside the widget: 72 x 72 leaves a 68 x 68
        // rectangle starting at (2, 2).
        const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);

        QLinearGradient bg(r.topLeft(), r.bottomRight());
        bg.setColorAt(0, QColor(0x1f, 0x6f, 0xd1));
        bg.setColorAt(1, QColor(0x0b, 0x3c, 0x7a));
        p.setPen(Qt::NoPen);
        p.setBrush(bg);
        p.drawRoundedRect(r, 14, 14);

        // The keypad: a rounded body with a display and a 3 x 3 key field.
        const QRectF body(r.left() + r.width() * 0.30, r.top() + r.height() * 0.38, r.width() * 0.40, r.height() * 0.52);
        p.setBrush(QColor(0xf4, 0xf7, 0xfb));
        p.drawRoundedRect(body, 5, 5);
        p.setBrush(QColor(0x8f, 0xd3, 0x6b));
        // The display strip sits 4 pixels inside the body and is 18% of its height. With r at 68 x
        // 68, the body is 27.2 x 35.36 at (22.4, 27.84), so the strip is about 19.2 x 6.4.
        p.drawRect(QRectF(body.left() + 4, body.top() + 4, body.width() - 8, body.height() * 0.18));
        p.setBrush(QColor(0x0b, 0x3c, 0x7a));
        // Three key columns share the width inside the 4-pixel insets: (27.2 - 8) / 3 = 6.4 per
        // column.
        const qreal keyW = (body.width() - 8) / 3.0;
        // Keys start 2 pixels below the strip, and the three rows fill down to 4 pixels above the
        // body's bottom: keyTop is about 40.2, the bottom is 63.2, so each row is (59.2 - 40.2) /
        // 3, about 6.3.
        const qreal keyTop = body.top() + 6 + body.height() * 0.18;
        const qreal keyH = (body.bottom() - 4 - keyTop) / 3.0;
        // Each key is an ellipse centred in its cell, with radii 28% of the cell, so neighbouring
        // keys never touch.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawEllipse(QPointF(body.left() + 4 + keyW * (col + 0.5), keyTop + keyH * (row + 0.5)),
                              keyW * 0.28, keyH * 0.28);

        // Three arcs above it: the radio link to the base station.
        p.setBrush(Qt::NoBrush);
        const QPointF centre(r.center().x(), body.top() - 2);
        for (int i = 1; i <= 3; ++i) {
            // The arcs fade as they grow: alpha 205, 155 and 105 for radii 6, 12 and 18.
            QPen pen(QColor(255, 255, 255, 255 - i * 50), 3.0, Qt::SolidLine, Qt::RoundCap);
            p.setPen(pen);
            const qreal radius = 6.0 * i;
            // Qt angles are in sixteenths of a degree, so each arc starts at 45 degrees and spans
            // 90, which is the upper quarter of its circle.
            p.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 45 * 16, 90 * 16);
        }
    }
};

// The object name is the component name that the language pack's keys are built from.
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

TLinkLabel *makeLink(QWidget *parent, const QString &name, const QString &address)
{
    auto *link = new TLinkLabel(parent);
    link->setObjectName(name);
    link->setText(address);
    return link;
}

} // namespace

// The fixed-size hint and the customised flags leave only a title and a close button, with no
// minimise or maximise.
TfrmAbout::TfrmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于我们"));

    imgLogo = new TLogoImage(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    lblTitle = makeLabel(this, QStringLiteral("lblTitle"), QStringLiteral("Tallyra SDK 测试工具"));
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    // The title is 1.4 times the default point size.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    lblTitle->setFont(titleFont);

    lblVersion = makeLabel(this, QStringLiteral("lblVersion"), QStringLiteral("版本信息："));
    lblVersionValue = makeLabel(this, QStringLiteral("lblVersionValue"), QStringLiteral("V 1.0.0.0"));
    // Only this value can be selected with the mouse, so the operator can copy the version text.
    lblVersionValue->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblSales = makeLabel(this, QStringLiteral("lblSales"), QStringLiteral("销售联系："));
    lblSalesValue = makeLabel(this, QStringLiteral("lblSalesValue"), QStringLiteral("sales@tallyra.example"));
    lblSupport = makeLabel(this, QStringLiteral("lblSupport"), QStringLiteral("技术支持："));
    lblSupportValue = makeLabel(this, QStringLiteral("lblSupportValue"), QStringLiteral("support@tallyra.example"));
    lblCopyright = makeLabel(this, QStringLiteral("lblCopyright"), QStringLiteral("版权所有："));
    lblCopyrightValue = makeLabel(this, QStringLiteral("lblCopyrightValue"), QStringLiteral("Tallyra 保留所有权利"));
    lblWeb = makeLabel(this, QStringLiteral("lblWeb"), QStringLiteral("公司网址："));
    lblSite1 = makeLink(this, QStringLiteral("lblSite1"), QStringLiteral("www.tallyra.example"));
    lblSite2 = makeLink(this, QStringLiteral("lblSite2"), QStringLiteral("sdk.tallyra.example"));
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);

    // Value texts keep a reasonable width once word wrap is on.
    for (QLabel *value : {lblSalesValue, lblSupportValue, lblCopyrightValue})
        value->setMinimumWidth(260);

    // Captions sit in column 0, aligned to the top, so they stay level with the first line when a
    // value wraps. Column 1 takes the spare width.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    int row = 0;
    grid->addWidget(lblTitle, row++, 0, 1, 2);
    grid->addWidget(lblVersion, row, 0, Qt::AlignTop);
    grid->addWidget(lblVersionValue, row++, 1);
    grid->addWidget(lblSales, row, 0, Qt::AlignTop);
    grid->addWidget(lblSalesValue, row++, 1);
    grid->addWidget(lblSupport, row, 0, Qt::AlignTop);
    grid->addWidget(lblSupportValue, row++, 1);
    grid->addWidget(lblCopyright, row, 0, Qt::AlignTop);
    grid->addWidget(lblCopyrightValue, row++, 1);
    grid->addWidget(lblWeb, row, 0, Qt::AlignTop);
    grid->addWidget(lblSite1, row++, 1);
    // The second site goes on its own row with an empty caption cell.
    grid->addWidget(lblSite2, row++, 1);
    grid->setColumnStretch(1, 1);

    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(imgLogo, 0, Qt::AlignTop);
    top->addLayout(grid, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(16, 16, 16, 12);
    v->addLayout(top);
    v->addSpacing(8);
    v->addLayout(buttons);

    Bind(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmAbout::SetLanguage()
{
    // Construction reads the settings file and the pack, so each call picks up the pack chosen
    // most recently.
    const TLanguage language;
    language.SetActiveLanguage(this);
    // The caption comes from the Message section rather than from a control entry. If the pack has
    // no CaptionAbout, the title becomes empty.
    setWindowTitle(language.getMsgByName(QStringLiteral("CaptionAbout")));
    if (isVisible())
        fitAndCentre();
}

void TfrmAbout::FormShow()
{
    SetLanguage();
    // The program's version comes from its own file, and the SDK's version from the DLL found by
    // relative name. The two are joined with a fixed label between them.
    const QString program = TVersion(QCoreApplication::applicationFilePath()).AboutVerDesc();
    const QString sdkFile = TVersion(QStringLiteral("Tallyra.dll")).AboutVerDesc();
    lblVersionValue->setText(program + QStringLiteral("     Tallyra.dll ") + sdkFile);
    // The window is fitted only after the version text is in place, so the fixed width takes its
    // length into account.
    fitAndCentre();
}

void TfrmAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is
    // restored. Only shows asked for by the program translate and refill the window.
    if (!event->spontaneous())
        Guarded([this]() { FormShow(); });
}

// A fixed border: the size follows the texts of the active language and
// cannot be changed by the operator. The window stands over the main window.
void TfrmAbout::fitAndCentre()
{
    // Lifts the bounds set by the previous fit, so that the window can take a new size, larger or
    // smaller.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Not adjustSize(): it bounds a window to part of the screen, which would
    // wrap the captions of the wrapped labels letter by letter on a small screen.
    QLayout *l = layout();
    // Activation makes the size hint reflect the labels' current texts and fonts.
    l->activate();
    const QSize hint = l->totalSizeHint();
    // Word-wrapped labels give the layout a height-for-width. At the hint's width they may need
    // more height than the hint gives, so the larger of the two heights is used.
    const int height = l->hasHeightForWidth() ? std::max(hint.height(), l->totalHeightForWidth(hint.width())) : hint.height();
    setFixedSize(hint.width(), height);
    if (frmMain) {
        const QRect main = frmMain->frameGeometry();
        // The dialog's frame is centred on the main window's frame.
        move(main.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
}
