#pragma once
// Press and toggle listeners that play the click sound and pass bound
// arguments, and child-component lookups.
//
//   Extension::CsButtonAddListener(bt, std::function<void(int32_t)>([](int32_t id) { ... }), true, {std::any(3)});

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "game/core/SoundManager.h"

namespace game {

class Extension {
public:
    // A press plays "Button" (when isSound) and calls `active` with the first
    // values of `args`; a value of another type, or too few values, and the
    // press does nothing more.
    template <class... P>
    static void CsButtonAddListener(engine::Button* button, std::function<void(P...)> active, bool isSound = true,
                                    std::vector<std::any> args = {}) {
        if (!button) return;
        button->onClick().AddListener([active = std::move(active), isSound, args = std::move(args)] {
            if (isSound) SoundManager::Instance()->Play("Button");
            CallWith(active, args, std::index_sequence_for<P...>{});
        });
    }
    static void CsButtonRemoveListener(engine::Button* button) {
        if (button) button->onClick().RemoveAllListeners();
    }
    // Every change (on or off) plays "Button" (when isSound) and calls active(isOn, index, tog).
    static void CsToggleAddListener(engine::Toggle* tog, std::function<void(bool, int32_t, engine::Toggle*)> active,
                                    int32_t index, bool isSound = true);
    // Component T of the child at `index`, or of the descendant at `path`; null when missing.
    template <class T>
    static T* CsGetComponent(engine::Transform* rect, int32_t index) {
        if (!rect || index < 0 || index >= rect->childCount()) return nullptr;
        return rect->GetChild(index)->gameObject()->GetComponent<T>();
    }
    template <class T>
    static T* CsGetComponent(engine::Transform* rect, const std::string& path) {
        engine::Transform* t = rect ? rect->Find(path) : nullptr;
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }

private:
    template <class... P, size_t... I>
    static void CallWith(const std::function<void(P...)>& active, const std::vector<std::any>& args,
                         std::index_sequence<I...>) {
        if (!active || args.size() < sizeof...(P)) return;
        std::tuple<const std::decay_t<P>*...> values{std::any_cast<std::decay_t<P>>(&args[I])...};
        if (((std::get<I>(values) == nullptr) || ...)) return;
        active(*std::get<I>(values)...);
    }
};

}  // namespace game
