/*
 * Student number page: reads or writes the number stored in the keypad given by pages::KeypadID.
 * It shows each OnKeyStudentID report both in the log and in the edit.
 */
#include "keypad/TKeyStudentIDPage.h"

#include "app/Controls.h"
#include "app/Shell.h"
#include "base/PageHelpers.h"

using pages::N;

TKeyStudentIDPage::TKeyStudentIDPage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    FormBuilder f(this, 1);
    edtStudentID = f.row(QStringLiteral("lblStudentID"), QStringLiteral("学号"), f.edit(QStringLiteral("edtStudentID"), QString(), 16));
    btnGetStudentID = f.button(QStringLiteral("btnGetStudentID"), QStringLiteral("读学号"));
    btnSetStudentID = f.button(QStringLiteral("btnSetStudentID"), QStringLiteral("写学号"));
    f.line({btnGetStudentID, btnSetStudentID});
    f.stretch();

    Bind(btnGetStudentID, &QPushButton::clicked, this, &TKeyStudentIDPage::btnGetStudentIDClick);
    Bind(btnSetStudentID, &QPushButton::clicked, this, &TKeyStudentIDPage::btnSetStudentIDClick);
    Bind(shell_.Sdk().keypadManage, &sdk::KeypadManage::OnKeyStudentID, this, &TKeyStudentIDPage::keypadManageKeyStudentID);
}

void TKeyStudentIDPage::btnGetStudentIDClick()
{
    // Reading is only a request; the number comes back through OnKeyStudentID, which the
    // constructor binds.
    shell_.Sdk().keypadManage->GetStudentID(pages::KeypadID(shell_));
}

void TKeyStudentIDPage::btnSetStudentIDClick()
{
    shell_.Sdk().keypadManage->SetStudentID(pages::KeypadID(shell_), edtStudentID->text());
}

void TKeyStudentIDPage::keypadManageKeyStudentID(int KeyID, const QString &StudentID)
{
    shell_.ShowMsg(QStringLiteral("KeyStudentID: KeyID=") + N(KeyID) + QStringLiteral(",StudentID=") + StudentID);
    // Puts the reported number into edtStudentID, the same edit that a write sends from.
    SetReportedText(edtStudentID, StudentID);
}
