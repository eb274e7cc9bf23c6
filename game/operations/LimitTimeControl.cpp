/*
 * Keeps the time-limited packs, from trigger through countdown to purchase or expiry. A trigger
 * matches the config table, stores a pack in mData.mLimitDic and starts a coroutine that takes one
 * second off at a time. The running set holds the ids being counted, so a pack never has two
 * countdowns. Loading starts none; CheckIsUpdateComplete resumes those of live packs.
 */
#include "game/operations/LimitTimeControl.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "game/config/ConfigManager.h"
#include "game/core/CoroutineManager.h"
#include "game/core/UserData.h"
#include "game/operations/LimitTimeDig.h"
#include "game/operations/StatisticsMgr.h"
#include "game/ui/UIManager.h"
#include "game/core/AutoSave.h"

namespace game {

STORED_RECORD(LimitTimeControl::Local_Key, LimitTimeData);

void LimitTimeControl::LoadData() {
    if (LoadStored()) {
        const DateTime now = CurretTime();
        // A new day only moves the stored date; the packs and their remaining time carry over.
        if (!IsSameDay(mData.currentTime, now)) {
            mData.currentTime = now;
            engine::Log::Info("隔天刷新");
        }
    } else {
        mData = LimitTimeData();
        mData.currentTime = CurretTime();
    }
    SaveData();
}

std::vector<LimitTimeConfigData> LimitTimeControl::mListConfig() const {
    std::vector<LimitTimeConfigData> rows;
    if (auto table = ConfigManager::Instance().GetDatabase<LimitTimeConfigDatabase>())
        for (const auto& row : table->GetAllDataList()) rows.push_back(*row);
    return rows;
}

bool LimitTimeControl::Trigger(int32_t showType, int32_t value) {
    for (const auto& row : mListConfig()) {
        // The first matching row wins, and the result is true even when its pack is already held.
        if (row.showType != showType || row.showTarget != value) continue;
        AddDownTimeItem(row.id, row);
        return true;
    }
    SaveData();
    return false;
}

bool LimitTimeControl::TechnologyTrigger() { return Trigger(0, UserData::Instance()->technologyLevel); }
bool LimitTimeControl::CreatRoleTrigger() { return Trigger(1, UserData::Instance()->loginDays); }

void LimitTimeControl::ShowLimitDig() {
    // Taken once before the loop. With no live pack the entries are still marked as shown, but no
    // dialog opens.
    const bool live = mIsUpdateIng() != nullptr;
    for (auto& pack : mData.mLimitDic) {
        if (pack.isPassivityShow) continue;
        if (live) {
            activeShow = false;
            UIManager::Instance()->ShowLayer<LimitTimeDig>();
        }
        pack.isPassivityShow = true;
    }
    SaveData();
}

void LimitTimeControl::AddDownTimeItem(int32_t id, const LimitTimeConfigData& mdata) {
    // A pack still in the list is left as it is, so a repeated trigger does not reset its time.
    // The config row is copied into the pack.
    if (!mListTimeItemState(id)) {
        LimitTimeItemState pack;
        pack.id = id;
        pack.isTrigger = true;
        pack.downTime = mdata.time;
        pack.mConfigData = mdata;
        mData.mLimitDic.push_back(std::move(pack));
        StartDownTime(id);
    }
    SaveData();
}

void LimitTimeControl::StartDownTime(int32_t id) {
    // The insert fails for an id already counting, so time is not taken off twice per second.
    if (!running.insert(id).second) return;
    CoroutineManager::Instance()->ExecuteOnce(DownTime(id));
}

engine::Routine LimitTimeControl::DownTime(int32_t id) {
    for (;;) {
        LimitTimeControl* control = Existing();
        LimitTimeItemState* pack = control ? control->mListTimeItemState(id) : nullptr;
        if (!pack || pack->downTime <= 0 || pack->isEnd || pack->isBuy) break;
        co_yield engine::WaitForSeconds(1);
        // Both pointers are fetched again after the wait: the control may be gone, and the vector
        // may have moved or dropped the pack.
        control = Existing();
        pack = control ? control->mListTimeItemState(id) : nullptr;
        if (!pack) break;
        // A pack with 2 seconds left waits twice, reaches 0, is marked ended and saved, and the
        // loop test then stops.
        pack->downTime -= 1;
        if (pack->downTime <= 0) {
            pack->isEnd = true;
            // A pack bought during the last wait is not reported as timed out.
            if (!pack->isBuy)
                StatisticsMgr::Instance()->UperStatis("LimitTimeLayer" + std::to_string(id) + "_OutTime",
                                                      "LimitTimeLayer", "1");
            control->SaveData();
        }
    }
    // Frees the id so that StartDownTime can accept it again.
    if (LimitTimeControl* control = Existing()) control->running.erase(id);
}

void LimitTimeControl::CheckIsUpdateComplete() {
    // Ids are collected first, so the list is not being walked while countdowns start.
    std::vector<int32_t> live;
    for (const auto& pack : mData.mLimitDic)
        if (pack.downTime > 0 && !pack.isBuy && !pack.isEnd) live.push_back(pack.id);
    for (int32_t id : live) StartDownTime(id);
}

LimitTimeItemState* LimitTimeControl::mIsUpdateIng() {
    for (auto& pack : mData.mLimitDic)
        if (pack.isTrigger && !pack.isBuy && !pack.isEnd) return &pack;
    return nullptr;
}

LimitTimeItemState* LimitTimeControl::mListTimeItemState(int32_t id) {
    // The pointer leads into the vector; do not keep it across an addition or removal.
    for (auto& pack : mData.mLimitDic)
        if (pack.id == id) return &pack;
    return nullptr;
}

std::string LimitTimeControl::FormatTime(float seconds) {
    // Negative time shows as 00:00:00; 3725 seconds give 01:02:05.
    const int32_t total = std::max(0, engine::Mathf::RoundToInt(seconds));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", (total / 3600) % 24, (total / 60) % 60, total % 60);
    return text;
}

void LimitTimeControl::SetBuy(int32_t id) {
    // Only sets the flag; the countdown sees it after its current wait and ends.
    if (LimitTimeItemState* pack = mListTimeItemState(id)) pack->isBuy = true;
    SaveData();
}

void LimitTimeControl::RemoveBuyIem() {
    auto& packs = mData.mLimitDic;
    packs.erase(std::remove_if(packs.begin(), packs.end(),
                               [](const LimitTimeItemState& pack) { return pack.isBuy || pack.isEnd; }),
                packs.end());
    SaveData();
}

void LimitTimeControl::AddAward(int32_t id, engine::Transform* trans) {
    if (const LimitTimeItemState* pack = mListTimeItemState(id)) {
        // Copied, so the loop does not depend on the pack staying in place while rewards are paid.
        const std::vector<GoodsInfo> rewards = pack->mConfigData.rewardInfos;
        for (const GoodsInfo& reward : rewards)
            OfferFly(static_cast<ResEnum>(reward.type), trans, reward.count, 5, false);
    }
    SaveData();
}

void LimitTimeControl::TestValue() {
    // Adds the pack of each config row, without looking at its trigger type or target.
    for (const auto& row : mListConfig()) AddDownTimeItem(row.id, row);
}

}  // namespace game
