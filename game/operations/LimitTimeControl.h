#pragma once
// The limited-time packs: a pack goes on offer when the technology level or
// the login-day count meets its row, counts its seconds down while the game
// runs and ends at zero; bought and ended packs go at the next opening of the
// gift dialog.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/config/SignRows.h"
#include "game/operations/OfferUtil.h"

namespace engine {
class Transform;
}

namespace game {

struct LimitTimeItemState {
    int32_t id = 0;
    float downTime = 0;
    bool isBuy = false;
    bool isTrigger = false;
    bool isEnd = false;
    bool isPassivityShow = false;
    LimitTimeConfigData mConfigData;

    void VisitFields(engine::Visitor& v) {
        v("id", id, [] { return LimitTimeRowId(); });
        v("downTime", downTime, engine::Range(0, 1e7));
        v("isBuy", isBuy);
        v("isTrigger", isTrigger);
        v("isEnd", isEnd);
        v("isPassivityShow", isPassivityShow);
        v("mConfigData", mConfigData);
    }
};

struct LimitTimeData {
    DateTime currentTime;
    // The packs in the order they were added, one per id.
    std::vector<LimitTimeItemState> mLimitDic;

    void VisitFields(engine::Visitor& v) {
        v("currentTime", currentTime);
        v("mLimitDic", mLimitDic);
    }
};

class LimitTimeControl : public OfferControl<LimitTimeControl, LimitTimeData> {
public:
    static constexpr const char* Local_Key = "LimitTime_Key";
    // False from the start of a passive showing until the dialog hides.
    static inline bool activeShow = true;

    void LoadData();
    void Init() { LoadData(); }
    std::vector<LimitTimeConfigData> mListConfig() const;
    // The first row of the kind that meets the player's technology level
    // (login days) goes on offer; false when none meets it.
    bool TechnologyTrigger();
    bool CreatRoleTrigger();
    // The game's own showing of the packs not yet shown that way; the dialog
    // opens only while a live pack exists.
    void ShowLimitDig();
    void AddDownTimeItem(int32_t id, const LimitTimeConfigData& mdata);
    // Starts the countdown of every live pack that has none running.
    void CheckIsUpdateComplete();
    // The first triggered pack neither bought nor ended, or null.
    LimitTimeItemState* mIsUpdateIng();
    LimitTimeItemState* mListTimeItemState(int32_t id);
    // Seconds rounded halves to even, as hh:mm:ss within one day.
    static std::string FormatTime(float seconds);
    void SetBuy(int32_t id);
    void RemoveBuyIem();
    void AddAward(int32_t id, engine::Transform* trans);
    void TestValue();
    // Whether a countdown runs for the pack.
    bool IsCounting(int32_t id) const { return running.count(id) > 0; }

private:
    friend class OfferControl<LimitTimeControl, LimitTimeData>;
    // A new run starts with an active showing.
    LimitTimeControl() { activeShow = true; }
    bool Trigger(int32_t showType, int32_t value);
    void StartDownTime(int32_t id);
    static engine::Routine DownTime(int32_t id);
    // Packs whose countdown runs on the persistent runner.
    std::set<int32_t> running;
};

}  // namespace game
