/*
 * Writes a collection's text for the kit's language into a UI text. Enabling finds the text and
 * the kit, subscribes and applies; disabling unsubscribes, so a change made meanwhile is picked up
 * by the Apply of the next enable.
 */
#include "game/localization/change_text_with_language.h"

#include "engine/platform/platform.h"
#include "engine/scene/scene.h"
#include "game/localization/language_kit.h"

namespace {

const auto kChangeTextFields =
    engine::registerComponent<ChangeTextWithLanguage>()
        .field("localizedTextCollection", &ChangeTextWithLanguage::localizedTextCollection)
        .field("uiText", &ChangeTextWithLanguage::uiText);

}  // namespace

void ChangeTextWithLanguage::onEnable() {
    if (!uiText) uiText = getComponent<engine::UiText>();
    m_kit = LanguageKit::instance();
    if (LanguageKit* kit = m_kit.get())
        kit->onLanguagePreferenceChanged.Add(
            *this, [this](SupportedLanguage language) { OnLanguagePreferenceChanged(language); });
    Apply();
}

void ChangeTextWithLanguage::onStart() {
    Apply();
}

void ChangeTextWithLanguage::onDisable() {
    // The flag stays set once a quit has been seen, so later calls return early without asking
    // again.
    if (engine::quitRequested()) isQuitting = true;
    if (isQuitting) return;
    if (LanguageKit* kit = m_kit.get()) kit->onLanguagePreferenceChanged.Remove(*this);
}

// The argument is not needed: the kit has already switched when it calls its listeners, so Apply
// reads the new language from it.
void ChangeTextWithLanguage::OnLanguagePreferenceChanged(SupportedLanguage) {
    Apply();
}

void ChangeTextWithLanguage::Apply() {
    engine::UiText* text = uiText.get();
    if (!localizedTextCollection || !text) return;
    const LanguageKit* kit = m_kit.get();
    if (!kit) return;
    text->text = localizedTextCollection->TextFor(kit->GetLanguage());
}
