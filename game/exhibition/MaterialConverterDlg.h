#pragma once
// The material converter: one choice per converter row, an amount from 1 to
// the most the player can pay for, and a conversion that spends the material
// and flies the resource in, past its capacity if need be.

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/config/ConfigDatabases.h"
#include "game/core/ResEnum.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class Text;
class Toggle;
class Transform;
}  // namespace engine

namespace game {

class MaterialConverterDlg;

// One choice of the converter's list.
class MaterialGridItem : public engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "Prefabs/UI/Architecture/MaterialGridItem";

    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Image> resImg;
    engine::Ref<engine::GameObject> gridSelect;
    ResEnum resType = ResEnum::Steel;

    void Init(ResEnum tempResType, MaterialConverterDlg* dlg);
    void OnValueChanged(bool isOn);

private:
    engine::Ref<MaterialConverterDlg> mDlg;
};

class MaterialConverterDlg : public BaseLayer {
public:
    engine::Ref<engine::Button> closeBt;
    engine::Ref<engine::Button> addBt;
    engine::Ref<engine::Button> reduceBt;
    engine::Ref<engine::Button> changeBt;
    engine::Ref<engine::Transform> content;
    engine::Ref<engine::InputField> field;
    engine::Ref<engine::Image> resImgBefore;
    engine::Ref<engine::Text> resTextBefore;
    engine::Ref<engine::Image> resImgAfter;
    engine::Ref<engine::Text> resTextAfter;
    int32_t fieldValue = 1;
    std::vector<std::shared_ptr<MaterialConverterConfigData>> materialConverterList;
    ResEnum resType = ResEnum::Steel;
    // Converter material per unit of the chosen resource.
    int32_t resCount = 0;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    float ShowAni() override;
    float HideAni() override;

    void CreateMaterialGridItem();
    void CutSelect(ResEnum tempResType);
    void UpdateFieldText(int32_t val);
    int32_t GetMaxCount() const;
    bool CheckIsCanConverter() const;
    void OnAddBt();
    void OnReduceBt();
    void OnValueChange(const std::string& text);
    void OnChangeBt();
    void OnCloseBt();
    engine::Routine OpenMatConverter();
};

}  // namespace game
