#pragma once

#include <string>

#include "engine/render/image.h"

namespace engine {

// PNG files to and from Image (rows bottom to top in memory, top to bottom in the file).
// Pixels are kept as stored: straight alpha.
bool readPng(const std::string& path, Image& out, std::string& error);
// The same from PNG bytes in memory (content from outside: pictures larger than maxSide pixels on
// a side are refused before any pixel is decoded). `where` names the bytes in errors.
bool readPngBytes(const std::string& bytes, const std::string& where, Image& out, std::string& error,
                  int maxSide = 4096);
// Only the size from the file's header, without decoding the pixels.
bool readPngSize(const std::string& path, int& width, int& height, std::string& error);
bool writePng(const std::string& path, const Image& image, std::string& error);

}  // namespace engine
