#pragma once
// The special order dialog: the special customer's line and two answers. A
// may cost resources and leads to a good or a bad result, B refuses. After a
// good result an ad doubles the reward; after a bad one an ad waives the cost.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/GoodsInfo.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

struct SpecialOrderInfo;

class SpecialOrderLayer : public BaseLayer {
public:
    using OrderType = SpecialOrderInfo;

    engine::Ref<engine::Image> customerImg;
    engine::Ref<engine::Transform> goods;
    engine::Ref<engine::Text> customerTalkText;
    engine::Ref<engine::Button> aBt, bBt, videoAvoidBt, videoDoubleBt, returnBt;
    engine::Ref<engine::Transform> talkBg;
    std::shared_ptr<SpecialOrderInfo> mOrderInfo;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void UpdateLayer(const SpecialOrderInfo& order);
    void UpdateCustomerImg(int32_t customerEnum);
    void UpdateGoods(bool isShow, const std::vector<GoodsInfo>& reward);
    void ShowOptionBts(const std::vector<std::string>& options);
    void ShowResultBts(bool isGood);
    void JoinAni();
    void CompleteOrder(const std::shared_ptr<SpecialOrderInfo>& order, bool isDoubleReward, bool isNeedSubmitCost);
    void DoStatistics(bool isGoodResult, const std::string& statisticsType);
    void OnABtClick();
    void OnBBtClick();
    void OnReturnBtClick();
    void OnVideoAvoidBtClick();
    void OnVideoDoubleBtClick();
    void UpdateTalk(const std::string& talk);
    void LeaveAni();
    bool IsGoodResult() const;

private:
    engine::Routine WaitPlayJoinAni(bool isJoin);
    engine::Routine WaitPlayLeaveAni();
    void PlayTalkBg(const std::string& state, float speed = 1);
    void CloseAndReturn();
};

// A component for a special order's material cell, with no behaviour of its own.
class SpecialMaterialsItem : public engine::Behaviour {};

}  // namespace game
