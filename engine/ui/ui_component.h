#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask;
class RectTransform;

// Base of the components a canvas looks for on every object it walks, so that one pass
// over an object's components finds them all.
class UiComponent : public Component {
  public:
    enum class Kind { Canvas, RectTransform, CanvasGroup, RectMask, Graphic };
    Kind uiKind() const { return m_kind; }

  protected:
    explicit UiComponent(Kind kind) : m_kind(kind) {}

  private:
    Kind m_kind;
};

// The first UI component of each kind on an object, as getComponent would find them.
struct UiParts {
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    Graphic* graphic = nullptr;
};
UiParts findUiParts(const SceneObject& object);

}  // namespace engine
