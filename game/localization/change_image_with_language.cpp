/*
 * Picks one of three sprites by language and puts it on the object's sprite renderer or, failing
 * that, on its UI image. The start hook looks up both targets and the kit, applies the current
 * language once and then subscribes, so later changes go through the same Apply. With no kit at
 * start, the picture stays as it was and nothing is subscribed.
 */
#include "game/localization/change_image_with_language.h"

#include "engine/scene/scene.h"
#include "game/localization/language_kit.h"

namespace {

const auto kChangeImageFields = engine::registerComponent<ChangeImageWithLanguage>()
                                    .field("englishSprite", &ChangeImageWithLanguage::englishSprite)
                                    .field("spanishSprite", &ChangeImageWithLanguage::spanishSprite)
                                    .field("portugueseSprite", &ChangeImageWithLanguage::portugueseSprite);

void SetNativeSize(engine::UiImage& image) {
    auto* rect = image.getComponent<engine::RectTransform>();
    // Without a rect or a sprite there is no size to set, so the layout stays as it is.
    if (!rect || !image.sprite) return;
    // A fixed rect: stretched anchors would add the parent's size to it.
    rect->anchorMax = rect->anchorMin;
    rect->sizeDelta = image.sprite->pixelSize;
}

}  // namespace

void ChangeImageWithLanguage::onStart() {
    spriteRenderer = getComponent<engine::SpriteRenderer>();
    image = getComponent<engine::UiImage>();
    m_kit = LanguageKit::instance();
    LanguageKit* kit = m_kit.get();
    if (!kit) return;
    Apply(kit->GetLanguage());
    kit->onLanguagePreferenceChanged.Add(
        *this, [this](SupportedLanguage language) { OnLanguagePreferenceChanged(language); });
}

void ChangeImageWithLanguage::onDestroy() {
    // The kit is held weakly, so one that was destroyed first reads as null and there is nothing
    // to leave.
    if (LanguageKit* kit = m_kit.get()) kit->onLanguagePreferenceChanged.Remove(*this);
}

void ChangeImageWithLanguage::OnLanguagePreferenceChanged(SupportedLanguage language) {
    Apply(language);
}

void ChangeImageWithLanguage::Apply(SupportedLanguage language) {
    std::shared_ptr<const engine::Sprite> sprite;
    switch (language) {
        case SupportedLanguage::English:
            sprite = englishSprite;
            break;
        case SupportedLanguage::Spanish:
            sprite = spanishSprite;
            break;
        case SupportedLanguage::Portuguese:
            sprite = portugueseSprite;
            break;
        default:
            // A language with no sprite field here, such as Russian, keeps the picture already
            // shown.
            return;
    }
    // The renderer wins when the object has both. The sprite is assigned even when its field is
    // unset, which leaves the target without a picture.
    if (engine::SpriteRenderer* renderer = spriteRenderer.get())
        renderer->sprite = sprite;
    else if (engine::UiImage* picture = image.get())
        picture->sprite = sprite;
    if (engine::UiImage* picture = image.get()) SetNativeSize(*picture);
}
