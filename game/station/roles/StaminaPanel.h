#pragma once
// The small panel on the main screen listing, once a second, the spacemen
// resting without stamina or dead, with the recovery percentage or the
// revive countdown; a press offers the speed-up.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/station/RoleData.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class StaminaGrid : public engine::Behaviour {
public:
    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::Text> contentText;
    engine::Ref<engine::GameObject> redPoint;
    std::shared_ptr<SpacemanInfo> spacemanInfo;

    void Init();
    void UpdateGrid(std::shared_ptr<SpacemanInfo> info);
    void UpdateIcon(int32_t spacemanId);
    void OnClick();

    // "恢复中 75%" for 30 of 120 s left.
    static std::string RecoverText(const SpacemanInfo& info);
    // "复活中 01:15" for 75 s left.
    static std::string ReviveText(const SpacemanInfo& info);
};

class StaminaPanel : public engine::Behaviour {
public:
    // The item template, from the panel's own template.
    engine::Ref<engine::GameObject> originGrid;
    float timer = 0;
    std::vector<engine::Ref<StaminaGrid>> gridList;

    // The main screen carries the panel: it sets itself up there.
    void Start() override;
    void Update() override;
    void Init();
    void UpdatePanel();

    void VisitFields(engine::Visitor& v) override;
};

}  // namespace game
