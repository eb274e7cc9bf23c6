#pragma once
// The sweep reward dialog: the reward of each sweep (one panel for a single
// sweep, a list titled 第n次扫荡 for several). The total is paid at the
// sweep; the dialog flies it, doubled after a rewarded ad.

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/GoodsInfo.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class SweepLayer : public BaseLayer {
public:
    // One reward per sweep: the dialog's argument.
    using Rewards = std::vector<std::vector<GoodsInfo>>;

    // Seconds after an ad request before the ad button takes presses again.
    static constexpr float AdRetryTime = 5;

    engine::Ref<engine::GameObject> onePanel;
    engine::Ref<engine::GameObject> morePanel;
    engine::Ref<engine::Transform> bts;
    Rewards mGoodsInfos;
    bool isClick = false;
    float recodeTime = 0;

    void InitProperty() override;
    // The argument is a Rewards list; anything else shows no reward.
    void OnShow(const std::any& obj) override;
    void OnHide() override;
    void Update() override;

    void ShowOnePanel();
    void ShowMorePanel();
    void UpdateMorePanelItem(engine::Transform* item, const std::vector<GoodsInfo>& goods);
    // Every sweep's entries summed by type, in the order the types first
    // appear; the sweeps' own entries are left as they are.
    std::vector<GoodsInfo> CombineGoodsInfos() const;
    static std::vector<GoodsInfo> Combine(const Rewards& sweeps);
    // Credits and stores the sweeps' combined reward, then shows the dialog
    // with them; its buttons only fly it (the ad adds it once more).
    static void Sweep(const Rewards& sweeps);

    void OnCommonGetBtClick();
    void OnVideoGetBtClick();

private:
    // Pays the combined reward, times `factor`, once per showing.
    void Pay(int32_t factor);
    // Whether `showing` is still the one on screen and has not paid.
    bool CanPay(int32_t showing) const { return showing == mShowing && !mPaid; }
    int32_t mShowing = 0;
    bool mPaid = true;
};

}  // namespace game
