/*
 * Fills the controls of goods dialogs and turns typed amounts into numbers. The helpers keep no
 * state, and a control left null is skipped, so a dialog sets only those it has.
 */
#include "game/economy/GoodsDlgParts.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "engine/ui/Graphic.h"
#include "game/config/GoodsRows.h"
#include "game/ui/UITool.h"

namespace game::goods_dlg {

void ShowStars(engine::Transform* box, int32_t stars) {
    if (!box) return;
    // With 5 children and stars = 3, children 0 to 2 show and 3 and 4 hide.
    for (int32_t k = 0; k < box->childCount(); ++k) ShowIf(box->GetChild(k), k < stars);
}

std::optional<int64_t> ReadWholeNumber(const std::string& text) {
    int64_t n = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, n);
    // The whole text must be consumed, so "12a" and " 12" give nothing.
    if (text.empty() || at != end) return std::nullopt;
    // An overlong number still consumes all its digits, so it passes the check above and saturates
    // by sign.
    if (ec == std::errc::result_out_of_range) return text[0] == '-' ? INT64_MIN : INT64_MAX;
    if (ec != std::errc()) return std::nullopt;
    return n;
}

std::string GradeBadge(int32_t lv) {
    return "UIImg/Exhibition/shangpin_dengji" + std::to_string(std::min(lv, 4));
}

engine::Color AlphaColor(bool isComplete) { return engine::Color(1, 1, 1, isComplete ? 1.0f : 0.5f); }

std::string MakeTimeText(float seconds) {
    return "制造时间:" + UITool::ConvertSeconds(static_cast<int32_t>(seconds), false);
}

void GoodsFigures::Show(const GoodsConfigData& row) const {
    if (title) title->SetText(row.name);
    if (desc) desc->SetText(row.desc);
    if (icon) icon->SetSprite(row.icon);
    // The badge stops at 4 while the text below keeps the real level: level 6 shows badge 4 and
    // "科技6".
    if (flag) flag->SetSprite(GradeBadge(row.lv));
    if (flagText) flagText->SetText("科技" + std::to_string(row.lv));
    if (size) size->SetText("占用仓库格数:  " + std::to_string(row.size));
}

void GoodsFigures::ShowTime(float seconds) const {
    if (time) time->SetText(MakeTimeText(seconds));
}

}  // namespace game::goods_dlg
