#pragma once
// A list of prop icons with their boost texts; one item per prop row, made
// from the first item. Nothing in a run fills it yet.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/config/ExplorationRows.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class LevelWarPropUI : public engine::Behaviour {
public:
    // The child "PropItem"; it stays in the list as its first item.
    engine::Ref<engine::Transform> itemTemplate;

    void Init();
    // Child i shows row i; children past the rows are hidden.
    void Show(const std::vector<std::shared_ptr<PropConfigData>>& propDataArr);
    static void UpdateItem(engine::Transform* item, const PropConfigData& data);
};

}  // namespace game
