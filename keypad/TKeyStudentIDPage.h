/*
 * Declares a page with a student-ID line edit and read and write buttons, plus a handler that
 * takes a key ID and a student ID; it keeps the shell by reference.
 */
#pragma once
// tsKeyStudentID: the student number a keypad holds.

#include <QWidget>

class IShell;
class QLineEdit;
class QPushButton;

class TKeyStudentIDPage : public QWidget {
    Q_OBJECT
public:
    TKeyStudentIDPage(IShell &shell, QWidget *parent = nullptr);

    void btnGetStudentIDClick();
    void btnSetStudentIDClick();
    void keypadManageKeyStudentID(int KeyID, const QString &StudentID);

    QLineEdit *edtStudentID = nullptr;
    QPushButton *btnGetStudentID = nullptr;
    QPushButton *btnSetStudentID = nullptr;

private:
    // Held by reference, so the shell must outlive the page.
    IShell &shell_;
};
