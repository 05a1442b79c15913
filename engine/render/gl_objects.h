#pragma once

#include <GLES3/gl3.h>

#include <string>

#include "engine/render/image.h"

namespace engine {

// Links a program from GLSL ES 3.00 sources; 0 with `error` set on failure.
GLuint linkProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

// The GPU copy of an Image, made on first use and uploaded again when Image::version changes.
// The copy belongs to the GL context, not to a renderer, so images shared between runtimes
// (cached atlases) stay drawable; the context frees them when it closes.
GLuint textureFor(const Image& image);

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
