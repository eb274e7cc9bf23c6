#pragma once
// One logger for the whole program. Every line also goes to an in-memory
// sink that tests and the scripted runner read instead of stdout.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog {
class logger;
}

namespace engine {

enum class LogLevel { Trace = 0, Debug = 1, Info = 2, Warn = 3, Error = 4 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Trace(std::string_view text) { Write(LogLevel::Trace, text); }
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warn(std::string_view text) { Write(LogLevel::Warn, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Lines kept in memory, oldest first (a bounded window of the latest).
    static const std::vector<LogLine>& Lines();
    static void ClearLines();
    static bool Contains(std::string_view part);
    static size_t Count(std::string_view part);

    // Console output: off by default (tests and the runner read the sink).
    static void SetConsole(bool on);
    static void SetLevel(LogLevel level);
    // Called for every line as it is written (the runner's transcript).
    static void SetListener(std::function<void(const LogLine&)> listener);

    static std::shared_ptr<spdlog::logger> Logger();
};

const char* LogLevelName(LogLevel level);

}  // namespace engine
