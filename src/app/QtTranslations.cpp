#include "app/QtTranslations.h"

#include "app/Settings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QStringList>
#include <QTranslator>

namespace {

QPointer<QTranslator> g_installed;
QPointer<QTranslator> g_application;
UiLanguage g_language = UiLanguage::TraditionalChinese;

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

bool ApplyUiLanguage(UiLanguage language)
{
    // Loaded first, so a missing catalogue changes nothing.
    QTranslator *english = nullptr;
    if (language == UiLanguage::English) {
        english = new QTranslator(QCoreApplication::instance());
        if (!english->load(QStringLiteral(":/i18n/qupo_en.qm"))) {
            delete english;
            return false;
        }
    }
    if (g_application) {
        QCoreApplication::removeTranslator(g_application);
        delete g_application;
    }
    if (english) {
        QCoreApplication::installTranslator(english);
        g_application = english;
    }
    g_language = language;
    LoadQtTranslations(language);
    return true;
}

UiLanguage CurrentUiLanguage()
{
    return g_language;
}

UiLanguage SavedUiLanguage()
{
    return ReadSetting(Setting::Language) == QLatin1String("en") ? UiLanguage::English
                                                                 : UiLanguage::TraditionalChinese;
}

void SaveUiLanguage(UiLanguage language)
{
    WriteSetting(Setting::Language,
                 language == UiLanguage::English ? QStringLiteral("en") : QStringLiteral("zh_TW"));
}
