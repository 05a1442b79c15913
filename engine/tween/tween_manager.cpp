/*
 * Owns the pool of tween nodes and walks the running ones in the Tweens stage of each frame.
 * Allocation takes a node from a free list, resets it and adds it to m_running; ending it raises
 * its generation, so old ids stop matching, and its storage later returns to a free list. While
 * m_busy is above zero a callback may be executing from a node, so ended nodes wait in
 * m_pendingRelease until the outermost endBusy(). The building calls put children and callbacks on
 * a sequence's timeline, and an adopted child is then played by its sequence instead of the walk.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/log/log.h"

namespace engine {

TweenManager::TweenManager(Runtime& runtime) : m_runtime(runtime) {
    m_running.reserve(1024);
    m_pendingRelease.reserve(256);
    m_runtime.subscribe(FrameStage::Tweens, *this);
}

TweenManager::~TweenManager() {
    m_runtime.unsubscribe(*this);
}

// Sequences look first among nodes whose item list kept its room, plain tweens among the others.
// Each falls back to the other list before the pool grows by a chunk.
uint32_t TweenManager::takeFreeNode(bool sequence) {
    uint32_t* head = sequence ? &m_freeWithItemsHead : &m_freeHead;
    if (*head == kNoTween) head = sequence ? &m_freeHead : &m_freeWithItemsHead;
    if (*head == kNoTween) {
        head = &m_freeHead;
        // Has to be read before the push, as capacity() counts chunks: it is the index of the new
        // chunk's first node.
        uint32_t first = capacity();
        m_chunks.push_back(std::make_unique<TweenNode[]>(kChunkSize));
        // Linking from the last node down leaves the lowest index at the head, so new nodes are
        // handed out in memory order.
        for (uint32_t i = kChunkSize; i-- > 0;) {
            node(first + i).nextFree = *head;
            *head = first + i;
        }
    }
    uint32_t index = *head;
    *head = node(index).nextFree;
    return index;
}

// Resets what release() leaves behind. The generation is deliberately not reset: it must keep
// rising, or an old handle could match the node's next user.
TweenId TweenManager::allocate(bool sequence, const void* target, Tracked* link) {
    uint32_t index = takeFreeNode(sequence);
    TweenNode& n = node(index);

    if (sequence) n.items.reserve(kSequenceRoom);
    n.state = TweenNode::State::Live;
    n.isSequence = sequence;
    n.parent = kNoTween;
    n.duration = n.delay = 0;
    n.loops = 1;
    n.loopType = LoopType::Restart;
    n.ease = Ease::OutQuad;
    n.unscaledTime = false;
    n.target = target;
    n.linked = link != nullptr;
    n.link = link;
    // A node made in frame 100 gets 101 here, and onStage passes over it until then, even if it
    // was made before that frame's stage.
    n.firstFrame = m_runtime.time().frameCount + 1;
    n.position = n.loopTime = 0;
    n.completedLoops = 0;
    n.reversed = n.delayDone = n.started = n.captured = n.complete = n.finishing = false;
    n.lastAppendStart = 0;

    TweenId id{index, n.generation};
    // Tweens killed between stages leave stale ids; drop them before growing the list.
    if (m_running.size() == m_running.capacity() && m_busy == 0) dropStaleRunning();
    m_running.push_back({&n, id});
    return id;
}

TweenId TweenManager::createSequence() {
    return allocate(true, nullptr, nullptr);
}

// Ends a node and, through its items, the children still live. The state changes before the
// children are visited, so a second call on the same node returns at once.
void TweenManager::markDead(uint32_t index) {
    TweenNode& n = node(index);
    if (n.state != TweenNode::State::Live) return;
    n.state = TweenNode::State::Dead;
    ++n.generation;  // every handle to it reads inactive from now on
    // Only whether this count is zero matters, so a child counted once in adopt() and again here
    // is fine.
    ++m_staleRunning;
    for (const SequenceItem& item : n.items)
        if (find(item.child)) markDead(item.child.index);
    // A callback of this node may be running: its storage stays until playback is done.
    if (m_busy > 0)
        m_pendingRelease.push_back(index);
    else
        release(index);
}

void TweenManager::release(uint32_t index) {
    TweenNode& n = node(index);
    // The driver was built in place in the node's storage, so its destructor is called by hand and
    // nothing is deleted.
    if (n.driver) n.driver->~TweenDriver();
    n.driver = nullptr;
    n.onStart = nullptr;
    n.onUpdate = nullptr;
    n.onStepComplete = nullptr;
    n.onComplete = nullptr;
    n.items.clear();
    n.link.reset();
    n.state = TweenNode::State::Free;
    // clear() keeps the vector's capacity, so a node once used by a sequence lands in the list
    // that sequences try first.
    uint32_t& head = n.items.capacity() > 0 ? m_freeWithItemsHead : m_freeHead;
    n.nextFree = head;
    head = index;
}

void TweenManager::endBusy() {
    if (--m_busy > 0) return;
    // Releasing runs capture destructors, which may end more tweens; those queue up here too.
    ++m_busy;
    // Walks by index and reads the size each time, because a release may add entries and move the
    // vector's storage.
    for (size_t i = 0; i < m_pendingRelease.size(); ++i) release(m_pendingRelease[i]);
    m_pendingRelease.clear();
    --m_busy;
}

void TweenManager::onStage(FrameStage stage) {
    if (stage != FrameStage::Tweens) return;
    const Time& time = m_runtime.time();
    ++m_busy;
    // Tweens started by callbacks join the end and wait for the next frame anyway.
    const size_t count = m_running.size();
    for (size_t i = 0; i < count; ++i) {
        // Nodes and their targets lie scattered in memory: fetch a node some steps ahead, then,
        // once it is in, what it writes to.
        if (i + kPrefetchAhead < count) prefetchNode(*m_running[i + kPrefetchAhead].node);
        // Half as far ahead as the node fetch, since reading target needs the node itself. A stale
        // entry can still be read, because chunks stay allocated as long as the manager lives.
        if (i + kPrefetchAhead / 2 < count)
            if (const void* target = m_running[i + kPrefetchAhead / 2].node->target)
                __builtin_prefetch(target);
        // A copy, because a callback may start a tween and make m_running reallocate. The node
        // pointer stays good, as nodes never move.
        const Running running = m_running[i];
        TweenNode& n = *running.node;
        // Skips entries whose node has ended or been reused, children that their sequence plays,
        // and tweens still waiting for their first frame.
        if (n.generation != running.id.generation || n.state != TweenNode::State::Live ||
            n.parent != kNoTween || time.frameCount < n.firstFrame)
            continue;
        const double dt = n.unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
        if (!stepWithinLoop(n, dt)) advance(running.id.index, dt);
    }
    dropStaleRunning();
    endBusy();
}

void TweenManager::prefetchNode(const TweenNode& n) {
    // Up to and including the driver's first line: what a steady frame reads.
    const auto* last = reinterpret_cast<const char*>(n.driverStorage);
    for (const auto* line = reinterpret_cast<const char*>(&n); line <= last; line += 64)
        __builtin_prefetch(line);
}

// Shifts the entries of m_running, so it must not run during the walk in onStage. That is why
// allocate() calls it only when m_busy is 0. An adopted child loses its entry here but stays live.
void TweenManager::dropStaleRunning() {
    if (m_staleRunning == 0) return;
    m_staleRunning = 0;
    std::erase_if(m_running, [this](const Running& running) {
        const TweenNode* n = find(running.id);
        return !n || n->parent != kNoTween;
    });
}

void TweenManager::kill(TweenId id, bool complete) {
    TweenNode* n = find(id);
    if (!n) return;
    if (complete) {
        if (n->finishing) return;  // completing already: let it end the one time
        ++m_busy;
        finishNow(id.index);
        endBusy();
    }
    // Looked up again because callbacks fired while finishing may already have ended it. A plain
    // kill during completion also gets here and ends the tween at once.
    if (find(id)) markDead(id.index);
}

int TweenManager::killAll(const void* target, bool complete) {
    // Null is the target of tweens that have no group, so it must not match them all.
    if (!target) return 0;
    int killed = 0;
    ++m_busy;
    // Completing may start tweens and grow the pool; indices stay valid.
    for (uint32_t i = 0; i < capacity(); ++i) {
        TweenNode& n = node(i);
        if (n.state != TweenNode::State::Live || n.target != target) continue;
        // The id is taken before finishing, so a slot whose tween ended on the way is not killed a
        // second time.
        TweenId id{i, n.generation};
        if (complete) finishNow(i);
        if (find(id)) markDead(i);
        ++killed;
    }
    endBusy();
    return killed;
}

int TweenManager::runningCount() const {
    int count = 0;
    for (const Running& running : m_running)
        if (const TweenNode* n = find(running.id); n && n->parent == kNoTween) ++count;
    return count;
}

TweenNode* TweenManager::buildableSequence(TweenId id, const char* action) {
    TweenNode* s = find(id);
    if (!s || !s->isSequence) {
        log::error("tween: ", action, " on a sequence that has ended");
        return nullptr;
    }
    // Position alone is not enough: once the delay has passed, the sequence counts as started even
    // at position 0.
    if (s->position > 0 || s->delayDone) {
        log::error("tween: ", action, " on a sequence that is already running; build it before it starts");
        return nullptr;
    }
    return s;
}

bool TweenManager::adopt(TweenNode& sequence, uint32_t sequenceIndex, TweenId child) {
    TweenNode* c = find(child);
    if (!c) {
        log::error("tween: cannot add an ended tween to a sequence");
        return false;
    }
    if (c == &sequence || c->parent != kNoTween || c->position > 0 || c->delayDone) {
        log::error("tween: a tween can join one sequence only, before it has started");
        return false;
    }
    if (c->loops < 0) {
        log::warning("tween: an endless tween in a sequence plays one loop");
        // Must happen before placeItem() reads the child's total time, which needs a finite number
        // of loops.
        c->loops = 1;
    }
    c->parent = sequenceIndex;
    ++m_staleRunning;  // its sequence plays it from now on
    return true;
}

// Stretches the sequence to cover the item: at duration 2, a 1 s child at 1.5 makes it 2.5, while
// one at 0.5 leaves it at 2. The child's length is read only here, so later changes to its delay
// or loops do not move the timeline.
void TweenManager::placeItem(TweenNode& sequence, SequenceItem item) {
    double span = 0;
    if (const TweenNode* c = find(item.child)) span = c->totalTime();
    sequence.duration = std::max(sequence.duration, item.start + span);
    // Items stay ordered by start time; equal times keep the order they were added in.
    auto at = std::upper_bound(sequence.items.begin(), sequence.items.end(), item.start,
                               [](double t, const SequenceItem& i) { return t < i.start; });
    sequence.items.insert(at, std::move(item));
}

void TweenManager::insert(TweenId sequence, double at, TweenId child) {
    TweenNode* s = buildableSequence(sequence, "insert");
    if (!s || !adopt(*s, sequence.index, child)) return;
    placeItem(*s, SequenceItem{std::max(0.0, at), child, nullptr, false});
}

void TweenManager::append(TweenId sequence, TweenId child) {
    TweenNode* s = buildableSequence(sequence, "append");
    if (!s || !adopt(*s, sequence.index, child)) return;
    // Noted before placeItem() moves the end. Appending 1 s and then 0.5 s leaves this at 1 and
    // the duration at 1.5; joining a 2 s tween then starts it at 1 and extends the duration to 3,
    // where the next append begins.
    s->lastAppendStart = s->duration;
    placeItem(*s, SequenceItem{s->duration, child, nullptr, false});
}

void TweenManager::join(TweenId sequence, TweenId child) {
    TweenNode* s = buildableSequence(sequence, "join");
    if (!s || !adopt(*s, sequence.index, child)) return;
    // The join point moves only with append(), so intervals, callbacks and inserts in between do
    // not shift it. Before the first append it is 0.
    placeItem(*s, SequenceItem{s->lastAppendStart, child, nullptr, false});
}

void TweenManager::appendInterval(TweenId sequence, double seconds) {
    // An interval is no item, just a longer duration: the next append starts later, and a trailing
    // one still delays the sequence's end.
    if (TweenNode* s = buildableSequence(sequence, "appendInterval")) s->duration += std::max(0.0, seconds);
}

void TweenManager::insertCallback(TweenId sequence, double at, std::function<void()> callback) {
    if (TweenNode* s = buildableSequence(sequence, "insertCallback"))
        placeItem(*s, SequenceItem{std::max(0.0, at), TweenId{}, std::move(callback), false});
}

void TweenManager::appendCallback(TweenId sequence, std::function<void()> callback) {
    if (TweenNode* s = buildableSequence(sequence, "appendCallback"))
        placeItem(*s, SequenceItem{s->duration, TweenId{}, std::move(callback), false});
}

}  // namespace engine
