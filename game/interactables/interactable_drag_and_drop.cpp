#include "game/interactables/interactable_drag_and_drop.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene.h"
#include "game/characters/character.h"
#include "game/characters/interactable_wearable.h"
#include "game/core/game_manager.h"
#include "game/core/scene_sound.h"
#include "game/interactables/between_interactables_trigger.h"
#include "game/interactables/change_transform_on_drag.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_cluster.h"
#include "game/interactables/interactable_serving.h"
#include "game/interactables/interactable_storable.h"
#include "game/interactables/receiver_cluster.h"
#include "game/town/play_volume.h"

using namespace engine;

namespace {
constexpr float kRaycastDistance = 20;
constexpr float kFingerLift = 0.06f;  // of the screen height: the object rides above the fingertip
constexpr float kHeightAboveObject = 7;
// The object follows from the finger's second move: a press that only just slipped past the drag
// threshold, with one move, leaves it where it was.
constexpr int kMovesBeforeFollowing = 2;
constexpr int kThrowEvents = 5;
constexpr float kThrowKeep = 0.05f;
constexpr float kPushAway = 2;
constexpr float kReturnSeconds = 0.4f;

// The box the carried object is led in, set from the camera at each pick-up (metres; the camera
// looks along +z). Its middle is where a location's loose things stand, whichever view the
// camera shows; the object may come a long way towards the child but only a little further back,
// towards the set's back wall, and sideways about as far as a wide screen shows.
constexpr float kCarryHalfWidth = 4.5f;
constexpr float kCarryDepthAhead = 9.7f;  // from the camera to the middle of the box
constexpr float kCarryTowardsCamera = 4.0f;
constexpr float kCarryAwayFromCamera = 1.5f;

void setActive(Collider* collider, bool on) {
    if (collider) collider->setEnabled(on);
}

// The end of a return home: free to be picked up again, at rest, touching others again.
void land(Interactable& interactable) {
    interactable.isBusy = false;
    if (RigidBody* body = interactable.rigidbody()) body->setVelocity({});
    setActive(interactable.betweenInteractablesCollider(), true);
}

// A cluster with no free slot leaves the member out: it falls where it is instead of hanging in the air.
void collectIntoParentCluster(Interactable& interactable) {
    InteractableCluster* member = interactable.cluster();
    ReceiverCluster* cluster = member ? member->ParentCluster.get() : nullptr;
    if (!cluster) return;
    cluster->CollectInteractableCluster(*member, false);
    RigidBody* body = interactable.rigidbody();
    if (body && !member->IsInCluster()) body->useGravity = true;
}
}  // namespace

void InteractableDragAndDrop::onCreate() {
    m_interactable = object().getComponentInParent<Interactable>();
    Interactable* interactable = m_interactable.get();
    if (!interactable) return;
    SceneObject& root = interactable->object();
    root.getComponents(m_whileDragAndDrop);
    m_changeTransform = root.getComponent<ChangeTransformOnDrag>();
    m_initialPosition = root.transform().position();
    // Where it was made is where it belongs: the volumes keep it in play from now on.
    PlayVolume::Watch(*interactable);
    if (SceneObject* view = interactable->view()) {
        m_initialScale = view->transform().localScale();
        m_initialRotation = view->transform().localEulerAngles();
    }
    if (Collider* surface = interactable->surfaceCollider()) m_oldDraggingMaterial = surface->material;
    m_dragAndDropReceivers.reserve(kReceiverHits);
}

void InteractableDragAndDrop::onStart() {
    if (GameManager* manager = GameManager::instance())
        manager->subscribe(*this, &InteractableDragAndDrop::OnGameStateChanged);
}

void InteractableDragAndDrop::OnGameStateChanged() {
    GameManager* manager = GameManager::instance();
    if (manager &&
        (manager->gameState() == GameState::GameTitle || manager->gameState() == GameState::Paused))
        CancelDrag();
}

bool InteractableDragAndDrop::refusesTouch() const {
    Interactable* interactable = m_interactable.get();
    if (!interactable || interactable->isBusy) return true;
    InteractableStorable* storable = interactable->storable();
    return storable && !storable->CanBeDragged();
}

bool InteractableDragAndDrop::isCarriedBy(const PointerEventData& event) const {
    return IsDragging && event.pointerId == m_pointerId;
}

void InteractableDragAndDrop::onPointerBeginDrag(PointerEventData& event) {
    // A second finger on the object in the hand would begin it again over itself.
    if (IsDragging) return;
    BeginDrag();
    if (IsDragging) m_pointerId = event.pointerId;
}

void InteractableDragAndDrop::onPointerEndDrag(PointerEventData& event) {
    if (isCarriedBy(event)) EndDrag();
}

void InteractableDragAndDrop::BeginDrag() {
    if (refusesTouch()) return;
    Interactable& interactable = *m_interactable;
    IsDragging = true;
    m_draggingVelocity = {};
    m_gestureScreenPosition = {};
    if (SceneObject* view = interactable.view()) interactable.SetViewLayerOnTop(*view);
    if (Collider* surface = interactable.surfaceCollider()) {
        surface->material = DraggingMaterial;
        m_surfaceLayer = surface->object().layer();
        surface->object().setLayer(kCarriedLayer);
    }
    setActive(interactable.betweenInteractablesCollider(), false);
    if (RigidBody* body = interactable.rigidbody()) body->useGravity = false;
    Camera* camera = Camera::main();
    Transform& root = interactable.transform();
    if (camera) {
        Vec3 own = root.localEulerAngles();
        root.setLocalEulerAngles({own.x, camera->transform().localEulerAngles().y, own.z});
    }
    if (SceneObject* receiver = ReceiverToDeactivateOnDrag.get()) receiver->setActive(false);
    // Nothing can be dropped on a character in the child's hand.
    if (Character* character = interactable.character()) {
        character->SetTouchDetectorsState(false);
        character->SetReceiversState(false);
        character->PlayNormalSound();
    }
    InteractableStorable* storable = interactable.storable();
    InteractableWearable* wearable = interactable.wearable();
    if (storable && storable->IsStored())
        storable->ReleaseFromStoring();
    else if (wearable && wearable->IsWeared())
        wearable->ReleaseFromWearing(false);
    if (camera) {
        Vec3 c = camera->transform().position();
        minPositionXOnDrag = c.x - kCarryHalfWidth;
        maxPositionXOnDrag = c.x + kCarryHalfWidth;
        minPositionZOnDrag = (c.z + kCarryDepthAhead) - kCarryTowardsCamera;
        maxPositionZOnDrag = (c.z + kCarryDepthAhead) + kCarryAwayFromCamera;
    }
    m_playVolume = PlayVolume::Around(interactable.object());
    GameManager::PlaySound(&SceneSound::OnDrag, OnDragClip);
    m_dragAndDropReceivers.clear();
    m_frameCount = 0;
    for (IWhileDragAndDropEvents* listener : m_whileDragAndDrop) listener->OnDrag();
}

// Pointer moves come at the pointer stage, none or several a frame; the object is steered once a
// frame, in onUpdate, towards the finger's latest place kept here. The receivers are found here,
// so every frame's OnDraggingOver goes to those under the object at the latest move.
void InteractableDragAndDrop::onPointerDrag(PointerEventData& event) {
    if (refusesTouch() || !isCarriedBy(event)) return;
    m_gestureScreenPosition = {event.position.x, event.position.y + kFingerLift * screen().height, 0};
    findReceivers();
    ++m_frameCount;
}

bool InteractableDragAndDrop::followsFinger() const {
    return IsDragging && m_frameCount >= kMovesBeforeFollowing;
}

void InteractableDragAndDrop::findReceivers() {
    Camera* camera = Camera::main();
    Interactable& interactable = *m_interactable;
    m_newRaycastHits.fill(RaycastHit{});
    int count = 0;
    if (camera) {
        Vec3 origin = camera->transform().position();
        Vec3 toObject = interactable.transform().position() - origin;
        Vec3 direction = toObject.length() > 1e-5f ? toObject.normalized() : Vec3{};
        count = runtime().service<PhysicsWorld>().raycast({origin, direction}, kRaycastDistance,
                                                          layerMaskForReceiversRaycast,
                                                          m_newRaycastHits.data(), kReceiverHits);
    }
    // Nearest first: the camera looks along +z.
    std::sort(m_newRaycastHits.begin(), m_newRaycastHits.begin() + count,
              [](const RaycastHit& a, const RaycastHit& b) { return a.point.z < b.point.z; });
    auto receiverOf = [](const RaycastHit& hit) -> IDragAndDropEvents* {
        return hit.collider ? hit.collider->object().getComponent<IDragAndDropEvents>() : nullptr;
    };
    forEachLiveReceiver([&](IDragAndDropEvents& old) {
        bool stillUnder = false;
        for (int i = 0; i < count && !stillUnder; ++i) stillUnder = receiverOf(m_newRaycastHits[i]) == &old;
        if (!stillUnder) old.OnDragExit(interactable);
    });
    m_dragAndDropReceivers.clear();
    for (int i = 0; i < count; ++i)
        if (IDragAndDropEvents* receiver = receiverOf(m_newRaycastHits[i]))
            m_dragAndDropReceivers.push_back({receiver, dynamic_cast<Component*>(receiver)});
}

// The list may be frames old: a receiver destroyed since then is skipped, not called.
template <class Call>
void InteractableDragAndDrop::forEachLiveReceiver(const Call& call) {
    for (const ReceiverUnder& receiver : m_dragAndDropReceivers)
        if (receiver.component) call(*receiver.events);
}

void InteractableDragAndDrop::onUpdate() {
    if (!followsFinger()) return;
    Camera* camera = Camera::main();
    Interactable* interactable = m_interactable.get();
    if (!camera || !interactable) return;
    Vec3 p = interactable->transform().position();
    Vec3 c = camera->transform().position();
    m_distanceToCamera = Vec3{p.x - c.x, p.y + kHeightAboveObject - c.y, p.z - c.z}.length();
    Ray ray = camera->screenPointToRay({m_gestureScreenPosition.x, m_gestureScreenPosition.y});
    Vec3 target = ray.pointAt(m_distanceToCamera);
    target = {std::clamp(target.x, minPositionXOnDrag, maxPositionXOnDrag),
              std::clamp(target.y, minPositionYOnDrag, maxPositionYOnDrag),
              std::clamp(target.z, minPositionZOnDrag, maxPositionZOnDrag)};
    if (PlayVolume* volume = m_playVolume.get()) target = volume->Clamp(target);
    m_draggingVelocity = (target - p) * velocityStrength;
    if (RigidBody* body = interactable->rigidbody()) body->setVelocity(m_draggingVelocity);
    forEachLiveReceiver([&](IDragAndDropEvents& receiver) { receiver.OnDraggingOver(*interactable); });
}

void InteractableDragAndDrop::EndDrag() {
    if (refusesTouch() || !IsDragging) return;
    Interactable& interactable = *m_interactable;
    if (SceneObject* view = interactable.view()) interactable.SetViewLayerOriginal(*view);
    if (Collider* surface = interactable.surfaceCollider()) {
        surface->material = m_oldDraggingMaterial;
        surface->object().setLayer(m_surfaceLayer);
    }
    RigidBody* body = interactable.rigidbody();
    BetweenInteractablesTrigger* overlap = interactable.betweenInteractablesTrigger();
    if (body && overlap && overlap->IsTouchingOtherInteractableTrigger)
        if (Camera* camera = Camera::main()) body->addForce(-camera->transform().forward());
    if (Character* character = interactable.character()) {
        character->SetTouchDetectorsState(true);
        character->SetReceiversState(true);
    }
    setActive(interactable.betweenInteractablesCollider(), true);
    if (body) {
        body->setVelocity(m_frameCount < kThrowEvents ? Vec3{} : body->velocity() * kThrowKeep);
        body->useGravity = true;
    }
    if (SceneObject* receiver = ReceiverToDeactivateOnDrag.get()) receiver->setActive(true);

    bool captured = false;
    forEachLiveReceiver([&](IDragAndDropEvents& receiver) {
        receiver.OnDragExit(interactable);
        if (!captured) captured = receiver.OnDragEndedOverThis(interactable);
    });
    ChangeTransformOnDrag* pose = m_changeTransform.get();
    if (!captured && BackToStartingPositionWhenReleased)
        ReturnToStartingPosition();
    else if (pose && interactable.isBusy)
        pose->RemoveAnimations();
    else if (body)
        body->setVelocity(body->velocity() + Vec3{0, 0, kPushAway});
    for (IWhileDragAndDropEvents* listener : m_whileDragAndDrop) listener->OnDrop(captured);
    GameManager::PlaySound(&SceneSound::OnDrop, OnDropClip);
    m_draggingVelocity = {};
    IsDragging = false;
    m_gestureScreenPosition = {};
    m_dragAndDropReceivers.clear();
}

void InteractableDragAndDrop::ReturnToStartingPosition(std::function<void()> landed) {
    Interactable* interactable = m_interactable.get();
    if (!interactable) return;
    if (InteractableServing* serving = interactable->serving()) serving->CancelServingTransition();
    interactable->isBusy = true;
    if (RigidBody* body = interactable->rigidbody()) body->useGravity = false;
    setActive(interactable->betweenInteractablesCollider(), false);
    InteractableCluster* member = interactable->cluster();
    ReceiverCluster* cluster = member ? member->ParentCluster.get() : nullptr;
    if (member && !cluster)
        log::error(interactable->object().path(),
                   ": a cluster member without a parent cluster has nowhere to return to");
    if (cluster && !member->HideAfterCollected) {
        // Straight into a slot, which poses the view itself: a pose tween now would undo that.
        land(*interactable);
        collectIntoParentCluster(*interactable);
        if (landed) landed();
        return;
    }
    if (SceneObject* view = interactable->view()) {
        tween::scale(view->transform(), m_initialScale, 0.28f);
        tween::localRotate(view->transform(), m_initialRotation, 0.28f);
    }
    Transform& root = interactable->transform();
    float power = (m_initialPosition.z - root.position().z) * 0.2f;
    SceneObject* group = cluster ? cluster->ClusterGroup.get() : nullptr;
    Vec3 destination = group ? group->transform().position() : m_initialPosition;
    Weak<Interactable> target(interactable);
    tween::jump(root, destination, power, 1, kReturnSeconds).onComplete([target, landed] {
        Interactable* home = target.get();
        if (!home) return;
        land(*home);
        collectIntoParentCluster(*home);
        if (landed) landed();
    });
}

bool InteractableDragAndDrop::TransferTouch(const PointerEventData& pointerEvent,
                                            SceneObject& newTouchObject) {
    Runtime* rt = Runtime::current();
    return rt && rt->service<EventSystem>().transferDrag(pointerEvent.pointerId, newTouchObject);
}

namespace {
const auto kInteractableDragAndDropFields =
    registerComponent<InteractableDragAndDrop>()
        .field("DraggingMaterial", &InteractableDragAndDrop::DraggingMaterial)
        .field("BackToStartingPositionWhenReleased",
               &InteractableDragAndDrop::BackToStartingPositionWhenReleased)
        .field("OverwriteInitialRotation", &InteractableDragAndDrop::OverwriteInitialRotation)
        .field("ReceiverToDeactivateOnDrag", &InteractableDragAndDrop::ReceiverToDeactivateOnDrag)
        .field("OnDragClip", &InteractableDragAndDrop::OnDragClip)
        .field("OnDropClip", &InteractableDragAndDrop::OnDropClip)
        .field("minPositionYOnDrag", &InteractableDragAndDrop::minPositionYOnDrag)
        .field("maxPositionYOnDrag", &InteractableDragAndDrop::maxPositionYOnDrag)
        .field("velocityStrength", &InteractableDragAndDrop::velocityStrength);
}  // namespace

namespace {
// On the touch detector, which takes the object's pointer events, not on the root.
const int kDragAndDropAbility = Interactable::RegisterAbility([](Interactable& hub) -> Component* {
    BoxCollider2D* touch = hub.touchDetector();
    return touch ? touch->object().getComponent<InteractableDragAndDrop>() : nullptr;
});
}  // namespace

InteractableDragAndDrop* Interactable::dragAndDrop() const {
    return ability<InteractableDragAndDrop>(kDragAndDropAbility);
}
