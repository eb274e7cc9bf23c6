#pragma once
// Child lookups that the task dialogs and bars share: their parts are found
// by path in their templates, and a missing part is simply left out.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

template <class C>
C* TaskPart(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<C>() : nullptr;
}

inline void ShowTaskPart(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

inline void ShowTaskPart(engine::Transform* t, bool on) {
    if (t) t->gameObject()->SetActive(on);
}

}  // namespace game
