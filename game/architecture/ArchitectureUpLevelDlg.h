#pragma once
// The upgrade dialog of a built architecture: its level, description and
// next cost, and the upgrade button, enabled only when the technology level
// allows the next level and the wallet covers its whole cost.

#include "engine/core/Object.h"
#include "game/ui/ClosableDlg.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class BaseArchitecture;

class ArchitectureUpLevelDlg : public ClosableDlg {
public:
    static constexpr const char* GreyButton = "UIImg/Button/btn_hui";
    static constexpr const char* BlueButton = "UIImg/Button/btn_lan";

    engine::Ref<engine::Text> nameLevelText;
    engine::Ref<engine::Text> curLevelDecText;
    engine::Ref<engine::Text> goodsText;
    engine::Ref<engine::Image> goodsImg;
    engine::Ref<engine::Button> upBtn;
    engine::Ref<BaseArchitecture> architecture;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnRefreshData();
    void RefreshBottom();
    void OnBuildBtn();
    void OnCloseBtClick() override;
};

}  // namespace game
