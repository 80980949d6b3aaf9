#pragma once

#include <QWidget>

class LogTableModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

// The history-log window, the application's second window: one history file
// as a table, newest line first, with a search towards older lines.
class TLogForm : public QWidget
{
    Q_OBJECT
public:
    explicit TLogForm(QWidget *parent = nullptr);

    // The folder of the history files (the backup folder).
    void SetPath(const QString &path);
    // 1 transfer history, any other value paging history.
    void SetMode(int mode);

    LogTableModel *model() const { return m_model; }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void search();
    void LogGridResized();
    void retranslate();

    QString FPath;
    int FMode = 1;
    LogTableModel *m_model;
    QLineEdit *m_searchEdit;
    QToolButton *m_searchBtn;
    QPushButton *m_closeBtn;
    QTableView *m_logGrid;
    QLabel *m_partNotice = nullptr;
};
