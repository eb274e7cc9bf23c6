#pragma once
// Memory for scene objects, components and their life tokens: blocks of a
// few sizes carved from 64 KiB chunks, so that making and destroying
// objects by the hundred thousand (a floor of tiles, a wave of bullets)
// costs a few instructions a block instead of a trip through malloc.
//
// Each thread has its own blocks. A size whose blocks are all free again
// keeps its first chunk, hands the others to a spare list that serves any
// size, and starts over at the front, so a world torn down and built again
// lies in memory in the order it is made, as from a fresh heap. Chunks are
// cut from 2 MiB slabs and stay with the pool. Under AddressSanitizer
// everything goes to the global allocator, so that a use after free is
// still caught.

#include <cstddef>
#include <new>

#include <cstdint>

namespace engine::detail {

namespace pool {
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooled = false;
#else
inline constexpr bool kPooled = true;
#endif
inline constexpr std::size_t kChunk = 64 * 1024;  // aligned to its size: a block finds its chunk by masking
inline constexpr std::size_t kHeader = 64;
inline constexpr std::size_t kGrain = 16;
inline constexpr std::size_t kLargest = 1024;
inline constexpr std::size_t kClasses = kLargest / kGrain;

struct Chunk {
    uint64_t owner;  // the thread whose pool carved it
    Chunk* next;     // the size's chunks in the order they were made
};
struct FreeBlock {
    FreeBlock* next;
};
struct SizeClass {
    FreeBlock* free = nullptr;
    char* bump = nullptr;
    char* end = nullptr;
    Chunk* first = nullptr;
    Chunk* last = nullptr;
    Chunk* current = nullptr;
    std::size_t live = 0;
};
struct Pool {
    uint64_t id = 0;
    SizeClass classes[kClasses];
};
// Plain data, so it is usable until the thread is gone (objects destroyed
// by static destructors at exit included).
extern thread_local constinit Pool tPool __attribute__((tls_model("initial-exec")));

void* AllocateSlow(std::size_t size);
void FreeSlow(void* p, std::size_t size) noexcept;
}  // namespace pool

inline void* PoolAllocate(std::size_t size) {
    using namespace pool;
    if (!kPooled || size - 1 >= kLargest) return ::operator new(size);
    const std::size_t k = (size - 1) / kGrain;
    SizeClass& c = tPool.classes[k];
    if (FreeBlock* b = c.free) {
        ++c.live;
        c.free = b->next;
        return b;
    }
    const std::size_t block = (k + 1) * kGrain;
    if (static_cast<std::size_t>(c.end - c.bump) < block) return AllocateSlow(size);
    ++c.live;
    void* p = c.bump;
    c.bump += block;
    return p;
}

inline void PoolFree(void* p, std::size_t size) noexcept {
    using namespace pool;
    if (!p) return;
    if (!kPooled || size - 1 >= kLargest) {
        ::operator delete(p);
        return;
    }
    auto* chunk = reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(p) & ~(kChunk - 1));
    Pool& pool = tPool;
    SizeClass& c = pool.classes[(size - 1) / kGrain];
    if (chunk->owner != pool.id || c.live == 1) return FreeSlow(p, size);
    --c.live;
    auto* b = static_cast<FreeBlock*>(p);
    b->next = c.free;
    c.free = b;
}

// A standard allocator over the pool (for shared_ptr control blocks).
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(PoolAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { PoolFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const {
        return true;
    }
};

}  // namespace engine::detail
