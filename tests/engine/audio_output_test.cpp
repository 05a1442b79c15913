/*
 * Checks which output the AudioSystem ends up with, OpenAL or the null one, and that sources play
 * and stop on either. The output options and the device opener are static settings, so each test
 * sets them before it creates its Runtime and the fixture puts them back afterwards. A failing
 * opener stands for a machine without a sound device and counts how often it is asked.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio_test_support.h"
#include "engine/audio/openal_output.h"
#include "engine/core/core.h"

using namespace engine;

namespace {

// Shared by the whole process, so SetUp zeroes it before each test.
int g_deviceOpens = 0;
ALCdevice* failingDeviceOpen(const ALCchar*) {
    ++g_deviceOpens;
    return nullptr;
}

class AudioOutputChoice : public ::testing::Test {
  protected:
    void SetUp() override { g_deviceOpens = 0; }
    // Both settings outlive a test's Runtime, so without this a later test would inherit the
    // failing opener or headless mode.
    void TearDown() override {
        AudioSystem::setOutputOptions({});
        OpenAlOutput::setDeviceOpener(nullptr);
    }
};

TEST_F(AudioOutputChoice, NoDeviceFallsBackToSilenceWithOneWarning) {
    OpenAlOutput::setDeviceOpener(failingDeviceOpen);
    audio_test::WarningCapture warnings;
    Runtime rt;
    auto& source = rt.createObject("S").addComponent<AudioSource>();
    source.clip = audio_test::silentClip(1.0);
    EXPECT_TRUE(source.play());

    EXPECT_EQ(g_deviceOpens, 1);
    EXPECT_TRUE(rt.service<AudioSystem>().output().isNull());
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("no audio device"), std::string::npos) << warnings.lines[0];

    // The null output still keeps time: at 1/60 s a frame, the 1.0 s clip is playing after 59
    // frames and over at the 60th.
    rt.stepFrames(59);
    EXPECT_TRUE(source.isPlaying());
    rt.stepFrames(1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(warnings.lines.size(), 1u);
}

TEST_F(AudioOutputChoice, HeadlessNeverOpensADevice) {
    AudioSystem::setOutputOptions({.headless = true});
    OpenAlOutput::setDeviceOpener(failingDeviceOpen);
    audio_test::WarningCapture warnings;
    Runtime rt;
    EXPECT_TRUE(rt.service<AudioSystem>().output().isNull());
    // Headless is decided before any device is sought, so the failing opener is not even called
    // and there is nothing to warn about.
    EXPECT_EQ(g_deviceOpens, 0);
    EXPECT_TRUE(warnings.lines.empty());
}

TEST_F(AudioOutputChoice, TheDefaultDeviceOrItsFallbackPlaysAndStops) {
    // No opener is installed here, so the output depends on the machine. The checks hold for both
    // outputs, and looping keeps the clip from running out between them.
    Runtime rt;
    auto& source = rt.createObject("S").addComponent<AudioSource>();
    source.clip = audio_test::silentClip(1.0);
    source.loop = true;
    ASSERT_TRUE(source.play());
    rt.stepFrames(3);
    EXPECT_TRUE(source.isPlaying()) << rt.service<AudioSystem>().output().name();
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(rt.service<AudioSystem>().playingVoiceCount(), 0);
}

// OpenAL Soft's own null backend mixes into nothing, so the real output runs on machines
// without a sound card.
TEST_F(AudioOutputChoice, OpenAlOutputPlaysPausesAndStops) {
    // OpenAL Soft reads this variable when it chooses a backend, so it must be set before the
    // Runtime is made.
    setenv("ALSOFT_DRIVERS", "null", 1);
    Runtime rt;
    AudioSystem& audio = rt.service<AudioSystem>();
    if (audio.output().isNull()) GTEST_SKIP() << "OpenAL could not open its null backend";
    EXPECT_STREQ(audio.output().name(), "OpenAL");

    auto& music = rt.createObject("Music").addComponent<AudioSource>();
    music.clip = audio_test::silentClip(2.0, "music");
    music.loop = true;
    auto& button = rt.createObject("Button").addComponent<AudioSource>();
    auto tap = audio_test::silentClip(0.1, "tap");
    ASSERT_TRUE(music.play());
    ASSERT_TRUE(button.playOneShot(tap));
    ASSERT_TRUE(button.playOneShot(tap));  // the same clip's buffer serves both voices
    rt.stepFrames(1);
    EXPECT_TRUE(music.isPlaying());
    // Only the range is checked, because the OpenAL mixer advances in real time and not by stepped
    // frames.
    EXPECT_GE(music.time(), 0.0);
    EXPECT_LT(music.time(), 2.0);

    music.pause();
    rt.stepFrames(1);
    EXPECT_TRUE(music.isPaused());
    music.unpause();
    rt.stepFrames(1);
    EXPECT_TRUE(music.isPlaying());

    // The button has only one-shots, so its stop() must end those too for the voice count to reach
    // zero.
    music.stop();
    button.stop();
    EXPECT_EQ(audio.playingVoiceCount(), 0);
    EXPECT_EQ(music.time(), 0.0);
}

}  // namespace
