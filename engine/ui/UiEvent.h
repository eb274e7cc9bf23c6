#pragma once
// The listener list of a UI control (a button's onClick, a slider's
// onValueChanged). Listeners are removed by the id AddListener returned, or
// all at once. A listener added or removed while the event runs takes effect
// from the next Invoke.
//
// Game code binds a listener to the component it serves; once that owner is
// destroyed (or Destroy was called on it) the listener is dropped unrun:
//
//   button->onClick().AddListener(this, [this] { OnCloseClick(); });

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    int32_t AddListener(const Object* owner, Listener fn) {
        if (!fn) return 0;
        int32_t id = mNextId++;
        mListeners.push_back({id, OwnerLife(owner), owner, std::move(fn)});
        return id;
    }
    // Unbound: lives as long as the control.
    int32_t AddListener(Listener fn) { return AddListener(nullptr, std::move(fn)); }
    void RemoveListener(int32_t id) {
        std::erase_if(mListeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { mListeners.clear(); }
    int32_t GetListenerCount() const {
        DropEnded();
        return static_cast<int32_t>(mListeners.size());
    }

    // Each listener runs inside the engine's guard: one that throws is logged
    // and the others still run.
    void Invoke(Args... args) const {
        DropEnded();
        if (mListeners.empty()) return;
        auto copy = mListeners;
        for (auto& e : copy) {
            if (e.life.Ended()) continue;
            Guarded("a UI listener", e.life.HasOwner() ? e.owner : nullptr, [&] { e.fn(args...); });
        }
    }

private:
    struct Entry {
        int32_t id;
        OwnerLife life;
        const Object* owner;  // for the error line; read only while it lives
        Listener fn;
    };
    void DropEnded() const {
        std::erase_if(mListeners, [](const Entry& e) { return e.life.Ended(); });
    }
    mutable std::vector<Entry> mListeners;
    int32_t mNextId = 1;
};

}  // namespace engine
