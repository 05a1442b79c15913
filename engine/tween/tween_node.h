#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/tracked.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_driver.h"

namespace engine {

enum class LoopType : uint8_t { Restart, Yoyo };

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

// Storage of one tween or sequence in the manager's pool. What a running tween reads every
// frame comes first, so stepping thousands of them touches three cache lines each.
struct alignas(64) TweenNode {
    static constexpr size_t kDriverBytes = 96;

    enum class State : uint8_t { Free, Live, Dead };

    uint32_t generation = 1;
    State state = State::Free;
    bool isSequence = false;
    bool unscaledTime = false;
    bool linked = false;
    uint32_t parent = kNoTween;  // the sequence that owns it

    // Settings.
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    int loops = 1;               // -1: endless
    double duration = 0;         // one loop
    double inverseDuration = 0;  // tweens only: a multiply per frame instead of a divide
    double delay = 0;

    // Progress.
    bool reversed = false;  // a yoyo's way back
    bool delayDone = false;
    bool started = false;
    bool captured = false;
    bool complete = false;
    bool finishing = false;  // firing its last callbacks
    int completedLoops = 0;
    double position = 0;  // time used, delay included
    double loopTime = 0;
    int64_t firstFrame = 0;

    const void* target = nullptr;  // what killAll finds it by; also what it writes to, mostly
    Weak<Tracked> link;            // the object or component it changes; gone means stop
    TweenDriver* driver = nullptr;
    std::function<void()> onUpdate;
    alignas(std::max_align_t) std::byte driverStorage[kDriverBytes];

    // Rarely read.
    std::function<void()> onStart, onStepComplete, onComplete;
    uint32_t nextFree = kNoTween;

    // Sequences only.
    std::vector<SequenceItem> items;  // by start time; capacity kept across reuse
    double lastAppendStart = 0;

    double totalTime() const { return loops < 0 ? -1 : delay + duration * loops; }
};

}  // namespace engine
