#pragma once

#include <string>

#include "engine/render/gl_objects.h"

namespace engine {

// A camera's picture drawn at half resolution into a target, softened by a separable
// Gaussian (horizontal, then vertical) and laid over the screen.
class BlurPass {
  public:
    static constexpr int kMaxTaps = 32;

    bool create(std::string& error);
    // Frees the GL objects; only while their context is current.
    void destroy();

    // Binds the half-resolution target for a viewport of this many pixels; false if unavailable.
    bool beginCapture(int viewportWidth, int viewportHeight);
    // Blurs the captured picture by `radiusPixels` (full-resolution pixels) and draws it into the
    // bound framebuffer's viewport. Returns the draw calls made.
    int blurAndComposite(float radiusPixels, int viewportX, int viewportY, int viewportWidth,
                         int viewportHeight);

    // Pixels its passes fill for a viewport of this size: both blur passes and the composite.
    double pixelsFilled(int viewportWidth, int viewportHeight) const;

  private:
    void drawFullScreen(GLuint source, float stepX, float stepY, int taps, const float* weights);

    GLuint m_program = 0;
    GLint m_step = -1, m_taps = -1, m_weights = -1;
    GLuint m_vertexArray = 0, m_vertexBuffer = 0;
    RenderTarget m_capture, m_between;
};

}  // namespace engine
