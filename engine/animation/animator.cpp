/*
 * Plays clips by binding a state's curves to live objects and writing the sampled values into
 * them. Starting a state copies its clip and speed, binds the curves and poses the objects at
 * once; each later update moves the elapsed time on, poses again and then fires the events it
 * passed. Handlers may start another state, so a serial number raised by each start tells the
 * firing code to stop. The end of the file registers the clip loader and the fields of states and
 * animators.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/type_registry.h"

namespace engine {

// Both checks come before any change, so a failed call leaves the current state playing. Naming
// the current state restarts it.
bool Animator::play(std::string_view stateName, float normalizedTime) {
    auto state = std::find_if(states.begin(), states.end(),
                              [&](const AnimatorState& s) { return s.name == stateName; });
    if (state == states.end()) {
        log::error("Animator on ", object().path(), ": no state \"", stateName, "\"");
        return false;
    }
    if (!state->clip) {
        log::error("Animator on ", object().path(), ": state \"", stateName, "\" has no clip");
        return false;
    }
    // Cancels a default start still waiting for the next update, which would otherwise replace
    // this state.
    m_defaultPending = false;
    ++m_playSerial;
    m_stateName = state->name;
    m_clip = state->clip;
    m_stateSpeed = state->speed;
    // With a length of 2, a normalizedTime of 1.5 starts a looping clip at 3, inside its second
    // pass, while a clip played once is held at 2. Negative times start at 0.
    m_elapsed = std::max(0.0, static_cast<double>(normalizedTime) * m_clip->length);
    if (!loops()) m_elapsed = std::min(m_elapsed, static_cast<double>(m_clip->length));
    m_startPending = true;
    bind(*state);
    applyPose();
    return true;
}

bool Animator::isPlaying(std::string_view stateName) const {
    return m_clip && isActiveAndEnabled() && m_stateName == stateName;
}

float Animator::currentStateLength() const {
    if (!m_clip) return 0;
    // A length of 3 with state speed 1.5 and animator speed 1 gives 2 seconds.
    float effective = std::max(0.0f, m_stateSpeed * speed);
    return effective > 0 ? m_clip->length / effective : std::numeric_limits<float>::infinity();
}

float Animator::normalizedTime() const {
    if (!m_clip) return 0;
    // A clip without length reads as finished, which also avoids dividing by zero.
    if (m_clip->length <= 0) return 1;
    return static_cast<float>(m_elapsed / m_clip->length);
}

void Animator::onEvent(std::string name, EventHandler handler) {
    auto same = [&](const auto& h) { return !h->hasOwner && h->name == name; };
    if (auto it = std::find_if(m_handlers.begin(), m_handlers.end(), same); it != m_handlers.end()) {
        (*it)->run = std::move(handler);
        return;
    }
    m_handlers.push_back(std::make_unique<Handler>(Handler{std::move(name), {}, false, std::move(handler)}));
}

void Animator::onEvent(std::string name, Component& owner, EventHandler handler) {
    // An empty owner alone would not tell a handler that never had one from one whose owner is
    // gone, so hasOwner records the difference. Entries of destroyed owners are dropped here.
    std::erase_if(m_handlers, [](const auto& h) { return h->hasOwner && !h->owner; });
    auto same = [&](const auto& h) { return h->hasOwner && h->owner == &owner && h->name == name; };
    if (auto it = std::find_if(m_handlers.begin(), m_handlers.end(), same); it != m_handlers.end()) {
        (*it)->run = std::move(handler);
        return;
    }
    m_handlers.push_back(
        std::make_unique<Handler>(Handler{std::move(name), &owner, true, std::move(handler)}));
}

void Animator::onEnable() {
    // Added from code, the states are filled in after the component is enabled.
    if (states.empty()) {
        m_defaultPending = true;
        return;
    }
    playDefault();
}

void Animator::onUpdate() {
    // Falls through after the default start, so the new state already advances in this same
    // update.
    if (m_defaultPending) playDefault();
    if (!m_clip) return;
    const Time& time = runtime().time();
    float delta = useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    advance(static_cast<double>(delta) * std::max(0.0f, m_stateSpeed * speed));
}

void Animator::playDefault() {
    // Cleared even if there turns out to be nothing to play, so the attempt is not repeated each
    // frame.
    m_defaultPending = false;
    if (states.empty()) {
        if (firstTime(m_warnedStates, "")) log::warning("Animator on ", object().path(), " has no states");
        return;
    }
    play(defaultState.empty() ? std::string_view(states.front().name) : std::string_view(defaultState));
}

SceneObject* Animator::resolve(std::string_view path) const {
    SceneObject* at = &object();
    size_t start = 0;
    // "Body/Head" looks up "Body" first, then continues at 5 with "Head". An empty path skips the
    // loop and gives the object itself; a missing child ends it with null.
    while (at && start < path.size()) {
        size_t end = std::min(path.find('/', start), path.size());
        at = at->findChild(path.substr(start, end - start));
        start = end + 1;
    }
    return at;
}

// Paths are resolved only here, so a child added or renamed later is not picked up until the next
// play(). Curves refer to targets by index because m_targets may reallocate while it grows.
void Animator::bind(const AnimatorState& state) {
    m_targets.clear();
    m_bound.clear();
    int missing = 0;
    const std::string* firstMissing = nullptr;
    for (const AnimationCurve& curve : state.clip->curves) {
        SceneObject* found = resolve(curve.path);
        if (!found) {
            if (!firstMissing) firstMissing = &curve.path;
            ++missing;
            continue;
        }
        auto same = [&](const Target& t) { return t.object.get() == found; };
        auto target = std::find_if(m_targets.begin(), m_targets.end(), same);
        if (target == m_targets.end()) {
            const Transform& tr = found->transform();
            // Recording the current rotation as the written one lets the first pose use these
            // angles unless something turns the object in between.
            m_targets.push_back({found, tr.localEulerAngles(), tr.localRotation()});
            target = m_targets.end() - 1;
        }
        // Points into the clip's own curve list, which m_clip keeps alive while the state is
        // current.
        m_bound.push_back({&curve, static_cast<int>(target - m_targets.begin())});
    }
    // std::sort keeps binding free of allocations; ties keep clip order through the pointer.
    std::sort(m_bound.begin(), m_bound.end(), [](const BoundCurve& a, const BoundCurve& b) {
        return a.target != b.target ? a.target < b.target : a.curve < b.curve;
    });
    if (missing > 0 && firstTime(m_warnedStates, state.name)) {
        log::warning("Animator on ", object().path(), ", state \"", state.name, "\": no object at \"",
                     *firstMissing, "\"; ", missing, " curve(s) skipped");
    }
}

double Animator::clipTime() const {
    // A looping clip of length 2 at 5 elapsed seconds is sampled at 1. The other case needs no
    // wrapping, since its elapsed time is already capped at the length.
    return loops() ? std::fmod(m_elapsed, m_clip->length) : m_elapsed;
}

void Animator::applyPose() {
    const float t = static_cast<float>(clipTime());
    size_t i = 0;
    while (i < m_bound.size()) {
        const int targetIndex = m_bound[i].target;
        Target& target = m_targets[targetIndex];
        SceneObject* object = target.object.get();
        // The object is gone since binding. Its whole run must be stepped over, or the outer loop
        // would stay on it forever.
        if (!object) {
            while (i < m_bound.size() && m_bound[i].target == targetIndex) ++i;
            continue;
        }
        Transform& tr = object->transform();
        // Starts from the present values, so channels without a curve keep what they hold.
        Vec3 position = tr.localPosition();
        Vec3 scale = tr.localScale();
        // Many Euler triples describe one rotation, so reading angles back every frame could
        // change axes that no curve drives. They are read again only when the rotation differs
        // from the last one written.
        if (tr.localRotation() != target.writtenRotation) target.euler = tr.localEulerAngles();
        bool moved = false, turned = false, scaled = false;
        for (; i < m_bound.size() && m_bound[i].target == targetIndex; ++i) {
            const AnimationCurve& curve = *m_bound[i].curve;
            const float value = curve.evaluate(t);
            const int property = static_cast<int>(curve.property);
            if (curve.property == AnimatedProperty::Active) {
                object->setActive(value >= 0.5f);
            } else if (property <= static_cast<int>(AnimatedProperty::PositionZ)) {
                position[property] = value;
                moved = true;
            } else if (property <= static_cast<int>(AnimatedProperty::EulerZ)) {
                // The enum's order supplies the axis: EulerY is 4 and EulerX is 3, giving index 1.
                // Reordering the enum would break these ranges.
                target.euler[property - static_cast<int>(AnimatedProperty::EulerX)] = value;
                turned = true;
            } else {
                scale[property - static_cast<int>(AnimatedProperty::ScaleX)] = value;
                scaled = true;
            }
        }
        if (moved) tr.setLocalPosition(position);
        if (scaled) tr.setLocalScale(scale);
        if (turned) {
            tr.setLocalEulerAngles(target.euler);
            // Read back rather than computed, so the next frame compares against what the
            // transform really holds.
            target.writtenRotation = tr.localRotation();
        }
    }
}

// Time and pose are updated before events fire, so handlers see the new pose, and a play() from a
// handler is not overwritten afterwards.
void Animator::advance(double clipSeconds) {
    const double from = m_elapsed;
    double to = from + clipSeconds;
    if (!loops()) to = std::min(to, static_cast<double>(m_clip->length));
    m_elapsed = to;
    // Cleared before firing, so a handler that starts a state can set it again for that start.
    const bool includeFrom = std::exchange(m_startPending, false);
    applyPose();
    fireEvents(from, to, includeFrom);
}

bool Animator::fireEvents(double from, double to, bool includeFrom) {
    // Held here: a handler may switch state and drop the animator's own reference.
    const std::shared_ptr<const AnimationClip> clip = m_clip;
    if (clip->events.empty()) return true;
    const uint32_t serial = m_playSerial;
    // The start is excluded and the end included, so an event at 1.0 fires in the step from 0.9 to
    // 1.0 but not in the next one. Only the first step after a start includes its own beginning. A
    // finished clip has from equal to to and fires nothing more.
    auto inWindow = [&](double at) { return (at > from || (includeFrom && at >= from)) && at <= to; };
    if (!loops()) {
        for (const AnimationEvent& event : clip->events)
            if (inWindow(event.time) && !dispatch(event, serial)) return false;
        return true;
    }
    const double length = clip->length;
    // One step may cross several passes. With length 2, going from 1.5 to 4.5 visits passes 0 to
    // 2, and an event at 0.5 fires at 2.5 and 4.5.
    for (double pass = std::floor(from / length); pass <= std::floor(to / length); ++pass)
        for (const AnimationEvent& event : clip->events)
            if (inWindow(pass * length + event.time) && !dispatch(event, serial)) return false;
    return true;
}

// Runs registered handlers first, then receivers in component order. After a false result the
// animator may no longer exist, so callers return without touching its members.
bool Animator::dispatch(const AnimationEvent& event, uint32_t serial) {
    Weak<Animator> self(this);
    // self is tested first because the other checks read members of an animator that a handler may
    // have destroyed.
    auto stillPlaying = [&] { return self && isActiveAndEnabled() && m_playSerial == serial; };
    bool heard = false;
    // The size is read again each round because a handler may register another; one added for this
    // event name is called in the same dispatch.
    for (size_t i = 0; i < m_handlers.size(); ++i) {
        Handler& handler = *m_handlers[i];
        if (handler.name != event.name) continue;
        if (handler.hasOwner) {
            Component* owner = handler.owner.get();
            // A skipped handler does not count as having heard the event, so the warning below can
            // still appear.
            if (!owner || !owner->isActiveAndEnabled()) continue;
        }
        heard = true;
        handler.run(event);
        if (!stillPlaying()) return false;
    }
    SceneObject& host = object();
    for (int i = 0; i < host.componentCount(); ++i) {
        Component& component = host.componentAt(i);
        // The receiver interface is not derived from Component, so a cross cast is needed to find
        // it.
        auto* receiver = dynamic_cast<AnimationEventReceiver*>(&component);
        if (!receiver || !component.isActiveAndEnabled()) continue;
        heard = true;
        receiver->onAnimationEvent(event);
        if (!stillPlaying()) return false;
    }
    if (!heard && firstTime(m_warnedEvents, event.name)) {
        log::warning("Animator on ", object().path(), ": nobody handles event \"", event.name,
                     "\" of clip \"", m_clip->name, "\"");
    }
    return true;
}

bool Animator::firstTime(std::vector<std::string>& warned, std::string_view key) {
    if (std::find(warned.begin(), warned.end(), key) != warned.end()) return false;
    warned.emplace_back(key);
    return true;
}

}  // namespace engine

namespace engine {

// A damaged or missing clip costs its animation, not its scene: logged with both files' lines,
// the state keeps no clip and the game still starts. The content check counts the logged line.
template <>
struct FieldCodec<std::shared_ptr<const AnimationClip>> {
    // A clip that fails to load still returns true and leaves the field null, which play() later
    // rejects. Only a value of the wrong type fails the field; null and an empty string both mean
    // no clip.
    static bool read(const JsonValue& v, std::shared_ptr<const AnimationClip>& out, FieldReader& r) {
        out = nullptr;
        if (v.isNull() || (v.isString() && v.text.empty())) return true;
        if (!v.isString()) return r.fail(v, std::string("expected a resource path, got ") + v.describeType());
        std::string error;
        out = Resources::tryLoad<AnimationClip>(v.text, error);
        if (!out) log::error(r.describe(v, error));
        return true;
    }
    // Stores the resource path, not the clip's contents; a clip without a path becomes a default
    // JsonValue.
    static JsonValue write(const std::shared_ptr<const AnimationClip>& in) {
        std::string path = Resources::pathOf(in.get());
        return path.empty() ? JsonValue{} : JsonValue::fromString(std::move(path));
    }
};

namespace {
// Registration happens while this constant is initialised; the returned value only gives it
// something to hold.
const bool kClipLoader = [] {
    Resources::registerLoader<AnimationClip>(
        [](const ResourceFile& file, std::string& error) {
            return loadAnimationClip(file.filePath, file.displayName, error);
        },
        {".anim", ".json"});
    return true;
}();
// Statics in one file initialise from top to bottom, so this struct is registered before the
// component whose states use it.
const auto kAnimatorState = registerStruct<AnimatorState>("AnimatorState")
                                .field("name", &AnimatorState::name)
                                .field("clip", &AnimatorState::clip)
                                .field("speed", &AnimatorState::speed);
const auto kAnimatorFields = registerComponent<Animator>()
                                 .field("states", &Animator::states)
                                 .field("defaultState", &Animator::defaultState)
                                 .field("speed", &Animator::speed)
                                 .field("useUnscaledTime", &Animator::useUnscaledTime);
}  // namespace
}  // namespace engine
