/*
 * Keeps the quit request and the target frame rate in globals for the host to read; once made, a
 * quit request stays set.
 */
#include "engine/platform/app_loop.h"

namespace engine {
namespace {
constexpr int kDefaultFrameRate = 60;
bool g_quitRequested = false;
int g_targetFrameRate = kDefaultFrameRate;
}  // namespace

void requestQuit() {
    g_quitRequested = true;
}
bool quitRequested() {
    return g_quitRequested;
}

int targetFrameRate() {
    return g_targetFrameRate;
}
void setTargetFrameRate(int framesPerSecond) {
    // The host divides by it.
    g_targetFrameRate = framesPerSecond >= 1 ? framesPerSecond : kDefaultFrameRate;
}

}  // namespace engine
