#include "engine/core/BlockPool.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace engine::detail {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kChunk = 64 * 1024;  // aligned to its size: a block finds its chunk by masking
constexpr std::size_t kHeader = 64;
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kClasses = kLargest / kGrain;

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

std::atomic<uint64_t> gNextPool{0};
// Plain data, so it is usable until the thread is gone (objects destroyed
// by static destructors at exit included).
thread_local Pool tPool __attribute__((tls_model("initial-exec")));

constexpr std::size_t ClassOf(std::size_t size) { return (size - 1) / kGrain; }

void Refill(Pool& pool, SizeClass& c) {
    Chunk* next = c.current ? c.current->next : c.first;
    if (!next) {
        void* mem = std::aligned_alloc(kChunk, kChunk);
        if (!mem) throw std::bad_alloc();
        next = static_cast<Chunk*>(mem);
        next->owner = pool.id;
        next->next = nullptr;
        if (c.last) c.last->next = next;
        else c.first = next;
        c.last = next;
    }
    c.current = next;
    c.bump = reinterpret_cast<char*>(next) + kHeader;
    c.end = reinterpret_cast<char*>(next) + kChunk;
}

}  // namespace

void* PoolAllocate(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
    Pool& pool = tPool;
    if (pool.id == 0) pool.id = ++gNextPool;
    const std::size_t k = ClassOf(size);
    SizeClass& c = pool.classes[k];
    ++c.live;
    if (FreeBlock* b = c.free) {
        c.free = b->next;
        return b;
    }
    const std::size_t block = (k + 1) * kGrain;
    if (static_cast<std::size_t>(c.end - c.bump) < block) Refill(pool, c);
    void* p = c.bump;
    c.bump += block;
    return p;
}

void PoolFree(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!kPooled || size == 0 || size > kLargest) {
        ::operator delete(p);
        return;
    }
    auto* chunk = reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(p) & ~(kChunk - 1));
    Pool& pool = tPool;
    // A block of another thread's pool stays unused: objects live and die
    // on the main thread, so this is only ever a stray.
    if (chunk->owner != pool.id) return;
    SizeClass& c = pool.classes[ClassOf(size)];
    if (--c.live == 0) {
        // All free: start over at the front, in making order.
        c.free = nullptr;
        c.current = nullptr;
        c.bump = c.end = nullptr;
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = c.free;
    c.free = b;
}

}  // namespace engine::detail
