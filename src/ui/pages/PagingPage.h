#pragma once

#include "ui/pages/GainControls.h"
#include "ui/pages/Page.h"

#include <QMap>

#include <functional>

struct AppState;
class Interaction;
class IsbnPage;
class JobHost;
class PagingGridView;
class PictureButton;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class WorkingFolder;

// The smart-paging page: the barcode area with the choice of books
// (IsbnPage) and, once books are chosen, the paging area (PagingLayout) with the
// grid, the number fields, pairing and the make button.
class PagingPage : public Page
{
    Q_OBJECT
public:
    PagingPage(AppState &state, Interaction &interaction, const WorkingFolder &folder,
               JobHost &jobs, QWidget *parent);

    // The database's label files of book numbers, in one pass (temporary files).
    std::function<QMap<QString, QString>(const QStringList &keys)> extractBookLabs;
    // Entry reset: the barcode area shown and empty, the paging area hidden.
    void enter() override;
    const GainControls &gain() const { return m_gain; }
    // Column 1 and 2 of each row as pairing left them (the paging run reads them).
    QStandardItemModel *grid() const { return m_model; }

Q_SIGNALS:
    void backClicked();
    // The run completed and its finished overlay was closed.
    void showHomePage();

private:
    void ShowPagingPage(bool discCells);
    void startNumberEdited();
    void stickerNumberTyped(QLineEdit *typed);
    void chooseCellFile(const QModelIndex &index);
    void startPairing();
    void startPaging();
    void setMakeEnabled(bool enabled);
    QLineEdit *addNumberField(const QString &name, int x);

    AppState &m_state;
    Interaction &m_interaction;
    const WorkingFolder &m_folder;
    JobHost &m_jobs;
    IsbnPage *m_isbnPage;
    QWidget *m_pagingLayout;
    PagingGridView *m_gridView;
    QStandardItemModel *m_model;
    QLineEdit *m_startEdit;
    QLineEdit *m_stk1Edit;
    QLineEdit *m_stk4Edit;
    GainControls m_gain;
    PictureButton *m_makeBtn;
    QList<QWidget *> m_pagingButtons;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
};
