#pragma once

// The language of the interface. Qt's own texts (file and folder choosers,
// message boxes, the buttons of standard dialogs) follow it.
enum class UiLanguage
{
    TraditionalChinese,
    English,
};

// Installs Qt's own translations for `language` in the running application,
// replacing those installed before, and makes its locale the default. Returns
// false when the translation files are missing (Qt then speaks English).
bool LoadQtTranslations(UiLanguage language = UiLanguage::TraditionalChinese);
