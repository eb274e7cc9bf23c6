#include "app/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/Pointer.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveStore.h"

namespace app {

using namespace engine;

namespace {

bool ParseFloat(const std::string& s, float& out) {
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool ParseDouble(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool ParseInt(const std::string& s, long long& out) {
    try {
        size_t used = 0;
        out = std::stoll(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

}  // namespace

std::vector<std::string> SplitWords(const std::string& line, std::string& error) {
    std::vector<std::string> words;
    std::string cur;
    bool inQuote = false, have = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inQuote) {
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                cur += line[++i];
            } else if (c == '"') {
                inQuote = false;
            } else {
                cur += c;
            }
        } else if (c == '"') {
            inQuote = true;
            have = true;
        } else if (c == ' ' || c == '\t') {
            if (have) words.push_back(cur);
            cur.clear();
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    if (inQuote) error = "a quote is not closed";
    if (have) words.push_back(cur);
    return words;
}

std::optional<std::vector<std::string>> ScriptRunner::ReadScript(const std::string& file, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = "station run: cannot read the script " + file + ": it is a folder";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "station run: cannot read the script " + file;
        return std::nullopt;
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

int ScriptRunner::RunFile(const std::string& file) {
    std::string error;
    auto lines = ReadScript(file, error);
    if (!lines) {
        mOut << error << "\n";
        return 2;
    }
    return RunLines(*lines, file);
}

int ScriptRunner::RunLines(const std::vector<std::string>& lines, const std::string& source) {
    mSource = source;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        size_t b = line.find_first_not_of(" \t");
        if (b == std::string::npos || line[b] == '#') continue;
        line = line.substr(b);
        mOut << "> " << line << "\n";
        mOut.flush();
        if (!Execute(line, static_cast<int>(i + 1))) {
            mOut << source << ":" << (i + 1) << ": failed\n";
            return 1;
        }
    }
    mOut << "script passed\n";
    return 0;
}

bool ScriptRunner::Fail(const std::string& why) {
    mOut << "FAILED: " << why << "\n";
    return false;
}

bool ScriptRunner::RequireRunning(const char* what) {
    if (mGame.Running()) return true;
    return Fail(std::string(what) + ": the game is not running (it has quit)");
}

void ScriptRunner::Frames(int n) {
    for (int i = 0; i < n && mGame.Running(); ++i) mGame.Frame(kFrame);
}

bool ScriptRunner::Execute(const std::string& line, int) {
    std::string err;
    auto w = SplitWords(line, err);
    if (!err.empty()) return Fail(err);
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    auto args = [&](size_t n, const char* usage) {
        if (w.size() != n + 1) {
            Fail(std::string("usage: ") + usage);
            return false;
        }
        return true;
    };

    if (cmd == "wait") {
        float s;
        if (!args(1, "wait SECONDS") || !ParseFloat(w[1], s) || s < 0 || s > kMaxWaitSeconds)
            return Fail("wait takes seconds from 0 to " + std::to_string(static_cast<int>(kMaxWaitSeconds)) +
                        " (use clock +S for longer absences)");
        if (!RequireRunning("wait")) return false;
        Frames(static_cast<int>(std::lround(s * 60.0f)));
        return true;
    }
    if (cmd == "frames") {
        long long n;
        if (!args(1, "frames N") || !ParseInt(w[1], n) || n < 0 || n > kMaxFrames)
            return Fail("frames takes a count from 0 to " + std::to_string(kMaxFrames));
        if (!RequireRunning("frames")) return false;
        Frames(static_cast<int>(n));
        return true;
    }
    if (cmd == "click") {
        if (!args(1, "click PATH") || !RequireRunning("click")) return false;
        if (!ClickPath(mGame, w[1], err)) return Fail("click " + w[1] + ": " + err);
        return true;
    }
    if (cmd == "touch") {
        if (!args(1, "touch PATH") || !RequireRunning("touch")) return false;
        if (!TouchPath(mGame, w[1], err)) return Fail("touch " + w[1] + ": " + err);
        return true;
    }
    if (cmd == "tap") {
        if (!args(1, "tap NAME") || !RequireRunning("tap")) return false;
        if (!TapObject(mGame, w[1], err)) return Fail("tap " + w[1] + ": " + err);
        return true;
    }
    if (cmd == "press" || cmd == "release") {
        float x, y;
        if (!args(2, "press|release X Y") || !ParseFloat(w[1], x) || !ParseFloat(w[2], y))
            return Fail(cmd + " takes two numbers");
        if (!RequireRunning(cmd.c_str())) return false;
        if (cmd == "press") PointerDown(x, y);
        else PointerUp(x, y);
        Frames(1);
        return true;
    }
    if (cmd == "drag") {
        float x1, y1, x2, y2, hold = 0;
        if ((w.size() != 5 && w.size() != 6) || !ParseFloat(w[1], x1) || !ParseFloat(w[2], y1) ||
            !ParseFloat(w[3], x2) || !ParseFloat(w[4], y2) ||
            (w.size() == 6 && (!ParseFloat(w[5], hold) || hold < 0 || hold > 60)))
            return Fail("usage: drag X1 Y1 X2 Y2 [SECONDS] (held at the end 0 to 60 s before the release)");
        if (!RequireRunning("drag")) return false;
        PointerDown(x1, y1);
        Frames(1);
        const int steps = 10;
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / steps;
            PointerMove(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
            Frames(1);
        }
        Frames(static_cast<int>(std::lround(hold * 60.0f)));
        PointerUp(x2, y2);
        Frames(1);
        return true;
    }
    if (cmd == "type") {
        if (!args(2, "type PATH \"TEXT\"") || !RequireRunning("type")) return false;
        if (!TypeInto(mGame, w[1], w[2], err)) return Fail("type " + w[1] + ": " + err);
        return true;
    }
    if (cmd == "pinch") {
        float x, y, from, to, s = 0.5f;
        if ((w.size() != 5 && w.size() != 6) || !ParseFloat(w[1], x) || !ParseFloat(w[2], y) ||
            !ParseFloat(w[3], from) || !ParseFloat(w[4], to) || from < 0 || to < 0 ||
            (w.size() == 6 && (!ParseFloat(w[5], s) || s <= 0 || s > 60)))
            return Fail("usage: pinch X Y FROM TO [SECONDS] (distances of at least 0 px, 0 to 60 s)");
        if (!RequireRunning("pinch")) return false;
        Pinch(mGame, x, y, from, to, std::max(1, static_cast<int>(std::lround(s * 60.0f))));
        return true;
    }
    if (cmd == "host") {
        if (w.size() != 3 && w.size() != 4) return Fail("usage: host OBJECT METHOD [ARG]");
        if (!RequireRunning("host")) return false;
        HostBridge::PostMessage(w[1], w[2], w.size() == 4 ? std::optional<std::string>(w[3]) : std::nullopt);
        Frames(1);
        return true;
    }
    if (cmd == "focus") {
        if (!args(1, "focus on|off") || (w[1] != "on" && w[1] != "off")) return Fail("usage: focus on|off");
        if (!RequireRunning("focus")) return false;
        mGame.SetFocus(w[1] == "on");
        Frames(1);
        return true;
    }
    if (cmd == "quit") {
        if (!args(0, "quit") || !RequireRunning("quit")) return false;
        mGame.Quit();
        return true;
    }
    if (cmd == "restart") {
        if (!args(0, "restart")) return false;
        if (!mGame.Restart()) return Fail("the game could not be launched again");
        return true;
    }
    if (cmd == "clock") {
        double s;
        if (!args(1, "clock +SECONDS") || w[1].empty() || w[1][0] != '+' || !ParseDouble(w[1].substr(1), s) || s < 0)
            return Fail("usage: clock +SECONDS");
        if (!Clock::IsManual()) return Fail("clock: the wall clock is the system's (use --start)");
        if (s > Clock::SecondsLeft())
            return Fail("clock " + w[1] + ": the wall clock would pass the end of its span, " + kClockSpan);
        Clock::Advance(s);
        return true;
    }
    if (cmd == "expect") {
        const bool savedWithText = w.size() == 4 && w[1] == "saved";
        const bool pref = w.size() == 4 && w[1] == "pref";
        if (w.size() != 3 && !savedWithText && !pref)
            return Fail(
                "usage: expect visible|hidden PATH, expect text \"T\", expect log \"T\", expect saved KEY [\"T\"], "
                "expect pref KEY \"T\"");
        const std::string& kind = w[1];
        const std::string& what = w[2];
        if (kind == "visible" || kind == "hidden") {
            GameObject* go = FindByPath(what);
            bool visible = go && go->activeInHierarchy();
            if (kind == "visible" && !visible)
                return Fail(what + (go ? " is hidden" : " does not exist"));
            if (kind == "hidden" && visible) return Fail(what + " is visible");
            mOut << "ok" << (kind == "hidden" && !go ? " (no such object)" : "") << "\n";
            return true;
        }
        if (kind == "text") {
            for (auto& t : VisibleTexts())
                if (t.find(what) != std::string::npos) {
                    mOut << "ok\n";
                    return true;
                }
            return Fail("no visible text contains \"" + what + "\"");
        }
        if (kind == "log") {
            const auto& lines = Log::Lines();
            for (size_t i = std::min(mGame.LaunchLogStart(), lines.size()); i < lines.size(); ++i)
                if (lines[i].text.find(what) != std::string::npos) {
                    mOut << "ok\n";
                    return true;
                }
            return Fail("no log line since the launch contains \"" + what + "\"");
        }
        if (pref) {
            auto v = Preferences::Current().GetValue(what);
            if (!v) return Fail("no preference \"" + what + "\" is stored");
            if (v->dump() != w[3]) return Fail("the preference \"" + what + "\" is " + v->dump() + ", not " + w[3]);
            mOut << "ok\n";
            return true;
        }
        if (kind == "saved") {
            std::optional<std::string> text;
            try {
                text = SaveStore::Current().LoadText(what);
            } catch (const std::exception& e) {
                return Fail(std::string("expect saved: ") + e.what());
            }
            if (!text) return Fail("the save store holds no record \"" + what + "\"");
            if (savedWithText && text->find(w[3]) == std::string::npos)
                return Fail("the record \"" + what + "\" does not contain \"" + w[3] + "\": " + *text);
            mOut << "ok\n";
            return true;
        }
        return Fail("unknown expectation \"" + kind + "\"");
    }
    if (cmd == "dump") {
        if (w.size() < 2) return Fail("usage: dump ui | dump save KEY | dump prefs KEY");
        if (w[1] == "ui") {
            mOut << DumpUi();
            return true;
        }
        if ((w[1] == "save" || w[1] == "prefs") && w.size() == 3) {
            if (w[1] == "save") {
                std::optional<Json> j;
                try {
                    j = SaveStore::Current().LoadJson(w[2]);
                } catch (const std::exception& e) {
                    return Fail(std::string("dump save: ") + e.what());
                }
                mOut << (j ? j->dump() : std::string("(none)")) << "\n";
            } else {
                auto v = Preferences::Current().GetValue(w[2]);
                mOut << (v ? v->dump() : std::string("(none)")) << "\n";
            }
            return true;
        }
        return Fail("usage: dump ui | dump save KEY | dump prefs KEY");
    }
    return Fail("unknown command \"" + cmd + "\"");
}

}  // namespace app
