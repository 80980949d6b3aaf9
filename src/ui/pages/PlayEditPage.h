#pragma once

#include "ui/pages/Page.h"
#include "ui/pages/ToolFields.h"

#include <array>

class PictureButton;
class QCheckBox;

// The total-play page: three columns of start, end and total-play
// number, one per sticker kind, checked as the user types; the write button
// writes the list onto every pen.
class PlayEditPage : public Page
{
    Q_OBJECT
public:
    PlayEditPage(const ToolContext &context, QWidget *parent);
    // Entry reset: all three columns cleared.
    void enter() override;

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
    void checkStart(int column);
    void checkEnd(int column);
    void checkNumber(int column);
    void startFieldFocused(int column);
    void writeTotalPlayList();

    ToolContext m_context;
    std::array<Column, 4> m_columns; // 1 to 3
    QList<QCheckBox *> m_layerBoxes; // A to D
    PictureButton *m_write = nullptr;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
};
