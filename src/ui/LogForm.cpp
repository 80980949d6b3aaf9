#include "ui/LogForm.h"

TLogForm::TLogForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TLogForm"));
    setWindowTitle(tr("QUPO 歷史資料"));
    resize(900, 600);
}
