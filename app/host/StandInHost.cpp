/*
 * Answers calls from the game by rules read from JSON. A call is recorded, its proxies are noted,
 * a login is counted, and then each matching rule is answered at once or queued for Frame to send
 * later. The rule table, the recorded calls, the queue and the proxies are shared under one mutex,
 * which the public methods take and the private helpers expect to be held already. The login count
 * is kept on disk, so the next run can tell whether it is the first.
 */
#include "app/host/StandInHost.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"

namespace app {
namespace fs = std::filesystem;
using engine::Json;
using engine::Log;

namespace {

// The place grows as parsing descends, so an error reads like "rules.json: rule 2, post 0: missing
// "method"".
[[noreturn]] void Bad(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// Refuses keys outside the list, so a misspelt optional key is an error and not a setting silently
// left at its default.
void OnlyKeys(const Json& obj, std::initializer_list<const char*> allowed, const std::string& where) {
    for (const auto& [key, value] : obj.items()) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (!known) Bad(where, "unknown key \"" + key + "\"");
    }
}

std::string NeedText(const Json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) Bad(where, std::string("missing \"") + key + "\"");
    if (!it->is_string() || it->get<std::string>().empty())
        Bad(where, std::string("\"") + key + "\" must be a non-empty string");
    return it->get<std::string>();
}

// An absent or null "arg" gives a message with no argument, while an empty string is kept as an
// argument of its own.
engine::HostMessage ParsePost(const Json& j, const std::string& where) {
    if (!j.is_object()) Bad(where, "must be an object");
    OnlyKeys(j, {"object", "method", "arg"}, where);
    engine::HostMessage m{NeedText(j, "object", where), NeedText(j, "method", where), std::nullopt};
    if (auto it = j.find("arg"); it != j.end() && !it->is_null()) {
        if (!it->is_string()) Bad(where, "\"arg\" must be a string");
        m.arg = it->get<std::string>();
    }
    return m;
}

// The arguments stay in list order. Lists and objects among them are refused, as is_structured is
// true for both.
StandInHost::ProxyCall ParseProxyCall(const Json& j, const std::string& where) {
    if (!j.is_object()) Bad(where, "must be an object");
    OnlyKeys(j, {"interface", "method", "args"}, where);
    StandInHost::ProxyCall call{NeedText(j, "interface", where), NeedText(j, "method", where), {}};
    if (auto it = j.find("args"); it != j.end()) {
        if (!it->is_array()) Bad(where, "\"args\" must be a list");
        for (const Json& a : *it) {
            if (a.is_structured()) Bad(where, "\"args\" holds strings, numbers, bools or null");
            call.args.push_back(a);
        }
    }
    return call;
}

// Only "method" is required; a key left out keeps the default of the Rule field. The first bad
// entry throws, so no half-read rule comes back.
StandInHost::Rule ParseRule(const Json& j, const std::string& where) {
    if (!j.is_object()) Bad(where, "must be an object");
    OnlyKeys(j, {"method", "class", "firstRunOnly", "post", "frames", "callProxy"}, where);
    StandInHost::Rule rule;
    rule.method = NeedText(j, "method", where);
    if (j.contains("class")) rule.className = NeedText(j, "class", where);
    if (auto it = j.find("firstRunOnly"); it != j.end()) {
        if (!it->is_boolean()) Bad(where, "\"firstRunOnly\" must be true or false");
        rule.firstRunOnly = it->get<bool>();
    }
    if (auto it = j.find("post"); it != j.end()) {
        if (!it->is_array()) Bad(where, "\"post\" must be a list");
        for (size_t i = 0; i < it->size(); ++i)
            rule.posts.push_back(ParsePost((*it)[i], where + ", post " + std::to_string(i)));
    }
    if (auto it = j.find("frames"); it != j.end()) {
        // The range is checked in 64 bits before the value is narrowed: 4294967296 is refused
        // here, where a plain int32_t read would turn it into 0. A number written as 5.0 is not an
        // integer to the parser and is refused too.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 100000)
            Bad(where, "\"frames\" must be a whole number from 0 to 100000");
        rule.frames = it->get<int32_t>();
    }
    if (auto it = j.find("callProxy"); it != j.end()) {
        if (!it->is_array()) Bad(where, "\"callProxy\" must be a list");
        for (size_t i = 0; i < it->size(); ++i)
            rule.proxyCalls.push_back(ParseProxyCall((*it)[i], where + ", callProxy " + std::to_string(i)));
    }
    return rule;
}

struct HostState {
    int64_t logins = 0;
    bool unreadable = false;
};

// A file that does not exist is the normal start and gives no logins. One that exists but cannot
// be parsed, or holds something like {"logins": -1}, also gives 0 but is flagged, so that
// RecordLogin moves it aside before writing.
HostState ReadState(const fs::path& path) {
    HostState state;
    std::error_code ec;
    if (!fs::exists(path, ec)) return state;
    std::ifstream in(path, std::ios::binary);
    // With exceptions switched off, bad JSON gives a discarded value, which fails the is_object
    // test below.
    const Json j = Json::parse(in, nullptr, false);
    if (j.is_object() && j.contains("logins") && j["logins"].is_number_integer() && j["logins"].get<int64_t>() >= 0) {
        state.logins = j["logins"].get<int64_t>();
    } else {
        Log::Error(path.string() + ": not a stand-in host state (expected {\"logins\": <count>}); counted as no login");
        state.unreadable = true;
    }
    return state;
}

}  // namespace

// mFirstRun is settled here and not touched again, so first-run-only rules go on answering after
// the first login of this run. A flagged state file counts as a first run as well.
StandInHost::StandInHost(fs::path writableDir) : mStatePath(std::move(writableDir) / kStateFile) {
    const HostState state = ReadState(mStatePath);
    mLogins = state.logins;
    mStateUnreadable = state.unreadable;
    mFirstRun = mLogins == 0;
}

std::vector<StandInHost::Rule> StandInHost::ParseRules(const Json& data, const std::string& context) {
    if (!data.is_object()) Bad(context, "expected an object with \"rules\"");
    OnlyKeys(data, {"rules"}, context);
    auto it = data.find("rules");
    if (it == data.end() || !it->is_array()) Bad(context, "\"rules\" must be a list");
    std::vector<Rule> rules;
    for (size_t i = 0; i < it->size(); ++i) rules.push_back(ParseRule((*it)[i], context + ": rule " + std::to_string(i)));
    return rules;
}

// Parser errors do not name the file, so it is put in front of them; errors from ParseRules
// already begin with it.
std::optional<std::vector<StandInHost::Rule>> StandInHost::ReadRules(const fs::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot read the host rule table";
        return std::nullopt;
    }
    try {
        return ParseRules(Json::parse(in), file.string());
    } catch (const Json::parse_error& e) {
        error = file.string() + ": " + e.what();
    } catch (const std::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

// The file is read and checked in full before SetRules takes the mutex. That mutex is not
// recursive, so this method must not hold it when it calls SetRules.
bool StandInHost::LoadRules(const fs::path& file) {
    std::string error;
    auto rules = ReadRules(file, error);
    if (!rules) {
        Log::Error(error);
        return false;
    }
    SetRules(std::move(*rules));
    return true;
}

void StandInHost::SetRules(std::vector<Rule> rules) {
    std::lock_guard lock(mMutex);
    mRules = std::move(rules);
}

std::vector<StandInHost::Rule> StandInHost::Rules() const {
    std::lock_guard lock(mMutex);
    return mRules;
}

// Every matching rule answers, in table order, not just the first. The game itself gets null back;
// real answers travel through the bridge.
Json StandInHost::CallStatic(const std::string& className, const std::string& method, const std::vector<Json>& args) {
    std::lock_guard lock(mMutex);
    mCalls.push_back(Call{className, method, args});
    // The replace handler swaps invalid UTF-8 for a substitute character; the default one would
    // throw from a mere trace line.
    Log::Trace("stand-in host: " + className + "." + method + " " +
               Json(args).dump(-1, ' ', false, Json::error_handler_t::replace));

    // Proxies are noted before the rules are tried, so a rule can call a proxy handed over in the
    // very call it answers.
    for (const Json& a : args)
        if (auto id = engine::HostBridge::ProxyIdOf(a)) mProxies[a["interface"].get<std::string>()] = *id;
    if (method == kLoginMethod) RecordLogin();
    for (const Rule& rule : mRules) {
        if (rule.method != method || (rule.className && *rule.className != className)) continue;
        if (rule.firstRunOnly && !mFirstRun) continue;
        if (rule.frames == 0) Answer(rule);
        else mPending.push_back(Pending{rule.frames, rule});
    }
    return nullptr;
}

// Needs mMutex held, since it reads mProxies. A proxy call whose interface is unknown is logged
// and skipped, and the rest of the answer still goes out.
void StandInHost::Answer(const Rule& rule) {
    for (const auto& m : rule.posts) engine::HostBridge::PostMessage(m.objectName, m.method, m.arg);
    for (const ProxyCall& call : rule.proxyCalls) {
        auto it = mProxies.find(call.interfaceName);
        if (it == mProxies.end()) {
            Log::Error("stand-in host: rule for " + rule.method + " calls " + call.interfaceName + "." + call.method +
                       ", but no proxy of that interface was handed over");
            continue;
        }
        engine::HostBridge::CallProxy(it->second, call.method, call.args);
    }
}

// A rule with frames 2 is queued with 2: the next call lowers it to 1, the one after to 0, and the
// third sends it.
void StandInHost::Frame() {
    std::lock_guard lock(mMutex);
    // Due answers are moved out first, so the queue is no longer being walked when they are sent,
    // and they keep the order they were queued in.
    std::vector<Pending> due;
    for (auto it = mPending.begin(); it != mPending.end();) {
        if (it->framesLeft == 0) {
            due.push_back(std::move(*it));
            it = mPending.erase(it);
        } else {
            --it->framesLeft;
            ++it;
        }
    }
    for (const Pending& p : due) Answer(p.copy);
}

std::vector<StandInHost::Call> StandInHost::Calls() const {
    std::lock_guard lock(mMutex);
    return mCalls;
}

void StandInHost::ClearCalls() {
    std::lock_guard lock(mMutex);
    mCalls.clear();
}

bool StandInHost::IsFirstRun() const {
    std::lock_guard lock(mMutex);
    return mFirstRun;
}

// Needs mMutex held. When writing fails the error is logged and the count still holds in memory
// for this run.
void StandInHost::RecordLogin() {
    ++mLogins;
    std::error_code ec;
    if (mStateUnreadable) {
        // Keep the unreadable file for a look instead of writing over it.
        fs::rename(mStatePath, fs::path(mStatePath) += ".bad", ec);
        mStateUnreadable = false;
    }
    fs::create_directories(mStatePath.parent_path(), ec);
    // The new state goes to a temporary file that is then renamed over the old one, so a stop in
    // the middle of writing leaves the earlier host.json whole. The inner block closes the stream
    // before the rename.
    const fs::path temp = fs::path(mStatePath) += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << Json{{"logins", mLogins}}.dump(2) << '\n';
        if (!out.flush()) {
            Log::Error(temp.string() + ": cannot write the stand-in host state");
            return;
        }
    }
    fs::rename(temp, mStatePath, ec);
    if (ec) Log::Error(mStatePath.string() + ": cannot write the stand-in host state: " + ec.message());
}

}  // namespace app
