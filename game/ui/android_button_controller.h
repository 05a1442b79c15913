#pragma once

#include "engine/core/core.h"
#include "engine/resources/resources.h"
#include "game/localization/localized_text_collection.h"

// The device's back key: closes the popup on top, goes from play back to the title, and on the
// title asks whether to leave the game.
class AndroidButtonController : public engine::Component {
    SUNNY_COMPONENT(AndroidButtonController)
  public:
    engine::Asset<LocalizedTextCollection> quitGameTitle;
    engine::Asset<LocalizedTextCollection> quitGameQuestion;
    engine::Asset<LocalizedTextCollection> quitGameAffirmative;
    engine::Asset<LocalizedTextCollection> quitGameNegative;

  protected:
    void onUpdate() override;
};
