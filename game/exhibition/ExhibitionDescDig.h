#pragma once
// The booth's level-up page, with fixed sample texts.

#include <any>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

// The booth's level-up page: only the level button, which never shows,
// opens it.
class ExhibitionDescDig : public BaseLayer {
public:
    engine::Ref<engine::Text> labCurLv;
    engine::Ref<engine::Text> labNextLv;
    engine::Ref<engine::Image> imgNextIcon;
    engine::Ref<engine::Image> imgCurIcon;
    engine::Ref<engine::Text> labDesc;
    engine::Ref<engine::Text> labTitle;
    engine::Ref<engine::Button> CloseBtn;
    engine::Ref<engine::Text> labCurIncome;
    engine::Ref<engine::Text> labNextIncome;
    engine::Ref<engine::Text> labCurShowLv;
    engine::Ref<engine::Text> labNextShowLv;
    engine::Ref<engine::Text> labCoin;
    engine::Ref<engine::Image> imgBuy;
    engine::Ref<engine::Text> labTips;
    // {goods id on show, booth index}.
    std::vector<int32_t> arr;
    int32_t id = 0;
    int32_t nextId = 1;
    int32_t index = 0;

    void InitProperty() override;
    // The argument is {goods id on show, booth index} (std::vector<int32_t>).
    void OnShow(const std::any& obj) override;
    void Init();
    void OnClose();
    void OnSelect();
};

}  // namespace game
