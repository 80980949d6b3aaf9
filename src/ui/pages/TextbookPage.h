#pragma once

#include "ui/pages/Page.h"
#include "ui/pages/ToolFields.h"

class PictureButton;
class QLabel;
class QTableWidget;

// The textbook-audio page: the server's textbook list as a grid
// with a tick per entry; the install button downloads the ticked entries and
// copies them into the BOOK folder of every pen, filling each row's status.
class TextbookPage : public Page
{
    Q_OBJECT
public:
    TextbookPage(const ToolContext &context, QWidget *parent);
    QTableWidget *grid() const { return m_grid; }

    // Page entry: fetches the list anew and fills the grid (ticks are lost).
    void enter() override;
    // Fills the grid from the lines of a textbook list.
    void fill(const QStringList &lines);

Q_SIGNALS:
    void backClicked();
    // Every ticked file was installed.
    void showToolsPage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void toggleAllTicks(int column);
    void markRow(int row);
    void installTextbooks();

    ToolContext m_context;
    // The lines of the book list the grid shows.
    QStringList BookList;
    QWidget *m_layout;
    QTableWidget *m_grid;
    // Why the list is empty when its fetch failed; not a dialog, so the
    // window stays free.
    QLabel *m_listNotice;
    PictureButton *m_install;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
};
