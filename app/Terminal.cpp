#include "app/Terminal.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <sstream>

#include "app/Pointer.h"
#include "app/ScriptRunner.h"
#include "app/TerminalView.h"
#include "engine/core/Log.h"

namespace app {

using namespace engine;

namespace {

constexpr const char* kHelp =
    "  N          press button N        t NAME   tap a structure\n"
    "  speed X    time runs X times      w S      let S seconds pass at once\n"
    "  r          redraw                 h        this help\n"
    "  q          quit the game\n";

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

int Terminal::Run() {
    TerminalView view(isatty(STDOUT_FILENO) == 1);
    Log::SetListener([&view](const LogLine& l) {
        if (l.level < LogLevel::Info) return;
        view.AddLog(std::string("[") + LogLevelName(l.level) + "] " + l.text);
    });
    if (!mGame.Launch()) {
        std::cerr << "station: the game could not start; see the lines above\n";
        for (auto& l : view.PendingLog()) std::cerr << l << "\n";
        Log::SetListener(nullptr);
        return 1;
    }
    using Steady = std::chrono::steady_clock;
    auto last = Steady::now();
    auto lastDraw = Steady::now() - std::chrono::seconds(10);
    double owed = 0;
    std::string status;
    bool command = true;
    while (mGame.Running()) {
        auto now = Steady::now();
        owed += std::chrono::duration<double>(now - last).count() * mSpeed;
        last = now;
        int frames = 0;
        while (owed >= ScriptRunner::kFrame && frames < 240) {
            mGame.Frame(ScriptRunner::kFrame);
            owed -= ScriptRunner::kFrame;
            ++frames;
        }
        if (owed > 1.0) owed = 0;  // too slow to keep up: let time slip
        if (!mGame.Running()) break;

        // The game changes its screen many times a second: show it at most
        // every 400 ms unless a command asks for an answer.
        if (command || now - lastDraw > std::chrono::milliseconds(400)) {
            std::ostringstream prompt;
            prompt << "(speed " << mSpeed << ", h for help) > ";
            std::string out = view.Draw({DumpUi(), TappableObjects(), status, prompt.str()}, command);
            if (!out.empty()) {
                std::cout << out << std::flush;
                lastDraw = now;
            }
            command = false;
        }

        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (poll(&p, 1, 16) <= 0) continue;
        std::string line;
        if (!std::getline(std::cin, line)) {
            mGame.Quit();
            break;
        }
        line = Trim(line);
        command = true;
        status.clear();
        if (line == "r") view.Redraw();
        if (line.empty() || line == "r") continue;
        if (line == "q") {
            mGame.Quit();
            break;
        }
        if (line == "h") {
            status = kHelp;
            continue;
        }
        std::string err;
        if (line.rfind("speed ", 0) == 0) {
            try {
                double s = std::stod(line.substr(6));
                if (s > 0 && s <= 1000) mSpeed = s;
                else status = "speed must be above 0 and at most 1000";
            } catch (...) {
                status = "speed takes a number";
            }
            continue;
        }
        if (line.rfind("w ", 0) == 0) {
            try {
                double s = std::stod(line.substr(2));
                for (int i = 0; i < static_cast<int>(s * 60) && mGame.Running(); ++i) mGame.Frame(ScriptRunner::kFrame);
            } catch (...) {
                status = "w takes seconds";
            }
            continue;
        }
        if (line.rfind("t ", 0) == 0) {
            if (!TapObject(mGame, Trim(line.substr(2)), err)) status = "tap: " + err;
            continue;
        }
        bool number = !line.empty() && line.find_first_not_of("0123456789") == std::string::npos;
        if (number) {
            int n = std::stoi(line);
            bool found = false;
            for (auto& b : VisibleButtons()) {
                if (b.number != n) continue;
                found = true;
                if (!ClickPath(mGame, b.path, err)) status = "button " + line + ": " + err;
            }
            if (!found) status = "there is no button " + line;
            continue;
        }
        status = "unknown command \"" + line + "\" (h for help)";
    }
    Log::SetListener(nullptr);
    std::cout << "\nBye.\n";
    return 0;
}

}  // namespace app
