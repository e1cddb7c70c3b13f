/*
 * Builds a form with a student-name edit and two buttons, and wires them to the SDK's keypad
 * manager. Reading and writing both address the keypad chosen through pages::KeypadID. A read only
 * issues the request. The edit box is filled only in keypadManageKeyStudentName, which runs when
 * an OnKeyStudentName event is delivered.
 */
#include "keypad/TKeyStudentNamePage.h"

#include "app/Controls.h"
#include "app/Shell.h"
#include "base/PageHelpers.h"

using pages::N;

TKeyStudentNamePage::TKeyStudentNamePage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    FormBuilder f(this, 1);
    edtStudentName = f.row(QStringLiteral("lblStudentName"), QStringLiteral("姓名"),
                           f.edit(QStringLiteral("edtStudentName"), QString(), 16));
    btnGetStudentName = f.button(QStringLiteral("btnGetStudentName"), QStringLiteral("读姓名"));
    btnSetStudentName = f.button(QStringLiteral("btnSetStudentName"), QStringLiteral("写姓名"));
    f.line({btnGetStudentName, btnSetStudentName});
    f.stretch();

    Bind(btnGetStudentName, &QPushButton::clicked, this, &TKeyStudentNamePage::btnGetStudentNameClick);
    Bind(btnSetStudentName, &QPushButton::clicked, this, &TKeyStudentNamePage::btnSetStudentNameClick);
    // Each reported name lands in the edit box, whichever keypad or action caused it.
    Bind(shell_.Sdk().keypadManage, &sdk::KeypadManage::OnKeyStudentName, this,
         &TKeyStudentNamePage::keypadManageKeyStudentName);
}

void TKeyStudentNamePage::btnGetStudentNameClick()
{
    shell_.Sdk().keypadManage->GetStudentName(pages::KeypadID(shell_));
}

void TKeyStudentNamePage::btnSetStudentNameClick()
{
    // The edit's text goes out as typed; nothing here checks it.
    shell_.Sdk().keypadManage->SetStudentName(pages::KeypadID(shell_), edtStudentName->text());
}

void TKeyStudentNamePage::keypadManageKeyStudentName(int KeyID, const QString &StudentName)
{
    // The report is logged with its key ID before the edit box is updated, even when the ID
    // differs from the selected keypad.
    shell_.ShowMsg(QStringLiteral("KeyStudentName: KeyID=") + N(KeyID) + QStringLiteral(",StudentName=") + StudentName);
    SetReportedText(edtStudentName, StudentName);
}
