/*
 * Plays silent clips through the null output and steps frames by hand, so that play positions and
 * end frames can be predicted exactly. AudioSource starts, pauses and stops sounds, AudioSystem
 * counts the voices in use and records what was started, and AudioListener can hold everything.
 * Most expectations are frame arithmetic at 1/60 s a frame: a sound must still be playing one
 * frame before its end and be gone on the next. Time passes only in stepFrames, so whatever is
 * checked between two steps must take effect at once.
 */
#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "engine/core/core.h"

using namespace engine;
using audio_test::silentClip;

namespace {

class AudioPlayback : public ::testing::Test {
  protected:
    // Headless selects the null output, whose positions follow the stepped clock and not a sound
    // device.
    void SetUp() override { AudioSystem::setOutputOptions({.headless = true}); }
    void TearDown() override { AudioSystem::setOutputOptions({}); }

    AudioSource& makeSource(const std::string& name = "Speaker") {
        return rt.createObject(name).addComponent<AudioSource>();
    }
    AudioSystem& audio() { return rt.service<AudioSystem>(); }

    Runtime rt;
};

struct TimingCase {
    const char* name;
    double clipSeconds;
    float pitch;
    float timeScale;
    int framesUntilStop;  // 1/60 s frames
};

TEST_F(AudioPlayback, PlayTimeFollowsTheScaledClockTimesPitch) {
    const TimingCase cases[] = {
        {"one second", 1.0, 1.0f, 1.0f, 60},   {"half second", 0.5, 1.0f, 1.0f, 30},
        {"double pitch", 1.0, 2.0f, 1.0f, 30}, {"half pitch", 1.0, 0.5f, 1.0f, 120},
        {"slow motion", 1.0, 1.0f, 0.5f, 120}, {"fast and high", 2.0, 1.5f, 2.0f, 40},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own Runtime, so a time scale or a voice from one row cannot reach the
        // next.
        Runtime runtime;
        runtime.time().timeScale = c.timeScale;
        auto& source = runtime.createObject("S").addComponent<AudioSource>();
        source.clip = silentClip(c.clipSeconds);
        source.pitch = c.pitch;
        ASSERT_TRUE(source.play());
        EXPECT_TRUE(source.isPlaying());
        runtime.stepFrames(c.framesUntilStop / 2);
        // time() is a position in the clip, not the time elapsed. At half pitch, 60 frames are one
        // second of clock but only 0.5 s of the clip.
        EXPECT_NEAR(source.time(), c.clipSeconds / 2, 1e-4);
        // Stops one frame short of the end. With 40 frames in all, 20 have run, 19 run here and
        // the last one ends the sound.
        runtime.stepFrames(c.framesUntilStop - c.framesUntilStop / 2 - 1);
        EXPECT_TRUE(source.isPlaying());
        runtime.stepFrames(1);
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(source.time(), 0.0);
    }
}

TEST_F(AudioPlayback, LoopsAndAFrozenClockNeverStop) {
    auto& looping = makeSource("Music");
    looping.clip = silentClip(1.0);
    looping.loop = true;
    looping.play();
    rt.stepFrames(90);
    EXPECT_TRUE(looping.isPlaying());
    // 90 frames are 1.5 s, which wraps round the 1.0 s clip to 0.5.
    EXPECT_NEAR(looping.time(), 0.5, 1e-4);
    rt.stepFrames(600);
    EXPECT_TRUE(looping.isPlaying());
    EXPECT_LT(looping.time(), 1.0);

    rt.time().timeScale = 0;
    auto& frozen = makeSource("Frozen");
    frozen.clip = silentClip(0.1);
    frozen.play();
    // On a running clock the 0.1 s clip would be over after 6 frames.
    rt.stepFrames(600);
    EXPECT_TRUE(frozen.isPlaying());
    EXPECT_EQ(frozen.time(), 0.0);
}

TEST_F(AudioPlayback, PauseHoldsThePositionAndStopEndsAtOnce) {
    auto& source = makeSource();
    source.clip = silentClip(1.0);
    source.play();
    rt.stepFrames(30);
    source.pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    // Only 30 frames of the clip are left, so 200 would end it if the pause did not hold.
    rt.stepFrames(200);
    EXPECT_NEAR(source.time(), 0.5, 1e-4);
    source.unpause();
    // The remaining half second is 30 frames: 29 leave it playing and one more ends it.
    rt.stepFrames(29);
    EXPECT_TRUE(source.isPlaying());
    rt.stepFrames(1);
    EXPECT_FALSE(source.isPlaying());

    source.play();
    rt.stepFrames(10);
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(source.isPaused());
    EXPECT_EQ(source.time(), 0.0);
    EXPECT_EQ(audio().playingVoiceCount(), 0);
}

TEST_F(AudioPlayback, PlayAgainRestartsTheMainSound) {
    auto& source = makeSource();
    source.clip = silentClip(1.0);
    source.play();
    rt.stepFrames(45);
    source.play();
    EXPECT_EQ(source.time(), 0.0);
    // The second play() replaces the main sound and takes no extra voice.
    EXPECT_EQ(audio().playingVoiceCount(), 1);
    // Had the first start still counted, the sound would have ended 15 frames from here. Playing
    // on after 59 shows that it began again in full.
    rt.stepFrames(59);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioPlayback, OneShotsOverlapEachOtherAndTheMainSound) {
    auto& source = makeSource();
    source.clip = silentClip(2.0, "music");
    // A pop lasts 30 frames. The first runs from frame 0 to 30 and the second from 15 to 45, so
    // the voice count goes 3, 2, 1 in steps of 15 frames.
    auto pop = silentClip(0.5, "pop");
    source.play();
    EXPECT_TRUE(source.playOneShot(pop));
    rt.stepFrames(15);
    EXPECT_TRUE(source.playOneShot(pop, 0.5f));
    EXPECT_EQ(audio().playingVoiceCount(), 3);
    rt.stepFrames(15);  // the first pop is over
    EXPECT_EQ(audio().playingVoiceCount(), 2);
    rt.stepFrames(15);
    EXPECT_EQ(audio().playingVoiceCount(), 1);
    EXPECT_TRUE(source.isPlaying());  // one-shots never touch the main sound

    source.playOneShot(pop);
    // stop() ends the source's one-shots as well as its main sound.
    source.stop();
    EXPECT_EQ(audio().playingVoiceCount(), 0);
}

TEST_F(AudioPlayback, DisablingOrDestroyingStopsEverySound) {
    auto& source = makeSource();
    source.clip = silentClip(5.0);
    source.play();
    source.playOneShot(silentClip(5.0));
    source.setEnabled(false);
    EXPECT_EQ(audio().playingVoiceCount(), 0);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(source.play()) << "a disabled source stays quiet";

    // From here on, enabling the source starts its clip by itself, so the two ways of silencing it
    // below, deactivating and destroying its object, each have a sound to stop.
    source.playOnEnable = true;
    source.setEnabled(true);
    EXPECT_TRUE(source.isPlaying());
    source.object().setActive(false);
    EXPECT_EQ(audio().playingVoiceCount(), 0);

    source.object().setActive(true);
    ASSERT_TRUE(source.isPlaying());
    source.object().destroy();
    rt.stepFrames(1);
    EXPECT_EQ(audio().playingVoiceCount(), 0);
    rt.stepFrames(1);  // the freed voice is not touched again
}

TEST_F(AudioPlayback, NothingToPlayOrNoFreeVoiceIsReported) {
    auto& source = makeSource();
    EXPECT_FALSE(source.play());
    EXPECT_FALSE(source.playOneShot(nullptr));

    // Capturing starts after the two refused plays above, so only warnings about voices are
    // counted.
    audio_test::WarningCapture warnings;
    auto pop = silentClip(1.0, "pop");
    // Takes every voice. The two refusals that follow must give one warning between them, not one
    // each.
    for (int i = 0; i < AudioSystem::kVoiceCount; ++i) ASSERT_TRUE(source.playOneShot(pop));
    EXPECT_FALSE(source.playOneShot(pop));
    EXPECT_FALSE(source.playOneShot(pop));
    EXPECT_EQ(warnings.lines.size(), 1u);
    // 60 frames end the 1.0 s pops and free their voices.
    rt.stepFrames(60);
    EXPECT_TRUE(source.playOneShot(pop));
}

TEST_F(AudioPlayback, ListenerPauseHoldsEverySound) {
    auto& listener = rt.createObject("Camera").addComponent<AudioListener>();
    auto& source = makeSource();
    source.clip = silentClip(1.0);
    source.play();
    rt.stepFrames(30);
    listener.paused = true;
    // Half a second of the clip is left, so 100 frames would finish it if the listener's pause did
    // not hold it.
    rt.stepFrames(100);
    EXPECT_NEAR(source.time(), 0.5, 1e-4);
    listener.paused = false;
    rt.stepFrames(30);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioPlayback, ASecondListenerIsWarnedAbout) {
    audio_test::WarningCapture warnings;
    rt.createObject("Camera").addComponent<AudioListener>();
    EXPECT_TRUE(warnings.lines.empty());
    rt.createObject("Other").addComponent<AudioListener>();
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("Other"), std::string::npos);
}

TEST_F(AudioPlayback, StartedSoundsAreRecordedForTheDriver) {
    SceneObject& street = rt.createObject("Street");
    auto& dog = street.createChild("Dog").addComponent<AudioSource>();
    dog.clip = silentClip(0.2, "bark");
    dog.loop = true;
    dog.play();
    dog.playOneShot(silentClip(0.1, "pop"));

    std::vector<StartedSound> started;
    audio().drainStartedSounds(started);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].clipName, "bark");
    EXPECT_EQ(started[0].sourceObjectPath, "Street/Dog");
    EXPECT_TRUE(started[0].loop);
    EXPECT_EQ(started[1].clipName, "pop");
    // The one-shot is recorded as not looping although its source has loop set.
    EXPECT_FALSE(started[1].loop);

    started.clear();
    audio().drainStartedSounds(started);
    EXPECT_TRUE(started.empty()) << "draining forgets what was read";
}

TEST_F(AudioPlayback, StartedSoundsKeepTheNewestWhenFull) {
    auto& source = makeSource();
    // Ten more than the record holds, so s0 to s9 are dropped and the oldest one left is s10.
    const int total = AudioSystem::kStartedSoundCapacity + 10;
    for (int i = 0; i < total; ++i) {
        source.clip = silentClip(0.01, "s" + std::to_string(i));
        // Each play() replaces the source's main sound, so this many starts do not run out of
        // voices.
        source.play();
    }
    std::vector<StartedSound> started;
    audio().drainStartedSounds(started);
    ASSERT_EQ(started.size(), static_cast<size_t>(AudioSystem::kStartedSoundCapacity));
    EXPECT_EQ(started.front().clipName, "s10");
    EXPECT_EQ(started.back().clipName, "s" + std::to_string(total - 1));
}

}  // namespace
