#pragma once
// A short list kept inline: snapshots of children or components that hooks
// may change while they are walked, taken many thousand times a frame.

#include <array>
#include <cstddef>
#include <vector>

namespace engine {

template <class T, size_t N = 8>
class SmallList {
public:
    void push_back(T v) {
        if (mSize < N && mHeap.empty()) {
            mInline[mSize] = v;
        } else {
            if (mHeap.empty()) mHeap.assign(mInline.begin(), mInline.begin() + static_cast<std::ptrdiff_t>(mSize));
            mHeap.push_back(v);
        }
        ++mSize;
    }
    T* begin() { return mHeap.empty() ? mInline.data() : mHeap.data(); }
    T* end() { return begin() + mSize; }
    size_t size() const { return mSize; }

private:
    // Only the first mSize are ever read: left unset, not cleared on each use.
    std::array<T, N> mInline;
    std::vector<T> mHeap;
    size_t mSize = 0;
};

}  // namespace engine
