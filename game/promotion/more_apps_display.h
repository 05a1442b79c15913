#pragma once

#include <string>

#include "engine/ui/ui.h"
#include "game/localization/supported_language.h"
#include "game/promotion/more_apps_content.h"

class AdBundleLoader;
struct MakerLinks;

// What the more-apps button and popups share: the loaded content, a unit's texts in the
// player's language and its store link.
namespace MoreAppsDisplay {

// The game manager's loader once its content is loaded; null before (or without one).
AdBundleLoader* LoadedBundle();
// The game's own id in the catalogue, so it never advertises itself.
std::string OwnAppNameID();

// Fills the labels with the unit's title and subtitle in `language`; a language the
// catalogue does not carry leaves them as they are.
void SetTexts(const MoreAppsUnit& unit, SupportedLanguage language, engine::UiText* title,
              engine::UiText* subtitle);

// Whether the unit has a well-formed store id for this platform (every unit does on a
// platform without a store).
bool HasStoreId(const MoreAppsUnit& unit);
// The unit's store page on this platform, tagged with the popup it was found through
// ("MoreAppsPopup-" + the game's id, say); empty where the platform has no store link.
std::string StoreLink(const MoreAppsUnit& unit, const std::string& campaign, const MakerLinks* links);

// Shows the sprite, or hides the image when there is none so no blank square is drawn.
void SetPicture(engine::UiImage* image, const std::shared_ptr<const engine::Sprite>& sprite);

}  // namespace MoreAppsDisplay
