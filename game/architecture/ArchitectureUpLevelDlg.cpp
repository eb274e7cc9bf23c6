#include "game/architecture/ArchitectureUpLevelDlg.h"

#include "engine/core/ClassRegistry.h"
#include "game/architecture/BaseArchitecture.h"

namespace game {

ENGINE_REGISTER_CLASS(ArchitectureUpLevelDlg);

void ArchitectureUpLevelDlg::OnShow(const std::any& obj) {
    ClosableDlg::OnShow(obj);
    if (const auto* target = std::any_cast<engine::Ref<BaseArchitecture>>(&obj)) architecture = *target;
}

}  // namespace game
