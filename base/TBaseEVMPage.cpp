/*
 * Builds the page that sends raw EVM commands to a base station. The list shows the entries of
 * kCommands in table order. Clicking one fills in its command number and a sample parameter. The
 * send button passes both with the shell's BaseID to BaseManage::SendEVMCmd and logs the return
 * value. OnEVMCmd reports are logged as received.
 */
#include "base/TBaseEVMPage.h"

#include "app/Controls.h"
#include "app/Shell.h"
#include "base/PageHelpers.h"

#include <QListWidget>
#include <QScrollBar>

using pages::N;

namespace {

// Row i of the list shows kCommands[i], so the table order is the list order that the click
// handler relies on.
struct EvmCommand {
    const char *text;
    int number;
    const char *sample;
};

const EvmCommand kCommands[] = {
    {"设置一轮新的投票", 48, "201710,50,1"},
    {"读取当前基站投票结果汇总信息", 49, ""},
    {"读取一条记录", 50, "1"},
    {"设置指定候选名单记录信息", 51, "1,ABC"},
    {"读取指定候选名单记录信息", 52, "1"},
    {"设置投票机指定候选名单记录信息", 53, "1,BCD"},
    {"读取投票机指定候选名单记录信息", 54, "1"},
};

// Without leading and trailing blanks and control characters.
QString trimControls(const QString &text)
{
    qsizetype b = 0, e = text.size();
    // Every character up to U+0020 counts as blank here, so "\t1,ABC \n" becomes "1,ABC", while
    // inner blanks stay.
    while (b < e && text.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 0x20)
        --e;
    return text.mid(b, e - b);
}

} // namespace

TBaseEVMPage::TBaseEVMPage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    auto *grid = new QGridLayout(this);
    FormBuilder f(grid, this, 1);
    lstEVMCmd = new QListWidget(this);
    lstEVMCmd->setObjectName(QStringLiteral("lstEVMCmd"));
    for (const EvmCommand &c : kCommands)
        lstEVMCmd->addItem(QString::fromUtf8(c.text));
    f.add(lstEVMCmd);
    edtBaseEVMCmd = f.row(QStringLiteral("lblBaseEVMCmd"), QStringLiteral("命令编号"), f.edit(QStringLiteral("edtBaseEVMCmd"), QString(), 8));
    edtBaseEVMValue = f.row(QStringLiteral("lblBaseEVMValue"), QStringLiteral("命令参数"),
                            f.edit(QStringLiteral("edtBaseEVMValue"), QStringLiteral("B,A,ABC,1234.5,1")));
    btnSendEVMCmd = f.button(QStringLiteral("btnSendEVMCmd"), QStringLiteral("SendEVMCmd"));
    f.line({btnSendEVMCmd});
    f.stretch();

    Bind(lstEVMCmd, &QListWidget::clicked, this, &TBaseEVMPage::lstEVMCmdClick);
    Bind(btnSendEVMCmd, &QPushButton::clicked, this, &TBaseEVMPage::btnSendEVMCmdClick);
    Bind(shell_.Sdk().baseManage, &sdk::BaseManage::OnEVMCmd, this, &TBaseEVMPage::baseManageEVMCmd);

    // The commands' names come from the language pack (MsgEVMCmd<number>).
    connect(&shell_.Notifier(), &ShellNotifier::languageApplied, this, &TBaseEVMPage::nameCommands);

    // Run when the main window is shown: the first command is preset.
    shell_.RegisterHandler(QStringLiteral("FormShow.EVMCommand"), [this]() {
        // Sets row 0 as current and reuses the click handler to fill both fields, provided the row
        // counts as selected.
        lstEVMCmd->setCurrentRow(0);
        lstEVMCmdClick();
    });
}

void TBaseEVMPage::nameCommands()
{
    // Stops at the shorter of the list and the table.
    for (int row = 0; row < lstEVMCmd->count() && row < int(std::size(kCommands)); ++row) {
        const QString text = shell_.LangMsg(QStringLiteral("MsgEVMCmd%1").arg(kCommands[row].number));
        // An empty translation, such as a missing MsgEVMCmd50, falls back to the built-in name.
        lstEVMCmd->item(row)->setText(text.isEmpty() ? QString::fromUtf8(kCommands[row].text) : text);
    }
    // Wide enough for the longest name in this language.
    lstEVMCmd->setMinimumWidth(lstEVMCmd->sizeHintForColumn(0) + 2 * lstEVMCmd->frameWidth()
                               + lstEVMCmd->verticalScrollBar()->sizeHint().width() + 4);
}

void TBaseEVMPage::lstEVMCmdClick()
{
    const int row = lstEVMCmd->currentRow();
    // Does nothing when no table row is current or the current item is not selected.
    if (row < 0 || row >= int(std::size(kCommands)) || !lstEVMCmd->currentItem() || !lstEVMCmd->currentItem()->isSelected())
        return;
    edtBaseEVMCmd->setText(QString::number(kCommands[row].number));
    edtBaseEVMValue->setText(QString::fromUtf8(kCommands[row].sample));
}

void TBaseEVMPage::btnSendEVMCmdClick()
{
    bool ok = false;
    int cmd = edtBaseEVMCmd->text().toInt(&ok, 10);
    // Text that is not a decimal integer sends command 0.
    if (!ok)
        cmd = 0;
    const QString value = trimControls(edtBaseEVMValue->text());
    const int result = shell_.Sdk().baseManage->SendEVMCmd(shell_.BaseID(), cmd, value);
    shell_.ShowMsg(QStringLiteral("baseManage.SendEVMCmd =") + N(result));
}

void TBaseEVMPage::baseManageEVMCmd(int BaseID, int Cmd, int Status, const QString &Value)
{
    shell_.ShowMsg(QStringLiteral("baseManage_EVMCmd:BaseID=") + N(BaseID) + QStringLiteral(",Cmd=") + N(Cmd)
                   + QStringLiteral(",Status=") + N(Status) + QStringLiteral(",Value=") + Value);
}
