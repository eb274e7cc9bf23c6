#pragma once
// A short message that fades in, stays 2 s from its last show and hides
// itself; a new notice while one is visible replaces it.

#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// "请{n}秒后重试": the notice of a button that takes presses again in `seconds`.
std::string RetryNotice(int32_t seconds);

class NoticeDlg : public BaseLayer {
public:
    // The child "NoticeText".
    engine::Ref<engine::Text> noticeText;
    // The dialog's own background.
    engine::Ref<engine::Image> selfImg;
    // The display routine is running.
    bool isShowing = false;

    void InitProperty() override;
    // The parameter is the message; anything else shows an empty box.
    void OnShow(const std::any& obj) override;

private:
    engine::Routine Display();
    engine::RoutineHandle display;
};

}  // namespace game
