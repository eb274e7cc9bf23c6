/*
 * Runs the collector's material pile: time gathers toward a step, each step adds the collector's
 * production count, and a tap flies the whole units to the wallet. The step length and the amount
 * are read afresh from the collector's current data row, so an upgrade takes effect without
 * telling the pile. RefreshUI and GuideTempRefrishiUI both go through Tick and differ only in the
 * threshold they pass.
 */
#include "game/exhibition/ExhibitionDiamond.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "game/architecture/ArchitectureKinds.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/core/EventManager.h"
#include "game/core/UserCtrl.h"
#include "game/guide/GuideManager.h"
#include "game/ui/Extension.h"

namespace game {

ENGINE_REGISTER_CLASS(ExhibitionDiamond);

// Null when there is no manager or when architecture 20 is not a metal divertor; ProductTime and
// addCount then give 0, so the pile stops growing.
MetalDivertorArchitecture* ExhibitionDiamond::Collector() {
    if (!ArchitectureManager::HasInstance()) return nullptr;
    return dynamic_cast<MetalDivertorArchitecture*>(
        ArchitectureManager::Instance()->GetArchitectureData(ArchitectureType::MetalDivertor, 20));
}

float ExhibitionDiamond::ProductTime() const {
    MetalDivertorArchitecture* c = Collector();
    return c && c->rows.curData ? c->rows.curData->productionTime : 0.0f;
}

// Decimals are cut off, so a 2.5 s step counts as 2 s.
int32_t ExhibitionDiamond::time() const {
    // A step under a second would add every frame: it counts as one second.
    return std::max(1, static_cast<int32_t>(ProductTime()));
}

float ExhibitionDiamond::addCount() const {
    MetalDivertorArchitecture* c = Collector();
    return c && c->rows.curData ? static_cast<float>(c->rows.curData->productionCount) : 0.0f;
}

void ExhibitionDiamond::Init(engine::Transform* pos, engine::Camera* camera) {
    BaseExhibitionHerder::Init(pos, camera);
    engine::GameObject* go = SetUpPile(*this, "ExhibitionDiamond", EffectTemplatePath, [this] { OnClick(); });
    CoinAddEffect1* fx = go ? go->GetComponent<CoinAddEffect1>() : nullptr;
    if (go && !fx) fx = go->AddComponent<CoinAddEffect1>();
    effect = engine::Ref<CoinAddEffect1>(fx);
    if (fx) fx->Init();
    offsetY = 5;
    offectPosition = {0, 5, 0};
}

// Calls the base set-up directly, since Init would run SetUpPile again and make a second burst.
void ExhibitionDiamond::RestInitPos(engine::Transform* pos, engine::Camera* camera) {
    BaseExhibitionHerder::Init(pos, camera);
}

void ExhibitionDiamond::OnDestroyGame() {
    if (CoinAddEffect1* fx = effect.get()) fx->Clear();
    BaseExhibitionHerder::OnDestroyGame();
}

void ExhibitionDiamond::OnInit(const std::any& data) {
    if (const auto* i = std::any_cast<int32_t>(&data)) index = *i;
}

// Starts the step over but leaves curCoin alone; the next addition writes the full amount to the
// label again.
void ExhibitionDiamond::InitUIData(int32_t id) {
    if (CoinAddEffect1* fx = effect.get()) fx->ChangeNum(0), fx->ChangeRotation(0);
    interval = 0;
    goodsId = id;
    MAX_COIN = 100;
}

void ExhibitionDiamond::Tick(float threshold) {
    interval += engine::Time::deltaTime();
    if (interval > threshold) {
        // The step is subtracted rather than interval set to 0, so the overshoot counts toward the
        // next step: with 5 s steps, 5.02 leaves 0.02.
        interval -= static_cast<float>(time());
        curCoin += addCount();
        if (CoinAddEffect1* fx = effect.get()) {
            fx->ChangeNum(curCoin);
            fx->SetEffectVisibile(true);
        }
    }
    if (CoinAddEffect1* fx = effect.get()) fx->ChangeRotation(interval / threshold);
}

void ExhibitionDiamond::RefreshUI() { Tick(static_cast<float>(time())); }

void ExhibitionDiamond::GuideTempRefrishiUI(float tempTem) { Tick(tempTem); }

void ExhibitionDiamond::OnClick() {
    // With 3.7 on the pile, 3 units fly and 0.7 stays. With 0.7 nothing flies, but the label and
    // dial are still rewritten and the guide is still checked.
    if (curCoin <= 0) return;
    const float whole = std::floor(curCoin);
    // The fraction stays on the pile toward the next unit.
    curCoin -= whole;
    const int32_t n = static_cast<int32_t>(whole);
    // The wallet is credited part by part as the icons are collected. The callback captures
    // nothing, so it doesn't depend on the pile still existing.
    if (n > 0)
        FlyRes(ResEnum::ConverterMaterial, false, transform()->position(), n, 10, [](int32_t part, bool) {
            UserCtrl::Instance()->UpdateRes(ResEnum::ConverterMaterial, part, false);
        });
    if (CoinAddEffect1* fx = effect.get()) fx->ChangeNum(curCoin), fx->ChangeRotation(curCoin / MAX_COIN);
    if (GuideManager::Instance()->CheckTriggerOver(GuideMainStep::MaterialCollection, 5, false))
        EventManager::Instance()->TriggerEvent("EventGuideSubStepOver", GuideMainStep::MaterialCollection, 5);
}

}  // namespace game
