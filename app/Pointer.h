#pragma once
// What the front ends do with the pointer and what they read off the screen.
// Everything goes through the engine's input, as a finger would.

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/UiDump.h"

namespace app {

class Game;

// The object at a full path "Root/child/...", inactive ones included.
engine::GameObject* FindByPath(const std::string& path);

struct ButtonEntry {
    int number;
    std::string path;
    std::string label;
    bool interactable;
    engine::Ref<engine::GameObject> object;
};

// A structure of the scene a tap reaches, by the name the tables give it
// (a second one of a name gets "#2", ...), else by its object's name.
struct StructureEntry {
    std::string name;
    std::string objectName;
    engine::Ref<engine::GameObject> object;  // the object whose collider takes the tap
};

// Presses and releases (a frame each, through the game) the UI button at an object path; false with the
// reason when it is missing, hidden or not interactable. Among siblings of
// one name the first one shown (and uncovered, if one is) is pressed.
bool ClickPath(Game& game, const std::string& path, std::string& error);
// A new save's way to the station as a player takes it: the splash's frames
// up to the login button, the press, then `seconds` of frames; false with the
// reason when the press fails or the station did not set up.
bool PlayNewSaveToStation(Game& game, int seconds, std::string& error);
// Presses and releases at the screen centre of the UI object at a path,
// whatever lies over it there or whether it takes the press: what a finger
// on that spot does. False with the reason when it is missing, hidden or has
// no place on screen.
bool TouchPath(Game& game, const std::string& path, std::string& error);
// The same for an object in hand (a button as the screen listed it).
bool ClickObject(Game& game, engine::GameObject* go, std::string& error);
// When a press would not reach the UI object `go` because the view does not
// show it clear (a header over a structure off the screen or under a main
// screen control), drags the view from a free spot until it is, as a player
// would; false with where it lies when it is off the screen and the view
// does not follow.
bool DragIntoView(Game& game, engine::GameObject* go, std::string& error);
// Presses and releases on a scene object's collider through the main camera.
bool TapObject(Game& game, const std::string& name, std::string& error);
bool TapObject(Game& game, engine::GameObject* go, std::string& error);
// Taps the input field at an object path and types the text into it, one
// character a frame, then ends the edit (a return), as a player's keyboard
// would; false with the reason when the field cannot be typed into.
bool TypeInto(Game& game, const std::string& path, const std::string& text, std::string& error);
// One finger down at `from`, moved evenly to `to` over ten frames, held
// `holdFrames` frames and lifted.
void Drag(Game& game, const glm::vec2& from, const glm::vec2& to, int holdFrames);
// Two fingers on a horizontal line through (x, y), `from` pixels apart, move
// evenly to `to` pixels apart over `frames` frames and lift.
void Pinch(Game& game, float x, float y, float from, float to, int frames);
void PointerDown(float x, float y);
void PointerMove(float x, float y);
void PointerUp(float x, float y);

// Whether `inner` is `outer` or lies under it.
bool IsWithin(const engine::GameObject* inner, const engine::GameObject* outer);

// The visible dialogs as the front ends list them: the dialogs and the main
// screen first, then the headers that follow the structures in the world
// (they come and go as the camera moves, so they must not shift the numbers
// of what stays).
std::vector<engine::UiDumpDialog> ScreenDialogs();
// The text view of ScreenDialogs, numbered as VisibleButtons.
std::string DumpUi(bool withPaths = false);
std::vector<std::string> VisibleTexts();
std::vector<ButtonEntry> VisibleButtons();
// The active scene structures a tap can reach.
std::vector<StructureEntry> TappableStructures();
// The name of the resource or goods a sprite pictures ("钢材"); empty for
// another picture.
std::string GoodsNameOfSprite(const std::string& sprite);
// What a button that shows no text does ("关闭", "完成"); empty when unknown.
std::string ButtonWord(const engine::GameObject* go);
// What the tutorial's finger points at while it is shown; null otherwise.
engine::GameObject* FingerTarget();
// The stick of a level run: held from its centre towards (dx, dy) (screen
// directions, y up) for `seconds`, then let go. False when no stick is shown.
bool HoldStick(Game& game, float dx, float dy, float seconds, std::string& error);

}  // namespace app
