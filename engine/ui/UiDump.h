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

// One line of a dialog: a widget, text or image it shows.
struct UiDumpLine {
    int32_t depth = 0;
    // What it says, e.g. `text "设置"`; a button's or toggle's line without its number.
    std::string text;
    std::string path;        // the object's path from the scene root
    int32_t pressable = -1;  // index into its dialog's pressables, for a button or toggle
    std::string detail;      // for a pressable: what follows its label (" on", " (covered)", " (off screen)")
    // Sprites it shows: an image's own, or those of the images inside a pressable.
    std::vector<std::string> sprites;
    // Children of a layout group or of a scroll view's content are the items
    // of a list (lists inside an item are part of that item): its number
    // among the lists of the view, and the item's index.
    int32_t list = -1;
    int32_t item = -1;
};

// A visible dialog: a direct child of a layer root of a canvas, or a widget
// directly under a canvas (no layer).
struct UiDumpDialog {
    std::string canvasLine;  // "Canvas PATH (MODE, order N)"
    bool worldCanvas = false;
    std::string layer;
    std::string name;
    std::string path;
    std::vector<UiDumpLine> lines;
    std::vector<UiButtonEntry> pressables;  // numbered when rendered
    std::vector<std::string> texts;         // every visible text, as written
};

// The visible dialogs in the order of the text view; canvases with nothing
// visible have none.
std::vector<UiDumpDialog> ScanVisibleDialogs();
// The text view of `dialogs` in their given order, numbering their buttons
// and toggles 1..N (written into their pressables). With `withPaths` every
// line ends in " @ PATH", the path `click` and `expect` take.
// Whether an object shows: active, and not scaled to nothing (the game's way
// to hide a header); what is not shown neither draws nor takes a press.
bool Shown(const GameObject* go);

std::string RenderUiDump(std::vector<UiDumpDialog>& dialogs, bool withPaths);

// Every visible dialog with its texts, images by sprite name, numbered buttons
// and toggles (with whether they can be pressed), sliders and input fields.
std::string DumpVisibleUi(bool withPaths = false);
std::vector<UiButtonEntry> VisibleButtons();
// Every visible text of the dialogs, as written (rich-text tags included).
std::vector<std::string> VisibleTexts();
// The screen point of the centre of an object's UI rectangle, as its canvas
// shows it; none for an object without a rectangle or canvas.
std::optional<glm::vec2> ScreenCenterOf(GameObject* go);
// Why a press at the centre of `go` would not reach it (" (off screen)",
// " (covered)"); empty when it would.
std::string PressBlocked(GameObject* go);

}  // namespace engine
