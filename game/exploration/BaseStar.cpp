/*
 * Runs a star's scan from the first beam step to the reward. Exploring adds up beam time,
 * ExitExplore starts the wait that Update measures before it wipes partial progress, and
 * OnProgressUnitExplored gathers full segments until the last one leads to ExploreSuccess. Once
 * IsExploringSuccess is set, beam steps, exits and the wipe no longer act. Init has to come first,
 * since it collects the segments and the data component. BeeStar adds a walk through its spawn
 * entries, driven by the same beam time.
 */
#include "game/exploration/BaseStar.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/EnumField.h"
#include "game/exploration/MonsterType.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/core/EventManager.h"
#include "game/core/UserCtrl.h"
#include "game/exploration/Level.h"
#include "game/exploration/LevelWarLayer.h"
#include "game/exploration/StarProgressUnit.h"
#include "game/ui/CollectDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(BaseStarData);
ENGINE_REGISTER_CLASS(BlueStarData);
ENGINE_REGISTER_CLASS(HotStarData);
ENGINE_REGISTER_CLASS(AntNestStarData);
ENGINE_REGISTER_CLASS(BlackSoilStarData);
ENGINE_REGISTER_CLASS(BeeStarData);
ENGINE_REGISTER_CLASS(PinkStarData);
ENGINE_REGISTER_CLASS(PlantStarData);
ENGINE_REGISTER_CLASS(RedRockStarData);
ENGINE_REGISTER_CLASS(SpiralStarData);
ENGINE_REGISTER_CLASS(BaseStar);
ENGINE_REGISTER_CLASS(BlueStar);
ENGINE_REGISTER_CLASS(HotStar);
ENGINE_REGISTER_CLASS(AntNestStar);
ENGINE_REGISTER_CLASS(BlackSoilStar);
ENGINE_REGISTER_CLASS(BeeStar);
ENGINE_REGISTER_CLASS(PinkStar);
ENGINE_REGISTER_CLASS(PlantStar);
ENGINE_REGISTER_CLASS(RedRockStar);
ENGINE_REGISTER_CLASS(SpiralStar);

namespace {

constexpr const char* kExploredEffectPath = "Prefabs/Level/Star/StarExploredEffect";
// Stands in when a star has no sphere collider, which gives the explored effect a factor of 40 /
// 48, about 0.83.
constexpr int32_t kRadiusWithoutSphere = 40;

}  // namespace

void BaseStarData::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    v("rotateSpeed", rotateSpeed);
    v("exploreTime", exploreTime);
    v("exploreClearTime", exploreClearTime);
}

void BlackSoilStarSpeedUpData::VisitFields(engine::Visitor& v) {
    v("progress", progress);
    v("addSpeed", addSpeed);
    v("continueTime", continueTime);
}

void BlackSoilStarData::VisitFields(engine::Visitor& v) {
    // Without the base call the turning speed and the two times would not be visited for this
    // kind.
    BaseStarData::VisitFields(v);
    v("speedUpDataArr", speedUpDataArr);
}

void MonsterSpawnData::VisitFields(engine::Visitor& v) {
    VisitMonsterType(v, "monsterType", monsterType);
    v("monsterCount", monsterCount);
}

void BeeStarMonsterSpawnData::VisitFields(engine::Visitor& v) {
    v("spawnProgress", spawnProgress);
    v("spawnMonsterArr", spawnMonsterArr);
}

void BeeStarData::VisitFields(engine::Visitor& v) {
    BaseStarData::VisitFields(v);
    v("monsterSpawnDataArr", monsterSpawnDataArr);
}

void BaseStar::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    // The names stand in the order of StarEnum's values, from AntNestStar at 0 to SpiralStar at
    // 10. A new kind has to take the same place in both lists.
    engine::VisitEnumByName(v, "starType", starType,
                            {"AntNestStar", "BeeStar", "BlackSoilStar", "BlueStar", "DarkStar", "DustStar", "HotStar",
                             "PinkStar", "PlantStar", "RedRockStar", "SpiralStar"});
}

float BaseStar::StepTime() { return engine::Time::fixedDeltaTime(); }

void BaseStar::Init() {
    StarData = GetComponent<BaseStarData>();
    rotateStar = transform()->Find("RotateStar");
    // Both lists are emptied so that a repeated Init cannot hold a segment twice; success is
    // decided by comparing their sizes.
    starProgressUnitArr.clear();
    hasExploredUnitList.clear();
    for (StarProgressUnit* unit : GetComponentsInChildren<StarProgressUnit>(true)) {
        starProgressUnitArr.emplace_back(unit);
        unit->Init(this);
    }
    if (BaseStarData* data = StarData.get()) {
        const auto* sphere = GetComponent<engine::SphereCollider>();
        // The collider's own radius is taken without the transform's scale and cut to a whole
        // number, so 52.9 becomes 52.
        data->radius = sphere ? static_cast<int32_t>(std::trunc(sphere->radius())) : kRadiusWithoutSphere;
    }
}

void BaseStar::Update() {
    BaseStarData* data = StarData.get();
    if (!data) return;
    // Per frame, not per second: the designers' turning speed.
    if (data->rotateSpeed != 0)
        if (engine::Transform* model = rotateStar.get()) model->Rotate({0, data->rotateSpeed, 0});
    // The wait runs only between ExitExplore and the next beam step. With exploreClearTime at 30
    // the wipe comes in the first frame that brings the sum to 30 seconds or more, and the flag is
    // dropped so that it happens once.
    if (!IsExploringSuccess && isStartClearProgress) {
        clearExploreTime += engine::Time::deltaTime();
        if (clearExploreTime >= data->exploreClearTime) {
            isStartClearProgress = false;
            ClearAllProgressUnit();
        }
    }
}

void BaseStar::Exploring() {
    if (IsExploringSuccess) return;
    // The first beam step of a visit calls off a pending wipe but keeps curExploreTime: a star
    // left at 1.5 seconds goes on from 1.5 if the ship is back in time.
    if (!isExploring) {
        isExploring = true;
        isStartClearProgress = false;
    }
    curExploreTime += StepTime();
}

void BaseStar::ExitExplore() {
    if (IsExploringSuccess) return;
    // Each exit starts the wait from 0, so even a brief return earns the full time again.
    clearExploreTime = 0;
    isStartClearProgress = true;
    isExploring = false;
}

void BaseStar::ClearAllProgressUnit() {
    // Time, segments and the list of full ones have to be reset together. A segment left in the
    // list would count as full while empty, and its next report would be dropped as a duplicate.
    curExploreTime = 0;
    for (const auto& ref : starProgressUnitArr)
        if (StarProgressUnit* unit = ref.get()) unit->ClearProgress();
    hasExploredUnitList.clear();
}

void BaseStar::OnProgressUnitExplored(StarProgressUnit* unit) {
    // A segment counts once however often it reports. With three segments, two reports from the
    // first and one from the second make 2, not 3, so the star stays open.
    if (!unit || std::find(hasExploredUnitList.begin(), hasExploredUnitList.end(), unit) != hasExploredUnitList.end())
        return;
    hasExploredUnitList.push_back(unit);
    if (hasExploredUnitList.size() == starProgressUnitArr.size()) ExploreSuccess();
}

void BaseStar::ExploreSuccess() {
    // Set before the effect, reward and event, so code they reach already sees a finished star.
    // The event goes out last, after the segments have been told.
    IsExploringSuccess = true;
    isExploring = false;
    ShowExploreEffect();
    CreatRes();
    for (const auto& ref : starProgressUnitArr)
        if (StarProgressUnit* unit = ref.get()) unit->OnStarExploredSuccess();
    EventManager::Instance()->TriggerEvent(LevelEventKey::StarExplored, this);
}

void BaseStar::ShowExploreEffect() {
    auto asset = engine::Resources::Load<engine::PrefabAsset>(kExploredEffectPath);
    if (!asset || !asset->prefab) {
        // A missing effect is logged and skipped; ExploreSuccess still goes on to the reward and
        // the event.
        engine::Log::Error(std::string("BaseStar: the template \"") + kExploredEffectPath + "\" cannot be loaded");
        return;
    }
    engine::GameObject* effect = engine::Instantiate(*asset->prefab);
    if (!effect) return;
    effect->transform()->SetPosition(transform()->position());
    const float radius = StarData ? static_cast<float>(StarData->radius) : kRadiusWithoutSphere;
    // Multiplies the template's own scale: a radius of 48 leaves it as it is, 96 doubles it and 24
    // halves it.
    effect->transform()->SetLocalScale(effect->transform()->localScale() * (radius / 48));
}

void BaseStar::CreatRes() {
    // A scan yields nothing yet: the icons fly to the counters and credit 0.
    const std::pair<ResEnum, int32_t> rewards[] = {{ResEnum::Magnesium, 0}, {ResEnum::PaperChip, 0}};
    UIManager* ui = UIManager::Instance();
    CollectDlg* dlg = ui->GetLayer<CollectDlg>();
    LevelWarLayer* hud = ui->GetLayer<LevelWarLayer>();
    for (const auto& [res, count] : rewards) {
        // The resource is captured by value, so the callback stays valid if it is called after the
        // loop has moved on.
        auto credit = [res](int32_t part, bool) { UserCtrl::Instance()->UpdateRes(res, part, false); };
        // Without the dialog there is nothing to fly, so the whole count is credited at once.
        if (!dlg) {
            credit(count, true);
            continue;
        }
        dlg->ShowCollect3D(res, transform()->position(), count, 4, credit, hud ? hud->GetResFlyTarget(res) : nullptr, false, 200);
    }
}

void BeeStar::Init() {
    BaseStar::Init();
    // Needs StarData from the base Init. With a data component of another kind the cast gives
    // null, and Update hands out no entries.
    beeStarData = dynamic_cast<BeeStarData*>(StarData.get());
}

void BeeStar::Update() {
    BaseStar::Update();
    BeeStarData* data = beeStarData.get();
    if (!isExploring || !data || !StarData) return;
    const auto count = static_cast<int32_t>(data->monsterSpawnDataArr.size());
    if (creatMonsterIdx >= count) return;
    // The ratio is not capped: 3 seconds of beam at an exploreTime of 2 give 1.5. An exploreTime
    // of 0 counts as no progress instead of dividing by zero.
    const float progress = StarData->exploreTime != 0 ? curExploreTime / StarData->exploreTime : 0;
    const BeeStarMonsterSpawnData& entry = data->monsterSpawnDataArr[static_cast<size_t>(creatMonsterIdx)];
    // At most one entry is handed out per frame, in array order, so a high threshold holds back
    // the lower ones behind it. A wipe does not set creatMonsterIdx back, so entries already
    // passed are not handed out again.
    if (entry.spawnProgress <= progress) {
        CreatMonster(entry.spawnMonsterArr);
        ++creatMonsterIdx;
    }
}

// Which monsters a bee star should make, and where, is not settled.
void BeeStar::CreatMonster(const std::vector<MonsterSpawnData>&) {}

}  // namespace game
