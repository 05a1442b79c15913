/*
 * Checks how a window opens on SDL, what size it reports and how SDL events become engine events.
 * The event tests borrow an offscreen window and use SDL's process-wide queue, so setup empties
 * that queue first. A test then pushes raw SDL events and reads the translated ones, in order,
 * from one poll. The two refusal tests need opposite process states: video not yet started, and
 * video already running.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/input_queue.h"
#include "engine/platform/screen.h"
#include "engine/window/window.h"
#include "render_fixture.h"

using namespace engine;

namespace {

TEST(RenderWindow, NoDisplayIsAClearError) {
    // SDL's video state belongs to the whole process, so this test can run only before anything
    // else has started video.
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "needs a process where video has not started";
    WindowOptions options;
    options.videoDriver = "no-such-driver";
    std::string error;
    EXPECT_FALSE(Window::open(options, error));
    EXPECT_NE(error.find("cannot open a display with video driver \"no-such-driver\""), std::string::npos)
        << error;
}

class RenderWindowEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        window = render_test::offscreenWindow(error);
        // A skip in SetUp also keeps the test body from running, so the tests can use the window
        // without a null check.
        if (!window) GTEST_SKIP() << "no offscreen GL ES context on this machine: " << error;
        m_screen.take(*window);
        window->pollEvents();  // drop what earlier tests left
    }
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    Window* window = nullptr;

  private:
    render_test::WindowScreen m_screen;
};

TEST_F(RenderWindowEvents, OpeningSetsTheScreenToTheDrawableSize) {
    const Screen& opened = render_test::offscreen().screenAtOpen;
    EXPECT_EQ(opened.width, window->drawableWidth());
    EXPECT_EQ(opened.height, window->drawableHeight());
    EXPECT_EQ(window->drawableWidth(), 64);
    EXPECT_TRUE(window->isOffscreen());
}

TEST_F(RenderWindowEvents, PlatformEventsArriveInPixelsWithYUp) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 50;
    push(e);
    // SDL_Event is a union and SDL_PushEvent copies it, so one variable serves for all the events,
    // cleared each time so no old fields show through.
    e = {};
    e.type = SDL_FINGERMOTION;
    e.tfinger.fingerId = 42;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    push(e);
    e = {};
    e.type = SDL_FINGERUP;
    e.tfinger.fingerId = 42;
    push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    push(e);
    e = {};
    e.type = SDL_QUIT;
    push(e);

    const auto& events = window->pollEvents();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].type, WindowEventType::PointerDown);
    EXPECT_EQ(events[0].pointerId, Input::kMousePointer);
    // SDL counts y down from the top: 50 in a window 64 high becomes 64 - 50 = 14.
    EXPECT_EQ(events[0].position, (Vec2{10, 14}));
    EXPECT_EQ(events[1].type, WindowEventType::PointerMove);
    EXPECT_EQ(events[1].pointerId, 0);  // the first finger down, whatever the platform calls it
    // Finger positions are fractions of the window: 0.5 * 64 = 32 across and (1 - 0.25) * 64 = 48
    // up.
    EXPECT_EQ(events[1].position, (Vec2{32, 48}));
    EXPECT_EQ(events[2].type, WindowEventType::PointerUp);
    // The number given to the finger at its motion still holds at its release.
    EXPECT_EQ(events[2].pointerId, 0);
    EXPECT_EQ(events[3].type, WindowEventType::KeyDown);
    EXPECT_EQ(events[3].key, WindowKey::Back);
    EXPECT_EQ(events[4].type, WindowEventType::Quit);
    EXPECT_TRUE(window->quitRequested());
    EXPECT_TRUE(window->pollEvents().empty());
}

TEST_F(RenderWindowEvents, AnotherVideoDriverWhileOneRunsIsRefusedNotIgnored) {
    WindowOptions options;
    options.videoDriver = "dummy";
    std::string error;
    EXPECT_FALSE(Window::open(options, error));
    EXPECT_NE(error.find("video already runs on \"offscreen\""), std::string::npos) << error;
}

}  // namespace
