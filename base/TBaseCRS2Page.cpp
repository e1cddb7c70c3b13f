/*
 * Builds the CRS2 whitelist page: a memo of keypad serial numbers with read and write buttons, an
 * option to send a generated list instead, and the attendance counter's controls. The whitelist
 * goes out through BaseManage::SetZoneKeySN with the shell's BaseID, and the base's reports are
 * logged one line per serial. The count spin edit lives inside the demo check box, and
 * placeDemoCount repositions it after construction and after each language change.
 */
#include "base/TBaseCRS2Page.h"

#include "app/Controls.h"
#include "app/Shell.h"
#include "base/PageHelpers.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

using pages::N;

TBaseCRS2Page::TBaseCRS2Page(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    auto *grid = new QGridLayout(this);
    FormBuilder f(grid, this, 1);

    // Whitelist.
    mmoZoneKeySN = f.memo(QStringLiteral("mmoZoneKeySN"), QStringLiteral("1234567890"));
    btnBaseGetZoneKeySN = f.button(QStringLiteral("btnBaseGetZoneKeySN"), QStringLiteral("读白名单"));
    btnBaseSetZoneKeySN = f.button(QStringLiteral("btnBaseSetZoneKeySN"), QStringLiteral("写白名单"));
    // The caption leaves room for the count, which stands over its blanks.
    chkBaseSetZoneKeySNDemo = f.check(QStringLiteral("chkBaseSetZoneKeySNDemo"), QStringLiteral("启用模拟             个名单"));
    speBaseSetZoneKeySNDemoCount = f.spin(QStringLiteral("speBaseSetZoneKeySNDemoCount"), 1, 200, 200);
    // As a child of the check box, the spin edit is placed by hand in placeDemoCount rather than
    // by a layout.
    speBaseSetZoneKeySNDemoCount->setParent(chkBaseSetZoneKeySNDemo);
    placeDemoCount();
    auto *buttons = new QWidget(this);
    auto *bv = new QVBoxLayout(buttons);
    bv->setContentsMargins(0, 0, 0, 0);
    bv->addWidget(btnBaseGetZoneKeySN);
    bv->addWidget(btnBaseSetZoneKeySN);
    bv->addWidget(chkBaseSetZoneKeySNDemo);
    bv->addStretch(1);
    // The memo goes in column 0, the buttons in column 1 and the counter in column 2, each
    // spanning both rows. Columns 0 and 2 take the extra width.
    grid->addWidget(mmoZoneKeySN, 0, 0, 2, 1);
    grid->addWidget(buttons, 0, 1, 2, 1);

    // Attendance pass counter.
    edtAttrKeySN = f.edit(QStringLiteral("edtAttrKeySN"), QStringLiteral("1250000344"));
    btnAttrKeySN = f.button(QStringLiteral("btnAttrKeySN"), QStringLiteral("设置计数键盘SN"));
    lblAttrKeySNCount = f.label(QStringLiteral("lblAttrKeySNCount"), QStringLiteral("0"));
    lblAttrKeySNCount->setProperty("runtimeText", true); // set by the counter, never by a language pack
    mmoAttrKeySNTime = f.memo(QStringLiteral("mmoAttrKeySNTime"));
    auto *counter = new QWidget(this);
    auto *cv = new QVBoxLayout(counter);
    cv->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->addWidget(edtAttrKeySN);
    row->addWidget(btnAttrKeySN);
    cv->addLayout(row);
    cv->addWidget(lblAttrKeySNCount);
    cv->addWidget(mmoAttrKeySNTime, 1);
    grid->addWidget(counter, 0, 2, 2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    Bind(btnBaseGetZoneKeySN, &QPushButton::clicked, this, &TBaseCRS2Page::btnBaseGetZoneKeySNClick);
    Bind(btnBaseSetZoneKeySN, &QPushButton::clicked, this, &TBaseCRS2Page::btnBaseSetZoneKeySNClick);
    // The connection page's demo handler re-applies its own demo settings.
    BindFn(chkBaseSetZoneKeySNDemo, &QCheckBox::toggled, this,
           [this]() { shell_.RunHandler(QStringLiteral("chkBaseDemoModeClick")); });
    // A language pack may change the caption and with it the blanks' place.
    connect(&shell_.Notifier(), &ShellNotifier::languageApplied, this, &TBaseCRS2Page::placeDemoCount);
    sdk::BaseManage *m = shell_.Sdk().baseManage;
    Bind(m, &sdk::BaseManage::OnZoneKeySN, this, &TBaseCRS2Page::baseManageZoneKeySN);
    Bind(m, &sdk::BaseManage::OnZoneKeySNSetStatus, this, &TBaseCRS2Page::baseManageZoneKeySNSetStatus);
}

void TBaseCRS2Page::placeDemoCount()
{
    // The count stands over the run of blanks in the check box's caption.
    QCheckBox *box = chkBaseSetZoneKeySNDemo;
    const QString caption = box->text();
    // The first run of three or more spaces marks where the count goes.
    static const QRegularExpression blanks(QStringLiteral(" {3,}"));
    const QRegularExpressionMatch m = blanks.match(caption);
    const QFontMetrics fm(box->font());
    QStyleOptionButton option;
    option.initFrom(box);
    const int textLeft = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, box)
                         + box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, box);
    // If the indicator plus label spacing is 20 px and the text before the blanks is 60 px wide,
    // the count goes at x = 82. Without a run of blanks it goes after the whole caption.
    const int left = textLeft + fm.horizontalAdvance(caption.left(m.hasMatch() ? m.capturedStart() : caption.size()))
                     + 2;
    // The count is four pixels narrower than the blanks but never under 40 px, which is also its
    // width when no run is found.
    const int width = m.hasMatch() ? fm.horizontalAdvance(m.captured()) - 4 : 0;
    QSpinBox *count = speBaseSetZoneKeySNDemoCount;
    count->setFixedWidth(std::max(width, 40));
    // The check box is as tall as the count, which it holds as a child.
    box->setMinimumHeight(count->sizeHint().height());
    count->move(left, 0);
    // Without blanks the count lies beyond the caption, so the box is widened to keep it inside.
    if (!m.hasMatch())
        box->setMinimumWidth(left + count->width());
    // Qt leaves a widget hidden after setParent, so it must be shown here.
    count->show();
}

void TBaseCRS2Page::btnBaseGetZoneKeySNClick()
{
    shell_.Sdk().baseManage->GetZoneKeySN(shell_.BaseID());
    shell_.ShowMsg(QStringLiteral("baseManage.GetZoneKeySN"));
}

QStringList TBaseCRS2Page::ZoneKeySNList() const
{
    if (!chkBaseSetZoneKeySNDemo->isChecked())
        return pages::MemoLines(mmoZoneKeySN);
    QStringList list;
    // A typed count is taken as typed, within what one call can carry.
    const int count = std::min(speBaseSetZoneKeySNDemoCount->typedValue(), 65535);
    // The demo list counts up from "1": a count of 3 gives "1", "2", "3", and a count of 0 or less
    // gives an empty list.
    for (int i = 1; i <= count; ++i)
        list.append(QString::number(i));
    return list;
}

void TBaseCRS2Page::btnBaseSetZoneKeySNClick()
{
    shell_.Sdk().baseManage->SetZoneKeySN(shell_.BaseID(), ZoneKeySNList());
    shell_.ShowMsg(QStringLiteral("baseManage.SetZoneKeySN"));
}

void TBaseCRS2Page::baseManageZoneKeySN(int BaseID, const QStringList &KeySNs)
{
    const QString head = QStringLiteral("baseManage_ZoneKeySN:BaseID=") + N(BaseID);
    // An empty list is how the SDK reports "no list at all".
    if (KeySNs.isEmpty()) {
        shell_.ShowMsg(head + QStringLiteral("KeySNs=Null"));
        return;
    }
    shell_.ShowMsg(head);
    // Each serial is logged on its own line, with its index counted from 0, as in "KeySNs[0]=".
    for (qsizetype i = 0; i < KeySNs.size(); ++i)
        shell_.ShowMsg(QStringLiteral("KeySNs[") + N(int(i)) + QStringLiteral("]=") + KeySNs.at(i));
}

void TBaseCRS2Page::baseManageZoneKeySNSetStatus(int BaseID, int Status)
{
    shell_.ShowMsg(QStringLiteral("baseManage_ZoneKeySNSetStatus:BaseID=") + N(BaseID) + QStringLiteral(",Status=") + N(Status));
}
