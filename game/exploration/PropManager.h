#pragma once
// The player's ship props: counts held, the ones chosen for a run, and their
// boosts on the running ship. A prop chosen on the level detail is applied
// and consumed when the run starts; the choice lasts for that run only.

#include <memory>
#include <string>
#include <vector>

#include "game/config/ExplorationRows.h"
#include "game/core/NormalSingleton.h"

namespace game {

class PropManager : public NormalSingleton<PropManager> {
public:
    std::vector<std::shared_ptr<PropConfigData>> dataArr;
    // Props in use in the current run.
    std::vector<int32_t> selectPropList;
    // Picks of the pause dialog, applied when the run goes on.
    std::vector<int32_t> tempSelectPropList;

    void Init();
    const std::vector<std::shared_ptr<PropConfigData>>& GetAllConfigData() const { return dataArr; }
    std::shared_ptr<PropConfigData> GetPropData(int32_t id) const;
    int32_t GetPropCount(int32_t id) const;
    bool ReduceProp(int32_t id);
    void AddProp(int32_t id, int32_t count);
    static std::string GetPropIconPath(const PropConfigData& row);
    static std::string GetPropEffectStr(const PropConfigData& row);
    // A boost fraction as its percentage number: 0.2 reads 20.
    static std::string PercentText(float fraction);
    void UpdateSelectProp(int32_t id, bool isSelect);
    void ClearSelectProps() { selectPropList.clear(); }
    std::vector<int32_t> GetAllSelectProp() const { return selectPropList; }
    bool IsPropSelect(int32_t id) const;
    // At the start of a run: every chosen prop that is held boosts the ship
    // and one of it is used up; a chosen prop no longer held leaves the choice.
    void UseSelectProp();
    void UpdateTempSelectProp(int32_t id, bool isSelect);
    void UseTempSelectProp();
    void CalculatePropEffect(int32_t id);
    bool IsTempSelect(int32_t id) const;
    // Unlocked once the level its row names has a stored result.
    bool IsUnlock(int32_t id) const;

private:
    friend class NormalSingleton<PropManager>;
    PropManager() { Init(); }
};

}  // namespace game
