#pragma once
// The holiday question of the anti-addiction flow, the requests' settings,
// and the one way its requests are sent and waited for.
//
// Settings: "holiday_url" (address root of the holiday service),
// "realname_url" (of the real-name service), "realname_platform_id" and
// "realname_game_id"; the review query goes to "game_service_url". The
// real-name app secret comes from the environment variable
// STATION_REALNAME_SECRET, else from the file named by the setting
// "realname_secret_file"; it is never logged.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/net/Http.h"
#include "game/core/Callback.h"
#include "game/core/DateTime.h"

namespace game {

class AntiAddictionUtil {
public:
    static constexpr const char* kHolidaySetting = "holiday_url";
    static constexpr const char* kRealNameSetting = "realname_url";
    static constexpr const char* kPlatformIdSetting = "realname_platform_id";
    static constexpr const char* kGameIdSetting = "realname_game_id";
    static constexpr const char* kSecretFileSetting = "realname_secret_file";
    static constexpr const char* kSecretVariable = "STATION_REALNAME_SECRET";

    // Answers through `callBack`: a Friday is a holiday without a request;
    // otherwise the service's answer "1" or "2"; a failure is no holiday.
    static engine::Routine IsHoliday(DateTime date, Callback<void(bool)> callBack);

    // Sends `request` and waits for its reply, which lands in `reply`.
    static engine::Routine Fetch(engine::HttpRequest request, std::shared_ptr<engine::HttpResponse> reply);
    // The address root of a setting without its trailing "/"; none (logged) when unset.
    static std::optional<std::string> Root(const std::string& setting, const char* what);
    // The real-name app secret; none (logged, without any value) when it cannot be had.
    static std::optional<std::string> AppSecret();
};

}  // namespace game
