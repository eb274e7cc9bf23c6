/*
 * Shows one value of a comparison with a colour and an arrow for its status. Awake looks up the
 * two child parts, and SetValue works with whichever were found, so it has a visible effect only
 * after Awake.
 */
#include "game/exploration/PropertyContainer.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

namespace game {

ENGINE_REGISTER_CLASS(PropertyContainer);

namespace {

// Scales 0 to 255 channels to the engine's 0 to 1, fully opaque; 53 becomes about 0.21.
engine::Color Rgb(int r, int g, int b) { return engine::Color{r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

}  // namespace

void PropertyContainer::Awake() {
    engine::Transform* root = transform();
    if (engine::Transform* t = root->Find("Text")) propertyText = engine::Ref<engine::Text>(t->gameObject()->GetComponent<engine::Text>());
    if (engine::Transform* t = root->Find("Tip")) tip = engine::Ref<engine::Image>(t->gameObject()->GetComponent<engine::Image>());
}

void PropertyContainer::SetValue(const std::string& value, int32_t status) {
    engine::Text* text = propertyText.get();
    engine::Image* arrow = tip.get();
    if (text) {
        text->SetText(value);
        text->SetFontSize(FontSize);
    }
    // The value is already written by now, so an unknown status still updates the text.
    if (status != 1 && status != -1 && status != 0) return;
    const engine::Color colour = status == 1 ? Rgb(53, 249, 90) : status == -1 ? Rgb(252, 114, 144) : engine::Color::white();
    if (text) text->SetColor(colour);
    if (!arrow) return;
    arrow->gameObject()->SetActive(status != 0);
    if (status == 0) return;
    arrow->SetColor(colour);
    // The angle is set outright, not added, so repeated calls with the same status do not flip the
    // arrow back.
    arrow->transform()->SetLocalEulerAngles(glm::vec3(0, 0, status == 1 ? 0 : 180));
}

}  // namespace game
