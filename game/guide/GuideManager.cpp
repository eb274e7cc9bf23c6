#include "game/guide/GuideManager.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveStore.h"

namespace game {

ENGINE_REGISTER_CLASS(GuideManager);

void GuideManager::Awake() {
    MonoSingleton<GuideManager>::Awake();
    engine::SaveStore& store = engine::SaveStore::Current();
    if (auto data = store.LoadJson(SaveKey)) {
        engine::Log::Info("Init Save Data");
        if (data->is_array()) {
            for (size_t i = 0; i < data->size(); ++i) {
                GuideStepData step;
                const std::string context = std::string(SaveKey) + "[" + std::to_string(i) + "]";
                for (const auto& line : engine::ReadFields((*data)[i], step, context)) engine::Log::Error(line);
                stepDatas.push_back(step);
            }
        } else {
            engine::Log::Error(std::string("GuideManager: the record \"") + SaveKey + "\" is not a list; nothing was read");
        }
        isAllComplete = engine::Preferences::GetInt("GuideIsAllComplete", 0) == 1;
    }
    if (answerAsDone) isAllComplete = true;
    if (stepDatas.empty()) {
        engine::Log::Info("New Data");
        stepDatas.push_back(GuideStepData{});
    }
}

bool GuideManager::IsCompleteGuide(GuideMainStep mainId, int32_t stepIndex) const {
    if (answerAsDone) return true;
    for (const auto& s : stepDatas)
        if (s.mainId == mainId && s.stepIndex == stepIndex) return s.status == GuideStepData::GuideStepStatus::Complete;
    return false;
}

bool GuideManager::IsCompleteMainGuide(GuideMainStep mainId) const {
    if (answerAsDone) return true;
    for (const auto& s : stepDatas)
        if (s.mainId == mainId && s.isLastStep) return s.status == GuideStepData::GuideStepStatus::Complete;
    return false;
}

bool GuideManager::IsStartMainGuide(GuideMainStep mainId, bool isAutoTrigger) const {
    if (answerAsDone) return false;
    if (IsCompleteMainGuide(mainId)) return false;
    if (mainId == GuideMainStep::PlatformVisit) return true;
    return isAutoTrigger || IsCompleteMainGuide(static_cast<GuideMainStep>(static_cast<int32_t>(mainId) - 1));
}

bool GuideManager::CheckTrigger(GuideMainStep mainStep, int32_t stepIdx, bool isAutoTrigger) const {
    if (answerAsDone) return false;
    return IsStartMainGuide(mainStep, isAutoTrigger) && (stepIdx == 0 || IsCompleteGuide(mainStep, stepIdx - 1)) &&
           !IsCompleteGuide(mainStep, stepIdx);
}

}  // namespace game

namespace game {

bool GuideManager::CheckTriggerOver(GuideMainStep mainStep, int32_t stepIdx, bool isAutoTrigger) const {
    if (answerAsDone) return false;
    if (IsCompleteGuide(mainStep, stepIdx)) return false;
    if (stepIdx > 0) return IsCompleteGuide(mainStep, stepIdx - 1);
    return mainStep == GuideMainStep::PlatformVisit || isAutoTrigger ||
           IsCompleteMainGuide(static_cast<GuideMainStep>(static_cast<int32_t>(mainStep) - 1));
}

}  // namespace game
