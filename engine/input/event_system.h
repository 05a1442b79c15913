#pragma once

#include <vector>

#include "engine/input/input_queue.h"
#include "engine/input/pointer_event_data.h"
#include "engine/input/pointer_hit.h"

namespace engine {

class TouchRaycaster;

// Turns the frame's raw pointer events into pointer events on objects, each pointer (the
// mouse, every finger) with its own gesture: down and up to the press target, click on a
// release over it without a drag, begin drag once the pointer has moved past the threshold,
// then drag and end drag to the drag target. UI providers are asked what lies under a
// pointer before the raycasters, which go from the camera drawn on top down.
class EventSystem : public Service {
  public:
    explicit EventSystem(Runtime& runtime);
    ~EventSystem() override;

    // Movement before a press becomes a drag, in pixels on a 1080-pixel-high screen;
    // scaled with the screen height.
    float dragThresholdAt1080p = 10;
    float dragThresholdPixels() const;

    // Hands a pressed pointer's gesture to another object: the old drag target gets end drag
    // (when a drag had begun), `newTarget` becomes press and drag target and gets begin drag
    // at the current position, and takes every later event of the pointer. False when the
    // pointer is not down.
    bool transferDrag(int pointerId, SceneObject& newTarget);
    // Ends the pointer's drag (end drag delivered) and forgets its press: no up, no click.
    void cancelPointer(int pointerId);
    void cancelAll();
    // The gesture of a pointer that is down, or null.
    const PointerEventData* pointer(int pointerId) const;

    // What lies under a screen point: UI providers by priority, then the raycasters.
    bool raycast(Vec2 screenPos, PointerHit& hit);

    void addHitProvider(PointerHitProvider& provider);
    void removeHitProvider(PointerHitProvider& provider);
    // Called by touch raycasters as they are enabled and disabled.
    void addRaycaster(TouchRaycaster& raycaster);
    void removeRaycaster(TouchRaycaster& raycaster);

    void onStage(FrameStage stage) override;

  private:
    struct Gesture {
        bool down = false;
        bool handingOver = false;  // the old target's end drag of a hand-over is running
        PointerEventData data;
    };
    template <class T>
    struct Registered {
        T* item;
        int order;  // registration order, breaks ties
    };

    void press(int pointerId, Vec2 position);
    void move(int pointerId, Vec2 position);
    void release(int pointerId, Vec2 position);
    void beginDrag(Gesture& gesture);
    Gesture* find(int pointerId);
    void track(PointerEventData& data, Vec2 position);

    Input& m_input;
    std::vector<Gesture> m_gestures;
    std::vector<Registered<PointerHitProvider>> m_providers;
    std::vector<Registered<TouchRaycaster>> m_raycasters;
    int m_registrations = 0;
};

}  // namespace engine
