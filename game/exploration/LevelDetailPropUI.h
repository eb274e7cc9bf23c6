#pragma once
// One prop slot: its icon, boost text and count, a lock until the level its
// row names is won, and a tick while it is chosen. A tap chooses or drops a
// held prop, or asks to buy one.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/config/ExplorationRows.h"
#include "game/guide/GuideManager.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class LevelDetailPropUI : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> selectBg;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> effectText;
    engine::Ref<engine::GameObject> countGo;
    engine::Ref<engine::GameObject> countGreenBg;
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::GameObject> tick;
    engine::Ref<engine::GameObject> lockGo;
    engine::Ref<engine::Text> lockLevelText;
    std::shared_ptr<PropConfigData> data;
    bool isUnlock = false;
    bool isSelect = false;

    void Init();
    void Show(std::shared_ptr<PropConfigData> row);
    void UpdateLock();
    void UpdateIcon();
    void UpdateEffectText();
    void UpdateCount();
    void TriggerPropGuide(GuideMainStep mainStep, int32_t propId);
    void OnClick();
    // While the pause dialog shows, a tap picks for the end of the pause.
    static bool IsInPauseDlg();

private:
    void UpdateSelect();
    bool mInit = false;
};

}  // namespace game
