// The whole process, as a player starts it: the built `station` program on a
// new save folder, headless and offline, logs in, reaches the station's
// set-up and quits. Wall time and the child's peak resident set come from
// the child itself (wait4), so loading the program and its libraries counts.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kScript =
    "wait 7\n"
    "click UIManager/NormalLayer/SplashLayer/LoginBt\n"
    "wait 2\n"
    "expect log \"SplashLayer: CollectoToolMgr.Init\"\n"
    "quit\n";

struct Child {
    int status = 0;
    double seconds = 0;
    long peakKb = 0;
    std::string error;
};

// The built program, or another build of it named by STATION_BENCH_PROGRAM
// (to measure an older build in the same sitting).
std::string Program() {
    const char* other = std::getenv("STATION_BENCH_PROGRAM");
    return other && *other ? other : STATION_PROGRAM;
}

// Runs `station --offline --save SAVE run --script SCRIPT` with its output
// in `log`.
Child RunStation(const fs::path& save, const fs::path& script, const fs::path& log) {
    Child c;
    std::vector<std::string> args = {Program(), "--offline", "--save", save.string(), "run", "--script",
                                     script.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        c.error = "cannot start " + args[0] + ": " + std::strerror(rc);
        return c;
    }
    rusage u{};
    if (::wait4(pid, &c.status, 0, &u) != pid) {
        c.error = "lost the station process";
        return c;
    }
    c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    c.peakKb = u.ru_maxrss;
    if (!WIFEXITED(c.status) || WEXITSTATUS(c.status) != 0)
        c.error = "station failed (" +
                  (WIFEXITED(c.status) ? "exit code " + std::to_string(WEXITSTATUS(c.status))
                                       : "signal " + std::to_string(WTERMSIG(c.status))) +
                  "); its output is in " + log.string();
    return c;
}

void BM_LaunchProcess(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("station-bench-process-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "launch.station", save = dir / "save", log = dir / "station.log";
    std::ofstream(script) << kScript;
    double wall = 0;
    long peak = 0;
    bool failed = false;
    for (auto _ : state) {
        fs::remove_all(save);
        Child c = RunStation(save, script, log);
        if (!c.error.empty()) {
            state.SkipWithError(c.error.c_str());
            failed = true;
            break;
        }
        state.SetIterationTime(c.seconds);
        wall += c.seconds;
        peak = std::max(peak, c.peakKb);
    }
    if (!failed) fs::remove_all(dir);
    if (state.iterations() > 0) state.counters["wall_ms"] = wall * 1000.0 / static_cast<double>(state.iterations());
    state.counters["peak_rss_kb"] = static_cast<double>(peak);
}
BENCHMARK(BM_LaunchProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
