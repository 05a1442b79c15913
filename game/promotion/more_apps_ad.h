#pragma once

#include <string>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

class MoreAppsPopup;

// One slot of the more-apps list: an app's icon, title and subtitle; a tap leads, behind the
// parental gate, to its store page.
class MoreAppsAd : public engine::Component {
    SUNNY_COMPONENT(MoreAppsAd)
  public:
    engine::Weak<engine::UiImage> icon;
    engine::Weak<engine::SceneObject> newBadge;
    engine::Weak<engine::UiText> title;
    engine::Weak<engine::UiText> subtitle;
    std::string AppLink;
    std::string Id;
    // The list it sits in: taps count only while the list is open.
    engine::Weak<MoreAppsPopup> popup;

    void OnTap();
};
