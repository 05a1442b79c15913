#pragma once

#include <algorithm>
#include <functional>
#include <string_view>

#include "engine/log/log.h"
#include "engine/tween/tween_manager.h"

namespace engine {

// What every handle holds: the manager and a generation-checked id. Copies are cheap; a
// handle to a tween that has ended does nothing and reads inactive. Handles are for use
// while their runtime lives.
class TweenRef {
  public:
    TweenRef() = default;
    TweenRef(TweenManager* manager, TweenId id) : m_manager(manager), m_id(id) {}

    TweenId id() const { return m_id; }
    bool isActive() const { return m_manager && m_manager->isActive(m_id); }
    // Ends it now; with complete, it first runs to its end at once (firing what lies on the
    // way, then onComplete). An endless one ends on the end value of the loop under way.
    void kill(bool complete = false) const {
        if (m_manager) m_manager->kill(m_id, complete);
    }
    void complete() const { kill(true); }

  protected:
    TweenNode* node() const { return m_manager ? m_manager->find(m_id) : nullptr; }

    TweenManager* m_manager = nullptr;
    TweenId m_id;
};

// The fluent settings shared by tweens and sequences. Set them before the tween starts.
template <class Self>
class TweenControls : public TweenRef {
  public:
    using TweenRef::TweenRef;

    Self& ease(Ease curve) {
        return set([&](TweenNode& n) { n.ease = curve; });
    }
    // By name ("OutBack"); an unknown name is logged and leaves the curve as it was.
    Self& ease(std::string_view name) {
        if (auto curve = easeFromName(name)) return ease(*curve);
        log::error("tween: unknown ease curve \"", name, "\"");
        return self();
    }
    Self& delay(float seconds) {
        return set([&](TweenNode& n) { n.delay = std::max(0.0, static_cast<double>(seconds)); });
    }
    // count -1 loops without end; 0 plays once, like 1.
    Self& loops(int count, LoopType type = LoopType::Restart) {
        return set([&](TweenNode& n) {
            n.loops = count < 0 ? -1 : std::max(1, count);
            n.loopType = type;
        });
    }
    Self& unscaledTime(bool unscaled = true) {
        return set([&](TweenNode& n) { n.unscaledTime = unscaled; });
    }
    // Groups it for tween::killAll(target).
    Self& target(const void* id) {
        return set([&](TweenNode& n) { n.target = id; });
    }
    // Stops it, untouched, once this object or component is gone.
    Self& link(Tracked& owner) {
        return set([&](TweenNode& n) {
            n.linked = true;
            n.link = &owner;
        });
    }
    // Once, after the delay.
    Self& onStart(std::function<void()> f) {
        return set([&](TweenNode& n) { n.onStart = std::move(f); });
    }
    // Every step it moves.
    Self& onUpdate(std::function<void()> f) {
        return set([&](TweenNode& n) { n.onUpdate = std::move(f); });
    }
    // At the end of each loop.
    Self& onStepComplete(std::function<void()> f) {
        return set([&](TweenNode& n) { n.onStepComplete = std::move(f); });
    }
    Self& onComplete(std::function<void()> f) {
        return set([&](TweenNode& n) { n.onComplete = std::move(f); });
    }

  private:
    Self& self() { return static_cast<Self&>(*this); }
    template <class F>
    Self& set(F&& change) {
        if (TweenNode* n = node()) change(*n);
        return self();
    }
};

class TweenHandle : public TweenControls<TweenHandle> {
  public:
    using TweenControls::TweenControls;
};

// A timeline of tweens, sequences, intervals and callbacks; with only an interval and a
// callback it is the game's timer. Build it before it starts (it starts next frame), and
// set a tween's delay and loops before adding it: its length is taken then. A sequence
// runs its timeline linearly (ease is not used); callbacks fire on forward passes only, so
// a yoyo plays its way back silently. An endless tween inside a sequence plays one loop.
class Sequence : public TweenControls<Sequence> {
  public:
    using TweenControls::TweenControls;

    // At the end of everything so far.
    Sequence& append(const TweenRef& child) {
        return build([&] { m_manager->append(m_id, child.id()); });
    }
    // Together with the item appended last.
    Sequence& join(const TweenRef& child) {
        return build([&] { m_manager->join(m_id, child.id()); });
    }
    Sequence& insert(float at, const TweenRef& child) {
        return build([&] { m_manager->insert(m_id, at, child.id()); });
    }
    Sequence& appendInterval(float seconds) {
        return build([&] { m_manager->appendInterval(m_id, seconds); });
    }
    Sequence& appendCallback(std::function<void()> f) {
        return build([&] { m_manager->appendCallback(m_id, std::move(f)); });
    }
    Sequence& insertCallback(float at, std::function<void()> f) {
        return build([&] { m_manager->insertCallback(m_id, at, std::move(f)); });
    }

  private:
    template <class F>
    Sequence& build(F&& change) {
        if (m_manager) change();
        return *this;
    }
};

}  // namespace engine
