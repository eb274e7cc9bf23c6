#pragma once
// Event keys of the resource updater.

namespace game {

class ResEvent {
public:
    static constexpr const char* ResEventUpdateStart = "ResEventUpdateStart";
    // One double: the fraction done.
    static constexpr const char* ResEventUpdateProgress = "ResEventUpdateProgress";
    static constexpr const char* ResEventUpdateFinish = "EventUpdateFinish";
    static constexpr const char* ResEventUpdateDownload = "ResEventUpdateDownload";
    // An update that could not be completed: nothing of the new version is
    // recorded and the asset manager keeps running on what it had.
    static constexpr const char* ResEventUpdateFailed = "ResEventUpdateFailed";
};

}  // namespace game
