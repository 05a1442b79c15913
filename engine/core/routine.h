#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

struct RoutineId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, Seconds, RealtimeSeconds, Until } kind = Kind::NextFrame;
    double seconds = 0;
    std::function<bool()> condition;
};

// A frame-stepped coroutine: `co_await waitSeconds(0.5f)`, `co_await nextFrame()`,
// `co_await waitUntil([&]{ return done; })`. Start it with Component::startRoutine.
class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    Handle release() { return std::exchange(m_handle, {}); }

  private:
    void reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

struct RoutineAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

inline RoutineAwaiter nextFrame() {
    return {RoutineWait{RoutineWait::Kind::NextFrame, 0, {}}};
}
// Scaled game time.
inline RoutineAwaiter waitSeconds(double s) {
    return {RoutineWait{RoutineWait::Kind::Seconds, s, {}}};
}
inline RoutineAwaiter waitSecondsRealtime(double s) {
    return {RoutineWait{RoutineWait::Kind::RealtimeSeconds, s, {}}};
}
// GCC 12 may destroy a temporary of a co_await expression twice: the condition is moved out
// of the caller's lambda so that a second destruction finds nothing to release. Lambdas that
// capture owning values are safest held in a named awaiter: `auto ready = waitUntil(...); co_await ready;`
template <class Condition>
RoutineAwaiter waitUntil(Condition&& condition) {
    return {RoutineWait{RoutineWait::Kind::Until, 0, std::function<bool()>(std::move(condition))}};
}

}  // namespace engine
