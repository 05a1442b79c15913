#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/service.h"
#include "engine/ui/glyph_atlas.h"

namespace engine {

// A font file opened with FreeType.
class FontFace {
  public:
    ~FontFace();
    const std::string& path() const { return m_path; }
    bool hasCharacter(char32_t codepoint) const;

  private:
    friend class FontLibrary;
    FontFace(void* face, std::string path, int id) : m_face(face), m_path(std::move(path)), m_id(id) {}
    void* m_face;  // FT_Face, kept out of this header
    std::string m_path;
    int m_id;
    int m_pixelSize = 0;
};

// A glyph at one pixel size: its pen advance always, its atlas pixels once drawn.
struct Glyph {
    float advance = 0;
    int bearingX = 0, bearingTop = 0;  // bitmap offset from the pen, top above the baseline
    int width = 0, height = 0;
    int atlasX = 0, atlasY = 0;
    bool rasterized = false;
};

struct LineMetrics {
    float ascender = 0;
    float descender = 0;  // negative, below the baseline
    float lineHeight = 0;
};

// The fonts and the glyph atlas shared by every text of a runtime.
class FontLibrary : public Service {
  public:
    explicit FontLibrary(Runtime&);
    ~FontLibrary() override;

    // Quicksand Bold when installed, else DejaVu Sans; empty when neither is.
    static const std::string& defaultFontPath();

    // The font at `path` (empty: the default), opened once; null, logged once, when it
    // cannot be opened.
    FontFace* font(const std::string& path);
    // The face that draws `codepoint`: `primary`, else the first fallback font that has it.
    FontFace& faceFor(FontFace& primary, char32_t codepoint);

    LineMetrics lineMetrics(FontFace& face, int pixelSize);
    // Measures (and, when `rasterize`, draws into the atlas) one glyph; null when FreeType
    // cannot load it.
    const Glyph* glyph(FontFace& face, int pixelSize, char32_t codepoint, bool rasterize);

    const GlyphAtlas& atlas() const { return m_atlas; }

  private:
    FontFace* open(const std::string& path);
    void setSize(FontFace& face, int pixelSize);

    void* m_library = nullptr;  // FT_Library
    std::vector<std::unique_ptr<FontFace>> m_faces;
    std::vector<std::string> m_failedPaths;
    std::vector<FontFace*> m_fallbacks;
    bool m_fallbacksLooked = false;
    std::unordered_map<uint64_t, Glyph> m_glyphs;
    GlyphAtlas m_atlas;
    bool m_warnedFull = false;
};

}  // namespace engine
