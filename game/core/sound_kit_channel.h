#pragma once

namespace NimbalooKit {

// The sound kit's three groups of sources; the sound switch mutes effects and voice,
// the music switch mutes music.
enum class SoundKitChannel : int {
    MUSIC_CHANNEL = 0,
    SFX_CHANNEL = 1,
    VOICE_CHANNEL = 2,
};

inline const char* SoundKitChannelName(SoundKitChannel channel) {
    switch (channel) {
        case SoundKitChannel::MUSIC_CHANNEL:
            return "MUSIC_CHANNEL";
        case SoundKitChannel::VOICE_CHANNEL:
            return "VOICE_CHANNEL";
        default:
            return "SFX_CHANNEL";
    }
}

}  // namespace NimbalooKit
