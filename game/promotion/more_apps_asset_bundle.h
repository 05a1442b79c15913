#pragma once

#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/atlas_loader.h"
#include "game/promotion/more_apps_content.h"

// The more-apps content of a loaded bundle, on the object the loader makes for it.
class MoreAppsAssetBundle : public engine::Component {
    SUNNY_COMPONENT(MoreAppsAssetBundle)
  public:
    std::vector<MoreAppsUnit> moreAppsUnits;              // in display order
    std::shared_ptr<const engine::SpriteSheet> pictures;  // keeps the units' sprites' atlas
};
