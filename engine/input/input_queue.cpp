#include "engine/input/input_queue.h"

namespace engine {
namespace {
// Enough for a busy frame of several fingers; the lists are swapped, never freed.
constexpr size_t kReservedEvents = 64;
}  // namespace

Input::Input(Runtime& runtime) {
    m_pendingEvents.reserve(kReservedEvents);
    m_frameEvents.reserve(kReservedEvents);
    runtime.subscribe(FrameStage::PlatformEvents, *this);
}

void Input::push(PointerInput::Kind kind, int pointerId, Vec2 position) {
    m_pendingEvents.push_back({kind, pointerId, position});
}

void Input::keyDown(Key key) {
    m_pendingKeys[static_cast<size_t>(key)] = true;
}

void Input::onStage(FrameStage stage) {
    if (stage != FrameStage::PlatformEvents) return;
    m_frameEvents.swap(m_pendingEvents);
    m_pendingEvents.clear();
    m_frameKeys = m_pendingKeys;
    m_pendingKeys = {};
}

}  // namespace engine
