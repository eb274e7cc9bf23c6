#pragma once
// The wallet: the one place through which costs are paid, rewards credited
// and affordability asked, for the ResEnum resources. Every change is
// announced per resource, then with "EventCheckUpLevel" and "UpdateRes".

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/core/GoodsInfo.h"
#include "game/core/NormalSingleton.h"
#include "game/core/ResEnum.h"

namespace engine {
class SpriteAsset;
class Transform;
}  // namespace engine

namespace game {

class UserCtrl : public NormalSingleton<UserCtrl> {
public:
    // Seconds towards the next regenerated stamina point.
    float addStaminaTimer = 0;

    // Changes one resource, then raises "EventCheckUpLevel" and "UpdateRes".
    void UpdateRes(ResEnum resEnum, int32_t count, bool isCanExceed = false);
    // A spending group is refused whole when not covered; an empty group is done.
    bool UpdateResGroup(const std::vector<GoodsInfo>& group, bool isReduce = false);
    void UpdateCoin(int32_t coin);
    void UpdateDiamond(int32_t diamond);
    void UpdateSteel(int32_t steel, bool isCanExceed = false);
    void UpdateSpar(int32_t spar, bool isCanExceed = false);
    void UpdateTitanium(int32_t titanium, bool isCanExceed = false);
    void UpdateMagnesium(int32_t magnesium, bool isCanExceed = false);
    void UpdateConverterMaterial(int32_t count);
    // Add the increase to the capacity.
    void UpdateSteelAccommodate(int32_t accommodate);
    void UpdateSparAccommodate(int32_t accommodate);
    void UpdateTitaniumAccommodate(int32_t accommodate);
    // Sets the capacity.
    void UpdateMagnesiumAccommodate(int32_t accommodate);
    void SendMainUpdateResTaskCount(ResEnum type, int32_t count);

    // Credits `count` of a wallet resource now; the collect flight from
    // `origin` (a UI position, or a scene position when is3D) to `target` (the
    // top bar's icon of the resource when null) only shows it, so a quit or a
    // focus loss while it flies loses nothing and nothing is paid twice.
    void GainRes(ResEnum type, int32_t count, const glm::vec3& origin, bool is3D, int32_t pieces,
                 bool isCanExceed = false, engine::Transform* target = nullptr);
    // The same flight for an amount credited before; nothing without the collect layer.
    static void ShowGain(ResEnum type, int32_t count, const glm::vec3& origin, bool is3D, int32_t pieces,
                         engine::Transform* target = nullptr);

    // Credits rewards at once, without a flight: goods (ids from 1100) into
    // the warehouse unit by unit, each with its own quality.
    void CreditRewards(const std::vector<GoodsInfo>& goodsInfoArr, bool isCanExceed = false);
    // The flights of rewards credited before, from a UI position: resources
    // to the top bar, goods to the storage button.
    static void ShowRewards2D(const std::vector<GoodsInfo>& goodsInfoArr, const glm::vec3& origin = glm::vec3(0));

    // Credits rewards at once and flies them on the UI; goods go to the warehouse.
    void GetRewards2D(const std::vector<GoodsInfo>& goodsInfoArr,
                      const std::optional<std::vector<glm::vec3>>& originPosArr = std::nullopt,
                      const std::vector<engine::Transform*>& targetTransformArr = {});
    // The same from world positions, one per entry.
    void GetRewards3D(const std::vector<GoodsInfo>& goodsInfoArr, const std::vector<glm::vec3>& originPosArr,
                      const std::vector<engine::Transform*>& targetTransformArr = {}, bool isCanExceed = false);

    int32_t GetResNum(ResEnum resEnum) const;
    bool IsResEnough(ResEnum resEnum, int32_t needCount) const { return GetResNum(resEnum) >= needCount; }
    // False for an empty group.
    bool IsResAllEnough(const std::vector<GoodsInfo>& group, bool isShowAdDlg = false, bool isShowNoticeDlg = false);
    int32_t GetResNumAccommodate(ResEnum resEnum) const;
    bool IsResUnlock(ResEnum resEnum) const;
    bool IsAllResUnlock(const std::vector<ResEnum>& resEnumArr) const;
    std::string GetResSpritePath(ResEnum resEnum) const;
    std::shared_ptr<engine::SpriteAsset> GetResSprite(ResEnum resEnum) const;
    std::string GetResName(ResEnum resEnum) const;
    std::shared_ptr<engine::SpriteAsset> GetResPileSprite(ResEnum resEnum) const;
    // The pile picture's path (what an Image shows); empty for ids without one.
    std::string GetResPileSpritePath(ResEnum resEnum) const;
    std::vector<engine::Transform*> GetResTopLayerTargetArr(const std::vector<GoodsInfo>& goodsInfoArr) const;

    // Per-frame counters of the game manager.
    void Update(float deltaTime);
    void UpDataOnLineTime(float deltaTime);

private:
    friend class NormalSingleton<UserCtrl>;
    UserCtrl() = default;

    void ApplyCapacityRule(ResEnum res, int32_t amount, bool isCanExceed);
    void GetRewards(const std::vector<GoodsInfo>& goodsInfoArr, const std::vector<glm::vec3>& origins,
                    const std::vector<engine::Transform*>& targets, bool is3D, bool isCanExceed);
};

}  // namespace game
