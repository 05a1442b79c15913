// How tweens and sequences move through time: delay, loops, yoyo legs, nested timelines.
#include <algorithm>
#include <cmath>

#include "engine/tween/tween_manager.h"

namespace engine {
namespace {
// Frame deltas are floats summed in doubles; this keeps "60 frames of 1/60 s" from ending a frame late.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

bool TweenManager::alive(uint32_t index, uint32_t generation) const {
    const TweenNode& n = node(index);
    return n.generation == generation && n.state == TweenNode::State::Live;
}

bool TweenManager::fire(const std::function<void()>& callback, uint32_t index, uint32_t generation) {
    if (callback) callback();
    return alive(index, generation);
}

bool TweenManager::stepWithinLoop(TweenNode& n, double dt) {
    if (n.isSequence || !n.started || !n.delayDone || n.complete || (n.linked && !n.link)) return false;
    if (!(dt + kTimeEpsilon < n.duration - n.loopTime)) return false;
    n.position += dt;
    n.loopTime += dt;
    applyTween(n);
    if (n.onUpdate) n.onUpdate();
    return true;
}

void TweenManager::advance(uint32_t index, double dt) {
    TweenNode& n = node(index);
    const uint32_t generation = n.generation;
    if (n.complete) return;
    if (n.linked && !n.link) {
        markDead(index);  // its target is gone: stop without touching it
        return;
    }
    if (!n.delayDone) {
        n.position += dt;
        if (n.position + kTimeEpsilon < n.delay) return;
        dt = std::max(0.0, n.position - n.delay);
        n.position = n.delay;
        n.delayDone = true;
    }
    if (!n.captured) {
        n.captured = true;
        if (n.driver) n.driver->capture();
    }
    if (!n.started) {
        n.started = true;
        if (!fire(n.onStart, index, generation)) return;
    }
    playLoops(index, generation, dt);
}

void TweenManager::playLoops(uint32_t index, uint32_t generation, double dt) {
    TweenNode& n = node(index);
    double remaining = dt;
    for (;;) {
        const double left = n.duration - n.loopTime;
        if (remaining + kTimeEpsilon < left) {
            n.position += remaining;
            playSpan(index, generation, n.loopTime + remaining);
            if (!alive(index, generation)) return;
            break;
        }
        remaining = std::max(0.0, remaining - left);
        n.position += left;
        playSpan(index, generation, n.duration);
        if (!alive(index, generation)) return;
        ++n.completedLoops;
        // A zero-length loop would repeat forever within one step.
        if ((n.loops >= 0 && n.completedLoops >= n.loops) || n.duration <= 0) {
            n.complete = true;
            n.finishing = true;
            bool stillAlive = fire(n.onUpdate, index, generation) &&
                              fire(n.onStepComplete, index, generation) &&
                              fire(n.onComplete, index, generation);
            n.finishing = false;
            if (!stillAlive) return;
            // Nested ones stay with their sequence, which may play them again.
            if (n.parent == kNoTween) markDead(index);
            return;
        }
        if (!fire(n.onStepComplete, index, generation)) return;
        n.loopTime = 0;
        if (n.loopType == LoopType::Yoyo)
            n.reversed = !n.reversed;
        else if (n.isSequence)
            seekSequence(n, 0);
        if (!alive(index, generation)) return;
    }
    fire(n.onUpdate, index, generation);
}

void TweenManager::playSpan(uint32_t index, uint32_t generation, double to) {
    TweenNode& n = node(index);
    if (!n.isSequence) {
        n.loopTime = to;
        applyTween(n);
        return;
    }
    if (n.reversed) {
        n.loopTime = to;
        seekSequence(n, n.duration - to);  // callbacks fire on the way forward only
        return;
    }
    n.loopTime = to;
    playSequenceForward(index, generation, to);
}

void TweenManager::playSequenceForward(uint32_t index, uint32_t generation, double to) {
    TweenNode& s = node(index);
    // Items do not change once the sequence runs, so references into them hold across callbacks.
    for (size_t i = 0; i < s.items.size(); ++i) {
        SequenceItem& item = s.items[i];
        if (item.start > to + kTimeEpsilon) break;
        if (item.child.index == kNoTween) {
            if (item.fired) continue;
            item.fired = true;
            if (!fire(item.callback, index, generation)) return;
            continue;
        }
        TweenNode* c = find(item.child);
        if (!c || c->complete) continue;
        double local = std::min(to - item.start, c->totalTime());
        advance(item.child.index, std::max(0.0, local - c->position));
        if (!alive(index, generation)) return;
    }
}

void TweenManager::applyTween(TweenNode& n) {
    double f = n.duration > 0 ? std::clamp(n.loopTime * n.inverseDuration, 0.0, 1.0) : 1.0;
    if (n.reversed) f = 1.0 - f;
    const float t = static_cast<float>(f);
    // The default ease, and by far the commonest, without the call: the same sums as its curve.
    n.driver->apply(n.ease == Ease::OutQuad ? 1 - (1 - t) * (1 - t) : evaluateEase(n.ease, t));
}

void TweenManager::seek(uint32_t index, double time) {
    TweenNode& n = node(index);
    if (n.linked && !n.link) {
        markDead(index);
        return;
    }
    n.position = time;
    n.complete = false;
    // Before its delay, or back at zero before it ever ran: nothing of it to set or undo yet.
    if (time + kTimeEpsilon < n.delay || (time <= kTimeEpsilon && !n.captured)) {
        n.delayDone = false;
        n.loopTime = 0;
        n.completedLoops = 0;
        n.reversed = false;
        if (!n.captured) return;
        if (n.isSequence)
            seekSequence(n, 0);
        else
            applyTween(n);
        return;
    }
    n.delayDone = true;
    if (!n.captured) {
        n.captured = true;
        if (n.driver) n.driver->capture();
    }
    const double inLoops = time - n.delay;
    int loop = 0;
    double local = n.duration;
    if (n.duration > 0) {
        loop = static_cast<int>(std::floor((inLoops + kTimeEpsilon) / n.duration));
        local = std::max(0.0, inLoops - loop * n.duration);
    }
    if (n.loops >= 0 && loop >= n.loops) {
        loop = n.loops - 1;
        local = n.duration;
        n.complete = true;
    }
    n.completedLoops = std::max(0, loop);
    n.reversed = n.loopType == LoopType::Yoyo && loop % 2 == 1;
    n.loopTime = local;
    if (n.isSequence)
        seekSequence(n, n.reversed ? n.duration - local : local);
    else
        applyTween(n);
}

void TweenManager::seekSequence(TweenNode& s, double at) {
    // Items not reached yet go back to their starts latest first, so the earliest start wins;
    // then reached items in order, so the latest one wins where they overlap.
    for (size_t i = s.items.size(); i-- > 0;) {
        SequenceItem& item = s.items[i];
        if (item.start <= at + kTimeEpsilon) continue;
        item.fired = false;
        if (find(item.child)) seek(item.child.index, 0);
    }
    for (SequenceItem& item : s.items) {
        if (item.start > at + kTimeEpsilon) break;
        item.fired = item.start < at - kTimeEpsilon;
        if (const TweenNode* c = find(item.child))
            seek(item.child.index, std::min(at - item.start, c->totalTime()));
    }
}

void TweenManager::finishNow(uint32_t index) {
    TweenNode& n = node(index);
    if (n.loops < 0) {
        // Endless: end with the loop under way, on the tween's end value.
        n.loops = n.completedLoops + 1;
        if (n.reversed) ++n.loops;
    }
    advance(index, std::max(0.0, n.totalTime() - n.position));
}

}  // namespace engine
