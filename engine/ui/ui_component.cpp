/*
 * Sorts an object's components into typed UI slots in one pass: a dynamic_cast picks out the UI
 * components, and the kind each one reports chooses its slot. A slot that is already filled stays
 * as it is, and a kind the object lacks stays null.
 */
#include "engine/ui/ui_component.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

template <class T>
void keepFirst(T*& slot, UiComponent& c) {
    // The cast is unchecked, so a component's kind must match its real class.
    if (!slot) slot = static_cast<T*>(&c);
}

}  // namespace

UiParts findUiParts(const SceneObject& object) {
    UiParts parts;
    for (int i = 0; i < object.componentCount(); ++i) {
        auto* ui = dynamic_cast<UiComponent*>(&object.componentAt(i));
        if (!ui) continue;
        switch (ui->uiKind()) {
            case UiComponent::Kind::Canvas:
                keepFirst(parts.canvas, *ui);
                break;
            case UiComponent::Kind::RectTransform:
                keepFirst(parts.rect, *ui);
                break;
            case UiComponent::Kind::CanvasGroup:
                keepFirst(parts.group, *ui);
                break;
            case UiComponent::Kind::RectMask:
                keepFirst(parts.mask, *ui);
                break;
            case UiComponent::Kind::Graphic:
                keepFirst(parts.graphic, *ui);
                break;
        }
    }
    return parts;
}

}  // namespace engine
