#pragma once
// The tutorial's records over a fresh save folder, with the gates answering
// from the records (the switch that answers "done" is off).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/App.h"
#include "game/core/EventManager.h"
#include "game/guide/GuideManager.h"
#include "tests/game/ui/HudFixture.h"

namespace guide_test {

using namespace game;
using Status = GuideStepData::GuideStepStatus;

class GuideFixture : public ui_test::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        Tables();
        GuideManager::answerAsDone = false;
    }
    void TearDown() override {
        GuideManager::answerAsDone = true;
        GuideManager::rollbackMainTask = nullptr;
        HudFixture::TearDown();
    }
    static GuideStepData Rec(int32_t main, int32_t step, Status status, bool last = false) {
        return {static_cast<GuideMainStep>(main), step, last, status};
    }
    // The manager over exactly these records.
    static GuideManager* With(std::vector<GuideStepData> records) {
        GuideManager* g = GuideManager::Instance();
        g->stepDatas = std::move(records);
        return g;
    }
    // Every record of the opening main steps before `main` complete.
    static std::vector<GuideStepData> DoneBefore(int32_t main) {
        static const int32_t last[] = {4, 3, 4, 3, 1, 8, 8, 7};
        std::vector<GuideStepData> out;
        for (int32_t m = 0; m < main; ++m)
            for (int32_t s = 0; s <= last[m]; ++s) out.push_back(Rec(m, s, Status::Complete, s == last[m]));
        return out;
    }
    // Guide events and statistics, one log line each, in the order they came.
    void WatchGuide() {
        App::Instance()->channelEnum = ChannelEnum::Pellora;
        auto* events = EventManager::Instance();
        for (const char* key : {"EventGuideMainStepStart", "EventGuideSubStepStart", "EventGuideMainStepOver",
                                "EventGuideSubStepOver"}) {
            const std::string k = key;
            events->AddEvent(key, &watchOwner, [k](GuideMainStep m, int32_t s) {
                engine::Log::Info("seen " + k + " " + std::to_string(static_cast<int32_t>(m)) + "," + std::to_string(s));
            }, EventOrderEnum::Last);
        }
    }
    // The watched lines (events and statistics names) since the last clear.
    static std::vector<std::string> Seen() {
        std::vector<std::string> out;
        for (const auto& line : engine::Log::Lines()) {
            const std::string& t = line.text;
            if (t.rfind("seen ", 0) == 0) out.push_back(t.substr(5));
            const auto at = t.find("\"event_name\":\"");
            if (t.rfind("DoPelloraGameStatisticsEvent:", 0) == 0 && at != std::string::npos)
                out.push_back(t.substr(at + 14, t.find('"', at + 14) - at - 14));
        }
        return out;
    }

private:
    int watchOwner = 0;
};

}  // namespace guide_test
