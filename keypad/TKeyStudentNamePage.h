/*
 * Declares a page with a student-name line edit and read and write buttons, and a handler for a
 * reported key ID and name; it keeps the shell by reference.
 */
#pragma once
// tsKeyStudentName: the student name a keypad holds.

#include <QWidget>

class IShell;
class QLineEdit;
class QPushButton;

class TKeyStudentNamePage : public QWidget {
    Q_OBJECT
public:
    TKeyStudentNamePage(IShell &shell, QWidget *parent = nullptr);

    void btnGetStudentNameClick();
    void btnSetStudentNameClick();
    void keypadManageKeyStudentName(int KeyID, const QString &StudentName);

    QLineEdit *edtStudentName = nullptr;
    QPushButton *btnGetStudentName = nullptr;
    QPushButton *btnSetStudentName = nullptr;

private:
    IShell &shell_;
};
