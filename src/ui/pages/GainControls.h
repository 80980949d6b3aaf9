#pragma once

#include <QString>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QWidget;

// The loudness option of a page: "音量調整：", a number box from -30 to 30 with one
// decimal (10 at first) and the suggested-range hint, at the bottom row.
struct GainControls
{
    QCheckBox *checkBox = nullptr;
    QDoubleSpinBox *numberBox = nullptr;
    QLabel *label = nullptr;
};

// `prefix` is "CD", "MP3" or "Paging".
GainControls MakeGainControls(const QString &prefix, QWidget *page);
// Their texts in the interface's language.
void RetranslateGainControls(const GainControls &gain);
