#pragma once
// The bargaining dialog: the buyer's figure, a line of its talk with the
// player's answers, five favour stars and the price gain. An answer moves the
// favour by its stars and leads to the next line or ends the talk.

#include <any>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/config/ExhibitionRows.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RawImage;
class Text;
class Transform;
}  // namespace engine

namespace game {

class BargainManager;
class ShopErTalkLayer;
struct ShopErOrderInfo;

// One answer button of the bargaining dialog.
class OfflineAnswerItem : public engine::Behaviour {
public:
    engine::Ref<engine::Text> answerText;
    engine::Ref<ShopErTalkLayer> mTalkLayer;
    PlayerTalkMsg mTalkMsg;

    void Init(ShopErTalkLayer* talkLayer);
    void ShowAnswer(const PlayerTalkMsg& msg);
    // The click sound, then the answer to the dialog.
    void OnBtClick();
};

// The bargaining dialog's widgets, bound by their child paths.
class AutoShopErTalkLayer : public BaseLayer {
public:
    engine::Ref<engine::Text> labCustomerTalk;
    engine::Ref<engine::Transform> AnswerContent;
    engine::Ref<engine::Button> AnswerItem;
    engine::Ref<engine::Image> Tip;
    engine::Ref<engine::Text> labTips;
    engine::Ref<engine::Text> Price;
    engine::Ref<engine::Text> labPrice;
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Transform> StarContent;
    engine::Ref<engine::RawImage> CustomerImg;
    engine::Ref<engine::Image> FaceImg;
    engine::Ref<engine::Image> CoinImg;
    engine::Ref<engine::Text> OrderText;
    engine::Ref<engine::Text> NumText;
    engine::Ref<engine::Button> CloseBt;

    void InitProperty() override;
};

class ShopErTalkLayer : public AutoShopErTalkLayer {
public:
    std::vector<engine::Ref<OfflineAnswerItem>> answerItemList;
    std::array<engine::Ref<engine::GameObject>, 5> starArr;
    std::shared_ptr<ShopErOrderInfo> orderInfo;
    const BargainManager* mBargainManager = nullptr;
    std::vector<std::shared_ptr<TalkConfigData>> mTalkDataArr;
    int32_t mSmallIdx = 0;
    engine::Sequence likeAreaTipSeq;
    engine::Sequence customerTipSeq;

    void InitProperty() override;
    // The argument is the buyer's order (std::shared_ptr<ShopErOrderInfo>);
    // anything else is ignored.
    void OnShow(const std::any& obj) override;
    // Closing marks the order bargained.
    void OnHide() override;
    void OnCloseBtClick();
    void OnPlayerAnswer(const PlayerTalkMsg& msg);
    void UpdateLayer();
    void UpdateTalk();
    // Whether the favour moved: not below 0, not above 5; 0 stars always count.
    bool UpdateOrderFavorable(int32_t starNum);

private:
    void ShowPriceAndStars();
    void ClearTalk();
    void ShowLikeTip(int32_t coin);
    void ShowCustomerTip(int32_t coin);
};

}  // namespace game
