#pragma once
// The building info dialog, so far only its show argument: it keeps the
// argument while shown and runs its callback when hidden.

#include <memory>
#include <optional>

#include "game/config/BuildingRows.h"
#include "game/core/Callback.h"
#include "game/ui/BaseLayer.h"

namespace game {

struct BuildInfoDlgParam {
    // The current-level view (after a completion) rather than the full one.
    bool isOnlyCurLevel = false;
    std::shared_ptr<BuildingConfigData> data;
    // Run once the dialog has been hidden; may be empty.
    Action callBack;
};

class BuildInfoDlg : public BaseLayer {
public:
    std::optional<BuildInfoDlgParam> param;

    void OnShow(const std::any& obj) override;
    void OnHide() override;
};

}  // namespace game
