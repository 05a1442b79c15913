/*
 * Adds the listener to the runtime's AudioSystem while it is enabled; the system reads volume and
 * paused from the earliest one still registered in its Render stage, so changes to the fields need
 * no call.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/scene/type_registry.h"

namespace engine {

void AudioListener::onEnable() {
    m_system = &runtime().service<AudioSystem>();
    m_system->addListener(*this);
}

void AudioListener::onDisable() {
    if (m_system) m_system->removeListener(*this);
}

}  // namespace engine

namespace engine {
namespace {
const auto kAudioListenerFields = registerComponent<AudioListener>()
                                      .field("volume", &AudioListener::volume)
                                      .field("paused", &AudioListener::paused);
}  // namespace
}  // namespace engine
