#pragma once
// How long new players take over the first steps: five timers whose seconds
// add up in the app record across runs, each reported when it is stopped.

#include <cstdint>

#include "game/core/MonoSingleton.h"

namespace game {

enum class RecodeTimeType : int32_t {
    RecodeTime_StartGameToGuideOver = 0,
    RecodeTime_StartGameToRealName = 1,
    RecodeTime_PopupRealNameToPass = 2,
    RecodeTime_RealNameToStartGuide = 3,
    RecodeTime_GuideTime = 4,
};

const char* RecodeTimeTypeName(RecodeTimeType type);

class RecodeTimeManager : public MonoSingleton<RecodeTimeManager> {
public:
    // Running flags; not saved, so every run starts with all stopped.
    bool isRecodeTime_StartGameToGuideOver = false;
    bool isRecodeTime_StartGameToRealName = false;
    bool isRecodeTime_PopupRealNameToPass = false;
    bool isRecodeTime_RealNameToStartGuide = false;
    bool isRecodeTime_GuideTime = false;

    // Starts or stops one timer; a stop reports the accumulated seconds.
    void CtrlRecodeTime(RecodeTimeType type, bool isStart);

    void Update() override;

private:
    bool* Flag(RecodeTimeType type);
    static float* Seconds(RecodeTimeType type);
};

}  // namespace game
