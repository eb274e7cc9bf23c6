#pragma once
// A text view of the UI on screen, for a person at a terminal and for the
// scripted runner. Canvases are listed in draw order (the one drawn last,
// on top, comes last). A canvas's direct children are its layer roots and
// their active children its dialogs; a direct child that is itself a widget
// (it has a graphic or a control) is listed as a dialog of its own.
// Buttons and toggles are numbered 1..N over the whole view, in that order.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace engine {

struct UiButtonEntry {
    int32_t number = 0;
    std::string path;   // object path from the scene root
    std::string label;  // its text, else its object name
    // A press at its centre reaches it: it is interactable and nothing covers it.
    bool interactable = false;
    std::string kind;  // "button" or "toggle"
    Ref<GameObject> object;
};

// Every visible dialog with its texts, images by sprite name, numbered buttons
// and toggles (with whether they can be pressed), sliders and input fields.
std::string DumpVisibleUi();
std::vector<UiButtonEntry> VisibleButtons();
// Every visible text of the dialogs, as written (rich-text tags included).
std::vector<std::string> VisibleTexts();
// The screen point of the centre of an object's UI rectangle, as its canvas
// shows it; none for an object without a rectangle or canvas.
std::optional<glm::vec2> ScreenCenterOf(GameObject* go);

}  // namespace engine
