/*
 * Turns shapes in local units into screen quads appended to the caller's list. emitRect expands a
 * box into four corners and uvs and passes them to emitQuad, which maps the corners to the screen.
 * The clip comes from the draw context, and the colour from drawColor.
 */
#include "engine/ui/graphic.h"

namespace engine {

Color Graphic::drawColor(const UiDrawContext& context) const {
    Color c = m_color * m_stateTint;
    // The group alpha fades a copy, so m_color and the tint stay as they were set.
    c.a *= context.alpha;
    return c;
}

void Graphic::emitQuad(const UiDrawContext& context, const Vec2 localCorners[4], const Vec2 uvs[4],
                       const Image* image, bool alphaOnly, std::vector<ScreenQuad>& out) const {
    ScreenQuad& q = out.emplace_back();
    for (int i = 0; i < 4; ++i) {
        q.corners[i] = context.layout.toScreen.apply(localCorners[i]);
        q.uvs[i] = uvs[i];
    }
    q.color = drawColor(context);
    q.image = image;
    q.alphaOnly = alphaOnly;
    q.clipped = context.clipped;
    q.clip = context.clip;
}

void Graphic::emitRect(const UiDrawContext& context, const ScreenRect& r, const ScreenRect& uv,
                       const Image* image, bool alphaOnly, std::vector<ScreenQuad>& out) const {
    const Vec2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    // Same winding as the corners, because emitQuad pairs them by index.
    const Vec2 uvs[4] = {
        {uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}, {uv.x, uv.y + uv.height}};
    emitQuad(context, corners, uvs, image, alphaOnly, out);
}

}  // namespace engine
