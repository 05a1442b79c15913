// Window: the SDL2 window with its OpenGL ES 3.0 context (or an offscreen one for headless
// screenshots and benchmarks), the drawable size kept in engine::screen(), fullscreen and
// vsync, and the platform events of each frame as a small queue for the input module.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/window/finger_pointers.h"

namespace engine {

struct WindowOptions {
    std::string title = "Sunny Street";
    int width = 1280;  // window units; the drawable may have more pixels on high-DPI screens
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // No visible window: SDL's offscreen driver with an EGL context (works on llvmpipe).
    bool offscreen = false;
    // Overrides SDL's choice of video driver; empty lets SDL pick.
    std::string videoDriver;
};

enum class WindowEventType { PointerDown, PointerMove, PointerUp, KeyDown, Resized, Quit };

enum class WindowKey { Back, Fullscreen, Other };

// Positions are drawable pixels, origin bottom left, y up.
struct WindowEvent {
    WindowEventType type = WindowEventType::Quit;
    int pointerId = 0;  // the engine's pointer: Input::kMousePointer, or a finger's 0..n
    Vec2 position;
    WindowKey key = WindowKey::Other;
    int keyCode = 0;            // SDL keycode
    int width = 0, height = 0;  // drawable size after a resize
};

class Window {
  public:
    // Opens the window and makes its context current; null with `error` set when no display
    // or no GL ES 3.0 context can be had.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Takes this frame's events. F11 also toggles fullscreen here; Escape arrives as WindowKey::Back.
    const std::vector<WindowEvent>& pollEvents();
    bool quitRequested() const { return m_quitRequested; }

    void present();
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const { return m_fullscreen; }
    bool isOffscreen() const { return m_offscreen; }
    int drawableWidth() const { return m_drawableWidth; }
    int drawableHeight() const { return m_drawableHeight; }

  private:
    Window() = default;
    void refreshDrawableSize();
    Vec2 mouseToPixels(int x, int y) const;

    struct Handles;
    std::unique_ptr<Handles> m_handles;
    std::vector<WindowEvent> m_events;
    FingerPointers m_fingers;
    bool m_quitRequested = false;
    bool m_fullscreen = false;
    bool m_offscreen = false;
    int m_drawableWidth = 0, m_drawableHeight = 0;
    int m_windowWidth = 0, m_windowHeight = 0;
};

}  // namespace engine
