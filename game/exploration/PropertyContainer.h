#pragma once
// One value of a comparison row: the value, green with an arrow up when it
// is the better one, red with the arrow turned down when the worse.
// Parts: "Text" and the arrow "Tip".

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class PropertyContainer : public engine::Behaviour {
public:
    static constexpr int32_t FontSize = 21;

    engine::Ref<engine::Text> propertyText;
    engine::Ref<engine::Image> tip;

    void Awake() override;
    // Status 1 better, -1 worse, 0 even; any other keeps colour and arrow.
    void SetValue(const std::string& value, int32_t status);
};

}  // namespace game
