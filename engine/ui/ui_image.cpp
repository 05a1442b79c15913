/*
 * Turns an image into textured quads for the canvas. appendQuads chooses a path by type: one quad
 * for a simple image, up to nine for a sliced one, one for a linear fill and up to four for a
 * radial fill. Simple and filled images first pass through drawRect, which may shrink the rect to
 * the sprite's aspect. The fills cut the rect and the sprite's atlas area by the same fractions,
 * so the picture is uncovered rather than squashed. The end of the code registers the enums, the
 * rect struct and the component's fields by name during static initialisation.
 */
#include "engine/ui/ui_image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace {

// Maps a point of the unit square [0,1]^2 into a rect.
Vec2 inRect(const ScreenRect& r, Vec2 unit) {
    return {r.x + unit.x * r.width, r.y + unit.y * r.height};
}

// Where a ray from the centre of the unit square, at `degrees` clockwise from straight up,
// leaves the square.
Vec2 squareEdgeAt(float degrees) {
    // The longer of the two direction parts is stretched to 0.5, the distance from the centre to
    // an edge. At 90 degrees that gives (1, 0.5); at 45 degrees both parts are about 0.707, reach
    // is about 0.707 and the point is the corner (1, 1). The divisor cannot be zero, since sine
    // and cosine are never both zero.
    float radians = degrees * kDegToRad;
    float dx = std::sin(radians), dy = std::cos(radians);
    float reach = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + dx * reach, 0.5f + dy * reach};
}

}  // namespace

// The sprite's area in its atlas as origin and size, converted from the two corners the sprite
// stores. Without a sprite it is the unit square, and texture() is null then.
ScreenRect UiImage::spriteUvs() const {
    if (!sprite) return {0, 0, 1, 1};
    return {sprite->u0, sprite->v0, sprite->u1 - sprite->u0, sprite->v1 - sprite->v0};
}

// Shrinks one side of the rect to the sprite's aspect and splits the space left over evenly. A 200
// by 100 rect with a square sprite has aspect 2 against 1, so the width becomes 100 and x moves
// right by 50. A missing sprite or a size of zero or less returns the rect unchanged, which also
// keeps the divisions below from dividing by zero.
ScreenRect UiImage::drawRect(const ScreenRect& rect) const {
    if (!preserveAspect || !sprite || sprite->pixelSize.x <= 0 || sprite->pixelSize.y <= 0) return rect;
    float spriteAspect = sprite->pixelSize.x / sprite->pixelSize.y;
    if (rect.height <= 0) return rect;
    ScreenRect fitted = rect;
    if (rect.width / rect.height > spriteAspect) {
        fitted.width = rect.height * spriteAspect;
        fitted.x += (rect.width - fitted.width) / 2;
    } else {
        fitted.height = rect.width / spriteAspect;
        fitted.y += (rect.height - fitted.height) / 2;
    }
    return fitted;
}

void UiImage::appendQuads(const UiDrawContext& context, std::vector<ScreenQuad>& out) {
    const ScreenRect& rect = context.layout.local;
    switch (type) {
        case Type::Sliced:
            // Slicing needs the sprite's border, so without a sprite the image falls back to the
            // simple path.
            if (sprite) {
                appendSliced(context, out);
                return;
            }
            break;
        case Type::Filled:
            // An empty fill adds no quad at all, rather than one of zero size.
            if (m_fillAmount <= 0) return;
            if (fillMethod == FillMethod::Radial360)
                appendRadialFill(context, drawRect(rect), out);
            else
                appendLinearFill(context, drawRect(rect), out);
            return;
        case Type::Simple:
            break;
    }
    appendSimple(context, out);
}

void UiImage::appendSimple(const UiDrawContext& context, std::vector<ScreenQuad>& out) const {
    // A changed uvRect is passed on in sprite units instead of atlas units. The quad's
    // repeatRegion then carries the sprite's atlas area, so that the repeat stays within this
    // sprite and does not run into its atlas neighbours. It is set on out.back(), so it must
    // directly follow the emitRect that added the quad.
    const bool scrolled = uvRect != ScreenRect{0, 0, 1, 1};
    emitRect(context, drawRect(context.layout.local), scrolled ? uvRect : spriteUvs(), texture(), false, out);
    if (scrolled) out.back().repeatRegion = spriteUvs();
}

void UiImage::appendSliced(const UiDrawContext& context, std::vector<ScreenQuad>& out) const {
    const ScreenRect& r = context.layout.local;
    const Vec4& border = sprite->border;  // left, bottom, right, top in sprite pixels
    // Borders wider than the rect shrink together so the corners still meet.
    float fitX =
        border.x + border.z > r.width && border.x + border.z > 0 ? r.width / (border.x + border.z) : 1;
    float fitY =
        border.y + border.w > r.height && border.y + border.w > 0 ? r.height / (border.y + border.w) : 1;
    const float xs[4] = {r.x, r.x + border.x * fitX, r.x + r.width - border.z * fitX, r.x + r.width};
    const float ys[4] = {r.y, r.y + border.y * fitY, r.y + r.height - border.w * fitY, r.y + r.height};
    ScreenRect uv = spriteUvs();
    // The texture cuts use the border without the fit factor, so a shrunken corner still shows its
    // whole border art. A sprite with no pixel size gets 0 here instead of a division by zero.
    float uPerPixel = sprite->pixelSize.x > 0 ? uv.width / sprite->pixelSize.x : 0;
    float vPerPixel = sprite->pixelSize.y > 0 ? uv.height / sprite->pixelSize.y : 0;
    const float us[4] = {uv.x, uv.x + border.x * uPerPixel, uv.x + uv.width - border.z * uPerPixel,
                         uv.x + uv.width};
    const float vs[4] = {uv.y, uv.y + border.y * vPerPixel, uv.y + uv.height - border.w * vPerPixel,
                         uv.y + uv.height};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            ScreenRect cell{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // A border of 0, or a middle squeezed to nothing, leaves cells without area, and these
            // add no quad.
            if (cell.width <= 0 || cell.height <= 0) continue;
            ScreenRect cellUv{us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
            emitRect(context, cell, cellUv, texture(), false, out);
        }
    }
}

// Keeps the fraction f of one axis. Filling from the right or top also moves the start of both the
// rect and the texture area: with f = 0.25 and a width of 200, x moves by 150, the width becomes
// 50, and the texture shows the sprite's last quarter.
void UiImage::appendLinearFill(const UiDrawContext& context, const ScreenRect& rect,
                               std::vector<ScreenQuad>& out) const {
    ScreenRect part = rect;
    ScreenRect uv = spriteUvs();
    float f = m_fillAmount;
    if (fillMethod == FillMethod::Horizontal) {
        bool fromRight = fillOrigin == FillOrigin::Right;
        if (fromRight) {
            part.x += rect.width * (1 - f);
            uv.x += uv.width * (1 - f);
        }
        part.width *= f;
        uv.width *= f;
    } else {
        bool fromTop = fillOrigin == FillOrigin::Top;
        if (fromTop) {
            part.y += rect.height * (1 - f);
            uv.y += uv.height * (1 - f);
        }
        part.height *= f;
        uv.height *= f;
    }
    emitRect(context, part, uv, texture(), false, out);
}

// The sweep is cut in four quarter turns from the origin edge's middle; each is a quad of
// the centre, the edge point it starts at, the corner it passes, and where it ends.
void UiImage::appendRadialFill(const UiDrawContext& context, const ScreenRect& rect,
                               std::vector<ScreenQuad>& out) const {
    // Indexed by the value of FillOrigin, so the entries must stay in the order of that enum. Each
    // angle points from the centre to the middle of the named edge.
    static constexpr float kOriginAngle[] = {180, 90, 0, 270};  // Bottom, Right, Top, Left
    float start = kOriginAngle[static_cast<int>(fillOrigin)];
    float direction = fillClockwise ? 1.0f : -1.0f;
    ScreenRect uvBox = spriteUvs();
    const Vec2 centre{0.5f, 0.5f};
    for (int quarter = 0; quarter < 4; ++quarter) {
        // How much of this quarter turn is filled. An amount of 0.6 is 2.4 quarters, so the turns
        // get 1, 1 and 0.4, and the loop stops at the fourth.
        float covered = std::clamp(m_fillAmount * 4 - quarter, 0.0f, 1.0f);
        if (covered <= 0) break;
        float from = start + direction * 90.0f * quarter;
        float to = from + direction * 90.0f * covered;
        Vec2 first = squareEdgeAt(from);
        Vec2 last = squareEdgeAt(to);
        // Past the halfway mark the sweep has turned the quarter's corner.
        Vec2 corner = covered > 0.5f ? squareEdgeAt(from + direction * 45.0f) : last;
        // Up to the halfway mark corner equals last, so two points coincide and the quad is really
        // a triangle. Swapping first and last for a counter-clockwise sweep keeps the points
        // running around the quad in the same direction as in a clockwise one.
        Vec2 unit[4] = {centre, last, corner, first};
        if (!fillClockwise) std::swap(unit[1], unit[3]);
        Vec2 corners[4], uvs[4];
        for (int i = 0; i < 4; ++i) {
            // The same unit point is mapped into the rect and into the atlas area, so the picture
            // stays in place while the sweep uncovers it. The angles are those of the unit square,
            // so in an oblong rect the halfway mark still falls on the corner.
            corners[i] = inRect(rect, unit[i]);
            uvs[i] = inRect(uvBox, unit[i]);
        }
        emitQuad(context, corners, uvs, texture(), false, out);
    }
}

}  // namespace engine

namespace engine {
namespace {
// Initialisers in one source file run from top to bottom, so the enums and ScreenRect are
// registered before the component whose fields use them. The && chain stops at the first
// registration that returns false.
const bool kImageEnums = registerEnum<UiImage::Type>({{"Simple", UiImage::Type::Simple},
                                                      {"Sliced", UiImage::Type::Sliced},
                                                      {"Filled", UiImage::Type::Filled}}) &&
                         registerEnum<UiImage::FillMethod>({{"Horizontal", UiImage::FillMethod::Horizontal},
                                                            {"Vertical", UiImage::FillMethod::Vertical},
                                                            {"Radial360", UiImage::FillMethod::Radial360}}) &&
                         registerEnum<UiImage::FillOrigin>({{"Bottom", UiImage::FillOrigin::Bottom},
                                                            {"Right", UiImage::FillOrigin::Right},
                                                            {"Top", UiImage::FillOrigin::Top},
                                                            {"Left", UiImage::FillOrigin::Left}});
const auto kScreenRect = registerStruct<ScreenRect>("ScreenRect")
                             .field("x", &ScreenRect::x)
                             .field("y", &ScreenRect::y)
                             .field("width", &ScreenRect::width)
                             .field("height", &ScreenRect::height);
// fillAmount is registered through its setter, so values set this way are clamped to 0..1 as well;
// most other fields are bound straight to the member.
const auto kImageFields = registerComponent<UiImage>()
                              .field("sprite", &UiImage::sprite)
                              .property("color", &UiImage::color, &UiImage::setColor)
                              .field("type", &UiImage::type)
                              .field("fillMethod", &UiImage::fillMethod)
                              .field("fillOrigin", &UiImage::fillOrigin)
                              .field("fillClockwise", &UiImage::fillClockwise)
                              .property("fillAmount", &UiImage::fillAmount, &UiImage::setFillAmount)
                              .field("preserveAspect", &UiImage::preserveAspect)
                              .field("uvRect", &UiImage::uvRect)
                              .field("raycastTarget", &UiImage::raycastTarget);
}  // namespace
}  // namespace engine
