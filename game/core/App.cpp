#include "game/core/App.h"

#include <exception>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/locale/LocalizationManager.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/SaveStore.h"
#include "game/config/ConfigManager.h"
#include "game/core/AutoSave.h"
#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/TimeManager.h"
#include "game/exhibition/ExitGameAwardMgr.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"
#include "game/operations/SDKControl.h"

namespace game {

ENGINE_REGISTER(App) { r.Method("showTip", &App::showTip); }

void App::Awake() {
    MonoSingleton<App>::Awake();
    // The channel is fixed before the host bridge first reads it.
    channelEnum = ChannelEnum::Pellora;
    SDKControl::Instance()->ad_mode = true;
    adEnum = AdEnum::Vesk;
}

void App::Start() {
    engine::Time::SetTargetFrameRate(60);
    engine::LocalizationManager::SetCurrentLanguage("Chinese");
    GameMgr::Instance()->DoUserBehaviourStatistics("启动游戏");
}

void App::OnApplicationFocus(bool focus) {
    isFocus = focus;
    if (!isCanFocusFalse) return;
    if (!focus) {
        AppData::Instance()->noFocusTime = TimeManager::Instance()->CurNetTime();
        AppData::Instance()->outLineTime = TimeManager::Instance()->CurNetTime();
        AutoSaveData();
        engine::Log::Info("OnApplicationFocus 数据保存结束");
    } else {
        EventManager::Instance()->TriggerEvent("ExhibitionOffLine", AppData::Instance()->noFocusTime);
        EventManager::Instance()->TriggerEvent("EventOffLineBack");
    }
}

void App::OnApplicationQuit() {
    // The start-up stopped for want of its tables: the game never ran, so
    // nothing of it is stored over the save.
    if (ConfigManager::LoadFailed()) return;
    ExitGameAwardMgr::Instance()->AddExitGameAward();
    AppData::Instance()->outLineTime = TimeManager::Instance()->CurNetTime();
    AutoSaveData();
    engine::Log::Info("OnApplicationQuit 数据保存结束");
    engine::Log::Info("outLineTime OnApplicationQuit:" + AppData::Instance()->outLineTime.ToString());
}

void App::showTip(const std::string& text) {
    UIManager::Instance()->ShowLayer<NoticeDlg>(text);
    engine::Log::Trace("showTip:" + text);
}

engine::Routine App::UpdateIosReviewMode() {
    std::string root = engine::Settings::Get("game_service_url");
    if (root.empty()) {
        engine::Log::Error("UpdateIosReviewMode: the setting \"game_service_url\" is not set; nothing was sent");
        co_return;
    }
    if (root.back() == '/') root.pop_back();
    const nlohmann::json body = {{"game", "vorn"}, {"key", "is_review"}, {"value", "false"}};
    engine::WebRequest request(
        engine::HttpRequest{"POST", root + "/user/custom", {{"Content-Type", "application/json"}}, body.dump()});
    request.Send();
    co_yield engine::WaitUntil([&request] {
        request.Poll();
        return request.IsDone();
    });
    const engine::HttpResponse& reply = request.Response();
    engine::Log::Info("Status Code: " + std::to_string(reply.status));
    if (reply.Failed()) engine::Log::Error(reply.error);
    else engine::Log::Info("Form upload complete!");
}

bool App::AutoSaveData() {
    GameMgr::Instance()->delta = 0;
    return SaveAllRecords();
}

bool App::SaveAllRecords() {
    engine::SaveStore& store = engine::SaveStore::Current();
    bool complete = true;
    try {
        engine::SaveStore::Batch all(store);
        for (const AutoSave::Entry* entry : AutoSave::Records()) {
            // Each record in a batch of its own inside the whole, so a failing
            // one leaves nothing half-written and the others go on.
            engine::SaveStore::Batch one(store);
            try {
                entry->getInstance();
            } catch (const std::exception& e) {
                // The record cannot be had (its stored value cannot be read):
                // it keeps what is stored and the records after it are still stored.
                engine::Log::Error("AutoSaveDataError:" + entry->name + ": " + e.what());
                complete = false;
                continue;
            }
            try {
                entry->save();
                one.Commit();
            } catch (const std::exception& e) {
                engine::Log::Info(std::string("AutoSaveDataError:") + e.what());
                complete = false;
            }
        }
        all.Commit();
    } catch (const std::exception& e) {
        // Nothing of this store-all reached the file; the previous one stands.
        engine::Log::Error(std::string("AutoSaveDataError:") + e.what());
        return false;
    }
    return complete;
}

}  // namespace game
