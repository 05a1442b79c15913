/*
 * Checks how a LocalizedTextCollection turns the kit's current language into a text, and how
 * collections load from files. localizedText asks the kit for the language, takes the first entry
 * for it and turns the break marks into line breaks. Without such an entry it logs a notice and
 * returns the first text unchanged; without a kit it returns an empty text and logs the lack.
 * TextFor takes the language as an argument, so the file tests need no kit.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/resources/resources.h"
#include "localization_fixture.h"

using namespace engine;
using namespace localizationtest;

namespace {

using LocalizedTextCollectionTest = LocalizationTest;
using Text = LocalizedTextCollection::LocalizationText;

constexpr const char* kNotFound = "<color=yellow>Localized Text Not Found</color>";

TEST_F(LocalizedTextCollectionTest, TheCurrentLanguagesTextWithItsLineBreaks) {
    LanguageKit& kit = makeKit("Spanish");
    auto texts = collection({{SupportedLanguage::English, "Hello<n>there"},
                             {SupportedLanguage::Spanish, "Hola<n>amigo<n><n>ya"},
                             {SupportedLanguage::Spanish, "second Spanish entry"}});
    // The first of the two Spanish entries wins, and two marks in a row give two breaks.
    EXPECT_EQ(texts->localizedText(), "Hola\namigo\n\nya");
    // Spanish is index 1, so two toggles pass Portuguese and wrap to English. Portuguese has no
    // entry, but nothing asks for its text, so the log stays empty.
    kit.ToggleLanguage();
    kit.ToggleLanguage();
    EXPECT_EQ(texts->localizedText(), "Hello\nthere");
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(LocalizedTextCollectionTest, AMissingLanguageFallsBackToTheFirstTextAsStored) {
    makeKit("Portuguese");
    auto texts =
        collection({{SupportedLanguage::English, "Hello<n>there"}, {SupportedLanguage::Spanish, "Hola"}});
    EXPECT_EQ(texts->localizedText(), "Hello<n>there");
    EXPECT_EQ(log.lines, std::vector<std::string>{kNotFound});
}

// Nothing to fall back on must not read past the end.
TEST_F(LocalizedTextCollectionTest, AnEmptyCollectionGivesAnEmptyText) {
    makeKit();
    EXPECT_EQ(collection({})->localizedText(), "");
    EXPECT_EQ(log.lines, std::vector<std::string>{kNotFound});
}

TEST_F(LocalizedTextCollectionTest, WithoutAKitTheTextIsEmptyAndTheLackIsLogged) {
    auto texts = collection({{SupportedLanguage::English, "Hello"}});
    // Having an English entry does not help: the fallback to the first text applies only when a
    // kit has named a language.
    EXPECT_EQ(texts->localizedText(), "");
    EXPECT_EQ(log.lines, std::vector<std::string>{
                             "An instance of LanguageKit is needed in the scene, but there is none."});
}

TEST_F(LocalizedTextCollectionTest, TheShippedTextsSpeakEveryDefaultLanguage) {
    for (const char* path :
         {"texts/loading", "texts/quit_title", "texts/quit_question", "texts/quit_yes", "texts/quit_no"}) {
        std::string error;
        auto texts = Resources::tryLoad<LocalizedTextCollection>(path, error);
        ASSERT_TRUE(texts) << error;
        for (SupportedLanguage language :
             {SupportedLanguage::English, SupportedLanguage::Spanish, SupportedLanguage::Portuguese}) {
            EXPECT_FALSE(texts->TextFor(language).empty()) << path << " " << SupportedLanguageName(language);
        }
    }
    EXPECT_TRUE(log.lines.empty());
    std::string error;
    auto question = Resources::tryLoad<LocalizedTextCollection>("texts/quit_question", error);
    EXPECT_EQ(question->TextFor(SupportedLanguage::English), "Do you want to leave?");
}

TEST_F(LocalizedTextCollectionTest, AnUnknownLanguageInAFileIsAnErrorNamingFileAndLine) {
    const auto root = std::filesystem::temp_directory_path() / ("sunny_texts_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "texts");
    std::ofstream(root / "texts" / "greeting.asset") << R"({"type": "LocalizedTextCollection", "fields": {
    "localizations": [{"language": "English", "text": "Hi"},
                      {"language": "Klingon", "text": "?"}]}})";
    Resources::setRoots({root.string()});
    std::string error;
    auto texts = Resources::tryLoad<LocalizedTextCollection>("texts/greeting", error);
    // Roots and folder are put back before the checks; the error text is already held in a local
    // string.
    Resources::resetRoots();
    std::filesystem::remove_all(root);
    EXPECT_FALSE(texts);
    // The Klingon entry is on the third line of the text written above.
    EXPECT_NE(error.find("greeting.asset:3"), std::string::npos) << error;
    EXPECT_NE(error.find("Klingon"), std::string::npos) << error;
}

}  // namespace
