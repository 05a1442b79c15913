/*
 * Decodes sound files into AudioClip and builds clips from floats in memory, checking both the
 * accepted and the refused inputs. The fixture writes real files through libsndfile, or raw bytes,
 * into a scratch folder, and loadAudioClip reads them back, so the expected rate, channels and
 * frame count are the ones given to the writer. A refusal is a null clip, and for files the error
 * text must also contain the path.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "audio_test_support.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The process id in the folder name keeps test processes that run at once apart. Tests within one
// process share the name, so TearDown empties it for the next one.
class AudioClipFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sunny_audio_clip_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A sine tone written by libsndfile in the given container and encoding.
    std::string writeTone(const std::string& fileName, int format, int channels, int rate, int frames) {
        std::string path = (dir / fileName).string();
        SF_INFO info{};
        info.channels = channels;
        info.samplerate = rate;
        info.format = format;
        SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
        EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
        // The buffer is interleaved: a frame holds one float per channel. The integer division i /
        // channels below gives all channels of a frame the same value.
        std::vector<float> samples(static_cast<size_t>(frames) * channels);
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(0.05f * (i / channels));
        sf_writef_float(f, samples.data(), frames);
        // Closing flushes the data and finishes the header, so the file must not be read before
        // this.
        sf_close(f);
        return path;
    }
    std::string writeBytes(const std::string& fileName, const std::string& bytes) {
        std::string path = (dir / fileName).string();
        // The temporary stream is destroyed at the end of this statement, which closes the file
        // before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path dir;
};

struct DecodeCase {
    const char* file;
    int format;
    int channels;
    int rate;
    int frames;
};

TEST_F(AudioClipFiles, DecodesWavAndOgg) {
    const DecodeCase cases[] = {
        {"pop.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 11025},
        {"door.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100, 4410},
        {"music.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 44100},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        auto clip = loadAudioClip(writeTone(c.file, c.format, c.channels, c.rate, c.frames), error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->name(), fs::path(c.file).stem().string());
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->sampleRate(), c.rate);
        EXPECT_EQ(clip->frameCount(), c.frames);
        EXPECT_NEAR(clip->length(), static_cast<double>(c.frames) / c.rate, 1e-9);
        int16_t peak = 0;
        for (int16_t s : clip->samples()) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
        // The tone's amplitude is 0.5, so the 16-bit peak should be near 16383. The margin of
        // about 1638 leaves room for Vorbis, which is lossy.
        EXPECT_NEAR(peak, 0.5 * 32767, 0.05 * 32767);
    }
}

TEST_F(AudioClipFiles, BadFilesGiveAnErrorNamingThePath) {
    const std::string missing = (dir / "nothing_here.wav").string();
    const std::string broken = writeBytes("broken.wav", "RIFF this is not really a wave file");
    // This file and the next are well formed, yet must be refused: one has no frames, the other
    // six channels.
    const std::string empty = writeTone("empty.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 0);
    const std::string surround = writeTone("surround.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 6, 8000, 100);
    for (const std::string& path : {missing, broken, empty, surround}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_EQ(loadAudioClip(path, error), nullptr);
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

TEST(AudioClipSamples, MakesClipsFromMemoryAndRejectsBadLayouts) {
    auto stereo = AudioClip::fromSamples("beep", {1.0f, -1.0f, 0.5f, 2.0f}, 2, 100);
    ASSERT_NE(stereo, nullptr);
    // Four floats over two channels make 2 frames, and 2 frames at 100 Hz last 0.02 s.
    EXPECT_EQ(stereo->frameCount(), 2);
    EXPECT_DOUBLE_EQ(stereo->length(), 0.02);
    EXPECT_EQ(stereo->samples(),
              (std::vector<int16_t>{32767, -32767, 16384, 32767}));  // clipped, not wrapped

    // Three samples cannot fill whole stereo frames. The calls below try no samples, a zero rate
    // and three channels.
    EXPECT_EQ(AudioClip::fromSamples("odd", {0.1f, 0.2f, 0.3f}, 2, 100), nullptr);
    EXPECT_EQ(AudioClip::fromSamples("empty", {}, 1, 100), nullptr);
    EXPECT_EQ(AudioClip::fromSamples("rate", {0.1f}, 1, 0), nullptr);
    EXPECT_EQ(AudioClip::fromSamples("many", std::vector<float>(6), 3, 100), nullptr);
}

}  // namespace
