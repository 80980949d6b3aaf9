#pragma once

#include "ui/pages/Page.h"
#include "ui/pages/ToolFields.h"

#include <array>

class PictureButton;
class QCheckBox;

// The total-play page (TabItem12): three columns of start, end and total-play
// number, one per sticker kind, checked as the user types; the write button
// writes the list onto every pen.
class PlayEditPage : public Page
{
    Q_OBJECT
public:
    PlayEditPage(const ToolContext &context, QWidget *parent);
    // Entry reset: all three columns cleared.
    void reset();

Q_SIGNALS:
    void backClicked();
    // The write ended with the list written or an existing list kept.
    void showToolsPage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Column
    {
        QLineEdit *start = nullptr;
        QLineEdit *end = nullptr;
        QLineEdit *number = nullptr;
        QLabel *startLabel = nullptr;
        QLabel *endLabel = nullptr;
        QLabel *numberLabel = nullptr;
    };

    void clearColumn(int column);
    QString checkedLayers() const;
    int layerCount(int column) const;
    void PlayEdit1StartEditKeyUp(int column);
    void PlayEdit1EndEditKeyUp(int column);
    void PlayEdit1NumEditKeyUp(int column);
    void PlayEdit1StartEditEnter(int column);
    void DoPlayEditBtnImg2MouseUp();

    ToolContext m_context;
    std::array<Column, 4> m_columns; // 1 to 3
    QList<QCheckBox *> m_layerBoxes; // A to D
    PictureButton *m_write = nullptr;
};
