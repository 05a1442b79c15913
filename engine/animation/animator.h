#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/tracked.h"
#include "engine/math/quat.h"
#include "engine/math/vector.h"

namespace engine {

class SceneObject;

// A named way of playing a clip.
struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;  // read when the state starts
};

// Plays one state at a time on its object: applies the clip's curves to the object and its
// descendants every frame and calls the handlers of the events it passes (and every enabled
// AnimationEventReceiver on the object). Switching is immediate; events at the start time fire
// with the next frame, once all components are there. A looping clip wraps, a clip played once
// holds its last frame.
class Animator : public Component {
    SUNNY_COMPONENT(Animator)
  public:
    using EventHandler = std::function<void(const AnimationEvent&)>;

    std::vector<AnimatorState> states;
    // Played whenever the animator is enabled; empty means the first state. When the states are
    // not set yet at that moment, it starts with the first frame instead.
    std::string defaultState;
    float speed = 1;  // multiplies every state's speed; below 0 counts as 0
    bool useUnscaledTime = false;

    // Starts the named state at once at `normalizedTime` (0 start, 1 end); false if there is no such state.
    bool play(std::string_view stateName, float normalizedTime = 0);
    // True while `stateName` is the current state (a finished once-state holds and still counts).
    bool isPlaying(std::string_view stateName) const;
    const std::string& currentStateName() const { return m_stateName; }
    // Seconds one pass of the current state takes at the current speeds (infinite when paused).
    float currentStateLength() const;
    // Passes played so far: the fraction plus one per completed loop; a once-state stops at 1.
    float normalizedTime() const;

    // Registers the operation run for events of this name. Registering again for the same name
    // and owner replaces it; a handler whose owner is destroyed or disabled is not called.
    void onEvent(std::string name, EventHandler handler);
    void onEvent(std::string name, Component& owner, EventHandler handler);

  protected:
    void onEnable() override;
    void onUpdate() override;

  private:
    struct Target {
        Weak<SceneObject> object;
        Vec3 euler;            // animated Euler angles, kept so rotations never flip between frames
        Quat writtenRotation;  // what we last wrote; anything else means someone else turned it
    };
    struct BoundCurve {
        const AnimationCurve* curve;
        int target;
    };
    struct Handler {
        std::string name;
        Weak<Component> owner;
        bool hasOwner;
        EventHandler run;
    };

    void playDefault();
    void bind(const AnimatorState& state);
    SceneObject* resolve(std::string_view path) const;
    void applyPose();
    void advance(double clipSeconds);
    // False once the animator is gone, off, or switched state from a handler.
    bool fireEvents(double from, double to, bool includeFrom);
    bool dispatch(const AnimationEvent& event, uint32_t serial);
    bool loops() const { return m_clip->loop && m_clip->length > 0; }
    double clipTime() const;
    // Remembers `key` so each warning is logged once.
    static bool firstTime(std::vector<std::string>& warned, std::string_view key);

    std::string m_stateName;
    std::shared_ptr<const AnimationClip> m_clip;
    float m_stateSpeed = 1;
    double m_elapsed = 0;  // clip seconds since the state started, across loops
    bool m_startPending = false;
    bool m_defaultPending = false;
    uint32_t m_playSerial = 0;
    std::vector<Target> m_targets;
    std::vector<BoundCurve> m_bound;                   // grouped by target
    std::vector<std::unique_ptr<Handler>> m_handlers;  // boxed: a handler may register another mid-call
    std::vector<std::string> m_warnedStates;
    std::vector<std::string> m_warnedEvents;
};

}  // namespace engine
