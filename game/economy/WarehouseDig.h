#pragma once
// The warehouse dialogs: the cells and every stack held with the paper-chip
// balance, the details of one stack, and the recycling of units of a stack
// back into resources.

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/GoodsInfo.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class Image;
class InputField;
class ParticleSystemRenderer;
class PrefabAsset;
class Text;
class Transform;
}  // namespace engine

namespace game {

struct GoodsConfigData;
struct WarehouseGoodsInfo;

// One stack of the warehouse dialog.
class WarehouseItem : public engine::Behaviour {
public:
    engine::Ref<engine::Image> imgBg;
    engine::Ref<engine::Text> labName;
    engine::Ref<engine::Text> labNum;
    engine::Ref<engine::Image> imgFlag;
    engine::Ref<engine::Text> labFlag;
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Transform> starsBox;
    engine::Ref<engine::ParticleSystemRenderer> imgIconMaterial;
    engine::Ref<engine::Transform> light;
    std::shared_ptr<WarehouseGoodsInfo> goodsInfo;

    void Init();
    void Show(const std::shared_ptr<WarehouseGoodsInfo>& stack);
    void Hide();
    // Glow k of "Light" exactly for quality k + 2.
    void ShowLight();
};

class WarehouseDig : public BaseLayer {
public:
    static constexpr const char* ItemPath = "Prefabs/UI/Warehouse/WarehouseItem";

    engine::Ref<engine::Text> labNum;
    engine::Ref<engine::Transform> goodsContent;
    std::shared_ptr<engine::PrefabAsset> itemTemplate;
    engine::Ref<engine::Text> paperNumText;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void Refresh();
    void OnCloseBtClick();
    // The plus next to the cells: the warehouse architecture's tap.
    void OnAddBtClick();
};

class GoodsDetailsDig : public BaseLayer {
public:
    engine::Ref<engine::Text> labTitle;
    engine::Ref<engine::Text> labDesc;
    engine::Ref<engine::Text> labTime;
    engine::Ref<engine::Text> labSize;
    engine::Ref<engine::Text> labPrice;
    engine::Ref<engine::Image> imgFlag;
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Text> labFlag;
    engine::Ref<engine::Transform> starsBox;
    engine::Ref<engine::Transform> resContent;
    std::shared_ptr<GoodsConfigData> configData;
    std::shared_ptr<WarehouseGoodsInfo> mGoodsInfo;
    int32_t mStarNum = 0;

    void InitProperty() override;
    // The argument is a stack (std::shared_ptr<WarehouseGoodsInfo>).
    void OnShow(const std::any& obj) override;
};

// One resource of the recycling list.
class ResItem : public engine::Behaviour {
public:
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Text> labNum;
    bool isInit = false;

    void Show(const GoodsInfo& info);
    void Hide();
};

class RecoveryDig : public BaseLayer {
public:
    std::shared_ptr<WarehouseGoodsInfo> goodsInfo;
    engine::Ref<engine::InputField> inputField;
    int32_t curNum = 1;
    engine::Ref<engine::GameObject> itemTemplate;
    engine::Ref<engine::Transform> content;

    void InitProperty() override;
    // The argument is a stack (std::shared_ptr<WarehouseGoodsInfo>).
    void OnShow(const std::any& obj) override;
    void OnAddClick();
    void OnReduceClick();
    void OnOkClick();
    // The amount typed: at most 0 becomes 1 with a notice, above the count the
    // count; text that is not a whole number keeps the current amount.
    void OnEndEdit(const std::string& text);

private:
    void WriteAmount();
};

// Classes the templates may carry that have no behaviour of their own.
class GoodsMaterialItem : public engine::Behaviour {};

class RecoveryItem : public engine::Behaviour {
public:
    static constexpr glm::vec3 vec1{0, 0, 0};
    static constexpr glm::vec3 vec2{1, 1, 1};

    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Text> labNum;

    void Show();
    void Hide();
};

// A warehouse level-up dialog that nothing opens: it finds its controls and
// binds nothing.
class AutoWarehouseLvUpDig : public BaseLayer {
public:
    void InitProperty() override;
    void OnHide() override {}
    float ShowAni() override { return 0; }
    float HideAni() override;
};

}  // namespace game
