#pragma once
// The self-exercise page: the number and name of an exercise download. The
// download itself runs from the download panel; there is no Start or Stop.

#include "app/Shell.h"

#include <QWidget>

class QLineEdit;
class TSpinEdit;

class TSelfExercisePage : public QWidget {
    Q_OBJECT
public:
    TSelfExercisePage(IShell &shell, QWidget *parent = nullptr);

    QLineEdit *edtSEName = nullptr;
    TSpinEdit *speSEID = nullptr;
};
