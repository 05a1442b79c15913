/*
 * Drives the game frame by frame: step advances the clock, then runs service stages, component
 * hooks, routines and deferred destroys in a fixed order. refreshActive turns a change of an
 * object's active state into refreshLife calls, which fire onCreate, onEnable and onDisable at
 * once and queue newly live components. runStarts moves that queue into the update list, where a
 * component that stops being live leaves a null until compactUpdates runs. Destroy requests wait
 * as weak references until rendering is over.
 */
#include "engine/core/runtime.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"

namespace engine {
namespace {
Runtime* g_current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;
// Requests still queued after this many rounds wait for the next frame, so onDestroy hooks that
// keep asking for destroys cannot hang this one.
constexpr int kMaxDestroyRounds = 16;
}  // namespace

Runtime::Runtime() : m_routines(m_time), m_previousCurrent(g_current) {
    g_current = this;
    m_updating.reserve(1024);
    m_toStart.reserve(256);
    m_startBatch.reserve(256);
    m_destroyQueue.reserve(64);
    m_destroyBatch.reserve(64);
}

// Services are released last made first, so one that asked for another in its constructor goes
// before the one it relies on.
Runtime::~Runtime() {
    // Components may still reach services while they end, so scenes go first.
    while (!m_scenes.empty()) destroyScene(*m_scenes.back());
    while (!m_services.empty()) m_services.pop_back();
    if (g_current == this) g_current = m_previousCurrent;
}

Runtime* Runtime::current() {
    return g_current;
}

void Runtime::subscribe(FrameStage stage, Service& service) {
    m_stageServices[static_cast<size_t>(stage)].push_back(&service);
}

void Runtime::unsubscribe(Service& service) {
    for (auto& list : m_stageServices)
        list.erase(std::remove(list.begin(), list.end(), &service), list.end());
}

void Runtime::runStage(FrameStage stage) {
    m_stage = stage;
    // By index: a service made during a stage may subscribe to it.
    auto& list = m_stageServices[static_cast<size_t>(stage)];
    for (size_t i = 0; i < list.size(); ++i) list[i]->onStage(stage);
}

void Runtime::step(float deltaSeconds) {
    Runtime* previous = g_current;
    g_current = this;
    float dt = std::clamp(deltaSeconds, 0.0f, m_time.maximumDeltaTime);
    m_time.unscaledDeltaTime = dt;
    m_time.unscaledTime += dt;
    m_time.deltaTime = dt * m_time.timeScale;
    m_time.time += m_time.deltaTime;
    ++m_time.frameCount;

    runStage(FrameStage::PlatformEvents);
    int steps = 0;
    // The small tolerance keeps 1/60 s frames from drifting a fixed step late.
    while (m_time.fixedTime + m_time.fixedDeltaTime <= m_time.time + 1e-7 && steps < kMaxFixedStepsPerFrame) {
        m_time.fixedTime += m_time.fixedDeltaTime;
        runStage(FrameStage::FixedStep);
        ++steps;
    }
    // At the cap, the backlog is cut to about one step. A 1/3 s frame from zero with 0.02 s steps
    // runs 8 of them, reaching 0.16; fixedTime then jumps to about 0.313, so the next frame does
    // not have to catch up on the rest.
    if (steps == kMaxFixedStepsPerFrame)
        m_time.fixedTime = std::max(m_time.fixedTime, m_time.time - m_time.fixedDeltaTime);
    runStage(FrameStage::Pointer);
    runStarts();
    runUpdates(false);
    m_routines.resumeDue();
    runStage(FrameStage::Tweens);
    runUpdates(true);
    compactUpdates();
    runStage(FrameStage::Render);
    runDestroys();
    runStage(FrameStage::EndOfFrame);
    m_routines.collect();
    m_stage = FrameStage::Count;
    g_current = previous;
}

void Runtime::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) step(kFixedFrameDelta);
}

// Rounds to the nearest frame: 0.1 s divided by the float 1/60 lands just under 6, which
// truncation alone would turn into 5.
void Runtime::stepSeconds(double seconds) {
    stepFrames(static_cast<int>(seconds / kFixedFrameDelta + 0.5));
}

Scene& Runtime::createScene(std::string name, std::string path) {
    m_scenes.push_back(std::make_unique<Scene>(*this, std::move(name), std::move(path)));
    Scene& s = *m_scenes.back();
    if (!m_activeScene) m_activeScene = &s;
    return s;
}

// The scene is still listed while clear runs, so callbacks can find it by name. If it was the
// active one, the earliest created live scene takes over, or none.
void Runtime::destroyScene(Scene& scene) {
    scene.clear();
    if (m_activeScene == &scene) m_activeScene = nullptr;
    auto it =
        std::find_if(m_scenes.begin(), m_scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == m_scenes.end()) return;
    std::unique_ptr<Scene> owned = std::move(*it);
    m_scenes.erase(it);
    if (!m_activeScene) {
        for (auto& s : m_scenes)
            if (s->isLive()) {
                m_activeScene = s.get();
                break;
            }
    }
}

Scene* Runtime::findScene(const std::string& name) const {
    for (const auto& s : m_scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

SceneObject& Runtime::createObject(std::string name) {
    if (!m_activeScene) {
        Scene& s = createScene("Untitled");
        s.goLive();
        m_activeScene = &s;
    }
    return m_activeScene->createRoot(std::move(name));
}

void Runtime::refreshActive(SceneObject& object) {
    // A root takes its parent state from its scene, so nothing under a scene that is not live
    // becomes active.
    bool parentActive =
        object.m_parent ? object.m_parent->m_activeInHierarchy : (object.m_scene && object.m_scene->isLive());
    bool active = object.m_activeSelf && parentActive && !object.m_dying;
    if (active == object.m_activeInHierarchy) return;
    object.m_activeInHierarchy = active;
    Weak<SceneObject> self(&object);
    // Components only grow during a frame (removal waits for the frame's end), so indices hold.
    for (size_t i = 0; i < object.m_components.size(); ++i) {
        if (!self) return;
        refreshLife(*object.m_components[i]);
    }
    // The children are noted first (callbacks may reparent them) on a stack shared by the whole
    // walk, so switching objects on and off allocates nothing once the stack has grown.
    const size_t base = m_activationStack.size();
    for (auto& c : object.m_children) m_activationStack.emplace_back(c.get());
    const size_t end = m_activationStack.size();
    // By index, since nested calls may grow the stack and move its storage; a child that died or
    // was reparented in the meantime is passed over.
    for (size_t i = base; i < end; ++i)
        if (SceneObject* child = m_activationStack[i].get(); child && child->m_parent == &object)
            refreshActive(*child);
    m_activationStack.resize(base);
}

void Runtime::refreshLife(Component& c) {
    SceneObject& object = *c.m_object;
    // onCreate runs once, on first activation, even for a disabled component. It may change flags,
    // so shouldLive is worked out after it.
    if (object.m_activeInHierarchy && !c.m_created && !c.m_destroyed) {
        c.m_created = true;
        c.onCreate();
    }
    bool shouldLive = c.m_created && c.m_enabled && object.m_activeInHierarchy && !c.m_destroyed;
    if (shouldLive && !c.m_live) {
        c.m_live = true;
        // A component switched off and on again before the next runStarts keeps its one queued
        // entry.
        if (!c.m_queuedForStart) {
            c.m_queuedForStart = true;
            m_toStart.emplace_back(&c);
        }
        c.onEnable();
    } else if (!shouldLive && c.m_live) {
        c.m_live = false;
        // The slot is nulled, not erased, because runUpdates may be walking the list right now.
        if (c.m_updateSlot >= 0) {
            m_updating[c.m_updateSlot] = nullptr;
            c.m_updateSlot = -1;
            m_updatingHasHoles = true;
        }
        m_routines.stopAll(c);
        c.onDisable();
    }
}

void Runtime::runStarts() {
    // Components that go live during onStart land in the emptied m_toStart and wait for the next
    // frame.
    m_startBatch.swap(m_toStart);
    for (Weak<Component>& w : m_startBatch) {
        Component* c = w.get();
        if (!c) continue;
        c->m_queuedForStart = false;
        if (!c->m_live) continue;
        // A component enabled again skips onStart but still rejoins the updates.
        if (!c->m_started) {
            c->m_started = true;
            c->onStart();
        }
        if (c->m_live && c->m_updateSlot < 0) {
            c->m_updateSlot = static_cast<int>(m_updating.size());
            m_updating.push_back(c);
        }
    }
    m_startBatch.clear();
}

void Runtime::runUpdates(bool late) {
    // Nothing joins the list during a frame, so its size is fixed while we walk it.
    const size_t count = m_updating.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = m_updating[i];
        if (!c) continue;
        if (late) {
            if (!c->m_skipsLateUpdate) c->onLateUpdate();
        } else if (!c->m_skipsUpdate) {
            c->onUpdate();
        }
    }
}

// Keeps the order and corrects the slots: [A, null, B] becomes [A, B], and B's slot goes from 2 to
// 1.
void Runtime::compactUpdates() {
    if (!m_updatingHasHoles) return;
    size_t out = 0;
    for (Component* c : m_updating) {
        if (!c) continue;
        c->m_updateSlot = static_cast<int>(out);
        m_updating[out++] = c;
    }
    m_updating.resize(out);
    m_updatingHasHoles = false;
}

void Runtime::requestDestroy(Tracked& target) {
    m_destroyQueue.emplace_back(&target);
}

void Runtime::runDestroys() {
    // A destroy may ask for more destroys; those happen in this frame too.
    for (int round = 0; round < kMaxDestroyRounds && !m_destroyQueue.empty(); ++round) {
        // Weak entries: an earlier one may free a later one (a child of a destroyed object).
        m_destroyBatch.swap(m_destroyQueue);
        m_destroyQueue.clear();
        for (size_t i = 0; i < m_destroyBatch.size(); ++i) {
            Tracked* t = m_destroyBatch[i].get();
            if (!t) continue;
            if (auto* object = dynamic_cast<SceneObject*>(t))
                destroyNow(*object);
            else if (auto* component = dynamic_cast<Component*>(t))
                destroyNow(*component);
        }
    }
    compactUpdates();
}

// Runs onDestroy on an object's own components before its children's, and only where onCreate ran.
// m_destroyed is set first so that refreshLife cannot bring the component back.
void Runtime::endLife(SceneObject& object) {
    for (size_t i = 0; i < object.m_components.size(); ++i) {
        Component& c = *object.m_components[i];
        if (c.m_destroyed) continue;
        c.m_destroyed = true;
        if (c.m_created) c.onDestroy();
    }
    for (size_t i = 0; i < object.m_children.size(); ++i) endLife(*object.m_children[i]);
}

// m_dying makes a nested call return early and makes refreshActive count the object as inactive,
// so the whole subtree is disabled before the first onDestroy. The object is freed with its
// children when owned goes out of scope.
void Runtime::destroyNow(SceneObject& object) {
    if (object.m_dying) return;
    object.m_dying = true;
    object.m_destroyRequested = true;
    refreshActive(object);  // onDisable through the subtree
    endLife(object);
    if (object.m_parent || object.m_scene) {
        std::unique_ptr<SceneObject> owned = object.detach();
    }
}

// With m_destroyed set, refreshLife sees an ended life and runs onDisable if the component was
// live; onDestroy follows. The erase frees the component, so c must not be used after it.
void Runtime::destroyNow(Component& c) {
    if (c.m_destroyed) return;
    c.m_destroyed = true;
    refreshLife(c);
    if (c.m_created) c.onDestroy();
    SceneObject& object = *c.m_object;
    auto it = std::find_if(object.m_components.begin(), object.m_components.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != object.m_components.end()) object.m_components.erase(it);
}

}  // namespace engine
