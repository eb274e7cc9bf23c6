#pragma once
// A new game on the shipped tables, and a recorder of event raises.

#include <string>
#include <vector>

#include "CoreTestUtil.h"
#include "engine/assets/Resources.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/ResEnum.h"

namespace core_test {

class EconomyFixture : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        engine::Resources::SetInstallFolder(STATION_INSTALL_DIR);
        // A failed load of the tables is kept until dropped: start each test afresh.
        game::ConfigManager::DestroyInstance();
    }
    void TearDown() override {
        CoreFixture::TearDown();
        engine::Resources::SetInstallFolder(STATION_INSTALL_DIR);
        game::ConfigManager::DestroyInstance();
    }
};

// Records raises as "Key", "Key=total" or "Key(res,count)", in order.
class EventRecorder {
public:
    std::vector<std::string> seen;

    void Plain(const std::string& key) {
        game::EventManager::Instance()->AddEvent(key, this, [this, key] { seen.push_back(key); });
    }
    void Total(const std::string& key) {
        game::EventManager::Instance()->AddEvent(
            key, this, [this, key](int32_t total) { seen.push_back(key + "=" + std::to_string(total)); });
    }
    void TaskCount() {
        game::EventManager::Instance()->AddEvent(
            "EventMainUpdateResTaskCount", this, [this](game::ResEnum res, int32_t count) {
                seen.push_back("EventMainUpdateResTaskCount(" + std::to_string(static_cast<int32_t>(res)) + "," +
                               std::to_string(count) + ")");
            });
    }
};

}  // namespace core_test
