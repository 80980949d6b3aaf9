/*
 * Runs smart paging in two stages: m_isbnPage chooses the books, then ShowPagingPage() turns the
 * shared catalogue selection into grid rows and reveals the number fields, grid and buttons.
 * Pairing writes page numbers, sticker ranges and label paths into m_model, and making reads them
 * back from there, so the model is the link between the two jobs. Grid row i stands for catalogue
 * entry i throughout. The make button is enabled by a pairing result and disabled again when the
 * grid is refilled or a sticker number is typed.
 */
#include "ui/pages/PagingPage.h"

#include "app/AppState.h"
#include "app/Interaction.h"
#include "app/JobHost.h"
#include "catalogue/BookSelection.h"
#include "paging/PagingFields.h"
#include "paging/PagingJob.h"
#include "paging/PagingRules.h"
#include "paging/PairingJob.h"
#include "transfer/AudioFilePick.h"
#include "ui/PagingGridView.h"
#include "ui/PictureButton.h"
#include "ui/Retranslate.h"
#include "ui/Theme.h"
#include "ui/pages/IsbnPage.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>

namespace {

QValidator *Digits(QObject *parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), parent);
}

} // namespace

PagingPage::PagingPage(AppState &state, Interaction &interaction, const WorkingFolder &folder,
                       JobHost &jobs, QWidget *parent)
    : Page(PageIndex::Paging, parent)
    , m_state(state)
    , m_interaction(interaction)
    , m_folder(folder)
    , m_jobs(jobs)
{
    m_pagingLayout = new QWidget(this);
    m_pagingLayout->setObjectName(QStringLiteral("PagingLayout"));
    m_pagingLayout->setGeometry(rect());
    m_pagingLayout->hide();
    m_isbnPage = new IsbnPage(state, interaction, folder, this);
    // This sheet also reaches the fields inside m_isbnPage, but the barcode field's own sheet wins
    // where both set a property.
    setStyleSheet(QStringLiteral("QCheckBox { color: #333d47; font-weight: bold; }"
                                 "QLineEdit { border: 2px solid #d7e3ea; border-radius: 10px; "
                                 "padding: 2px 8px; background: #f7fbfd; }"));

    m_startEdit = addNumberField(QStringLiteral("PagingStart"), 20);
    m_stk1Edit = addNumberField(QStringLiteral("PagingStk1"), 350);
    m_stk4Edit = addNumberField(QStringLiteral("PagingStk4"), 680);

    m_model = new QStandardItemModel(0, PagingColumn::Count, this);
    m_gridView = new PagingGridView(m_pagingLayout);
    m_gridView->setModel(m_model);

    m_gain = MakeGainControls(QStringLiteral("Paging"), this);
    // The steps of the page: pair the label files, then make. (A "find" button that
    // did nothing is left out.)
    const struct
    {
        const char *name;
        const char *icon;
        int x;
    } steps[] = {
        {"PagingPairBtn", ":/art/icon_select.svg", 748},
        {"PagingMakeBtn", ":/art/icon_go.svg", 884},
    };
    for (const auto &step : steps) {
        m_pagingButtons << addActionButton(QLatin1String(step.name), {},
                                           QStringLiteral(":/art/pill_paging.svg"),
                                           QLatin1String(step.icon), QRect(step.x, 552, 124, 52));
    }
    auto *pair = static_cast<PictureButton *>(m_pagingButtons.at(0));
    m_makeBtn = static_cast<PictureButton *>(m_pagingButtons.at(1));
    PictureButton *back = addBackButton(QStringLiteral("PagingBackBtn"));

    // The dialogs are drawn over this page, so they are closed before leaving it.
    connect(back, &PictureButton::clicked, this, [this] {
        m_isbnPage->hideDialogs();
        Q_EMIT backClicked();
    });
    connect(pair, &PictureButton::clicked, this, &PagingPage::startPairing);
    connect(m_makeBtn, &PictureButton::clicked, this, &PagingPage::startPaging);
    connect(m_isbnPage, &IsbnPage::booksChosen, this, &PagingPage::ShowPagingPage);
    // textChanged also fires for setText(), so a corrected start number passes through the handler
    // again. The sticker fields use textEdited, which reports typing alone; otherwise clearing one
    // field from the other's handler would call back into that handler.
    connect(m_startEdit, &QLineEdit::textChanged, this, &PagingPage::startNumberEdited);
    for (QLineEdit *sticker : {m_stk1Edit, m_stk4Edit}) {
        connect(sticker, &QLineEdit::textEdited, this,
                [this, sticker] { stickerNumberTyped(sticker); });
    }
    connect(m_gridView, &QAbstractItemView::clicked, this, &PagingPage::chooseCellFile);
    connect(m_gridView, &PagingGridView::cellKeyed, this, &PagingPage::chooseCellFile);
    retranslate();
}

// The shared prefix ties a caption to its field: PagingStk1Label belongs to PagingStk1Edit, a
// match that ShowPagingPage() and retranslate() rely on.
QLineEdit *PagingPage::addNumberField(const QString &name, int x)
{
    QLabel *caption =
        Theme::MakeLabel(name + QStringLiteral("Label"), {}, m_pagingLayout, 18, Theme::Ink, true);
    caption->setGeometry(x, 40, 150, 44);
    auto *edit = new QLineEdit(m_pagingLayout);
    edit->setObjectName(name + QStringLiteral("Edit"));
    edit->setFont(Theme::Font(18));
    edit->setValidator(Digits(edit));
    edit->setGeometry(x + 152, 40, 150, 44);
    return edit;
}

// Returns to the book choice by hiding the second stage. The grid and number fields keep their old
// contents until ShowPagingPage() resets them; the back button is not in m_pagingButtons and stays
// visible.
void PagingPage::enter()
{
    m_isbnPage->enter();
    m_pagingLayout->hide();
    for (QWidget *hidden :
         std::initializer_list<QWidget *>{m_gain.checkBox, m_gain.numberBox, m_gain.label})
        hidden->hide();
    for (QWidget *button : std::as_const(m_pagingButtons))
        button->hide();
    for (PictureButton *button : findChildren<PictureButton *>())
        button->resetLook();
}

void PagingPage::ShowPagingPage(bool discCells)
{
    const CatalogueSelection &chosen = m_state.Catalogue;
    // Dropping the rows first lets the grid be filled again for another selection without
    // leftovers; the columns and their headers stay.
    m_model->setRowCount(0);
    for (int i = 0; i < chosen.size(); ++i) {
        QList<QStandardItem *> row;
        // A cell gets an item even when it has no text, because later code calls setText() and
        // text() on item(row, column) without a null check.
        for (int column = 0; column < PagingColumn::Count; ++column)
            row << new QStandardItem;
        row[PagingColumn::Name]->setText(chosen.ISBN_List_Title.at(i));
        if (discCells)
            row[PagingColumn::CD]->setText(chosen.ISBN_List_CD.at(i));
        m_model->appendRow(row);
    }

    m_startEdit->clear();
    setMakeEnabled(false);
    const bool printed = chosen.BooksCarryPrintedCodes;
    // Books with printed codes take no sticker number: the fields are locked and show the
    // placeholder, without the digits rule. Otherwise they start empty and accept digits.
    for (QLineEdit *sticker : {m_stk1Edit, m_stk4Edit}) {
        sticker->setEnabled(!printed);
        sticker->setValidator(printed ? nullptr : Digits(sticker));
        sticker->setText(printed ? PairingJob::stickerPlaceholder() : QString());
        findChild<QLabel *>(
            sticker->objectName().replace(QStringLiteral("Edit"), QStringLiteral("Label")))
            ->setEnabled(!printed);
    }
    m_gridView->cellDelegate()->setPrintedCodes(printed);
    const QString type = chosen.ISBN_Type;
    // Type E shows the Lab and MP3 columns, F shows MP3 but not Lab, and other types show neither.
    // The disc column follows HasDiscNumbers() alone.
    m_gridView->setColumnHidden(PagingColumn::CD, !HasDiscNumbers(type));
    m_gridView->setColumnHidden(PagingColumn::Lab, type != QLatin1String("E"));
    m_gridView->setColumnHidden(PagingColumn::MP3,
                                type != QLatin1String("E") && type != QLatin1String("F"));

    m_isbnPage->hide();
    m_pagingLayout->setGeometry(rect());
    m_pagingLayout->show();
    m_gridView->setGeometry(20, 128, m_pagingLayout->width() - 42, m_pagingLayout->height() - 277);
    m_gridView->PagingGridResize();
    m_gain.checkBox->show();
    m_gain.numberBox->show();
    m_gain.label->setVisible(m_gain.checkBox->isChecked());
    for (QWidget *button : std::as_const(m_pagingButtons)) {
        button->show();
        button->raise();
    }
}

void PagingPage::startNumberEdited()
{
    const FieldCorrection fix = CorrectNumberField(m_startEdit->text(), 1, 3000, QString());
    if (fix.tell)
        m_interaction.ask(Interaction::Information, tr("智慧分頁設定範圍為 1~3000"));
    if (fix.changed)
        m_startEdit->setText(fix.text);
}

// A typed sticker number makes the earlier pairing stale, so page numbers and ranges are wiped and
// making is blocked, even when the field was just emptied. The Lab and MP3 cells keep the files
// already picked.
void PagingPage::stickerNumberTyped(QLineEdit *typed)
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        m_model->item(row, PagingColumn::Page)->setText({});
        m_model->item(row, PagingColumn::Stk)->setText({});
    }
    setMakeEnabled(false);
    if (typed->text().isEmpty())
        return;
    // One sticker kind applies at a time: typing 5 in the single-colour field empties the
    // four-colour one. An emptied field returns above and leaves the other untouched.
    const bool single = typed == m_stk1Edit;
    (single ? m_stk4Edit : m_stk1Edit)->clear();
    const FieldCorrection fix =
        CorrectNumberField(typed->text(), 1, single ? 20000 : 10000, QStringLiteral("1"));
    if (fix.tell) {
        m_interaction.ask(Interaction::Information, single ? tr("單色填表設定範圍為 1~20000")
                                                           : tr("四色填表設定範圍為 1~10000"));
    }
    if (fix.changed)
        typed->setText(fix.text);
}

void PagingPage::chooseCellFile(const QModelIndex &index)
{
    const int column = index.column();
    if (column != PagingColumn::Lab && column != PagingColumn::MP3)
        return;
    const bool lab = column == PagingColumn::Lab;
    // A cancelled dialog gives no first file, so value(0) is empty and the cell keeps its text.
    const QString picked =
        m_interaction
            .chooseFiles(lab ? tr("選擇 Lab 檔") : tr("選擇音檔"),
                         lab ? tr("Lab files (*.Lab *.lab)") : AudioFilePick::Filter())
            .value(0);
    if (picked.isEmpty() || !QFileInfo(picked).isFile())
        return;
    m_model->item(index.row(), column)->setText(picked);
    // A matching file beside the picked one fills the other column too; an empty answer from
    // SiblingFile() leaves that cell as it was. For type F the Lab column is hidden, so picking
    // audio does not fill it unseen.
    if (lab) {
        if (const QString mp3 = SiblingFile(picked, QStringLiteral("mp3")); !mp3.isEmpty())
            m_model->item(index.row(), PagingColumn::MP3)->setText(mp3);
    } else if (!m_gridView->isColumnHidden(PagingColumn::Lab)) {
        if (const QString label = SiblingFile(picked, QStringLiteral("Lab")); !label.isEmpty())
            m_model->item(index.row(), PagingColumn::Lab)->setText(label);
    }
}

void PagingPage::startPairing()
{
    // Pairing prepares labels in the staging folder a running job may be using.
    const JobHost::Token busy = m_jobs.tryStart();
    // busy lives to the end of the method, so the claim from tryStart() covers the whole pairing.
    // A refused start returns silently.
    if (!busy)
        return;
    PairingJob job(m_state.Catalogue, m_interaction, m_folder);
    job.extractBookLabs = extractBookLabs;
    PairingJob::Request request{m_startEdit->text(), m_stk1Edit->text(), m_stk4Edit->text(), {}};
    for (int row = 0; row < m_model->rowCount(); ++row)
        request.labPaths << m_model->item(row, PagingColumn::Lab)->text();
    const PairingJob::Result result = job.run(request);
    // Results go back by row number, up to the shorter of the two lists: two results for three
    // rows leave the third row's cells as they were.
    for (int row = 0; row < result.rows.size() && row < m_model->rowCount(); ++row) {
        const PairingJob::Row &paired = result.rows.at(row);
        m_model->item(row, PagingColumn::Page)->setText(QString::number(paired.paging));
        m_model->item(row, PagingColumn::Stk)->setText(paired.range);
        m_model->item(row, PagingColumn::Lab)->setText(paired.labPath);
    }
    setMakeEnabled(result.makeEnabled);
}

void PagingPage::startPaging()
{
    const JobHost::Token busy = m_jobs.tryStart();
    if (!busy)
        return;
    const CatalogueSelection &chosen = m_state.Catalogue;
    PagingJob::Request request;
    request.singleColourField = m_stk1Edit->text();
    // Gives one decimal with a point in any locale: 10 becomes 10.0.
    request.gainText = QString::number(m_gain.numberBox->value(), 'f', 1);
    // Texts come from the model, disc entry and record from the catalogue, joined by row number;
    // sorting or removing grid rows would mix up books. The CD cell is not read because it is
    // blank when discCells was false. value() yields an empty entry past the end of a list.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        PagingJob::Book book;
        book.title = m_model->item(row, PagingColumn::Name)->text();
        book.pageNumber = m_model->item(row, PagingColumn::Page)->text();
        book.stickerRange = m_model->item(row, PagingColumn::Stk)->text();
        book.discEntry = chosen.ISBN_List_CD.value(row);
        book.labelFile = m_model->item(row, PagingColumn::Lab)->text();
        book.audioFile = m_model->item(row, PagingColumn::MP3)->text();
        book.record = chosen.ISBN_List_Str.value(row);
        request.books << book;
    }
    PagingJob job(m_state.Devices, m_state.Folders, m_state.Paging, m_state.Tracks, m_interaction,
                  m_folder);
    job.findPens = m_jobs.penFinder();
    connect(&job, &PagingJob::pageAreaEnabledChanged, &m_jobs, &JobHost::setPageAreaEnabled);
    connect(&job, &PagingJob::showHomePage, this, &PagingPage::showHomePage);
    job.run(request);
    // Where the MP3 column holds no picked file, it keeps what the book was made
    // from, escaped as for a shell.
    if (!m_gridView->isColumnHidden(PagingColumn::MP3))
        return;
    const QList<QStringList> sources = job.sources();
    // Rows without sources keep their cell; the loop stops at the shorter list.
    for (int row = 0; row < sources.size() && row < m_model->rowCount(); ++row) {
        if (!sources.at(row).isEmpty())
            m_model->item(row, PagingColumn::MP3)
                ->setText(PagingRules::SourceListText(sources.at(row)));
    }
}

void PagingPage::setMakeEnabled(bool enabled)
{
    m_makeBtn->setEnabled(enabled);
}

void PagingPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    Page::changeEvent(event);
}

void PagingPage::retranslate()
{
    SetChildText(this, QStringLiteral("PagingStartLabel"), tr("智慧分頁起始號"));
    SetChildText(this, QStringLiteral("PagingStk1Label"), tr("單色貼紙起始號"));
    SetChildText(this, QStringLiteral("PagingStk4Label"), tr("四色貼紙起始號"));
    // The labels are assigned from column 0 on, so their order has to follow PagingColumn.
    m_model->setHorizontalHeaderLabels({tr("書名"), tr("智慧分頁"), tr("語音貼紙起始和中止"),
                                        tr("光碟編號"), tr("Lab 檔位置"), tr("MP3 檔位置")});
    m_gridView->PagingGridResize(); // the headers' texts set the widths
    RetranslateGainControls(m_gain);
    SetChildText(this, QStringLiteral("PagingPairBtn"), tr("配對"));
    SetChildText(this, QStringLiteral("PagingMakeBtn"), tr("製作"));
}
