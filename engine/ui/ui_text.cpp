/*
 * Lays out a string as placed glyphs and draws them as quads from the font atlas. appendQuads
 * compares the current settings with those of the cached layout and calls relayout when they
 * differ. relayout decodes the text, takes out the colour markup, uses measure to break lines and
 * test a font size, and then places each glyph in local units. Colours are applied while drawing,
 * so a change of colour or fade needs no new layout.
 */
#include "engine/ui/ui_text.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/type_registry.h"
#include "engine/ui/font_library.h"
#include "engine/ui/text_markup.h"

namespace engine {
namespace {
// Slack in screen pixels, so that rounding in the summed advances does not make a line that just
// fits count as too wide.
constexpr float kFitTolerance = 0.01f;
}

// A setting that affects the layout must be in Settings, in this comparison and in the list
// relayout stores, or a change to it would leave the old glyphs on screen. The rect size starts at
// -1, which no normal rect has, so the first draw builds a layout.
bool UiText::settingsChanged(const UiDrawContext& context) const {
    const Settings& s = m_settings;
    return s.text != text || s.fontPath != fontPath || s.fontSize != fontSize ||
           s.horizontalAlign != horizontalAlign || s.verticalAlign != verticalAlign || s.wrap != wrap ||
           s.lineSpacing != lineSpacing || s.bestFit != bestFit || s.bestFitMinSize != bestFitMinSize ||
           s.rectWidth != context.layout.local.width || s.rectHeight != context.layout.local.height ||
           s.canvasScale != context.canvasScale;
}

// The gaps between lines plus one full line from ascender to descender. Three lines with a line
// height of 20, spacing 1, ascender 15 and descender -5 give 2 * 20 + 20 = 60. It counts m_lines,
// so measure must have run for the same pixel size.
float UiText::blockHeight(FontLibrary& fonts, FontFace& face, int pixelSize) const {
    if (m_lines.empty()) return 0;
    LineMetrics m = fonts.lineMetrics(face, pixelSize);
    return (lineCount() - 1) * m.lineHeight * lineSpacing + (m.ascender - m.descender);
}

// Overwrites m_advances and m_lines even when the text does not fit, so both describe the size
// tried last. Newlines and characters without a glyph get an advance of 0, which keeps one entry
// per code point.
bool UiText::measure(FontLibrary& fonts, FontFace& face, int pixelSize, float maxWidth, float maxHeight) {
    m_advances.resize(m_codepoints.size());
    for (size_t i = 0; i < m_codepoints.size(); ++i) {
        char32_t c = m_codepoints[i];
        const Glyph* g = c == U'\n' ? nullptr : fonts.glyph(fonts.faceFor(face, c), pixelSize, c, false);
        m_advances[i] = g ? g->advance : 0;
    }
    breakLines(m_codepoints, m_advances, maxWidth, wrap, m_lines);
    bool fitsWidth = std::all_of(m_lines.begin(), m_lines.end(),
                                 [&](const TextLine& l) { return l.width <= maxWidth + kFitTolerance; });
    return fitsWidth && blockHeight(fonts, face, pixelSize) <= maxHeight + kFitTolerance;
}

void UiText::relayout(const UiDrawContext& context) {
    const ScreenRect& rect = context.layout.local;
    const float scale = context.canvasScale;
    // Stored before the early return below, so a font that cannot be found leaves an empty layout
    // that is not tried again on each draw, but only once a setting changes.
    m_settings = {text,        fontPath, fontSize,       horizontalAlign, verticalAlign, wrap,
                  lineSpacing, bestFit,  bestFitMinSize, rect.width,      rect.height,   scale};
    m_lines.clear();
    m_glyphs.clear();
    m_resolvedSize = 0;
    FontLibrary& fonts = runtime().service<FontLibrary>();
    FontFace* face = fonts.font(fontPath);
    if (!face || scale <= 0) return;

    // Laid out in screen pixels at the size the glyphs are drawn, then brought back to local units.
    decodeUtf8(text, m_codepoints);
    // Must come before measuring, so that the markup takes up no width. m_colorOf is read below
    // with the same index as m_codepoints.
    stripColorSpans(m_codepoints, m_colorOf, m_spanColors);
    const float maxWidth = rect.width * scale, maxHeight = rect.height * scale;
    auto pixelsFor = [&](float size) { return std::max(1, static_cast<int>(std::lround(size * scale))); };
    float size = fontSize;
    // Best fit searches whole sizes below fontSize: 36 with a minimum of 10 searches 10 to 35. If
    // the minimum is not below fontSize, low exceeds high and the text keeps its full size even
    // when it does not fit.
    int low = std::max(1, static_cast<int>(std::ceil(bestFitMinSize)));
    int high = static_cast<int>(std::ceil(fontSize)) - 1;
    if (!measure(fonts, *face, pixelsFor(size), maxWidth, maxHeight) && bestFit && low <= high) {
        int best = low;  // when nothing fits, the smallest allowed
        while (low <= high) {
            // A binary search for the largest size that fits; it relies on smaller sizes fitting
            // whenever a larger one does.
            int mid = (low + high) / 2;
            if (measure(fonts, *face, pixelsFor(static_cast<float>(mid)), maxWidth, maxHeight)) {
                best = mid;
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
        size = static_cast<float>(best);
        // The size tried last need not be the best one, so the lines and advances are made again
        // for the size that is drawn.
        measure(fonts, *face, pixelsFor(size), maxWidth, maxHeight);
    }
    m_resolvedSize = size;

    const int pixels = pixelsFor(size);
    const LineMetrics metrics = fonts.lineMetrics(*face, pixels);
    const float lineStep = metrics.lineHeight * lineSpacing;
    const float left = rect.x * scale, bottom = rect.y * scale;
    const float block = blockHeight(fonts, *face, pixels);
    // y grows upwards, so this is the top edge of the first line. In a rect 100 high with a block
    // of 60, Middle puts it at 50 + 30 = 80, leaving 20 above and below. A block taller than the
    // rect spills over both edges with Middle, and over the top with Bottom.
    float top = bottom + maxHeight;
    if (verticalAlign == VerticalAlign::Middle) top = bottom + maxHeight / 2 + block / 2;
    if (verticalAlign == VerticalAlign::Bottom) top = bottom + block;

    for (size_t line = 0; line < m_lines.size(); ++line) {
        const TextLine& l = m_lines[line];
        float baseline = top - metrics.ascender - line * lineStep;
        float pen = left;
        if (horizontalAlign == HorizontalAlign::Center) pen += (maxWidth - l.width) / 2;
        if (horizontalAlign == HorizontalAlign::Right) pen += maxWidth - l.width;
        for (int i = l.begin; i < l.end; ++i) {
            char32_t c = m_codepoints[i];
            const Glyph* g = fonts.glyph(fonts.faceFor(*face, c), pixels, c, true);
            // A glyph without pixels, such as a space, adds no quad but still moves the pen on.
            if (g && g->width > 0 && g->height > 0) {
                // Dividing by the scale turns screen pixels back into local units; the atlas
                // position and size stay in atlas pixels. bearingTop reaches from the baseline to
                // the glyph's top, so taking off the height gives its bottom edge.
                ScreenRect r{(pen + g->bearingX) / scale, (baseline + g->bearingTop - g->height) / scale,
                             g->width / scale, g->height / scale};
                m_glyphs.push_back({r, g->atlasX, g->atlasY, g->width, g->height, m_colorOf[i]});
            }
            pen += m_advances[i];
        }
    }
}

void UiText::appendQuads(const UiDrawContext& context, std::vector<ScreenQuad>& out) {
    if (settingsChanged(context)) relayout(context);
    if (m_glyphs.empty()) return;
    const Image& atlas = runtime().service<FontLibrary>().atlas().image();
    // Texture coordinates are worked out from the atlas's size at each draw and are not kept in
    // the layout.
    const float du = 1.0f / atlas.width, dv = 1.0f / atlas.height;
    const float alpha = drawColor(context).a;
    for (const PlacedGlyph& g : m_glyphs) {
        ScreenRect uv{g.atlasX * du, g.atlasY * dv, g.width * du, g.height * dv};
        emitRect(context, g.local, uv, &atlas, true, out);
        // The span's colour replaces the text's own, so the state tint has to be applied again
        // here. Its alpha is multiplied by the drawn alpha: an opaque span in text drawn at 0.5
        // comes out at 0.5. out.back() is the quad emitRect has just added.
        if (g.colorIndex >= 0) {
            const Color& span = m_spanColors[g.colorIndex];
            out.back().color = (span * stateTint()).withAlpha(span.a * alpha);
        }
    }
}

}  // namespace engine

namespace engine {
namespace {
const bool kTextEnums = registerEnum<UiText::HorizontalAlign>({{"Left", UiText::HorizontalAlign::Left},
                                                               {"Center", UiText::HorizontalAlign::Center},
                                                               {"Right", UiText::HorizontalAlign::Right}}) &&
                        registerEnum<UiText::VerticalAlign>({{"Top", UiText::VerticalAlign::Top},
                                                             {"Middle", UiText::VerticalAlign::Middle},
                                                             {"Bottom", UiText::VerticalAlign::Bottom}});
// The layout fields are bound without setters, because settingsChanged notices a new value at the
// next draw.
const auto kTextFields = registerComponent<UiText>()
                             .field("text", &UiText::text)
                             .field("fontPath", &UiText::fontPath)
                             .field("fontSize", &UiText::fontSize)
                             .property("color", &UiText::color, &UiText::setColor)
                             .field("horizontalAlign", &UiText::horizontalAlign)
                             .field("verticalAlign", &UiText::verticalAlign)
                             .field("wrap", &UiText::wrap)
                             .field("lineSpacing", &UiText::lineSpacing)
                             .field("bestFit", &UiText::bestFit)
                             .field("bestFitMinSize", &UiText::bestFitMinSize)
                             .field("raycastTarget", &UiText::raycastTarget);
}  // namespace
}  // namespace engine
