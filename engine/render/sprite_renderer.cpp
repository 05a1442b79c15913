#include "engine/render/sprite_renderer.h"

#include "engine/render/renderer.h"

namespace engine {

Vec2 SpriteRenderer::drawSize() const {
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
