#pragma once

#include "ui/pages/Page.h"

class QCheckBox;
class QListWidget;

// The backup page (TabItem9) and the restore page (TabItem10): four columns of a
// folder browser with check boxes, select-all and recordings-only switches.
class FolderBrowserPage : public Page
{
    Q_OBJECT
public:
    enum Mode
    {
        Backup,
        Restore
    };

    FolderBrowserPage(Mode mode, QWidget *parent);

    QList<QListWidget *> columns() const { return m_columns; }

Q_SIGNALS:
    void backClicked();
    void startClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_layout;
    QWidget *m_folderLayout;
    QList<QListWidget *> m_columns;
};
