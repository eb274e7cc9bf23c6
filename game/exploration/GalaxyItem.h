#pragma once
// One galaxy on the galaxy dialog: it names itself from its Galaxy row
// ("{0}-{1}": the id's last four digits and the name) on its first frame,
// may start a tutorial sub-step placed on it, and reports its taps.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/config/ExplorationRows.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class SpriteSwap;

class GalaxyItem : public engine::Behaviour {
public:
    // The galaxy's row id in the Galaxy table; set on the template.
    int32_t id = 0;
    engine::Ref<engine::Image> nextLine;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> unlockTip;
    engine::Ref<SpriteSwap> nameBackSwap;
    engine::Ref<engine::Transform> mask;
    std::shared_ptr<GalaxyConfigData> galaxyConfigData;

    void Awake() override;
    void Start() override;
    // Starts the tutorial sub-step on this object when its gate holds.
    void Refresh();
    void OnClick();
    void VisitFields(engine::Visitor& v) override;
};

}  // namespace game
