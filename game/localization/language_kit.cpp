/*
 * Holds the current language as an index into the supported list plus a copy of the value, and
 * moves both together. Creation starts from the first entry, then takes the stored name, or the
 * device's language when nothing is stored. Toggling steps the index, stores the name and only
 * then calls the listeners, so they already read the new language from the kit.
 */
#include "game/localization/language_kit.h"

#include <algorithm>

#include "engine/automation/automation.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"

namespace {

const auto kLanguageKitFields = engine::registerComponent<LanguageKit>()
                                    .field("debugLanguageKit", &LanguageKit::debugLanguageKit)
                                    .field("supportedLanguages", &LanguageKit::supportedLanguages);

constexpr const char* kLanguageFact = "language";

SupportedLanguage GameLanguageOf(engine::Language device) {
    switch (device) {
        case engine::Language::Spanish:
        case engine::Language::Basque:
        case engine::Language::Catalan:
            return SupportedLanguage::Spanish;
        case engine::Language::Portuguese:
            return SupportedLanguage::Portuguese;
        default:
            return SupportedLanguage::English;
    }
}

}  // namespace

void LanguageKit::onCreate() {
    // The first language is current until something else is chosen, so the two fields agree.
    if (!supportedLanguages.empty()) Choose(0);
    const std::string stored = engine::prefs().getString(kPreferenceKey);
    if (stored.empty()) {
        DetectDeviceLanguage();
    } else {
        // A stored name that is not in the list matches nothing: the first entry stays current and
        // the preference is not rewritten.
        for (size_t i = 0; i < supportedLanguages.size(); ++i)
            if (SupportedLanguageName(supportedLanguages[i]) == stored) {
                Choose(static_cast<int>(i));
                break;
            }
    }
    // The callback captures this and reads the language each time it is asked, so onDestroy has to
    // take the fact out before the kit is gone.
    runtime().service<engine::AutomationFacts>().set(
        kLanguageFact, [this] { return nlohmann::json(SupportedLanguageName(GetLanguage())); });
}

void LanguageKit::onDestroy() {
    if (auto* facts = runtime().findService<engine::AutomationFacts>()) facts->remove(kLanguageFact);
}

SupportedLanguage LanguageKit::GetLanguage() const {
    // A scene may leave the list empty; the language then stays where it was.
    if (languageNum < 0 || languageNum >= static_cast<int>(supportedLanguages.size())) return actualLanguage;
    // The index decides here, so a list edited after the choice can change the answer while
    // actualLanguage keeps the old value.
    return supportedLanguages[languageNum];
}

void LanguageKit::ToggleLanguage() {
    if (supportedLanguages.empty()) return;
    // Wraps at the end: with three languages, index 2 gives (2 + 1) % 3 = 0, the first again.
    Choose((languageNum + 1) % static_cast<int>(supportedLanguages.size()));
    StoreLanguage();
    // With no live listener there is nobody to call and nothing to log; the choice is already
    // stored by now.
    if (onLanguagePreferenceChanged.empty()) return;
    onLanguagePreferenceChanged.Invoke(actualLanguage);
    if (debugLanguageKit) LogListeners();
}

void LanguageKit::DetectDeviceLanguage() {
    const SupportedLanguage wanted = GameLanguageOf(engine::deviceLanguage());
    auto found = std::find(supportedLanguages.begin(), supportedLanguages.end(), wanted);
    // When the list lacks the device's language, the current choice stays and nothing is stored,
    // so a later start without a stored choice detects again.
    if (found == supportedLanguages.end()) return;
    Choose(static_cast<int>(found - supportedLanguages.begin()));
    StoreLanguage();
}

// Callers pass an index inside supportedLanguages, which is read here without a bounds check.
void LanguageKit::Choose(int index) {
    languageNum = index;
    actualLanguage = supportedLanguages[index];
}

void LanguageKit::StoreLanguage() const {
    // Stored by name and not by index, so reordering the list does not change what a player chose.
    engine::prefs().setString(kPreferenceKey, SupportedLanguageName(actualLanguage));
}

void LanguageKit::LogListeners() const {
    engine::log::info("<color=green>Language Preference Event: Now is ",
                      SupportedLanguageName(actualLanguage), "</color>\n", "List of Delegates Listening:\n",
                      onLanguagePreferenceChanged.Describe(), "End of Delegates List");
}
