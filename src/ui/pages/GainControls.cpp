/*
 * Builds a check box, a number box and a hint label for the gain setting on a given page, and
 * returns them together. The page is parent to all three, so it deletes them and the returned
 * struct just points at them. Texts are set by RetranslateGainControls, which has to be called
 * again after a language change, since these free functions receive no events.
 */
#include "ui/pages/GainControls.h"

#include "ui/Theme.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>

GainControls MakeGainControls(const QString &prefix, QWidget *page)
{
    GainControls gain;
    gain.checkBox = new QCheckBox(page);
    gain.checkBox->setObjectName(prefix + QStringLiteral("GainCheckBox"));
    gain.checkBox->setChecked(true);
    gain.checkBox->setGeometry(192, 560, 140, 36);
    gain.numberBox = new QDoubleSpinBox(page);
    gain.numberBox->setObjectName(prefix + QStringLiteral("GainNumberBox"));
    gain.numberBox->setDecimals(1);
    // The box accepts more than the label recommends: values between 20 and 30, or below -20, are
    // allowed. From the initial 10, one arrow press gives 10.5 or 9.5.
    gain.numberBox->setRange(-30, 30);
    gain.numberBox->setSingleStep(0.5);
    gain.numberBox->setValue(10);
    gain.numberBox->setGeometry(336, 558, 120, 40);
    // The step arrows in the window's look, inside the page's frame of the box.
    gain.numberBox->setStyleSheet(QStringLiteral(
        "QDoubleSpinBox { padding-right: 26px; }"
        "QDoubleSpinBox::up-button, QDoubleSpinBox::down-button {"
        " subcontrol-origin: padding; width: 24px; border: none;"
        " border-left: 2px solid #d7e3ea; background: #eef5f9; }"
        "QDoubleSpinBox::up-button { subcontrol-position: top right;"
        " border-top-right-radius: 8px; border-bottom: 1px solid #d7e3ea; }"
        "QDoubleSpinBox::down-button { subcontrol-position: bottom right;"
        " border-bottom-right-radius: 8px; border-top: 1px solid #d7e3ea; }"
        "QDoubleSpinBox::up-button:hover, QDoubleSpinBox::down-button:hover"
        " { background: #dcedf6; }"
        "QDoubleSpinBox::up-button:pressed, QDoubleSpinBox::down-button:pressed"
        " { background: #c6e2f1; }"
        "QDoubleSpinBox::up-arrow { image: url(:/art/spin_up.svg); width: 14px; height: 14px; }"
        "QDoubleSpinBox::down-arrow { image: url(:/art/spin_down.svg); width: 14px; height: 14px; }"
        "QDoubleSpinBox::up-arrow:disabled, QDoubleSpinBox::up-arrow:off"
        " { image: url(:/art/spin_up_off.svg); }"
        "QDoubleSpinBox::down-arrow:disabled, QDoubleSpinBox::down-arrow:off"
        " { image: url(:/art/spin_down_off.svg); }"
        "QDoubleSpinBox::up-button:disabled, QDoubleSpinBox::down-button:disabled"
        " { background: #f1f3f5; }"));
    gain.label = Theme::MakeLabel(prefix + QStringLiteral("GainLabel"), {}, page, 14,
                                  QColor(0x6b, 0x77, 0x80));
    gain.label->setGeometry(220, 600, 260, 26);
    RetranslateGainControls(gain);
    return gain;
}

void RetranslateGainControls(const GainControls &gain)
{
    // There is no class to supply a translation context, so the texts are looked up under QObject.
    gain.checkBox->setText(QObject::tr("音量調整："));
    gain.label->setText(QObject::tr("建議範圍:  -20 ~ 20"));
}
