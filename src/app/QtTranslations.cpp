/*
 * Selects the locale and the matching Qt catalogue, then swaps the installed translator for the
 * first one that loads. The default locale changes even when no catalogue is found, in which case
 * no translator of ours stays installed.
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QStringList>
#include <QTranslator>

namespace {

// The application owns the translator as its parent; QPointer turns null if that deletes it, so no
// later call touches a dead object.
QPointer<QTranslator> g_installed;

// Qt's translations folder, then one shipped beside the program.
QStringList TranslationFolders()
{
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
            QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
}

} // namespace

bool LoadQtTranslations(UiLanguage language)
{
    const bool chinese = language == UiLanguage::TraditionalChinese;
    const QLocale locale =
        chinese ? QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan)
                : QLocale(QLocale::English, QLocale::UnitedStates);
    const QString catalogue = chinese ? QStringLiteral("qt_zh_TW") : QStringLiteral("qt_en");
    QLocale::setDefault(locale);

    if (g_installed) {
        QCoreApplication::removeTranslator(g_installed);
        delete g_installed;
    }
    auto *translator = new QTranslator(QCoreApplication::instance());
    // The folders are tried in order, so Qt's own copy wins over the shipped one.
    for (const QString &folder : TranslationFolders()) {
        if (translator->load(catalogue, folder)) {
            QCoreApplication::installTranslator(translator);
            g_installed = translator;
            return true;
        }
    }
    delete translator;
    return false;
}
