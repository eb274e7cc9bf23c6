#pragma once
// What the pages of the galaxy event dialogs share: a page with a child
// "TimeText" counts down on the game clock from `countdownTimer` seconds
// when it is shown, writes the seconds left and calls OnTimeUp at the end;
// the page going away (hidden with its dialog, or replaced by the next step)
// clears its countdown.

#include <any>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class GalaxyEventContent : public engine::Behaviour {
public:
    // Where the event dialogs' sprites live.
    static constexpr const char* SpriteFolder = "UIImg/Galaxy/";
    // The tip of a chance let go.
    static constexpr const char* MissedText = "错过了一次发家致富的机遇";

    engine::Ref<engine::Text> timeText;
    std::string timeId;
    float countdownTimer = 30;

    void Awake() override;
    void OnDisable() override;
    // Starts the countdown when the page has a time text.
    virtual void Show(const std::any& info);
    virtual void StarCountdown();
    virtual void UpdateTimeText(float rate);
    virtual void OnTimeUp() {}

    void VisitFields(engine::Visitor& v) override;

    // The integer a page is shown with; -1 for none. Another type is a
    // programming error (std::bad_any_cast).
    static int32_t IdOf(const std::any& info);
    // The flag a result page is shown with; true for none.
    static bool FlagOf(const std::any& info);
    // The statistics event "Star_" + the selected ball + suffix.
    static void SendStarStatistic(const std::string& suffix, const std::string& value);
    // The small tip "提示" with `content` and the button "好的", which runs
    // `callBack` when there is one.
    static void ShowTip(const std::string& content, std::function<void(bool)> callBack = nullptr);
    static std::string SpritePath(const std::string& name) { return SpriteFolder + name; }

protected:
    // "<prefix>{0}S" with the seconds left at `rate`, halves to even.
    void WriteTimeText(float rate, const std::string& prefix);
    // Forgets the running countdown and clears its timer.
    void ClearCountdown();
    // Every button below the page calls `onClick` with itself.
    void WireButtons(std::function<void(engine::Button*)> onClick);
};

}  // namespace game
