#pragma once
// The desk customers in the scene, by the order each carries; the eight desk
// spots and the fixed points of the desk area; the figures' names and heads.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "game/config/ConfigEnums.h"

namespace engine {
class SpriteAsset;
}

namespace game {

struct BaseOrderInfo;
class BaseCustomer;

class PersonManager {
public:
    // The customers now in the scene, keyed by the identity of their order,
    // in the order they came.
    std::vector<std::pair<std::shared_ptr<BaseOrderInfo>, engine::Ref<BaseCustomer>>> customerDict;
    // The desk spots taken, in the order they were taken.
    std::vector<int32_t> usedDeskPosIdxList;
    int32_t totalDeskPosNum = 8;

    void Init();
    // Brings a customer for the order: walking in when new, else standing at
    // its spot with its bubble.
    void CreatCustomer(const std::shared_ptr<BaseOrderInfo>& orderInfo, bool isNewCustomer);
    // The lowest free spot; 0 when all are taken.
    int32_t GetEmptyDeskPosIdx() const;
    void AddUsedDeskPosIdx(int32_t idx);
    void CustomerLeave(const BaseOrderInfo* orderInfo, bool isComplete);
    BaseCustomer* GetCustomer(const BaseOrderInfo* orderInfo) const;
    // Drops the order's entry and frees its spot.
    void RemoveCustomer(const BaseOrderInfo* orderInfo);

    static glm::vec3 GetRestRoomEnterPos() { return {-46.5f, 1, 5.4f}; }
    static glm::vec3 GetRestRoomExitPos() { return {-46.5f, 1, -7.5f}; }
    static glm::vec3 GetShipOffPos() { return {-77, 1, 24}; }
    static glm::vec3 GetDeskLookPos() { return {-30, 1, 2}; }
    static glm::vec3 GetStandPos(int32_t idx);

    // Every customer out of the scene at once; the orders stay.
    void ClearImmediately();
    static int32_t GetRandomCustomerEnum();
    // How many customer figures there are (customers 0 to this less one).
    static int32_t CustomerCount();
    static std::shared_ptr<engine::SpriteAsset> GetCustomerHeadSprite(int32_t customerEnum);
    static std::string GetCustomerHeadPath(int32_t customerEnum);
    // "" outside the eighteen figures.
    static std::string GetCustomerChineseName(int32_t customerEnum);
    // The model name of a figure ("PurpleBall"); "" outside the eighteen.
    static std::string GetCustomerName(int32_t customerEnum);
    void ShowAllCustomerBubble();
    void HideAllCustomerBubble();
};

}  // namespace game
