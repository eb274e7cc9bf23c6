/*
 * Shows a level's targets on up to three banners and decides for each whether it is met. Init
 * finds the banners and must run before Show, which turns the figures of a LevelTarget into kinds
 * with a target and a result, skips the zero ones and hands the rest to UpdateTargetBanner. Counts
 * and hull are met at or above the target, times at or below it. Beside the banners, TipTextFollow
 * places a UI text over a world object and PlayWarningEffect sounds the warning while a level
 * runs.
 */
#include "game/exploration/LevelTargetUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/SoundManager.h"
#include "game/exploration/LevelManager.h"
#include "game/ui/Extension.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(LevelTargetUI);
ENGINE_REGISTER_CLASS(TipTextFollow);
ENGINE_REGISTER_CLASS(PlayWarningEffect);

namespace {

void SetShown(engine::Transform* banner, const char* path, bool on) {
    if (engine::Transform* t = banner->Find(path)) t->gameObject()->SetActive(on);
}

}  // namespace

// A banner that isn't found leaves an empty reference, which UpdateTargetBanner passes over.
void LevelTargetUI::Init() {
    const char* names[] = {"Target1", "Target2", "Target3"};
    for (size_t i = 0; i < targetBannerArr.size(); ++i) targetBannerArr[i] = transform()->Find(names[i]);
}

std::string LevelTargetUI::IconPath(LevelTargetEnum kind) {
    switch (kind) {
        case LevelTargetEnum::MonsterCount: return "UIImg/Level/LevelTarget/renwu3";
        // The hull banner shows the ore icon, not the HUD's hull icon.
        case LevelTargetEnum::CollectCount:
        case LevelTargetEnum::RemainHp: return "UIImg/Level/LevelTarget/renwu1";
        case LevelTargetEnum::ScanTime:
        case LevelTargetEnum::ExploreTime: return "UIImg/Level/LevelTarget/renwu2";
    }
    return "";
}

// Hull values are shares from 0 to 1 and are shown as whole percents with the fraction cut off: a
// target of 0.5 and a result of 0.755 read "剩余血量：75%/50%" in the result dialog.
std::string LevelTargetUI::BannerText(LevelTargetEnum kind, float t, float r, bool result) {
    auto g = [](float v) { return UITool::FloatText(v); };
    switch (kind) {
        case LevelTargetEnum::MonsterCount: return result ? "击杀怪物：" + g(r) + "/" + g(t) : "击杀怪物：" + g(t);
        case LevelTargetEnum::CollectCount: return result ? "采集矿石：" + g(r) + "/" + g(t) : "采集矿石：" + g(t);
        case LevelTargetEnum::ScanTime: return result ? "扫描时间：" + g(r) + "秒/" + g(t) + "秒" : "扫描时间：" + g(t) + "秒";
        case LevelTargetEnum::ExploreTime: return result ? "探索时间：" + g(r) + "秒/" + g(t) + "秒" : "探索时间：" + g(t) + "秒";
        case LevelTargetEnum::RemainHp:
            return result ? "剩余血量：" + WholeText(r * 100) + "%/" + WholeText(t * 100) + "%" : "剩余血量：" + WholeText(t * 100) + "%";
    }
    return "";
}

void LevelTargetUI::Show(const LevelTarget& target, const LevelTarget* result, bool isInResultDlg) {
    // Without a result each kind gets a value that can't meet its target. Counts and hull take 0,
    // but for a time 0 would be a perfect result, so it takes the target plus one: a target of 60
    // is compared with 61 and stays unmet.
    const struct {
        LevelTargetEnum kind;
        float target;
        float result;
    } kinds[] = {
        {LevelTargetEnum::MonsterCount, static_cast<float>(target.monsterCount),
         result ? static_cast<float>(result->monsterCount) : 0},
        {LevelTargetEnum::CollectCount, static_cast<float>(target.collectCount),
         result ? static_cast<float>(result->collectCount) : 0},
        {LevelTargetEnum::ScanTime, static_cast<float>(target.scanTime),
         result ? static_cast<float>(result->scanTime) : static_cast<float>(target.scanTime) + 1},
        {LevelTargetEnum::RemainHp, target.remainHp, result ? result->remainHp : 0},
        {LevelTargetEnum::ExploreTime, static_cast<float>(target.exploreTime),
         result ? static_cast<float>(result->exploreTime) : static_cast<float>(target.exploreTime) + 1},
    };
    size_t next = 0;
    for (const auto& k : kinds) {
        // A zero target means the level doesn't ask for that kind, and it uses up no banner. A
        // level with only a scan time and a hull target fills Target1 and Target2. Kinds beyond
        // the third banner are not shown.
        if (k.target == 0) continue;
        if (next >= targetBannerArr.size()) break;
        UpdateTargetBanner(targetBannerArr[next].get(), k.kind, k.target, k.result, isInResultDlg);
        ++next;
    }
}

void LevelTargetUI::UpdateTargetBanner(engine::Transform* banner, LevelTargetEnum kind, float t, float r, bool result) {
    if (!banner) return;
    bool met = false;
    switch (kind) {
        case LevelTargetEnum::MonsterCount:
        case LevelTargetEnum::CollectCount:
        case LevelTargetEnum::RemainHp: met = t <= r; break;
        case LevelTargetEnum::ScanTime:
        case LevelTargetEnum::ExploreTime: {
            // A shorter time is better, so a run that equals the target still meets it.
            met = t >= r;
            // In the result dialog a time counts only for a won run.
            if (result) {
                const Level* level = LevelManager::Instance()->CurLevel.get();
                met = met && level && level->isWin;
            }
            break;
        }
    }
    if (auto* icon = Extension::CsGetComponent<engine::Image>(banner, "Icon")) icon->SetSprite(IconPath(kind));
    if (auto* text = Extension::CsGetComponent<engine::Text>(banner, "TargetText")) text->SetText(BannerText(kind, t, r, result));
    // The three marks are switched together and in both directions, so a banner that was met
    // before loses its marks when it is filled with an unmet target.
    SetShown(banner, "Star/StarYellow", met);
    SetShown(banner, "CompleteBg", met);
    SetShown(banner, "TickImg", met);
}

// Turns the object's world position into the parent's UI coordinates and puts the text 30 units
// above it. Without a target or a parent, or while the text is inactive, it stays where it is.
void TipTextFollow::LateUpdate() {
    engine::Transform* part = partPos.get();
    engine::Transform* parent = transform()->parent();
    if (!part || !parent || !gameObject()->activeInHierarchy()) return;
    auto* rect = dynamic_cast<engine::RectTransform*>(parent);
    UIManager* ui = UIManager::Instance();
    glm::vec2 at = UITool::WorldPosToUIPos(part->position(), rect, ui->uiCamera.get(), engine::Camera::main());
    at.y += 30;
    // A target off the screen keeps its hint at the edge, where it can be read.
    auto* own = dynamic_cast<engine::RectTransform*>(transform());
    if (rect && own) {
        const engine::Rect area = rect->rect();
        const glm::vec2 size = own->rect().size(), pivot = own->pivot();
        for (int i = 0; i < 2; ++i) {
            // The limits keep the whole text inside, not just its pivot. In an area from -400 to
            // 400, a text 200 wide with pivot 0.5 may be placed from -300 to 300.
            const float lo = area.min()[i] + size[i] * pivot[i], hi = area.max()[i] - size[i] * (1 - pivot[i]);
            // A text larger than the area gives lo > hi, which std::clamp doesn't allow, so that
            // axis is left unclamped.
            if (lo <= hi) at[i] = std::clamp(at[i], lo, hi);
        }
    }
    transform()->SetLocalPosition({at.x, at.y, 0});
}

void PlayWarningEffect::PlaySound() {
    // The animation may still call this when no level is running, and then the sound is left out.
    if (LevelManager::Instance()->IsLevelStart()) SoundManager::Instance()->Play("Blood_Warning");
}

}  // namespace game
