#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Language { Unknown, English, Spanish, Portuguese, French, German, Italian, Basque, Catalan };

// Two-letter code ("en", "es"...); "" for Unknown.
const char* languageCode(Language language);

// The language of a locale name: "es_ES.UTF-8", "pt-BR", "en", "de_DE@euro"; "C" and "POSIX" are English.
Language languageFromLocale(std::string_view locale);

// The locale variables of the environment; null when unset.
struct LocaleVariables {
    const char* language = nullptr;  // a colon list, "pt_BR:pt:en"
    const char* lcAll = nullptr;
    const char* lcMessages = nullptr;
    const char* lang = nullptr;

    static LocaleVariables fromEnvironment();
};
// The first variable set to something decides: LANGUAGE (its first entry), LC_ALL, LC_MESSAGES, LANG.
Language languageFromLocaleVariables(const LocaleVariables& variables);

// The device's language, read once (phones ask the system, desktops the environment).
Language deviceLanguage();
// Overrides it (tests, a grown-up setting); nullopt goes back to the device's.
void setDeviceLanguage(std::optional<Language> language);

}  // namespace engine
