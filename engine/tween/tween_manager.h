#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/service.h"
#include "engine/tween/tween_node.h"

namespace engine {

class Runtime;

// The runtime's tweens and sequences: a pool of nodes, advanced in FrameStage::Tweens.
// A tween made during a frame first moves in the next frame's Tweens stage, so a 1 s tween
// started in onUpdate ends 60 frames later at 60 Hz. Game code uses the tween:: functions.
class TweenManager final : public Service {
  public:
    explicit TweenManager(Runtime& runtime);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void onStage(FrameStage stage) override;

    // A tween driven by a D built from args in the node's own storage.
    template <class D, class... Args>
    TweenId createTween(float duration, const void* target, Tracked* link, Args&&... args) {
        static_assert(sizeof(D) <= TweenNode::kDriverBytes,
                      "tween driver too big: capture less in the getter and setter");
        static_assert(alignof(D) <= alignof(std::max_align_t));
        TweenId id = allocate(false, target, link);
        TweenNode& n = node(id.index);
        n.driver = new (n.driverStorage) D(std::forward<Args>(args)...);
        n.duration = std::max(0.0, static_cast<double>(duration));
        n.inverseDuration = n.duration > 0 ? 1 / n.duration : 0;
        return id;
    }
    TweenId createSequence();

    // The node while the id is live, else null.
    TweenNode* find(TweenId id) {
        if (id.index >= capacity()) return nullptr;
        TweenNode& n = node(id.index);
        return n.generation == id.generation && n.state == TweenNode::State::Live ? &n : nullptr;
    }
    const TweenNode* find(TweenId id) const { return const_cast<TweenManager*>(this)->find(id); }
    bool isActive(TweenId id) const { return find(id) != nullptr; }
    // Completing jumps to the end (firing what lies on the way and onComplete) before ending.
    void kill(TweenId id, bool complete);
    // Every tween and sequence made with this target id; returns how many.
    int killAll(const void* target, bool complete);
    // Tweens and sequences running on their own (not nested).
    int runningCount() const;

    // Building a sequence; a sequence that has started running can no longer change.
    void append(TweenId sequence, TweenId child);
    void join(TweenId sequence, TweenId child);
    void insert(TweenId sequence, double at, TweenId child);
    void appendInterval(TweenId sequence, double seconds);
    void insertCallback(TweenId sequence, double at, std::function<void()> callback);
    void appendCallback(TweenId sequence, std::function<void()> callback);

  private:
    static constexpr uint32_t kChunkSize = 256;
    static constexpr size_t kPrefetchAhead = 16;
    // Room every sequence node gets on first use. Freed nodes go round all sequences, so a
    // node last used by a one-step timer would otherwise grow again under a longer sequence.
    static constexpr size_t kSequenceRoom = 8;

    TweenNode& node(uint32_t index) const { return m_chunks[index / kChunkSize][index % kChunkSize]; }
    uint32_t capacity() const { return static_cast<uint32_t>(m_chunks.size()) * kChunkSize; }
    TweenId allocate(bool sequence, const void* target, Tracked* link);
    uint32_t takeFreeNode(bool sequence);
    void markDead(uint32_t index);
    void release(uint32_t index);
    void endBusy();
    void dropStaleRunning();
    static void prefetchNode(const TweenNode& n);
    TweenNode* buildableSequence(TweenId id, const char* action);
    bool adopt(TweenNode& sequence, uint32_t sequenceIndex, TweenId child);
    void placeItem(TweenNode& sequence, SequenceItem item);

    // Playback (tween_playback.cpp).
    bool alive(uint32_t index, uint32_t generation) const;
    // The common frame of a running tween, inside one loop with only onUpdate to fire; false
    // (and nothing done) for anything else, which advance() handles.
    bool stepWithinLoop(TweenNode& n, double dt);
    void advance(uint32_t index, double dt);
    void playLoops(uint32_t index, uint32_t generation, double dt);
    void playSpan(uint32_t index, uint32_t generation, double to);
    void playSequenceForward(uint32_t index, uint32_t generation, double to);
    void applyTween(TweenNode& n);
    void seek(uint32_t index, double time);
    void seekSequence(TweenNode& n, double at);
    void finishNow(uint32_t index);
    bool fire(const std::function<void()>& callback, uint32_t index, uint32_t generation);

    Runtime& m_runtime;
    std::vector<std::unique_ptr<TweenNode[]>> m_chunks;  // nodes never move: callbacks may run from them
    uint32_t m_freeHead = kNoTween;
    // Freed nodes whose item list kept its room: sequences take these first, so a sequence
    // built again and again (a blink, a bounce) allocates nothing after its first time.
    uint32_t m_freeWithItemsHead = kNoTween;
    // A node kept beside its id: the frame's walk reaches it without going through the chunks.
    struct Running {
        TweenNode* node;
        TweenId id;
    };
    std::vector<Running> m_running;  // stale ids are skipped, then dropped after the stage
    int m_staleRunning = 0;          // ids in m_running that ended or joined a sequence since the last drop
    std::vector<uint32_t> m_pendingRelease;
    int m_busy = 0;  // while playback runs, ended nodes wait to be released
};

}  // namespace engine
