/*
 * Drives the game's per-frame work and applies changes to the player's goods. Update guards Tick,
 * which advances the wallet, runs the registered actions, checks the collect reminder and triggers
 * the autosave; the bus brings in day changes and offline time. Goods lists pass through AddGoods,
 * GetReward or ReduceGoodsCount to the Update methods, which change the amounts in AppData and
 * then raise an event so that listeners read the new state. Spending stops at 0 without reporting
 * a shortfall, so CheckGoods has to come before ReduceGoodsCount.
 */
#include "game/core/GameMgr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ConfigManager.h"
#include "game/core/App.h"
#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "game/core/TimeManager.h"
#include "game/core/Tool.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/economy/OrderModel.h"
#include "game/economy/WarehouseData.h"
#include "game/exhibition/ExhibitionMgr.h"
#include "game/exhibition/ShowCollectTip.h"
#include "game/operations/SDKControl.h"
#include "game/station/CapacityDlgs.h"
#include "game/station/RoleManager.h"
#include "game/ui/CollectDlg.h"
#include "game/ui/HeaderDlg.h"
#include "game/ui/MainLayer.h"
#include "game/ui/UIData.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(GameMgr);

namespace {

// A sum held to the 32-bit range instead of wrapping round.
int32_t Add(int32_t a, int64_t b) {
    // Summed in 64 bits so that nothing wraps before the clamp: 2147483640 + 100 gives 2147483647.
    int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The shortest text that reads back as the same float, as the log lines show numbers.
std::string FloatText(float value) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(buf, res.ptr);
}

}  // namespace

// ---- frame loop ----

void GameMgr::Start() {
    auto* events = EventManager::Instance();
    events->AddEvent("NewDay", this, &GameMgr::OnNewDay, EventOrderEnum::First);
    // The handler takes one parameter, so a raise of this key without an argument skips it.
    events->AddEvent("UpdateOfflineTime", this, &GameMgr::OnUpdateOfflineTime, EventOrderEnum::First);
}

void GameMgr::Update() {
    // Without its tables the game stops on the splash: nothing to tick, and
    // nothing to store. The failure has been logged once by the registry.
    if (ConfigManager::LoadFailed()) return;
    // A ConfigError drops the steps of this frame that were still to come, and the next Update
    // starts afresh. Other exceptions pass through.
    try {
        Tick();
    } catch (const ConfigError&) {
    }
}

void GameMgr::Tick() {
    const float dt = engine::Time::deltaTime();
    UserCtrl* wallet = UserCtrl::Instance();
    wallet->Update(dt);
    if (!updateAction.empty()) {
        // Changes made by an action take effect from the next frame.
        const std::vector<UpdateAction> actions = updateAction;
        for (const auto& action : actions)
            if (action) action(dt);
    }
    wallet->UpDataOnLineTime(dt);
    CheckCollectReminder();
    delta += dt;
    if (delta > 60) {
        App::Instance()->AutoSaveData();
        engine::Log::Info("delta = " + FloatText(delta));
    }
}

void GameMgr::CheckCollectReminder() {
    // The clock sets the first check time when it starts; before that, and
    // while the booths or the main screen are not set up, there is nothing to remind.
    if (!TimeManager::HasInstance() || !TimeManager::Instance()->IsInit()) return;
    const DateTime now = TimeManager::Instance()->CurNetTime();
    if ((now - recodeShowGoodsTime).TotalSeconds() < kCollectReminderSeconds) return;
    // Stored before the checks below, so when the booths or the screen are not ready the next try
    // waits a whole interval instead of one frame.
    recodeShowGoodsTime = now;
    if (!ExhibitionMgr::HasInstance() || !ExhibitionMgr::Instance()->CheckSignShow()) return;
    if (!UIManager::HasInstance()) return;
    MainLayer* main = UIManager::Instance()->GetLayer<MainLayer>();
    engine::Transform* group = main ? main->leftBottom.get() : nullptr;
    engine::Transform* tip = group ? group->Find("ShowCollectTip") : nullptr;
    if (auto* collectTip = tip ? tip->gameObject()->GetComponent<ShowCollectTip>() : nullptr) collectTip->Refresh();
}

void GameMgr::AddUpdateAction(UpdateAction action) { updateAction.push_back(std::move(action)); }

void GameMgr::RemoveUpdateAction(const UpdateAction& action) {
    // Searches from the back, so the newest of several equal actions goes: removing A from A, B, A
    // leaves A, B. The erase needs a forward iterator, and the base of the next reverse iterator
    // points to the found element.
    auto it = std::find(updateAction.rbegin(), updateAction.rend(), action);
    if (it != updateAction.rend()) updateAction.erase(std::next(it).base());
}

// Daily counters are overwritten, so nothing unused carries over to the new day. loginDays is the
// one field here that builds on its old value, so the event must come once per day.
void GameMgr::OnNewDay() {
    engine::Log::Info("OnNewDay");
    UIData::Instance()->isSignToday = false;
    UserData* user = UserData::Instance();
    user->sweepCount = user->maxSweepCount;
    user->getFreeDlgDiamondCount = 100;
    user->ArchitectureFreeDiamondCount = 100;
    user->totalOnlineTime = 0;
    user->loginDays += 1;
    OrderModel::Instance()->OnNewDay();
    for (auto& recode : user->advResRecodes) recode.count = 100;
    user->gameShopInfo.clear();
    user->recodeUpdateShopCount = 1;
    user->recodeUpdateCompleteShopCount = 1;
}

void GameMgr::OnUpdateOfflineTime(double offlineSecond) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(offlineSecond > 0)) return;
    UserData::Instance()->AddOfflineStamina(offlineSecond);
    WarehouseData::Instance()->UpdateMakingGoodsOfflineTime(static_cast<float>(offlineSecond));
}

int32_t GameMgr::TimeConvertToDiamondNum(float seconds) {
    if (seconds < 0) return 0;
    auto table = ConfigManager::Instance().GetDatabase<TimeConvertToDiamondConfigDatabase>();
    if (!table) return 0;
    // The first row whose time is not below the given seconds decides, so the rows need to be in
    // ascending order of time. With rows for 60 and 300 seconds, 100 seconds takes the row for
    // 300. A time beyond every row falls through to 0.
    for (const auto& row : table->GetAllDataList())
        if (seconds <= row->time) return row->diamond;
    return 0;
}

int32_t GameMgr::CalculateReviveCountDownTime(int64_t dieTimeTick, int32_t easterTime) {
    DateTime revive = DateTime(dieTimeTick).AddSeconds(easterTime);
    double left = (revive - TimeManager::Instance()->CurNetTime()).TotalSeconds();
    if (!(left > 0)) return 0;
    // Part seconds are cut off, so 4.9 seconds left gives 4. The cap comes before the cast because
    // converting a double outside the int32 range is undefined.
    return static_cast<int32_t>(std::min(std::trunc(left), static_cast<double>(std::numeric_limits<int32_t>::max())));
}

std::string GameMgr::ConvertSeconds(int32_t seconds) {
    auto two = [](int32_t n) { return (n <= 9 ? "0" : "") + std::to_string(n); };
    // Minutes are not carried into hours: 3725 seconds gives 62:05.
    return two(seconds / 60) + ":" + two(seconds % 60);
}

bool GameMgr::IsMouseOverUIObject() { return Tool::IsPointerOverUIObject(); }

// ---- goods store ----

std::vector<int32_t> GameMgr::AddRewardGoods(int32_t accommodate, int32_t reward, int32_t currentCount) {
    // Returns the part for the store, then the part for the reserve. With capacity 100, 90 held
    // and a reward of 30, the total of 120 gives 10 and 20. If 120 are already held and 10 come
    // in, the parts are -20 and 30: the store drops to its capacity and the surplus moves to the
    // reserve.
    const int64_t total = static_cast<int64_t>(reward) + currentCount;
    if (total > accommodate) return {Add(accommodate, -static_cast<int64_t>(currentCount)), Add(0, total - accommodate)};
    return {reward, 0};
}

namespace {

// The shared steps of metal and food: spend from the reserve first, split a
// reward at the capacity, floor at 0. True when the store is at its capacity.
bool ChangeStore(int32_t& held, int32_t& reserve, int32_t capacity, int32_t add, bool isReward, bool zeroCapsNothing) {
    if (add < 0) {
        reserve = Add(reserve, add);
        // A negative reserve is the part it could not cover. Spending 50 with 30 in reserve leaves
        // -20, which comes out of the held amount.
        if (reserve < 0) {
            held = Add(held, reserve);
            reserve = 0;
        }
    } else if (isReward) {
        std::vector<int32_t> parts = GameMgr::AddRewardGoods(capacity, add, held);
        held = Add(held, parts[0]);
        reserve = Add(reserve, parts[1]);
    } else {
        // Without isReward the surplus is lost in the cut below: 90 held plus 30 at capacity 100
        // ends at 100, with nothing added to the reserve.
        held = Add(held, add);
    }
    if (held < 0) held = 0;
    // Metal passes true here, so a capacity of 0 means no limit. Food passes false, so with a
    // capacity of 0 its store is held at 0 and reported full.
    if (zeroCapsNothing && capacity == 0) return false;
    // Spending can report a full store too, when the reserve covers the cost and the held amount
    // stays at capacity.
    if (held < capacity) return false;
    held = capacity;
    return true;
}

}  // namespace

void GameMgr::UpdateMetal(int32_t addMetal, bool isEnd, engine::Transform* partPos, bool isReward) {
    AppData* data = AppData::Instance();
    bool full = ChangeStore(data->metal, data->rewardMetal, data->metalAccommodate, addMetal, isReward, true);
    if (full && isEnd && partPos) {
        SDKControl::Instance()->DoStatisticsEvent("user_action", "弹出存储已满UI");
        if (HeaderDlg* header = UIManager::Instance()->GetLayer<HeaderDlg>()) {
            // The action captures nothing and looks the managers up when it runs, so it holds no
            // pointer that could go stale.
            header->ShowClickStateHeader(HeaderState::BeyondBtn, partPos, Action([] {
                UIManager::Instance()->ShowLayer<MetalDlg>(std::string("Beyond"));
                SDKControl::Instance()->DoStatisticsEvent("user_action", "点击存储已满图标");
            }));
        }
    }
    // Raised after the change and without arguments: listeners read the amounts from AppData, and
    // callbacks that declare a parameter are skipped.
    EventManager::Instance()->TriggerEvent("UpdateMetal");
}

void GameMgr::UpdateFood(int32_t addFood, bool isEnd, engine::Transform* partPos, bool isReward) {
    AppData* data = AppData::Instance();
    bool full = ChangeStore(data->food, data->rewardFood, data->foodAccommodate, addFood, isReward, false);
    if (full && isEnd) {
        if (HeaderDlg* header = UIManager::Instance()->GetLayer<HeaderDlg>()) {
            header->ShowClickStateHeader(HeaderState::BeyondBtn, partPos, Action([] {
                UIManager::Instance()->ShowLayer<FoodDlg>(std::string("Beyond"));
            }));
        }
    }
    EventManager::Instance()->TriggerEvent("UpdateFood");
}

void GameMgr::UpdateMetalAccommodate(int32_t metalAccommodate) {
    AppData* data = AppData::Instance();
    // The argument is a change to the capacity, not the new capacity. A lower capacity leaves the
    // held amount alone until the next UpdateMetal trims it.
    data->metalAccommodate = Add(data->metalAccommodate, metalAccommodate);
    EventManager::Instance()->TriggerEvent("UpdateMetal");
}

void GameMgr::UpdateFoodAccommodate(int32_t foodAccommodate) {
    AppData* data = AppData::Instance();
    // Shares its event with changes of the amount, so listeners must be ready for either.
    data->foodAccommodate = Add(data->foodAccommodate, foodAccommodate);
    EventManager::Instance()->TriggerEvent("UpdateFood");
}

namespace {
void AddFloored(int32_t& field, int32_t amount, const char* event) {
    // These goods have no capacity and no reserve. Spending 8 from 5 leaves 0, and the missing 3
    // are forgotten.
    field = std::max(Add(field, amount), 0);
    EventManager::Instance()->TriggerEvent(event);
}
}  // namespace

void GameMgr::UpdateEnergy(int32_t addEnergy) { AddFloored(AppData::Instance()->energy, addEnergy, "UpdateEnergy"); }
void GameMgr::UpdateDiamond(int32_t diamond) { AddFloored(AppData::Instance()->diamond, diamond, "UpdateDiamond"); }
void GameMgr::UpdateCopper(int32_t copper) { AddFloored(AppData::Instance()->copper, copper, "UpdateCopper"); }
void GameMgr::UpdateTitanium(int32_t titanium) {
    AddFloored(AppData::Instance()->titanium, titanium, "UpdateTitanium");
}

void GameMgr::AddGoods(const std::vector<GoodsInfo>& goodsInfos) {
    // Added as ordinary goods, so metal and food above capacity are lost. An unknown type throws
    // partway, with the earlier entries already credited.
    for (const auto& info : goodsInfos) AddGoods(info, false);
}

void GameMgr::AddGoods(const GoodsInfo& goodsInfo, bool isReward) {
    switch (static_cast<GoodsType>(goodsInfo.type)) {
        case GoodsType::Metal: UpdateMetal(goodsInfo.count, false, nullptr, isReward); break;
        case GoodsType::Diamond: UpdateDiamond(goodsInfo.count); break;
        case GoodsType::Energy: UpdateEnergy(goodsInfo.count); break;
        case GoodsType::Food: UpdateFood(goodsInfo.count, false, nullptr, isReward); break;
        // Roles go by id; the count is ignored.
        case GoodsType::Role: RoleManager::Instance()->UnlockSpaceman(goodsInfo.id, glm::vec3(0, 0, 0)); break;
        default:
            throw std::out_of_range("GameMgr.AddGoods: goods type " + std::to_string(goodsInfo.type) +
                                    " is not a GoodsType from Metal to Role");
    }
}

void GameMgr::GetReward(const std::vector<GoodsInfo>& goodsInfoArr, engine::Transform* /*userTransform*/,
                        bool /*is3D*/) {
    for (const auto& info : goodsInfoArr) {
        // Checked here because AddGoods throws on an unknown type; this way one bad entry is
        // logged and the rest are still credited.
        if (info.type < static_cast<int32_t>(GoodsType::Metal) || info.type > static_cast<int32_t>(GoodsType::Role)) {
            engine::Log::Error("GameMgr.GetReward: goods type " + std::to_string(info.type) + " is not a reward");
            continue;
        }
        // Marked as a reward, so metal and food beyond capacity go to the reserve.
        AddGoods(info, true);
    }
}

void GameMgr::ReduceGoodsCount(const std::vector<GoodsInfo>& goodsInfos) {
    for (const auto& info : goodsInfos) {
        // Negated in 64 bits, because the lowest int32 has no positive counterpart; Add then holds
        // the result in range.
        const int32_t spend = Add(0, -static_cast<int64_t>(info.count));
        switch (static_cast<GoodsType>(info.type)) {
            case GoodsType::Metal: UpdateMetal(spend); break;
            case GoodsType::Diamond: UpdateDiamond(spend); break;
            case GoodsType::Energy: UpdateEnergy(spend); break;
            case GoodsType::Food: UpdateFood(spend); break;
            // Roles and unknown types cost nothing here, matching CheckGoods, which counts them as
            // covered.
            default: break;
        }
    }
}

bool GameMgr::CheckGoods(const std::vector<GoodsInfo>& goodsInfos) {
    AppData* data = AppData::Instance();
    for (const auto& info : goodsInfos) {
        bool covered = true;
        switch (static_cast<GoodsType>(info.type)) {
            case GoodsType::Metal: covered = data->MetalCont() >= info.count; break;
            case GoodsType::Food: covered = data->FoodCount() >= info.count; break;
            case GoodsType::Diamond: covered = data->diamond >= info.count; break;
            case GoodsType::Energy: covered = data->energy >= info.count; break;
            default: break;
        }
        if (!covered) {
            // Records the first type that falls short; later entries are not looked at. Success
            // resets it to None so that no old shortage remains.
            LackGoods = static_cast<GoodsType>(info.type);
            return false;
        }
    }
    LackGoods = GoodsType::None;
    return true;
}

std::string GameMgr::GetGoodSpritePath(GoodsType type, int32_t id) {
    switch (type) {
        case GoodsType::Metal: return "Prefabs/UI/Sprite/jinshi";
        case GoodsType::Diamond: return "Prefabs/UI/Sprite/zuanshi";
        case GoodsType::Energy: return "Prefabs/UI/Sprite/tu_nengyuan";
        case GoodsType::Food: return "Prefabs/UI/Sprite/tu_shiwu";
        // Ids count from 0 and sprite names from 1, so id 0 uses juese_1.
        case GoodsType::Role: return "UIImg/Role/juese_" + std::to_string(id + 1);
        default: return "";
    }
}

std::string GameMgr::GetGoodStrokeSpritePath(GoodsType type, int32_t id) {
    switch (type) {
        case GoodsType::Metal: return "Prefabs/UI/Sprite/jiaoxue_jingshi";
        case GoodsType::Food: return "Prefabs/UI/Sprite/jiaoxue_shiwu";
        // Types without an outlined sprite of their own fall back to the plain one.
        default: return GetGoodSpritePath(type, id);
    }
}

void GameMgr::ShowCollect(const GoodsInfo& goodsInfo, int32_t collectType, const glm::vec3& pos, bool is3D) {
    GoodsInfo kind = goodsInfo;
    // The goods are captured by value because the dialog may run the handler after the caller's
    // object is gone, while this object must still exist then. Each call credits just its share,
    // so the shares have to add up to the full count.
    CollectDlg::CollectHandler credit = [this, kind](int32_t share, bool) {
        GoodsInfo part = kind;
        part.count = share;
        AddGoods(part);
    };
    CollectDlg* dlg = UIManager::Instance()->GetLayer<CollectDlg>();
    if (!dlg) {
        // Without the collect layer the whole amount is credited at once.
        credit(goodsInfo.count, true);
        return;
    }
    const auto type = static_cast<ResEnum>(collectType);
    if (is3D) dlg->ShowCollect3D(type, pos, goodsInfo.count, 1, credit, nullptr, false, 200);
    else dlg->ShowCollect2D(type, pos, goodsInfo.count, 1, credit, nullptr, false, 200);
}

}  // namespace game
