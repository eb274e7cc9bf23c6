#pragma once
// The reward row of the level detail and result dialogs: one cell per
// reward with a count, made from the cell template as needed, spare cells
// hidden.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/GoodsInfo.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class LevelResItem : public engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "Prefabs/UI/Levels/LevelResItem";

    engine::Ref<engine::Image> img;
    engine::Ref<engine::Text> numText;

    void Init();
    void Show(const GoodsInfo& goodsInfo);
};

class LevelResContent : public engine::Behaviour {
public:
    void Show(const std::vector<GoodsInfo>& goods);
};

}  // namespace game
