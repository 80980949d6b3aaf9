#include "MainForm.h"

TMainForm::TMainForm(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("QUPO"));
}
