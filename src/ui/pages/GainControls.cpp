#include "ui/pages/GainControls.h"

#include "ui/Theme.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>

GainControls MakeGainControls(const QString &prefix, QWidget *page)
{
    GainControls gain;
    gain.checkBox = new QCheckBox(QObject::tr("音量調整："), page);
    gain.checkBox->setObjectName(prefix + QStringLiteral("GainCheckBox"));
    gain.checkBox->setChecked(true);
    gain.checkBox->setGeometry(192, 560, 140, 36);
    gain.numberBox = new QDoubleSpinBox(page);
    gain.numberBox->setObjectName(prefix + QStringLiteral("GainNumberBox"));
    gain.numberBox->setDecimals(1);
    gain.numberBox->setRange(-30, 30);
    gain.numberBox->setSingleStep(0.5);
    gain.numberBox->setValue(10);
    gain.numberBox->setGeometry(336, 558, 100, 40);
    gain.label =
        Theme::MakeLabel(prefix + QStringLiteral("GainLabel"), QObject::tr("建議範圍:  -20 ~ 20"),
                         page, 14, QColor(0x6b, 0x77, 0x80));
    gain.label->setGeometry(220, 600, 260, 26);
    return gain;
}
