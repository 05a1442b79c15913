#pragma once

#include <memory>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/localization/supported_language.h"

class LanguageKit;

// Swaps the picture of a sprite renderer, or else of a UI image, for the current language,
// from its first frame until it is destroyed. A UI image takes its sprite's native size.
class ChangeImageWithLanguage : public engine::Component {
    SUNNY_COMPONENT(ChangeImageWithLanguage)
  public:
    std::shared_ptr<const engine::Sprite> englishSprite;
    std::shared_ptr<const engine::Sprite> spanishSprite;
    std::shared_ptr<const engine::Sprite> portugueseSprite;
    // Found on this object before the first frame.
    engine::Weak<engine::SpriteRenderer> spriteRenderer;
    engine::Weak<engine::UiImage> image;

    void OnLanguagePreferenceChanged(SupportedLanguage language);

  protected:
    void onStart() override;
    void onDestroy() override;

  private:
    void Apply(SupportedLanguage language);

    engine::Weak<LanguageKit> m_kit;
};
