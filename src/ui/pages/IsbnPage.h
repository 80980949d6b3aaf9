#pragma once

#include "catalogue/DiscSearch.h"

#include <QWidget>

#include <memory>

struct AppState;
class AudioDiscWatch;
class DiscBookDialog;
class Interaction;
class IsbnCfmDialog;
class IsbnLookup;
class PagingTypeDialog;
class PictureButton;
class QLineEdit;
class SelBookDialog;
class WorkingFolder;

// The barcode area of the smart-paging page (ISBNLayout) and the choice of books:
// find, the title check, the make mode and the ticked books. The chosen books end
// in AppState::Catalogue.
class IsbnPage : public QWidget
{
    Q_OBJECT
public:
    // The dialogs are drawn centred over `page`.
    IsbnPage(AppState &state, Interaction &interaction, const WorkingFolder &folder, QWidget *page);
    ~IsbnPage() override;

    // Entry reset: shown with an empty barcode, every dialog hidden.
    void enter();
    void hideDialogs();

Q_SIGNALS:
    // The selection is ready for the paging page; `discCells` tells whether the
    // grid's disc cells take the books' disc entries.
    void booksChosen(bool discCells);

private:
    IsbnLookup &newLookup();
    // Find by CD: the books of the disc in the drive; the one chosen is found as
    // if its barcode had been typed.
    void findByDisc();
    void discBookChosen(int index);
    void findBarcode();
    void candidateConfirmed(int index);
    void openBookCatalogue();
    void chooseThisBook();
    void chooseSomeBooks();
    void chooseAllBooks();
    void confirmTickedBooks();

    AppState &m_state;
    Interaction &m_interaction;
    const WorkingFolder &m_folder;
    std::unique_ptr<IsbnLookup> m_lookup;
    QLineEdit *m_isbnEdit;
    IsbnCfmDialog *m_cfmDialog;
    PagingTypeDialog *m_typeDialog;
    SelBookDialog *m_selBookDialog;
    PictureButton *m_discBtn;
    DiscBookDialog *m_discDialog;
    AudioDiscWatch *m_discWatch;
    QList<DiscBook> m_discBooks;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void retranslate();
};
