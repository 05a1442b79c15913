/*
 * Captures a camera's picture at half resolution, blurs it across and then down, and draws the
 * result over framebuffer 0. create() must succeed first; then, for each picture, beginCapture()
 * binds m_capture, the caller draws into it, and blurAndComposite() makes the three draws. The
 * blur goes from m_capture to m_between and back, so the sharp picture is gone afterwards.
 */
#include "engine/render/blur_pass.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
out vec2 vUv;
void main() {
    vUv = aPosition * 0.5 + 0.5;
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

// Adds the centre sample and pairs of samples on both sides, so 5 taps read 9 points. The array
// size and loop bound must match kMaxTaps.
const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uSource;
uniform vec2 uStep;
uniform int uTaps;
uniform float uWeights[32];
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec4 sum = texture(uSource, vUv) * uWeights[0];
    for (int i = 1; i < 32; ++i) {
        if (i >= uTaps) break;
        vec2 offset = uStep * float(i);
        sum += (texture(uSource, vUv + offset) + texture(uSource, vUv - offset)) * uWeights[i];
    }
    fragColor = sum;
}
)";

// Half resolution: cheaper to draw and to blur, and the blur hides the loss.
constexpr int kDownscale = 2;

}  // namespace

bool BlurPass::create(std::string& error) {
    m_program = linkProgram(kVertexShader, kFragmentShader, error);
    if (!m_program) return false;
    glUseProgram(m_program);
    glUniform1i(glGetUniformLocation(m_program, "uSource"), 0);
    m_step = glGetUniformLocation(m_program, "uStep");
    m_taps = glGetUniformLocation(m_program, "uTaps");
    m_weights = glGetUniformLocation(m_program, "uWeights");
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &m_vertexArray);
    glBindVertexArray(m_vertexArray);
    glGenBuffers(1, &m_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    return true;
}

void BlurPass::destroy() {
    if (m_program) glDeleteProgram(m_program);
    if (m_vertexArray) glDeleteVertexArrays(1, &m_vertexArray);
    if (m_vertexBuffer) glDeleteBuffers(1, &m_vertexBuffer);
    m_program = m_vertexArray = m_vertexBuffer = 0;
    m_capture.release();
    m_between.release();
}

bool BlurPass::beginCapture(int viewportWidth, int viewportHeight) {
    int w = std::max(1, viewportWidth / kDownscale), h = std::max(1, viewportHeight / kDownscale);
    // ensureSize() leaves framebuffer 0 bound when it reallocates, so both targets are sized
    // before m_capture is bound.
    if (!m_capture.ensureSize(w, h) || !m_between.ensureSize(w, h)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, m_capture.framebuffer);
    glViewport(0, 0, w, h);
    glScissor(0, 0, w, h);
    return true;
}

int BlurPass::blurAndComposite(float radiusPixels, int viewportX, int viewportY, int viewportWidth,
                               int viewportHeight) {
    // Sigma of half the radius keeps the visible spread close to the radius asked for.
    float radius = std::max(0.0f, radiusPixels / kDownscale);
    // A radius of 8 screen pixels is 4 here, giving 5 taps and a sigma of 2. Above 62 screen
    // pixels the count stays at 32 while sigma keeps growing, which cuts off the tails.
    int taps = std::clamp(static_cast<int>(std::ceil(radius)) + 1, 1, kMaxTaps);
    float sigma = std::max(radius * 0.5f, 0.5f);
    float weights[kMaxTaps] = {};
    float total = 0;
    for (int i = 0; i < taps; ++i) {
        weights[i] = std::exp(-(i * i) / (2 * sigma * sigma));
        // Side weights count twice because the shader samples both sides; dividing by the total
        // then keeps the brightness unchanged.
        total += i == 0 ? weights[i] : 2 * weights[i];
    }
    for (int i = 0; i < taps; ++i) weights[i] /= total;

    // Both blur passes must replace their whole target: blending would mix in old contents, and a
    // leftover scissor box could clip them.
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(m_program);
    glBindVertexArray(m_vertexArray);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_between.framebuffer);
    glViewport(0, 0, m_between.width, m_between.height);
    drawFullScreen(m_capture.texture, 1.0f / m_capture.width, 0, taps, weights);
    // The viewport set for m_between still fits, as beginCapture() gives both targets one size.
    glBindFramebuffer(GL_FRAMEBUFFER, m_capture.framebuffer);
    drawFullScreen(m_between.texture, 0, 1.0f / m_between.height, taps, weights);

    // Premultiplied: a camera that does not clear lays its blurred picture over those before it.
    const float copy[1] = {1};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewportX, viewportY, viewportWidth, viewportHeight);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    drawFullScreen(m_capture.texture, 0, 0, 1, copy);
    glBindVertexArray(0);
    return 3;
}

// Two quarter-area passes plus the full composite make 1.5 times the viewport: 1000 by 800 gives
// 1,200,000.
double BlurPass::pixelsFilled(int viewportWidth, int viewportHeight) const {
    const double full = static_cast<double>(viewportWidth) * viewportHeight;
    return 2 * full / (kDownscale * kDownscale) + full;
}

// Expects the program, vertex array and framebuffer to be bound already. With one tap only
// uWeights[0] is set, and the shader stops before reading the older rest.
void BlurPass::drawFullScreen(GLuint source, float stepX, float stepY, int taps, const float* weights) {
    glBindTexture(GL_TEXTURE_2D, source);
    glUniform2f(m_step, stepX, stepY);
    glUniform1i(m_taps, taps);
    glUniform1fv(m_weights, taps, weights);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace engine
