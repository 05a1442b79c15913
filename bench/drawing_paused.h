// Benchmarks that draw but must not time (or pile up) the frames of the boot and of the journey.
#pragma once

#include <SDL2/SDL.h>

namespace sunny_bench {

// Takes the GL context away while it lives, so the frames stepped meanwhile draw nothing.
class DrawingPaused {
  public:
    DrawingPaused() : m_window(SDL_GL_GetCurrentWindow()), m_context(SDL_GL_GetCurrentContext()) {
        SDL_GL_MakeCurrent(m_window, nullptr);
    }
    ~DrawingPaused() { SDL_GL_MakeCurrent(m_window, m_context); }
    DrawingPaused(const DrawingPaused&) = delete;
    DrawingPaused& operator=(const DrawingPaused&) = delete;

  private:
    SDL_Window* m_window;
    SDL_GLContext m_context;
};

}  // namespace sunny_bench
