#pragma once
// The overlay's build panel: an icon, a name and a build button.

#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/ResEnum.h"
#include "game/core/Callback.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

struct BuildingConfigData;

class GuideBuildPanel : public engine::Behaviour {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Button> buildBtn;
    std::map<GoodsType, std::string> goodsSpInfos;

    GuideBuildPanel();

    void SetGoodsIcon(const std::string& spName, engine::Image* image);
    void SetIconSprite(const std::string& value);
    void SetButtonText(const std::string& text);
    // The row's icon and name; the button closes the panel, then calls `callBack`.
    void ShowBuildingConfig(const BuildingConfigData& row, Action callBack = nullptr);

    void Awake() override;

private:
    void OnBuildBt() {}
};

}  // namespace game
