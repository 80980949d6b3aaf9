/*
 * Lets the user reach a book selection by barcode or by disc and reports it through booksChosen. A
 * search fills m_lookup and offers titles in m_cfmDialog; the confirmed title either ends the
 * choice at once or opens m_typeDialog, where choosing some books leads on to the tick list. The
 * handlers after the search work on the lookup that findBarcode() left behind, together with the
 * shared m_state.Catalogue, so they need a search first. The disc route ends in the same search,
 * with the barcode filled in for the user.
 */
#include "ui/pages/IsbnPage.h"

#include "app/AppState.h"
#include "app/DebugLog.h"
#include "app/Interaction.h"
#include "catalogue/BookSelection.h"
#include "catalogue/IsbnLookup.h"
#include "online/OnlineSettings.h"
#include "ui/AudioDiscWatch.h"
#include "ui/DiscBookDialog.h"
#include "ui/IsbnCfmDialog.h"
#include "ui/PagingTypeDialog.h"
#include "ui/PictureButton.h"
#include "ui/Retranslate.h"
#include "ui/SelBookDialog.h"
#include "ui/SvgPicture.h"
#include "ui/Theme.h"
#include "ui/pages/Page.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QUrl>

IsbnPage::IsbnPage(AppState &state, Interaction &interaction, const WorkingFolder &folder,
                   QWidget *page)
    : QWidget(page)
    , m_state(state)
    , m_interaction(interaction)
    , m_folder(folder)
{
    setObjectName(QStringLiteral("ISBNLayout"));
    setGeometry(162, 70, 700, 420);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#ISBNLayout { background: white; border-radius: 22px; }"));
    auto *book = new SvgPicture(QStringLiteral(":/art/card_paging.svg"), this);
    book->setGeometry(290, 28, 120, 130);
    auto *bookIcon = new SvgPicture(QStringLiteral(":/art/icon_book.svg"), book);
    bookIcon->setGeometry(30, 26, 60, 60);

    QLabel *barcode = Theme::MakeLabel(QStringLiteral("ISBNLabel"), {}, this, 20, Theme::Ink, true);
    barcode->setGeometry(40, 190, 200, 56);
    m_isbnEdit = new QLineEdit(this);
    m_isbnEdit->setObjectName(QStringLiteral("ISBNEdit"));
    m_isbnEdit->setFont(Theme::Font(20));
    // Zero digits match as well, so the field can be emptied; the length is left unchecked here.
    m_isbnEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_isbnEdit));
    m_isbnEdit->setPlaceholderText(QStringLiteral("978..."));
    m_isbnEdit->setGeometry(250, 190, 270, 56);
    m_isbnEdit->setStyleSheet(
        QStringLiteral("QLineEdit { border: 2px solid #d7e3ea; border-radius: 12px; padding: 4px "
                       "12px; background: #f7fbfd; }"
                       "QLineEdit:focus { border-color: #80ae41; }"));
    PictureButton *find = MakeActionButton(
        this, QStringLiteral("ISBNFindBtn"), {}, QStringLiteral(":/art/pill_paging.svg"),
        QStringLiteral(":/art/icon_search.svg"), QRect(536, 192, 124, 52));
    QLabel *query =
        Theme::MakeLabel(QStringLiteral("ISBNBrowseLabel"), {}, this, 20, Theme::Ink, true);
    query->setGeometry(40, 290, 200, 56);
    PictureButton *browse = MakeActionButton(
        this, QStringLiteral("ISBNBrowseBtn"), {}, QStringLiteral(":/art/pill_blue.svg"),
        QStringLiteral(":/art/icon_globe.svg"), QRect(250, 292, 200, 52));

    m_discBtn = MakeActionButton(this, QStringLiteral("ISBNDiscBtn"), {},
                                 QStringLiteral(":/art/pill_cd.svg"),
                                 QStringLiteral(":/art/icon_cd.svg"), QRect(466, 292, 194, 52));
    // Off until a probe reports true through the probed connection below.
    m_discBtn->setEnabled(false);
    m_discWatch = new AudioDiscWatch(this);

    m_cfmDialog = new IsbnCfmDialog(this, page);
    m_typeDialog = new PagingTypeDialog(this, page);
    m_selBookDialog = new SelBookDialog(this, page);
    m_discDialog = new DiscBookDialog(this, page);

    connect(find, &PictureButton::clicked, this, &IsbnPage::findBarcode);
    connect(m_isbnEdit, &QLineEdit::returnPressed, this, &IsbnPage::findBarcode);
    connect(browse, &PictureButton::clicked, this, &IsbnPage::openBookCatalogue);
    connect(m_discBtn, &PictureButton::clicked, this, &IsbnPage::findByDisc);
    connect(m_discWatch, &AudioDiscWatch::probed, m_discBtn, &QWidget::setEnabled);
    connect(m_discDialog, &DiscBookDialog::chosen, this, &IsbnPage::discBookChosen);
    connect(m_cfmDialog, &IsbnCfmDialog::confirmed, this, &IsbnPage::candidateConfirmed);
    connect(m_typeDialog, &PagingTypeDialog::thisBookClicked, this, &IsbnPage::chooseThisBook);
    connect(m_typeDialog, &PagingTypeDialog::someBooksClicked, this, &IsbnPage::chooseSomeBooks);
    connect(m_typeDialog, &PagingTypeDialog::allBooksClicked, this, &IsbnPage::chooseAllBooks);
    connect(m_selBookDialog, &SelBookDialog::confirmClicked, this, &IsbnPage::confirmTickedBooks);
    retranslate();
}

IsbnPage::~IsbnPage() = default;

void IsbnPage::enter()
{
    show();
    m_isbnEdit->clear();
    hideDialogs();
    for (PictureButton *button : findChildren<PictureButton *>())
        button->resetLook();
}

void IsbnPage::hideDialogs()
{
    m_cfmDialog->hide();
    m_typeDialog->hide();
    m_selBookDialog->hide();
    m_discDialog->hide();
}

// Each search gets a fresh IsbnLookup. The assignment destroys the previous one, so a reference
// returned earlier, or one to its candidates, must not be kept across a new search.
IsbnLookup &IsbnPage::newLookup()
{
    m_lookup = std::make_unique<IsbnLookup>(m_state.Paging, m_state.Catalogue, m_state.Devices,
                                            m_state.Tracks, m_interaction, m_folder);
    return *m_lookup;
}

// The list is kept in m_discBooks because the dialog reports just an index into it. An empty
// result opens no dialog.
void IsbnPage::findByDisc()
{
    m_discBooks = newLookup().findByDisc();
    if (!m_discBooks.isEmpty())
        m_discDialog->open(m_discBooks);
}

// value() yields a default DiscBook for an index outside the list instead of failing. The search
// is called directly, since setText() does not emit returnPressed.
void IsbnPage::discBookChosen(int index)
{
    m_isbnEdit->setText(m_discBooks.value(index).isbn);
    findBarcode();
}

void IsbnPage::findBarcode()
{
    if (newLookup().find(m_isbnEdit->text()) != IsbnLookup::Found::Candidates)
        return;
    QStringList shown;
    // The titles go in the order of candidates(), so the index the dialog sends back picks the
    // same entry in candidateConfirmed().
    for (const Candidate &candidate : m_lookup->candidates())
        shown << candidate.shown;
    m_cfmDialog->open(shown);
}

// A lone book needs no make mode, so it is settled and announced at once. NotFound opens nothing,
// and the remaining outcomes open the mode dialog, told whether the book belongs to a set.
void IsbnPage::candidateConfirmed(int index)
{
    const IsbnLookup::Confirmed confirmed = m_lookup->confirm(index);
    if (confirmed == IsbnLookup::Confirmed::LoneBook) {
        m_lookup->settleKeptBooks();
        Q_EMIT booksChosen(true);
    } else if (confirmed != IsbnLookup::Confirmed::NotFound) {
        m_typeDialog->open(confirmed == IsbnLookup::Confirmed::SetMember);
    }
}

// The selection is cut down to this book before settleKeptBooks() works on it; the other order
// would settle books that are then dropped. The false tells the paging page to leave its disc
// cells blank.
void IsbnPage::chooseThisBook()
{
    KeepThisBook(m_state.Catalogue);
    m_lookup->settleKeptBooks();
    m_typeDialog->hide();
    Q_EMIT booksChosen(false);
}

void IsbnPage::chooseAllBooks()
{
    // On failure the mode dialog stays open, so another mode can be picked.
    if (!m_lookup->settleKeptBooks())
        return;
    m_typeDialog->hide();
    Q_EMIT booksChosen(true);
}

void IsbnPage::chooseSomeBooks()
{
    m_typeDialog->hide();
    // Hiding this widget also stops the disc watch, through hideEvent().
    hide();
    m_selBookDialog->open(m_state.Catalogue.ISBN_List_Title);
}

void IsbnPage::confirmTickedBooks()
{
    const QList<bool> ticks = m_selBookDialog->ticks();
    if (!ticks.contains(true)) {
        m_interaction.ask(Interaction::Information, tr("未選擇項目?"));
        return;
    }
    // A copy, not a reference: KeepBooks() cuts the shared selection itself, while the ticks refer
    // to the full list. With ticks {false, true, false} and a failed settling, the three books are
    // put back, so the dialog, still open, matches them again.
    const CatalogueSelection whole = m_state.Catalogue;
    KeepBooks(m_state.Catalogue, ticks);
    if (!m_lookup->settleKeptBooks()) {
        m_state.Catalogue = whole; // the user may tick again
        return;
    }
    m_selBookDialog->hide();
    Q_EMIT booksChosen(true);
    m_interaction.ask(Interaction::PrepareStickersNotice, tr("請準備自製書碼貼紙與單色貼紙"));
}

void IsbnPage::openBookCatalogue()
{
    const QUrl address(OnlineSettings::BookCatalogueUrl());
    // Only a web address goes to the browser; a setting must not open a local program.
    if (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http")) {
        WriteDebugLog(QStringLiteral("Book list address refused: ") + address.toString());
        return;
    }
    QDesktopServices::openUrl(address);
}

void IsbnPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// The drive is watched while this area is visible; start() here pairs with stop() in hideEvent().
void IsbnPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_discWatch->start();
}

void IsbnPage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_discWatch->stop();
}

void IsbnPage::retranslate()
{
    SetChildText(this, QStringLiteral("ISBNLabel"), tr("單書或套書條碼"));
    SetChildText(this, QStringLiteral("ISBNFindBtn"), tr("查詢"));
    SetChildText(this, QStringLiteral("ISBNBrowseLabel"), tr("資料庫查詢"));
    SetChildText(this, QStringLiteral("ISBNBrowseBtn"), tr("線上書單"));
    SetChildText(this, QStringLiteral("ISBNDiscBtn"), tr("用光碟找書"));
}
