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

// Switches the whole interface to `language`: Qt's own texts and the
// application's (Chinese is the source; English comes from the catalogue built
// into the window's resources). Every widget receives QEvent::LanguageChange.
// Returns false when a catalogue is missing; the texts then stay as they were.
bool ApplyUiLanguage(UiLanguage language);
UiLanguage CurrentUiLanguage();

// The choice kept in qupo.ini for the next start ("zh_TW" or "en"); anything
// else reads as Chinese.
UiLanguage SavedUiLanguage();
void SaveUiLanguage(UiLanguage language);
