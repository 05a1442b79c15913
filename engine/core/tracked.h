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

namespace tracked_detail {
struct Slot {
    Tracked* target = nullptr;
    uint32_t generation = 1;
};
// The slot table's storage as it stands, mirrored here so that resolving a reference, done
// thousands of times a frame, is a few loads with no call. Empty until the first instance.
inline const Slot* g_slots = nullptr;
inline uint32_t g_slotCount = 0;
}  // namespace tracked_detail

inline Tracked* Tracked::resolve(uint32_t index, uint32_t generation) {
    if (index == 0 || index >= tracked_detail::g_slotCount) return nullptr;
    const tracked_detail::Slot& s = tracked_detail::g_slots[index];
    return s.generation == generation ? s.target : nullptr;
}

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
