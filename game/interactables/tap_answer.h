#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"

// The small answer of something touchable that has no tap action of its own: its picture
// squashes and springs back with a soft sound. Busy things and things locked behind a closed door
// keep still and silent; a tap action further up the object is handed the tap instead.
class TapAnswer : public engine::Component, public engine::IPointerClickHandler {
    SUNNY_COMPONENT(TapAnswer)
  public:
    // What squashes; when empty, the picture of the interactable this belongs to, and with neither
    // the tap only sounds.
    engine::Weak<engine::SceneObject> target;
    // When empty, the registry's tap sound.
    std::shared_ptr<const engine::AudioClip> clip;

    void onPointerClick(engine::PointerEventData&) override;

  private:
    engine::SceneObject* picture() const;
    bool refuses() const;

    engine::TweenHandle m_squash;
    engine::Vec3 m_restScale;
};
