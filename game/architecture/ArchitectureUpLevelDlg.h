#pragma once
// The upgrade dialog of a built architecture. So far its argument: the
// architecture it was opened for, kept while shown.

#include "engine/core/Object.h"
#include "game/ui/ClosableDlg.h"

namespace game {

class BaseArchitecture;

class ArchitectureUpLevelDlg : public ClosableDlg {
public:
    engine::Ref<BaseArchitecture> architecture;

    void OnShow(const std::any& obj) override;
};

}  // namespace game
