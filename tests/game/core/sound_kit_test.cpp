/*
 * Exercises the sound kit on a headless audio system: which source a channel hands out, what
 * PlayClip resets, how the two preferences mute and notify, and how started sounds are labelled.
 * The fixture adds one kit to a runtime, and tests step frames to let clips advance or end.
 * Sources belong to the kit's object and are reused, so many checks compare source pointers to
 * show whether a sound took a free source or cut off a busy one. The last case ties a scene's
 * loops to the music channel and follows them until the scene is destroyed.
 */
#include "game/core/sound_kit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "game/core/game_manager.h"
#include "game/core/scene_sound.h"

using namespace engine;
using NimbalooKit::SoundKit;
using NimbalooKit::SoundKitChannel;

namespace {

// Makes a silent mono clip whose length is all that matters: 0.05 s at 8000 samples a second is
// 400 zero samples, and 5 s is 40000.
std::shared_ptr<const AudioClip> clipOf(double seconds, const std::string& name) {
    constexpr int kRate = 8000;
    return AudioClip::fromSamples(name, std::vector<float>(static_cast<size_t>(seconds * kRate)), 1, kRate);
}

class DebugCapture : public log::Sink {
  public:
    // Registers for as long as the object lives, so a test that returns early on a failed
    // assertion does not leave a dangling sink behind.
    DebugCapture() { log::addSink(*this); }
    ~DebugCapture() override { log::removeSink(*this); }
    void write(log::Level level, std::string_view text) override {
        if (level == log::Level::Debug) lines.emplace_back(text);
    }
    std::vector<std::string> lines;
};

// Hears a preference through the kit's listener lists.
class Switch : public Component {
    SUNNY_COMPONENT(Switch)
  public:
    std::vector<bool> heard;
    void OnChanged(bool value) { heard.push_back(value); }
};

class SoundKitTest : public ::testing::Test {
  protected:
    SoundKitTest() {
        // Headless output is chosen before the kit is added, so its sources are made with that
        // setting already in force.
        AudioSystem::setOutputOptions({.headless = true});
        kit = &rt.createObject("Boot").addComponent<SoundKit>();
    }

    std::vector<AudioSource*> sourcesOnKit() const {
        std::vector<AudioSource*> sources;
        kit->object().getComponents(sources);
        return sources;
    }

    Runtime rt;
    SoundKit* kit = nullptr;
    std::shared_ptr<const AudioClip> longClip = clipOf(5, "long");
};

TEST_F(SoundKitTest, MakesItsListenerAndSevenSourcesOnceOnItsOwnObject) {
    EXPECT_EQ(kit->object().name(), "AudioListener");
    EXPECT_NE(kit->getComponent<AudioListener>(), nullptr);
    // The extra frames would show up sources being added again on each update. The count must stay
    // at two for music, four for effects and one for voice.
    rt.stepFrames(3);
    std::vector<AudioSource*> sources = sourcesOnKit();
    ASSERT_EQ(sources.size(), 7u);
    for (AudioSource* s : sources) EXPECT_FALSE(s->playOnEnable);
    EXPECT_TRUE(kit->GetSoundPreference());
    EXPECT_TRUE(kit->GetMusicPreference());
}

struct ChannelCase {
    SoundKitChannel channel;
    int sources;
};

class FullChannelTest : public SoundKitTest, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(FullChannelTest, ANewSoundOnAFullChannelCutsItsFirstSourceAndLeavesTheRest) {
    const ChannelCase c = GetParam();
    std::vector<AudioSource*> used;
    // Fills the channel exactly, and the five-second clips keep every source busy for the rest of
    // the test. With no free source left, the next request has to take one over.
    for (int i = 0; i < c.sources; ++i)
        used.push_back(kit->PlayClip(clipOf(5, "s" + std::to_string(i)), c.channel));
    for (int i = 1; i < c.sources; ++i) EXPECT_NE(used[i], used[i - 1]) << "a free source is used first";
    // Lets the first source move on in its clip. Otherwise the near-zero time checked below would
    // not prove that the new sound starts from the beginning.
    rt.stepFrames(5);

    auto newest = clipOf(5, "newest");
    AudioSource* cut = kit->PlayClip(newest, c.channel);
    EXPECT_EQ(cut, used[0]);
    EXPECT_EQ(cut->clip, newest);
    EXPECT_TRUE(cut->isPlaying());
    EXPECT_LT(cut->time(), 0.001);
    // The other sources must keep both their playback and their own clip. A channel with a single
    // source, such as voice, skips this loop.
    for (int i = 1; i < c.sources; ++i) {
        EXPECT_TRUE(used[i]->isPlaying());
        EXPECT_EQ(used[i]->clip->name(), "s" + std::to_string(i));
    }
}

INSTANTIATE_TEST_SUITE_P(Channels, FullChannelTest,
                         ::testing::Values(ChannelCase{SoundKitChannel::MUSIC_CHANNEL, 2},
                                           ChannelCase{SoundKitChannel::SFX_CHANNEL, 4},
                                           ChannelCase{SoundKitChannel::VOICE_CHANNEL, 1}));

TEST_F(SoundKitTest, ChannelsDoNotShareSources) {
    AudioSource* music = kit->PlayClip(longClip, SoundKitChannel::MUSIC_CHANNEL);
    AudioSource* voice = kit->PlayClip(longClip, SoundKitChannel::VOICE_CHANNEL);
    // With no channel given, the clip goes to the effects channel, as the labels in a later test
    // confirm.
    AudioSource* effect = kit->PlayClip(longClip);
    EXPECT_NE(music, voice);
    EXPECT_NE(music, effect);
    EXPECT_NE(voice, effect);
    EXPECT_EQ(kit->PlayClip(clipOf(1, "next"), SoundKitChannel::VOICE_CHANNEL), voice) << "one voice source";
}

TEST_F(SoundKitTest, AFinishedSourceIsFreeAgainInIndexOrder) {
    AudioSource* first = kit->PlayClip(clipOf(0.05, "short"));
    AudioSource* second = kit->PlayClip(longClip);
    // Ten frames are about 0.17 s, enough to end the 0.05 s clip but not the long one. The free
    // source found must then be the first, even though the second was handed out more recently.
    rt.stepFrames(10);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_EQ(kit->FindFreeAudioSource(SoundKitChannel::SFX_CHANNEL), first);
    EXPECT_TRUE(second->isPlaying());
}

TEST_F(SoundKitTest, PlayClipResetsACallersSourceButLeavesItsMute) {
    AudioSource& own = rt.createObject("Fountain").addComponent<AudioSource>();
    own.clip = clipOf(1, "old");
    own.loop = true;
    own.volume = 0.5f;
    own.pitch = 2;
    // Every setting is moved off the value PlayClip gives it, so each reset can be seen. Mute is
    // the exception: it must survive, since here it belongs to whoever owns the source.
    own.mute = true;
    own.play();

    auto water = clipOf(1, "water");
    EXPECT_EQ(kit->PlayClip(water, &own), &own);
    EXPECT_EQ(own.clip, water);
    EXPECT_FALSE(own.loop);
    EXPECT_EQ(own.volume, 1);
    EXPECT_EQ(own.pitch, 1);
    EXPECT_TRUE(own.mute);
    EXPECT_TRUE(own.isPlaying());
}

TEST_F(SoundKitTest, AnEmptyClipSilencesTheSourceWithoutFailing) {
    AudioSource* source = kit->PlayClip(longClip);
    // A null clip is accepted: the same source comes back, but stopped. That makes it free, so the
    // next request on the channel returns it again.
    EXPECT_EQ(kit->PlayClip(nullptr, source), source);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(kit->PlayClip(nullptr), source) << "a silent source is free";
}

TEST_F(SoundKitTest, TheSoundSwitchMutesEffectsAndVoiceWhileTheyKeepRunning) {
    AudioSource* music = kit->PlayClip(longClip, SoundKitChannel::MUSIC_CHANNEL);
    kit->ToggleSoundPreference();
    EXPECT_FALSE(kit->GetSoundPreference());

    // These sounds start after the switch is already off, so muting must hold for them too and not
    // just for sources playing at the moment of the toggle.
    AudioSource* loop = kit->PlayClip(longClip);
    loop->loop = true;
    AudioSource* voice = kit->PlayClip(longClip, SoundKitChannel::VOICE_CHANNEL);
    EXPECT_TRUE(loop->mute);
    EXPECT_TRUE(voice->mute);
    EXPECT_FALSE(music->mute);
    // Half a second of silence must not stop the loop. Because it keeps running, switching back
    // only has to lift the mute and nothing is started again.
    rt.stepFrames(30);
    EXPECT_TRUE(loop->isPlaying());

    kit->ToggleSoundPreference();
    EXPECT_FALSE(loop->mute);
    EXPECT_FALSE(voice->mute);
    EXPECT_TRUE(loop->isPlaying());
}

TEST_F(SoundKitTest, TheMusicSwitchMutesOnlyMusic) {
    kit->ToggleMusicPreference();
    AudioSource* music = kit->PlayClip(longClip, SoundKitChannel::MUSIC_CHANNEL);
    AudioSource* effect = kit->PlayClip(longClip);
    EXPECT_TRUE(music->mute);
    EXPECT_FALSE(effect->mute);
    int muted = 0;
    // Adds one for each muted source on the kit, idle ones included. The result is 2 although only
    // one clip is playing, so the switch covers the whole channel.
    for (AudioSource* s : sourcesOnKit()) muted += s->mute;
    EXPECT_EQ(muted, 2) << "both music sources, nothing else";
}

TEST_F(SoundKitTest, TogglesTellTheirOwnListenersInOrder) {
    Switch& speaker = rt.createObject("Speaker").addComponent<Switch>();
    Switch& menu = rt.createObject("Menu").addComponent<Switch>();
    Switch& soundOnly = rt.createObject("SoundButton").addComponent<Switch>();
    kit->onMusicPreferenceChanged.Add(&speaker, &Switch::OnChanged);
    kit->onMusicPreferenceChanged.Add(&menu, &Switch::OnChanged);
    kit->onSoundPreferenceChanged.Add(&soundOnly, &Switch::OnChanged);

    kit->ToggleMusicPreference();
    kit->ToggleMusicPreference();
    // Each listener gets the new value: the first toggle turns music off and the second turns it
    // on again. The sound listener sits on a separate list and hears neither.
    EXPECT_EQ(speaker.heard, (std::vector<bool>{false, true}));
    EXPECT_EQ(menu.heard, (std::vector<bool>{false, true}));
    EXPECT_TRUE(soundOnly.heard.empty());
    EXPECT_TRUE(kit->GetMusicPreference());
}

TEST_F(SoundKitTest, ADestroyedListenerIsNotCalled) {
    Switch& gone = rt.createObject("Speaker").addComponent<Switch>();
    kit->onMusicPreferenceChanged.Add(&gone, &Switch::OnChanged);
    gone.object().destroy();
    rt.stepFrames(1);
    DebugCapture debug;
    // Debug mode logs a report when a change has live listeners, so an empty capture shows that
    // the destroyed one no longer counts. The listener itself is gone and cannot be asked.
    kit->debugSoundKit = true;
    kit->ToggleMusicPreference();
    EXPECT_TRUE(debug.lines.empty()) << "no live listener, nothing to report";
}

TEST_F(SoundKitTest, DebugModeListsTheListenersOfEachChange) {
    Switch& speaker = rt.createObject("Speaker").addComponent<Switch>();
    Switch& menu = rt.createObject("Menu").addComponent<Switch>();
    kit->onSoundPreferenceChanged.Add(&speaker, &Switch::OnChanged);
    kit->onSoundPreferenceChanged.Add(&menu, &Switch::OnChanged);
    DebugCapture debug;

    kit->ToggleSoundPreference();
    EXPECT_TRUE(debug.lines.empty()) << "quiet unless debugging";
    kit->ToggleMusicPreference();
    EXPECT_TRUE(debug.lines.empty()) << "no music listener, nothing logged";

    kit->debugSoundKit = true;
    // This is the second sound toggle. The first, made while debugging was off, left the
    // preference false, so the report says True. Listeners appear in the order they were added,
    // with object name and component type.
    kit->ToggleSoundPreference();
    ASSERT_EQ(debug.lines.size(), 1u);
    EXPECT_EQ(debug.lines[0],
              "<color=green>Sound Preference Event: Now is True</color>\n"
              "List of Delegates Listening:\n"
              " ---> Speaker (Switch)\n"
              " ---> Menu (Switch)\n"
              "End of Delegates List");
}

// The driver's names: registry field and kit channel where they apply, else asset and path.
TEST_F(SoundKitTest, StartedSoundsAreNamedInTheGamesWords) {
    std::string error;
    std::optional<JsonValue> doc = parseJson(R"({"objects": [
        {"name": "Street", "components": [{"type": "SceneSound", "fields": {
            "OnDrag": "sounds/pick_up", "OnDrop": "sounds/drop", "musicSource": "Street/Music"}}],
         "children": [{"name": "Music", "components": [{"type": "AudioSource"}]}]}]})",
                                             "street.scene", error);
    ASSERT_TRUE(doc) << error;
    Scene& scene = rt.createScene("Street");
    // Each problem found while building is reported as a failure of its own, so a wrong field name
    // shows up here and not as a puzzling label later.
    for (const auto& p : buildScene(scene, *doc, "street.scene")) ADD_FAILURE() << p;
    scene.goLive();
    auto* registry = rt.findComponent<SceneSound>();
    ASSERT_NE(registry, nullptr);
    ASSERT_TRUE(registry->OnDrag);
    ASSERT_TRUE(registry->musicSource);

    AudioSource& own = *scene.findByPath("Street/Music")->getComponent<AudioSource>();
    // A clip held in a registry field is labelled with the field's name, not the asset's: this one
    // comes out as OnDrag and not pick_up. A clip the registry does not hold, such as hello, keeps
    // its own name.
    kit->PlayClip(registry->OnDrag);
    kit->PlayClip(clipOf(1, "hello"), SoundKitChannel::VOICE_CHANNEL);
    kit->PlayClip(registry->OnDrop, &own);
    kit->PlayClip(longClip, SoundKitChannel::MUSIC_CHANNEL);
    own.clip = longClip;
    own.loop = true;
    // Started without the kit, yet it must still be recorded. Its source is not on a kit channel,
    // so the label is the object's path.
    own.play();

    AudioSystem& audio = rt.service<AudioSystem>();
    std::vector<StartedSound> started;
    audio.drainStartedSounds(started);
    std::vector<std::pair<std::string, std::string>> labels;
    for (const StartedSound& s : started) {
        StartedSoundLabels l = audio.labelsOf(s);
        labels.emplace_back(l.clip, l.channel);
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"OnDrag", "SFX_CHANNEL"}, {"hello", "VOICE_CHANNEL"}, {"OnDrop", "Street/Music"},
        {"long", "MUSIC_CHANNEL"}, {"long", "Street/Music"},
    };
    EXPECT_EQ(labels, expected);
    EXPECT_TRUE(started.back().loop);
}

}  // namespace

TEST_F(SoundKitTest, TheScenesLoopsPlayOnTheMusicChannelAndStopWithTheScene) {
    SceneObject& boot = rt.createObject("GameManager");
    boot.setActive(false);
    // The kit is assigned while the manager's object is off, so the reference is in place when
    // activation runs.
    boot.addComponent<GameManager>().soundKit = kit;
    boot.setActive(true);
    Scene& scene = rt.createScene("Street");
    SceneObject& street = scene.createRoot("Sounds");
    SceneSound& sounds = street.addComponent<SceneSound>();
    sounds.backgroundMusic = clipOf(5, "music");
    sounds.backgroundAmbiance = clipOf(5, "ambiance");
    scene.goLive();
    // The two members passed name the field to read the clip from and the field to store the
    // chosen source in; the last argument is the volume.
    sounds.StartLoop(&SceneSound::backgroundMusic, &SceneSound::musicSource, 1);
    sounds.StartLoop(&SceneSound::backgroundAmbiance, &SceneSound::ambianceSource, 0.3f);
    AudioSource* music = sounds.musicSource.get();
    AudioSource* ambiance = sounds.ambianceSource.get();
    ASSERT_TRUE(music && ambiance);
    EXPECT_NE(music, ambiance);
    // With both music sources taken, the search falls back to the channel's first source, which is
    // the one the music got.
    EXPECT_EQ(kit->FindFreeAudioSource(SoundKitChannel::MUSIC_CHANNEL), music)
        << "both music sources are busy";
    EXPECT_TRUE(music->loop && ambiance->loop);
    EXPECT_FLOAT_EQ(ambiance->volume, 0.3f);

    kit->ToggleMusicPreference();
    EXPECT_TRUE(music->mute && ambiance->mute);
    EXPECT_TRUE(music->isPlaying()) << "muted, not stopped, so switching back is heard at once";
    kit->ToggleMusicPreference();
    EXPECT_FALSE(music->mute || ambiance->mute);

    // Six seconds run past the five-second clip, so a source that did not loop would have stopped
    // by now.
    rt.stepSeconds(6);
    EXPECT_TRUE(music->isPlaying()) << "it loops past the clip's end";
    // The sources are on the kit's object, outside this scene, so they outlive it and would play
    // on unless stopped. That is also why the two pointers, taken earlier, can still be read after
    // the scene's own component is gone.
    rt.destroyScene(scene);
    rt.stepFrames(1);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(ambiance->isPlaying());
}
