/*
 * Packs glyph coverage bitmaps left to right on shelves inside one RGBA image. Each pack call
 * places a bitmap at the cursor, moves to a new shelf when the width runs out, and has the image
 * grow when the height does. Growing and packing both raise the image's version, so a holder of
 * the image can tell that its pixels changed.
 */
#include "engine/ui/glyph_atlas.h"

#include <algorithm>
#include <cstddef>

namespace engine {
namespace {
constexpr int kPadding = 1;  // keeps neighbours out of filtered samples
}

GlyphAtlas::GlyphAtlas(int width, int height, int maxHeight) : m_maxHeight(std::max(height, maxHeight)) {
    m_image.width = width;
    m_image.height = 0;
    grow(height);
}

void GlyphAtlas::grow(int minimumHeight) {
    // The constructor sets the height to 0, and doubling 0 would loop forever, so the search
    // starts from at least 1. From 256, a request for 300 gives 512.
    int height = std::max(m_image.height, 1);
    while (height < minimumHeight) height *= 2;
    height = std::min(height, m_maxHeight);
    size_t oldSize = m_image.rgba.size();
    m_image.rgba.resize(static_cast<size_t>(m_image.width) * height * 4);
    // Only the added bytes are filled. The width never changes and new rows go on top, so existing
    // pixels keep their index.
    for (size_t i = oldSize; i < m_image.rgba.size(); i += 4) {
        m_image.rgba[i] = m_image.rgba[i + 1] = m_image.rgba[i + 2] = 255;
        m_image.rgba[i + 3] = 0;
    }
    m_image.height = height;
    ++m_image.version;
}

bool GlyphAtlas::pack(int width, int height, const uint8_t* rows, int pitch, int& outX, int& outY) {
    int w = width + kPadding, h = height + kPadding;
    if (w > m_image.width) return false;
    if (m_cursorX + w > m_image.width) {
        m_shelfY += m_shelfHeight;
        m_cursorX = 0;
        m_shelfHeight = 0;
    }
    if (m_shelfY + h > m_image.height) {
        if (m_shelfY + h > m_maxHeight) return false;
        grow(m_shelfY + h);
    }
    outX = m_cursorX;
    outY = m_shelfY;
    for (int row = 0; row < height; ++row) {
        const uint8_t* src = rows + static_cast<std::ptrdiff_t>(row) * pitch;
        // Image rows run bottom to top.
        uint8_t* dst =
            &m_image.rgba[(static_cast<size_t>(outY + height - 1 - row) * m_image.width + outX) * 4];
        // Only alpha is written, as grow already made the colour white.
        for (int x = 0; x < width; ++x) dst[x * 4 + 3] = src[x];
    }
    m_cursorX += w;
    m_shelfHeight = std::max(m_shelfHeight, h);
    ++m_image.version;
    return true;
}

}  // namespace engine
