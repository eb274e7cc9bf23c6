#pragma once
// The preview of a technology level: the architecture types it brings, the
// types that get more places and the types that may rise higher. Closing it
// hides the task list too; at level 5 the material collection is let in and
// the converter button shown; then the limited-time pack and the daily tasks
// of the level.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/config/ConfigDatabases.h"
#include "game/ui/ClosableDlg.h"

namespace engine {
class GameObject;
class Image;
class PrefabAsset;
class Text;
class Transform;
}  // namespace engine

namespace game {

// One entry of a section: the type's picture and its name, or before → after.
class UnlockGrid : public engine::Behaviour {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> beforeText;
    engine::Ref<engine::Text> afterText;
    engine::Ref<engine::GameObject> upImage;

    // showType 0 shows the type's name, any other the two counts.
    void Init(const UnlockArchitectureInfo& info, int32_t showType);
    void RefreshUI(const UnlockArchitectureInfo& info, int32_t showType);
};

class TechnologyUpperPreviewDlg : public ClosableDlg {
public:
    static constexpr const char* GridPath = "Prefabs/UI/Architecture/UnlockGrid";

    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::Text> levelTex;
    engine::Ref<engine::Transform> content;
    engine::Ref<engine::Transform> unlockNewArchitecture;
    engine::Ref<engine::GameObject> unlockArchitectureCount;
    engine::Ref<engine::Transform> addArchitectureGroup;
    engine::Ref<engine::GameObject> addArchitectureCount;
    engine::Ref<engine::Transform> unlockLevelGroup;
    engine::Ref<engine::GameObject> unlockLevel;
    std::shared_ptr<TechnologyArchitectureConfigDatabase> database;
    int32_t maxScienceLevel = 0;
    std::shared_ptr<TechnologyArchitectureConfigData> nextData;
    std::shared_ptr<engine::PrefabAsset> unlockGridPre;

    void InitProperty() override;
    // Without an argument the current level, with any the next.
    void OnShow(const std::any& obj) override;
    void UpdateData();
    void OnCloseBtClick() override;
    // Closed at technology level 5: the material guide is allowed and starts.
    static void AllowMaterialGuide();
    float ShowAni() override;
    float HideAni() override;
};

}  // namespace game
