#pragma once

#include "engine/core/core.h"

// Removes objects that only the other platforms show.
class DestroyOnAndroid : public engine::Component {
    SUNNY_COMPONENT(DestroyOnAndroid)

  protected:
    void onStart() override;
};
