/*
 * Ties a label or an image to a key in the shared tables. The base class runs the sequence:
 * creation settles the key, finds the target and applies once, enabling joins the table's language
 * listeners, and disabling or destruction leaves them. The two subclasses supply Find and Apply
 * for their own kind of target.
 */
#include "game/localization/localization_keyed.h"

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "game/core/missing_part.h"
#include "game/localization/localization_manager.h"
#include "game/localization/unique_id.h"

using namespace engine;

void LocalizationKeyed::onCreate() {
    if (key.empty()) {
        if (UniqueID* id = getComponent<UniqueID>()) key = id->GUID();
    }
    // Still without a key, the component stays idle: m_hasKey remains false, so onEnable does not
    // subscribe.
    if (key.empty()) {
        log::error("当前组件不存在Localization-Key");
        return;
    }
    m_hasKey = true;
    Find();
    Apply();
}

void LocalizationKeyed::onEnable() {
    // The callback captures this and the listener list holds only a bare pointer as owner, so the
    // entry must be removed before the component dies.
    if (m_hasKey) LocalizationManager::AddLanguageChangeListener(this, [this] { Apply(); });
}

void LocalizationKeyed::onDisable() {
    LocalizationManager::RemoveLanguageChangeListener(this);
}

void LocalizationKeyed::onDestroy() {
    // After onDisable this finds no entry and changes nothing.
    LocalizationManager::RemoveLanguageChangeListener(this);
}

void LocalizationText::Find() {
    textComponent = getComponent<UiText>();
}

void LocalizationText::Apply() {
    UiText* label = textComponent.get();
    if (!label) return reportMissingPart(*this, "a UiText on its object");
    std::optional<std::string> text = LocalizationManager::GetTextByKey(key);
    // A failed lookup or an empty translation keeps what the label already shows.
    if (text && !text->empty()) label->text = *text;
}

void LocalizationImage::Find() {
    image = getComponent<UiImage>();
}

void LocalizationImage::Apply() {
    UiImage* target = image.get();
    if (!target) return reportMissingPart(*this, "a UiImage on its object");
    // The lookup uses the current table language; a null result keeps the old sprite.
    if (auto sprite = LocalizationManager::GetImageByKey(key)) target->sprite = sprite;
}

namespace {
const auto kLocalizationTextFields =
    registerComponent<LocalizationText>().field("key", &LocalizationText::key);
const auto kLocalizationImageFields =
    registerComponent<LocalizationImage>().field("key", &LocalizationImage::key);
}  // namespace
