/*
 * Runs one play of a level, from waking its objects to showing the result. Init has to come first,
 * because Update does nothing until IsStart is set. From then on the objects report kills, scans,
 * ore and the ship's loss through EventManager, and the handlers keep the tallies and open the
 * wormhole when the mode's goal is met. LevelSuccess and LevelFail both clear IsStart, stop the
 * objects and bring up LevelResult, while GetLevelResult turns the tallies into numbers.
 * LevelProgress listens to the ore and star events on its own and raises a share between 0 and 1.
 */
#include "game/exploration/Level.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/EnumField.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/exploration/LevelDlgs.h"
#include "game/exploration/MetalMine.h"
#include "game/exploration/MeteoriteMine.h"
#include "game/exploration/RiskShipManager.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(Level);
ENGINE_REGISTER_CLASS(LevelData);

namespace {

constexpr const char* kWormholePath = "Prefabs/Level/Env/Wormhole";

// The level's objects in the order found: components that are level objects.
std::vector<ILevelObj*> LevelObjs(const engine::GameObject* root) {
    // ILevelObj is no engine component type, so the search takes every Behaviour and keeps those
    // that dynamic_cast to it. The pointers are plain: use the list at once and do not store it.
    std::vector<ILevelObj*> objs;
    for (engine::Behaviour* b : root->GetComponentsInChildren<engine::Behaviour>())
        if (auto* obj = dynamic_cast<ILevelObj*>(b)) objs.push_back(obj);
    return objs;
}

template <class T>
bool Holds(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Compares addresses through the weak references. A reference whose target is gone no longer
// matches a new object that happens to be made at the same address.
template <class T>
bool Holds(const std::vector<engine::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const engine::Ref<T>& r) { return r.get() == item; });
}

}  // namespace

void LevelDataFields::VisitFields(engine::Visitor& v) {
    // The mode is read by name, and the names stand in the order of LevelMode's values, Normal 0
    // and Limit 1. A new mode has to be added in both places.
    engine::VisitEnumByName(v, "levelMode", levelMode, {"Normal", "Limit"});
    v("timer", timer);
    v("collectTotalCount", collectTotalCount);
    v("starCount", starCount);
    v("levelTarget", levelTarget);
    v("shipPos", shipPos);
    v("endWormholePos", endWormholePos);
    v("mapLength", mapLength);
}

// Binds itself to the events by raw pointer, so the object must stay at one address and unbind
// before it dies. The class is therefore not copyable.
LevelProgress::LevelProgress(LevelProgressData data) : levelProgressData(data) {
    EventManager* em = EventManager::Instance();
    em->AddEvent(LevelEventKey::CollectMine, this, &LevelProgress::OnMetalCollect);
    em->AddEvent(LevelEventKey::StarExplored, this, &LevelProgress::OnStarExplore);
    mBound = true;
}

LevelProgress::~LevelProgress() { DeleteEvent(); }

// Runs from Level::OnDestroy and again from the destructor; mBound makes the second call do
// nothing.
void LevelProgress::DeleteEvent() {
    if (!mBound) return;
    mBound = false;
    EventManager* em = EventManager::Instance();
    em->DelEvent(LevelEventKey::CollectMine, this, &LevelProgress::OnMetalCollect);
    em->DelEvent(LevelEventKey::StarExplored, this, &LevelProgress::OnStarExplore);
}

// Counts one piece per event and ignores the amount, because the total from GetMetalMineCount is
// also a number of pieces.
void LevelProgress::OnMetalCollect(ResEnum, int32_t) {
    ++metalCount;
    CalculateProgress();
}

void LevelProgress::OnStarExplore(BaseStar*) {
    ++starCount;
    CalculateProgress();
}

// Each half is its rate times the part done, clamped so that surplus pieces cannot push it past
// its rate. With 5 of 10 ore and 1 of 2 stars this gives 0.25 + 0.25 = 0.5. A level whose total is
// 0 on one side can reach 0.5 at most.
void LevelProgress::CalculateProgress() {
    // A level without ore (or without stars to scan) gets nothing from that half.
    auto half = [](float rate, int32_t count, int32_t total) {
        if (total <= 0) return 0.0f;
        return std::clamp(rate * static_cast<float>(count) / static_cast<float>(total), 0.0f, rate);
    };
    progress = std::clamp(half(metalTotalRate, metalCount, levelProgressData.metalCount) +
                              half(starTotalRate, starCount, levelProgressData.starCount),
                          0.0f, 1.0f);
    EventManager::Instance()->TriggerEvent(LevelEventKey::UpdateLevelProgress, progress);
}

// The order matters. LevelData is fetched before SetLevelProgress reads the star count from it,
// and the stars and monsters are listed before LevelCreated tells listeners that they are known.
// IsStart is set only after all the setup, so Update cannot run the clock on a half-made level.
void Level::Init() {
    LevelData = GetComponent<game::LevelData>();
    StarArr.clear();
    for (BaseStar* star : gameObject()->GetComponentsInChildren<BaseStar>()) StarArr.emplace_back(star);
    std::vector<BaseStar*> stars;
    for (const auto& s : StarArr) stars.push_back(s.get());
    EventManager::Instance()->TriggerEvent(LevelEventKey::AddStarTips, stars);
    MonsterList.clear();
    for (BaseMonster* m : gameObject()->GetComponentsInChildren<BaseMonster>()) MonsterList.emplace_back(m);
    InitLevelObj();
    BindEvent();
    hasExploreStarList.clear();
    hasKillMonsterList.clear();
    levelWarLayer = UIManager::Instance()->GetLayer<LevelWarLayer>();
    SetLevelProgress();
    IsStart = true;
    EventManager::Instance()->TriggerEvent(LevelEventKey::LevelCreated);
}

void Level::InitLevelObj() {
    for (ILevelObj* obj : LevelObjs(gameObject())) {
        obj->Init();
        obj->StartAction();
    }
}

void Level::BindEvent() {
    EventManager* em = EventManager::Instance();
    em->AddEvent(LevelEventKey::MonsterCreat, this, &Level::OnCreatMonster);
    em->AddEvent(LevelEventKey::MonsterKilled, this, &Level::OnKillMonster);
    em->AddEvent(LevelEventKey::StarExplored, this, &Level::OnExploreStar);
    em->AddEvent(LevelEventKey::ShipDestroy, this, &Level::OnShipDestroy);
    em->AddEvent(LevelEventKey::CollectMine, this, &Level::OnCollectMine);
    mBound = true;
}

// mBound keeps a level that was never started, or is already unbound, from removing handlers it
// does not have. The pairs must mirror BindEvent, or a destroyed level would still be called.
void Level::DeleteEvent() {
    if (!mBound) return;
    mBound = false;
    EventManager* em = EventManager::Instance();
    em->DelEvent(LevelEventKey::MonsterCreat, this, &Level::OnCreatMonster);
    em->DelEvent(LevelEventKey::MonsterKilled, this, &Level::OnKillMonster);
    em->DelEvent(LevelEventKey::StarExplored, this, &Level::OnExploreStar);
    em->DelEvent(LevelEventKey::ShipDestroy, this, &Level::OnShipDestroy);
    em->DelEvent(LevelEventKey::CollectMine, this, &Level::OnCollectMine);
}

void Level::OnDestroy() {
    DeleteEvent();
    // Unbinds the progress here as well, without waiting for the unique_ptr to be destroyed with
    // the level.
    if (levelProgress) levelProgress->DeleteEvent();
}

LevelWarLayer* Level::Hud() {
    // The HUD's template may arrive after the run has started.
    if (!levelWarLayer) levelWarLayer = UIManager::Instance()->GetLayer<LevelWarLayer>();
    return levelWarLayer.get();
}

int32_t Level::GetMetalMineCount() const {
    // Every ore pickup placed, and every piece a rock will drop.
    auto count = static_cast<int32_t>(gameObject()->GetComponentsInChildren<MetalMine>().size());
    // A rock counts by the length of its metalArr: 4 loose pickups and two rocks with 3 pieces
    // each make 10.
    for (const MeteoriteMine* rock : gameObject()->GetComponentsInChildren<MeteoriteMine>())
        count += static_cast<int32_t>(rock->metalArr.size());
    return count;
}

void Level::SetLevelProgress() {
    LevelProgressData data;
    data.metalCount = GetMetalMineCount();
    data.starCount = LevelData ? LevelData->starCount : 0;
    levelProgress = std::make_unique<LevelProgress>(data);
}

void Level::Update() {
    if (!IsStart) return;
    const float dt = engine::Time::deltaTime();
    timer += dt;
    secondTimer += dt;
    if (secondTimer >= 1) {
        if (LevelWarLayer* hud = Hud()) {
            // The second is taken off only when there is a HUD to show it. Subtracting 1 instead
            // of resetting to 0 keeps the remainder, so 1.02 leaves 0.02 and the display does not
            // drift behind the clock.
            secondTimer -= 1;
            hud->UpdateTargetUI(LevelTargetEnum::ScanTime, timer);
            hud->UpdateTargetUI(LevelTargetEnum::ExploreTime, timer);
        }
    }
    // Only Limit levels run out of time. LevelFail clears IsStart, so this fires once.
    if (LevelData && LevelData->levelMode == LevelMode::Limit && timer >= static_cast<float>(LevelData->timer))
        LevelFail();
}

void Level::OnExploreStar(BaseStar* star) {
    // A star reported twice counts once. With starCount 3 the first two scans only show the
    // notice, and the third opens the wormhole.
    if (!star || Holds(hasExploreStarList, star)) return;
    SoundManager::Instance()->Play("ScanComplete");
    hasExploreStarList.push_back(star);
    if (!LevelData || LevelData->levelMode != LevelMode::Normal) return;
    if (static_cast<int32_t>(hasExploreStarList.size()) < LevelData->starCount)
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("此星球扫描完毕！"));
    else
        AppearWormhole();
}

// Adds the amount the event carries, unlike LevelProgress, which counts events. The quota in
// collectTotalCount is compared with this sum.
void Level::OnCollectMine(ResEnum, int32_t count) {
    collectMineCount += count;
    LevelWarLayer* hud = Hud();
    if (hud) hud->UpdateTargetUI(LevelTargetEnum::CollectCount, static_cast<float>(collectMineCount));
    if (LevelData && LevelData->levelMode == LevelMode::Limit && collectMineCount >= LevelData->collectTotalCount) {
        AppearWormhole();
        if (hud) hud->CheckTimeTargetComplete(static_cast<int32_t>(timer));
    }
}

void Level::AppearWormhole() {
    // The time used is fixed when the wormhole opens, so a win does not count the flight to it. A
    // loss overwrites the value in LevelFail.
    levelUseTime = timer;
    auto asset = engine::Resources::Load<engine::PrefabAsset>(kWormholePath);
    if (!asset || !asset->prefab) {
        engine::Log::Error(std::string("Level: the wormhole template \"") + kWormholePath + "\" cannot be loaded");
        return;
    }
    engine::GameObject* hole = engine::Instantiate(*asset->prefab, transform());
    if (!hole) return;
    glm::vec3 pos = LevelData ? LevelData->endWormholePos : glm::vec3(0);
    // A zero endWormholePos means none was designed, and the hole then opens where the ship
    // starts. Without LevelData it stays at the origin.
    if (pos == glm::vec3(0) && LevelData) pos = LevelData->shipPos;
    hole->transform()->SetPosition(pos);
    if (LevelWarLayer* hud = Hud()) hud->ShowWormhole(hole->transform());
}

void Level::OnKillMonster(BaseMonster* monster) {
    if (!monster) return;
    if (!Holds(hasKillMonsterList, monster)) {
        hasKillMonsterList.emplace_back(monster);
        if (LevelWarLayer* hud = Hud())
            hud->UpdateTargetUI(LevelTargetEnum::MonsterCount, static_cast<float>(hasKillMonsterList.size()));
    }
    // The same pass also drops references whose monster is already gone, so the list does not fill
    // up with empty entries.
    std::erase_if(MonsterList, [monster](const engine::Ref<BaseMonster>& m) { return m.get() == monster || !m; });
}

// A monster found by Init may announce itself as well, so one already in the list is not added
// again.
void Level::OnCreatMonster(BaseMonster* monster) {
    if (!monster) return;
    for (const auto& m : MonsterList)
        if (m.get() == monster) return;
    MonsterList.emplace_back(monster);
}

void Level::OnShipDestroy() { LevelFail(); }

void Level::LevelSuccess() {
    // One result per run: a second wormhole or a late loss changes nothing.
    if (!IsStart) return;
    // Cleared before StopLevel, so that a win or loss raised while the objects stop returns at the
    // check above.
    IsStart = false;
    isWin = true;
    StopLevel();
    // The ship's leaving ends later, and the level may be gone by then. The weak reference lets
    // the callback notice that and show nothing.
    engine::Ref<Level> self(this);
    RiskShipManager::Instance()->HideShip([self] {
        if (self) UIManager::Instance()->ShowLayer<LevelResult>();
    });
}

void Level::LevelFail() {
    if (!IsStart) return;
    IsStart = false;
    isWin = false;
    levelUseTime = timer;
    StopLevel();
    DelayShowResultDlg(1.0f);
}

void Level::DelayShowResultDlg(float delay) { StartCoroutine(ShowResultLater(delay)); }

engine::Routine Level::ShowResultLater(float delay) {
    co_yield engine::WaitForSeconds(delay);
    UIManager::Instance()->ShowLayer<LevelResult>();
}

// Stops the objects first and raises the event last, so listeners to StopLevel find them already
// stopped.
void Level::StopLevel() {
    for (ILevelObj* obj : LevelObjs(gameObject())) obj->StopAction();
    // A won or lost level is silent: a wingman's flame does not burn on under the result.
    if (SoundManager::HasInstance()) SoundManager::Instance()->StopLoops();
    EventManager::Instance()->TriggerEvent(LevelEventKey::StopLevel);
}

LevelTarget Level::GetLevelResult() {
    LevelTarget result;
    result.monsterCount = static_cast<int32_t>(hasKillMonsterList.size());
    result.collectCount = collectMineCount;
    // Cuts off the fraction, so 59.9 seconds count as 59. Scan time and explore time are the same
    // value, judged against different targets.
    result.scanTime = static_cast<int32_t>(std::trunc(levelUseTime));
    result.exploreTime = result.scanTime;
    const LevelWarLayer* hud = Hud();
    // The ship's remaining health is read from the HUD; with no HUD it counts as 0.
    result.remainHp = hud ? hud->hpRate : 0;
    return result;
}

}  // namespace game
