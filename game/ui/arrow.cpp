/*
 * Swings the object about the local position it had at start, by a sine of six times the running
 * time.
 */
#include "game/ui/arrow.h"

#include <cmath>

#include "engine/scene/scene.h"

using namespace engine;

void Arrow::onStart() {
    m_initPosX = transform().localPosition().x;
    m_initPosY = transform().localPosition().y;
}

void Arrow::onUpdate() {
    float wave = std::sin(6 * static_cast<float>(runtime().time().time));
    Vec3 p = transform().localPosition();
    // Y wins when both amplitudes are set. With both zero, x is simply written back to its
    // starting value.
    if (AmplitudeY != 0)
        p.y = m_initPosY + AmplitudeY * wave;
    else
        p.x = m_initPosX + AmplitudeX * wave;
    transform().setLocalPosition(p);
}

namespace {
const auto kArrowFields = registerComponent<Arrow>()
                              .field("AmplitudeX", &Arrow::AmplitudeX)
                              .field("AmplitudeY", &Arrow::AmplitudeY);
}  // namespace
