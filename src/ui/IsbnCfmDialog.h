#pragma once

#include "ui/BlockingCard.h"

class PictureButton;
class QComboBox;
class QLabel;

// "書 名 核 對": the title check after a find. With several candidates the combo
// box offers them; with one the name label shows it.
class IsbnCfmDialog : public BlockingCard
{
    Q_OBJECT
public:
    IsbnCfmDialog(QWidget *blocked, QWidget *parent);

    void open(const QStringList &candidates);
    int chosen() const;

Q_SIGNALS:
    void confirmed(int index);

private:
    QLabel *m_nameLabel;
    QComboBox *m_comboBox;
    PictureButton *m_yes;
    PictureButton *m_no;
};
