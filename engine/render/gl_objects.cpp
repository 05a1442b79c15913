/*
 * Builds shader programs, uploads images to textures and manages offscreen targets. The functions
 * need a current GL context and change its bindings: textureFor() leaves the image's texture
 * bound, and a reallocating ensureSize() leaves its own texture and framebuffer 0 bound. Callers
 * therefore bind their framebuffer after sizing it.
 */
#include "engine/render/gl_objects.h"

namespace engine {
namespace {

GLuint compileShader(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error =
        std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader does not compile: " + log;
    glDeleteShader(shader);
    return 0;
}

// Textures here have a single level, while GL's default minifying filter expects mipmaps; without
// a plain linear filter they would be incomplete and not sample properly.
void setSampling(GLenum target) {
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

GLuint linkProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = compileShader(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return 0;
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; it goes away together with the program, so
    // nothing has to keep the two handles.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("shader program does not link: ") + log;
    glDeleteProgram(program);
    return 0;
}

GLuint textureFor(const Image& image) {
    // Must come before the size check below, which would otherwise see an empty rgba and upload
    // the transparent pixel.
    image.waitForPixels();
    if (image.gpuTexture == 0) {
        glGenTextures(1, &image.gpuTexture);
        // One version behind forces the first upload below. The unsigned subtraction wraps, so
        // this also holds for version 0.
        image.gpuVersion = image.version - 1;
    }
    glBindTexture(GL_TEXTURE_2D, image.gpuTexture);
    if (image.gpuVersion != image.version) {
        setSampling(GL_TEXTURE_2D);
        bool whole = image.width > 0 && image.height > 0 &&
                     image.rgba.size() >= static_cast<size_t>(image.width) * image.height * 4;
        static const uint8_t transparent[4] = {0, 0, 0, 0};
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // An image without pixels draws as nothing rather than reading past its buffer.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, whole ? image.width : 1, whole ? image.height : 1, 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, whole ? image.rgba.data() : transparent);
        image.gpuVersion = image.version;
    }
    return image.gpuTexture;
}

bool RenderTarget::ensureSize(int w, int h) {
    if (framebuffer && w == width && h == height) return true;
    if (!framebuffer) {
        glGenFramebuffers(1, &framebuffer);
        glGenTextures(1, &texture);
    }
    width = w;
    height = h;
    glBindTexture(GL_TEXTURE_2D, texture);
    setSampling(GL_TEXTURE_2D);
    // Reserves storage only; the contents are undefined until something is drawn or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

// Resetting the fields as well lets ensureSize() start afresh and makes a second release() do
// nothing.
void RenderTarget::release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (texture) glDeleteTextures(1, &texture);
    *this = {};
}

}  // namespace engine
