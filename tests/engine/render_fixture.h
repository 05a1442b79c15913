#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/core.h"
#include "engine/platform/screen.h"
#include "engine/render/render.h"
#include "engine/window/window.h"

namespace render_test {

// Pixel from the bottom left.
inline engine::Color pixel(const engine::Image& img, int x, int y) {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    return engine::Color::fromBytes(p[0], p[1], p[2], p[3]);
}

// The offscreen GL ES window of this test process, opened on first use and kept to the end:
// the GL driver frees its own memory only at exit, so closing it early reads as a leak in the
// sanitizer build. Null, with `error` set, if no context can be made on this machine.
// Opening sets the process-wide screen; that is put back at once, so the screen is the
// window's only in the tests that ask for it (WindowScreen).
struct OffscreenWindow {
    engine::Window* window = nullptr;
    engine::Screen screenAtOpen;
    std::string error;
};
inline const OffscreenWindow& offscreen() {
    static const OffscreenWindow opened = [] {
        OffscreenWindow o;
        engine::WindowOptions options;
        options.offscreen = true;
        options.width = options.height = 64;
        const engine::Screen before = engine::screen();
        o.window = engine::Window::open(options, o.error).release();
        o.screenAtOpen = engine::screen();
        engine::screen() = before;
        return o;
    }();
    return opened;
}
inline engine::Window* offscreenWindow(std::string& error) {
    error = offscreen().error;
    return offscreen().window;
}

// The screen is the window's for one test, and what it was afterwards.
class WindowScreen {
  public:
    void take(const engine::Window& window) {
        engine::screen().width = window.drawableWidth();
        engine::screen().height = window.drawableHeight();
    }
    ~WindowScreen() { engine::screen() = m_saved; }

  private:
    engine::Screen m_saved = engine::screen();
};

// Tests skip, saying why, when there is no GL context to draw into.
class RenderFixture : public ::testing::Test {
  protected:
    static constexpr int kSize = 64;

    void SetUp() override {
        std::string error;
        engine::Window* window = offscreenWindow(error);
        if (!window) GTEST_SKIP() << "no offscreen GL ES context on this machine: " << error;
        m_screen.take(*window);
        engine::random().setSeed(7);
        rt.service<engine::Renderer>();  // as the game does at boot
    }

    // A camera 10 units in front of the origin looking along +z.
    engine::Camera& makeCamera(engine::Color background = engine::Color(1, 0, 0, 1), float depth = 0) {
        auto& o = rt.createObject("Camera");
        o.transform().setPosition({0, 0, -10});
        auto& cam = o.addComponent<engine::Camera>();
        cam.backgroundColor = background;
        cam.depth = depth;
        return cam;
    }
    // A one-colour atlas; every sprite made from it shares its texture.
    static std::shared_ptr<const engine::Sprite> solidSprite(engine::Color c) {
        auto atlas = std::make_shared<engine::Atlas>();
        atlas->image.width = atlas->image.height = 2;
        for (int i = 0; i < 4; ++i)
            for (float v : {c.r * c.a, c.g * c.a, c.b * c.a, c.a})
                atlas->image.rgba.push_back(static_cast<uint8_t>(v * 255 + 0.5f));
        return spriteOf(atlas);
    }
    static std::shared_ptr<const engine::Sprite> spriteOf(std::shared_ptr<const engine::Atlas> atlas) {
        auto s = std::make_shared<engine::Sprite>();
        s->atlas = std::move(atlas);
        s->pixelSize = {100, 100};
        return s;
    }
    engine::SpriteRenderer& addSprite(std::shared_ptr<const engine::Sprite> sprite, engine::Vec3 at,
                                      engine::Vec2 size = {2, 2}) {
        auto& o = rt.createObject("Sprite");
        o.transform().setPosition(at);
        auto& sr = o.addComponent<engine::SpriteRenderer>();
        sr.sprite = std::move(sprite);
        sr.size = size;
        return sr;
    }
    engine::Renderer& renderer() { return rt.service<engine::Renderer>(); }
    // Draws a frame and reads it back through a screenshot.
    engine::Image frame() {
        rt.stepFrames(1);
        // Tests run in parallel processes: one file each.
        std::string path = ::testing::TempDir() + "sunny_frame_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
        std::string error;
        engine::Image shot;
        EXPECT_TRUE(renderer().screenshot(path, error)) << error;
        EXPECT_TRUE(engine::readPng(path, shot, error)) << error;
        return shot;
    }
    engine::Runtime rt;

  private:
    WindowScreen m_screen;
};

}  // namespace render_test
