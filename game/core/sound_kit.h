#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "game/core/sound_kit_channel.h"

namespace NimbalooKit {

// Callbacks told a preference's new value, in the order they joined. Each is bound to a
// component; one whose component is gone is dropped instead of called.
class PreferenceListeners {
  public:
    template <class T>
    void Add(T* target, void (T::*method)(bool)) {
        static_assert(std::is_base_of_v<engine::Component, T>);
        m_entries.push_back({target, describe(*target), [target, method](bool v) { (target->*method)(v); }});
    }
    // Calls every live listener with `value`; false when there was none.
    bool Invoke(bool value);
    // One " ---> target\n" line per live listener.
    std::string Describe() const;

  private:
    static std::string describe(const engine::Component& target);

    struct Entry {
        engine::Weak<engine::Component> target;
        std::string targetText;
        std::function<void(bool)> call;
    };
    std::vector<Entry> m_entries;
};

// Every sound of the game: seven sources made once on the kit's object (two for music,
// four for effects, one for voice), handed out per clip, and muted by the parents'
// sound and music switches. The switches start on at each launch and are never saved.
class SoundKit : public engine::Component {
    SUNNY_COMPONENT(SoundKit)
  public:
    bool debugSoundKit = false;
    PreferenceListeners onMusicPreferenceChanged;
    PreferenceListeners onSoundPreferenceChanged;

    engine::AudioSource* PlayClip(const std::shared_ptr<const engine::AudioClip>& soundClip,
                                  SoundKitChannel soundChannel);
    engine::AudioSource* PlayClip(const std::shared_ptr<const engine::AudioClip>& soundClip);
    // Plays on a source the caller owns (sounds bound to an object).
    engine::AudioSource* PlayClip(const std::shared_ptr<const engine::AudioClip>& soundClip,
                                  engine::AudioSource* source);

    void ToggleSoundPreference();
    void ToggleMusicPreference();
    bool GetSoundPreference() const { return actualSoundPreference; }
    bool GetMusicPreference() const { return actualMusicPreference; }

    // The first source of the channel that is not playing, else its first source.
    engine::AudioSource* FindFreeAudioSource(SoundKitChannel soundChannel);
    engine::AudioSource* CreateEmptyChannel();
    void ApplyVolumeAsPreferenceChanged();

  protected:
    // Reports both switches to the game driver as "soundPreference" and "musicPreference".
    void onCreate() override;
    void onDestroy() override;

  private:
    // The channel a source of this kit belongs to; false for any other source.
    bool ChannelOf(const engine::AudioSource* source, SoundKitChannel& channel) const;
    void installSoundNamer();
    void reportPreference(const char* what, bool value, PreferenceListeners& listeners);

    engine::AudioListener* audioListener = nullptr;
    std::array<engine::AudioSource*, 2> musicChannels{};
    std::array<engine::AudioSource*, 4> sfxChannels{};
    std::array<engine::AudioSource*, 1> voiceChannels{};
    bool actualSoundPreference = true;
    bool actualMusicPreference = true;
};

}  // namespace NimbalooKit
