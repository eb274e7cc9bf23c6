#pragma once
// Memory for scene objects, components and their life tokens: blocks of a
// few sizes carved from 64 KiB chunks, so that making and destroying
// objects by the hundred thousand (a floor of tiles, a wave of bullets)
// costs a few instructions a block instead of a trip through malloc.
//
// Each thread has its own blocks. A size whose blocks are all free again
// starts over at the front of its chunks, so a world torn down and built
// again lies in memory in the order it is made, as it would from a fresh
// heap. Under AddressSanitizer everything goes to the global allocator, so
// that a use after free is still caught.

#include <cstddef>
#include <new>

namespace engine::detail {

void* PoolAllocate(std::size_t size);
void PoolFree(void* p, std::size_t size) noexcept;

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
