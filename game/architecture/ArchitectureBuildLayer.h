#pragma once
// The build dialog: one grid per architecture type with its built places and
// whether one can be built now, the selected type's description and key
// figures, and the button that starts the next free place of that type.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/config/ConfigEnums.h"
#include "game/ui/ClosableDlg.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class BaseArchitecture;
class ArchitectureBuildLayer;

class ArchitectureBuildDlgGrid : public engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "Prefabs/UI/Architecture/ArchitectureBuildDlgGrid";

    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::GameObject> selectImage;
    engine::Ref<engine::GameObject> blackMask;
    engine::Ref<engine::Text> unLockLevelText;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::Text> nameText;
    ArchitectureType architectureType = ArchitectureType::Technology;
    // 0 buildable, 1 waiting for a technology level, 2 nothing left to build.
    int32_t sortType = 0;
    engine::Ref<ArchitectureBuildLayer> layer;

    void Init(ArchitectureType type, ArchitectureBuildLayer* owner);
    void RefreshUI();
    bool CheckUnlockText(const std::vector<BaseArchitecture*>& architectures);
    void OnValueChanged(bool isOn);
};

class ArchitectureBuildLayer : public ClosableDlg {
public:
    // The district `architecture` stands in is open: the build button takes a press only then.
    static bool IsDistrictOpen(const BaseArchitecture* architecture);
    engine::Ref<engine::GameObject> iconBg;
    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::Text> productText;
    engine::Ref<engine::Text> storageText;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> decText;
    engine::Ref<engine::Transform> content;
    engine::Ref<engine::GameObject> bottom;
    engine::Ref<engine::Text> sparText;
    engine::Ref<engine::Button> levelUpBtn;
    ArchitectureType architectureType = ArchitectureType::Technology;
    engine::Ref<BaseArchitecture> architecture;
    std::vector<engine::Ref<ArchitectureBuildDlgGrid>> grids;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnDestroy() override;
    void CutArchitecture(ArchitectureType type);
    void RefreshButton();
    void OnLevelUpBtn();

private:
    void RefreshFigures();
};

}  // namespace game
