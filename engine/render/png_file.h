#pragma once

#include <string>

#include "engine/render/image.h"

namespace engine {

// PNG files to and from Image (rows bottom to top in memory, top to bottom in the file).
// Pixels are kept as stored: straight alpha.
bool readPng(const std::string& path, Image& out, std::string& error);
// Only the size from the file's header, without decoding the pixels.
bool readPngSize(const std::string& path, int& width, int& height, std::string& error);
bool writePng(const std::string& path, const Image& image, std::string& error);

}  // namespace engine
