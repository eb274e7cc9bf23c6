/*
 * Measures how long named stretches of the game's start take and reports them as statistics
 * events. CtrlRecodeTime switches a stopwatch on or off, and Update adds the frame time to each
 * one that is on, so several can run together. The switches live in this component, the totals in
 * AppData.
 */
#include "game/operations/RecodeTimeManager.h"

#include <cstdio>
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "game/core/AppData.h"
#include "game/operations/SDKControl.h"

namespace game {

ENGINE_REGISTER_CLASS(RecodeTimeManager);

const char* RecodeTimeTypeName(RecodeTimeType type) {
    switch (type) {
        case RecodeTimeType::RecodeTime_StartGameToGuideOver: return "RecodeTime_StartGameToGuideOver";
        case RecodeTimeType::RecodeTime_StartGameToRealName: return "RecodeTime_StartGameToRealName";
        case RecodeTimeType::RecodeTime_PopupRealNameToPass: return "RecodeTime_PopupRealNameToPass";
        case RecodeTimeType::RecodeTime_RealNameToStartGuide: return "RecodeTime_RealNameToStartGuide";
        case RecodeTimeType::RecodeTime_GuideTime: return "RecodeTime_GuideTime";
    }
    return nullptr;
}

// Flag and Seconds must cover the same types: callers test at most the flag for null and then use
// the seconds directly.
bool* RecodeTimeManager::Flag(RecodeTimeType type) {
    switch (type) {
        case RecodeTimeType::RecodeTime_StartGameToGuideOver: return &isRecodeTime_StartGameToGuideOver;
        case RecodeTimeType::RecodeTime_StartGameToRealName: return &isRecodeTime_StartGameToRealName;
        case RecodeTimeType::RecodeTime_PopupRealNameToPass: return &isRecodeTime_PopupRealNameToPass;
        case RecodeTimeType::RecodeTime_RealNameToStartGuide: return &isRecodeTime_RealNameToStartGuide;
        case RecodeTimeType::RecodeTime_GuideTime: return &isRecodeTime_GuideTime;
    }
    return nullptr;
}

float* RecodeTimeManager::Seconds(RecodeTimeType type) {
    AppData* app = AppData::Instance();
    switch (type) {
        case RecodeTimeType::RecodeTime_StartGameToGuideOver: return &app->RecodeTime_StartGameToGuideOver;
        case RecodeTimeType::RecodeTime_StartGameToRealName: return &app->RecodeTime_StartGameToRealName;
        case RecodeTimeType::RecodeTime_PopupRealNameToPass: return &app->RecodeTime_PopupRealNameToPass;
        case RecodeTimeType::RecodeTime_RealNameToStartGuide: return &app->RecodeTime_RealNameToStartGuide;
        case RecodeTimeType::RecodeTime_GuideTime: return &app->RecodeTime_GuideTime;
    }
    return nullptr;
}

// Stopping sends the total even if the stopwatch was not running. Nothing here resets it, so a
// stretch of 5 s followed by another of 3 s reports about 5, then about 8.
void RecodeTimeManager::CtrlRecodeTime(RecodeTimeType type, bool isStart) {
    bool* flag = Flag(type);
    if (!flag) return;
    *flag = isStart;
    if (isStart) return;
    // The general numeric form, at most seven significant digits.
    char text[32];
    // A total of 1234.5678 is sent as "1234.568", and 12.5 stays "12.5".
    std::snprintf(text, sizeof(text), "%.7g", static_cast<double>(*Seconds(type)));
    SDKControl::Instance()->DoStatisticsEvent(RecodeTimeTypeName(type), std::string(text));
}

void RecodeTimeManager::Update() {
    const float dt = engine::Time::deltaTime();
    // Relies on the types being numbered from 0 without holes and on GuideTime being the last; a
    // type added after it is not counted until this bound moves.
    for (int32_t i = 0; i <= static_cast<int32_t>(RecodeTimeType::RecodeTime_GuideTime); ++i) {
        const auto type = static_cast<RecodeTimeType>(i);
        if (*Flag(type)) *Seconds(type) += dt;
    }
}

}  // namespace game
