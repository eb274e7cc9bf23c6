#pragma once
// The three target banners of the level detail and result dialogs: the
// level's targets and, in the result dialog, whether the run met them. And
// two small widgets of the level screens: a UI text kept above a world
// object, and the low-hull warning's sound.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/exploration/LevelTypes.h"

namespace game {

class LevelTargetUI : public engine::Behaviour {
public:
    std::array<engine::Ref<engine::Transform>, 3> targetBannerArr;

    void Init();
    // `result` is none for a level never won.
    void Show(const LevelTarget& target, const LevelTarget* result, bool isInResultDlg);
    void UpdateTargetBanner(engine::Transform* banner, LevelTargetEnum targetEnum, float targetValue, float resultValue,
                            bool isInResultDlg);

    // The banner's icon and text for a kind; the text shows the result first
    // in the result dialog.
    static std::string IconPath(LevelTargetEnum kind);
    static std::string BannerText(LevelTargetEnum kind, float targetValue, float resultValue, bool isInResultDlg);
};

class TipTextFollow : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> partPos;

    void LateUpdate() override;
};

class PlayWarningEffect : public engine::Behaviour {
public:
    // Called by the object's own animation.
    void PlaySound();
};

}  // namespace game
