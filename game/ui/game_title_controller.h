#pragma once

#include "engine/core/core.h"

// The title screen over the blurred street. For now a plain title with its Play button
// (the button is bound to the HUD's Play in the scene); its animations come with the title.
class GameTitleController : public engine::Component {
    SUNNY_COMPONENT(GameTitleController)
  public:
    void Show();
};
