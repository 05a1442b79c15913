#pragma once

#include <cstdint>

#include "engine/render/image.h"

namespace engine {

// One image holding every rasterized glyph: white with the coverage in alpha. Glyphs are
// packed on shelves from the bottom up; when it fills, the image grows taller, so packed
// glyphs keep their pixel positions (their normalized UVs change with the height).
class GlyphAtlas {
  public:
    explicit GlyphAtlas(int width = 512, int height = 256, int maxHeight = 4096);

    const Image& image() const { return m_image; }
    // Copies a coverage bitmap (rows top to bottom, `pitch` bytes apart) in; false when it
    // cannot fit even at the largest height.
    bool pack(int width, int height, const uint8_t* rows, int pitch, int& outX, int& outY);

  private:
    void grow(int minimumHeight);

    Image m_image;
    int m_maxHeight;
    int m_cursorX = 0;
    int m_shelfY = 0;
    int m_shelfHeight = 0;
};

}  // namespace engine
