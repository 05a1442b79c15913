#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/math/vector.h"
#include "engine/render/gl_objects.h"
#include "engine/render/screen_quad.h"

namespace engine {

struct QuadVertex {
    Vec3 position;
    Vec2 uv;
    uint8_t color[4];  // straight alpha; the shader premultiplies
    float alphaOnly;   // 1: the texture's alpha tints the colour (glyphs)
    // The atlas region the uvs repeat in, normalized to 0..65535 (x, y, width, height); a zero
    // width means the uvs are plain atlas uvs.
    uint16_t repeatRegion[4];
};

// Collects textured quads and draws each run of one texture in one call, from one
// preallocated vertex buffer that is reused every frame. A quad may repeat a region of its
// atlas (a scrolling or tiled picture): it still joins the run of its texture.
class QuadBatch {
  public:
    static constexpr int kCapacityQuads = 8192;

    // Needs a current GL context; false with `error` set when the shaders do not build.
    bool create(std::string& error);
    // Frees the GL objects; only while their context is current.
    void destroy();

    // Quads go to a target of this many pixels (for the coverage count).
    void begin(const Mat4& viewProjection, int targetWidth, int targetHeight);
    // corners counter-clockwise from the bottom left, uvs likewise. With a `repeatRegion` of
    // some width the uvs are in units of that atlas region, which repeats past 0..1.
    void add(GLuint texture, const Vec3 corners[4], const Vec2 uvs[4], Color color, bool alphaOnly = false,
             const ScreenRect& repeatRegion = {});
    void flush();

    int drawCalls() const { return m_drawCalls; }
    // Target pixels covered by the quads added, counting every layer.
    double coveredPixels() const { return m_coveredPixels; }
    void resetCounters() {
        m_drawCalls = 0;
        m_coveredPixels = 0;
    }

  private:
    GLuint m_program = 0;
    GLint m_viewProjection = -1;
    GLuint m_vertexArray = 0, m_vertexBuffer = 0, m_indexBuffer = 0;
    std::vector<QuadVertex> m_vertices;
    GLuint m_texture = 0;
    int m_firstQuad = 0;  // where the pending run starts in the buffer
    int m_quadCount = 0;  // quads written this round of the buffer
    int m_drawCalls = 0;
    Mat4 m_projection;  // of the quads being added
    int m_targetWidth = 0, m_targetHeight = 0;
    double m_coveredPixels = 0;
};

}  // namespace engine
