/*
 * Finds the text for one language in a list of entries and turns its line break markers into
 * newlines. The form without an argument asks the kit for the language and hands over to the same
 * search. The registrations at the top name the fields for the engine's loader.
 */
#include "game/localization/localized_text_collection.h"

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "game/localization/language_kit.h"

namespace {

const auto kLocalizationTextFields =
    engine::registerStruct<LocalizedTextCollection::LocalizationText>(
        "LocalizedTextCollection.LocalizationText")
        .field("language", &LocalizedTextCollection::LocalizationText::language)
        .field("text", &LocalizedTextCollection::LocalizationText::text);
const auto kCollectionFields = engine::registerDataAsset<LocalizedTextCollection>("LocalizedTextCollection")
                                   .field("localizations", &LocalizedTextCollection::localizations);

constexpr std::string_view kLineBreakMarker = "<n>";

// "Yes<n>No" has its marker at 3 and becomes "Yes", a newline and "No"; the search then goes on at
// 4, just past the newline.
std::string WithLineBreaks(std::string text) {
    size_t at = 0;
    while ((at = text.find(kLineBreakMarker, at)) != std::string::npos) {
        text.replace(at, kLineBreakMarker.size(), "\n");
        ++at;
    }
    return text;
}

}  // namespace

std::string LocalizedTextCollection::localizedText() const {
    const LanguageKit* kit = LanguageKit::instance();
    return kit ? TextFor(kit->GetLanguage()) : std::string();
}

std::string LocalizedTextCollection::TextFor(SupportedLanguage language) const {
    for (const LocalizationText& entry : localizations)
        if (entry.language == language) return WithLineBreaks(entry.text);
    // With entries for English and then Spanish, asking for Portuguese ends here and gives the
    // English text, any "<n>" in it left as stored.
    engine::log::warning("<color=yellow>Localized Text Not Found</color>");
    // An empty collection has no first entry to fall back on.
    return localizations.empty() ? std::string() : localizations.front().text;
}
