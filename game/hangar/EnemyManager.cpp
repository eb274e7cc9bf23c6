/*
 * Runs a pirate wave from the alarm to the result dialog. EnemyAssault raises the war flag, fixes
 * the wave's size and strength from the living turrets, and 2 s later starts the coroutine that
 * makes the pirates; LoadEnemyData instead brings back a wave from the saved list. The counters
 * and enemyInfoList live in RoleData, while enemyList holds the pirates that have been made, so
 * removals have to keep the two in step. CheckRemainEnemyNum compares the counters and shows the
 * result once. Until ResetManager clears the flags, a further assault is refused.
 */
#include "game/hangar/EnemyManager.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Asset.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/config/ConfigManager.h"
#include "game/core/GameMgr.h"
#include "game/core/TimeManager.h"
#include "game/core/res/ResManager.h"
#include "game/hangar/Electric.h"
#include "game/hangar/Enemy.h"
#include "game/hangar/Turret.h"
#include "game/hangar/WarDlg.h"
#include "game/hangar/WarResultDlg.h"
#include "game/station/RoleData.h"
#include "game/station/RoleManager.h"
#include "game/station/buildings/BuildManager.h"
#include "game/ui/CameraManager.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER(EnemyManager) {
    r.Method("SetSpawnPosList", &EnemyManager::SetSpawnPosList);
    r.Method("LoadEnemyData", &EnemyManager::LoadEnemyData);
    r.Method("EnemyAssault", &EnemyManager::EnemyAssault);
}

void EnemyManager::SetSpawnPosList() {
    spawnPosList.push_back(kPirateGatePos);
    spawnPosList.push_back({105, 10, 70});
    spawnPosList.push_back({90, 10, 85});
}

bool EnemyManager::IsHaveElectricBuild() {
    for (BaseBuilding* b : BuildManager::Instance()->GetElectricBuildList())
        if (auto* e = b->GetComponent<Electric>(); e && e->Blood() > 0) return true;
    return false;
}

std::vector<engine::Transform*> EnemyManager::GetAliveTurretList() {
    std::vector<engine::Transform*> out;
    for (BaseBuilding* b : BuildManager::Instance()->GetTurretList())
        if (auto* t = b->GetComponent<Turret>(); t && t->Blood() > 0) out.push_back(b->transform());
    return out;
}

engine::Transform* EnemyManager::GetNearestSpaceman(engine::Transform* enemy) {
    return NearestTo(enemy->position(), RoleManager::Instance()->GetAliveSpacemanList(),
                     [](engine::Transform*) { return false; });
}

void EnemyManager::EnemyAssault() {
    // A second wave would reset the counters under the pirates still flying.
    if (isInAssaultEvent) {
        engine::Log::Info("EnemyManager: a wave is running; the assault is refused");
        return;
    }
    if (!IsHaveElectricBuild()) return;
    isInAssaultEvent = true;
    CreatBlackHoles();
    // The order matters here: the record is reset before the new count is written, and the count
    // is written before CreatEnemyInfoList, whose attack and health formulas divide by
    // initEnemyNum.
    RoleData* data = RoleData::Instance();
    data->ResetData();
    StartCoroutine(WarningTip());
    const int32_t n = GetInitEnemyCount();
    data->initEnemyNum = n;
    CreatEnemyInfoList(n);
    // A copy, because DropFromWave and RemoveEnemyFromList erase from the saved list while the
    // coroutine is still walking through the wave.
    std::vector<std::shared_ptr<EnemyInfo>> arr = data->enemyInfoList;
    engine::Ref<EnemyManager> self(this);
    TimeManager::Instance()->InvokeMethod(
        [self, arr] {
            if (self) self->StartCoroutine(self->CreatNewEnemyGroup(arr));
        },
        2, 0, 1);
    GameMgr::Instance()->DoBattleStatistics(BattleStatisticsEnum::Battle1);
}

// The overlay comes with the wave: loaded first when this run has none yet.
engine::Routine EnemyManager::WarningTip() {
    UIManager* ui = UIManager::Instance();
    if (!ui->GetLayer<WarDlg>()) {
        ui->ShowLayer<WarDlg>();
        // Waiting for the layer alone would never end after a failed load, so the UnLoad status
        // ends the wait too; the null test below tells the two cases apart.
        co_yield engine::WaitUntil([ui] {
            return ui->GetLayer<WarDlg>() || ui->GetStatus<WarDlg>() == ResInfo::ResStatus::UnLoad;
        });
    }
    WarDlg* dlg = ui->GetLayer<WarDlg>();
    if (!dlg) {
        engine::Log::Error("EnemyManager: the war overlay cannot be had; the wave runs without it");
        co_return;
    }
    co_yield dlg->ShowWarningTip(3);
}

// Range leaves out its upper end, so 2, 3 or 4 pirates come on top of one per living turret: three
// turrets give a wave of 5 to 7.
int32_t EnemyManager::GetInitEnemyCount() {
    return static_cast<int32_t>(GetAliveTurretList().size()) + engine::Random::Range(2, 5);
}

// The steps come from integer division, and scores from -99 to 99 change nothing. A score of 160
// gives 60 / 25 + 1 = 3 steps, a rate of 0.3; -200 gives 100 / 50 + 1 = 3 steps, a rate of -0.3.
// The rate has no limit: at -600 it is -1.1, which makes the factor 1 + rate negative, and
// AtLeastOne then lifts the result to 1.
float EnemyManager::GetWarDifficultyRate() {
    const int32_t ws = RoleData::Instance()->warScore;
    if (ws >= 100) return 0.1f * static_cast<float>((ws - 100) / 25 + 1);
    if (ws > -100) return 0;
    return -0.1f * static_cast<float>((-100 - ws) / 50 + 1);
}

namespace {
// The floor matters most for health: a record with none is passed over when the pirates are made,
// yet initEnemyNum would still count it and the wave could not add up.
int32_t AtLeastOne(float value) {
    const int32_t r = RoundHalfEven(value);
    return r <= 1 ? 1 : r;
}
}  // namespace

// Attack follows the turrets' remaining health. With 900 in total and 5 pirates, 900 / 5 / 30 = 6,
// and a rate of 0.3 makes 7.8, rounded to 8. Both divisions drop their remainder before the rate
// applies.
int32_t EnemyManager::CalculateEnemyAtk() {
    int32_t sum = 0;
    for (engine::Transform* t : GetAliveTurretList()) sum += static_cast<int32_t>(t->gameObject()->GetComponent<Turret>()->Blood());
    const int32_t n = RoleData::Instance()->initEnemyNum;
    const int32_t q = n > 0 ? sum / n / 30 : 0;
    return AtLeastOne((1 + GetWarDifficultyRate()) * static_cast<float>(q));
}

// Health follows the turrets' attack. With 100 in total and 5 pirates the share is 20, times 30 is
// 600, and a rate of 0.3 makes 780. The share is cut to a whole number first, so a total of 104
// gives the same.
int32_t EnemyManager::CalculateEnemyBlood() {
    int32_t sum = 0;
    for (engine::Transform* t : GetAliveTurretList()) sum += static_cast<int32_t>(t->gameObject()->GetComponent<Turret>()->AtkNum());
    const int32_t n = RoleData::Instance()->initEnemyNum;
    const int32_t a = n > 0 ? sum / n : 0;
    return AtLeastOne((1 + GetWarDifficultyRate()) * static_cast<float>(a * 30));
}

void EnemyManager::CreatEnemyInfoList(int32_t enemyCount) {
    RoleData* data = RoleData::Instance();
    data->enemyInfoList.clear();
    if (enemyCount <= 0) return;
    if (!enemyConfig) enemyConfig = ConfigManager::Instance().GetDatabase<EnemyConfigDatabase>();
    size_t spawn = 0;
    for (int32_t i = 0; i < enemyCount; ++i) {
        // The kind draws from [0, 1): always the first pirate.
        const int32_t kind = engine::Random::Range(0, 1);
        auto row = enemyConfig ? enemyConfig->GetDataByKey(std::to_string(kind)) : nullptr;
        const int32_t atk = CalculateEnemyAtk();
        const int32_t blood = CalculateEnemyBlood();
        auto info = std::make_shared<EnemyInfo>();
        info->id = kind;
        info->atk = static_cast<float>(atk);
        info->blood = info->totalBlood = static_cast<float>(blood);
        if (row) {
            info->name = row->name;
            info->atkDistance = row->atkDistance;
            info->atkInterval = row->atkInterval;
            info->moveSpeed = row->moveSpeed;
        } else {
            // The pirate still joins the wave with its computed attack and health; the values a
            // row would give stay at EnemyInfo's defaults.
            engine::Log::Error("EnemyManager: the enemy table has no row " + std::to_string(kind));
        }
        if (!spawnPosList.empty()) {
            info->spawnPos = info->worldPos = spawnPosList[spawn];
            // Points are dealt in turn: with three points, five pirates get points 0, 1, 2, 0 and
            // 1.
            spawn = (spawn + 1) % spawnPosList.size();
        }
        data->enemyInfoList.push_back(info);
    }
}

// The list is taken by value so that the coroutine owns it across its waits. A record without
// health is skipped without costing a second.
engine::Routine EnemyManager::CreatNewEnemyGroup(std::vector<std::shared_ptr<EnemyInfo>> enemyInfoArr) {
    const float interval = 1;
    for (const auto& info : enemyInfoArr) {
        if (!info || info->blood <= 0) continue;
        CreatEnemy(info);
        co_yield engine::WaitForSeconds(interval);
    }
}

// The pirate is made in the load callback. There it either enters enemyList or, when the template
// is unusable, leaves the count through DropFromWave; without one of the two the counters would
// never meet initEnemyNum.
void EnemyManager::CreatEnemy(std::shared_ptr<EnemyInfo> enemyInfo) {
    const std::string path = enemyInfo->id == 0 ? PiratePath : "";
    engine::Ref<EnemyManager> self(this);
    ResManager::Instance()->GetAssetByPath<engine::PrefabAsset>(
        path, [self, enemyInfo](std::shared_ptr<engine::PrefabAsset> asset) {
            EnemyManager* m = self.get();
            if (!m) return;
            if (!asset || !asset->prefab) {
                m->DropFromWave(enemyInfo, "its template cannot be loaded");
                return;
            }
            engine::GameObject* go = engine::Instantiate(*asset->prefab, m->transform());
            Enemy* enemy = go ? go->GetComponent<Enemy>() : nullptr;
            if (!enemy) {
                if (go) engine::Object::Destroy(go);
                m->DropFromWave(enemyInfo, "its template carries no Enemy");
                return;
            }
            // Init comes before the counter is refreshed, since GetAliveEnemyList skips a pirate
            // that has no Info.
            enemy->Init(enemyInfo);
            m->enemyList.emplace_back(enemy);
            m->UpdateEnemyCounter();
        });
}

// Lowering initEnemyNum lets the other pirates still add up to the total. The check follows at
// once because this pirate may be the last one awaited: with 5 planned and 4 already counted,
// dropping the fifth makes 4 == 4 and ends the wave.
void EnemyManager::DropFromWave(const std::shared_ptr<EnemyInfo>& enemyInfo, const std::string& why) {
    engine::Log::Error("EnemyManager: pirate " + std::to_string(enemyInfo->idx) + " leaves the wave: " + why);
    RoleData* data = RoleData::Instance();
    std::erase(data->enemyInfoList, enemyInfo);
    data->initEnemyNum = std::max(0, data->initEnemyNum - 1);
    CheckRemainEnemyNum();
}

void EnemyManager::UpdateEnemyCounter() {
    WarDlg* dlg = UIManager::Instance()->GetLayer<WarDlg>();
    if (!dlg) return;
    if (WarContent* content = dlg->GetWarContent()) content->UpdateEnemyNum(static_cast<int32_t>(GetAliveEnemyList().size()));
}

void EnemyManager::CreatBlackHoles() {
    if (!blackHoleList.empty()) {
        ShowBlackHoles();
        return;
    }
    // The callbacks share this flag, so the camera turns once, when the first hole is made, and
    // not again for the others.
    auto first = std::make_shared<bool>(true);
    engine::Ref<EnemyManager> self(this);
    for (const glm::vec3& pos : spawnPosList) {
        ResManager::Instance()->GetAssetByPath<engine::PrefabAsset>(
            BlackHolePath, [self, pos, first](std::shared_ptr<engine::PrefabAsset> asset) {
                EnemyManager* m = self.get();
                if (!m || !asset || !asset->prefab) return;
                engine::GameObject* go = engine::Instantiate(*asset->prefab, m->transform());
                if (!go) return;
                go->transform()->SetPosition(pos);
                // glm takes w first, so this is the identity rotation.
                go->transform()->SetRotation(glm::quat(1, 0, 0, 0));
                m->blackHoleList.emplace_back(go);
                if (*first) {
                    *first = false;
                    m->CameraLookEnemy();
                }
            });
    }
}

void EnemyManager::ShowBlackHoles() {
    for (const auto& hole : blackHoleList)
        if (engine::GameObject* go = hole.get()) go->SetActive(true);
    CameraLookEnemy();
}

void EnemyManager::HideBlackHoles() {
    for (const auto& hole : blackHoleList)
        if (engine::GameObject* go = hole.get()) go->SetActive(false);
}

void EnemyManager::CameraLookEnemy() {
    engine::GameObject* target = engine::GameObject::Find("CameraLookEnemy");
    if (target && CameraManager::HasInstance()) CameraManager::Instance()->SetTarget(target->transform(), false, false);
}

// A pirate that is not listed is ignored, so a repeated call changes nothing. Its saved record
// goes with the list entry, or LoadEnemyData could bring it back.
void EnemyManager::RemoveEnemyFromList(Enemy* enemy) {
    engine::Log::Info("RemoveFromList");
    auto it = std::find_if(enemyList.begin(), enemyList.end(), [enemy](const auto& e) { return e.get() == enemy; });
    if (it == enemyList.end()) return;
    enemyList.erase(it);
    std::erase(RoleData::Instance()->enemyInfoList, enemy->Info);
    UpdateEnemyCounter();
}

// A fresh wave ends when defeats plus retreats equal initEnemyNum, such as 3 + 2 of 5. Dying and
// retreating pirates both come here, so isShowWarResultDlg lets only the first one through that
// finds the wave over, and it stays set until ResetManager.
void EnemyManager::CheckRemainEnemyNum() {
    RoleData* data = RoleData::Instance();
    const bool counted = data->defeatEnemyNum + data->retreatEnemyNum == data->initEnemyNum;
    if ((!counted && !(isRestoredWave && enemyList.empty())) || isShowWarResultDlg) return;
    isShowWarResultDlg = true;
    isRestoredWave = false;
    HideBlackHoles();
    TimeManager::Instance()->InvokeMethod(
        [] {
            RoleData* record = RoleData::Instance();
            WarResultDlgParams params;
            // A single retreat costs the win. A loss passes an empty list, while a win passes on
            // GetWinReward's answer.
            params.isWin = record->retreatEnemyNum == 0;
            params.goodsInfoArr = params.isWin ? EnemyManager::Instance()->GetWinReward()
                                               : std::optional<std::vector<GoodsInfo>>(std::vector<GoodsInfo>{});
            UIManager::Instance()->ShowLayer<WarResultDlg>(params);
        },
        2, 0, 1);
}

void EnemyManager::LoadEnemyData() {
    RoleData* data = RoleData::Instance();
    if (data->enemyInfoList.empty()) return;
    bool made = false;
    // Walking from the end keeps the indexes still to be visited valid when a record is erased.
    for (size_t i = data->enemyInfoList.size(); i-- > 0;) {
        std::shared_ptr<EnemyInfo> info = data->enemyInfoList[i];
        if (info && info->blood > 0) {
            CreatEnemy(info);
            made = true;
        } else {
            data->enemyInfoList.erase(data->enemyInfoList.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // A save that holds only dead pirates starts no war: the flag stays as it was and no black
    // hole opens.
    if (!made) return;
    isInAssaultEvent = true;
    isRestoredWave = true;
    CreatBlackHoles();
}

void EnemyManager::SetRewardDataBase() {
    if (rewardDataBase) return;
    rewardDataBase = ConfigManager::Instance().GetDatabase<EnemyRewardConfigDatabase>();
    if (rewardDataBase) rewardDataBase->Load();
}

std::vector<Enemy*> EnemyManager::GetAliveEnemyList() const {
    std::vector<Enemy*> out;
    for (const auto& ref : enemyList)
        if (Enemy* e = ref.get(); e && e->Info && e->Info->blood > 0) out.push_back(e);
    return out;
}

// Lowering the war flag lets EnemyAssault accept a new wave. The black holes stay in their list,
// where CreatBlackHoles finds them for reuse.
void EnemyManager::ResetManager() {
    timer = 0;
    enemyEventPercent = 0;
    isInAssaultEvent = false;
    isShowWarResultDlg = false;
    isRestoredWave = false;
    Enemy::RestoreClock();
}

}  // namespace game
