#pragma once
// The ad and chat-group dialogs: free diamonds by ad, a resource by ad (which
// nothing opens yet) and the players' chat-group reward.

#include <cstdint>

#include "engine/core/Object.h"
#include "game/core/ResEnum.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class FreeDiamondDlg : public BaseLayer {
public:
    engine::Ref<engine::Button> btn;

    void InitProperty() override;
    // The counter and the cover follow the day's allowance at every showing.
    void OnShow(const std::any& obj) override;
    float ShowAni() override;
    float HideAni() override;
    void OnCloseBtClick();
    void OnAdBtClick();

private:
    void Refresh();
};

class VideoAddGoodsLayer : public BaseLayer {
public:
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Image> resImg;
    engine::Ref<engine::Text> numText;
    engine::Ref<engine::Text> advCountTex;
    ResEnum mResEnum = ResEnum::Coin;
    int32_t count = 0;

    void InitProperty() override;
    // With a ResEnum; any other argument leaves the dialog without content.
    void OnShow(const std::any& obj) override;
    void OnVideoGetBtClick();

    // The picture and the ad slot of a kind.
    static std::string ResPicture(ResEnum kind);
    static std::string AdSlot(ResEnum kind);

private:
    bool hasKind = false;
    int32_t* Remaining() const;
    void Refresh();
    void Statistics(const char* step) const;
};

class YappDlg : public BaseLayer {
public:
    engine::Ref<engine::Button> getRewardBt;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    float ShowAni() override;
    float HideAni() override;
    void OnCloseBtClick();
    // Asks the host to join; the reward opens on its success only.
    void OnCopyBtClick();
    void OnGetRewardBtClick();
    void RefreshRewardBt();
};

}  // namespace game
