#pragma once
// `follow guide`: plays the tutorial on its own through the engine's input,
// as a player who does what the guide asks: presses what the finger points
// at, taps a talk to go on, and waits while a build or a trip runs. It never
// hangs: past its time-out in game seconds it fails, naming the sub-step it
// was stuck on.

#include <cstdint>
#include <optional>
#include <string>

namespace app {

class Game;

struct FollowGoal {
    std::optional<std::string> logText;    // stop once a log line of this launch contains it
    std::optional<std::pair<int32_t, int32_t>> step;  // stop once this sub-step has started
    std::optional<int32_t> doneMain;                  // stop once this main step counts complete
    float maxSeconds = 600.0f;
};

// Follows the guide until the goal is met (true) or the time-out passes,
// the game quits or a press fails (false, with the reason in `error`).
// `report` gets one line for every press it makes.
bool FollowGuide(Game& game, const FollowGoal& goal, std::string& report, std::string& error);

// The sub-step the tutorial stands in now, "(main,sub) status", for messages.
std::string CurrentGuideStep();

}  // namespace app
