#pragma once
// The civilisation level-up announcement: the reached level, the technology
// level it allows and the level's reward goods.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/Callback.h"
#include "game/core/ResEnum.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class WorldProgress;

class WorldLevelUpDlg : public BaseLayer {
public:
    struct WorldLevelUpArgs {
        // Run after the dialog has closed.
        Action callBack;
    };

    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> technologyText;
    engine::Ref<engine::Image> technologyimg;
    engine::Ref<engine::Transform> reward;
    engine::Ref<engine::Transform> originRewardGoodsTrans;
    engine::Ref<WorldProgress> worldProgress;
    // The reward cells, the template first.
    std::vector<engine::Ref<engine::Transform>> rewardTrans;
    // No icon for a spaceman reward.
    static const std::map<GoodsType, std::string>& goodsSpInfos();

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnHide() override;
    float ShowAni() override;
    float HideAni() override;

    void SetGoodsIcon(const std::string& name, engine::Image* image);
    void UpdateRewardData();
    void CloseBt();
};

}  // namespace game
