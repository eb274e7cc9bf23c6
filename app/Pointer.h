#pragma once
// What the front ends do with the pointer and what they read off the screen.
// Everything goes through the engine's input, as a finger would.

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace app {

class Game;

// The object at a full path "Root/child/...", inactive ones included.
engine::GameObject* FindByPath(const std::string& path);

struct ButtonEntry {
    int number;
    std::string path;
    std::string label;
    bool interactable;
};

// Presses and releases (a frame each, through the game) the UI button at an object path; false with the
// reason when it is missing, hidden or not interactable. Among siblings of
// one name the first one shown (and uncovered, if one is) is pressed.
bool ClickPath(Game& game, const std::string& path, std::string& error);
// Presses and releases at the screen centre of the UI object at a path,
// whatever lies over it there or whether it takes the press: what a finger
// on that spot does. False with the reason when it is missing, hidden or has
// no place on screen.
bool TouchPath(Game& game, const std::string& path, std::string& error);
// Presses and releases on a scene object's collider through the main camera.
bool TapObject(Game& game, const std::string& name, std::string& error);
// Taps the input field at an object path and types the text into it, one
// character a frame, then ends the edit (a return), as a player's keyboard
// would; false with the reason when the field cannot be typed into.
bool TypeInto(Game& game, const std::string& path, const std::string& text, std::string& error);
// Two fingers on a horizontal line through (x, y), `from` pixels apart, move
// evenly to `to` pixels apart over `frames` frames and lift.
void Pinch(Game& game, float x, float y, float from, float to, int frames);
void PointerDown(float x, float y);
void PointerMove(float x, float y);
void PointerUp(float x, float y);

std::string DumpUi();
std::vector<std::string> VisibleTexts();
std::vector<ButtonEntry> VisibleButtons();
// Names of the active scene objects a tap can reach.
std::vector<std::string> TappableObjects();

}  // namespace app
