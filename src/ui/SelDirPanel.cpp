/*
 * Asks for a folder and makes the caller wait without freezing the interface. ask() stores the
 * book and its files, rewrites the texts, shows the panel and runs a nested event loop until
 * closed arrives. Both buttons end in close(), which hides the panel and emits that signal with
 * the answer. ask() returns only the answer; the path is read separately through folder(), which
 * gives the field's text as it stands.
 */
#include "ui/SelDirPanel.h"

#include "ui/DialogKeys.h"
#include "ui/FileDialogs.h"
#include "ui/PictureButton.h"
#include "ui/Retranslate.h"
#include "ui/Theme.h"

#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SelDirPanel::SelDirPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SelDirLayout"));
    Theme::MakeDialogCard(this, QSize(520, 340), {}, QStringLiteral("SelDirTitleImg"),
                          QStringLiteral("SelDirTitleLabel"), true);
    QLabel *text = Theme::MakeLabel(QStringLiteral("SelDirLabel"), {}, this, 20);
    text->setGeometry(30, 76, 460, 36);
    m_wanted = Theme::MakeLabel(QStringLiteral("SelDirWantedLabel"), {}, this, 15);
    m_wanted->setGeometry(50, 112, 420, 64); // clear of the card's dots
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("SelDirEdit"));
    m_edit->setGeometry(30, 184, 400, 40);
    auto *browse = new PictureButton(QStringLiteral("SelDirBtn"), PictureButton::TwoPictures,
                                     QStringLiteral(":/art/folder.svg"), this);
    browse->setGeometry(440, 180, 48, 48);
    connect(browse, &PictureButton::clicked, this, &SelDirPanel::browseForFolder);
    QPushButton *ok = Theme::MakeTextButton(QStringLiteral("SelDirOKBtn"), {}, this);
    ok->setGeometry(110, 260, 140, 46);
    QPushButton *cancel = Theme::MakeTextButton(QStringLiteral("SelDirCancelBtn"), {}, this, true);
    cancel->setGeometry(270, 260, 140, 46);
    connect(ok, &QPushButton::clicked, this, [this] { close(true); });
    connect(cancel, &QPushButton::clicked, this, [this] { close(false); });
    DialogKeys::attach(
        this, [ok] { return ok; }, [cancel] { return cancel; });
    retranslate();
    hide();
}

bool SelDirPanel::ask(const QString &book, const QStringList &files)
{
    m_book = book;
    m_files = files;
    // The line naming the book and files is built in retranslate, so new values show only after
    // this call.
    retranslate();
    show();
    raise();
    bool answer = false;
    QEventLoop loop;
    // The loop is the connection's context object, so the connection ends with it. Repeated calls
    // of ask() therefore leave no old lambdas behind that refer to a finished call's variables.
    connect(this, &SelDirPanel::closed, &loop, [&](bool ok) {
        answer = ok;
        loop.quit();
    });
    loop.exec();
    return answer;
}

QString SelDirPanel::folder() const
{
    return m_edit->text();
}

void SelDirPanel::setFolder(const QString &folder)
{
    m_edit->setText(folder);
}

void SelDirPanel::browseForFolder()
{
    QString chosen =
        FileDialogs::ChooseFolder(window(), tr("請選擇檔案來源的目錄"), m_edit->text());
    // "/music/" becomes "/music", while the size test keeps the root "/" whole.
    if (chosen.endsWith(QLatin1Char('/')) && chosen.size() > 1)
        chosen.chop(1);
    // An empty choice, or one that is not an existing folder, leaves the field's text alone.
    if (!chosen.isEmpty() && QFileInfo(chosen).isDir())
        m_edit->setText(chosen);
}

// The value travels through the signal to the lambda in ask(), which keeps it and quits the loop.
void SelDirPanel::close(bool ok)
{
    hide();
    Q_EMIT closed(ok);
}

void SelDirPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void SelDirPanel::retranslate()
{
    SetChildText(this, QStringLiteral("SelDirTitleLabel"), tr("QUPO 小提醒"));
    SetChildText(this, QStringLiteral("SelDirLabel"), tr("請選擇 MP3 檔案所在的目錄"));
    // The first files by name, each cut in its middle to fit; the count says the rest.
    constexpr int Shown = 3;
    QStringList names;
    for (const QString &file : m_files.mid(0, Shown))
        names << m_wanted->fontMetrics().elidedText(file, Qt::ElideMiddle, 200);
    // Five files give the first three names followed by a count of 5, which is the total and not
    // the two left out. With three files or fewer the names stand alone.
    QString wanted = names.join(tr("、"));
    if (m_files.size() > Shown)
        wanted = tr("%1 等 %2 個檔案").arg(wanted).arg(m_files.size());
    // Blank until the first ask() supplies a book, as the constructor already runs this code.
    m_wanted->setText(m_book.isEmpty() ? QString() : tr("「%1」要用：%2").arg(m_book, wanted));
    SetChildText(this, QStringLiteral("SelDirOKBtn"), tr("確定"));
    SetChildText(this, QStringLiteral("SelDirCancelBtn"), tr("取  消"));
}
