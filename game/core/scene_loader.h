#pragma once

#include <string>

#include "engine/core/core.h"
#include "engine/input/input.h"

// A tap on its object replaces every open scene by `sceneName`.
class SceneLoader : public engine::Component, public engine::IPointerClickHandler {
    SUNNY_COMPONENT(SceneLoader)
  public:
    std::string sceneName;
    void onPointerClick(engine::PointerEventData& event) override;
};
