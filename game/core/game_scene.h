#pragma once

#include "engine/core/core.h"

// Tells the publisher's package, once the game scene runs, to hide its loading panel and its
// on-screen log.
class GameScene : public engine::Component {
    SUNNY_COMPONENT(GameScene)

  protected:
    void onStart() override;
};
