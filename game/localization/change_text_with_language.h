#pragma once

#include "engine/core/core.h"
#include "engine/resources/resources.h"
#include "engine/ui/ui.h"
#include "game/localization/localized_text_collection.h"
#include "game/localization/supported_language.h"

class LanguageKit;

// Shows a collection's text for the current language on a UI text, again at every language
// change while enabled.
class ChangeTextWithLanguage : public engine::Component {
    SUNNY_COMPONENT(ChangeTextWithLanguage)
  public:
    engine::Asset<LocalizedTextCollection> localizedTextCollection;
    engine::Weak<engine::UiText> uiText;  // the one on this object when unset
    // Set once the game is quitting, so disabling then leaves the kit alone.
    bool isQuitting = false;

    void OnLanguagePreferenceChanged(SupportedLanguage language);

  protected:
    void onEnable() override;
    void onStart() override;
    void onDisable() override;

  private:
    void Apply();

    engine::Weak<LanguageKit> m_kit;
};
