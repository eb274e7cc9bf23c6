#pragma once
// The game's own anti-addiction control, for hosts that run none: a build
// under store review skips it; otherwise the player passes a real-name check
// once, and players under 18 play only from 20:00 to 20:59 on holidays. Only
// the adapters' default real-name step enters it.

#include <cstdint>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "game/core/Callback.h"
#include "game/core/MonoSingleton.h"

namespace game {

enum class AntiAddictionDlgEnum : int32_t { Authentication = 0, HealthTip = 1 };

struct AuthenticationParams {
    std::string name;
    std::string num;  // the identity number
    Callback<void(bool, std::string)> callBack;
};

// The real-name request's body; members are written in this order.
struct AuthenticationReq {
    int32_t UserID = 0;
    std::string IDCard;
    std::string RealName;
    int32_t PlatformId = 0;
    int32_t GameId = 0;
    std::string Sign;
    int32_t TimeStamp = 0;

    engine::Json ToJson() const;
};

class AntiAddictionManager : public MonoSingleton<AntiAddictionManager> {
public:
    static constexpr const char* kNetworkError = "网络错误，请检查网络后重试";

    // The holiday answer is in and the review query has been sent.
    bool isInit = false;
    bool isHoliday = false;
    // The health tip was shown in this run.
    bool isShowHealthTip = false;

    void Init();
    // Sends the real-name check and reports through params.callBack.
    engine::Routine Authentication(AuthenticationParams params);
    // A holiday and the game clock's hour is 20.
    bool IsOpenGameTime();
    void ShowAntiAddictionDlg(AntiAddictionDlgEnum kind);
    // The review query, run on this manager; a failure or a reply of another
    // form is not under review.
    void IsReviewMode(Callback<void(bool)> callBack);
    engine::Routine ReviewQuery(Callback<void(bool)> callBack);

    // The MD5 signature of a request (before it holds the signature).
    static std::string Signature(const AuthenticationReq& req, const std::string& secret);
    // The user id of this installation, made on first use.
    static int32_t UserId();

    void Update() override;

private:
    engine::Routine InitRoutine();
    void OnReviewAnswer(bool isReview);
    static void StartGame();
};

}  // namespace game
