#pragma once
// What the quick-question pages share: the item lists of their answer
// settings, the key-event report lines and the hand-off to the statistics window.

#include "app/Shell.h"

#include <QStringList>
#include <QWidget>

class TQuestionPage : public QWidget, public ActivityBranch {
    Q_OBJECT
public:
    TQuestionPage(IShell &shell, QWidget *parent);

    // Item lists shared by the pages' combo boxes.
    static QStringList ModifyModeItems();    // 0-不允许修改, 1-允许修改
    static QStringList SecrecyModeItems();   // 0-不保密, 1-保密
    static QStringList PromptModeItems();    // 0-不提示, 1-只提示对错, 2-提示对错及答案
    static QStringList OptionNumberItems();  // 0-按字母显示, 1-按数字显示

    // prefix + "BaseTag=" ... ",KeyID=" ... ",KeyValue=" ... ",KeyTime=" ...
    static QString KeyStatusText(const QString &prefix, const QString &BaseTag, int KeyID,
                                 const QString &KeyValue, double KeyTime);
    // prefix + "BaseTag=" ... ",KeySN=" ... ",KeyValue=" ... ",KeyTime=" ...
    static QString KeyStatusSNText(const QString &prefix, const QString &BaseTag, const QString &KeySN,
                                   const QString &KeyValue, double KeyTime);
    // prefix + "BaseTag=" ... ",BaseCmd=" ... ",State=" ...
    static QString BaseCmdStatusText(const QString &prefix, const QString &BaseTag, int BaseCmd, int State);

protected:
    // SetKeyValue, AddVoteValue, CountSignNum of the statistics window, in this order.
    void ToStatistics(int KeyID, const QString &KeyValue, double KeyTime);

    IShell &shell_;
};
