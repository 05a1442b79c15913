/*
 * Turns locale names into a Language and settles which one the device uses. deviceLanguage()
 * answers with the override if there is one, else with a detected value it keeps after the first
 * lookup. That lookup goes to SDL's locale list or to the environment variables, and both ways end
 * in languageFromLocale(), which matches against the code table that languageCode() reads
 * backwards.
 */
#include "engine/platform/device_language.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/platform/platform_kind.h"

namespace engine {
namespace {

struct LanguageCode {
    Language language;
    const char* code;
};
constexpr LanguageCode kCodes[] = {
    {Language::English, "en"}, {Language::Spanish, "es"}, {Language::Portuguese, "pt"},
    {Language::French, "fr"},  {Language::German, "de"},  {Language::Italian, "it"},
    {Language::Basque, "eu"},  {Language::Catalan, "ca"},
};

std::optional<Language> g_override;
// Empty means not looked up yet; a lookup that ended in Unknown is kept too and not repeated.
std::optional<Language> g_detected;

bool isSet(const char* value) {
    return value && *value;
}

Language languageOfSystem() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    Language found =
        locales && locales[0].language ? languageFromLocale(locales[0].language) : Language::Unknown;
    // The list is one allocation; it can go now because the name was already turned into an enum.
    SDL_free(locales);
    return found;
}

}  // namespace

const char* languageCode(Language language) {
    for (const auto& c : kCodes)
        if (c.language == language) return c.code;
    return "";
}

Language languageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], or language-REGION as phones write it.
    std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    if (name == "C" || name == "POSIX") return Language::English;
    // "pt_BR.UTF-8" was cut to "pt_BR" above and becomes "pt" here; with no separator the whole
    // name stays.
    std::string_view head = name.substr(0, name.find_first_of("_-"));
    std::string lower;
    for (char c : head) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& c : kCodes)
        if (lower == c.code) return c.language;
    return Language::Unknown;
}

LocaleVariables LocaleVariables::fromEnvironment() {
    return {std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
}

Language languageFromLocaleVariables(const LocaleVariables& v) {
    if (isSet(v.language)) {
        std::string_view list = v.language;
        size_t start = list.find_first_not_of(':');
        // ":es:en" starts at "es", while a value of colons alone falls through to LC_ALL. An
        // unknown first entry gives Unknown even when a known one follows it.
        if (start != std::string_view::npos) {
            std::string_view rest = list.substr(start);
            return languageFromLocale(rest.substr(0, rest.find(':')));
        }
    }
    for (const char* value : {v.lcAll, v.lcMessages, v.lang})
        if (isSet(value)) return languageFromLocale(value);
    return Language::Unknown;
}

Language deviceLanguage() {
    if (g_override) return *g_override;
    // Asks for the detected kind, so a desktop posing as a phone still reads its environment.
    if (!g_detected) {
        // Phones carry no locale variables; their system list is the source.
        g_detected = detectedPlatformKind() == PlatformKind::Other
                         ? languageFromLocaleVariables(LocaleVariables::fromEnvironment())
                         : languageOfSystem();
    }
    return *g_detected;
}

void setDeviceLanguage(std::optional<Language> language) {
    g_override = language;
}

}  // namespace engine
