/*
 * Checks three ways to arrive at a Language: from one locale string, from a set of locale
 * variables, and from a value set by hand. The first two tests run tables of inputs through one
 * function each and keep no state. The last test changes the process-wide device language and has
 * to give it back.
 */
#include <gtest/gtest.h>

#include "engine/platform/platform.h"

using namespace engine;

namespace {

TEST(PlatformLanguageTest, LocaleNamesGiveTheirLanguage) {
    // Only the leading two-letter code counts, in either case, and what follows '_', '-', '.' or
    // '@' is dropped. "english" and "e" guard against matching by prefix.
    const std::pair<const char*, Language> cases[] = {
        {"es_ES.UTF-8", Language::Spanish},
        {"pt_BR", Language::Portuguese},
        {"en", Language::English},
        {"C", Language::English},
        {"POSIX", Language::English},
        {"C.UTF-8", Language::English},
        {"fr_CA.ISO-8859-1", Language::French},
        {"de_DE@euro", Language::German},
        {"it-IT", Language::Italian},
        {"PT", Language::Portuguese},
        {"eu_ES.UTF-8", Language::Basque},
        {"ca-ES", Language::Catalan},
        {"ca_ES@valencia", Language::Catalan},
        {"nl_NL.UTF-8", Language::Unknown},
        {"", Language::Unknown},
        {"english", Language::Unknown},
        {"e", Language::Unknown},
    };
    for (auto [locale, expected] : cases)
        EXPECT_EQ(languageFromLocale(locale), expected) << '"' << locale << '"';
}

TEST(PlatformLanguageTest, TheFirstSetVariableDecides) {
    struct Case {
        const char* label;
        // Filled by position, in the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG. A null pointer
        // stands for a variable that is not set.
        LocaleVariables variables;
        Language expected;
    };
    // An empty value is skipped like an unset one, but an unknown language is not: "nl" ends the
    // search although LANG says en_US.
    const Case cases[] = {
        {"LANGUAGE first entry", {"pt_BR:pt:en", "fr_FR.UTF-8", "de_DE", "it_IT"}, Language::Portuguese},
        {"LANGUAGE leading colon", {":es:en", nullptr, nullptr, "de_DE"}, Language::Spanish},
        {"empty LANGUAGE is unset", {"", "fr_FR.UTF-8", nullptr, "de_DE"}, Language::French},
        {"only colons is unset", {"::", nullptr, nullptr, "de_DE"}, Language::German},
        {"LC_ALL before LC_MESSAGES", {nullptr, "fr_FR.UTF-8", "it_IT", "de_DE"}, Language::French},
        {"LC_MESSAGES before LANG", {nullptr, nullptr, "it_IT.UTF-8", "de_DE"}, Language::Italian},
        {"LANG last", {nullptr, "", "", "es_MX.UTF-8"}, Language::Spanish},
        {"C locale is English", {nullptr, "C", nullptr, "de_DE"}, Language::English},
        {"an unknown first choice stays unknown", {"nl", nullptr, nullptr, "en_US"}, Language::Unknown},
        {"nothing set", {}, Language::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(languageFromLocaleVariables(c.variables), c.expected) << c.label;
}

TEST(PlatformLanguageTest, SetterOverridesTheDevice) {
    setDeviceLanguage(Language::Italian);
    EXPECT_EQ(deviceLanguage(), Language::Italian);
    EXPECT_STREQ(languageCode(deviceLanguage()), "it");
    // Clears the override, which would otherwise stay Italian for later tests in this process.
    setDeviceLanguage(std::nullopt);
}

}  // namespace
