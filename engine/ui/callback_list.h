#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Listeners called in the order they were added. A listener may add or remove listeners,
// itself included, while the list runs: new ones wait for the next call, removed ones are
// not called again.
class CallbackList {
  public:
    using Id = uint32_t;

    Id add(std::function<void()> listener);
    void remove(Id id);
    void clear();
    void invoke();
    bool empty() const;

  private:
    struct Entry {
        Id id;
        std::shared_ptr<std::function<void()>> listener;  // null once removed mid-call
    };
    void compact();

    std::vector<Entry> m_entries;
    Id m_nextId = 1;
    int m_invoking = 0;
};

}  // namespace engine
