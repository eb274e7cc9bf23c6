#include "app/Terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "app/LevelView.h"
#include "app/Pointer.h"
#include "app/ScriptRunner.h"
#include "app/TerminalView.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

namespace app {

using namespace engine;

namespace {

constexpr const char* kHelp =
    "  N          press button N        t NAME   tap a structure (by its listed name)\n"
    "  go DIR [S] hold the stick towards DIR (up down left right, or up-left ...) S seconds (default 1)\n"
    "  n / p      next / previous page of the long lists\n"
    "  all        print the whole screen once, unfolded\n"
    "  speed X    time runs X times      w S      let S seconds pass at once\n"
    "  r          redraw                 h        this help\n"
    "  q          quit the game (Ctrl-C too): everything is stored\n";

// The short notices that fade by themselves: kept on screen until the next command.
constexpr const char* kTipDialog = "NoticeDlg";
constexpr size_t kTipsKept = 3;

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Rows and columns of the terminal on standard output; none for a pipe.
void TerminalSize(int& rows, int& columns) {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0) {
        rows = ws.ws_row;
        columns = ws.ws_col > 0 ? ws.ws_col : 80;
        return;
    }
    rows = 0;
    columns = 80;
}

// Standard input read as it comes, without blocking the game's frames: whole
// lines are handed out one by one, however many one read brought.
class LineReader {
public:
    // Waits up to `ms` for input; true with a line in `line`.
    bool Next(std::string& line, int ms) {
        if (TakeLine(line)) return true;
        if (mEnded) return false;
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return false;
        char buf[4096];
        const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
        if (n < 0) return false;  // a signal: the loop looks at the game first
        if (n == 0) {
            mEnded = true;
            if (!mBuffer.empty()) {
                line.swap(mBuffer);
                mBuffer.clear();
                return true;
            }
            return false;
        }
        mBuffer.append(buf, static_cast<size_t>(n));
        return TakeLine(line);
    }
    // The input is at its end and every line has been handed out.
    bool Ended() const { return mEnded && mBuffer.empty(); }

private:
    bool TakeLine(std::string& line) {
        const size_t nl = mBuffer.find('\n');
        if (nl == std::string::npos) return false;
        line = mBuffer.substr(0, nl);
        mBuffer.erase(0, nl + 1);
        return true;
    }
    std::string mBuffer;
    bool mEnded = false;
};

// Rows of the level's map: fewer on a short terminal, where the HUD and the list come first.
size_t LevelMapRows(int rows) { return rows <= 0 ? 11 : rows < 30 ? 7 : rows < 40 ? 11 : 15; }

bool StickDirection(const std::string& word, float& dx, float& dy) {
    dx = dy = 0;
    std::string rest = word;
    while (!rest.empty()) {
        const size_t dash = rest.find('-');
        const std::string part = rest.substr(0, dash);
        if (part == "up") dy += 1;
        else if (part == "down") dy -= 1;
        else if (part == "left") dx -= 1;
        else if (part == "right") dx += 1;
        else return false;
        rest = dash == std::string::npos ? std::string() : rest.substr(dash + 1);
    }
    return dx != 0 || dy != 0;
}

}  // namespace

int Terminal::Run() {
    QuitOnSignals();
    int rows = 0, columns = 80;
    TerminalSize(rows, columns);
    const bool tty = isatty(STDOUT_FILENO) == 1;
    TerminalView view(tty, tty ? rows : 0, columns);
    // The player's log: what went wrong or wants attention, not the game's own chatter.
    Log::SetListener([&view](const LogLine& l) {
        if (l.level < LogLevel::Warn) return;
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
    std::vector<std::string> tips;
    std::string lastTip;
    std::vector<StructureEntry> shownStructures;
    bool command = true;
    bool started = false;
    bool unfold = false;  // `all`: the next draw's answer is the whole screen
    LineReader input;
    while (mGame.Running()) {
        auto now = Steady::now();
        owed += std::chrono::duration<double>(now - last).count() * mSpeed;
        last = now;
        int frames = 0;
        while (owed >= ScriptRunner::kFrame && frames < 240 && mGame.Running()) {
            mGame.Frame(ScriptRunner::kFrame);
            owed -= ScriptRunner::kFrame;
            ++frames;
        }
        if (owed > 1.0) owed = 0;  // too slow to keep up: let time slip
        if (!mGame.Running()) break;
        // Before its first frame the scene shows what its first frame hides (the splash's covers).
        started = started || frames > 0;

        // The game changes its screen many times a second: show it at most
        // every 400 ms unless a command asks for an answer.
        if (started && (command || now - lastDraw > std::chrono::milliseconds(400))) {
            TerminalFrame frame;
            frame.dialogs = ScreenDialogs();
            for (const auto& d : frame.dialogs) {
                if (d.name != kTipDialog) continue;
                std::string tip;
                for (const auto& t : d.texts) tip += (tip.empty() ? "" : " ") + Text::StripRichText(t);
                if (!tip.empty() && tip != lastTip) {
                    tips.push_back(tip);
                    if (tips.size() > kTipsKept) tips.erase(tips.begin());
                }
                lastTip = tip;
            }
            frame.tips = tips;
            for (const auto& d : frame.dialogs)
                for (const auto& l : d.lines)
                    for (const auto& sprite : l.sprites)
                        if (!frame.spriteNames.count(sprite)) frame.spriteNames[sprite] = GoodsNameOfSprite(sprite);
            auto structures = TappableStructures();
            if (const LevelScene level = ReadLevelScene(); level.running) {
                // In a level every touch goes to the stick: its objects are
                // steered to (the level view shows them), and its ground
                // (the navigation scene's floor) is nothing to tap.
                structures.clear();
                frame.level = LevelLines(level, static_cast<size_t>(columns), LevelMapRows(tty ? rows : 0));
            }
            frame.finger = FingerTarget();
            for (const auto& s : structures) {
                frame.taps.push_back(s.name);
                if (frame.finger && frame.fingerStructure.empty() &&
                    (IsWithin(s.object.get(), frame.finger) || IsWithin(frame.finger, s.object.get())))
                    frame.fingerStructure = s.name;
            }
            if (unfold) {
                // Numbered as the screen is, so a number read off either presses the same.
                std::vector<engine::UiButtonEntry> numbered;
                status.clear();
                for (const auto& l : view.Compose(frame, 0, numbered)) status += l + '\n';
                unfold = false;
            }
            frame.status = status;
            std::ostringstream prompt;
            prompt << "(speed " << mSpeed << ", h for help) > ";
            frame.prompt = prompt.str();
            if (tty) {
                TerminalSize(rows, columns);
                view.SetSize(rows, columns);
            }
            std::string out = view.Draw(frame, command);
            if (!out.empty()) {
                std::cout << out << std::flush;
                lastDraw = now;
                shownStructures = std::move(structures);
            }
            command = false;
        }

        std::string line;
        if (!input.Next(line, 16)) {
            if (input.Ended()) {
                mGame.Quit();
                break;
            }
            continue;
        }
        line = Trim(line);
        command = true;
        status.clear();
        tips.clear();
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
        if (line == "n" || line == "p") {
            if (!(line == "n" ? view.NextPage() : view.PreviousPage()))
                status = line == "n" ? "this is the last page" : "this is the first page";
            continue;
        }
        if (line == "all") {
            unfold = true;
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
        if (line.rfind("go ", 0) == 0) {
            std::istringstream words(line.substr(3));
            std::string dir, extra;
            double seconds = 1;
            float dx, dy;
            words >> dir;
            if (!(words >> seconds)) seconds = words.eof() ? 1 : -1;
            if (!StickDirection(dir, dx, dy) || seconds <= 0 || seconds > 60 || (words >> extra))
                status = "go takes a direction (up, down, left, right, or two joined: up-left) and 0 to 60 seconds";
            else if (!HoldStick(mGame, dx, dy, static_cast<float>(seconds), err))
                status = "go: " + err;
            continue;
        }
        if (line.rfind("t ", 0) == 0) {
            const std::string name = Trim(line.substr(2));
            GameObject* target = nullptr;
            for (const auto& s : shownStructures)
                if (s.name == name) target = s.object.get();
            const bool ok = target ? TapObject(mGame, target, err) : TapObject(mGame, name, err);
            if (!ok) status = "tap " + name + ": " + err;
            continue;
        }
        bool number = line.find_first_not_of("0123456789") == std::string::npos && line.size() < 9;
        if (number) {
            const auto* b = view.Button(std::stoi(line));
            if (!b) status = "there is no button " + line;
            else if (!b->object) status = "button " + line + " (" + b->label + ") is no longer on the screen";
            else if (!DragIntoView(mGame, b->object.get(), err) || !ClickObject(mGame, b->object.get(), err))
                status = "button " + line + ": " + err;
            continue;
        }
        status = "unknown command \"" + line + "\" (h for help)";
    }
    Log::SetListener(nullptr);
    std::cout << "\nBye.\n";
    return 0;
}

}  // namespace app
