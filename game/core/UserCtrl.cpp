/*
 * Changes, queries and shows the player's resources. UpdateRes is the common entry for a change:
 * it picks the handler by kind, in the wallet or the warehouse, and then raises the level-up check
 * and the general resource event. The reward methods split their entries into goods, which go to
 * MakeManager, and plain resources, which go through UpdateRes; crediting and the flying display
 * can run together or apart. Sums made here are formed in 64 bits and clamped to 32 before they
 * are stored. Two counters turn frame time into stamina points and online minutes.
 */
#include "game/core/UserCtrl.h"

#include <algorithm>
#include <limits>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "game/config/ConfigEnums.h"
#include "game/core/EventKey.h"
#include "game/core/EventManager.h"
#include "game/core/UserConst.h"
#include "game/core/UserData.h"
#include "game/economy/AddGoodsLayer.h"
#include "game/economy/MakeManager.h"
#include "game/economy/WarehouseData.h"
#include "game/economy/WarehouseMgr.h"
#include "game/tasks/DayTaskControl.h"
#include "game/ui/CollectDlg.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/ResTopLayer.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Callers widen to 64 bits before adding or negating, since the 32-bit operation could overflow
// first. 2147483000 + 1000 becomes 2147483647 instead of wrapping, and negating the smallest int32
// gives the largest.
int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Listeners receive the resulting total, not the change.
void Raise(const char* key, int32_t total) { EventManager::Instance()->TriggerEvent(key, total); }

// Pointers to members let one rule serve the resources that have a capacity; each record ties the
// held amount to its limit and its event.
struct CapacityResource {
    int32_t UserData::*held;
    int32_t UserData::*capacity;
    const char* event;
};

// Null for a kind without a capacity. ApplyCapacityRule uses the result untested, so it may be
// called only with the four kinds listed here.
const CapacityResource* CapacityOf(ResEnum res) {
    static const CapacityResource steel{&UserData::steel, &UserData::steelAccommodate, UserConst::UpdateSteel};
    static const CapacityResource spar{&UserData::spar, &UserData::sparAccommodate, UserConst::UpdateSpar};
    static const CapacityResource titanium{&UserData::titanium, &UserData::titaniumAccommodate,
                                           UserConst::UpdateTitanium};
    static const CapacityResource magnesium{&UserData::magnesium, &UserData::magnesiumAccommodate,
                                            UserConst::UpdateMagnesium};
    switch (res) {
        case ResEnum::Steel: return &steel;
        case ResEnum::Spar: return &spar;
        case ResEnum::Titanium: return &titanium;
        case ResEnum::Magnesium: return &magnesium;
        default: return nullptr;
    }
}

struct ResLook {
    const char* sprite;
    const char* name;
    const char* pile;
};

// The rows are indexed by the number of the ResEnum value, so their order must follow the enum,
// and a new row also needs the bound of 10 below raised. Goods ids and other values outside the
// table give null, which callers use to move on to the goods configuration.
const ResLook* LookOf(ResEnum res) {
    static const ResLook looks[] = {
        {"UIImg/Res/tu_xingjibi", "星际币", "UIImg/GameShop/jinbi"},
        {"UIImg/Res/tu_zuanshi", "钻石", "UIImg/GameShop/zuanshi"},
        {"UIImg/Res/tu_gangcai", "钢材", "UIImg/GameShop/gang"},
        {"UIImg/Res/tu_nami", "纳米晶", "UIImg/GameShop/namijing"},
        {"UIImg/Res/tu_tai", "钛合金", "UIImg/GameShop/taihejin"},
        {"UIImg/Res/tu_mei", "镁合金", "UIImg/GameShop/mei"},
        {"UIImg/Res/tu_jingshi", "晶石", "UIImg/GameShop/jingshi"},
        {"UIImg/Res/tu_zhizao", "图纸", "UIImg/GameShop/suipian"},
        {"UIImg/Res/tu_nengliang", "能量", "UIImg/GameShop/tili"},
        {"UIImg/Res/tu_saodangquan", "扫荡券", "UIImg/GameShop/saodangquan"},
    };
    auto i = static_cast<int32_t>(res);
    return i >= 0 && i < 10 ? &looks[i] : nullptr;
}

std::shared_ptr<engine::SpriteAsset> LoadSprite(const std::string& path) {
    // An empty path means that there is no picture, so no load is attempted.
    if (path.empty()) return nullptr;
    return engine::Resources::Load<engine::SpriteAsset>(path);
}

}  // namespace

// ---- changing amounts ----

void UserCtrl::UpdateRes(ResEnum resEnum, int32_t count, bool isCanExceed) {
    UserData* user = UserData::Instance();
    // isCanExceed matters only to the four resources with a capacity; the other branches ignore
    // it.
    switch (resEnum) {
        case ResEnum::Coin: UpdateCoin(count); break;
        case ResEnum::Diamond: UpdateDiamond(count); break;
        case ResEnum::Steel:
        case ResEnum::Spar:
        case ResEnum::Titanium:
        case ResEnum::Magnesium: ApplyCapacityRule(resEnum, count, isCanExceed); break;
        case ResEnum::ConverterMaterial: UpdateConverterMaterial(count); break;
        case ResEnum::PaperChip: {
            WarehouseData* warehouse = WarehouseData::Instance();
            warehouse->paperChip = Saturate(static_cast<int64_t>(warehouse->paperChip) + count);
            Raise(UserConst::UpdatePaperChip, warehouse->paperChip);
            break;
        }
        case ResEnum::Stamina: user->AddStamina(count, true); break;
        case ResEnum::SweepTicket: user->AddSweepTicket(count); break;
        default:
            // Goods are only spent here; they are gained through the warehouse.
            if (IsGoodsId(resEnum) && count < 0)
                WarehouseMgr::Instance()->RemoveGoodsItem(static_cast<int32_t>(resEnum), Saturate(-static_cast<int64_t>(count)));
            break;
    }
    // Both events follow each call, even one that changed nothing, such as a positive count of
    // goods. Calling UpdateCoin or its siblings directly does not raise them.
    EventManager::Instance()->TriggerEvent("EventCheckUpLevel");
    EventManager::Instance()->TriggerEvent(EventKey::UpdateRes);
}

// Applies a change to a resource with a limit. With a capacity of 100 and 90 held, a gain of 25
// stores 100 and counts 10 for the tasks. With 100 or more held, a gain is refused but the event
// is still raised. Spending is applied even when the amount held is above the limit.
void UserCtrl::ApplyCapacityRule(ResEnum res, int32_t amount, bool isCanExceed) {
    const CapacityResource* kind = CapacityOf(res);
    UserData* user = UserData::Instance();
    const bool magnesium = res == ResEnum::Magnesium;
    if (magnesium) user->AddUnlockRes(ResEnum::Magnesium);
    // A reference into UserData, so the assignments below change the wallet directly; `before`
    // keeps the old amount for the comparisons.
    int32_t& held = user->*(kind->held);
    const int32_t cap = user->*(kind->capacity);
    const int32_t before = held;
    if (isCanExceed) {
        held = Saturate(static_cast<int64_t>(before) + amount);
    } else if (amount < 0 || before < cap) {
        held = Saturate(static_cast<int64_t>(before) + amount);
        int32_t counted = amount;
        // The test for a gain matters when more than the capacity is held: spending 10 of 130 with
        // a capacity of 100 must leave 120 and not be cut to 100.
        if (held > cap && amount > 0) {
            held = cap;
            // Only the part that fitted counts towards the tasks.
            counted = Saturate(static_cast<int64_t>(cap) - before);
        }
        if (!magnesium) SendMainUpdateResTaskCount(res, counted);
    }
    // Spending more than is held ends at 0 without a sign of failure, so a caller that must refuse
    // has to check first, as UpdateResGroup does.
    if (held < 0) held = 0;
    Raise(kind->event, held);
    // Magnesium counts the amount asked for, whatever was stored.
    if (magnesium) SendMainUpdateResTaskCount(ResEnum::Magnesium, amount);
}

// Spending more than is held leaves 0. The full amount is passed on to the task count, which
// ignores spending by itself.
void UserCtrl::UpdateCoin(int32_t coin) {
    UserData* user = UserData::Instance();
    user->coin = std::max(Saturate(static_cast<int64_t>(user->coin) + coin), 0);
    Raise(UserConst::UpdateCoin, user->coin);
    SendMainUpdateResTaskCount(ResEnum::Coin, coin);
}

void UserCtrl::UpdateDiamond(int32_t diamond) {
    UserData* user = UserData::Instance();
    user->diamond = std::max(Saturate(static_cast<int64_t>(user->diamond) + diamond), 0);
    Raise(UserConst::UpdateDiamond, user->diamond);
    // Spending is negative here, while the daily task takes a positive amount: -30 adds 30. It is
    // the amount asked for, even if fewer diamonds were held.
    if (diamond < 0)
        DayTaskControl::Instance()->AddDayTask(static_cast<int32_t>(DailyTaskType::Use_Mat),
                                               Saturate(-static_cast<int64_t>(diamond)), 1);
}

void UserCtrl::UpdateSteel(int32_t steel, bool isCanExceed) { ApplyCapacityRule(ResEnum::Steel, steel, isCanExceed); }
void UserCtrl::UpdateSpar(int32_t spar, bool isCanExceed) { ApplyCapacityRule(ResEnum::Spar, spar, isCanExceed); }
void UserCtrl::UpdateTitanium(int32_t titanium, bool isCanExceed) {
    ApplyCapacityRule(ResEnum::Titanium, titanium, isCanExceed);
}
void UserCtrl::UpdateMagnesium(int32_t magnesium, bool isCanExceed) {
    ApplyCapacityRule(ResEnum::Magnesium, magnesium, isCanExceed);
}

void UserCtrl::UpdateConverterMaterial(int32_t count) {
    engine::Log::Info("UpdateConverterMaterial  :" + std::to_string(count));
    UserData* user = UserData::Instance();
    user->converterMaterial = Saturate(static_cast<int64_t>(user->converterMaterial) + count);
    // Unlike coins and diamonds, a total below zero is kept and only logged.
    if (user->converterMaterial < 0) engine::Log::Error("离线晶石小于0");
    Raise(UserConst::UpdateConverterMaterial, user->converterMaterial);
    SendMainUpdateResTaskCount(ResEnum::ConverterMaterial, count);
}

// The argument is a change to the capacity, not the new value. The event carries the unchanged
// amount held, so listeners are told although only the limit moved; spar and titanium work the
// same way.
void UserCtrl::UpdateSteelAccommodate(int32_t accommodate) {
    UserData* user = UserData::Instance();
    user->steelAccommodate = Saturate(static_cast<int64_t>(user->steelAccommodate) + accommodate);
    Raise(UserConst::UpdateSteel, user->steel);
}

void UserCtrl::UpdateSparAccommodate(int32_t accommodate) {
    UserData* user = UserData::Instance();
    user->sparAccommodate = Saturate(static_cast<int64_t>(user->sparAccommodate) + accommodate);
    Raise(UserConst::UpdateSpar, user->spar);
}

void UserCtrl::UpdateTitaniumAccommodate(int32_t accommodate) {
    UserData* user = UserData::Instance();
    user->titaniumAccommodate = Saturate(static_cast<int64_t>(user->titaniumAccommodate) + accommodate);
    Raise(UserConst::UpdateTitanium, user->titanium);
}

void UserCtrl::UpdateMagnesiumAccommodate(int32_t accommodate) {
    UserData* user = UserData::Instance();
    // Here the argument replaces the capacity, whereas the three methods above add theirs to it.
    user->magnesiumAccommodate = accommodate;
    Raise(UserConst::UpdateMagnesium, user->magnesium);
}

void UserCtrl::SendMainUpdateResTaskCount(ResEnum type, int32_t count) {
    // Filtering here lets callers pass spending and zero amounts straight through; only gains
    // reach the tasks.
    if (count > 0) EventManager::Instance()->TriggerEvent("EventMainUpdateResTaskCount", type, count);
}

bool UserCtrl::UpdateResGroup(const std::vector<GoodsInfo>& group, bool isReduce) {
    // Has to come before the check below, because IsResAllEnough answers false for an empty group,
    // while an empty price counts as paid.
    if (group.empty()) return true;
    if (isReduce) {
        // The whole group is checked before anything is taken, so a shortage found here leaves all
        // amounts untouched.
        if (!IsResAllEnough(group)) return false;
        for (const auto& entry : group)
            UpdateRes(static_cast<ResEnum>(entry.type), Saturate(-static_cast<int64_t>(entry.count)), true);
        return true;
    }
    // Gains respect the capacity, so part of one may be lost while the result is still true.
    for (const auto& entry : group) UpdateRes(static_cast<ResEnum>(entry.type), entry.count, false);
    return true;
}

// ---- rewards ----

void UserCtrl::GetRewards2D(const std::vector<GoodsInfo>& goodsInfoArr,
                            const std::optional<std::vector<glm::vec3>>& originPosArr,
                            const std::vector<engine::Transform*>& targetTransformArr) {
    std::vector<glm::vec3> origins;
    if (originPosArr) {
        origins = *originPosArr;
    } else {
        // Fanned out left and right of the centre.
        for (size_t i = 0; i < goodsInfoArr.size(); ++i) {
            // The sign alternates while the distance grows: four rewards start at x = 0, -0.5, 1
            // and -1.5.
            float side = i % 2 == 0 ? 1.0f : -1.0f;
            origins.emplace_back(static_cast<float>(i) * 0.5f * side, 0.0f, 0.0f);
        }
    }
    GetRewards(goodsInfoArr, origins, targetTransformArr, false, false);
}

void UserCtrl::GetRewards3D(const std::vector<GoodsInfo>& goodsInfoArr, const std::vector<glm::vec3>& originPosArr,
                            const std::vector<engine::Transform*>& targetTransformArr, bool isCanExceed) {
    GetRewards(goodsInfoArr, originPosArr, targetTransformArr, true, isCanExceed);
}

void UserCtrl::GetRewards(const std::vector<GoodsInfo>& goodsInfoArr, const std::vector<glm::vec3>& origins,
                          const std::vector<engine::Transform*>& targets, bool is3D, bool isCanExceed) {
    for (size_t i = 0; i < goodsInfoArr.size(); ++i) {
        const GoodsInfo& entry = goodsInfoArr[i];
        // A skipped entry still uses up its index, so start positions and targets must line up
        // with the full list, including entries without an amount.
        if (entry.count <= 0) continue;
        // A missing start position is the centre rather than a failure.
        const glm::vec3 origin = i < origins.size() ? origins[i] : glm::vec3(0, 0, 0);
        const auto type = static_cast<ResEnum>(entry.type);
        if (IsGoodsId(type)) {
            // Goods take neither a target nor the capacity flag; both apply to plain resources
            // only.
            MakeManager::Instance()->GetGoods(entry, origin, !is3D);
            continue;
        }
        GainRes(type, entry.count, origin, is3D, 4, isCanExceed, i < targets.size() ? targets[i] : nullptr);
    }
}

// Credits without any display. Goods are stored one unit at a time, and the first unit that
// StoreOne turns down ends that entry, while the later entries are still processed.
void UserCtrl::CreditRewards(const std::vector<GoodsInfo>& goodsInfoArr, bool isCanExceed) {
    for (const GoodsInfo& entry : goodsInfoArr) {
        if (entry.count <= 0) continue;
        if (!IsGoodsId(static_cast<ResEnum>(entry.type))) {
            UpdateRes(static_cast<ResEnum>(entry.type), entry.count, isCanExceed);
            continue;
        }
        for (int32_t k = 0; k < entry.count; ++k)
            if (!MakeManager::Instance()->StoreOne(entry.type)) break;
    }
}

// Plain resources go straight to ShowGain and not through UpdateRes, so their amounts must be
// credited separately, for instance with CreditRewards.
void UserCtrl::ShowRewards2D(const std::vector<GoodsInfo>& goodsInfoArr, const glm::vec3& origin) {
    for (const GoodsInfo& entry : goodsInfoArr) {
        const auto type = static_cast<ResEnum>(entry.type);
        if (IsGoodsId(type)) MakeManager::FlyUnitsToStorage(entry.type, entry.count, origin, true);
        else ShowGain(type, entry.count, origin, false, 4);
    }
}

void UserCtrl::GainRes(ResEnum type, int32_t count, const glm::vec3& origin, bool is3D, int32_t pieces,
                       bool isCanExceed, engine::Transform* target) {
    if (count <= 0) return;
    // Credited before the display, because ShowGain may return early and the amount must not
    // depend on an open dialog.
    UpdateRes(type, count, isCanExceed);
    ShowGain(type, count, origin, is3D, pieces, target);
}

void UserCtrl::ShowGain(ResEnum type, int32_t count, const glm::vec3& origin, bool is3D, int32_t pieces,
                        engine::Transform* target) {
    if (count <= 0) return;
    UIManager* ui = UIManager::Instance();
    CollectDlg* dlg = ui->GetLayer<CollectDlg>();
    // Without the collect dialog nothing flies, and this is not treated as an error.
    if (!dlg) return;
    // A target given by the caller wins; otherwise the top bar supplies one for this kind. Without
    // that layer the target stays null and is passed on as such.
    if (!target)
        if (ResTopLayer* top = ui->GetLayer<ResTopLayer>()) target = top->GetResFlyTarget(type);
    if (is3D) dlg->ShowCollect3D(type, origin, count, pieces, nullptr, target, false, 200);
    else dlg->ShowCollect2D(type, origin, count, pieces, nullptr, target, false, 200);
}

// ---- queries ----

int32_t UserCtrl::GetResNum(ResEnum resEnum) const {
    const UserData* user = UserData::Instance();
    switch (resEnum) {
        case ResEnum::Coin: return user->coin;
        case ResEnum::Diamond: return user->diamond;
        case ResEnum::Steel: return user->steel;
        case ResEnum::Spar: return user->spar;
        case ResEnum::Titanium: return user->titanium;
        case ResEnum::Magnesium: return user->magnesium;
        case ResEnum::ConverterMaterial: return user->converterMaterial;
        case ResEnum::PaperChip: return WarehouseData::Instance()->paperChip;
        case ResEnum::Stamina: return user->stamina;
        case ResEnum::SweepTicket: return user->sweepTicket;
        default:
            // An unknown kind counts as 0 held, so IsResAllEnough reports a shortage for any
            // positive price in it.
            return IsGoodsId(resEnum) ? WarehouseMgr::Instance()->GetGoodsTotalNum(static_cast<int32_t>(resEnum)) : 0;
    }
}

// Stops at the first entry that falls short, so one call reports a single resource even if several
// are missing. With both flags set, that shortage can open the add-goods layer and the notice.
bool UserCtrl::IsResAllEnough(const std::vector<GoodsInfo>& group, bool isShowAdDlg, bool isShowNoticeDlg) {
    for (const auto& entry : group) {
        const auto type = static_cast<ResEnum>(entry.type);
        if (GetResNum(type) >= entry.count) continue;
        if (isShowAdDlg && (type == ResEnum::Steel || type == ResEnum::Spar || type == ResEnum::Titanium)) {
            auto args = std::make_shared<AddGoodsClass>();
            args->resEnum = type;
            UIManager::Instance()->ShowLayer<AddGoodsLayer>(args);
        }
        if (isShowNoticeDlg) UIManager::Instance()->ShowLayer<NoticeDlg>(GetResName(type) + "资源不足");
        return false;
    }
    // Reached with no shortage found; an empty group is still reported as not enough.
    return !group.empty();
}

int32_t UserCtrl::GetResNumAccommodate(ResEnum resEnum) const { return UserData::Instance()->GetAccommodate(resEnum); }

bool UserCtrl::IsResUnlock(ResEnum resEnum) const {
    // Only goods can be locked, by their paper in the warehouse; other kinds count as unlocked.
    if (!IsGoodsId(resEnum)) return true;
    return WarehouseData::Instance()->IsPaperUnlock(static_cast<int32_t>(resEnum));
}

bool UserCtrl::IsAllResUnlock(const std::vector<ResEnum>& resEnumArr) const {
    // An empty list gives true.
    return std::all_of(resEnumArr.begin(), resEnumArr.end(), [this](ResEnum r) { return IsResUnlock(r); });
}

// Looks in the built-in table first and then, for goods ids, in the configuration. A kind found in
// neither gives an empty path, for which LoadSprite returns null.
std::string UserCtrl::GetResSpritePath(ResEnum resEnum) const {
    if (const ResLook* look = LookOf(resEnum)) return look->sprite;
    if (!IsGoodsId(resEnum)) return "";
    auto row = WarehouseMgr::Instance()->GetGoodsConfigById(static_cast<int32_t>(resEnum));
    return row ? row->icon : "";
}

std::shared_ptr<engine::SpriteAsset> UserCtrl::GetResSprite(ResEnum resEnum) const {
    return LoadSprite(GetResSpritePath(resEnum));
}

std::string UserCtrl::GetResName(ResEnum resEnum) const {
    if (const ResLook* look = LookOf(resEnum)) return look->name;
    // A kind that is neither in the table nor a goods id gets this fixed text, while goods without
    // a configuration row get an empty name.
    if (!IsGoodsId(resEnum)) return "资源名字";
    auto row = WarehouseMgr::Instance()->GetGoodsConfigById(static_cast<int32_t>(resEnum));
    return row ? row->name : "";
}

std::shared_ptr<engine::SpriteAsset> UserCtrl::GetResPileSprite(ResEnum resEnum) const {
    return LoadSprite(GetResPileSpritePath(resEnum));
}

// More than a query: asking for the pile of steel, spar or titanium also sets isWaitCollect, and
// GetResPileSprite does so through this call. Code that only wants to look up the path changes
// that state as well.
std::string UserCtrl::GetResPileSpritePath(ResEnum resEnum) const {
    if (resEnum == ResEnum::Steel || resEnum == ResEnum::Spar || resEnum == ResEnum::Titanium) {
        static bool resetRegistered = false;
        // The flag keeps repeated requests from adding a handler each time. The handler clears it
        // again, so the first request after a reset registers anew.
        if (!resetRegistered) {
            resetRegistered = true;
            engine::Statics::OnReset([] {
                UserConst::isWaitCollect = false;
                resetRegistered = false;
            });
        }
        UserConst::isWaitCollect = true;
    }
    const ResLook* look = LookOf(resEnum);
    return look ? look->pile : "";
}

// Returns one element per entry, null where there is no top bar, so that the indices match the
// reward list as GetRewards expects.
std::vector<engine::Transform*> UserCtrl::GetResTopLayerTargetArr(const std::vector<GoodsInfo>& goodsInfoArr) const {
    ResTopLayer* top = UIManager::Instance()->GetLayer<ResTopLayer>();
    std::vector<engine::Transform*> out;
    out.reserve(goodsInfoArr.size());
    for (const auto& entry : goodsInfoArr)
        out.push_back(top ? top->GetResFlyTarget(static_cast<ResEnum>(entry.type)) : nullptr);
    return out;
}

// ---- per-frame counters ----

void UserCtrl::Update(float deltaTime) {
    addStaminaTimer += deltaTime;
    if (addStaminaTimer >= UserConst::AddStaminaUnitTime) {
        // Subtracting keeps the surplus: 900.5 s gives one point and leaves 0.5 s. At most one
        // point is added per call, so a longer step is worked off over the following calls.
        addStaminaTimer -= UserConst::AddStaminaUnitTime;
        UserData::Instance()->AddStamina(1, false);
    }
}

void UserCtrl::UpDataOnLineTime(float deltaTime) {
    UserData* user = UserData::Instance();
    user->totalOnlineTime += deltaTime;
    // Each full 60 s reports one unit to the online-time task. The remainder stays in UserData:
    // after a step of 130 s from zero, 70 s are left and the next call reports another unit.
    if (user->totalOnlineTime >= 60) {
        user->totalOnlineTime -= 60;
        DayTaskControl::Instance()->AddDayTask(static_cast<int32_t>(DailyTaskType::Online_Time), 1, -1);
    }
}

}  // namespace game
