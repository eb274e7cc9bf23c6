#pragma once
// The plot dialog's small build panel: the station building at a scene
// object, with its icon, name and costs, and a build button that moves the
// teaching progress on and starts that building's build.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/GoodsInfo.h"
#include "game/core/ResEnum.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

struct BuildingConfigData;

class TeachBuildPanel : public engine::Behaviour {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> nameText;
    // The parent of the cost items; a template value.
    engine::Ref<engine::Transform> container;
    std::shared_ptr<BuildingConfigData> showBuildingData;
    std::map<GoodsType, std::string> goodsSpInfos{{GoodsType::Metal, "jinshi"},
                                                   {GoodsType::Diamond, "zuanshi"},
                                                   {GoodsType::Energy, "tu_nengyuan"},
                                                   {GoodsType::Food, "tu_shiwu"}};

    void Start() override;
    // Shows the panel for the station building on `trans`.
    void Init(engine::Transform* trans);
    void CheckExpendGoods(const std::vector<GoodsInfo>& goodsInfo);
    void SetGoodsIcon(const std::string& name, engine::Image* image);
    void OnBuildBt();
    void VisitFields(engine::Visitor& v) override;

private:
    // Finds the parts; Start may come after the first Init.
    void FindParts();
    engine::Routine CloseCurrent();
};

}  // namespace game
