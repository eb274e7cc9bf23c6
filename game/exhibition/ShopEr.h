#pragma once
// A hall visitor: a stroller that walks the waypoints and talks, or the
// buyer of a booth's goods, which strolls and waits in turn, then stands at
// the booth's sale point with a purchase bubble. Its state machine is in
// ShopErFsm.h; its walking is MyRVOAgent's.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/config/ConfigEnums.h"
#include "game/core/NormalSingleton.h"
#include "game/exhibition/ShopErOrderInfo.h"

namespace engine {
class Animator;
}

namespace game {

class BoothPointData;
class MyRVOAgent;
class ShopErBuy;
class ShopErTalk;
struct BoothInfo;
struct ShopTalkConfigData;

// The pool and template name of a visitor kind ("PurpleBall").
const char* VisitorName(OrderCustomerEnum kind);

class ShopEr : public engine::Behaviour {
public:
    std::shared_ptr<BoothPointData> nextPoint;
    std::shared_ptr<BoothPointData> lastPoint;
    // The booth index it came for.
    int32_t toArea = 0;
    int32_t goodsId = 0;
    glm::vec3 originPoint{0, 0, 0};
    std::shared_ptr<BoothPointData> firstPoint;
    std::shared_ptr<BoothInfo> data;
    std::shared_ptr<ShopErOrderInfo> orderinfo;
    engine::Ref<ShopErTalk> talkItem;
    engine::Ref<ShopErBuy> buyItem;
    // While false the state machine does not tick (a purchase dialog holds it).
    bool isCanMove = true;
    engine::Ref<MyRVOAgent> rvoAgent;
    engine::Ref<engine::Animator> ani;
    // The stroller's key in the manager's table; -1 for a buyer.
    int32_t personIndex = -1;
    bool IsBuyCustomer = false;

    void Init(const glm::vec3& pos, const std::shared_ptr<BoothPointData>& pointData,
              const std::shared_ptr<BoothInfo>& data, OrderCustomerEnum mOrderCus);
    // A buyer leaves: bubbles gone, back to its pool.
    virtual void OnClear();
    // The same for a stroller.
    void CleanNormal();
    void HideTalkBoxAndBuyBox();

    int32_t GetGoodsId() const { return goodsId; }
    int32_t GetIndex() const { return toArea; }
    const std::shared_ptr<BoothPointData>& GetToPoint() const { return nextPoint; }
    const glm::vec3& GetOriginPoint() const { return originPoint; }
    glm::vec3 GetSalePoint() const;
    glm::vec3 CheckArrive() const;

    // Waypoint steps: each writes nextPoint and answers it.
    std::shared_ptr<BoothPointData> GetNextPoint();
    std::shared_ptr<BoothPointData> GetNearEndPoint();
    std::shared_ptr<BoothPointData> GetToEndPoint();
    bool CheckPointIsNearEnd(const BoothPointData& point) const;

    void RovMove(const glm::vec3& pos);
    void StopMove();
    void PlayAni(const std::string& name);
    void ShowTalk(const std::string& str, float timeInterval);
    void HideTalk();
    void ShowBuy();
    void HideBuy();

private:
    void BackToPool();
};

// The strolling visitors' remarks, by goods type.
class ShopTalkManger : public NormalSingleton<ShopTalkManger> {
public:
    bool isInit = false;
    std::vector<std::shared_ptr<ShopTalkConfigData>> mListTalk;

    void Init();
    // A random remark on the goods type; empty when the type has none.
    std::string TalkAward(int32_t type) const;

private:
    friend class NormalSingleton<ShopTalkManger>;
    ShopTalkManger() { Init(); }
};

}  // namespace game
