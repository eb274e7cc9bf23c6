#pragma once
// Lookups of a dialog's parts by child path, shared by the architecture dialogs.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Component T of the descendant at `path`; null when either is missing.
template <class T>
engine::Ref<T> ChildPart(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    return engine::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}

inline engine::Ref<engine::GameObject> ChildNode(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    return engine::Ref<engine::GameObject>(t ? t->gameObject() : nullptr);
}

// Lays out a UI part at once, so that its size is right in the same frame.
inline void RebuildLayoutOf(engine::Transform* t) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(t)) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

}  // namespace game
