/*
 * Filters log lines by level, keeps the newest in memory and forwards each kept line to an
 * optional console sink and listener. Settings, lines and the spdlog logger share one State, and
 * the level helpers all end in Write, which stores a line before showing it.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <deque>
#include <mutex>

namespace engine {
namespace {

constexpr size_t kMaxLines = 200000;

struct State {
    std::vector<LogLine> lines;
    std::function<void(const LogLine&)> listener;
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::sink> console;
    LogLevel level = LogLevel::Trace;
};

State& S() {
    // Built on the first call, so logging also works from another file's static initialisers.
    static State s;
    return s;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Trace: return spdlog::level::trace;
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warn: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Trace: return "trace";
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warn: return "warn";
        case LogLevel::Error: return "error";
    }
    return "info";
}

std::shared_ptr<spdlog::logger> Log::Logger() {
    State& s = S();
    if (!s.logger) {
        s.logger = std::make_shared<spdlog::logger>("station");
        // Lets everything through, which leaves State::level as the filter Write applies.
        s.logger->set_level(spdlog::level::trace);
        s.logger->set_pattern("[%l] %v");
    }
    return s.logger;
}

void Log::Write(LogLevel level, std::string_view text) {
    State& s = S();
    if (level < s.level) return;
    LogLine line{level, std::string(text)};
    // Dropping half at once spreads the cost of shifting the vector: at 200000 lines the oldest
    // 100000 go, and the next erase is 100000 writes away.
    if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
    s.lines.push_back(line);
    // Passed as an argument, so braces in the text are not read as a format.
    if (s.console) Logger()->log(ToSpd(level), "{}", text);
    // The listener gets the local copy, which stays valid if it clears or adds lines.
    if (s.listener) s.listener(line);
}

const std::vector<LogLine>& Log::Lines() { return S().lines; }
void Log::ClearLines() { S().lines.clear(); }

bool Log::Contains(std::string_view part) {
    for (const auto& l : S().lines)
        if (l.text.find(part) != std::string::npos) return true;
    return false;
}

size_t Log::Count(std::string_view part) {
    size_t n = 0;
    // Counts lines, not occurrences: a line holding the part twice adds one.
    for (const auto& l : S().lines)
        if (l.text.find(part) != std::string::npos) ++n;
    return n;
}

void Log::SetConsole(bool on) {
    State& s = S();
    auto logger = Logger();
    // Both branches check the present state, so repeating a call never adds a second sink.
    if (on && !s.console) {
        s.console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        logger->sinks().push_back(s.console);
    } else if (!on && s.console) {
        auto& sinks = logger->sinks();
        std::erase(sinks, s.console);
        s.console.reset();
    }
}

void Log::SetLevel(LogLevel level) { S().level = level; }
void Log::SetListener(std::function<void(const LogLine&)> listener) { S().listener = std::move(listener); }

}  // namespace engine
