/*
 * Plays a script of one command a line against the game and reports to a stream and through an
 * exit code. RunFile has ReadScript pass the whole file through Parse first, then RunLines hands
 * the lines one by one to Execute, which parses again and acts through the pointer functions, the
 * game, the clock and the stores. While lines run, watchers on both stores put unsound values into
 * mStoreFaults, and RunLines looks there after each line, so a bad store is reported at the line
 * during which it was seen. The first failed line ends the run. The result is 0 for a pass, 1 for
 * a failed line, 2 for a script that was refused, and 128 plus the signal when a signal made the
 * game quit.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <csignal>
#include <cmath>
#include <filesystem>
#include <optional>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

#include "app/GuideFollower.h"
#include "app/Pointer.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveStore.h"
#include "game/core/AutoSave.h"
#include "game/core/PreferenceDomains.h"

namespace app {

using namespace engine;

namespace {

// The whole word has to be a number: for "1.5s" stof uses 3 of 4 characters, so it is refused.
// "nan" and "inf" are read by stof and need the finite test. An empty word or one out of range
// throws, which counts as false. `out` may have changed even when the result is false.
bool ParseFloat(const std::string& s, float& out) {
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// For spans of seconds that a float cannot hold exactly: 16777217 would become 16777216.
bool ParseDouble(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// A fraction is refused rather than cut: for "2.5" stoll stops after the "2" and the length test
// fails.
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

// Sets `error` when a quote stays open but never clears it, so the caller must pass an empty
// string. The words read so far are returned even then.
std::vector<std::string> SplitWords(const std::string& line, std::string& error) {
    std::vector<std::string> words;
    std::string cur;
    // `have` tells an empty quoted word from no word at all: type PATH "" gives three words, the
    // last one empty.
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
            // A quote may open in the middle of a word and does not start a new one: a"b c"d is
            // the single word ab cd.
            inQuote = true;
            have = true;
        } else if (c == ' ' || c == '\t') {
            // In a run of blanks the first one ends the word and clears `have`, so the following
            // ones add nothing.
            if (have) words.push_back(cur);
            cur.clear();
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    if (inQuote) error = "a quote is not closed";
    // The last word has no blank after it to end it.
    if (have) words.push_back(cur);
    return words;
}

// Returns the lines with blanks and comments kept in place, so that an index plus one stays the
// line number in the file.
std::optional<std::vector<std::string>> ScriptRunner::ReadScript(const std::string& file, std::string& error) {
    std::error_code ec;
    // On Linux a folder can be opened as a stream and gives no lines, so it would pass as an empty
    // script.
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
    std::string errors;
    while (std::getline(in, line)) {
        // getline removes the line feed only. A script with CRLF ends would carry the carriage
        // return into the last word of a line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        // Every line is checked before the game runs: a typo near the end
        // must not cost a run and a stored save.
        std::string why;
        // The line has already been added, so size() is its number counted from 1.
        if (!Parse(line, why))
            errors += (errors.empty() ? "" : "\n") + file + ":" + std::to_string(lines.size()) + ": " + why;
    }
    if (!errors.empty()) {
        error = errors + "\nstation run: the script was not run";
        return std::nullopt;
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

// Checks a value as it is stored by running the mend of its domain on it: a note from the mend
// means that a load would change the value. The domain table sits behind a shared pointer because
// the callback outlives this method.
void ScriptRunner::WatchStores() {
    auto domains = std::make_shared<std::map<std::string, game::AutoSave::Domains>>(game::AutoSave::AllDomains());
    SaveStore::Watch([this, domains](SaveStore& store, const std::string& key, const Json& value) {
        auto it = domains->find(key);
        // A key without a domain has no mend to try, so it is let through.
        if (it == domains->end()) return;
        // A record's own checks may look at the others as the store holds them.
        auto saved = game::ImportContext::records;
        game::ImportContext::records = [&store](const std::string& other) {
            return store.LoadJson(other).value_or(Json());
        };
        // The mend works on its argument, so it gets a copy and the value being stored stays
        // untouched.
        Json copy = value;
        std::vector<std::string> notes;
        try {
            notes = it->second.mend(copy);
        } catch (const std::exception& e) {
            // A record the mend cannot even read counts as a fault like any other. The exception
            // must not escape into the game code that is storing.
            notes.push_back(std::string("it cannot be read back: ") + e.what());
        }
        // Reached after an exception as well, since the catch above ends it. Leaving the lambda in
        // place would keep a reference to `store` beyond this call.
        game::ImportContext::records = std::move(saved);
        for (const auto& note : notes)
            mStoreFaults.push_back(store.FileName() + ": key \"" + key + "\": " + note);
    });
    // Uses the same PreferenceErrors check that a save import applies.
    PrefsStore::Watch([this](const std::string& key, const Json& value) {
        for (auto& line : game::PreferenceErrors(key, value)) mStoreFaults.push_back(std::move(line));
    });
}

// `source` is just the name put before line numbers. Lines passed in directly have not been
// checked ahead, so a typo among them fails when its turn comes.
int ScriptRunner::RunLines(const std::vector<std::string>& lines, const std::string& source) {
    mSource = source;
    // The game never stores a value that its next launch would have to mend.
    WatchStores();
    // The watchers capture this runner, so they have to be taken off on each way out, the early
    // returns included.
    struct Unwatch {
        ~Unwatch() {
            SaveStore::Watch(nullptr);
            PrefsStore::Watch(nullptr);
        }
    } unwatch;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        size_t b = line.find_first_not_of(" \t");
        if (b == std::string::npos || line[b] == '#') continue;
        line = line.substr(b);
        mOut << "> " << line << "\n";
        // Flushed before the command runs, so the output still shows which line was at work if the
        // process ends inside it.
        mOut.flush();
        const bool done = Execute(line, static_cast<int>(i + 1));
        // A signal quits the way `quit` does, stores everything, and ends the script.
        if (const int sig = mGame.QuitSignal()) {
            mOut << source << ":" << (i + 1) << ": stopped, the game quit on a signal\n";
            // The shell's convention for a process ended by a signal: SIGINT (2) gives 130,
            // SIGTERM (15) gives 143.
            return 128 + sig;
        }
        // A line that failed has already printed its reason, so store faults are spelled out only
        // for one that otherwise passed. The test below ends the run in both cases.
        if (done && !mStoreFaults.empty()) {
            Fail("the game stored a value its next launch would mend: " + mStoreFaults.front());
            if (mStoreFaults.size() > 1) mOut << "  (and " << mStoreFaults.size() - 1 << " more)\n";
        }
        if (!done || !mStoreFaults.empty()) {
            mOut << source << ":" << (i + 1) << ": failed\n";
            return 1;
        }
    }
    mOut << "script passed\n";
    return 0;
}

// Returns false so that a command can report and fail in one statement.
bool ScriptRunner::Fail(const std::string& why) {
    mOut << "FAILED: " << why << "\n";
    return false;
}

bool ScriptRunner::RequireRunning(const char* what) {
    if (mGame.Running()) return true;
    return Fail(std::string(what) + ": the game is not running (it has quit)");
}

// Stops early, without an error, when the game quits along the way. The next command that needs a
// running game reports it.
void ScriptRunner::Frames(int n) {
    for (int i = 0; i < n && mGame.Running(); ++i) mGame.Frame(kFrame);
}

// Looks at the text alone, never at the game, which is why ReadScript can call it before anything
// runs. `error` must be empty on entry, as it is tested after SplitWords. A blank line or comment
// gives a command without words, which Execute takes as done.
std::optional<ScriptRunner::Command> ScriptRunner::Parse(const std::string& line, std::string& error) {
    Command c;
    const size_t b = line.find_first_not_of(" \t");
    if (b == std::string::npos || line[b] == '#') return c;
    c.words = SplitWords(line, error);
    if (!error.empty()) return std::nullopt;
    const auto& w = c.words;
    if (w.empty()) return c;
    const std::string& cmd = w[0];
    auto fail = [&](std::string why) -> std::optional<Command> {
        error = std::move(why);
        return std::nullopt;
    };
    // Reads w[i] as a number into c.numbers.
    auto number = [&](size_t i) {
        float f;
        if (i >= w.size() || !ParseFloat(w[i], f)) return false;
        // Numbers are stored in the order read, not by word position: w[1] normally lands in
        // numbers[0].
        c.numbers.push_back(f);
        return true;
    };

    if (cmd == "wait") {
        // The order of the tests matters: numbers[0] exists only once number(1) has succeeded. The
        // limits in the other commands lean on the same short circuit.
        if (w.size() != 2 || !number(1) || c.numbers[0] < 0 || c.numbers[0] > kMaxWaitSeconds)
            return fail("wait takes seconds from 0 to " + std::to_string(static_cast<int>(kMaxWaitSeconds)) +
                        " (use clock +S for longer absences)");
        return c;
    }
    if (cmd == "frames") {
        long long n;
        if (w.size() != 2 || !ParseInt(w[1], n) || n < 0 || n > kMaxFrames)
            return fail("frames takes a count from 0 to " + std::to_string(kMaxFrames));
        c.numbers.push_back(static_cast<double>(n));
        return c;
    }
    if (cmd == "click" || cmd == "touch" || cmd == "tap") {
        // Whether the object exists cannot be known yet, as that depends on the state of the game
        // when the line runs.
        if (w.size() != 2) return fail("usage: " + cmd + (cmd == "tap" ? " NAME" : " PATH"));
        return c;
    }
    if (cmd == "press" || cmd == "release") {
        if (w.size() != 3 || !number(1) || !number(2)) return fail("usage: press|release X Y (two numbers)");
        return c;
    }
    if (cmd == "drag") {
        if ((w.size() != 5 && w.size() != 6) || !number(1) || !number(2) || !number(3) || !number(4) ||
            (w.size() == 6 && (!number(5) || c.numbers[4] < 0 || c.numbers[4] > 60)))
            return fail("usage: drag X1 Y1 X2 Y2 [SECONDS] (held at the end 0 to 60 s before the release)");
        // Filled in so that Execute can read the fifth number without asking whether it was given.
        if (w.size() == 5) c.numbers.push_back(0);
        return c;
    }
    if (cmd == "type") {
        if (w.size() != 3) return fail("usage: type PATH \"TEXT\"");
        return c;
    }
    if (cmd == "pinch") {
        if ((w.size() != 5 && w.size() != 6) || !number(1) || !number(2) || !number(3) || !number(4) ||
            c.numbers[2] < 0 || c.numbers[3] < 0 ||
            (w.size() == 6 && (!number(5) || c.numbers[4] <= 0 || c.numbers[4] > 60)))
            return fail("usage: pinch X Y FROM TO [SECONDS] (distances of at least 0 px, 0 to 60 s)");
        // Half a second, which Execute turns into 30 frames. Unlike the hold of a drag, a given
        // time must be above 0.
        if (w.size() == 5) c.numbers.push_back(0.5);
        return c;
    }
    if (cmd == "host") {
        if (w.size() != 3 && w.size() != 4) return fail("usage: host OBJECT METHOD [ARG]");
        return c;
    }
    if (cmd == "focus") {
        if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return fail("usage: focus on|off");
        return c;
    }
    if (cmd == "quit" || cmd == "restart" || cmd == "kill") {
        if (w.size() != 1) return fail("usage: " + cmd);
        return c;
    }
    if (cmd == "follow") {
        // follow guide [until "LOG TEXT" | at MAIN SUB | done MAIN] [max SECONDS]
        const char* usage =
            "usage: follow guide [until \"LOG TEXT\" | at MAIN SUB | done MAIN] [max SECONDS] (up to 3600 s)";
        if (w.size() < 2 || w[1] != "guide") return fail(usage);
        size_t i = 2;
        // Fixed slots here, not reading order: 0 and 1 hold MAIN and SUB of `at`, 2 the limit in
        // seconds (600 unless `max` is given), 3 the MAIN of `done`. -1 means not given, since 0
        // is a valid step.
        c.numbers = {-1, -1, 600, -1};
        // The text itself stays in w[3], where Execute picks it up. `until` without a text does
        // not match here and is refused below, where only `max` may follow.
        if (i < w.size() && w[i] == "until" && i + 1 < w.size()) {
            i += 2;
        } else if (i < w.size() && w[i] == "done") {
            long long m;
            if (i + 1 >= w.size() || !ParseInt(w[i + 1], m) || m < 0 || m > 12) return fail(usage);
            c.numbers[3] = static_cast<double>(m);
            i += 2;
        } else if (i < w.size() && w[i] == "at") {
            long long m, s;
            if (i + 2 >= w.size() || !ParseInt(w[i + 1], m) || !ParseInt(w[i + 2], s) || m < 0 || m > 12 || s < 0)
                return fail(usage);
            c.numbers[0] = static_cast<double>(m);
            c.numbers[1] = static_cast<double>(s);
            i += 3;
        }
        if (i < w.size()) {
            double sec;
            // `max` and its number must be the last two words. With "follow guide at 3 2 max 90"
            // there are 7 words and i is 5 here, so the test holds and the numbers become 3, 2,
            // 90, -1.
            if (w[i] != "max" || i + 2 != w.size() || !ParseDouble(w[i + 1], sec) || sec <= 0 ||
                sec > kMaxWaitSeconds)
                return fail(usage);
            c.numbers[2] = sec;
            i += 2;
        }
        if (i != w.size()) return fail(usage);
        return c;
    }
    if (cmd == "clock") {
        double sec;
        // The plus sign is required, and "+-5" is refused because its rest reads as -5, so the
        // clock cannot be turned back.
        if (w.size() != 2 || w[1].empty() || w[1][0] != '+' || !ParseDouble(w[1].substr(1), sec) || sec < 0)
            return fail("usage: clock +SECONDS");
        c.numbers.push_back(sec);
        return c;
    }
    if (cmd == "expect") {
        const bool savedWithText = w.size() == 4 && w[1] == "saved";
        const bool pref = w.size() == 4 && w[1] == "pref";
        // `pref` needs four words, `saved` takes three or four, and the other kinds take three.
        if ((w.size() != 3 || w[1] == "pref") && !savedWithText && !pref)
            return fail(
                "usage: expect visible|hidden PATH, expect text \"T\", expect log \"T\", expect nolog \"T\", "
                "expect saved KEY [\"T\"], expect pref KEY \"T\"");
        if (w[1] != "visible" && w[1] != "hidden" && w[1] != "text" && w[1] != "log" && w[1] != "nolog" &&
            w[1] != "saved" && w[1] != "pref")
            return fail("unknown expectation \"" + w[1] + "\" (visible, hidden, text, log, nolog, saved, pref)");
        return c;
    }
    if (cmd == "dump") {
        if (!((w.size() == 2 && w[1] == "ui") || (w.size() == 3 && (w[1] == "save" || w[1] == "prefs"))))
            return fail("usage: dump ui | dump save KEY | dump prefs KEY");
        return c;
    }
    return fail("unknown command \"" + cmd + "\"");
}

// Parsing again gives the commands below their words and numbers with the counts and ranges
// already checked, so they index without further tests. The reason for a failure is printed here,
// and the caller adds the line number.
bool ScriptRunner::Execute(const std::string& line, int) {
    std::string err;
    auto parsed = Parse(line, err);
    if (!parsed) return Fail(err);
    const auto& w = parsed->words;
    const auto& num = parsed->numbers;
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    auto f = [&](size_t i) { return static_cast<float>(num[i]); };

    if (cmd == "wait") {
        if (!RequireRunning("wait")) return false;
        // Seconds become frames at 60 a second, rounded to the nearest: 1.5 gives 90, while 0.005
        // gives 0 and runs none.
        Frames(static_cast<int>(std::lround(f(0) * 60.0f)));
        return true;
    }
    if (cmd == "frames") {
        if (!RequireRunning("frames")) return false;
        Frames(static_cast<int>(num[0]));
        return true;
    }
    if (cmd == "click") {
        if (!RequireRunning("click")) return false;
        if (!ClickPath(mGame, w[1], err)) return Fail("click " + w[1] + ": " + err);
        return true;
    }
    if (cmd == "touch") {
        if (!RequireRunning("touch")) return false;
        if (!TouchPath(mGame, w[1], err)) return Fail("touch " + w[1] + ": " + err);
        return true;
    }
    if (cmd == "tap") {
        if (!RequireRunning("tap")) return false;
        if (!TapObject(mGame, w[1], err)) return Fail("tap " + w[1] + ": " + err);
        return true;
    }
    if (cmd == "press" || cmd == "release") {
        if (!RequireRunning(cmd.c_str())) return false;
        if (cmd == "press") PointerDown(f(0), f(1));
        else PointerUp(f(0), f(1));
        // One frame lets the game take the event in. After a `press` the finger stays down through
        // the following lines until a `release`.
        Frames(1);
        return true;
    }
    if (cmd == "drag") {
        if (!RequireRunning("drag")) return false;
        Drag(mGame, {f(0), f(1)}, {f(2), f(3)}, static_cast<int>(std::lround(f(4) * 60.0f)));
        return true;
    }
    if (cmd == "type") {
        if (!RequireRunning("type")) return false;
        if (!TypeInto(mGame, w[1], w[2], err)) return Fail("type " + w[1] + ": " + err);
        return true;
    }
    if (cmd == "pinch") {
        if (!RequireRunning("pinch")) return false;
        // At least one frame, since a short time such as 0.005 s would round to 0.
        Pinch(mGame, f(0), f(1), f(2), f(3), std::max(1, static_cast<int>(std::lround(f(4) * 60.0f))));
        return true;
    }
    if (cmd == "host") {
        if (!RequireRunning("host")) return false;
        // An ARG left out is passed as no value, which differs from an empty one written as "".
        HostBridge::PostMessage(w[1], w[2], w.size() == 4 ? std::optional<std::string>(w[3]) : std::nullopt);
        Frames(1);
        return true;
    }
    if (cmd == "focus") {
        if (!RequireRunning("focus")) return false;
        mGame.SetFocus(w[1] == "on");
        Frames(1);
        return true;
    }
    if (cmd == "quit") {
        if (!RequireRunning("quit")) return false;
        // Later lines that need a running game will fail, but restart, clock, expect and dump do
        // not ask for one, so a script can still look at what was stored.
        mGame.Quit();
        return true;
    }
    if (cmd == "kill") {
        // The process ends at once, as a SIGKILL ends it: no quit hooks, no
        // store-all; what is kept is what the game stored before.
        if (!RequireRunning("kill")) return false;
        mOut << "killed\n";
        // SIGKILL leaves no chance to flush, and text still in the buffer would be lost.
        mOut.flush();
        std::raise(SIGKILL);
        return false;
    }
    if (cmd == "follow") {
        if (!RequireRunning("follow guide")) return false;
        FollowGoal goal;
        if (w.size() > 3 && w[2] == "until") goal.logText = w[3];
        // Tested against 0 because -1 marks a goal that was not given. `at 0 0` is a real one.
        if (num[0] >= 0) goal.step = std::make_pair(static_cast<int32_t>(num[0]), static_cast<int32_t>(num[1]));
        if (num[3] >= 0) goal.doneMain = static_cast<int32_t>(num[3]);
        goal.maxSeconds = static_cast<float>(num[2]);
        std::string report;
        const bool ok = FollowGuide(mGame, goal, report, err);
        // Printed before the result is tested, so a failed run shows its report too.
        mOut << report;
        if (!ok) return Fail("follow guide: " + err);
        mOut << "ok at " << CurrentGuideStep() << "\n";
        return true;
    }
    if (cmd == "restart") {
        // There is no test for a running game, so `restart` may follow `quit`.
        if (!mGame.Restart()) return Fail("the game could not be launched again");
        return true;
    }
    if (cmd == "clock") {
        const double s = num[0];
        if (!Clock::IsManual()) return Fail("clock: the wall clock is the system's (use --start)");
        // Tested before the clock moves, so a refused line leaves the time as it was.
        if (s > Clock::SecondsLeft())
            return Fail("clock " + w[1] + ": the wall clock would pass the end of its span, " + kClockSpan);
        // No frame runs here. The game's frames see the new time from the next line that steps
        // them.
        Clock::Advance(s);
        return true;
    }
    if (cmd == "expect") {
        const bool savedWithText = w.size() == 4 && w[1] == "saved";
        const std::string& kind = w[1];
        const std::string& what = w[2];
        if (kind == "visible" || kind == "hidden") {
            GameObject* go = FindByPath(what);
            bool visible = go && go->activeInHierarchy();
            if (kind == "visible" && !visible)
                return Fail(what + (go ? " is hidden" : " does not exist"));
            if (kind == "hidden" && visible) return Fail(what + " is visible");
            // A path that leads nowhere passes as hidden. The remark in the output helps to spot a
            // mistyped one.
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
        if (kind == "log" || kind == "nolog") {
            const auto& lines = Log::Lines();
            const LogLine* found = nullptr;
            // Starts at the current launch, so text logged before a `restart` does not count. The
            // min keeps the start within the log if it is shorter than that mark.
            for (size_t i = std::min(mGame.LaunchLogStart(), lines.size()); i < lines.size() && !found; ++i)
                if (lines[i].text.find(what) != std::string::npos) found = &lines[i];
            if (kind == "log" && !found) return Fail("no log line since the launch contains \"" + what + "\"");
            if (kind == "nolog" && found)
                return Fail("a log line since the launch contains \"" + what + "\": " + found->text);
            mOut << "ok\n";
            return true;
        }
        if (kind == "pref") {
            auto v = Preferences::Current().GetValue(what);
            if (!v) return Fail("no preference \"" + what + "\" is stored");
            // Compares the JSON text, so a string value carries its own quotes: the value abc is
            // expected as "\"abc\"", the number 5 as plain 5.
            if (v->dump() != w[3]) return Fail("the preference \"" + what + "\" is " + v->dump() + ", not " + w[3]);
            mOut << "ok\n";
            return true;
        }
        std::optional<std::string> text;
        try {
            text = SaveStore::Current().LoadText(what);
        } catch (const std::exception& e) {
            // A store that cannot be read fails this line instead of letting the exception end the
            // runner.
            return Fail(std::string("expect saved: ") + e.what());
        }
        if (!text) return Fail("the save store holds no record \"" + what + "\"");
        // Searches the stored text as it is, so spacing and field order count. Without a text, the
        // record's existence is enough.
        if (savedWithText && text->find(w[3]) == std::string::npos)
            return Fail("the record \"" + what + "\" does not contain \"" + w[3] + "\": " + *text);
        mOut << "ok\n";
        return true;
    }
    // dump
    if (w[1] == "ui") {
        mOut << DumpUi(true);
        return true;
    }
    if (w[1] == "save") {
        std::optional<Json> j;
        try {
            j = SaveStore::Current().LoadJson(w[2]);
        } catch (const std::exception& e) {
            return Fail(std::string("dump save: ") + e.what());
        }
        // A missing record prints (none) and the line still passes: dump shows things and expects
        // nothing.
        mOut << (j ? j->dump() : std::string("(none)")) << "\n";
    } else {
        // Parse let through just three kinds, so what is left here is `prefs`.
        auto v = Preferences::Current().GetValue(w[2]);
        mOut << (v ? v->dump() : std::string("(none)")) << "\n";
    }
    return true;
}

}  // namespace app
