#pragma once
// The main screen's side tip for an architecture whose build or upgrade has
// finished and waits for its completion tap.

#include "engine/core/Object.h"
#include "game/ui/BaseChangeTip.h"

namespace game {

class BaseArchitecture;

class ArchitectureChangeTip : public BaseChangeTip {
public:
    engine::Ref<BaseArchitecture> architecture;

    void Refresh(BaseArchitecture* target);
    void OnClick() override;
};

}  // namespace game
