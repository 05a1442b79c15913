/*
 * Draws a frame from the cameras, the registered sprites and particle systems, and the overlay
 * quads. onStage() times the frame and calls render(), which sets up the GL objects on first use,
 * then for each camera clears, collects and sorts the drawables and feeds them to the shared
 * QuadBatch; overlays follow on top. Depth testing is off, so the order of drawing alone decides
 * what covers what. Colours are premultiplied by their alpha throughout, in clears, shader output
 * and blending. The batch is flushed before the target, viewport, matrix or scissor changes.
 */
#include "engine/render/renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/camera/camera.h"
#include "engine/log/log.h"
#include "engine/platform/screen.h"
#include "engine/render/blur_pass.h"
#include "engine/render/overlay.h"
#include "engine/render/particle_system.h"
#include "engine/render/png_file.h"
#include "engine/render/quad_batch.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

// The GL side, made once a context is current.
struct RendererGpu {
    // The context the GL names were made in; they mean nothing in another one, so it is compared
    // before they are used or freed.
    SDL_GLContext context = nullptr;
    QuadBatch quads;
    BlurPass blur;
    void destroy() {
        quads.destroy();
        blur.destroy();
    }
};

namespace {

struct PixelRect {
    int x, y, width, height;
};

// Turns the camera's fractions of the screen into whole pixels, rounded to nearest: 0.25 of 1366
// is 341.5 and becomes 342. Width and height are at least 1, so a tiny viewport still gives a
// usable target.
PixelRect viewportPixels(const Camera& camera) {
    const Screen& s = screen();
    int x = static_cast<int>(camera.viewportX * s.width + 0.5f);
    int y = static_cast<int>(camera.viewportY * s.height + 0.5f);
    int w = std::max(1, static_cast<int>(camera.viewportWidth * s.width + 0.5f));
    int h = std::max(1, static_cast<int>(camera.viewportHeight * s.height + 0.5f));
    return {x, y, w, h};
}

void clearFor(const Camera& camera) {
    GLbitfield mask = GL_DEPTH_BUFFER_BIT;
    if (camera.clearColorBuffer) {
        const Color& c = camera.backgroundColor;
        // Premultiplied like everything drawn over it: (1, 0.5, 0) at alpha 0.5 clears to (0.5,
        // 0.25, 0, 0.5).
        glClearColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    // glClear leaves the depth buffer alone while depth writes are masked off.
    glDepthMask(GL_TRUE);
    glClear(mask);
}

}  // namespace

Renderer::Renderer(Runtime& runtime) : m_runtime(runtime) {
    runtime.subscribe(FrameStage::PlatformEvents, *this);
    runtime.subscribe(FrameStage::Render, *this);
    // One opaque white pixel stands in where there is no picture, so untextured quads take the
    // same path through the batch and show their plain colour.
    m_white.width = m_white.height = 1;
    m_white.rgba = {255, 255, 255, 255};
    m_drawables.reserve(256);
    m_sorted.reserve(256);
    m_overlayQuads.reserve(1024);
}

Renderer::~Renderer() {
    m_runtime.unsubscribe(*this);
    // GL names belong to their context: free them only while it is still the current one.
    if (m_gpu && SDL_GL_GetCurrentContext() == m_gpu->context) m_gpu->destroy();
}

// The time runs from PlatformEvents to the end of render(), so it includes the work of the stages
// in between. Without a surface the last value stays.
void Renderer::onStage(FrameStage stage) {
    if (stage == FrameStage::PlatformEvents) m_frameStart = std::chrono::steady_clock::now();
    if (stage != FrameStage::Render || !hasSurface()) return;
    render();
    m_frameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_frameStart).count();
}

bool Renderer::hasSurface() const {
    return SDL_GL_GetCurrentContext() != nullptr;
}

void Renderer::add(SpriteRenderer& sprite) {
    // Only the address is kept and duplicates are not looked for, so a component must be added
    // once and removed before it is destroyed.
    m_drawables.push_back({&sprite, nullptr});
}
void Renderer::remove(SpriteRenderer& sprite) {
    removeDrawable(&sprite);
}
void Renderer::add(ParticleSystem& particles) {
    m_drawables.push_back({nullptr, &particles});
}
void Renderer::remove(ParticleSystem& particles) {
    removeDrawable(&particles);
}

// Each entry has one of its two pointers null, so comparing both as plain addresses serves sprites
// and particles alike. The rest keep their order, which settles ties in collect().
void Renderer::removeDrawable(const void* component) {
    std::erase_if(m_drawables, [&](const Drawable& d) {
        return static_cast<const void*>(d.sprite) == component ||
               static_cast<const void*>(d.particles) == component;
    });
}

// Returns true once the GL objects exist for the current context. A change of context drops the
// old set and builds a new one.
bool Renderer::ensureGpu() {
    SDL_GLContext current = SDL_GL_GetCurrentContext();
    if (!current) return false;
    if (m_gpu && m_gpu->context == current) return true;
    m_gpu.reset();  // a context that is no longer current took its names with it
    // A failed setup is not tried again, otherwise the shaders would be built and the error logged
    // every frame.
    if (!m_error.empty()) return false;
    auto gpu = std::make_unique<RendererGpu>();
    gpu->context = current;
    // Built in a local and stored only when both parts succeed, so m_gpu is either null or
    // complete.
    if (!gpu->quads.create(m_error) || !gpu->blur.create(m_error)) {
        gpu->destroy();
        log::error("renderer: ", m_error);
        return false;
    }
    m_gpu = std::move(gpu);
    return true;
}

void Renderer::render() {
    if (!ensureGpu()) return;
    QuadBatch& quads = m_gpu->quads;
    quads.resetCounters();
    int extraDraws = 0;
    double extraPixels = 0;
    // Mirrored transforms turn a quad's corners the other way round, and culling would make it
    // vanish.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    // glClear ignores the viewport but obeys the scissor, which keeps one camera's clear out of
    // the others' areas.
    glEnable(GL_SCISSOR_TEST);
    for (const Camera* camera : Camera::all()) {
        PixelRect vp = viewportPixels(*camera);
        // If the capture cannot begin, the camera is drawn straight to the screen without blur.
        bool blurred = camera->blur && m_gpu->blur.beginCapture(vp.width, vp.height);
        if (!blurred) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(vp.x, vp.y, vp.width, vp.height);
            glScissor(vp.x, vp.y, vp.width, vp.height);
            clearFor(*camera);
        } else {
            const Color& c = camera->backgroundColor;
            // Not clearing means drawing over the cameras before: the capture starts see-through.
            if (camera->clearColorBuffer)
                glClearColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
            else
                glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        drawCamera(*camera, vp.width, vp.height);
        if (blurred) {
            // blurRadius is measured on a screen 1080 pixels high: a radius of 8 becomes 4 at a
            // height of 540.
            const float toScreen = screen().height / 1080.0f;
            extraDraws +=
                m_gpu->blur.blurAndComposite(camera->blurRadius * toScreen, vp.x, vp.y, vp.width, vp.height);
            extraPixels += m_gpu->blur.pixelsFilled(vp.width, vp.height);
            // The next camera's clear and the overlays' clipping need the scissor test, whatever
            // state the blur pass leaves.
            glEnable(GL_SCISSOR_TEST);
        }
    }
    // The last camera may have drawn to the blur's target, while the overlays belong on the
    // screen.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    drawOverlays();
    glDisable(GL_SCISSOR_TEST);
    m_drawCalls = quads.drawCalls() + extraDraws;
    // The lower bound avoids dividing by zero on an empty screen. On 1920x1080, 4147200 covered
    // pixels give an overdraw of 2.
    const double screenPixels = std::max(1.0, static_cast<double>(screen().width) * screen().height);
    m_overdraw = (quads.coveredPixels() + extraPixels) / screenPixels;
}

// Fills m_sorted with what this camera shall draw, in drawing order. The items point into
// m_drawables, so components must not be added or removed until the camera is drawn.
void Renderer::collect(const Camera& camera) {
    m_sorted.clear();
    Vec3 eye = camera.transform().position();
    Vec3 view = camera.transform().forward();
    uint32_t sequence = 0;
    for (const Drawable& d : m_drawables) {
        const Component& c = d.sprite ? static_cast<const Component&>(*d.sprite) : *d.particles;
        ++sequence;
        if (!camera.drawsLayer(c.object().layer())) continue;
        // drawSprite() dereferences the picture, so sprites without one must be dropped here.
        // Particle systems without a picture stay and are drawn as white squares.
        if (d.sprite && !d.sprite->sprite) continue;
        if (d.particles && d.particles->particleCount() == 0) continue;
        int order = d.sprite ? d.sprite->sortingOrder : d.particles->sortingOrder;
        // The depth is the distance along the view direction: something 3 units ahead has depth 3
        // however far to the side it is.
        m_sorted.push_back({order, dot(c.transform().position() - eye, view), sequence, &d});
    }
    // The sequence makes equal keys keep their order without a stable sort's scratch memory.
    std::sort(m_sorted.begin(), m_sorted.end(), [](const SortItem& a, const SortItem& b) {
        // The sorting order outranks depth: order 0 at depth 2 is drawn before order 1 at depth 5.
        // Within one order the farther comes first, so nearer things blend over it.
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
}

void Renderer::drawCamera(const Camera& camera, int viewportWidth, int viewportHeight) {
    collect(camera);
    glEnable(GL_BLEND);
    // The source is already multiplied by its alpha, so it is added whole: (0.5, 0, 0, 0.5) over
    // opaque blue gives (0.5, 0, 0.5, 1).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_gpu->quads.begin(camera.viewProjectionMatrix(), viewportWidth, viewportHeight);
    Quat facing = camera.transform().rotation();
    // The camera's own axes, along which drawParticles() spreads its quads so that they face the
    // viewer.
    Vec3 right = facing * Vec3::right(), up = facing * Vec3::up();
    for (const SortItem& item : m_sorted) {
        if (item.drawable->sprite)
            drawSprite(*item.drawable->sprite);
        else
            drawParticles(*item.drawable->particles, right, up);
    }
    // Whatever is pending must reach this camera's target before the next one is bound.
    m_gpu->quads.flush();
}

void Renderer::drawSprite(const SpriteRenderer& sr) {
    const Sprite& sprite = *sr.sprite;
    Vec2 size = sr.drawSize();
    // The pivot is a fraction of the size that lands on the transform's origin: size 2x4 with
    // pivot (0.5, 0) spans x -1..1 and y 0..4.
    float x0 = -sprite.pivot.x * size.x, y0 = -sprite.pivot.y * size.y;
    float x1 = x0 + size.x, y1 = y0 + size.y;
    const Mat4& world = sr.transform().localToWorld();
    const Vec3 corners[4] = {world.transformPoint({x0, y0, 0}), world.transformPoint({x1, y0, 0}),
                             world.transformPoint({x1, y1, 0}), world.transformPoint({x0, y1, 0})};
    const Image& image = sprite.atlas ? sprite.atlas->image : m_white;
    // A repeating sprite's uvs count sprite widths from its region's corner.
    ScreenRect region;
    float u0 = sprite.u0, u1 = sprite.u1, v0 = sprite.v0, v1 = sprite.v1;
    if (sr.repeatsTexture()) {
        // The region stays in atlas uvs while the corner uvs count repeats: an offset of 0.25 and
        // a tiling of 3 run from 0.25 to 3.25, and the shader wraps them into the region.
        region = {sprite.u0, sprite.v0, sprite.u1 - sprite.u0, sprite.v1 - sprite.v0};
        u0 = sr.textureOffset.x;
        v0 = sr.textureOffset.y;
        u1 = u0 + sr.textureTiling.x;
        v1 = v0 + sr.textureTiling.y;
    }
    // Flipping swaps uvs and leaves the corners alone, so the sprite keeps its place; coming after
    // the repeat uvs are set, it works for them too.
    if (sr.flipX) std::swap(u0, u1);
    if (sr.flipY) std::swap(v0, v1);
    const Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    m_gpu->quads.add(textureFor(image), corners, uvs, sr.color(), false, region);
}

void Renderer::drawParticles(const ParticleSystem& ps, Vec3 right, Vec3 up) {
    const Sprite* sprite = ps.sprite.get();
    const Image& image = sprite && sprite->atlas ? sprite->atlas->image : m_white;
    // One picture serves the whole system, so its texture is looked up once, outside the loop.
    GLuint texture = textureFor(image);
    Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (sprite) {
        uvs[0] = {sprite->u0, sprite->v0};
        uvs[1] = {sprite->u1, sprite->v0};
        uvs[2] = {sprite->u1, sprite->v1};
        uvs[3] = {sprite->u0, sprite->v1};
    }
    for (int i = 0; i < ps.particleCount(); ++i) {
        Vec3 center = ps.particleWorldPosition(i);
        // The size is the full edge length: a particle of size 2 reaches 1 unit from its centre
        // along each axis.
        float half = ps.particleSize(i) * 0.5f;
        Vec3 r = right * half, u = up * half;
        const Vec3 corners[4] = {center - r - u, center + r - u, center + r + u, center - r + u};
        m_gpu->quads.add(texture, corners, uvs, ps.particleColor(i));
    }
}

void Renderer::drawOverlays() {
    auto* overlays = m_runtime.findService<Overlays>();
    if (!overlays) return;
    const Screen& s = screen();
    glViewport(0, 0, s.width, s.height);
    glScissor(0, 0, s.width, s.height);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    QuadBatch& quads = m_gpu->quads;
    // Maps pixels with the origin at the bottom left onto the target: at a width of 1920, x = 960
    // lands in the middle.
    quads.begin(Mat4::orthographic(0, static_cast<float>(s.width), 0, static_cast<float>(s.height), -1, 1),
                s.width, s.height);
    bool clipping = false;
    ScreenRect clip;
    for (OverlaySource* source : overlays->sources()) {
        m_overlayQuads.clear();
        source->collectQuads(m_overlayQuads);
        for (const ScreenQuad& q : m_overlayQuads) {
            // Rectangles are compared only for clipped quads, so neighbours that are both
            // unclipped, or share a clip, stay in one run. The state carries over from one source
            // to the next.
            bool clipChanged = q.clipped != clipping ||
                               (q.clipped && (q.clip.x != clip.x || q.clip.y != clip.y ||
                                              q.clip.width != clip.width || q.clip.height != clip.height));
            if (clipChanged) {
                // The scissor applies when a quad is drawn, not when it is added, so pending quads
                // go out under the old clip.
                quads.flush();
                clipping = q.clipped;
                clip = q.clip;
                if (clipping)
                    glScissor(static_cast<int>(clip.x), static_cast<int>(clip.y),
                              std::max(0, static_cast<int>(clip.width)),
                              std::max(0, static_cast<int>(clip.height)));
                else
                    glScissor(0, 0, s.width, s.height);
            }
            const Vec3 corners[4] = {{q.corners[0].x, q.corners[0].y, 0},
                                     {q.corners[1].x, q.corners[1].y, 0},
                                     {q.corners[2].x, q.corners[2].y, 0},
                                     {q.corners[3].x, q.corners[3].y, 0}};
            const Image& image = q.image ? *q.image : m_white;
            quads.add(textureFor(image), corners, q.uvs, q.color, q.alphaOnly && q.image, q.repeatRegion);
        }
    }
    // Draws the last run; left pending, it would come out in the next frame with a camera's
    // matrix.
    quads.flush();
}

// Copies the screen's pixels into an Image and hands it to writePng(), which also refuses a screen
// of no size.
bool Renderer::screenshot(const std::string& pngPath, std::string& error) {
    if (!SDL_GL_GetCurrentContext()) {
        error = pngPath + ": no GL context to read the screen from";
        return false;
    }
    const Screen& s = screen();
    Image shot;
    shot.width = s.width;
    shot.height = s.height;
    shot.rgba.resize(static_cast<size_t>(s.width) * s.height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows are packed without padding, matching the width * height * 4 bytes allocated above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL rows run bottom to top, as Image keeps them; the PNG writer turns them over.
    glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, shot.rgba.data());
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = pngPath + ": cannot read the screen (GL error " + std::to_string(e) + ")";
        return false;
    }
    return writePng(pngPath, shot, error);
}

}  // namespace engine
