#pragma once
// The mineral conversion dialog: one row per mineral with its stock and lock,
// an amount from 1 to what the chosen mineral's stock allows. Its conversion
// does nothing yet, and no screen opens it.

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/config/ConfigDatabases.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The row's widgets, bound once by their child paths.
class AutoConversionDeviceItem : public engine::Behaviour {
public:
    bool isCreate = false;
    engine::Ref<engine::Button> btnBg;
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Text> labNum;
    engine::Ref<engine::Transform> imgMask;
    engine::Ref<engine::Text> labTips;

    void InitProperty();
};

// One mineral of the list; a tap selects it in the dialog.
class ConversionDeviceItem : public AutoConversionDeviceItem {
public:
    glm::vec3 vec1{0.0f};
    glm::vec3 vec2{1.0f};
    int32_t goodsId = 0;

    void Init();
    // `info.id` is the mineral id.
    void Show(const GoodsInfo& info);
    void Hide();
    void OnClick();
};

// The dialog's widgets, bound by their child paths.
class AutoConversionDeviceDig : public BaseLayer {
public:
    engine::Ref<engine::Button> CloseBt;
    engine::Ref<engine::Transform> list;
    engine::Ref<engine::Transform> Content;
    engine::Ref<engine::Image> imgIcon1;
    engine::Ref<engine::Image> imgIcon2;
    engine::Ref<engine::Text> labNum1;
    engine::Ref<engine::Text> labNum2;
    engine::Ref<engine::InputField> InputField;
    engine::Ref<engine::Button> btnAdd;
    engine::Ref<engine::Button> btnReduce;
    engine::Ref<engine::Button> btnChange;

    void InitProperty() override;
    void OnHide() override {}
    float ShowAni() override { return 0; }
};

class ConversionDeviceDig : public AutoConversionDeviceDig {
public:
    static constexpr const char* ItemPath = "Prefabs/UI/Warehouse/ConversionDeviceItem";
    static constexpr const char* SelectKey = "ConversionSelect";

    int32_t goodsId = 0;
    std::shared_ptr<MineralConfigData> cfg;
    std::shared_ptr<engine::PrefabAsset> item;
    int32_t curNum = 0;
    // The most the chosen mineral's stock converts into.
    int32_t goodsNum = 0;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void Init();
    void RefreshList();
    void RefreshSelectGoods();
    void OnAdd();
    void OnReduce();
    void OnValueChange(const std::string& text);
    void OnChange();
    void OnClose();
    void ConversionSelect(int32_t id);
    void OnDestroy() override;

private:
    bool mSubscribed = false;
    void ShowNum();
};

}  // namespace game
