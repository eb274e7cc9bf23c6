#pragma once
// Pieces the goods dialogs share: child lookups by path, a row of stars, the
// figures of a goods row (title, description, icon, grade badge, technology
// level, cells) and the alpha of a bought or unbought line.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

struct GoodsConfigData;

namespace goods_dlg {

// Component T of the object at `path` under `root`, or null.
template <class T>
engine::Ref<T> Part(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    return engine::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}

// An amount field's text as a whole number, or nothing when it is not one; a
// number too long for 64 bits is as far past the limits as it can be.
std::optional<int64_t> ReadWholeNumber(const std::string& text);

inline void ShowIf(engine::Transform* t, bool show) {
    if (t) t->gameObject()->SetActive(show);
}

// Star k of `box` shown when k is below `stars`.
void ShowStars(engine::Transform* box, int32_t stars);

// The grade badge of a goods level: "UIImg/Exhibition/shangpin_dengji" and min(lv, 4).
std::string GradeBadge(int32_t lv);

// White at full alpha for a bought line, half alpha otherwise.
engine::Color AlphaColor(bool isComplete);

// The fixed figures of a goods row, on the controls a details dialog has.
struct GoodsFigures {
    engine::Text* title = nullptr;
    engine::Text* desc = nullptr;
    engine::Image* icon = nullptr;
    engine::Image* flag = nullptr;
    engine::Text* flagText = nullptr;
    engine::Text* size = nullptr;
    engine::Text* time = nullptr;

    void Show(const GoodsConfigData& row) const;
    // "制造时间:" and the making time without hours.
    void ShowTime(float seconds) const;
};

// Whole seconds of a making time, as the dialogs write it.
std::string MakeTimeText(float seconds);

}  // namespace goods_dlg
}  // namespace game
