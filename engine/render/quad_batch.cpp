/*
 * Gathers quads in a CPU-side vertex array and draws them in runs that share a texture. add()
 * writes four vertices and calls flush() when the texture changes or the buffer is full; flush()
 * uploads and draws what was added since the last one. The write position carries on across
 * begin() calls and frames until the buffer is full, so space already handed to the GPU is not
 * overwritten before then. Callers go begin, add, flush, and must flush before changing GL state
 * that the pending quads depend on.
 */
#include "engine/render/quad_batch.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/screen_coverage.h"

namespace engine {
namespace {

// The attribute locations here must match the glVertexAttribPointer calls in create(). The repeat
// region is passed flat because it is one value for the whole quad, not something to interpolate.
const char* kVertexShader = R"(#version 300 es
uniform mat4 uViewProjection;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aAlphaOnly;
layout(location = 4) in vec4 aRepeatRegion;
out vec2 vUv;
out vec4 vColor;
out float vAlphaOnly;
flat out vec4 vRepeatRegion;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    vAlphaOnly = aAlphaOnly;
    vRepeatRegion = aRepeatRegion;
}
)";

// Textures hold premultiplied alpha, so the colour multiplies all four channels. A repeating
// quad wraps its uvs into its region and keeps half a texel inside it, so filtering never
// picks up the neighbours in the atlas.
const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in highp vec2 vUv;
in vec4 vColor;
in float vAlphaOnly;
flat in highp vec4 vRepeatRegion;
out vec4 fragColor;
void main() {
    highp vec2 uv = vUv;
    if (vRepeatRegion.z > 0.0) {
        highp vec2 halfTexel = 0.5 / vec2(textureSize(uTexture, 0));
        uv = clamp(vRepeatRegion.xy + fract(vUv) * vRepeatRegion.zw, vRepeatRegion.xy + halfTexel,
                   vRepeatRegion.xy + vRepeatRegion.zw - halfTexel);
    }
    vec4 t = texture(uTexture, uv);
    fragColor = vAlphaOnly > 0.5 ? vColor * t.a : vColor * t;
}
)";

// Adding 0.5 rounds to nearest instead of cutting off: 0.5 becomes 127.5 + 0.5 = 128. Values
// outside 0..1 are clamped first, as the cast would not hold them.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Sixteen bits place a region's edges more finely in the atlas than a byte could: 0.25 becomes
// 16384.
uint16_t toShort(float v) {
    return static_cast<uint16_t>(std::clamp(v, 0.0f, 1.0f) * 65535.0f + 0.5f);
}

}  // namespace

bool QuadBatch::create(std::string& error) {
    m_program = linkProgram(kVertexShader, kFragmentShader, error);
    if (!m_program) return false;
    m_viewProjection = glGetUniformLocation(m_program, "uViewProjection");
    glUseProgram(m_program);
    // The sampler reads texture unit 0, the unit begin() makes active for the binds in flush().
    // glUniform1i acts on the program in use, hence glUseProgram before it.
    glUniform1i(glGetUniformLocation(m_program, "uTexture"), 0);

    m_vertices.resize(static_cast<size_t>(kCapacityQuads) * 4);
    std::vector<uint16_t> indices(static_cast<size_t>(kCapacityQuads) * 6);
    for (int q = 0; q < kCapacityQuads; ++q) {
        // Two triangles share the diagonal from corner 0 to corner 2; quad 1 gets 4, 5, 6, 4, 6,
        // 7. The pattern never changes, so it is uploaded once. The last vertex is 8192 * 4 - 1 =
        // 32767, which fits 16-bit indices; a larger capacity must stay within 65536 vertices.
        const uint16_t base = static_cast<uint16_t>(q * 4);
        const uint16_t quad[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                  base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)};
        std::copy(quad, quad + 6, indices.begin() + q * 6);
    }
    glGenVertexArrays(1, &m_vertexArray);
    glBindVertexArray(m_vertexArray);
    glGenBuffers(1, &m_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, m_vertices.size() * sizeof(QuadVertex), nullptr, GL_STREAM_DRAW);
    glGenBuffers(1, &m_indexBuffer);
    // The vertex array object records this binding, so it must be bound by now, and begin() need
    // not bind the indices again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint16_t), indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(QuadVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE normalizes the integers, so the shader sees 0..1 where the bytes hold 0..255.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, alphaOnly)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_SHORT, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, repeatRegion)));
    glBindVertexArray(0);
    return true;
}

void QuadBatch::destroy() {
    if (m_program) glDeleteProgram(m_program);
    if (m_vertexArray) glDeleteVertexArrays(1, &m_vertexArray);
    if (m_vertexBuffer) glDeleteBuffers(1, &m_vertexBuffer);
    if (m_indexBuffer) glDeleteBuffers(1, &m_indexBuffer);
    // Zeroed names make a second destroy() do nothing.
    m_program = m_vertexArray = m_vertexBuffer = m_indexBuffer = 0;
}

// Quads still pending from an earlier begin() would be drawn with the new matrix, so flush() must
// come first. The array buffer is bound separately because the vertex array object does not keep
// that binding, and glBufferSubData in flush() needs it.
void QuadBatch::begin(const Mat4& viewProjection, int targetWidth, int targetHeight) {
    m_projection = viewProjection;
    m_targetWidth = targetWidth;
    m_targetHeight = targetHeight;
    glUseProgram(m_program);
    glUniformMatrix4fv(m_viewProjection, 1, GL_FALSE, viewProjection.data());
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glActiveTexture(GL_TEXTURE0);
}

void QuadBatch::add(GLuint texture, const Vec3 corners[4], const Vec2 uvs[4], Color color, bool alphaOnly,
                    const ScreenRect& repeatRegion) {
    // The pending quads belong to the old texture, so they are drawn before m_texture changes.
    if (texture != m_texture) {
        flush();
        m_texture = texture;
    }
    if (m_quadCount == kCapacityQuads) {
        flush();
        // The GPU may still read the old contents: orphan the storage instead of waiting on it.
        glBufferData(GL_ARRAY_BUFFER, m_vertices.size() * sizeof(QuadVertex), nullptr, GL_STREAM_DRAW);
        m_quadCount = m_firstQuad = 0;
    }
    const uint8_t rgba[4] = {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
    const uint16_t region[4] = {toShort(repeatRegion.x), toShort(repeatRegion.y), toShort(repeatRegion.width),
                                toShort(repeatRegion.height)};
    QuadVertex* v = &m_vertices[static_cast<size_t>(m_quadCount) * 4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = corners[i];
        v[i].uv = uvs[i];
        std::copy(rgba, rgba + 4, v[i].color);
        v[i].alphaOnly = alphaOnly ? 1.0f : 0.0f;
        std::copy(region, region + 4, v[i].repeatRegion);
    }
    ++m_quadCount;
    // The `engine::` is needed because the member function of the same name hides the free one.
    m_coveredPixels += engine::coveredPixels(m_projection, corners, m_targetWidth, m_targetHeight);
}

void QuadBatch::flush() {
    // With m_firstQuad 10 and m_quadCount 13, three quads are pending: vertices 40 to 51 are
    // uploaded and 18 indices drawn from byte 10 * 6 * 2 = 120. With none pending, no draw call is
    // made or counted.
    const int pending = m_quadCount - m_firstQuad;
    if (pending <= 0) return;
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(m_firstQuad) * 4 * sizeof(QuadVertex),
                    static_cast<GLsizeiptr>(pending) * 4 * sizeof(QuadVertex), &m_vertices[m_firstQuad * 4]);
    // Bound at each draw, so it does not matter which texture was bound while the quads were
    // collected.
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glDrawElements(GL_TRIANGLES, pending * 6, GL_UNSIGNED_SHORT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(m_firstQuad) * 6 * sizeof(uint16_t)));
    ++m_drawCalls;
    m_firstQuad = m_quadCount;
}

}  // namespace engine
