#include "engine/core/BlockPool.h"

#include <atomic>
#include <cstdlib>

namespace engine::detail::pool {

thread_local constinit Pool tPool __attribute__((tls_model("initial-exec")));

namespace {

std::atomic<uint64_t> gNextPool{0};

// Chunks are cut from 2 MiB slabs, and chunks a size gives back serve any
// size next: one aligned allocation per slab wastes little of the heap.
constexpr std::size_t kSlab = 32 * kChunk;
thread_local constinit char* tSlabNext = nullptr;
thread_local constinit char* tSlabEnd = nullptr;
thread_local constinit Chunk* tSpare = nullptr;

Chunk* NewChunk() {
    if (Chunk* c = tSpare) {
        tSpare = c->next;
        return c;
    }
    if (tSlabNext == tSlabEnd) {
        void* mem = std::aligned_alloc(kChunk, kSlab);
        if (!mem) throw std::bad_alloc();
        tSlabNext = static_cast<char*>(mem);
        tSlabEnd = tSlabNext + kSlab;
    }
    auto* c = reinterpret_cast<Chunk*>(tSlabNext);
    tSlabNext += kChunk;
    return c;
}

void Refill(Pool& pool, SizeClass& c) {
    Chunk* next = c.current ? c.current->next : c.first;
    if (!next) {
        next = NewChunk();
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

// No free block and the current chunk used up: the next chunk.
void* AllocateSlow(std::size_t size) {
    Pool& pool = tPool;
    if (pool.id == 0) pool.id = ++gNextPool;
    const std::size_t k = (size - 1) / kGrain;
    SizeClass& c = pool.classes[k];
    const std::size_t block = (k + 1) * kGrain;
    if (static_cast<std::size_t>(c.end - c.bump) < block) Refill(pool, c);
    ++c.live;
    void* p = c.bump;
    c.bump += block;
    return p;
}

void FreeSlow(void* p, std::size_t size) noexcept {
    auto* chunk = reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(p) & ~(kChunk - 1));
    Pool& pool = tPool;
    // A block of another thread's pool stays unused: objects live and die
    // on the main thread, so this is only ever a stray.
    if (chunk->owner != pool.id) return;
    SizeClass& c = pool.classes[(size - 1) / kGrain];
    if (--c.live == 0) {
        // All free: start over at the front, in making order, and give the
        // chunks beyond the first back, for whatever size is made next.
        if (Chunk* extra = c.first->next) {
            c.last->next = tSpare;
            tSpare = extra;
            c.first->next = nullptr;
            c.last = c.first;
        }
        c.free = nullptr;
        c.current = nullptr;
        c.bump = c.end = nullptr;
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = c.free;
    c.free = b;
}

}  // namespace engine::detail::pool
