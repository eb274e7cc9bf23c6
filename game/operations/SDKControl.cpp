/*
 * Carries requests from the game to the host and brings the host's answers back to the waiting
 * callback. PlayAD and pay each keep one callback and one waiting flag, make the host call and
 * show the spinner; adReward, adVideoError, payAward, onPayFail and onPayCancel later clear that
 * state, and the successful ones run the callback and save. Where no host service applies, the
 * reward or goods are delivered at once on the same call. Statistics, level reports and the device
 * id pass through baseSdk, which Awake sets for one channel, so those methods must cope with its
 * absence.
 */
#include "game/operations/SDKControl.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/storage/Preferences.h"
#include "game/core/App.h"
#include "game/core/GameMgr.h"
#include "game/core/TimeManager.h"
#include "game/core/UserData.h"
#include "game/guide/GuideManager.h"
#include "game/operations/AndroidSdk.h"
#include "game/operations/LoadAdLayer.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

// The host finds these methods by their text, so renaming one here cuts off its answers even
// though the code still builds.
ENGINE_REGISTER(SDKControl) {
    r.Method("adReward", &SDKControl::adReward);
    r.Method("adVideoError", &SDKControl::adVideoError);
    r.Method("payAward", &SDKControl::payAward);
    r.Method("onPayFail", &SDKControl::onPayFail);
    r.Method("onPayCancel", &SDKControl::onPayCancel);
    r.Method("addYappSuccess", &SDKControl::addYappSuccess);
    r.Method("addYappFail", &SDKControl::addYappFail);
}

namespace {
engine::Ref<SDKControl>& Stored() {
    static engine::Ref<SDKControl> instance;
    return instance;
}
bool& ResetRegistered() {
    static bool registered = false;
    return registered;
}
// The reset handler is added by the first Store and not by later ones. It clears the flag along
// with the reference, so the first Store after a reset registers a handler again.
void Store(SDKControl* control) {
    Stored() = engine::Ref<SDKControl>(control);
    if (!ResetRegistered()) {
        ResetRegistered() = true;
        engine::Statics::OnReset([] {
            Stored().reset();
            ResetRegistered() = false;
        });
    }
}

// Used for log lines; a value outside the four cases gives the empty text.
const char* ChannelName(ChannelEnum channel) {
    switch (channel) {
        case ChannelEnum::Product: return "Product";
        case ChannelEnum::Pellora: return "Pellora";
        case ChannelEnum::Dunmeri: return "Dunmeri";
        case ChannelEnum::Halvex: return "Halvex";
    }
    return "";
}

// The slots are static strings, so writing them here sets them for every user of the class. They
// all receive the same id, and a slot left out of this list would stay empty.
void LoadAdSlots() {
    const std::string id = engine::Settings::Get(SDKControl::kAdUnitSetting);
    for (std::string* slot :
         {&SDKControl::ad_xin_shou_li_bao, &SDKControl::ad_free_diamond, &SDKControl::ad_exchange_diamond,
          &SDKControl::ad_exchange_steel, &SDKControl::ad_exchange_spar, &SDKControl::ad_exchange_Ti,
          &SDKControl::ad_everyday_free_diamond, &SDKControl::ad_off_line_reward, &SDKControl::ad_building_speedup,
          &SDKControl::ad_made_speedup, &SDKControl::ad_get_power, &SDKControl::ad_get_saodang,
          &SDKControl::ad_game_instance, &SDKControl::ad_game_instance_die, &SDKControl::ad_tempId})
        *slot = id;
}
}  // namespace

// Asks the stored reference first, then searches the loaded objects, and creates one last. Both
// later steps store their result, so the search is not repeated while that reference holds. Use
// HasInstance to ask without creating anything.
SDKControl* SDKControl::Instance() {
    if (SDKControl* control = Stored().get()) return control;
    if (SDKControl* found = engine::World::Get().FindObjectOfType<SDKControl>()) {
        Store(found);
        return found;
    }
    engine::GameObject* go = engine::GameObject::Create("SDKControl");
    SDKControl* made = go->AddComponent<SDKControl>();
    Store(made);
    return made;
}

bool SDKControl::HasInstance() { return Stored().get() != nullptr; }

void SDKControl::Awake() {
    // A bridge that is already stored keeps its place; a second one waking up does not replace it.
    if (!Stored().get()) Store(this);
    engine::Object::DontDestroyOnLoad(gameObject());
    LoadAdSlots();
    // On the other channels baseSdk stays null, and the adapter methods below then do nothing or
    // return no value.
    if (App::Instance()->channelEnum == ChannelEnum::Dunmeri) baseSdk = std::make_shared<AndroidSdk>();
}

void SDKControl::ShowNotice(const std::string& text) { UIManager::Instance()->ShowLayer<NoticeDlg>(text); }

void SDKControl::ShowSpinner() { UIManager::Instance()->ShowLayer<LoadAdLayer>(); }

void SDKControl::HideSpinner() { UIManager::Instance()->HideLayer<LoadAdLayer>(); }

// ---- rewarded ads ----

void SDKControl::PlayAD(Action callBack, const std::string& uionId) {
    // With ads switched off the callback runs before PlayAD returns, without spinner, host call or
    // save. Callers must therefore be ready for their reward to run inside this call.
    if (!ad_mode) {
        if (callBack) callBack();
        ad_status = false;
        engine::Log::Info("PlayAD ==> 无广告模式 - 发放奖励 ==========");
        return;
    }
    // One ad at a time: a second request is turned away with a notice and its callback is dropped,
    // while the first keeps waiting. This must come before ad_reward is overwritten below.
    if (ad_status) {
        ShowNotice("广告加载中。。。");
        return;
    }
    App* app = App::Instance();
    ad_status = true;
    adId = uionId;
    ad_reward = std::move(callBack);
    engine::Log::Info(std::string("PlayAD ==> App.Instance.channelEnum=") + ChannelName(app->channelEnum) +
                      ", uionId = " + uionId);
    // Plenwick and Vesk each have a host class; any other value gives null, which grants the
    // reward without an ad.
    const char* adClass = app->adEnum == AdEnum::Plenwick ? kAdPresent : app->adEnum == AdEnum::Vesk ? kAdVesk : nullptr;
    if (!adClass) {
        // The callback is moved out before it runs, so the field is already empty by then.
        // ad_status is still true at that point, so a PlayAD made from inside the reward is
        // answered with the loading notice.
        Action reward = std::move(ad_reward);
        ad_reward = nullptr;
        if (reward) reward();
        ad_status = false;
        engine::Log::Info("PlayAD ==> 无渠道 - 发放奖励 ==========");
        return;
    }
    if (!engine::HostBridge::Call(adClass, "showAd").ok) {
        // No answer can come: the request ends here, without reward.
        ad_status = false;
        ad_reward = nullptr;
        engine::Log::Info("PlayAD ==> 广告加载失败！ ======== ");
        return;
    }
    ShowSpinner();
}

// The flag and the callback are taken and cleared before the reward runs. A repeated message then
// finds nothing pending, and the reward itself may start a new ad without this method wiping that
// request afterwards.
void SDKControl::adReward(const std::string& /*message*/) {
    HideSpinner();
    const bool pending = ad_status;
    ad_status = false;
    Action reward = std::move(ad_reward);
    ad_reward = nullptr;
    if (!pending || !reward) {
        engine::Log::Info("PlayAD ==> 奖励不存在 ======== ");
        return;
    }
    engine::Log::Info("PlayAD ==> 发放奖励=========");
    reward();
    // Saving follows the reward so that what it changed is included.
    App::Instance()->AutoSaveData();
    // A missing "ad_id" reads as 1, so the first ad delivered through this method sets it to 0 and
    // later ones leave it alone.
    if (engine::Preferences::GetInt("ad_id", 1) == 1) engine::Preferences::SetInt("ad_id", 0);
}

// The host's message is shown only once the guide is complete, but the request ends in either
// case, so the next PlayAD is not refused as still loading.
void SDKControl::adVideoError(const std::string& message) {
    if (GuideManager::Instance()->isAllComplete) ShowNotice(message);
    HideSpinner();
    ad_status = false;
    ad_reward = nullptr;
    engine::Log::Info("PlayAD ==> 广告加载失败！ ======== ");
}

// ---- purchases ----

void SDKControl::pay(Action callBack, const std::string& amount, const std::string& goodsName,
                     const std::string& goodsId, const std::string& amount_unit, const std::string& env) {
    // A purchase in progress keeps its callback and payEnv; the new request is dropped before it
    // can overwrite them.
    if (pay_status) {
        ShowNotice("订单处理中。。。");
        return;
    }
    const ChannelEnum channel = App::Instance()->channelEnum;
    payEnv = env;
    pay_reward = std::move(callBack);
    // This must be set before either path below: payAward delivers nothing unless pay_status is
    // true, even when pay calls it directly.
    pay_status = true;
    engine::Log::Info(std::string("Pay ==> App.Instance.channelEnum=") + ChannelName(channel));
    // Pellora is the one channel that asks the host to charge. If the call cannot be made, the
    // request is undone and the player told; otherwise the callback waits for payAward, onPayFail
    // or onPayCancel.
    if (channel == ChannelEnum::Pellora) {
        if (!engine::HostBridge::Call(kHostActivity, "pay", {amount, goodsName, goodsId, amount_unit}).ok) {
            pay_status = false;
            pay_reward = nullptr;
            ShowNotice("支付失败");
            return;
        }
        ShowSpinner();
        return;
    }
    payAward();
    pay_status = false;
    engine::Log::Info("Pay ==> 无渠道 - 直接发放奖励 ==========");
}

// Reached from the host's confirmation or straight from pay. As with ads, the state is cleared
// before the delivery runs, so a second confirmation delivers nothing.
void SDKControl::payAward() {
    const bool pending = pay_status;
    pay_status = false;
    HideSpinner();
    Action delivery = std::move(pay_reward);
    pay_reward = nullptr;
    if (!pending || !delivery) {
        engine::Log::Info("Pay ==> 支付成功回调的方法不存在 ======== ");
        return;
    }
    engine::Log::Info("Pay ==> 发放商品 =========");
    delivery();
    App::Instance()->AutoSaveData();
    // The first purchase of the installation is reported once.
    if (engine::Preferences::GetInt("firstPayStatistics", 1) == 1) {
        // payEnv is the text given to the latest accepted pay call: "shop" gives the event
        // "FirstPay_shop".
        const std::string eventId = "FirstPay_" + payEnv;
        GameMgr::Instance()->DoGameStatisticsEvent(
            eventId, TextMap{{"UserLevel", std::to_string(UserData::Instance()->technologyLevel)},
                             {"BuyTime", TimeManager::Instance()->CurNetTime().ToString()}});
        engine::Preferences::SetInt("firstPayStatistics", 0);
        engine::Log::Info("isFirstPay:" + eventId);
    }
}

// A failure is a cancel followed by a notice; onPayCancel alone ends the request silently.
void SDKControl::onPayFail() {
    onPayCancel();
    ShowNotice("支付失败");
}

void SDKControl::onPayCancel() {
    pay_status = false;
    pay_reward = nullptr;
    HideSpinner();
}

// ---- the players' chat group ----

void SDKControl::addYappGroup(Action callback) {
    // There is no waiting flag here, so a new request replaces the callback of an earlier one.
    joinYapp_reward = std::move(callback);
    engine::Log::Info("addYappGroup ==> 点击一键加Yapp群 =========");
    if (!engine::HostBridge::Call(kHostActivity, "joinYappGroup", {"default"}).ok) joinYapp_reward = nullptr;
    engine::Log::Info("addYappGroup ==> end =========");
}

// The callback is moved out first, so a repeated success message finds it empty.
void SDKControl::addYappSuccess() {
    Action action = std::move(joinYapp_reward);
    joinYapp_reward = nullptr;
    if (action) action();
}

void SDKControl::addYappFail() { ShowNotice("未安装手Yapp或安装的版本不支持"); }

// ---- the adapter ----

void SDKControl::DoEnterGame() {
    if (baseSdk) baseSdk->DoEnterGame();
}

void SDKControl::DoAntiAddiction(const std::string& args) {
    if (baseSdk) baseSdk->DoAntiAddiction(args);
}

std::optional<std::string> SDKControl::GetDeviceID() {
    if (!baseSdk) return std::nullopt;
    return baseSdk->GetDeviceID();
}

// Gives compact text such as {"UserLevel":"3"}; the values stay strings. Non-ASCII characters are
// kept as they are, and invalid UTF-8 is replaced, where the default handling would throw.
std::string SDKControl::MapToJson(const TextMap& value) {
    engine::Json obj = engine::Json::object();
    for (const auto& [key, text] : value) obj[key] = text;
    return obj.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

void SDKControl::DoStatisticsEvent(const std::string& id, const std::string& value) {
    engine::Log::Info("DoStatisticsEvent:" + id + "," + value);
    if (baseSdk) baseSdk->DoStatisticsEvent(id, value);
}

// Goes through the text form, which does the logging, so the event is logged once.
void SDKControl::DoStatisticsEvent(const std::string& id, const TextMap& value) {
    DoStatisticsEvent(id, MapToJson(value));
}

void SDKControl::DoStatisticsLevel(const std::string& level, const std::string& status) {
    if (baseSdk) baseSdk->DoStatisticsLevel(level, status);
}

void SDKControl::DoStatisticsLevel(const std::string& level, const TextMap& status) {
    if (baseSdk) baseSdk->DoStatisticsLevel(level, MapToJson(status));
}

void SDKControl::DoPelloraGameStatisticsEvent(const std::string& eventId, const TextMap& value) {
    engine::Json report = engine::Json::object();
    report["event_name"] = eventId;
    // The map's text is parsed back so that the properties nest as an object and not as a quoted
    // string: {"event_name":"e","event_properties":{"k":"v"}}.
    report["event_properties"] = engine::Json::parse(MapToJson(value));
    const std::string json = report.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    engine::Log::Info("DoPelloraGameStatisticsEvent:" + json);
    const int64_t now = TimeManager::DateTimeToUnixTime(TimeManager::Instance()->CurNetTime());
    engine::HostBridge::CallStatic(kHostActivity, "gameReport",
                                   {"custom", 1, now, UserData::Instance()->creatTime, "1", json});
}

}  // namespace game
