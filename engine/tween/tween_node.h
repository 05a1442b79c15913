#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/tracked.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_driver.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

inline constexpr uint32_t kNoTween = UINT32_MAX;

// Names one tween or sequence; stale once it ends (the slot's generation moves on).
struct TweenId {
    uint32_t index = kNoTween;
    uint32_t generation = 0;
};

// One step of a sequence: a nested tween or sequence, or a callback, at a time on its timeline.
struct SequenceItem {
    double start = 0;
    TweenId child;  // none for a callback
    std::function<void()> callback;
    bool fired = false;  // this pass
};

// Storage of one tween or sequence in the manager's pool.
struct TweenNode {
    static constexpr size_t kDriverBytes = 96;

    enum class State : uint8_t { Free, Live, Dead };

    uint32_t generation = 1;
    State state = State::Free;
    bool isSequence = false;
    uint32_t parent = kNoTween;  // the sequence that owns it
    uint32_t nextFree = kNoTween;

    // Settings.
    double duration = 0;  // one loop
    double delay = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaledTime = false;
    const void* target = nullptr;
    bool linked = false;
    Weak<Tracked> link;  // the object or component it changes; gone means stop
    int64_t firstFrame = 0;

    // Progress.
    double position = 0;  // time used, delay included
    double loopTime = 0;
    int completedLoops = 0;
    bool reversed = false;  // a yoyo's way back
    bool delayDone = false;
    bool started = false;
    bool captured = false;
    bool complete = false;
    bool finishing = false;  // firing its last callbacks

    alignas(std::max_align_t) std::byte driverStorage[kDriverBytes];
    TweenDriver* driver = nullptr;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete;

    // Sequences only.
    std::vector<SequenceItem> items;  // by start time; capacity kept across reuse
    double lastAppendStart = 0;

    double totalTime() const { return loops < 0 ? -1 : delay + duration * loops; }
};

}  // namespace engine
