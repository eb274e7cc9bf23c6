/*
 * Maps the host's method names onto typed handlers. Each proxy registers its names in its
 * constructor, unpacks the JSON arguments there and passes them on to a method that raises a game
 * event or quits the application.
 */
#include "game/operations/HostCallbacks.h"

#include "engine/core/Application.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "game/core/EventManager.h"

namespace game {

ENGINE_REGISTER_CLASS(IOSNotchBlackMask);

RealNameCallBack::RealNameCallBack() : HostProxy(kInterface) {
    // Arguments are taken by position, and at() throws when the host passes fewer than two,
    // instead of reading past the end. The order must match the host interface.
    On("onSuccess", [this](const std::vector<engine::Json>& a) { onSuccess(a.at(0).get<bool>(), a.at(1).get<bool>()); });
    On("onFail", [this](const std::vector<engine::Json>& a) {
        onFail(a.at(0).get<int32_t>(), a.at(1).get<std::string>());
    });
}

std::shared_ptr<RealNameCallBack> RealNameCallBack::Create() { return std::make_shared<RealNameCallBack>(); }

void RealNameCallBack::onSuccess(bool isRealNameValid, bool isAdult) {
    EventManager::Instance()->TriggerEvent("RealNameAuthSuccess", isRealNameValid, isAdult);
}

void RealNameCallBack::onFail(int32_t errCode, const std::string& errMsg) {
    EventManager::Instance()->TriggerEvent("RealNameAuthFail", errCode, errMsg);
}

AntiAddictionCallBack::AntiAddictionCallBack() : HostProxy(kInterface) {
    On("onTrigger", [this](const std::vector<engine::Json>&) { onTrigger(); });
}

std::shared_ptr<AntiAddictionCallBack> AntiAddictionCallBack::Create() {
    return std::make_shared<AntiAddictionCallBack>();
}

void AntiAddictionCallBack::onTrigger() { engine::Application::Quit(); }

void IOSNotchBlackMask::Start() { gameObject()->SetActive(false); }

}  // namespace game
