#include "ui/SelDirPanel.h"

#include "ui/FileDialogs.h"
#include "ui/PictureButton.h"
#include "ui/Theme.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SelDirPanel::SelDirPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SelDirLayout"));
    Theme::MakeDialogCard(this, QSize(520, 300), tr("QUPO 小提醒"),
                          QStringLiteral("SelDirTitleImg"), QStringLiteral("SelDirTitleLabel"),
                          true);
    QLabel *text =
        Theme::MakeLabel(QStringLiteral("SelDirLabel"), tr("請選擇 MP3 檔案所在的目錄"), this, 20);
    text->setGeometry(30, 84, 460, 40);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("SelDirEdit"));
    m_edit->setGeometry(30, 140, 400, 40);
    auto *browse = new PictureButton(QStringLiteral("SelDirBtn"), PictureButton::TwoPictures,
                                     QStringLiteral(":/art/folder.svg"), this);
    browse->setGeometry(440, 136, 48, 48);
    connect(browse, &PictureButton::clicked, this, &SelDirPanel::SelDirBtnImg2MouseUp);
    QPushButton *ok = Theme::MakeTextButton(QStringLiteral("SelDirOKBtn"), tr("確定"), this);
    ok->setGeometry(110, 220, 140, 46);
    QPushButton *cancel =
        Theme::MakeTextButton(QStringLiteral("SelDirCancelBtn"), tr("取  消"), this, true);
    cancel->setGeometry(270, 220, 140, 46);
    connect(ok, &QPushButton::clicked, this, [this] { close(true); });
    connect(cancel, &QPushButton::clicked, this, [this] { close(false); });
    hide();
}

bool SelDirPanel::ask()
{
    show();
    raise();
    bool answer = false;
    QEventLoop loop;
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

void SelDirPanel::SelDirBtnImg2MouseUp()
{
    QString chosen =
        FileDialogs::ChooseFolder(window(), tr("請選擇檔案來源的目錄"), m_edit->text());
    if (chosen.endsWith(QLatin1Char('/')) && chosen.size() > 1)
        chosen.chop(1);
    if (!chosen.isEmpty() && QFileInfo(chosen).isDir())
        m_edit->setText(chosen);
}

void SelDirPanel::close(bool ok)
{
    hide();
    Q_EMIT closed(ok);
}
