#include "game/operations/SDKControl.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "game/core/TimeManager.h"
#include "game/core/UserData.h"

namespace game {

ENGINE_REGISTER_CLASS(SDKControl);

namespace {
engine::Ref<SDKControl>& Stored() {
    static engine::Ref<SDKControl> instance;
    return instance;
}
bool& ResetRegistered() {
    static bool registered = false;
    return registered;
}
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
}  // namespace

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
    if (!Stored().get()) Store(this);
    engine::Object::DontDestroyOnLoad(gameObject());
}

void SDKControl::DoEnterGame() {
    if (baseSdk) baseSdk->DoEnterGame();
}

std::string SDKControl::MapToJson(const TextMap& value) {
    engine::Json obj = engine::Json::object();
    for (const auto& [key, text] : value) obj[key] = text;
    return obj.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

void SDKControl::DoStatisticsEvent(const std::string& id, const std::string& value) {
    engine::Log::Info("DoStatisticsEvent:" + id + "," + value);
    if (baseSdk) baseSdk->DoStatisticsEvent(id, value);
}

void SDKControl::DoStatisticsEvent(const std::string& id, const TextMap& value) {
    DoStatisticsEvent(id, MapToJson(value));
}

void SDKControl::DoPelloraGameStatisticsEvent(const std::string& eventId, const TextMap& value) {
    engine::Json report = engine::Json::object();
    report["event_name"] = eventId;
    report["event_properties"] = engine::Json::parse(MapToJson(value));
    const std::string json = report.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    engine::Log::Info("DoPelloraGameStatisticsEvent:" + json);
    const int64_t now = TimeManager::DateTimeToUnixTime(TimeManager::Instance()->CurNetTime());
    engine::HostBridge::CallStatic(kHostActivity, "gameReport",
                                   {"custom", 1, now, UserData::Instance()->creatTime, "1", json});
}

}  // namespace game
