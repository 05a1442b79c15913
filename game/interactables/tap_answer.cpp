#include "game/interactables/tap_answer.h"

#include "engine/scene/scene.h"
#include "game/core/game_manager.h"
#include "game/core/scene_sound.h"
#include "game/interactables/drag_and_drop_from_cluster.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_storable.h"
#include "game/interactables/receiver_cluster.h"

using namespace engine;

namespace {
constexpr Vec3 kSquash{0.18f, -0.18f, 0};
constexpr float kSquashSeconds = 0.35f;
constexpr int kSquashVibrato = 6;
}  // namespace

SceneObject* TapAnswer::picture() const {
    if (SceneObject* own = target.get()) return own;
    Interactable* interactable = object().getComponentInParent<Interactable>();
    return interactable ? interactable->view() : nullptr;
}

bool TapAnswer::refuses() const {
    // A pile behind a closed door gives nothing out, so it does not answer either.
    if (auto* pull = getComponent<DragAndDropFromCluster>())
        if (ReceiverCluster* pile = pull->Cluster.get(); pile && !pile->CheckIfDoorOpen()) return true;
    Interactable* interactable = object().getComponentInParent<Interactable>();
    if (!interactable) return false;
    InteractableStorable* storable = interactable->storable();
    return interactable->isBusy || (storable && !storable->CanBeDragged());
}

void TapAnswer::onPointerClick(PointerEventData& event) {
    // A thing with a tap of its own (a bag that opens, a gift that unwraps) keeps it.
    Interactable* owner = object().getComponentInParent<Interactable>();
    for (SceneObject* o = object().parent(); o; o = o->parent()) {
        if (auto* own = o->getComponent<IPointerClickHandler>()) {
            own->onPointerClick(event);
            return;
        }
        if (owner && o == &owner->object()) break;
    }
    if (refuses()) return;
    // Something painted into a wall has no picture of its own to squash: it only sounds.
    if (SceneObject* squashed = picture()) {
        Transform& t = squashed->transform();
        // A tap during the last squash starts over from the rest pose, not from a squashed one.
        if (m_squash.isActive())
            m_squash.kill();
        else
            m_restScale = t.localScale();
        t.setLocalScale(m_restScale);
        m_squash = tween::punchScale(t, kSquash * m_restScale.x, kSquashSeconds, kSquashVibrato);
    }
    GameManager::PlaySound(&SceneSound::OnTapSound, clip);
}

namespace {
const auto kTapAnswerFields =
    registerComponent<TapAnswer>().field("target", &TapAnswer::target).field("clip", &TapAnswer::clip);
}  // namespace
