#pragma once
// The speed-up dialog, so far only its show argument, kept while shown.

#include <optional>
#include <string>

#include "game/core/Callback.h"
#include "game/ui/BaseLayer.h"

namespace game {

struct SpeedUpDlgParams {
    // Full length of the countdown, in seconds.
    float totalTime = 0;
    // Time still to run; the dialog counts it down here.
    float remainTime = 0;
    // Run when the speed-up is granted.
    Action speedUpCallBack;
    std::string titleName;
    bool isRoleRect = false;
    // A making seat's countdown (its own ad unit).
    bool isMakeGoods = false;
};

class SpeedUpDlg : public BaseLayer {
public:
    std::optional<SpeedUpDlgParams> dlgParams;
    bool isShow = false;

    void OnShow(const std::any& obj) override;
    void OnHide() override;
};

}  // namespace game
