#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSystem;

// Plays clips from its object: one main sound (play, pause, stop) and any number of
// overlapping one-shots. All sounds are 2D. Disabling it stops everything it plays.
class AudioSource : public Component {
    SUNNY_COMPONENT(AudioSource)
  public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed; also raises the tone
    bool loop = false;
    bool mute = false;
    bool playOnEnable = false;

    // Starts `clip` from the beginning (restarting it if it plays). False when there is
    // no clip, the source is not active and enabled, or every voice is busy.
    bool play();
    // Plays `oneShot` once over whatever this source already plays.
    bool playOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1);
    // Stops the main sound and the one-shots.
    void stop();
    void pause();
    void unpause();

    // The main sound is playing and not paused.
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the main sound; 0 when it is not playing.
    double time() const;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class AudioSystem;
    AudioSystem* m_system = nullptr;
    int m_mainVoice = -1;
    bool m_paused = false;
};

}  // namespace engine
