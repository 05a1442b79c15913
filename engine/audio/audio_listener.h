#pragma once

#include "engine/core/component.h"

namespace engine {

class AudioSystem;

// The ears of the game: one per game. Its volume scales every sound; paused holds them all.
class AudioListener : public Component {
    SUNNY_COMPONENT(AudioListener)
  public:
    float volume = 1;
    bool paused = false;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    AudioSystem* m_system = nullptr;
};

}  // namespace engine
