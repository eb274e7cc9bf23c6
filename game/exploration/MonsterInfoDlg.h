#pragma once
// The monster introduction: the name and attack kind of a monster over the
// part it points at, while the game slows to a stop and back in 3 s.
// Nothing in the game shows it, and nothing sets its part position: without
// one it hides itself at once.

#include <any>
#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "game/exploration/MonsterType.h"
#include "game/ui/BaseLayer.h"

namespace game {

class MonsterProprety;

class MonsterInfoDlg : public BaseLayer {
public:
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> typeText;
    engine::Ref<engine::Transform> monsterInfo;
    engine::Ref<engine::Transform> partPos;
    engine::Ref<MonsterProprety> proprety;
    // Unscaled seconds at the showing.
    double showTime = 0;

    void InitProperty() override;
    // The argument is the monster's MonsterProprety.
    void OnShow(const std::any& obj) override;
    void OnHide() override;
    void Update() override;
    void LateUpdate() override;

    void ChangeInfo();
    // "钉刺" for a stud; empty outside the kinds.
    static std::string MonsterName(MonsterType type);

private:
    // Within the 3 s of the showing.
    bool mRamp = false;
    // The time scale is this dialog's until the 3 s are over or it hides.
    bool mScaling = false;
    void EndScaling();
};

}  // namespace game
