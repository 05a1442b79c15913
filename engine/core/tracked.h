#pragma once

#include <cstdint>

namespace engine {

// Base of everything a weak reference can point at (scene objects, components).
// Each instance owns a slot in one table; the slot's generation changes when the
// instance dies, so old references read as empty instead of dangling.
class Tracked {
  public:
    Tracked();
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked();

    uint32_t handleIndex() const { return m_index; }
    uint32_t handleGeneration() const { return m_generation; }
    // Rises with every instance made and is never reused, unlike the slot: whatever must
    // come out in the same order on every run sorts by it, never by slot or address.
    uint64_t creationOrder() const { return m_creationOrder; }

    static Tracked* resolve(uint32_t index, uint32_t generation);

  private:
    uint32_t m_index;
    uint32_t m_generation;
    uint64_t m_creationOrder;
};

// A reference that reads empty once its target is destroyed.
template <class T>
class Weak {
  public:
    Weak() = default;
    Weak(T* target) {  // NOLINT: converting from a pointer is the point
        if (target) {
            m_index = target->handleIndex();
            m_generation = target->handleGeneration();
        }
    }
    T* get() const {
        Tracked* t = Tracked::resolve(m_index, m_generation);
        return t ? static_cast<T*>(t) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Weak& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Weak(); }

  private:
    uint32_t m_index = 0;
    uint32_t m_generation = 0;
};

}  // namespace engine
