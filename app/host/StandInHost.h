#pragma once
// The phone host as the program plays it on a desktop: it records every call
// the game makes and answers from a small rule table, posting messages back
// through the bridge as a real host would. The default table ships in
// host/rules.json of the install folder (see data/host/README.md).
//
// "First run": the host keeps a state file, host.json, in the writable folder
// and counts logins there. A run that starts with no login recorded is a first
// run, so the run of the first login ever is the first run; rules marked
// first-run-only answer only then.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/HostBridge.h"

namespace app {

class StandInHost : public engine::IHost {
public:
    struct Call {
        std::string className;
        std::string method;
        std::vector<engine::Json> args;
    };

    // A call of a method of the proxy of an interface that the game handed
    // to the host (the latest one handed over wins).
    struct ProxyCall {
        std::string interfaceName;
        std::string method;
        std::vector<engine::Json> args;
    };

    struct Rule {
        std::string method;
        std::optional<std::string> className;  // any class when unset
        bool firstRunOnly = false;
        std::vector<engine::HostMessage> posts;
        // The answer reaches the game this many frames after the next one.
        int32_t frames = 0;
        // After the posts, in order.
        std::vector<ProxyCall> proxyCalls;
    };

    // The method whose calls count as logins for the first-run state.
    static constexpr const char* kLoginMethod = "login";
    static constexpr const char* kStateFile = "host.json";
    static constexpr const char* kDefaultRulesFile = "host/rules.json";  // in the install folder

    // Reads the state file of `writableDir` (created on the first login).
    explicit StandInHost(std::filesystem::path writableDir);

    // Replaces the table from a JSON file. On a bad file the error (naming the
    // file and the entry) is logged, the table stays as it was, and false is returned.
    bool LoadRules(const std::filesystem::path& file);
    // The table of a file; none, with `error` naming the file and the entry.
    static std::optional<std::vector<Rule>> ReadRules(const std::filesystem::path& file, std::string& error);
    void SetRules(std::vector<Rule> rules);
    std::vector<Rule> Rules() const;
    // Reads a table; throws std::runtime_error naming `context` and the entry.
    static std::vector<Rule> ParseRules(const engine::Json& data, const std::string& context);

    engine::Json CallStatic(const std::string& className, const std::string& method,
                            const std::vector<engine::Json>& args) override;

    // Every call so far, oldest first.
    std::vector<Call> Calls() const;
    void ClearCalls();

    // Whether first-run-only rules answer in this run.
    bool IsFirstRun() const;

    // Once a frame, before the bridge delivers: sends the answers that are due.
    void Frame();

private:
    struct Pending {
        int32_t framesLeft = 0;
        Rule copy;  // the table may be replaced meanwhile
    };
    void RecordLogin();
    // Sends a rule's answer now.
    void Answer(const Rule& rule);

    std::filesystem::path mStatePath;
    mutable std::mutex mMutex;
    std::vector<Rule> mRules;
    std::vector<Call> mCalls;
    std::vector<Pending> mPending;
    std::map<std::string, int64_t> mProxies;  // interface -> the latest proxy id handed over
    int64_t mLogins = 0;         // as recorded in the state file
    bool mStateUnreadable = false;
    bool mFirstRun = true;       // no login was recorded before this run
};

}  // namespace app
