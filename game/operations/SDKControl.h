#pragma once
// The bridge to the host application: rewarded ads, purchases, game reports,
// the players' chat group, and through the channel's platform adapter
// statistics, level reports, the real-name step and the device id. The host
// answers by message name on the object "SDKControl"; while a request waits
// for it, the spinner LoadAdLayer covers the screen.
//
// An answer delivers only to a request of its kind that is still waiting,
// and every answer (delivery, error, failure, cancel) drops the stored
// callback, so a late or repeated answer delivers nothing. A host call that
// cannot be made ends its request at once.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/core/Callback.h"
#include "game/core/StatisticsEnums.h"
#include "game/operations/BaseSdk.h"

namespace game {

class SDKControl : public engine::Behaviour {
public:
    static constexpr const char* kHostActivity = "com.vorn.qz.KestrinPlayerActivity";
    static constexpr const char* kAdPresent = "com.vorn.qz.AdPresent";
    static constexpr const char* kAdVesk = "com.vorn.qz.AdVesk";
    // The setting holding the ad placement id of every slot.
    static constexpr const char* kAdUnitSetting = "ad_unit_id";

    // The stored bridge; else the first in the loaded scenes; else a new
    // object named "SDKControl".
    static SDKControl* Instance();
    static bool HasInstance();

    // The channel's platform adapter; only Dunmeri has one.
    std::shared_ptr<BaseSdk> baseSdk;

    // Ad slots; all hold the placement id of the setting "ad_unit_id",
    // read when the bridge is created.
    static inline std::string ad_xin_shou_li_bao;
    static inline std::string ad_free_diamond;
    static inline std::string ad_exchange_diamond;
    static inline std::string ad_exchange_steel;
    static inline std::string ad_exchange_spar;
    static inline std::string ad_exchange_Ti;
    static inline std::string ad_everyday_free_diamond;
    static inline std::string ad_off_line_reward;
    static inline std::string ad_building_speedup;
    static inline std::string ad_made_speedup;
    static inline std::string ad_get_power;
    static inline std::string ad_get_saodang;
    static inline std::string ad_game_instance;
    static inline std::string ad_game_instance_die;
    static inline std::string ad_tempId;

    Action ad_reward;
    // Rewarded ads are requested from the host.
    bool ad_mode = false;
    bool ad_status = false;
    std::string adId;
    Action joinYapp_reward;
    Action pay_reward;
    bool pay_status = false;
    std::string payEnv;

    // An ad or a purchase waits for the host (the spinner's while).
    bool IsWaitingForHost() const { return ad_status || pay_status; }

    // A rewarded ad; `callBack` runs when the host grants it.
    void PlayAD(Action callBack, const std::string& uionId);
    // A purchase; `callBack` delivers it when the host confirms.
    void pay(Action callBack, const std::string& amount, const std::string& goodsName, const std::string& goodsId,
             const std::string& amount_unit, const std::string& env);
    void addYappGroup(Action callback);

    // Host messages.
    void adReward(const std::string& message);
    void adVideoError(const std::string& message);
    void payAward();
    void onPayFail();
    void onPayCancel();
    void addYappSuccess();
    void addYappFail();

    virtual void DoEnterGame();
    virtual void DoAntiAddiction(const std::string& args);
    // Logs the event and hands it to the adapter, when there is one.
    virtual void DoStatisticsEvent(const std::string& id, const std::string& value);
    virtual void DoStatisticsEvent(const std::string& id, const TextMap& value);
    // A level report, through the adapter only.
    virtual void DoStatisticsLevel(const std::string& level, const std::string& status);
    virtual void DoStatisticsLevel(const std::string& level, const TextMap& status);
    // A game report to the host.
    void DoPelloraGameStatisticsEvent(const std::string& eventId, const TextMap& value);
    // The adapter's device id; none without an adapter.
    std::optional<std::string> GetDeviceID();

    void Awake() override;

    // The JSON text of a text map, its pairs in order.
    static std::string MapToJson(const TextMap& value);

private:
    static void ShowNotice(const std::string& text);
    static void ShowSpinner();
    static void HideSpinner();
};

}  // namespace game
