#pragma once
// The game manager: the persistent component that drives the player-side
// economy frame by frame (stamina, the per-frame actions, online minutes, the
// minute's store-all), answers the new day and the time spent away, keeps the
// app record's goods store and sends the statistics texts.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "game/core/Callback.h"
#include "game/core/DateTime.h"
#include "game/core/GoodsInfo.h"
#include "game/core/MonoSingleton.h"
#include "game/core/ResEnum.h"
#include "game/core/StatisticsEnums.h"

namespace engine {
class Canvas;
class Transform;
}  // namespace engine

namespace game {

class RenderSpacemans;
class RenderPerson;
class LobbyCtrl;
struct BuildingConfigData;
struct ConstructInfo;

class GameMgr : public MonoSingleton<GameMgr> {
public:
    using UpdateAction = Callback<void(float)>;

    engine::Ref<engine::Canvas> uiCanvas;
    // The 3D previews register themselves here when they are created.
    engine::Ref<game::RenderSpacemans> renderSpaceman;
    engine::Ref<game::RenderPerson> RenderPerson;
    engine::Ref<game::LobbyCtrl> LobbyCtrl;
    std::vector<UpdateAction> updateAction;
    // Game-clock time of the last collect-reminder check.
    DateTime recodeShowGoodsTime;
    // Seconds since the last store-all.
    float delta = 0;
    // The kind found short by the last CheckGoods.
    GoodsType LackGoods = GoodsType::Metal;

    void AddUpdateAction(UpdateAction action);
    // Removes the last occurrence.
    void RemoveUpdateAction(const UpdateAction& action);
    // The daily resets.
    void OnNewDay();
    // Offline stamina and making progress for time away.
    void OnUpdateOfflineTime(double offlineSecond);
    // The diamond price of skipping that much waiting.
    int32_t TimeConvertToDiamondNum(float seconds);
    // Whole seconds until the revive time, at least 0.
    int32_t CalculateReviveCountDownTime(int64_t dieTimeTick, int32_t easterTime);
    // "mm:ss", minutes not wrapped into hours.
    static std::string ConvertSeconds(int32_t seconds);
    bool IsMouseOverUIObject();
    // Credits a reward list of goods-store entries by their GoodsType:
    // metal, diamond, energy and food as rewards, a role unlocks its spaceman;
    // an entry of another type is logged and skipped.
    void GetReward(const std::vector<GoodsInfo>& goodsInfoArr, engine::Transform* userTransform, bool is3D);

    // ---- the app record's goods store ----
    void UpdateMetal(int32_t addMetal, bool isEnd = false, engine::Transform* partPos = nullptr, bool isReward = false);
    void UpdateFood(int32_t addFood, bool isEnd = false, engine::Transform* partPos = nullptr, bool isReward = false);
    void UpdateMetalAccommodate(int32_t metalAccommodate);
    void UpdateFoodAccommodate(int32_t foodAccommodate);
    void UpdateEnergy(int32_t addEnergy);
    void UpdateDiamond(int32_t diamond);
    void UpdateCopper(int32_t copper);
    void UpdateTitanium(int32_t titanium);
    // The part to stock and the part to the reserve; they add up to `reward`.
    static std::vector<int32_t> AddRewardGoods(int32_t accommodate, int32_t reward, int32_t currentCount);
    void AddGoods(const std::vector<GoodsInfo>& goodsInfos);
    // Throws std::out_of_range for a type outside Metal..Role.
    void AddGoods(const GoodsInfo& goodsInfo, bool isReward = false);
    void ReduceGoodsCount(const std::vector<GoodsInfo>& goodsInfos);
    bool CheckGoods(const std::vector<GoodsInfo>& goodsInfos);
    static std::string GetGoodSpritePath(GoodsType type, int32_t id = 0);
    static std::string GetGoodStrokeSpritePath(GoodsType type, int32_t id = 0);
    void ShowCollect(const GoodsInfo& goodsInfo, int32_t collectType, const glm::vec3& pos, bool is3D);

    // ---- statistics ----
    void DoGalaxyStatistics(GalaxyStatisticsEnum statisticsEnum, const std::string& name = "");
    void DoAutoProductionStatistics(AutoProductionStatisticsEnum statisticsEnum, const std::string& name = "");
    void DoBattleStatistics(BattleStatisticsEnum statisticsEnum, const std::string& name = "");
    void DoBuildStatistics(const BuildingConfigData& data, const ConstructInfo& info, StatisticsEnum statisticsEnum);
    void SwitchBuildStatistics(const BuildingConfigData& data, const ConstructInfo& info, StatisticsEnum statisticsEnum,
                               const std::optional<std::string>& configName = std::nullopt);
    // Once per device, each text.
    void DoGuideStatistics(const std::string& value);
    void DoUserBehaviourStatistics(const std::string& value);
    void DoAuthenticationStatistics(const std::string& value);
    // Game reports, sent in the Product and Pellora channels only.
    void DoGameStatisticsEvent(const std::string& eventId = "", const std::optional<TextMap>& value = std::nullopt);
    void DoGameStatisticsEvent(const std::string& eventId, const std::string& str1, const std::string& str2);

    // Seconds of game-clock time between collect reminders.
    static constexpr double kCollectReminderSeconds = 600;

    void Start() override;
    void Update() override;

private:
    void Tick();
    void CheckCollectReminder();
    void SendOnce(const char* eventId, const std::string& value);
};

}  // namespace game
