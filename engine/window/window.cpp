/*
 * Opens an SDL window with an OpenGL ES context, turns SDL's events into WindowEvents and swaps
 * the buffers. open brings up the video subsystem, the GL attributes, the window and the context
 * in that order, and the destructor takes them down in reverse. refreshDrawableSize runs at
 * opening, on a size change and after a fullscreen switch; it feeds both the shared Screen and the
 * sizes that pointer positions are scaled by.
 */
#include "engine/window/window.h"

#include <SDL2/SDL.h>

#include "engine/input/input_queue.h"
#include "engine/log/log.h"
#include "engine/platform/screen.h"

namespace engine {

// A null member means that step of open was not reached or failed; the destructor skips it.
struct Window::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

namespace {
// Enough for a busy multi-touch frame; more are kept but grow the queue once.
constexpr size_t kEventCapacity = 256;
}  // namespace

// Until the Window object exists, a failure has to undo the video start by hand. After that,
// returning null destroys w, and its destructor frees whatever was made and gives back the
// subsystem.
std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
    std::string driver = options.offscreen ? "offscreen" : options.videoDriver;
    // SDL runs one video driver per process and reads the hint only when video starts, so a second
    // window asking for another driver would quietly get the running one.
    if (SDL_WasInit(SDL_INIT_VIDEO) && !driver.empty() && driver != SDL_GetCurrentVideoDriver()) {
        error = "cannot open a window with video driver \"" + driver + "\": video already runs on \"" +
                SDL_GetCurrentVideoDriver() + "\"";
        return nullptr;
    }
    // Reset as well as set: a driver asked for by an earlier window must not stick.
    if (driver.empty())
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    else
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
    // SDL counts these starts: each successful one needs its own SDL_QuitSubSystem, and video
    // stays up until the last window gives its count back.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a display") +
                (driver.empty() ? "" : " with video driver \"" + driver + "\"") + ": " + SDL_GetError();
        return nullptr;
    }
    // Left to itself SDL falls back to drawing nowhere; a window nobody sees is no window.
    std::string chosen = SDL_GetCurrentVideoDriver();
    // Only SDL's own choice is refused; a caller who names "offscreen" or "dummy" gets it.
    if (driver.empty() && (chosen == "offscreen" || chosen == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "cannot open a display: no X11 or Wayland display is available (is DISPLAY set?)";
        return nullptr;
    }
    // These must be set before SDL_CreateWindow, since SDL picks the window's pixel format from
    // them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    std::unique_ptr<Window> w(new Window());
    // Set before the first step that can fail, because the destructor returns early without
    // handles and would then leave the video subsystem counted.
    w->m_handles = std::make_unique<Handles>();
    w->m_offscreen = options.offscreen;
    w->m_events.reserve(kEventCapacity);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen && !options.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->m_handles->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                            SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w->m_handles->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->m_handles->context = SDL_GL_CreateContext(w->m_handles->window);
    if (!w->m_handles->context) {
        error = std::string("cannot make an OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    // Needs the context that SDL_GL_CreateContext has just made current. A refusal does not fail
    // the opening, and it is logged only for a visible window that asked for vsync.
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync && !options.offscreen)
        log::debug("vsync is not available (", SDL_GetError(), "); the host holds the frame rate itself");
    w->m_fullscreen = options.fullscreen && !options.offscreen;
    w->refreshDrawableSize();
    return w;
}

// The context goes before the window it was made for, and the subsystem last.
Window::~Window() {
    if (!m_handles) return;
    if (m_handles->context) SDL_GL_DeleteContext(m_handles->context);
    if (m_handles->window) SDL_DestroyWindow(m_handles->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Reads the size in pixels and in window units, as the two differ on high-DPI screens. When the
// display or its DPI cannot be read, the screen's earlier dpi stays.
void Window::refreshDrawableSize() {
    SDL_GL_GetDrawableSize(m_handles->window, &m_drawableWidth, &m_drawableHeight);
    SDL_GetWindowSize(m_handles->window, &m_windowWidth, &m_windowHeight);
    Screen& s = screen();
    s.width = m_drawableWidth;
    s.height = m_drawableHeight;
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(m_handles->window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) s.dpi = ddpi;
}

// With a 1280x720 window on a 2560x1440 drawable both factors are 2, so the mouse at (100, 50)
// becomes (200, 1340). A window size of zero gives a factor of 1 instead of a division by zero.
Vec2 Window::mouseToPixels(int x, int y) const {
    // Window units to drawable pixels (high-DPI), and y up.
    float sx = m_windowWidth > 0 ? static_cast<float>(m_drawableWidth) / m_windowWidth : 1;
    float sy = m_windowHeight > 0 ? static_cast<float>(m_drawableHeight) / m_windowHeight : 1;
    return {x * sx, m_drawableHeight - y * sy};
}

// The result refers to m_events, which the next call clears and refills, so copy what must outlive
// the frame.
const std::vector<WindowEvent>& Window::pollEvents() {
    m_events.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        WindowEvent out;
        switch (e.type) {
            case SDL_QUIT:
                m_quitRequested = true;
                out.type = WindowEventType::Quit;
                m_events.push_back(out);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also reports touches as made-up mouse events; letting them through would
                // count each touch twice.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry it
                out.type =
                    e.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::PointerDown : WindowEventType::PointerUp;
                out.pointerId = Input::kMousePointer;  // every button is the one mouse pointer
                out.position = mouseToPixels(e.button.x, e.button.y);
                m_events.push_back(out);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                out.type = WindowEventType::PointerMove;
                out.pointerId = Input::kMousePointer;
                out.position = mouseToPixels(e.motion.x, e.motion.y);
                m_events.push_back(out);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                out.type = e.type == SDL_FINGERDOWN ? WindowEventType::PointerDown
                           : e.type == SDL_FINGERUP ? WindowEventType::PointerUp
                                                    : WindowEventType::PointerMove;
                // The id is read before release, so the up event carries the same id as the
                // finger's earlier events.
                out.pointerId = m_fingers.pointerOf(e.tfinger.fingerId);
                if (e.type == SDL_FINGERUP) m_fingers.release(e.tfinger.fingerId);
                // Normalized, y down.
                out.position = {e.tfinger.x * m_drawableWidth, (1 - e.tfinger.y) * m_drawableHeight};
                m_events.push_back(out);
                break;
            case SDL_KEYDOWN:
                // Dropping repeats keeps a held F11 from flipping fullscreen back and forth.
                if (e.key.repeat) break;
                out.type = WindowEventType::KeyDown;
                out.keyCode = e.key.keysym.sym;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    out.key = WindowKey::Back;
                if (e.key.keysym.sym == SDLK_F11) {
                    out.key = WindowKey::Fullscreen;
                    // Switches at once, so pointer events later in this same loop are already
                    // scaled by the new size.
                    setFullscreen(!m_fullscreen);
                }
                m_events.push_back(out);
                break;
            case SDL_WINDOWEVENT:
                // SDL sends this one for size changes made by the user and by the program alike,
                // where SDL_WINDOWEVENT_RESIZED leaves out the program's own.
                if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) break;
                refreshDrawableSize();
                out.type = WindowEventType::Resized;
                out.width = m_drawableWidth;
                out.height = m_drawableHeight;
                m_events.push_back(out);
                break;
            default:
                break;
        }
    }
    return m_events;
}

void Window::present() {
    SDL_GL_SwapWindow(m_handles->window);
}

// m_fullscreen changes only after SDL agrees, so a failed switch leaves it matching the window and
// can be tried again.
void Window::setFullscreen(bool fullscreen) {
    if (m_offscreen || fullscreen == m_fullscreen) return;
    if (SDL_SetWindowFullscreen(m_handles->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warning("cannot switch fullscreen: ", SDL_GetError());
        return;
    }
    m_fullscreen = fullscreen;
    refreshDrawableSize();
}

}  // namespace engine
