#pragma once
// The exhibition hall's manager: the booths' runtime records.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/core/DateTime.h"
#include "game/core/MonoSingleton.h"

namespace game {

// One booth at run time, rebuilt when the hall is set up.
struct BoothInfo {
    int32_t id = 0;
    int32_t quality = 0;
    int32_t exhibitionBoothId = 0;
    double ShopErShowTime = 30.0;
    int32_t index = 0;
};

class ExhibitionMgr : public MonoSingleton<ExhibitionMgr> {
public:
    // None until the hall is set up.
    std::optional<std::vector<std::shared_ptr<BoothInfo>>> boothInfos;
    // Coins piled up on the booth counters, emptying the piles; nothing
    // before the hall's counters are in the scene.
    float GetAllExhibitiCoin();

    // Shorter absences earn no offline income.
    static constexpr double OFFLINE_MIN_TIME = 240;
    bool IsInt = false;

    // Sets the hall up when the station scene is ready, and hears the
    // returns of focus ("ExhibitionOffLine").
    void Init();
    // A return after the tutorial and outside a level: a short absence gives
    // the first-purchase gift its daily showing; a longer one is the offline
    // income's, which comes with the booth counters and the collection area.
    void ShowOffLine(DateTime time);
    void OnDestroy() override;
    // Whether some booth shows goods.
    bool CheckSignShow() const;
    // The hall's district is open: every booth lock shows. The locks come
    // with the booth counters' widgets; there are none yet.
    void RefrishUnlockUi() {}
};

}  // namespace game
