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
    // The lines of a script; none (with `error` set, naming the file and
    // every bad line) when it cannot be read or a line is not a command.
    static std::optional<std::vector<std::string>> ReadScript(const std::string& file, std::string& error);
    int RunLines(const std::vector<std::string>& lines, const std::string& source);

    static constexpr float kFrame = 1.0f / 60.0f;
    // One `wait` or `frames` runs at most an hour of frames; longer absences
    // are `clock +S`, which runs none.
    static constexpr float kMaxWaitSeconds = 3600.0f;
    static constexpr long long kMaxFrames = 3600 * 60;

    // A command line split into words, its numbers read.
    struct Command {
        std::vector<std::string> words;  // none for a blank line
        std::vector<double> numbers;
    };
    // Checks a line without running anything: none (with `error` set) when
    // it is not a command with the arguments it takes. Comments and blank
    // lines are commands of no words.
    static std::optional<Command> Parse(const std::string& line, std::string& error);

private:
    // Runs one command; false when it failed (the reason is printed).
    bool Execute(const std::string& line, int lineNo);
    bool Fail(const std::string& why);
    void Frames(int n);
    bool RequireRunning(const char* what);

    // What the game stored that its next launch would mend (the store's
    // file, the key and the note), found as each record is written.
    void WatchStores();
    std::vector<std::string> mStoreFaults;

    Game& mGame;
    std::ostream& mOut;
    std::string mSource;
};

// Splits a command line into words; "double quoted" words keep their spaces.
std::vector<std::string> SplitWords(const std::string& line, std::string& error);

}  // namespace app
