#pragma once
// The pause of a running level: the prop cells, with picks applied when the
// run goes on, and a way out of the level that pays nothing. Nothing opens it
// yet; it works when a caller shows it during a run.

#include <any>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/config/ExplorationRows.h"
#include "game/exploration/LevelDetailPropUI.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class LevelPause : public BaseLayer {
public:
    std::vector<engine::Ref<LevelDetailPropUI>> propUIArr;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    // Cell i shows the i-th prop row.
    void UpdatePropUIs();
    void OnContinueBtClick();
    void OnExitBtClick();
};

// A smaller pause cell without a lock; no dialog uses it yet.
class LevelPausePropUI : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> selectBg;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> effectText;
    engine::Ref<engine::GameObject> countGreenBg;
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::GameObject> tick;
    std::shared_ptr<PropConfigData> data;
    bool isSelect = false;

    void Init();
    void Show(std::shared_ptr<PropConfigData> tempData);
    void UpdateIcon();
    void UpdateEffectText();
    void UpdateCount();
    void OnClick();

private:
    void UpdateSelect();
};

}  // namespace game
