#include <gtest/gtest.h>

#include <cstdio>

#include "engine/audio/quiet_stderr.h"

using namespace engine;

namespace {

// What the sound libraries print while a device is sought is dropped, and nothing after it.
TEST(AudioQuietStderr, HidesOnlyWhatIsWrittenWhileItLives) {
    testing::internal::CaptureStderr();
    std::fputs("before ", stderr);
    {
        QuietStderr quiet;
        std::fputs("ALSA lib: cannot find card '0'\n", stderr);
    }
    std::fputs("after", stderr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "before after");
}

}  // namespace
