#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/service.h"
#include "engine/math/vector.h"

namespace engine {

enum class Key { Back, Count };  // Back: the device back key, Escape on desktop

// One raw pointer event from the platform. Pointer -1 is the mouse; fingers are 0..n.
struct PointerInput {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    int pointerId = 0;
    Vec2 position;  // pixels, origin bottom left, y up
};

// The per-runtime input queue. The platform layer (the SDL host, the test driver) pushes
// events at any time; the frame takes the ones pushed before it at its start, and the
// event system dispatches them later in the same frame.
class Input : public Service {
  public:
    explicit Input(Runtime& runtime);

    static constexpr int kMousePointer = -1;

    void pointerDown(int pointerId, Vec2 screenPos) { push(PointerInput::Kind::Down, pointerId, screenPos); }
    void pointerMove(int pointerId, Vec2 screenPos) { push(PointerInput::Kind::Move, pointerId, screenPos); }
    void pointerUp(int pointerId, Vec2 screenPos) { push(PointerInput::Kind::Up, pointerId, screenPos); }
    void keyDown(Key key);

    bool wasPressedThisFrame(Key key) const { return m_frameKeys[static_cast<size_t>(key)]; }
    // The pointer events taken by the current frame, in the order they were pushed.
    std::span<const PointerInput> framePointerEvents() const { return m_frameEvents; }

    void onStage(FrameStage stage) override;

  private:
    void push(PointerInput::Kind kind, int pointerId, Vec2 position);

    using KeySet = std::array<bool, static_cast<size_t>(Key::Count)>;
    std::vector<PointerInput> m_pendingEvents;
    std::vector<PointerInput> m_frameEvents;
    KeySet m_pendingKeys{};
    KeySet m_frameKeys{};
};

}  // namespace engine
