/*
 * Group pairing page: gathers a new pairing code, the choice of which keypads change (all, a
 * keypad-number range or a serial number), a numbering change and a radio channel. It sends them
 * all in one SetMatchIDChannel call on a button click. Nothing is read back, because the page
 * binds no report signal.
 */
#include "keypad/TKeyMatchIDChannelPage.h"

#include "app/Controls.h"
#include "app/Shell.h"
#include "base/PageHelpers.h"

#include <QHBoxLayout>

TKeyMatchIDChannelPage::TKeyMatchIDChannelPage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    FormBuilder f(this, 1);
    edtKeyMatchCode = f.edit(QStringLiteral("edtKeyMatchCode"), QString(), 16);
    f.addLabelled(f.label(QStringLiteral("lblKeyMatchCode"), QStringLiteral("新配对码")),
                  pages::WithUnit(this, edtKeyMatchCode, f.label(QStringLiteral("lblKeyMatchCodeTip"), QStringLiteral("空不修改"))));
    // The combo index itself is sent as the zone mode, so the option prefixes 0, 1 and 2 are the
    // values passed; cbbKeyIDPlus works the same way with 0..3.
    cbbKeyZoneMode = f.row(QStringLiteral("lblKeyZoneMode"), QStringLiteral("修改范围"),
                           f.combo(QStringLiteral("cbbKeyZoneMode"),
                                   {QStringLiteral("0-不使用指定范围(全部修改)"), QStringLiteral("1-按键盘范围修改"),
                                    QStringLiteral("2-指定硬件序列号(暂不支持)")},
                                   0));
    speKeyIDMin = f.spin(QStringLiteral("speKeyIDMin"), 0, 65535, 1);
    speKeyIDMax = f.spin(QStringLiteral("speKeyIDMax"), 0, 65535, 1);
    // The min and max spins share one labelled row. Zero margins keep the pair aligned with the
    // other fields, and the stretch holds them to the left.
    auto *range = new QWidget(this);
    auto *rh = new QHBoxLayout(range);
    rh->setContentsMargins(0, 0, 0, 0);
    rh->addWidget(speKeyIDMin);
    rh->addWidget(f.label(QStringLiteral("lblKeyIDRangeTo"), QStringLiteral("—")));
    rh->addWidget(speKeyIDMax);
    rh->addStretch(1);
    f.addLabelled(f.label(QStringLiteral("lblKeyIDRange"), QStringLiteral("键盘编号范围")), range);
    edtKeySN = f.row(QStringLiteral("lblKeySN"), QStringLiteral("硬件序列号"), f.edit(QStringLiteral("edtKeySN"), QString(), 16));
    cbbKeyIDPlus = f.row(QStringLiteral("lblKeyIDPlus"), QStringLiteral("修改键盘编号模式"),
                         f.combo(QStringLiteral("cbbKeyIDPlus"),
                                 {QStringLiteral("0-不需要改键盘编号"), QStringLiteral("1-键盘编号统一加1个值"),
                                  QStringLiteral("2-键盘编号统一减1个值"), QStringLiteral("3-指定硬件序列号,修改成新编号")},
                                 0));
    speKeyIDValue = f.row(QStringLiteral("lblKeyIDValue"), QStringLiteral("键盘编号改变值"),
                          f.spin(QStringLiteral("speKeyIDValue"), 0, 65535, 1));
    // The channel range is 0..32. The tip label beside it marks 0 as leaving the channel
    // unchanged, as the code edit's tip does for an empty code.
    speKeyChan = f.spin(QStringLiteral("speKeyChan"), 0, 32, 0);
    f.addLabelled(f.label(QStringLiteral("lblKeyChan"), QStringLiteral("键盘频点")),
                  pages::WithUnit(this, speKeyChan, f.label(QStringLiteral("lblKeyChanTip"), QStringLiteral("0不修改"))));
    btnSetMatchIDChannel = f.button(QStringLiteral("btnSetMatchIDChannel"), QStringLiteral("写键盘配对码+编号+频点"));
    f.line({btnSetMatchIDChannel});
    f.stretch();

    Bind(btnSetMatchIDChannel, &QPushButton::clicked, this, &TKeyMatchIDChannelPage::btnSetMatchIDChannelClick);
}

void TKeyMatchIDChannelPage::btnSetMatchIDChannelClick()
{
    // The argument order differs from the form: the channel is passed before the numbering mode
    // and its change value. The keypad number comes from pages::KeypadID as it is.
    shell_.Sdk().keypadManage->SetMatchIDChannel(pages::KeypadID(shell_), edtKeyMatchCode->text(), cbbKeyZoneMode->currentIndex(),
                                                 speKeyIDMin->typedValue(), speKeyIDMax->typedValue(), edtKeySN->text(),
                                                 speKeyChan->typedValue(), cbbKeyIDPlus->currentIndex(),
                                                 speKeyIDValue->typedValue());
}
