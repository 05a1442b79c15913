/*
 * Runs each pointer through press, move and release, and delivers the resulting events to
 * components found by climbing from the object hit. During the Pointer stage it replays the
 * frame's queued events in order; each one finds or claims a gesture slot, refreshes what lies
 * under the pointer and calls the handlers. Handlers may call back in to transfer or cancel a
 * drag, so the gesture's flags are set before handlers run and checked again afterwards.
 */
#include "engine/input/event_system.h"

#include <algorithm>

#include "engine/input/pointer_handlers.h"
#include "engine/input/touch_raycaster.h"
#include "engine/platform/screen.h"

namespace engine {
namespace {

// The mouse and ten fingers without growing.
constexpr size_t kReservedPointers = 11;

// The cast goes sideways from Component to an interface it does not derive from, so a component
// opts in simply by inheriting the handler class.
template <class Handler>
bool hasLiveHandler(const SceneObject& object) {
    for (int i = 0; i < object.componentCount(); ++i) {
        Component& c = object.componentAt(i);
        if (c.isActiveAndEnabled() && dynamic_cast<Handler*>(&c)) return true;
    }
    return false;
}

// The object itself or its nearest ancestor with a live handler of any of these kinds.
template <class... Handlers>
SceneObject* nearestWith(SceneObject* from) {
    for (SceneObject* o = from; o; o = o->parent())
        if ((hasLiveHandler<Handlers>(*o) || ...)) return o;
    return nullptr;
}

template <class Handler>
void deliver(Weak<SceneObject> from, PointerEventData& data, void (Handler::*call)(PointerEventData&)) {
    // The starting reference is taken by value and resolved once, so a handler that changes the
    // press or drag target in the event data does not redirect this delivery halfway.
    SceneObject* target = nearestWith<Handler>(from.get());
    if (!target) return;
    // A handler may destroy the object it sits on; the weak reference ends the loop then, before
    // the raw pointer is used again.
    Weak<SceneObject> alive(target);
    for (int i = 0; alive && i < target->componentCount(); ++i) {
        Component& c = target->componentAt(i);
        // Asked anew for each component, since an earlier handler in this loop may have disabled a
        // later one.
        if (!c.isActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<Handler*>(&c)) (handler->*call)(data);
    }
}

void deliverEndDrag(PointerEventData& data) {
    deliver<IEndDragHandler>(data.dragTarget, data, &IEndDragHandler::onPointerEndDrag);
}

// Compares addresses and calls nothing on the item, which matters because a provider gets here
// from its base destructor, when its derived part is already gone.
template <class T>
void unregister(std::vector<T>& list, const void* item) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const T& r) { return r.item == item; }),
               list.end());
}

}  // namespace

PointerHitProvider::~PointerHitProvider() {
    if (m_eventSystem) m_eventSystem->removeHitProvider(*this);
}

EventSystem::EventSystem(Runtime& runtime) : m_input(runtime.service<Input>()) {
    m_gestures.reserve(kReservedPointers);
    runtime.subscribe(FrameStage::Pointer, *this);
}

EventSystem::~EventSystem() {
    // Providers may outlive the event system; clearing their back pointer keeps their destructors
    // from calling into it.
    for (auto& p : m_providers) p.item->m_eventSystem = nullptr;
}

float EventSystem::dragThresholdPixels() const {
    // With the default of 10, a screen 2160 pixels high needs 20 pixels of movement.
    return dragThresholdAt1080p * screen().height / 1080.0f;
}

void EventSystem::onStage(FrameStage stage) {
    if (stage != FrameStage::Pointer) return;
    for (const PointerInput& e : m_input.framePointerEvents()) {
        switch (e.kind) {
            case PointerInput::Kind::Down:
                press(e.pointerId, e.position);
                break;
            case PointerInput::Kind::Move:
                move(e.pointerId, e.position);
                break;
            case PointerInput::Kind::Up:
                release(e.pointerId, e.position);
                break;
        }
    }
}

EventSystem::Gesture* EventSystem::find(int pointerId) {
    // A finished slot keeps its old pointer id until it is reused, so the id counts only while the
    // slot is down.
    for (Gesture& g : m_gestures)
        if (g.down && g.data.pointerId == pointerId) return &g;
    return nullptr;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    for (const Gesture& g : m_gestures)
        if (g.down && g.data.pointerId == pointerId) return &g.data;
    return nullptr;
}

void EventSystem::track(PointerEventData& data, Vec2 position) {
    // The delta needs the previous position, so it is taken before that is overwritten.
    data.delta = position - data.position;
    data.position = position;
    raycast(position, data.hit);
}

void EventSystem::press(int pointerId, Vec2 position) {
    // A second down without an up means the platform lost the up: end the old gesture cleanly.
    cancelPointer(pointerId);
    Gesture* gesture = nullptr;
    for (Gesture& g : m_gestures)
        if (!g.down) {
            gesture = &g;
            break;
        }
    if (!gesture) gesture = &m_gestures.emplace_back();
    *gesture = Gesture{};
    gesture->down = true;
    PointerEventData& data = gesture->data;
    data.pointerId = pointerId;
    data.position = data.pressPosition = position;
    raycast(position, data.hit);
    data.pressHit = data.hit;
    data.camera = data.hit.camera;
    // The press target has at least one of the three handlers, not necessarily a down handler. For
    // a click-only button in a panel that handles down, the button is the target and the delivery
    // below climbs to the panel.
    data.pressTarget =
        nearestWith<IPointerDownHandler, IPointerUpHandler, IPointerClickHandler>(data.hit.object.get());
    deliver<IPointerDownHandler>(data.pressTarget, data, &IPointerDownHandler::onPointerDown);
}

void EventSystem::beginDrag(Gesture& gesture) {
    PointerEventData& data = gesture.data;
    // Set before the handler runs, so a transferDrag() made from begin drag sees a drag to end on
    // the old target first.
    data.dragging = true;
    // Searched from where the pointer went down, as it may have left that object by the time it
    // passes the threshold.
    data.dragTarget =
        nearestWith<IBeginDragHandler, IDragHandler, IEndDragHandler>(data.pressHit.object.get());
    deliver<IBeginDragHandler>(data.dragTarget, data, &IBeginDragHandler::onPointerBeginDrag);
}

void EventSystem::move(int pointerId, Vec2 position) {
    Gesture* gesture = find(pointerId);
    if (!gesture || position == gesture->data.position) return;
    PointerEventData& data = gesture->data;
    track(data, position);
    // Straight distance from the press point, not path length. At a threshold of 10, an offset of
    // (6, 8) has length 10 and starts the drag.
    if (!data.dragging && (position - data.pressPosition).length() >= dragThresholdPixels()) {
        beginDrag(*gesture);
        if (!gesture->down) return;  // cancelled by a begin-drag handler
    }
    // After a hand-over in begin drag this goes to the new target, which has just begun.
    if (data.dragging) deliver<IDragHandler>(data.dragTarget, data, &IDragHandler::onPointerDrag);
}

void EventSystem::release(int pointerId, Vec2 position) {
    Gesture* gesture = find(pointerId);
    if (!gesture) return;
    PointerEventData& data = gesture->data;
    track(data, position);
    // Over before the handlers run: they can no longer hand it over or cancel it.
    gesture->down = false;
    // Up is delivered after a drag too, ahead of end drag.
    deliver<IPointerUpHandler>(data.pressTarget, data, &IPointerUpHandler::onPointerUp);
    if (!data.dragging) {
        SceneObject* clickTarget = nearestWith<IPointerClickHandler>(data.pressTarget.get());
        // Both ends climb to their nearest click handler, so pressing a button's label and
        // releasing on its icon still clicks the button. If the up handler destroyed the press
        // target, the search starts from null and no click follows.
        if (clickTarget && clickTarget == nearestWith<IPointerClickHandler>(data.hit.object.get()))
            deliver<IPointerClickHandler>(clickTarget, data, &IPointerClickHandler::onPointerClick);
    } else {
        deliverEndDrag(data);
    }
}

bool EventSystem::transferDrag(int pointerId, SceneObject& newTarget) {
    Gesture* gesture = find(pointerId);
    // Not from the old target's own end drag: that hand-over is already under way.
    if (!gesture || gesture->handingOver) return false;
    Weak<SceneObject> target(&newTarget);
    PointerEventData& data = gesture->data;
    if (data.dragging) {
        // While this is set, a nested transferDrag() is refused and a nested cancelPointer() does
        // not deliver a second end drag.
        gesture->handingOver = true;
        deliverEndDrag(data);
        gesture->handingOver = false;
        // The old target cancelled the pointer from its end drag, so the new one gets nothing.
        if (!gesture->down) return false;
    }
    data.pressTarget = target;
    data.dragTarget = target;
    // Set even when the threshold was not reached: the release then gives end drag to the new
    // target instead of a click.
    data.dragging = true;
    deliver<IBeginDragHandler>(target, data, &IBeginDragHandler::onPointerBeginDrag);
    return true;
}

void EventSystem::cancelPointer(int pointerId) {
    Gesture* gesture = find(pointerId);
    if (!gesture) return;
    // Cleared first, so calls for this pointer made from the end drag handler find no gesture and
    // do nothing.
    gesture->down = false;
    // During a hand-over the old target is being given its end drag already.
    if (gesture->data.dragging && !gesture->handingOver) deliverEndDrag(gesture->data);
}

void EventSystem::cancelAll() {
    for (Gesture& g : m_gestures)
        if (g.down) cancelPointer(g.data.pointerId);
}

bool EventSystem::raycast(Vec2 screenPos, PointerHit& hit) {
    hit = PointerHit{};
    // Sorted on every query because priorities are virtual and may change between calls.
    // Registration order settles ties, which std::sort alone would leave in no fixed order.
    std::sort(m_providers.begin(), m_providers.end(), [](const auto& a, const auto& b) {
        int pa = a.item->hitPriority(), pb = b.item->hitPriority();
        return pa != pb ? pa > pb : a.order < b.order;
    });
    for (size_t i = 0; i < m_providers.size(); ++i) {
        if (SceneObject* o = m_providers[i].item->hitTest(screenPos)) {
            hit.object = o;
            return true;
        }
    }
    auto depthOf = [](const TouchRaycaster* r) {
        const Camera* cam = r->camera();
        // A raycaster without a camera sorts behind practically any real depth.
        return cam ? cam->depth : -1e30f;
    };
    std::sort(m_raycasters.begin(), m_raycasters.end(), [&](const auto& a, const auto& b) {
        float da = depthOf(a.item), db = depthOf(b.item);
        return da != db ? da > db : a.order < b.order;
    });
    for (const auto& r : m_raycasters)
        if (r.item->raycast(screenPos, hit)) return true;
    return false;
}

void EventSystem::addHitProvider(PointerHitProvider& provider) {
    // A provider belongs to one event system at a time. Adding it again to the same one also
    // removes it first, so it is listed once, behind its equals in priority.
    if (provider.m_eventSystem) provider.m_eventSystem->removeHitProvider(provider);
    provider.m_eventSystem = this;
    m_providers.push_back({&provider, m_registrations++});
}

void EventSystem::removeHitProvider(PointerHitProvider& provider) {
    if (provider.m_eventSystem != this) return;
    provider.m_eventSystem = nullptr;
    unregister(m_providers, &provider);
}

void EventSystem::addRaycaster(TouchRaycaster& raycaster) {
    m_raycasters.push_back({&raycaster, m_registrations++});
}

void EventSystem::removeRaycaster(TouchRaycaster& raycaster) {
    unregister(m_raycasters, &raycaster);
}

}  // namespace engine
