#pragma once

#include "engine/core/core.h"

// The in-game introduction. When the game scene comes alive it puts the camera at the grid's
// title pose and starts the music; the introduction brings in the street's ambiance. For now
// it ends at once: the HUD closes its bars and play begins; the camera flight and the
// family's arrival come with the title.
class Introduction : public engine::Component {
    SUNNY_COMPONENT(Introduction)
  public:
    void ShowIntroduction();

  protected:
    void onStart() override;
};
