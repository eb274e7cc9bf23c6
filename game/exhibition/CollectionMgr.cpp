/*
 * Manages the mine area: its mineral points, the airship's trips, the stock check and the raids on
 * the collected load. A trip ends in CollectionComplete, which pays it out and starts the next one
 * after a short wait. Raids run beside this: a countdown draws whether a raider may come, Update
 * holds that result until a point is being mined, and ShowBlack then brings the raider and its
 * little monsters. The two meet in isShowAlien and isLootSuc, from which CollectionComplete
 * decides the payment. Every delayed step keeps a routine handle, so that Clear can stop it when
 * the area goes.
 */
#include "game/exhibition/CollectionMgr.h"
#include "game/exhibition/VesionControl.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "game/architecture/ArchitectureKinds.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/config/ConfigManager.h"
#include "game/core/GameMgr.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/exhibition/CollectionAirship.h"
#include "game/exhibition/EneryAttack.h"
#include "game/exhibition/ExhibitionCoin.h"
#include "game/exhibition/ExhibitionRecords.h"
#include "game/exhibition/SideTips.h"
#include "game/ui/MainLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(MineralPoint);
ENGINE_REGISTER_CLASS(CollectionMgr);

engine::GameObject* CreateFromTemplate(const std::string& path, engine::Transform* parent) {
    auto asset = engine::Resources::Load<engine::PrefabAsset>(path);
    // A missing template is logged and gives null, so each caller has to test the result.
    if (!asset || !asset->prefab) {
        engine::Log::Error("the template \"" + path + "\" is missing");
        return nullptr;
    }
    return engine::Instantiate(*asset->prefab, parent);
}

namespace {
engine::Transform* SceneNode(const char* name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go ? go->transform() : nullptr;
}

AlienShowTip* MainAlienTip() {
    // Every step may be missing while the main layer is not open, and the result is then null. The
    // callers treat that as no tip to show.
    MainLayer* main = UIManager::Instance()->GetLayer<MainLayer>();
    engine::RectTransform* group = main ? main->leftBottom.get() : nullptr;
    engine::Transform* t = group ? group->Find("AlienShowTip") : nullptr;
    return t ? t->gameObject()->GetComponent<AlienShowTip>() : nullptr;
}

void StopRoutine(engine::Behaviour* owner, engine::RoutineHandle& h) {
    // An empty handle is accepted. The routines empty their own handle once they are past their
    // last wait, so a filled one stands for a routine that is still pending.
    if (h) owner->StopCoroutine(h);
    h = engine::RoutineHandle();
}
}  // namespace

// ---- one point ----

void MineralPoint::Init(std::shared_ptr<MineralConfigData> data, int32_t index) {
    mData = std::move(data);
    // The point counts as Free at once, even while it is still invisible, so a trip may already
    // choose it.
    mState = EMineralPointState::Free;
    engine::Transform* floating = transform()->Find("floating");
    ani = engine::Ref<engine::Animator>(floating ? floating->gameObject()->GetComponent<engine::Animator>() : nullptr);
    engine::Transform* qf = transform()->Find("floating/jingshi/qifeng_xingxiang");
    engine::Transform* js = transform()->Find("floating/jingshi/jingshi");
    qifeng_xingxiang = engine::Ref<engine::GameObject>(qf ? qf->gameObject() : nullptr);
    jingshi = engine::Ref<engine::GameObject>(js ? js->gameObject() : nullptr);
    ShowParts(false);
    transform()->SetLocalEulerAngles({0, engine::Random::Range(0.0f, 360.0f), 0});
    transform()->SetLocalScale(mZeroVec);
    // A growth still running from an earlier Init has to end before seq is replaced, or two
    // sequences would scale the same point.
    Clear();
    engine::Ref<MineralPoint> self(this);
    seq = engine::Tweens::NewSequence();
    // The index is a delay in seconds, so the points pop up one after another: index 0 at once,
    // index 3 after 3 seconds, each growing for 0.3 seconds.
    seq.AppendInterval(static_cast<float>(index))
        .Append(engine::DOScale(transform(), mOneVec, 0.3f))
        .SetOwner(this)
        .OnComplete([self] {
            MineralPoint* p = self.get();
            if (!p) return;
            p->seq = engine::Sequence();
            if (engine::Animator* a = p->ani.get()) a->Play("lianjingqi");
            p->ShowParts(true);
        })
        .OnKill([self] {
            if (MineralPoint* p = self.get()) p->seq = engine::Sequence();
        });
}

void MineralPoint::ShowParts(bool show) {
    if (engine::GameObject* go = qifeng_xingxiang.get()) go->SetActive(show);
    if (engine::GameObject* go = jingshi.get()) go->SetActive(show);
}

void MineralPoint::StopMove() {
    if (engine::Animator* a = ani.get()) a->Play("jingShi_Idle");
}

void MineralPoint::Refresh() {
    mState = EMineralPointState::Recovered;
    // The regrowth clock starts again from 0, and Update counts it up to cd. Until then the point
    // is invisible and no search for Free points returns it.
    curTime = 0;
    transform()->SetLocalScale(mZeroVec);
    ShowParts(false);
}

void MineralPoint::AgainCreate() {
    mState = EMineralPointState::Free;
    // Regrowth jumps to full size without the tween that Init uses.
    transform()->SetLocalScale(mOneVec);
    if (engine::Animator* a = ani.get()) a->Play("lianjingqi");
    ShowParts(true);
}

std::string MineralPoint::GetMineralIcon() const { return mData ? mData->icon : std::string(); }
int32_t MineralPoint::GetMineralId() const { return mData ? mData->id : 0; }

void MineralPoint::Clear() {
    if (seq && seq.IsActive()) seq.Kill();
    seq = engine::Sequence();
}

void MineralPoint::Update() {
    // Time is counted only for a mined-out point, so a Free one or one being worked never restarts
    // by itself.
    if (mState != EMineralPointState::Recovered) return;
    curTime += engine::Time::deltaTime();
    if (cd <= curTime) AgainCreate();
}

// ---- the manager ----

void CollectionMgr::Init() {
    ConfigManager& config = ConfigManager::Instance();
    mineralConfigs = config.GetDatabase<MineralConfigDatabase>();
    airshipCfgs = config.GetDatabase<AirshipConfigDatabase>();
    alienEneryCfgs = config.GetDatabase<AlienEneryConfigDatabase>();
    CollectionData::Instance()->Init();
    InitData();
    // This building decides whether the area is open and how much stock it holds. It may not be
    // found yet, so UnLockMinerArea looks it up again.
    mBaseArchitecture = engine::Ref<BaseArchitecture>(
        ArchitectureManager::Instance()->GetArchitectureData(ArchitectureType::MetalDivertor, 20));
    engine::Transform* mine = SceneNode("Mine");
    const bool unlocked = IsUnLockClooectionArea();
    // While the area is locked, everything under "Mine" stays hidden and no points, ship or
    // countdown are set up.
    if (mine)
        for (engine::Transform* child : mine->Children()) child->gameObject()->SetActive(unlocked);
    if (unlocked && mine) {
        // The points come first: they are taken from the children of "Mine" before the ship joins
        // them, and CreateAirship makes no ship when there are no points.
        InitAllMineral(mine);
        InitCollectionAirship(mine);
        RefrishAttackTime();
    }
    ShowHeiDong(false);
    if (AlienShowTip* tip = MainAlienTip())
        if (tip->gameObject()->activeSelf()) tip->HideObj();
}

void CollectionMgr::InitData() { (void)CollectionData::Instance(); }

bool CollectionMgr::IsUnLockClooectionArea() const {
    // The version switch opens the area whatever the building's level is.
    if (VesionControl::Instance()->MaterialBagkey) return true;
    BaseArchitecture* a = mBaseArchitecture.get();
    return a && a->architectureInfo && a->architectureInfo->level > 0;
}

void CollectionMgr::UnLockMinerArea() {
    if (!mBaseArchitecture)
        mBaseArchitecture = engine::Ref<BaseArchitecture>(
            ArchitectureManager::Instance()->GetArchitectureData(ArchitectureType::MetalDivertor, 20));
    engine::Transform* mine = SceneNode("Mine");
    if (!mine) return;
    for (engine::Transform* child : mine->Children()) child->gameObject()->SetActive(true);
    InitAllMineral(mine);
    InitCollectionAirship(mine);
}

void CollectionMgr::InitAllMineral(engine::Transform* mine) {
    std::vector<std::shared_ptr<MineralConfigData>> eligible;
    const int32_t tech = UserData::Instance()->technologyLevel;
    // A mineral is open from its unlockLv on: at technology level 2, rows with unlockLv 1 and 2
    // take part and one with 3 does not.
    if (mineralConfigs)
        for (const auto& row : mineralConfigs->GetAllDataList())
            if (row->unlockLv <= tech) eligible.push_back(row);
    mineralPoints.clear();
    // The draw below needs at least one row. Returning here leaves mineralPoints empty, which also
    // keeps the airship away.
    if (eligible.empty()) {
        engine::Log::Error("MineralConfig: no mineral unlocked at technology level " + std::to_string(tech));
        return;
    }
    // The airship is a child of "Mine" too: only the children present now are points.
    const std::vector<engine::Transform*> children = mine->Children();
    int32_t i = 0;
    for (engine::Transform* child : children) {
        MineralPoint* p = child->gameObject()->GetComponent<MineralPoint>();
        // A component left from an earlier visit is used again, so a child never carries two.
        if (!p) p = child->gameObject()->AddComponent<MineralPoint>();
        // Each point draws its own row, so several points may hold the same mineral.
        const auto& row = eligible[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(eligible.size())))];
        p->Init(row, i++);
        mineralPoints.emplace_back(p);
    }
}

void CollectionMgr::InitCollectionAirship(engine::Transform* mine) {
    // A wait already under way is dropped, so calling this twice within the second still makes one
    // ship.
    StopRoutine(this, mAirshipWait);
    mAirshipWait = StartCoroutine(CreateAirship(mine));
}

engine::Routine CollectionMgr::CreateAirship(engine::Transform* mineAtStart) {
    // The node may be destroyed during the wait, so it is held as a Ref and tested afterwards.
    engine::Ref<engine::Transform> mine(mineAtStart);
    co_yield engine::WaitForSeconds(1);
    // The wait is over, so the handle is emptied before any of the early returns.
    mAirshipWait = engine::RoutineHandle();
    engine::Transform* m = mine.get();
    if (!m || mineralPoints.empty()) co_return;
    engine::GameObject* go = CreateFromTemplate(CollectionAirship::TemplatePath, m);
    if (!go) co_return;
    CollectionAirship* ship = go->GetComponent<CollectionAirship>();
    if (!ship) ship = go->AddComponent<CollectionAirship>();
    airShop = engine::Ref<CollectionAirship>(ship);
    ship->Init();
}

void CollectionMgr::RefrishAttackTime() {
    // Without registered guns, or with none unlocked, no countdown starts and so no raider comes.
    if (mRaidGuns && mRaidGuns->IsUnlockBattery()) StartUpdateTime();
}

void CollectionMgr::StartUpdateTime() {
    // isDownTime is true during the 60 second wait, so repeated calls neither restart nor double
    // the countdown.
    if (isDownTime) return;
    StopRoutine(this, mCountdown);
    mCountdown = StartCoroutine(MonterAttackTime());
}

engine::Routine CollectionMgr::MonterAttackTime() {
    // Each round waits 60 seconds and then draws. A failed draw waits another full round, and a
    // success sets IsAttackTime for Update and ends the routine.
    for (;;) {
        isDownTime = true;
        co_yield engine::WaitForSeconds(60);
        isDownTime = false;
        if (CanShowAlien()) {
            IsAttackTime = true;
            engine::Log::Info("随机数可以出现");
            break;
        }
        engine::Log::Info("随机数不可以出现");
    }
    mCountdown = engine::RoutineHandle();
}

int32_t CollectionMgr::StockSum() const {
    int32_t sum = 0;
    for (const auto& [id, n] : CollectionData::Instance()->mineralList) sum += n;
    return sum;
}

int32_t CollectionMgr::StockLimit() const {
    auto* collector = dynamic_cast<MetalDivertorArchitecture*>(mBaseArchitecture.get());
    // Without the building or its current row the limit is 0, which Collection reads as a full
    // store.
    return collector && collector->rows.curData ? collector->rows.curData->accommodate : 0;
}

void CollectionMgr::Collection() {
    CollectionAirship* ship = airShop.get();
    if (!ship) return;
    // Only the stock before the trip is checked, not the load to come: with a limit of 100, a
    // stock of 99 still allows a whole trip. When the store is full no retry is scheduled here, so
    // Collection has to be called again.
    if (StockSum() < StockLimit()) {
        ship->Collection();
        return;
    }
    ship->mIsMove = false;
    engine::Log::Info("当前材料已满");
}

MineralPoint* CollectionMgr::FindCollectionPoint() const {
    std::vector<MineralPoint*> free = FindLittleMonsterCollectionPoint();
    // Null is a normal answer when all points are mined out or in use. The airship then keeps
    // asking every frame.
    if (free.empty()) return nullptr;
    return free[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(free.size())))];
}

MineralPoint* CollectionMgr::FindCollectingPoint() const {
    for (const auto& r : mineralPoints)
        if (MineralPoint* p = r.get(); p && p->GetState() == EMineralPointState::RecoveredIng) return p;
    return nullptr;
}

std::vector<MineralPoint*> CollectionMgr::FindLittleMonsterCollectionPoint() const {
    std::vector<MineralPoint*> out;
    for (const auto& r : mineralPoints)
        if (MineralPoint* p = r.get(); p && p->GetState() == EMineralPointState::Free) out.push_back(p);
    return out;
}

bool CollectionMgr::IsRecovering() const { return FindCollectingPoint() != nullptr; }

void CollectionMgr::CollectionComplete(MineralPoint* mineral) {
    (void)mineral;
    // The load is the mining time multiplied by the production, with the fraction cut off: 7
    // seconds at 0.25 give 1.75 and so 1.
    const int32_t b = static_cast<int32_t>(AireshapCollectime() * ProdectAward());
    UserCtrl* user = UserCtrl::Instance();
    if (!isShowAlien && !isLootSuc) {
        user->UpdateRes(ResEnum::ConverterMaterial, b, false);
        engine::Log::Info("没有出现外星人,采集成功");
    } else if (isShowAlien && !isLootSuc) {
        user->UpdateRes(ResEnum::ConverterMaterial, b, false);
        AwardExtra();
        isShowAlien = false;
        engine::Log::Info("出现外星人，打死外星人 ，采集成功");
        GameMgr::Instance()->DoGameStatisticsEvent("Show_Reward", "Show_Reward", "1");
    } else if (isShowAlien && isLootSuc) {
        const float loss = AlienLoss();
        // The loss is a percentage: a load of 80 with a loss of 25 leaves 60. A loss above 100
        // would turn negative and is held at 0.
        const float kept = std::max(static_cast<float>(b) * (1 - loss / 100), 0.0f);
        user->UpdateRes(ResEnum::ConverterMaterial, static_cast<int32_t>(kept), false);
        isShowAlien = false;
        isLootSuc = false;
        engine::Log::Info("出现外星人，没有打死外星人 ，采集失败");
    } else {
        // The loot was settled by the trip before (the raider was still at
        // it then): this trip is whole.
        user->UpdateRes(ResEnum::ConverterMaterial, b, false);
        isLootSuc = false;
        engine::Log::Info("没有出现外星人,采集成功");
    }
    // One wait at a time leads to the next trip, so an older one is replaced.
    StopRoutine(this, mTripWait);
    mTripWait = StartCoroutine(UpdateTime());
}

float CollectionMgr::AireshapCollectime() {
    auto cfg = mNowAirshipCfg();
    return cfg ? static_cast<float>(cfg->time) : 0.0f;
}

float CollectionMgr::ProdectAward() const {
    engine::Log::Info("当前产量" + FloatText(collectorProduction));
    return collectorProduction;
}

void CollectionMgr::AwardExtra() {
    auto cfg = mNowAlienCfg();
    if (!cfg) return;
    // The goods listed in the raider's row as expendGoods are paid out here as the reward.
    for (const GoodsInfo& g : cfg->expendGoods)
        UserCtrl::Instance()->UpdateRes(static_cast<ResEnum>(g.type), g.count, false);
}

float CollectionMgr::AlienLoss() {
    auto cfg = mNowAlienCfg();
    // Without a row nothing is lost, so the whole load is kept.
    return cfg ? cfg->loss : 0.0f;
}

float CollectionMgr::AienCollectime() {
    auto cfg = mNowAlienCfg();
    return cfg ? cfg->time : 0.0f;
}

std::vector<GoodsInfo> CollectionMgr::mGoodsInfo() {
    auto cfg = mNowAlienCfg();
    return cfg ? cfg->expendGoods : std::vector<GoodsInfo>{};
}

engine::Routine CollectionMgr::UpdateTime() {
    // The pause between two trips. Collection then checks the stock again before the ship leaves.
    co_yield engine::WaitForSeconds(2);
    mTripWait = engine::RoutineHandle();
    engine::Log::Info("收集完成-开始飞行");
    Collection();
}

void CollectionMgr::LootComplect(MineralPoint* mineral) {
    (void)mineral;
    LittleMonsterBack();
}

void CollectionMgr::LittleMonsterBack() {
    if (AlienShowTip* tip = MainAlienTip()) tip->HideObj();
    // The loop runs over a copy, so a StartBack that changes mListLittleMonster cannot upset it.
    const std::vector<engine::Ref<LittleMonster>> list = mListLittleMonster;
    for (const auto& r : list)
        if (LittleMonster* m = r.get()) m->StartBack();
}

std::shared_ptr<MineralConfigData> CollectionMgr::GetMineralCfgById(int32_t id) const {
    return mineralConfigs ? mineralConfigs->GetDataByKey(std::to_string(id)) : nullptr;
}

std::vector<std::shared_ptr<MineralConfigData>> CollectionMgr::GetMineralCfgs() const {
    return mineralConfigs ? mineralConfigs->GetAllDataArray() : std::vector<std::shared_ptr<MineralConfigData>>{};
}

int32_t CollectionMgr::GetMineralNumById(int32_t id) const {
    const auto& list = CollectionData::Instance()->mineralList;
    auto it = list.find(id);
    return it == list.end() ? 0 : it->second;
}

void CollectionMgr::Clear() {
    // Nothing started for this area may act once it is gone: the waits stop
    // here, and Init on the return sets everything up afresh.
    StopRoutine(this, mAirshipWait);
    StopRoutine(this, mTripWait);
    StopRoutine(this, mRaidStart);
    StopRoutine(this, mSending);
    // A countdown stopped in its wait would leave isDownTime true, and StartUpdateTime would then
    // refuse to start another one. The flag is touched only if a countdown was running.
    if (mCountdown) {
        StopRoutine(this, mCountdown);
        isDownTime = false;
    }
    if (CollectionAirship* ship = airShop.get()) ship->Clear();
    airShop = nullptr;
    if (EneryAttack* raider = alienEnery.get()) raider->Clear();
    for (const auto& r : mListLittleMonster)
        if (LittleMonster* m = r.get()) {
            // The movement is ended before the object is destroyed, so that it does not go on with
            // a monster that is gone.
            m->KillMove();
            engine::Object::Destroy(m->gameObject());
        }
    mListLittleMonster.clear();
    for (const auto& r : mineralPoints)
        if (MineralPoint* p = r.get()) p->Clear();
    mineralPoints.clear();
}

void CollectionMgr::ShowAlien() {
    // A raid still in its opening wait is replaced, so two quick calls bring one raider.
    StopRoutine(this, mRaidStart);
    mRaidStart = StartCoroutine(ShowBlack());
    GameMgr::Instance()->DoGameStatisticsEvent("Pirate_Appear", "Pirate_Appear", "1");
}

engine::Routine CollectionMgr::ShowBlack() {
    // The opening: the hole and the tip are shown first, and the raider follows 1.5 seconds later.
    ShowHeiDong(true);
    if (AlienShowTip* tip = MainAlienTip()) {
        CollectionAirship* ship = airShop.get();
        tip->Refresh(ship ? ship->transform() : nullptr);
    } else {
        engine::Log::Info("当前展示界面空");
    }
    co_yield engine::WaitForSeconds(1.5f);
    mRaidStart = engine::RoutineHandle();
    engine::Transform* mine = SceneNode("Mine");
    // The ref is emptied before the steps that can fail, so a failed start does not leave an old
    // raider for AlienBackHome to call.
    alienEnery = nullptr;
    if (!mine) co_return;
    engine::GameObject* go = CreateFromTemplate(EneryAttack::TemplatePath, mine);
    if (!go) co_return;
    EneryAttack* raider = go->GetComponent<EneryAttack>();
    if (!raider) raider = go->AddComponent<EneryAttack>();
    alienEnery = engine::Ref<EneryAttack>(raider);
    // The raider gets its row before it is sent out. The row is null when the table is missing or
    // empty.
    raider->Init(mNowAlienCfg());
    raider->Collection();
    StartSendLittleMonster();
    // The outcome of an earlier raid is wiped. As long as both flags stay false,
    // CollectionComplete pays a trip as one without a raider.
    isLootSuc = false;
    isShowAlien = false;
}

void CollectionMgr::ShowHeiDong(bool isShow) {
    // Under the version switch the hole is left as it stands in the scene.
    if (VesionControl::Instance()->MaterialBagkey) return;
    if (engine::Transform* black = SceneNode("MineBlack"))
        for (engine::Transform* child : black->Children()) child->gameObject()->SetActive(isShow);
}

glm::vec3 CollectionMgr::MonsterBornPos() const {
    engine::Transform* black = SceneNode("MineBlack");
    // The second child marks the place. If it is missing, the world origin is returned.
    engine::Transform* born = black && black->childCount() > 1 ? black->GetChild(1) : nullptr;
    return born ? born->position() : glm::vec3(0);
}

void CollectionMgr::StartSendLittleMonster() {
    // The list, the counter and the start places must be reset before the routine runs, as it
    // reads all of them.
    InitLittleMonsterValue();
    StopRoutine(this, mSending);
    mSending = StartCoroutine(CloneLittleMonster());
}

void CollectionMgr::InitLittleMonsterValue() {
    mListLittleMonster.clear();
    orangePos.clear();
    tempNum = 0;
    targetNum = 6;
    // Each child of "MineBlack" is a possible start place. Without any, the monsters start at the
    // origin.
    if (engine::Transform* black = SceneNode("MineBlack"))
        for (engine::Transform* child : black->Children()) orangePos.push_back(child->position());
}

engine::Routine CollectionMgr::CloneLittleMonster() {
    for (;;) {
        if (tempNum >= targetNum) break;
        std::vector<MineralPoint*> free = FindLittleMonsterCollectionPoint();
        // The Free points are gathered anew for each monster, and monster number n takes entry n.
        // If 3 points stay Free, monsters 0, 1 and 2 are sent, and the fourth round stops because
        // it would need 4.
        if (static_cast<int32_t>(free.size()) < tempNum + 1) break;
        engine::Transform* mine = SceneNode("Mine");
        engine::GameObject* go = mine ? CreateFromTemplate(LittleMonster::TemplatePath, mine) : nullptr;
        if (!go) break;
        LittleMonster* m = go->GetComponent<LittleMonster>();
        if (!m) m = go->AddComponent<LittleMonster>();
        // The start place is drawn for each monster, so several may leave from the same one.
        const glm::vec3 start = orangePos.empty()
                                    ? glm::vec3(0)
                                    : orangePos[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(orangePos.size())))];
        m->Init(tempNum, free[static_cast<size_t>(tempNum)], start);
        mListLittleMonster.emplace_back(m);
        ++tempNum;
        co_yield engine::WaitForSeconds(0.5f);
    }
    mSending = engine::RoutineHandle();
}

void CollectionMgr::AlienBackHome() {
    if (EneryAttack* raider = alienEnery.get()) raider->CollectionFail();
}

std::shared_ptr<AirshipConfigData> CollectionMgr::mNowAirshipCfg() {
    // The table is fetched on demand, so this also works before Init has run.
    if (!airshipCfgs) airshipCfgs = ConfigManager::Instance().GetDatabase<AirshipConfigDatabase>();
    if (!airshipCfgs) return nullptr;
    const auto& rows = airshipCfgs->GetAllDataList();
    // The first row of level 1 or higher is taken. If there is none, the last row serves, and an
    // empty table gives null.
    for (const auto& row : rows)
        if (row->level >= 1) return row;
    return rows.empty() ? nullptr : rows.back();
}

std::shared_ptr<AlienEneryConfigData> CollectionMgr::mNowAlienCfg() {
    if (!alienEneryCfgs) alienEneryCfgs = ConfigManager::Instance().GetDatabase<AlienEneryConfigDatabase>();
    if (!alienEneryCfgs) return nullptr;
    const auto& rows = alienEneryCfgs->GetAllDataList();
    const int32_t tech = UserData::Instance()->technologyLevel;
    for (const auto& row : rows) {
        if (row->level == tech) return row;
        // No row matches the level, so the one before this is wanted. Ids count from 1 and
        // positions from 0, so that row is at id - 2, provided the ids follow the table's order.
        // With levels 1, 3 and 6 and technology level 4, the search stops at id 3 and returns
        // position 1, the row of level 3. Below the first row's level, the first row itself is
        // returned.
        if (row->level > tech) {
            const int32_t at = row->id - 2;
            if (row->id == 1 || at < 0 || at >= static_cast<int32_t>(rows.size())) return row;
            return rows[static_cast<size_t>(at)];
        }
    }
    // A level above the whole table uses the last row.
    return rows.empty() ? nullptr : rows.back();
}

bool CollectionMgr::CanShowAlien() {
    auto cfg = mNowAlienCfg();
    if (!cfg) return false;
    // The weight acts as a percentage: with 30 the draw picks index 0 when it falls below 30 out
    // of 100.
    return GetRandomWeightedIndex({cfg->weight, 100 - cfg->weight}) == 0;
}

int32_t CollectionMgr::GetRandomWeightedIndex(const std::vector<float>& weights) {
    return GetRandomWeightedIndex(weights, [](float lo, float hi) { return engine::Random::Range(lo, hi); });
}

int32_t CollectionMgr::GetRandomWeightedIndex(const std::vector<float>& weights,
                                              const std::function<float(float, float)>& draw) {
    const int32_t count = static_cast<int32_t>(weights.size());
    float total = 0;
    for (float w : weights) total += w;
    // Each entry is tested with a fresh draw against the weight still left, which keeps the shares
    // right. For 2, 3 and 5 the first wins below 2 of 10, the second below 3 of the remaining 8,
    // which is 3 in 10 overall, and the last takes the rest without a draw. An empty list gives
    // -1.
    for (int32_t i = 0; i + 1 < count; ++i) {
        const float r = draw(0, total);
        if (r < weights[static_cast<size_t>(i)]) return i;
        total -= weights[static_cast<size_t>(i)];
    }
    return count - 1;
}

float CollectionMgr::OfflineProdect() const {
    // A locked area earns nothing while the player is away.
    if (!IsUnLockClooectionArea()) return 0;
    return ProdectAward();
}

bool CollectionMgr::isBuild() const {
    BaseArchitecture* a = mBaseArchitecture.get();
    // True while a build or upgrade runs, and false when the building is not known.
    return a && a->architectureInfo && !a->architectureInfo->isComplete;
}

void CollectionMgr::Update() {
    // IsAttackTime waits here until a point is being mined, so a raider never comes to an idle
    // mine. It is cleared once used, and the next raid needs a new countdown.
    if (IsAttackTime && IsUnLockClooectionArea() && IsRecovering()) {
        ShowAlien();
        IsAttackTime = false;
    }
}

}  // namespace game
