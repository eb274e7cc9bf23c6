/*
 * Decides at startup whether the game may start, and keeps watching the playing hour afterwards.
 * InitRoutine waits for network time, learns whether the day is a holiday and then asks about
 * review mode; OnReviewAnswer turns that answer and the player's stored state into a game start,
 * the real-name form or the health tip. Update shows the health tip later, once the hour ends for
 * a player under age. The dialog's form uses Authentication, which signs a request, posts it and
 * reports through a callback.
 */
#include "game/operations/AntiAddictionManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "game/core/AppData.h"
#include "game/core/CoroutineManager.h"
#include "game/core/SplashLayer.h"
#include "game/core/StringEncrypt.h"
#include "game/core/TimeManager.h"
#include "game/operations/AntiAddictionDlg.h"
#include "game/operations/AntiAddictionUtil.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(AntiAddictionManager);

namespace {

// A reply object with an integer member `code` (and, when asked, a text or
// null `text`); none when the reply is anything else.
std::optional<engine::Json> ReadReply(const std::string& body, const char* code) {
    // With exceptions switched off, a malformed body gives a discarded value, which is no object
    // and so ends in nullopt.
    engine::Json j = engine::Json::parse(body, nullptr, false);
    if (!j.is_object() || !j.contains(code) || !j[code].is_number_integer()) return std::nullopt;
    return j;
}

// "true" or "false" in any case, with surrounding blanks.
std::optional<bool> ParseBool(std::string s) {
    // A text of blanks alone is safe to trim: the first erase empties it, and in the second npos +
    // 1 wraps to 0.
    s.erase(0, s.find_first_not_of(" \t\r\n"));
    s.erase(s.find_last_not_of(" \t\r\n") + 1);
    // The unsigned parameter matters, as tolower is undefined for negative character values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    if (s == "true") return true;
    if (s == "false") return false;
    return std::nullopt;
}

}  // namespace

engine::Json AuthenticationReq::ToJson() const {
    engine::Json j = engine::Json::object();
    j["UserID"] = UserID;
    j["IDCard"] = IDCard;
    j["RealName"] = RealName;
    j["PlatformId"] = PlatformId;
    j["GameId"] = GameId;
    j["Sign"] = Sign;
    j["TimeStamp"] = TimeStamp;
    return j;
}

void AntiAddictionManager::Init() { StartCoroutine(InitRoutine()); }

engine::Routine AntiAddictionManager::InitRoutine() {
    // The holiday question below needs today's date from network time, so nothing is asked before
    // that time is ready.
    co_yield engine::WaitUntil([] { return TimeManager::Instance()->IsInit(); });
    // Named first: temporaries with captures inside a yield are not safe with every compiler.
    // The routines run on this manager, so they end with it.
    Callback<void(bool)> onHoliday(this, [this](bool holiday) { isHoliday = holiday; });
    engine::Routine holiday = AntiAddictionUtil::IsHoliday(TimeManager::Instance()->CurNetTime(), std::move(onHoliday));
    // The holiday answer must be in before the review query starts, because OnReviewAnswer may
    // call IsOpenGameTime, which reads isHoliday.
    co_yield std::move(holiday);
    IsReviewMode(Callback<void(bool)>(this, [this](bool isReview) { OnReviewAnswer(isReview); }));
    // Lets Update begin its checks. The review query has only been started at this point and may
    // still be waiting for its reply.
    isInit = true;
}

// The first case that fits decides: review mode starts the game, a player who has not passed gets
// the form, an adult starts, a player under age outside the hour gets the health tip, and anyone
// left starts.
void AntiAddictionManager::OnReviewAnswer(bool isReview) {
    if (isReview) {
        engine::Log::Info("审核模式，跳过实名认证");
        StartGame();
        return;
    }
    engine::Log::Info("正常模式，执行实名认证");
    AppData* app = AppData::Instance();
    if (!app->isPassAntiAddictionSystem) {
        ShowAntiAddictionDlg(AntiAddictionDlgEnum::Authentication);
        return;
    }
    if (app->isAdult) {
        StartGame();
        return;
    }
    if (!IsOpenGameTime()) {
        ShowAntiAddictionDlg(AntiAddictionDlgEnum::HealthTip);
        // Tells Update that the tip is already up, so it does not show it again.
        isShowHealthTip = true;
        return;
    }
    StartGame();
}

void AntiAddictionManager::Update() {
    // Stops until startup is done and after the tip has been shown; otherwise the tip would be
    // requested again at each update outside the hour.
    if (!isInit || isShowHealthTip) return;
    AppData* app = AppData::Instance();
    if (!app->isPassAntiAddictionSystem || app->isAdult || IsOpenGameTime()) return;
    ShowAntiAddictionDlg(AntiAddictionDlgEnum::HealthTip);
    isShowHealthTip = true;
}

void AntiAddictionManager::StartGame() {
    SplashLayer* splash = UIManager::Instance()->GetLayer<SplashLayer>();
    // The UI manager may not hold the splash screen as a layer, so the world is searched as a
    // second try.
    if (!splash) splash = engine::World::Get().FindObjectOfType<SplashLayer>(true);
    if (!splash) {
        engine::Log::Error("anti-addiction: no splash screen to start the game from");
        return;
    }
    CoroutineManager::Instance()->ExecuteOnce(splash->StartGameCoroutine());
}

// Open from 20:00 to 20:59 on a holiday. The holiday flag is the answer InitRoutine got for the
// day of the start.
bool AntiAddictionManager::IsOpenGameTime() { return isHoliday && TimeManager::Instance()->CurNetTime().Hour() == 20; }

void AntiAddictionManager::ShowAntiAddictionDlg(AntiAddictionDlgEnum kind) {
    UIManager::Instance()->ShowLayer<AntiAddictionDlg>(kind);
}

void AntiAddictionManager::IsReviewMode(Callback<void(bool)> callBack) { StartCoroutine(ReviewQuery(std::move(callBack))); }

// Each way out answers the callback, and a missing address, a failed request or an unexpected
// reply answers false, so trouble on the network leads to the normal real-name flow.
engine::Routine AntiAddictionManager::ReviewQuery(Callback<void(bool)> callBack) {
    auto root = AntiAddictionUtil::Root("game_service_url", "review query");
    if (!root) {
        if (callBack) callBack(false);
        co_return;
    }
    auto reply = std::make_shared<engine::HttpResponse>();
    engine::HttpRequest request;
    request.url = *root + "/user/custom?game=vorn&key=is_review";
    engine::Routine fetch = AntiAddictionUtil::Fetch(std::move(request), reply);
    co_yield std::move(fetch);
    if (reply->Failed()) {
        engine::Log::Error("review query: " + reply->error);
        if (callBack) callBack(false);
        co_return;
    }
    engine::Log::Info("downloadHandler status " + std::to_string(reply->status));
    bool isReview = false;
    if (auto j = ReadReply(reply->body, "code"); j && j->contains("data") && (*j)["data"].is_string()) {
        const std::optional<bool> data = ParseBool((*j)["data"].get<std::string>());
        // Review mode needs both the code 200 and a true text: code 200 with "True" counts, code
        // 500 with "true" does not.
        isReview = (*j)["code"].get<int64_t>() == 200 && data.value_or(false);
        if (!data) engine::Log::Warn("review query: \"data\" is not a boolean text; not under review");
    } else {
        engine::Log::Warn("review query: the reply is not the expected JSON; not under review");
    }
    if (callBack) callBack(isReview);
}

// A stored id other than 0 is kept. A new one is the seconds since the month began times 100 plus
// a small random number: at 01:00 on the 3rd that is 176400 seconds, so 17640000 and a little
// more. Even 31 days give under 268 million, well within 32 bits.
int32_t AntiAddictionManager::UserId() {
    AppData* app = AppData::Instance();
    if (app->userId != 0) return app->userId;
    const DateTime now = TimeManager::Instance()->CurNetTime();
    const DateTime monthStart(now.Year(), now.Month(), 1);
    const auto seconds = static_cast<int64_t>((now - monthStart).TotalSeconds());
    app->userId = static_cast<int32_t>(seconds * 100 + engine::Random::Range(0, 100));
    return app->userId;
}

// The fields are joined without separators in this fixed order, with the secret last. Sign itself
// is not part of the text.
std::string AntiAddictionManager::Signature(const AuthenticationReq& req, const std::string& secret) {
    return StringEncrypt::GetMD5(req.RealName + req.IDCard + std::to_string(req.PlatformId) + std::to_string(req.GameId) +
                                 std::to_string(req.UserID) + std::to_string(req.TimeStamp) + secret);
}

// The parameters are taken by value so that they live in the coroutine's frame across the network
// wait; the fail lambda refers to that copy.
engine::Routine AntiAddictionManager::Authentication(AuthenticationParams params) {
    auto fail = [&params] {
        // The callback goes first: the dialog's handler hides its waiting dialog, and the notice
        // is shown after that.
        if (params.callBack) params.callBack(false, "");
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string(kNetworkError));
    };
    const auto root = AntiAddictionUtil::Root(AntiAddictionUtil::kRealNameSetting, "real-name check");
    const auto secret = AntiAddictionUtil::AppSecret();
    if (!root || !secret) {
        fail();
        co_return;
    }
    AuthenticationReq req;
    req.UserID = UserId();
    req.IDCard = params.num;
    req.RealName = params.name;
    req.PlatformId = engine::Settings::GetInt(AntiAddictionUtil::kPlatformIdSetting, 0);
    req.GameId = engine::Settings::GetInt(AntiAddictionUtil::kGameIdSetting, 0);
    const double unixNow = (DateTime::UtcNow() - DateTime(DateTime::UnixEpochTicks)).TotalSeconds();
    req.TimeStamp = static_cast<int32_t>(std::llround(unixNow));
    // Signed last, since the signature covers the fields set above; changing one of them
    // afterwards would leave it out of step with the body.
    req.Sign = Signature(req, *secret);

    auto reply = std::make_shared<engine::HttpResponse>();
    engine::HttpRequest request;
    request.method = "POST";
    request.url = *root + "/api/idcard/check";
    request.headers.emplace_back("Content-Type", "application/json");
    // A name with invalid UTF-8 would make a plain dump throw; replace puts a substitute character
    // in its place.
    request.body = req.ToJson().dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    engine::Routine fetch = AntiAddictionUtil::Fetch(std::move(request), reply);
    co_yield std::move(fetch);
    if (reply->Failed()) {
        engine::Log::Error("real-name check: " + reply->error);
        fail();
        co_return;
    }
    const auto j = ReadReply(reply->body, "Code");
    // Content may be absent, null or a text. Any other type makes the whole reply unusable, even
    // with a Code of 0.
    const bool contentOk = j && (!j->contains("Content") || (*j)["Content"].is_string() || (*j)["Content"].is_null());
    if (!contentOk) {
        engine::Log::Error("real-name check: status " + std::to_string(reply->status) + ", the reply is not the expected JSON");
        fail();
        co_return;
    }
    const int64_t code = (*j)["Code"].get<int64_t>();
    engine::Log::Info("downloadHandler status " + std::to_string(reply->status) + ", Code " + std::to_string(code));
    // A refusal by the service is not a network failure: its text goes to the callback, and no
    // notice is shown from here.
    if (code != 0) {
        const std::string content = j->contains("Content") && (*j)["Content"].is_string() ? (*j)["Content"].get<std::string>() : "";
        if (params.callBack) params.callBack(false, std::string(content));
        co_return;
    }
    if (params.callBack) params.callBack(true, "");
}

}  // namespace game
