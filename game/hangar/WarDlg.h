#pragma once
// The war overlay of a pirate assault: the flashing warning when a wave
// comes, the counter of pirates left, and three tips nothing opens yet (the
// arrival tip, the countdown tip and the monster introduction). The war's
// damage numbers are placed in its rectangle.

#include <any>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

// Slides in to x 0 and out to x -800, over 1 s each.
class WarContent : public engine::Behaviour {
public:
    engine::Ref<engine::Text> monsterNumText;
    bool isShow = false;

    void Init();
    void Show();
    void Hide();
    // "剩余敌人总数:" and the count; slides out at 0 or below, else in.
    void UpdateEnemyNum(int32_t num);
};

class WarDlg : public BaseLayer {
public:
    bool isInit = false;
    engine::Ref<engine::GameObject> tipWarning;
    engine::Ref<WarContent> warContent;
    engine::Ref<engine::Transform> previewTip;
    bool isPreviewTipShow = false;
    engine::Ref<engine::Transform> comeTip;
    engine::Ref<engine::Transform> monsterIntroduce;

    // The counter, the overlay shown first when it is not set up yet.
    WarContent* GetWarContent();
    // Hides the overlay and shows it again, so it comes to the front.
    void Show();
    void OnShow(const std::any& obj) override;
    void OnHide() override;
    void Init();

    engine::Routine ShowWarningTip(float warningTime);
    engine::Routine ShowWarningTipWithoutText(float warningTime);
    engine::Routine ShowComeTip();
    void ShowPreviewTip(int32_t second);
    void ShowMonsterIntroduce();
    void PlayWarningSound() {}

private:
    engine::Routine WarningTip(float warningTime, bool withText);
};

}  // namespace game
