#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "engine/render/image.h"

namespace engine {

// Links a program from GLSL ES 3.00 sources; 0 with `error` set on failure.
GLuint linkProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

// GPU copies of Images, made on first use and uploaded again when Image::version changes.
// Owns every texture it made; they live as long as the GL context.
class TextureUploads {
public:
    ~TextureUploads();
    GLuint textureFor(const Image& image);

private:
    std::vector<GLuint> m_made;
};

// A colour texture with a framebuffer around it, for drawing offscreen.
struct RenderTarget {
    GLuint framebuffer = 0;
    GLuint texture = 0;
    int width = 0, height = 0;
    // Makes or resizes it; false if the driver refuses the framebuffer.
    bool ensureSize(int w, int h);
    void release();
};

}  // namespace engine
