#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/service.h"
#include "engine/render/image.h"
#include "engine/render/screen_quad.h"

namespace engine {

class Camera;
class SpriteRenderer;
class ParticleSystem;
struct RendererGpu;

// Draws the frame in FrameStage::Render: each enabled camera in depth order (clear, then its
// sprites and particles back to front, batched by atlas; blurred cameras through an offscreen
// target), then the overlay quads in pixel space. Does nothing while no GL context is current,
// so headless runs keep working.
class Renderer : public Service {
  public:
    explicit Renderer(Runtime& runtime);
    ~Renderer() override;
    void onStage(FrameStage stage) override;

    // A window or offscreen surface to draw into is current.
    bool hasSurface() const;
    // Draws one frame into the current context's default framebuffer now.
    void render();
    // Draw calls of the last frame drawn.
    int drawCalls() const { return m_drawCalls; }
    // How many times the last frame filled each screen pixel on average: every quad's covered
    // pixels (clipped to its target, the blur's own passes included) over the screen's pixels.
    double overdraw() const { return m_overdraw; }
    // The last drawn frame's own work in milliseconds, from its first stage to the end of drawing.
    double frameMs() const { return m_frameMs; }
    // Reads the default framebuffer (call after drawing, before presenting) into a PNG.
    bool screenshot(const std::string& pngPath, std::string& error);
    // The GL error of setting up, if drawing could not start.
    const std::string& lastError() const { return m_error; }

    // Kept by the components themselves while they are enabled.
    void add(SpriteRenderer& sprite);
    void remove(SpriteRenderer& sprite);
    void add(ParticleSystem& particles);
    void remove(ParticleSystem& particles);

  private:
    struct Drawable {
        SpriteRenderer* sprite = nullptr;
        ParticleSystem* particles = nullptr;
    };
    struct SortItem {
        int sortingOrder;
        float depth;  // along the camera's view, so a flat scene facing it sorts by its planes
        uint32_t sequence;
        const Drawable* drawable;
    };

    bool ensureGpu();
    void drawCamera(const Camera& camera, int viewportWidth, int viewportHeight);
    void collect(const Camera& camera);
    void drawSprite(const SpriteRenderer& sprite);
    void drawParticles(const ParticleSystem& particles, Vec3 cameraRight, Vec3 cameraUp);
    void drawOverlays();
    void removeDrawable(const void* component);

    Runtime& m_runtime;
    std::unique_ptr<RendererGpu> m_gpu;
    std::string m_error;
    Image m_white;
    std::vector<Drawable> m_drawables;
    std::vector<SortItem> m_sorted;
    std::vector<ScreenQuad> m_overlayQuads;
    int m_drawCalls = 0;
    double m_overdraw = 0;
    std::chrono::steady_clock::time_point m_frameStart;
    double m_frameMs = 0;
};

}  // namespace engine
