/*
 * Builds a page that writes a keypad's display test mode. A combo box offers modes 0 to 2. A
 * hidden panel holds the full-on and full-off times in seconds, from 0 to 255, and it is shown
 * only while mode 2 is chosen. Clicking the button copies both times into the keypad manager's
 * properties and then calls SetSelfTestMode with the combo index. Visibility follows
 * QComboBox::activated, which fires on user choices only, so a programmatic index change leaves
 * the panel as it was.
 */
#include "keypad/TKeypadSelfTestPage.h"

#include "app/Controls.h"
#include "app/Shell.h"
#include "base/PageHelpers.h"

TKeypadSelfTestPage::TKeypadSelfTestPage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    FormBuilder f(this, 1);
    cbbKeypadSelfTestMode = f.row(QStringLiteral("lblKeypadSelfTestMode"), QStringLiteral("检验模式"),
                                  f.combo(QStringLiteral("cbbKeypadSelfTestMode"),
                                          {QStringLiteral("0-正常待机"), QStringLiteral("1-液晶全亮"), QStringLiteral("2-交替全亮全灭")},
                                          0));
    // The panel gets its own grid so both time rows can be shown or hidden as one.
    pnlKyepadSelfTestMode2 = new QWidget(this);
    pnlKyepadSelfTestMode2->setObjectName(QStringLiteral("pnlKyepadSelfTestMode2"));
    auto *pg = new QGridLayout(pnlKyepadSelfTestMode2);
    pg->setContentsMargins(0, 0, 0, 0);
    FormBuilder p(pg, this, 1);
    speKeypadSelfTestOnSecond = p.spin(QStringLiteral("speKeypadSelfTestOnSecond"), 0, 255, 1);
    p.addLabelled(p.label(QStringLiteral("lblKeypadSelfTestOnSecond"), QStringLiteral("全亮时间")),
                  pages::WithUnit(this, speKeypadSelfTestOnSecond,
                                  p.label(QStringLiteral("lblKeypadSelfTestOnSecondUnit"), QStringLiteral("秒"))));
    speKeypadSelfTestOffSecond = p.spin(QStringLiteral("speKeypadSelfTestOffSecond"), 0, 255, 1);
    p.addLabelled(p.label(QStringLiteral("lblKeypadSelfTestOffSecond"), QStringLiteral("全灭时间")),
                  pages::WithUnit(this, speKeypadSelfTestOffSecond,
                                  p.label(QStringLiteral("lblKeypadSelfTestOffSecondUnit"), QStringLiteral("秒"))));
    // The column after each spin box and its unit takes the spare width, which keeps the pair at
    // its natural size.
    pg->setColumnStretch(2, 1);
    // Starts hidden to match the default index 0.
    pnlKyepadSelfTestMode2->setVisible(false);
    f.add(pnlKyepadSelfTestMode2);
    btnKeypadSetSelfTestMode = f.button(QStringLiteral("btnKeypadSetSelfTestMode"), QStringLiteral("写检验模式"));
    f.line({btnKeypadSetSelfTestMode});
    f.stretch();

    Bind(cbbKeypadSelfTestMode, &QComboBox::activated, this, &TKeypadSelfTestPage::cbbKeypadSelfTestModeChange);
    Bind(btnKeypadSetSelfTestMode, &QPushButton::clicked, this, &TKeypadSelfTestPage::btnKeypadSetSelfTestModeClick);
}

void TKeypadSelfTestPage::cbbKeypadSelfTestModeChange()
{
    pnlKyepadSelfTestMode2->setVisible(cbbKeypadSelfTestMode->currentIndex() == 2);
}

void TKeypadSelfTestPage::btnKeypadSetSelfTestModeClick()
{
    // Both times go with every write, whatever the mode (the panel only hides them).
    sdk::KeypadManage *k = shell_.Sdk().keypadManage;
    // Set before the call so the call sees the current times.
    k->SelfTestAllOnSecond = speKeypadSelfTestOnSecond->typedValue();
    k->SelfTestAllOffSecond = speKeypadSelfTestOffSecond->typedValue();
    // The combo index is the mode number, matching the "0-", "1-" and "2-" prefixes of its items.
    k->SetSelfTestMode(pages::KeypadID(shell_), cbbKeypadSelfTestMode->currentIndex());
    // The message names the call only; the call's return value is not shown.
    shell_.ShowMsg(QStringLiteral("keypadManage.SetSelfTestMode"));
}
