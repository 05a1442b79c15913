/*
 * Converts between PNG data and Image through libpng's simplified API. Reading takes two steps on
 * one png_image: the header gives the size, then finishRead allocates and decodes. readPngBytes
 * checks the size between the steps, and readPngSize stops after the first. Failures return false
 * with a message that starts with the path or the given name.
 */
#include "engine/render/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

// A negative stride makes libpng store the top file row last: bottom-to-top in memory.
png_int_32 bottomUpStride(int width) {
    // The stride of 8-bit RGBA counts four components a pixel: a width of 3 gives -12.
    return -static_cast<png_int_32>(width) * 4;
}

// Decodes the pixels of a PNG whose header was read; frees `png` either way.
bool finishRead(png_image& png, const std::string& where, Image& out, std::string& error) {
    // PNG_IMAGE_SIZE goes by the format, so this must come before the resize; a 2x3 picture then
    // takes 24 bytes.
    png.format = PNG_FORMAT_RGBA;
    // Decoding into a local image leaves `out` untouched when the file is damaged.
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), bottomUpStride(image.width), nullptr)) {
        error = where + ": damaged PNG (" + png.message + ")";
        png_image_free(&png);
        return false;
    }
    image.version = out.version + 1;
    out = std::move(image);
    return true;
}

// Opens the file and reads its header; false with `error` set (and nothing to free) otherwise.
bool beginRead(const std::string& path, png_image& png, std::string& error) {
    // Opening the file first gives the system's own reason through errno, apart from libpng's
    // verdict on the contents.
    std::FILE* probe = std::fopen(path.c_str(), "rb");
    if (!probe) {
        error = path + ": cannot open (" + std::strerror(errno) + ")";
        return false;
    }
    std::fclose(probe);
    png = {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = path + ": not a readable PNG (" + png.message + ")";
        png_image_free(&png);
        return false;
    }
    return true;
}

}  // namespace

bool readPng(const std::string& path, Image& out, std::string& error) {
    png_image png;
    // A failed beginRead has already freed `png`, so finishRead must not run after it.
    return beginRead(path, png, error) && finishRead(png, path, out, error);
}

bool readPngBytes(const std::string& bytes, const std::string& where, Image& out, std::string& error,
                  int maxSide) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        error = where + ": not a readable PNG (" + png.message + ")";
        png_image_free(&png);
        return false;
    }
    if (png.width == 0 || png.height == 0 || png.width > static_cast<png_uint_32>(maxSide) ||
        png.height > static_cast<png_uint_32>(maxSide)) {
        error = where + ": " + std::to_string(png.width) + "x" + std::to_string(png.height) +
                " pixels is more than " + std::to_string(maxSide) + " on a side";
        png_image_free(&png);
        return false;
    }
    return finishRead(png, where, out, error);
}

bool readPngSize(const std::string& path, int& width, int& height, std::string& error) {
    png_image png;
    if (!beginRead(path, png, error)) return false;
    width = static_cast<int>(png.width);
    height = static_cast<int>(png.height);
    // finishRead does not run here, so what libpng holds since the header is freed by hand.
    png_image_free(&png);
    return true;
}

bool writePng(const std::string& path, const Image& image, std::string& error) {
    // libpng is not told the buffer's length, so the byte count must match the size exactly: 2x3
    // needs 24.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = path + ": image has no pixels to write";
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), bottomUpStride(image.width),
                                 nullptr)) {
        error = path + ": cannot write PNG (" + png.message + ")";
        return false;
    }
    return true;
}

}  // namespace engine
