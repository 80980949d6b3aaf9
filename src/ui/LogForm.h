#pragma once

#include <QWidget>

// The history-log window, the application's second window.
class TLogForm : public QWidget
{
    Q_OBJECT
public:
    explicit TLogForm(QWidget *parent = nullptr);
};
