/*
 * Opens FreeType fonts and caches the glyphs that texts ask for. font() turns a path into a face,
 * faceFor() swaps in a fallback for a character the face lacks, and glyph() measures it or draws
 * it into the atlas. Faces stay open until the library goes, so their pointers and ids hold until
 * then. A FreeType face has one current size, so setSize() comes before reading metrics or loading
 * a glyph.
 */
#include "engine/ui/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstddef>
#include <filesystem>

#include "engine/log/log.h"

namespace engine {
namespace {

constexpr const char* kPreferredFont = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Tried in turn for characters the text's own font lacks; the last one draws Chinese.
constexpr const char* kFallbackFonts[] = {kFallbackFont, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};

FT_Face ftFace(void* face) {
    return static_cast<FT_Face>(face);
}

// Face, size and character take 16, 16 and 32 bits, so they do not overlap: face 2, size 32 and
// 'A' give 0x0002002000000041. Sizes 65536 apart would share a key.
uint64_t glyphKey(int faceId, int pixelSize, char32_t codepoint) {
    return (static_cast<uint64_t>(faceId) << 48) | (static_cast<uint64_t>(pixelSize & 0xffff) << 32) |
           codepoint;
}

}  // namespace

FontFace::~FontFace() {
    FT_Done_Face(ftFace(m_face));
}

bool FontFace::hasCharacter(char32_t codepoint) const {
    return FT_Get_Char_Index(ftFace(m_face), codepoint) != 0;
}

FontLibrary::FontLibrary(Runtime&) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        log::error("ui: FreeType could not start; texts will not draw");
        library = nullptr;
    }
    m_library = library;
}

FontLibrary::~FontLibrary() {
    // FT_Done_FreeType also frees the faces still open, so the FontFace destructors must call
    // FT_Done_Face before it.
    m_faces.clear();
    if (m_library) FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

const std::string& FontLibrary::defaultFontPath() {
    // Looked up once; later calls get the same answer, even an empty one, without logging again.
    static const std::string path = [] {
        for (const char* candidate : {kPreferredFont, kFallbackFont}) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec)) return std::string(candidate);
        }
        log::error("ui: no font found (looked for ", kPreferredFont, " and ", kFallbackFont, ")");
        return std::string();
    }();
    return path;
}

FontFace* FontLibrary::open(const std::string& path) {
    for (const auto& face : m_faces)
        if (face->path() == path) return face.get();
    if (!m_library || path.empty()) return nullptr;
    if (std::find(m_failedPaths.begin(), m_failedPaths.end(), path) != m_failedPaths.end()) return nullptr;
    FT_Face face = nullptr;
    FT_Error error = FT_New_Face(static_cast<FT_Library>(m_library), path.c_str(), 0, &face);
    if (error != 0) {
        log::error("ui: cannot open font '", path, "' (FreeType error ", error, ")");
        m_failedPaths.push_back(path);
        return nullptr;
    }
    // The id is the count before this push, starting at 0. No face is removed singly, so no two
    // share an id, which glyphKey() relies on.
    m_faces.push_back(std::unique_ptr<FontFace>(new FontFace(face, path, static_cast<int>(m_faces.size()))));
    return m_faces.back().get();
}

FontFace* FontLibrary::font(const std::string& path) {
    return open(path.empty() ? defaultFontPath() : path);
}

FontFace& FontLibrary::faceFor(FontFace& primary, char32_t codepoint) {
    if (primary.hasCharacter(codepoint)) return primary;
    if (!m_fallbacksLooked) {
        // Set before trying, so missing fallbacks are not looked for again at the next unknown
        // character.
        m_fallbacksLooked = true;
        for (const char* path : kFallbackFonts) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(path, ec)) continue;
            if (FontFace* face = open(path)) m_fallbacks.push_back(face);
        }
    }
    for (FontFace* fallback : m_fallbacks)
        if (fallback->hasCharacter(codepoint)) return *fallback;
    // No font has it, so glyph() will load index 0 of the primary face, its missing-character
    // glyph.
    return primary;
}

void FontLibrary::setSize(FontFace& face, int pixelSize) {
    if (face.m_pixelSize == pixelSize) return;
    FT_Set_Pixel_Sizes(ftFace(face.m_face), 0, static_cast<FT_UInt>(pixelSize));
    face.m_pixelSize = pixelSize;
}

LineMetrics FontLibrary::lineMetrics(FontFace& face, int pixelSize) {
    setSize(face, pixelSize);
    const FT_Size_Metrics& m = ftFace(face.m_face)->size->metrics;
    // FreeType gives these in 1/64 pixel: 832 is 13 pixels.
    return {m.ascender / 64.0f, m.descender / 64.0f, m.height / 64.0f};
}

const Glyph* FontLibrary::glyph(FontFace& face, int pixelSize, char32_t codepoint, bool rasterize) {
    auto [it, added] = m_glyphs.try_emplace(glyphKey(face.m_id, pixelSize, codepoint));
    Glyph& g = it->second;
    // A glyph that was only measured is loaded again when it has to be drawn; measuring alone
    // takes no atlas space.
    if (!added && (g.rasterized || !rasterize)) return &g;

    setSize(face, pixelSize);
    FT_Face ft = ftFace(face.m_face);
    FT_UInt index = FT_Get_Char_Index(ft, codepoint);
    if (FT_Load_Glyph(ft, index, rasterize ? FT_LOAD_RENDER : FT_LOAD_DEFAULT) != 0) {
        log::warning("ui: font '", face.path(), "' cannot load character U+", std::hex,
                     static_cast<uint32_t>(codepoint));
        // Left in place, the entry would be returned as already measured next time.
        m_glyphs.erase(it);
        return nullptr;
    }
    g.advance = ft->glyph->advance.x / 64.0f;
    if (!rasterize) return &g;

    const FT_Bitmap& bitmap = ft->glyph->bitmap;
    g.bearingX = ft->glyph->bitmap_left;
    g.bearingTop = ft->glyph->bitmap_top;
    g.width = static_cast<int>(bitmap.width);
    g.height = static_cast<int>(bitmap.rows);
    // Set before packing, so a glyph that finds no room is not tried again; it keeps its advance,
    // and the text its spacing.
    g.rasterized = true;
    if (g.width == 0 || g.height == 0) return &g;  // a space
    const uint8_t* top = bitmap.buffer;
    // With a negative pitch the buffer starts at the bottom row: at pitch -16 and 10 rows, the top
    // row lies 144 bytes further on.
    if (bitmap.pitch < 0) top -= static_cast<std::ptrdiff_t>(bitmap.pitch) * (g.height - 1);
    if (!m_atlas.pack(g.width, g.height, top, bitmap.pitch, g.atlasX, g.atlasY)) {
        if (!m_warnedFull) log::warning("ui: the glyph atlas is full; new glyphs will not draw");
        m_warnedFull = true;
        g.width = g.height = 0;
    }
    return &g;
}

}  // namespace engine
