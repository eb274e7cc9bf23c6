#pragma once
// The application root: the build's channel and ad network, and the store-all
// of the saved records.

#include <string>

#include "engine/core/Routine.h"
#include "game/core/AppEnums.h"
#include "game/core/MonoSingleton.h"

namespace game {

class App : public MonoSingleton<App> {
public:
    bool isFocus = true;
    ChannelEnum channelEnum = ChannelEnum::Pellora;
    AdEnum adEnum = AdEnum::Vesk;
    // Stored in the scene; start-up sets it once the station scene has loaded.
    bool isCanFocusFalse = false;

    // Restarts the game manager's minute count, then stores every saved record.
    // False when something was not stored (each failure is logged).
    bool AutoSaveData();

    // Every registered record, in the store-all's order, in one save-store
    // batch: a process killed midway leaves the previous complete state. A
    // record that cannot be had or stored is logged and skipped; the others
    // are still stored. False when anything was not stored.
    static bool SaveAllRecords();

    void VisitFields(engine::Visitor& v) override {
        MonoSingleton<App>::VisitFields(v);
        v("isCanFocusFalse", isCanFocusFalse);
    }

    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;
    // The host shows a text to the player through this, by message name.
    void showTip(const std::string& text);

    // Posts the review-mode flag to the maker's game service, whose address
    // root is the setting "game_service_url", and logs the outcome. Nothing
    // starts it.
    engine::Routine UpdateIosReviewMode();
};

}  // namespace game
