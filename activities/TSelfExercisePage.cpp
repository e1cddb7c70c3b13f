/*
 * Builds a two-column form holding an exercise name field and an exercise number spin from 0 to 3;
 * shell is unused and nothing is bound.
 */
#include "activities/TSelfExercisePage.h"

#include "app/Controls.h"

TSelfExercisePage::TSelfExercisePage(IShell &shell, QWidget *parent) : QWidget(parent)
{
    Q_UNUSED(shell);
    FormBuilder f(this, 2);
    edtSEName = f.row(QStringLiteral("lblSEName"), QStringLiteral("练习名称"), f.edit(QStringLiteral("edtSEName"), QString(), 8));
    speSEID = f.row(QStringLiteral("lblSEID"), QStringLiteral("练习编号"), f.spin(QStringLiteral("speSEID"), 0, 3, 0));
    f.stretch();
}
