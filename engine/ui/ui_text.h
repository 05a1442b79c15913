#pragma once

#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine {

class FontLibrary;
class FontFace;

// A UTF-8 string drawn in the object's rect with FreeType glyphs from the shared atlas.
// "<color=#rrggbb>...</color>" spans draw their part in that colour (the text's alpha still
// fades them). The layout is kept until the text, its settings, the rect size or the canvas
// scale change.
class UiText : public Graphic {
    SUNNY_COMPONENT(UiText)
  public:
    enum class HorizontalAlign { Left, Center, Right };
    enum class VerticalAlign { Top, Middle, Bottom };

    UiText() { raycastTarget = false; }

    std::string text;
    std::string fontPath;  // empty: the default font
    float fontSize = 36;   // reference pixels
    HorizontalAlign horizontalAlign = HorizontalAlign::Center;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    bool wrap = true;
    float lineSpacing = 1;
    // Shrinks the font, not below bestFitMinSize, until the text fits the rect.
    bool bestFit = false;
    float bestFitMinSize = 10;

    // As of the last layout (the last time the canvas drew it).
    int lineCount() const { return static_cast<int>(m_lines.size()); }
    float resolvedFontSize() const { return m_resolvedSize; }

    void appendQuads(const UiDrawContext& context, std::vector<ScreenQuad>& out) override;

  private:
    // What the cached layout was made from.
    struct Settings {
        std::string text;
        std::string fontPath;
        float fontSize = 0;
        HorizontalAlign horizontalAlign{};
        VerticalAlign verticalAlign{};
        bool wrap = false;
        float lineSpacing = 0;
        bool bestFit = false;
        float bestFitMinSize = 0;
        float rectWidth = -1, rectHeight = -1;
        float canvasScale = 0;
    };
    struct PlacedGlyph {
        ScreenRect local;
        int atlasX, atlasY, width, height;
        int colorIndex;  // into m_spanColors, or -1 for the text's own colour
    };

    bool settingsChanged(const UiDrawContext& context) const;
    void relayout(const UiDrawContext& context);
    // Breaks the lines at this pixel size; true when they fit the rect.
    bool measure(FontLibrary& fonts, FontFace& face, int pixelSize, float maxWidth, float maxHeight);
    float blockHeight(FontLibrary& fonts, FontFace& face, int pixelSize) const;

    Settings m_settings;
    std::vector<char32_t> m_codepoints;
    std::vector<int> m_colorOf;
    std::vector<Color> m_spanColors;
    std::vector<float> m_advances;
    std::vector<TextLine> m_lines;
    std::vector<PlacedGlyph> m_glyphs;
    float m_resolvedSize = 0;
};

}  // namespace engine
