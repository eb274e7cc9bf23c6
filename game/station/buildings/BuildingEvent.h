#pragma once
// Keys of the building events. Rows travel as std::shared_ptr<BuildingConfigData>,
// records as std::shared_ptr<ConstructInfo>.

namespace game {

struct BuildingEvent {
    // The building's row: a build or upgrade job is paid and posted.
    static constexpr const char* EventBuildStart = "EventBuildStart";
    // The record: a worker begins to build.
    static constexpr const char* EventBuildStartWork = "EventBuildStartWork";
    // The row: a completion tap.
    static constexpr const char* EventBuildComplete = "EventBuildComplete";
    // The record: a machine's completion.
    static constexpr const char* EventBuildLevelUp = "EventBuildLevelUp";
    // The row: a building reveals its finished model.
    static constexpr const char* EventNextBuildPart = "EventNextBuildPart";
    // The row: the build panel closes.
    static constexpr const char* EventBuildPanelClose = "EventBuildPanelClose";
    // No argument: the next levels may have become allowed.
    static constexpr const char* EventTechnologyLevelUp = "EventTechnologyLevelUp";
    // The row: a job is cancelled.
    static constexpr const char* EventCancelBuild = "EventCancelBuild";
    static constexpr const char* EventBuildClick = "EventBuildClick";
};

}  // namespace game
