/*
 * Takes the player from the station to a level and back, and answers questions about level
 * templates, results and stars. Going out, the station is cleared while the level scene loads; its
 * loaded handler adds the navmesh scene, whose handler makes the ship, the HUD and the level.
 * Coming back, LoadGameScene loads the station scene and its handler sets the station's managers
 * up again. CurLevelIdx carries the target level through the asynchronous steps, and
 * IsInLevelScene tells which side the player is on.
 */
#include "game/exploration/LevelManager.h"

#include <charconv>
#include <cmath>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/UnlockDistrictManager.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/core/AppData.h"
#include "game/core/CoroutineManager.h"
#include "game/core/SoundManager.h"
#include "game/core/SplashLayer.h"
#include "game/core/TimeManager.h"
#include "game/economy/OrderManager.h"
#include "game/economy/WarehouseMgr.h"
#include "game/exhibition/BatteryAttactMgr.h"
#include "game/exhibition/CollectionMgr.h"
#include "game/exhibition/CollectoToolMgr.h"
#include "game/exhibition/ExhibitionMgr.h"
#include "game/exhibition/StrangerPersonMgr.h"
#include "game/exploration/CameraFollow.h"
#include "game/exploration/LevelDlgs.h"
#include "game/exploration/MonsterPool.h"
#include "game/exploration/MonsterProprety.h"
#include "game/exploration/PropManager.h"
#include "game/exploration/RiskShipManager.h"
#include "game/operations/SDKControl.h"
#include "game/station/RoleManager.h"
#include "game/station/buildings/BuildManager.h"
#include "game/ui/HeaderDlg.h"
#include "game/ui/MainLayer.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The loaded handlers compare these same names with the scene that arrived, so they must match the
// scenes' own names.
constexpr const char* kLevelScene = "Level";
constexpr const char* kGameScene = "Game";
constexpr const char* kLevelReport = "um_plus_game_level";

// Once the station's buildings have set themselves up, its spacemen are placed.
engine::Routine LoadSpacemenOnceBuilt() {
    while (!BuildManager::isInit) co_yield nullptr;
    RoleManager::Instance()->LoadSpacemanInfoList();
}

}  // namespace

bool LevelManager::IsLevelStart() const {
    const Level* level = CurLevel.get();
    return level && level->IsStart;
}

// Splits on underscores: "2_5_1" gives bigIdx 2, smallIdx 5 and branchIdx 1. Absent parts keep
// LevelIdx's defaults, and anything after a third part is ignored.
LevelIdx LevelManager::ConvertLevelIdx(const std::string& text) {
    LevelIdx idx;
    int32_t* parts[] = {&idx.bigIdx, &idx.smallIdx, &idx.branchIdx};
    size_t start = 0;
    for (int32_t* part : parts) {
        // After the last part, start is one past the end of the text, so "2_5" stops here with
        // branchIdx untouched. An empty text or a trailing underscore still passes, and its empty
        // part is logged as an error.
        if (start > text.size()) break;
        size_t end = text.find('_', start);
        if (end == std::string::npos) end = text.size();
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        int32_t value = 0;
        auto [ptr, ec] = std::from_chars(first, last, value);
        // The whole part must be read, so "3a" is refused although from_chars would accept its 3.
        if (ec == std::errc() && ptr == last)
            *part = value;
        else
            engine::Log::Error("LevelManager: the level index \"" + text + "\" has a part that is not a whole number: \"" +
                               std::string(first, last) + "\"");
        start = end + 1;
    }
    return idx;
}

std::shared_ptr<engine::Prefab> LevelManager::GetLevelPrefab(const LevelIdx& idx) {
    auto it = levelPrefabDict.find(idx.ToString());
    if (it != levelPrefabDict.end()) return it->second;
    return LoadLevelPrefab(idx);
}

std::shared_ptr<engine::Prefab> LevelManager::LoadLevelPrefab(const LevelIdx& idx) {
    auto asset = engine::Resources::Load<engine::PrefabAsset>(GetLevelPrefabPath(idx));
    std::shared_ptr<engine::Prefab> prefab = asset ? asset->prefab : nullptr;
    // A failed load is stored as null too, so later GetLevelPrefab calls find that entry and do
    // not try the load again.
    levelPrefabDict.try_emplace(idx.ToString(), prefab);
    return prefab;
}

// Reads the level's settings straight from the template's JSON, without making the level. A
// missing template shows the player a notice, so even a query such as GetLevelStarNum can open
// that dialog.
std::shared_ptr<LevelDataFields> LevelManager::GetLevelData(const LevelIdx& idx) {
    std::shared_ptr<engine::Prefab> prefab = GetLevelPrefab(idx);
    if (!prefab) {
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("玩命开发中，敬请期待！"));
        return nullptr;
    }
    const engine::Json& root = prefab->Root();
    auto comps = root.find("components");
    if (comps != root.end() && comps->is_array())
        for (const engine::Json& c : *comps) {
            if (c.value("class", "") != "LevelData") continue;
            auto data = std::make_shared<LevelDataFields>();
            auto fields = c.find("fields");
            // Fields that cannot be read are logged, and the data is still returned with whatever
            // was read.
            if (fields != c.end())
                for (const std::string& e : engine::ReadFields(*fields, *data, prefab->Source()))
                    engine::Log::Error("LevelManager: " + e);
            return data;
        }
    engine::Log::Error("LevelManager: the level template " + prefab->Source() + " has no LevelData on its root");
    return nullptr;
}

std::shared_ptr<LevelConfigData> LevelManager::GetLevelConfigData(const LevelIdx& idx) {
    return ConfigManager::Instance().GetDatabase<LevelConfigDatabase>()->GetDataByKey(idx.ToString());
}

// The pointer leads into AppData's own records: writing through it changes the stored result, and
// it should not be kept while that list may change.
LevelTarget* LevelManager::GetLevelResult(const LevelIdx& idx) {
    for (LevelResultEntry& e : AppData::Instance()->levelResultDict)
        if (e.key.SameAs(idx)) return &e.value;
    return nullptr;
}

void LevelManager::AddSingleTarget(LevelTargetEnum kind, float value, std::vector<SingleLevelTarget>& list) {
    list.push_back({kind, value});
}

// Lists the goals a result meets, each with the value reached and not the one asked for. A target
// of 0 means the level has no such goal, so it never counts. A null target or result gives an
// empty list.
std::vector<SingleLevelTarget> LevelManager::GetCompleteSingleLevelTargets(const LevelTarget* target,
                                                                          const LevelTarget* result, bool isWin) {
    std::vector<SingleLevelTarget> met;
    if (!target || !result) return met;
    if (target->collectCount != 0 && result->collectCount >= target->collectCount)
        AddSingleTarget(LevelTargetEnum::CollectCount, static_cast<float>(result->collectCount), met);
    // Time goals are upper limits, so they need a win; otherwise a run lost after 10 seconds would
    // meet a limit of 120.
    if (isWin && target->exploreTime != 0 && result->exploreTime <= target->exploreTime)
        AddSingleTarget(LevelTargetEnum::ExploreTime, static_cast<float>(result->exploreTime), met);
    if (target->monsterCount != 0 && result->monsterCount >= target->monsterCount)
        AddSingleTarget(LevelTargetEnum::MonsterCount, static_cast<float>(result->monsterCount), met);
    if (target->remainHp != 0 && result->remainHp >= target->remainHp)
        AddSingleTarget(LevelTargetEnum::RemainHp, result->remainHp, met);
    if (isWin && target->scanTime != 0 && result->scanTime <= target->scanTime)
        AddSingleTarget(LevelTargetEnum::ScanTime, static_cast<float>(result->scanTime), met);
    return met;
}

// One star per goal met. With targets of 10 collected and 120 for exploreTime and the rest 0, a
// stored 12 and 130 give one star. The stored result is judged as a win, so its time goals count.
int32_t LevelManager::GetLevelStarNum(const LevelIdx& idx) {
    const LevelTarget* result = GetLevelResult(idx);
    if (!result) return 0;
    std::shared_ptr<LevelDataFields> data = GetLevelData(idx);
    if (!data) return 0;
    return static_cast<int32_t>(GetCompleteSingleLevelTargets(&data->levelTarget, result, true).size());
}

// True as long as the level is not in AppData's list of first passes; nothing is added to the list
// here.
bool LevelManager::IsFirstCompletePass(const LevelIdx& idx) const {
    for (const LevelIdx& i : AppData::Instance()->hasFirstPassLevel)
        if (i.SameAs(idx)) return false;
    return true;
}

void LevelManager::LoadGuideLevelScene() {
    LevelIdx guide;
    guide.bigIdx = 1;
    guide.smallIdx = 0;
    guide.branchIdx = 0;
    // Without the level's template the station must stay as it is.
    if (!HasLevel(guide)) return;
    LoadLevelSceneSimple(guide);
    ClearGameScene();
    RiskShipManager::Instance()->ShowShip();
}

void LevelManager::LoadLevelScene(const LevelIdx& idx) {
    if (!HasLevel(idx)) return;
    // Read before the load starts, because the trip itself changes the flag. A move from one level
    // to another skips the station clean-up.
    const bool fromStation = !IsInLevelScene;
    LoadLevelSceneSimple(idx);
    if (fromStation) ClearGameScene();
}

// Checks the template and the scene before anything is torn down. The template also lands in the
// cache, where LoadLevel finds it later.
bool LevelManager::HasLevel(const LevelIdx& idx) {
    if (GetLevelPrefab(idx) && engine::SceneManager::HasScene(kLevelScene)) return true;
    engine::Log::Error("LevelManager: the level " + idx.ToString() + " cannot be entered: its template " +
                       GetLevelPrefabPath(idx) + " or the scene \"" + kLevelScene + "\" is missing");
    return false;
}

void LevelManager::LoadLevelSceneSimple(const LevelIdx& idx) {
    CurLevelIdx = idx;
    // An id of 0 means no listener. Dropping one that is still waiting keeps OnLevelSceneLoaded
    // from running twice when two loads follow each other closely.
    if (mLevelLoadedId) engine::SceneManager::RemoveSceneLoaded(mLevelLoadedId);
    mLevelLoadedId = engine::SceneManager::AddSceneLoaded(
        [this](engine::Scene* scene, engine::LoadSceneMode) { OnLevelSceneLoaded(scene); });
    engine::SceneManager::LoadSceneAsync(kLevelScene, engine::LoadSceneMode::Single);
}

void LevelManager::ClearGameScene() {
    // One stamp per trip: a retry inside the level scene keeps it.
    if (!IsInLevelScene) {
        AppData::Instance()->outLineTime = TimeManager::Instance()->CurNetTime();
        engine::Log::Info("AppData.Instance.outLineTime 1:" + AppData::Instance()->outLineTime.ToString());
    }
    // The customers go with the station; their orders stay open.
    if (OrderManager::HasInstance()) OrderManager::Instance()->ClearImmediately();
    if (ExhibitionMgr::HasInstance()) ExhibitionMgr::Instance()->Clear();
    if (CollectionMgr::HasInstance()) CollectionMgr::Instance()->Clear();
    if (CollectoToolMgr::HasInstance()) CollectoToolMgr::Instance()->Clear();
    WarehouseMgr::Instance()->Clear();
    // The station scene goes with the level load; its architectures with it.
    if (ArchitectureManager::HasInstance())
        if (engine::GameObject* root = ArchitectureManager::Instance()->architectureParent.get())
            engine::Object::Destroy(root);
    if (UnlockDistrictManager::HasInstance())
        if (engine::GameObject* covers = UnlockDistrictManager::Instance()->unlockDistrict.get())
            engine::Object::Destroy(covers);
    if (HeaderDlg* headers = UIManager::Instance()->GetLayer<HeaderDlg>()) headers->ClearAllHeader();
    IsInLevelScene = true;
    // No new orders are started during the trip; OnGameSceneLoaded turns this on again.
    if (OrderManager::HasInstance()) OrderManager::Instance()->IsStartAddOrder = false;
}

void LevelManager::OnLevelSceneLoaded(engine::Scene* scene) {
    // The listener is told of any scene that loads, so others are passed over and it stays
    // registered until the level scene comes.
    if (!scene || scene->name() != kLevelScene) return;
    IsInLevelScene = true;
    engine::SceneManager::RemoveSceneLoaded(mLevelLoadedId);
    mLevelLoadedId = 0;
    // Cleared so that LoadSpacemenOnceBuilt, on the way back, waits for the new station's
    // buildings and not for those already gone.
    BuildManager::isInit = false;
    engine::GameObject* cam = engine::GameObject::FindWithTag("MainCamera");
    CameraFollow = cam ? cam->GetComponent<game::CameraFollow>() : nullptr;
    SoundManager::Instance()->Play("WarBGM1");
    LoadNavmeshScene(CurLevelIdx);
    UIManager::Instance()->HideLayer<SplashLayer>();
    levelGameSceneTime = engine::Time::realtimeSinceStartup();
    if (OrderManager::HasInstance()) OrderManager::Instance()->IsStartAddOrder = false;
}

void LevelManager::LoadNavmeshScene(const LevelIdx& idx) {
    CurLevelIdx = idx;
    if (mNavmeshLoadedId) engine::SceneManager::RemoveSceneLoaded(mNavmeshLoadedId);
    mNavmeshLoadedId = engine::SceneManager::AddSceneLoaded(
        [this](engine::Scene* scene, engine::LoadSceneMode) { OnNavmeshSceneLoaded(scene); });
    // Loaded additively, so the level scene stays in place beneath it. The level itself is made
    // only once this scene has arrived.
    engine::SceneManager::LoadSceneAsync(GetNavmeshSceneName(idx), engine::LoadSceneMode::Additive);
}

void LevelManager::OnNavmeshSceneLoaded(engine::Scene* scene) {
    // Navmesh scene names vary by level, so the test is for the shared word and not for a full
    // name.
    if (!scene || scene->name().find("Navmesh") == std::string::npos) return;
    engine::SceneManager::RemoveSceneLoaded(mNavmeshLoadedId);
    mNavmeshLoadedId = 0;
    LoadShipAndLevel(CurLevelIdx);
}

// The ship is loaded before the HUD and the level, and the camera's follower is set up last, when
// both ship and level have been made.
void LevelManager::LoadShipAndLevel(const LevelIdx& idx) {
    CurLevelIdx = idx;
    RiskShipManager::Instance()->LoadShip();
    // The layers first, so that a HUD already made hears the level's star tips.
    UIManager* ui = UIManager::Instance();
    ui->ShowLayer<RiskLayer>();
    ui->ShowLayer<LevelWarLayer>(CurLevelIdx);
    LoadLevel(CurLevelIdx);
    if (game::CameraFollow* follow = CameraFollow.get()) follow->Init();
}

void LevelManager::LoadLevel(const LevelIdx& idx) {
    std::shared_ptr<engine::Prefab> prefab = GetLevelPrefab(idx);
    if (!prefab) {
        engine::Log::Error("LevelManager: the level " + idx.ToString() + " has no template at " + GetLevelPrefabPath(idx));
        return;
    }
    engine::GameObject* made = engine::Instantiate(*prefab);
    Level* level = made ? made->GetComponent<Level>() : nullptr;
    if (!level) {
        engine::Log::Error("LevelManager: the level template " + prefab->Source() + " has no Level on its root");
        // An object without a Level would not be reached by UnloadLevel, which goes through
        // CurLevel, so it is removed here.
        if (made) engine::Object::Destroy(made);
        return;
    }
    // Set before Init, so that code running during Init can already find the level through this
    // manager.
    CurLevel = level;
    level->Init();
    LevelStatisticsStart(idx.ToString());
}

void LevelManager::UnloadLevel() {
    // Destroyed at once and not at the end of the frame, so the old level is gone before a next
    // one can be made.
    if (Level* level = CurLevel.get()) engine::Object::DestroyImmediate(level->gameObject());
    CurLevel.reset();
}

engine::GameObject* LevelManager::CreatMonster(const MonsterProprety& proprety, const glm::vec3& pos) {
    return MonsterPool::Instance()->AcquireMonster(proprety.type, pos);
}

// Ends a run without leaving the scene: ship, level, looping sounds, layers and chosen props all
// go. It loads nothing itself.
void LevelManager::UnloadOldLevel() {
    RiskShipManager::Instance()->UnloadShip();
    UnloadLevel();
    // Nothing of the level sounds on at the station or in the next run.
    if (SoundManager::HasInstance()) SoundManager::Instance()->StopLoops();
    UIManager* ui = UIManager::Instance();
    ui->HideLayer<RiskLayer>();
    ui->HideLayer<LevelResult>();
    ui->HideLayer<LevelWarLayer>();
    // The props chosen for a run last for that run.
    PropManager::Instance()->ClearSelectProps();
}

void LevelManager::LoadGameScene(std::function<void()> callback) {
    // A second call before the scene arrives replaces both the callback and the listener, so only
    // the later callback runs.
    loadGameSceneCallBack = std::move(callback);
    if (mGameLoadedId) engine::SceneManager::RemoveSceneLoaded(mGameLoadedId);
    mGameLoadedId = engine::SceneManager::AddSceneLoaded(
        [this](engine::Scene* scene, engine::LoadSceneMode) { OnGameSceneLoaded(scene); });
    engine::SceneManager::LoadSceneAsync(kGameScene, engine::LoadSceneMode::Single);
}

void LevelManager::OnGameSceneLoaded(engine::Scene* scene) {
    // A null scene is let through and treated as the station, unlike in the two level handlers.
    if (scene && scene->name() != kGameScene) return;
    IsInLevelScene = false;
    ArchitectureManager::Instance()->Init();
    OrderManager::Instance()->ShowAllOrdersInScene();
    WarehouseMgr::Instance()->Init();
    ExhibitionMgr::Instance()->Init();
    CollectoToolMgr::Instance()->Init();
    BatteryAttactMgr::Instance()->Init();
    CollectionMgr::Instance()->Init();
    StrangerPersonMgr::Instance()->Init();
    UnlockDistrictManager::Instance()->Init();
    OrderManager::Instance()->IsStartAddOrder = true;
    UIManager* ui = UIManager::Instance();
    ui->ShowLayer<MainLayer>();
    ui->ShowLayer<HeaderDlg>();
    enterGameSceneTime = engine::Time::realtimeSinceStartup();
    // The spacemen wait in a routine because the buildings may not have finished setting up when
    // the scene arrives.
    CoroutineManager::Instance()->ExecuteOnce(LoadSpacemenOnceBuilt());
    SoundManager::Instance()->Play("BGM_3");
    // Taken out and cleared before it is called, so one callback serves one trip. An empty one is
    // skipped.
    if (std::function<void()> done = std::move(loadGameSceneCallBack)) {
        loadGameSceneCallBack = nullptr;
        done();
    }
    if (mGameLoadedId) engine::SceneManager::RemoveSceneLoaded(mGameLoadedId);
    mGameLoadedId = 0;
}

// Seconds from the level scene's arrival to the station's: 100 and 340 give 240. During a later
// level, loaded at 400, the difference is -60 and the answer is 0.
float LevelManager::LevelGameSceneTotalTime() const {
    const float away = enterGameSceneTime - levelGameSceneTime;
    return away > 0 ? away : 0;
}

void LevelManager::LevelStatisticsStart(const std::string& level) {
    // LevelStatisticsOver measures the run from this moment, so each start must come before its
    // end report.
    startLevelTime = engine::Time::realtimeSinceStartup();
    SDKControl::Instance()->DoStatisticsLevel(
        kLevelReport, TextMap{{"game_level", level}, {"game_status", "0"}, {"game_duration", "0"}, {"game_user_level", "0"}});
}

void LevelManager::LevelStatisticsOver(const std::string& level, bool isWin) {
    overLevelTime = engine::Time::realtimeSinceStartup();
    // Seconds become whole milliseconds: a start at 50.25 and an end at 62.5 report "12250". The
    // status is "1" for a win and "-1" for a loss, while the start report sends "0".
    const double ms = std::round(static_cast<double>(overLevelTime - startLevelTime) * 1000.0);
    SDKControl::Instance()->DoStatisticsLevel(kLevelReport, TextMap{{"game_level", level},
                                                                    {"game_status", isWin ? "1" : "-1"},
                                                                    {"game_duration", std::to_string(static_cast<int64_t>(ms))},
                                                                    {"game_user_level", "0"}});
}

}  // namespace game
