/*
 * Builds the homework page's form and ties it to the shell's Homework object. The submit-mode
 * combo decides which of the name, number and result-request controls are shown. Start copies the
 * name, mode and number into the Homework object and then calls StartReceive. Result requests go
 * out by keypad serial or keypad ID, depending on the shell's UseKeySN. Both of the Homework
 * object's result events pass through writeResult into the shell's log. The page registers itself
 * as the satHomework branch, and registers its mode handler by name so the message page can run
 * it.
 */
#include "activities/THomeworkPage.h"

#include "app/Controls.h"
#include "app/uFMain.h"

THomeworkPage::THomeworkPage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    FormBuilder f(this, 2);
    QGridLayout *g = f.grid();
    const auto labelAlign = Qt::AlignRight | Qt::AlignVCenter;

    cbbHWSubmitMode = f.row(QStringLiteral("lblHWSubmitMode"), QStringLiteral("提交模式"),
                            f.combo(QStringLiteral("cbbHWSubmitMode"),
                                    {QStringLiteral("0-不指定"), QStringLiteral("1-指定名称"),
                                     QStringLiteral("2-指定作业编号提交")},
                                    0));
    f.nextRow();
    // Rows placed by hand below start at the first grid row the builder has not used, so they
    // cannot cover the submit-mode row.
    int row = g->rowCount();
    // Name and number share one place; the submit mode shows one of them.
    lblHWName = f.label(QStringLiteral("lblHWName"), QStringLiteral("作业名称"));
    edtHWName = f.edit(QStringLiteral("edtHWName"), QString(), 8);
    lblHWID = f.label(QStringLiteral("lblHWID"), QStringLiteral("作业编号"));
    speHWID = f.spin(QStringLiteral("speHWID"), 1, 255, 1);
    g->addWidget(lblHWName, row, 0, labelAlign);
    g->addWidget(edtHWName, row, 1);
    // The number pair goes into the same cells as the name pair; QGridLayout leaves hidden widgets
    // out of the layout, so only the visible pair takes the space.
    g->addWidget(lblHWID, row, 0, labelAlign);
    g->addWidget(speHWID, row, 1);

    ++row;
    lblHWGetResultKeyID = f.label(QStringLiteral("lblHWGetResultKeyID"), QStringLiteral("获取结果的键盘编号"));
    speHWGetResultKeyID = f.spin(QStringLiteral("speHWGetResultKeyID"), 1, 9999, 1);
    edtHWGetResultKeySN = f.edit(QStringLiteral("edtHWGetResultKeySN"), QString(), 12);
    btnGetHomeworkResult = f.button(QStringLiteral("btnGetHomeworkResult"), QStringLiteral("获取作业结果"));
    g->addWidget(lblHWGetResultKeyID, row, 0, labelAlign);
    g->addWidget(speHWGetResultKeyID, row, 1);
    g->addWidget(edtHWGetResultKeySN, row, 2);
    g->addWidget(btnGetHomeworkResult, row, 3, Qt::AlignLeft);
    // The serial edit is left out of the list below because showResultKeySN alone decides whether
    // it is shown.
    edtHWGetResultKeySN->hide();
    // Submit mode 0 (the default) shows none of these.
    for (QWidget *w : std::initializer_list<QWidget *>{lblHWName, edtHWName, lblHWID, speHWID, lblHWGetResultKeyID,
                                                       speHWGetResultKeyID, btnGetHomeworkResult})
        w->hide();

    // Number and name of a question download (read by the download panel).
    ++row;
    speHWDownId = f.spin(QStringLiteral("speHWDownId"), 1, 255, 1);
    edtHWDownName = f.edit(QStringLiteral("edtHWDownName"), QString(), 8);
    g->addWidget(f.label(QStringLiteral("lblHWDownId"), QStringLiteral("作业编号")), row, 0, labelAlign);
    g->addWidget(speHWDownId, row, 1);
    g->addWidget(f.label(QStringLiteral("lblHWDownName"), QStringLiteral("作业名称")), row, 2, labelAlign);
    g->addWidget(edtHWDownName, row, 3);
    // The extra row and column take up any spare space, which keeps the form packed at the top
    // left.
    g->setRowStretch(row + 1, 1);
    g->setColumnStretch(4, 1);

    // QComboBox::activated fires only when the user picks an item, so setting the index in code
    // does not run the handler.
    Bind(cbbHWSubmitMode, &QComboBox::activated, this, &THomeworkPage::cbbHWSubmitModeChange);
    Bind(btnGetHomeworkResult, &QPushButton::clicked, this, &THomeworkPage::btnGetHomeworkResultClick);

    sdk::Homework *homework = shell_.Sdk().Homework;
    Bind(homework, &sdk::Homework::OnHomeworkResult, this, &THomeworkPage::HomeworkHomeworkResult);
    Bind(homework, &sdk::Homework::OnHomeworkResultSN, this, &THomeworkPage::HomeworkHomeworkResultSN);

    BindFn(&shell_.Notifier(), &ShellNotifier::keypadSerialSwitched, this,
           [this](bool useKeySN) { showResultKeySN(useKeySN); });
    // The message page's type combo runs this handler through the shell by this same name.
    shell_.RegisterHandler(QStringLiteral("cbbHWSubmitModeChange"), [this]() { cbbHWSubmitModeChange(); });
    shell_.RegisterBranch(satHomework, this);
}

void THomeworkPage::showResultKeySN(bool useKeySN)
{
    // isHidden(): the page may not be on screen, only the label's own state counts.
    edtHWGetResultKeySN->setVisible(!lblHWGetResultKeyID->isHidden() && useKeySN);
}

void THomeworkPage::cbbHWSubmitModeChange()
{
    const int i = cbbHWSubmitMode->currentIndex();
    // Example: index 2 shows the number and the result controls and hides the name. An index
    // outside 0 to 2, such as -1 for an empty combo, leaves the layout as it was; only the serial
    // edit is refreshed.
    if (i >= 0 && i <= 2) {
        const bool name = i == 1;
        const bool number = i == 2;
        const bool result = i != 0;
        lblHWName->setVisible(name);
        edtHWName->setVisible(name);
        lblHWGetResultKeyID->setVisible(result);
        speHWGetResultKeyID->setVisible(result);
        lblHWID->setVisible(number);
        speHWID->setVisible(number);
        btnGetHomeworkResult->setVisible(result);
    }
    showResultKeySN(shell_.UseKeySN());
}

std::optional<ActivityBranch::BranchLine> THomeworkPage::StartBranch(TSDKAppType)
{
    // Hidden fields are sent too: the collection always gets the name and the number.
    sdk::Homework *homework = shell_.Sdk().Homework;
    homework->HomeworkName = edtHWName->text();
    homework->SubmitMode = cbbHWSubmitMode->currentIndex();
    homework->HomeworkID = speHWID->typedValue();
    // The state that StartReceive returns becomes the value reported after the prefix.
    return BranchLine{QStringLiteral("Homework: StartState="), homework->StartReceive()};
}

std::optional<ActivityBranch::BranchLine> THomeworkPage::StopBranch(TSDKAppType)
{
    return BranchLine{QStringLiteral("Homework: StopReceiveState="), shell_.Sdk().Homework->StopReceive()};
}

void THomeworkPage::btnGetHomeworkResultClick()
{
    sdk::Homework *homework = shell_.Sdk().Homework;
    if (shell_.UseKeySN()) {
        shell_.ShowMsg(QStringLiteral("GetHomeworkResultBySN "));
        // Both request forms send speHWID as the homework number, also in mode 1, where that spin
        // edit is hidden.
        homework->GetHomeworkResultBySN(edtHWGetResultKeySN->text(), speHWID->typedValue());
    } else {
        shell_.ShowMsg(QStringLiteral("GetHomeworkResultByID "));
        homework->GetHomeworkResultByID(speHWGetResultKeyID->typedValue(), speHWID->typedValue());
    }
}

void THomeworkPage::writeResult(const QString &head, int UploadState, const QString &HomeworkName,
                                const QStringList &HomeworkData)
{
    shell_.ShowMsg(head + QStringLiteral("  UploadState=") + QString::number(UploadState)
                   + QStringLiteral("  HomeworkName=") + HomeworkName);
    // Unlike the examination's results, the elements are written whatever the upload state.
    for (qsizetype i = 0; i < HomeworkData.size(); ++i)
        shell_.ShowMsg(QString::number(i + 1) + QLatin1Char('=') + HomeworkData.at(i));
    shell_.ShowMsg(head + QStringLiteral(" Over"));
}

void THomeworkPage::HomeworkHomeworkResult(int KeyID, int UploadState, const QString &HomeworkName,
                                           const QStringList &HomeworkData)
{
    writeResult(QStringLiteral("HomeworkResult:KeyID=") + QString::number(KeyID), UploadState, HomeworkName,
                HomeworkData);
}

void THomeworkPage::HomeworkHomeworkResultSN(const QString &KeySN, int UploadState, const QString &HomeworkName,
                                             const QStringList &HomeworkData)
{
    writeResult(QStringLiteral("HomeworkResult:KeySN=") + KeySN, UploadState, HomeworkName, HomeworkData);
}
