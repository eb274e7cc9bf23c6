#pragma once
// `station run --script FILE`: runs the game headless from a script of
// commands and `expect` lines and prints a transcript. The exit status is 0
// when every line passed, 1 on the first failed expectation or command, 2 when
// the script itself cannot be read.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/Game.h"

namespace app {

class ScriptRunner {
public:
    ScriptRunner(Game& game, std::ostream& out) : mGame(game), mOut(out) {}
    int RunFile(const std::string& file);
    // The lines of a script; none (with `error` set) when it cannot be read.
    static std::optional<std::vector<std::string>> ReadScript(const std::string& file, std::string& error);
    int RunLines(const std::vector<std::string>& lines, const std::string& source);

    static constexpr float kFrame = 1.0f / 60.0f;
    // One `wait` or `frames` runs at most an hour of frames; longer absences
    // are `clock +S`, which runs none.
    static constexpr float kMaxWaitSeconds = 3600.0f;
    static constexpr long long kMaxFrames = 3600 * 60;

private:
    // Runs one command; false when it failed (the reason is printed).
    bool Execute(const std::string& line, int lineNo);
    bool Fail(const std::string& why);
    void Frames(int n);
    bool RequireRunning(const char* what);

    Game& mGame;
    std::ostream& mOut;
    std::string mSource;
};

// Splits a command line into words; "double quoted" words keep their spaces.
std::vector<std::string> SplitWords(const std::string& line, std::string& error);

}  // namespace app
