/*
 * Reads the address roots and the app secret for the anti-addiction requests, sends a request and
 * hands its answer back. IsHoliday chains the steps: it gets its root, builds a form post, yields
 * on Fetch and reads the shared reply only after that routine ends. Without a usable reply it
 * still answers the callback, with false, so the flow behind it can go on.
 */
#include "game/operations/AntiAddictionUtil.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/WebRequest.h"

namespace game {

engine::Routine AntiAddictionUtil::Fetch(engine::HttpRequest request, std::shared_ptr<engine::HttpResponse> reply) {
    engine::WebRequest web(std::move(request));
    web.Send();
    // Each test polls first and then asks for completion. The lambda may hold web by reference
    // because web lives in this routine's frame, which lasts across the yield.
    co_yield engine::WaitUntil([&web] {
        web.Poll();
        return web.IsDone();
    });
    *reply = web.Response();
}

std::optional<std::string> AntiAddictionUtil::Root(const std::string& setting, const char* what) {
    // Slashes go before the empty test, so a setting of just "/" counts as unset.
    std::string root = engine::Settings::Get(setting);
    while (!root.empty() && root.back() == '/') root.pop_back();
    if (root.empty()) {
        engine::Log::Error(std::string(what) + ": the setting \"" + setting + "\" is not set; nothing was sent");
        return std::nullopt;
    }
    return root;
}

std::optional<std::string> AntiAddictionUtil::AppSecret() {
    // For text of only spaces the first erase empties the string; the second then starts at npos +
    // 1, which wraps to 0, and removes nothing.
    auto trimmed = [](std::string s) {
        const char* space = " \t\r\n";
        s.erase(0, s.find_first_not_of(space));
        s.erase(s.find_last_not_of(space) + 1);
        return s;
    };
    if (const char* env = std::getenv(kSecretVariable); env && *env) return trimmed(env);
    const std::string file = engine::Settings::Get(kSecretFileSetting);
    if (!file.empty()) {
        std::ifstream in(file, std::ios::binary);
        std::string secret = trimmed(std::string(std::istreambuf_iterator<char>(in), {}));
        // A file that cannot be opened sets no bad bit but reads as empty, so both tests are
        // needed.
        if (in.bad() || secret.empty()) {
            engine::Log::Error("real-name check: the app secret file named by \"" + std::string(kSecretFileSetting) +
                               "\" cannot be read or is empty");
            return std::nullopt;
        }
        return secret;
    }
    engine::Log::Error(std::string("real-name check: no app secret (set ") + kSecretVariable + " or \"" +
                       kSecretFileSetting + "\")");
    return std::nullopt;
}

engine::Routine AntiAddictionUtil::IsHoliday(DateTime date, Callback<void(bool)> callBack) {
    if (date.GetDayOfWeek() == DayOfWeek::Friday) {
        if (callBack) callBack(true);
        co_return;
    }
    auto root = Root(kHolidaySetting, "holiday query");
    if (!root) {
        if (callBack) callBack(false);
        co_return;
    }
    auto reply = std::make_shared<engine::HttpResponse>();
    engine::HttpRequest request;
    request.method = "POST";
    request.url = *root + "/jiari/";
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    request.body = "d=" + date.ToString("yyyyMMdd");
    engine::Routine fetch = Fetch(std::move(request), reply);
    co_yield std::move(fetch);
    if (reply->Failed()) {
        engine::Log::Error("holiday query: " + reply->error);
        if (callBack) callBack(false);
        co_return;
    }
    if (callBack) callBack(reply->body == "1" || reply->body == "2");
}

}  // namespace game
