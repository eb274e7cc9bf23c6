#pragma once
// The civilisation widget: the level, its experience bar and what is still
// needed, with an explanation panel listing buildings to build or upgrade.
// Its entries, and the fly-in item that ends on the widget.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Callback.h"
#include "game/ui/CollectDlg.h"

namespace engine {
class Button;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class BaseBuilding;

// One entry of the explanation panel: "建造" or "升级" and the building's name.
class MachineInfo : public engine::Behaviour {
public:
    engine::Ref<BaseBuilding> building;
    engine::Ref<engine::Text> machineName;
    // Assigned in the template.
    engine::Ref<engine::Text> expText;

    void Init();
    void UpdateData(BaseBuilding* tempBuilding);
    void OnClick();
    void Hide();

    void VisitFields(engine::Visitor& v) override;
};

class WorldProgress : public engine::Behaviour {
public:
    engine::Ref<engine::Text> worldLevelText;
    engine::Ref<engine::Text> worldText;
    engine::Ref<engine::Transform> guide;
    engine::Ref<engine::Transform> bg;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> endText;
    engine::Ref<engine::Text> needExpText;
    engine::Ref<engine::RectTransform> progressImg;
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Transform> needLevelUpMachine;
    bool isInit = false;

    // Once; Refresh runs it when it has not run.
    void Init();
    void Refresh();
    void UpdateData();
    // Up to three buildings that may be built or raised now, in saved order; empty for none.
    std::vector<BaseBuilding*> GetBuildGroup();

    // Buildings announce their experience; nothing is added in this game.
    void AddWorldExp(engine::Transform* pos, int32_t count, bool isShowInfo);
    void Add2DWorldExp(engine::Transform* pos, int32_t count);
    void OnClickWorldImg();
    void OnClickBg();

    void OnDestroy() override;
};

// A fly-in item that ends on a civilisation widget and refreshes it.
class ExpCollect : public BaseCollect {
public:
    void MoveToTarget(Action callBack, int32_t radius) override;
};

}  // namespace game
