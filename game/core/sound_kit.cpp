/*
 * Plays clips on fixed groups of audio sources, one group each for music, effects and voice, all
 * created on the kit's own object. A play request picks a source from its group, resets it and
 * starts the clip, while the two preferences act only through each source's mute flag. A toggle
 * flips its preference, updates the mutes and then tells the listeners, in that order. The kit
 * also publishes both preferences as facts and labels started sounds for the game driver.
 */
#include "game/core/sound_kit.h"

#include <algorithm>
#include <span>

#include "engine/automation/automation.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "game/core/scene_sound.h"

namespace NimbalooKit {
namespace {

using engine::AudioClip;
using engine::AudioSource;

const bool kSoundKitChannels = engine::registerEnum<SoundKitChannel>({
    {"MUSIC_CHANNEL", SoundKitChannel::MUSIC_CHANNEL},
    {"SFX_CHANNEL", SoundKitChannel::SFX_CHANNEL},
    {"VOICE_CHANNEL", SoundKitChannel::VOICE_CHANNEL},
});

const auto kSoundKitFields =
    engine::registerComponent<SoundKit>().field("debugSoundKit", &SoundKit::debugSoundKit);

}  // namespace

// Drops the listeners whose target is gone, then calls the rest in order. False means that no live
// listener was left to call.
bool PreferenceListeners::Invoke(bool value) {
    std::erase_if(m_entries, [](const Entry& e) { return !e.target; });
    if (m_entries.empty()) return false;
    // A listener may join while the list runs; it hears the next change.
    const size_t count = m_entries.size();
    // The size is checked again on each turn because a listener may shorten the list while it
    // runs.
    for (size_t i = 0; i < count && i < m_entries.size(); ++i) {
        // An earlier listener in this same run may have destroyed this one's target.
        if (!m_entries[i].target) continue;
        // Called through a copy: a listener that joins can make the vector reallocate, which would
        // destroy the function while it runs.
        std::function<void(bool)> call = m_entries[i].call;
        call(value);
    }
    return true;
}

// Skips dead targets by itself, since a listener can destroy another one after Invoke has pruned
// the list. The name comes from the stored text, so the target isn't touched.
std::string PreferenceListeners::Describe() const {
    std::string text;
    for (const Entry& e : m_entries)
        if (e.target) text += " ---> " + e.targetText + "\n";
    return text;
}

std::string PreferenceListeners::describe(const engine::Component& target) {
    return target.object().name() + " (" + target.typeName() + ")";
}

// Channels are built before the sound namer is installed, as the namer searches them to label a
// source.
void SoundKit::onCreate() {
    audioListener = &object().addComponent<engine::AudioListener>();
    object().setName("AudioListener");
    for (AudioSource*& source : musicChannels) source = CreateEmptyChannel();
    for (AudioSource*& source : sfxChannels) source = CreateEmptyChannel();
    for (AudioSource*& source : voiceChannels) source = CreateEmptyChannel();
    installSoundNamer();
    engine::Weak<SoundKit> kit(this);
    auto& facts = runtime().service<engine::AutomationFacts>();
    // Facts hold the kit weakly and give null, not false, when it is gone, so "no kit" differs
    // from "switched off".
    facts.set("soundPreference", [kit]() -> nlohmann::json {
        return kit ? nlohmann::json(kit->actualSoundPreference) : nullptr;
    });
    facts.set("musicPreference", [kit]() -> nlohmann::json {
        return kit ? nlohmann::json(kit->actualMusicPreference) : nullptr;
    });
}

void SoundKit::onDestroy() {
    auto& facts = runtime().service<engine::AutomationFacts>();
    facts.remove("soundPreference");
    facts.remove("musicPreference");
}

// Our sources have no effect chain or reverb to bypass; a plain source that waits to be told.
AudioSource* SoundKit::CreateEmptyChannel() {
    AudioSource& source = object().addComponent<AudioSource>();
    source.playOnEnable = false;
    return &source;
}

AudioSource* SoundKit::FindFreeAudioSource(SoundKitChannel soundChannel) {
    // Effects are the default group; only the music and voice values replace it.
    std::span<AudioSource* const> sources = sfxChannels;
    if (soundChannel == SoundKitChannel::MUSIC_CHANNEL) sources = musicChannels;
    if (soundChannel == SoundKitChannel::VOICE_CHANNEL) sources = voiceChannels;
    // The first idle source wins. With sources 0 and 1 busy and 2 idle, the sound goes to 2; with
    // all busy, source 0 is reused.
    for (AudioSource* source : sources)
        if (source && !source->isPlaying()) return source;
    // A full channel cuts its first source rather than dropping the new sound.
    return sources.front();
}

// The returned source is on loan: once it falls idle, or its channel is full, a later request may
// take it over, so settings made on it last only until then.
AudioSource* SoundKit::PlayClip(const std::shared_ptr<const AudioClip>& soundClip,
                                SoundKitChannel soundChannel) {
    return PlayClip(soundClip, FindFreeAudioSource(soundChannel));
}

AudioSource* SoundKit::PlayClip(const std::shared_ptr<const AudioClip>& soundClip) {
    return PlayClip(soundClip, SoundKitChannel::SFX_CHANNEL);
}

// Mute is left alone so that a switched-off channel stays silent.
AudioSource* SoundKit::PlayClip(const std::shared_ptr<const AudioClip>& soundClip, AudioSource* source) {
    if (!source) return nullptr;
    // Sources are reused, so pitch, loop and volume left by the previous sound must be cleared.
    // Callers who want other values set them after this returns.
    source->pitch = 1;
    source->clip = soundClip;
    source->loop = false;
    source->volume = 1;
    // An empty clip still cuts what the source played: the request is silence.
    if (soundClip)
        source->play();
    else
        source->stop();
    return source;
}

// Voices follow the sound preference, as there is no third switch. Sources are muted, not stopped,
// so a loop needs no restart when its preference comes back on.
void SoundKit::ApplyVolumeAsPreferenceChanged() {
    for (AudioSource* source : musicChannels)
        if (source) source->mute = !actualMusicPreference;
    for (AudioSource* source : sfxChannels)
        if (source) source->mute = !actualSoundPreference;
    for (AudioSource* source : voiceChannels)
        if (source) source->mute = !actualSoundPreference;
}

void SoundKit::ToggleSoundPreference() {
    actualSoundPreference = !actualSoundPreference;
    // Mutes change before the listeners run, so a sound played from a listener already obeys the
    // new preference.
    ApplyVolumeAsPreferenceChanged();
    reportPreference("Sound", actualSoundPreference, onSoundPreferenceChanged);
}

void SoundKit::ToggleMusicPreference() {
    actualMusicPreference = !actualMusicPreference;
    ApplyVolumeAsPreferenceChanged();
    reportPreference("Music", actualMusicPreference, onMusicPreferenceChanged);
}

void SoundKit::reportPreference(const char* what, bool value, PreferenceListeners& listeners) {
    // Invoke stands first in the condition so that listeners are called even with debugging off.
    // The log is written only if at least one was live.
    if (!listeners.Invoke(value) || !debugSoundKit) return;
    engine::log::debug("<color=green>", what, " Preference Event: Now is ", value ? "True" : "False",
                       "</color>\nList of Delegates Listening:\n", listeners.Describe(),
                       "End of Delegates List");
}

// On false, `channel` is left as it was, so callers may read it only after true. A null source
// belongs to no channel.
bool SoundKit::ChannelOf(const AudioSource* source, SoundKitChannel& channel) const {
    auto holds = [source](const auto& sources) {
        return source && std::find(sources.begin(), sources.end(), source) != sources.end();
    };
    if (holds(musicChannels))
        channel = SoundKitChannel::MUSIC_CHANNEL;
    else if (holds(sfxChannels))
        channel = SoundKitChannel::SFX_CHANNEL;
    else if (holds(voiceChannels))
        channel = SoundKitChannel::VOICE_CHANNEL;
    else
        return false;
    return true;
}

// The game driver reports sounds in the game's words: the registry's field name for the
// clip and the kit's channel name for its own sources.
void SoundKit::installSoundNamer() {
    // The audio system keeps this callback, so it holds the kit weakly and leaves the labels
    // untouched once the kit is gone.
    engine::Weak<SoundKit> kit(this);
    runtime().service<engine::AudioSystem>().setStartedSoundNamer(
        [kit](const AudioSource* source, const AudioClip* clip, engine::StartedSoundLabels& labels) {
            SoundKit* self = kit.get();
            if (!self) return;
            SoundKitChannel channel;
            if (self->ChannelOf(source, channel)) labels.channel = SoundKitChannelName(channel);
            // Looked up directly because SceneSound::instance() logs an error when the scene has
            // no registry, which would happen here for each sound started without one.
            if (auto* registry = self->runtime().findComponent<SceneSound>())
                if (const char* field = registry->ClipFieldName(clip)) labels.clip = field;
        });
}

}  // namespace NimbalooKit
