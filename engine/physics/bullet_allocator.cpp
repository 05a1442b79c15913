// Bullet allocates small arrays whenever two bodies start to overlap (the pair's collision
// algorithm, its child algorithms, its contact list) and frees them when they part. A carried
// object sweeping over shelves meets and leaves neighbours every few frames, so Bullet gets its
// memory here: freed blocks wait in free lists by size class and are handed out again, and the
// heap is asked only when a class has none left. Memory is kept up to the peak in use.
#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstddef>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {
namespace {

constexpr int kClasses = 13;         // 16 bytes to 64 KiB, doubling
constexpr std::size_t kHeader = 16;  // keeps what follows 16-byte aligned
constexpr std::size_t kSmallest = 16;
constexpr int kUnpooled = -1;  // larger blocks go straight back to the heap

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    std::mutex mutex;
    std::array<FreeBlock*, kClasses> free{};
};

Pools& pools() {
    static Pools* p = new Pools;  // never destroyed: Bullet may free after static destructors ran
    return *p;
}

// A block waiting in a free list is out of bounds to the address sanitizer, so a use after
// free of a Bullet object is still caught.
void markFree([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(memory, size);
#endif
}

void markInUse([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(memory, size);
#endif
}

int classOf(std::size_t size) {
    std::size_t capacity = kSmallest;
    for (int c = 0; c < kClasses; ++c, capacity *= 2)
        if (size <= capacity) return c;
    return kUnpooled;
}

std::size_t capacityOf(int sizeClass) {
    return kSmallest << sizeClass;
}

void* allocate(std::size_t size) {
    int sizeClass = classOf(size);
    void* block = nullptr;
    if (sizeClass != kUnpooled) {
        Pools& p = pools();
        std::lock_guard lock(p.mutex);
        if (FreeBlock* head = p.free[sizeClass]) {
            p.free[sizeClass] = head->next;
            block = head;
            markInUse(static_cast<char*>(block) + kHeader, capacityOf(sizeClass));
        }
    }
    if (!block) block = ::operator new(kHeader + (sizeClass == kUnpooled ? size : capacityOf(sizeClass)));
    *static_cast<int*>(block) = sizeClass;
    return static_cast<char*>(block) + kHeader;
}

void release(void* memory) {
    if (!memory) return;
    void* block = static_cast<char*>(memory) - kHeader;
    int sizeClass = *static_cast<int*>(block);
    if (sizeClass == kUnpooled) {
        ::operator delete(block);
        return;
    }
    Pools& p = pools();
    std::lock_guard lock(p.mutex);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = p.free[sizeClass];
    p.free[sizeClass] = freed;
    markFree(memory, capacityOf(sizeClass));
}

// Installed before main, so no block Bullet holds ever came from another allocator.
const bool kInstalled = [] {
    btAlignedAllocSetCustom(allocate, release);
    return true;
}();

}  // namespace
}  // namespace engine
