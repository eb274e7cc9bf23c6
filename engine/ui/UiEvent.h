#pragma once
// The listener list of a UI control (a button's onClick, a slider's
// onValueChanged). Listeners are removed by the id AddListener returned, or
// all at once. A listener added or removed while the event runs takes effect
// from the next Invoke.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    int32_t AddListener(Listener fn) {
        if (!fn) return 0;
        int32_t id = mNextId++;
        mListeners.emplace_back(id, std::move(fn));
        return id;
    }
    void RemoveListener(int32_t id) {
        std::erase_if(mListeners, [id](const auto& p) { return p.first == id; });
    }
    void RemoveAllListeners() { mListeners.clear(); }
    int32_t GetListenerCount() const { return static_cast<int32_t>(mListeners.size()); }

    // An exception from a listener stops the call and reaches the caller.
    void Invoke(Args... args) const {
        auto copy = mListeners;
        for (auto& [id, fn] : copy) fn(args...);
    }

private:
    std::vector<std::pair<int32_t, Listener>> mListeners;
    int32_t mNextId = 1;
};

}  // namespace engine
