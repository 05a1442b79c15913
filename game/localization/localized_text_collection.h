#pragma once

#include <string>
#include <vector>

#include "game/localization/supported_language.h"

// One text in each language, loaded from a .asset file ("texts/quit_question").
// A text may hold "<n>" where its line breaks.
class LocalizedTextCollection {
  public:
    struct LocalizationText {
        SupportedLanguage language = SupportedLanguage::English;
        std::string text;
    };

    std::vector<LocalizationText> localizations;

    // The text in the LanguageKit's current language; empty when there is no kit.
    std::string localizedText() const;
    // The first entry in `language` with its line breaks; without one, the first entry as stored,
    // logged.
    std::string TextFor(SupportedLanguage language) const;
};
