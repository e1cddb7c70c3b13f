#pragma once
// tsBaseEVM: numbered commands to the voting machine behind a base station
// (advanced mode only).

#include <QWidget>

class IShell;
class QLineEdit;
class QListWidget;
class QPushButton;

class TBaseEVMPage : public QWidget {
    Q_OBJECT
public:
    TBaseEVMPage(IShell &shell, QWidget *parent = nullptr);

    void lstEVMCmdClick();
    void btnSendEVMCmdClick();
    void baseManageEVMCmd(int BaseID, int Cmd, int Status, const QString &Value);

    QListWidget *lstEVMCmd = nullptr;
    QLineEdit *edtBaseEVMCmd = nullptr;
    QLineEdit *edtBaseEVMValue = nullptr;
    QPushButton *btnSendEVMCmd = nullptr;

private:
    // Names the commands in the active language.
    void nameCommands();

    IShell &shell_;
};
