/*
 * Announces enabled sprite renderers to the Renderer service and works out how large their quads
 * are. onEnable and onDisable form a pair, so the service knows a renderer just while it is
 * enabled. A registration that runs at start-up makes the fields readable by name.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/render/renderer.h"
#include "engine/scene/type_registry.h"

namespace engine {

Vec2 SpriteRenderer::drawSize() const {
    // One nonzero axis is enough: a size of (2, 0) is returned as it stands, with no height taken
    // from the sprite.
    if (size.x != 0 || size.y != 0) return size;
    return sprite ? sprite->worldSize() : Vec2{};
}

void SpriteRenderer::onEnable() {
    runtime().service<Renderer>().add(*this);
}
void SpriteRenderer::onDisable() {
    runtime().service<Renderer>().remove(*this);
}

}  // namespace engine

namespace engine {
namespace {
const auto kSpriteRendererFields = registerComponent<SpriteRenderer>()
                                       .field("sprite", &SpriteRenderer::sprite)
                                       .property("color", &SpriteRenderer::color, &SpriteRenderer::setColor)
                                       .field("flipX", &SpriteRenderer::flipX)
                                       .field("flipY", &SpriteRenderer::flipY)
                                       .field("sortingOrder", &SpriteRenderer::sortingOrder)
                                       .field("size", &SpriteRenderer::size)
                                       .field("textureOffset", &SpriteRenderer::textureOffset)
                                       .field("textureTiling", &SpriteRenderer::textureTiling);
}  // namespace
}  // namespace engine
