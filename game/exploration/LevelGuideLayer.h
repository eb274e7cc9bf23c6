#pragma once
// The training monster's watcher, and a reduced HUD for the guided novice
// level (ore counter, hull bar, little map). The level runs with the normal
// HUD: nothing opens this one.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "game/ui/BaseLayer.h"

namespace game {

class ButtleGuide;
class LittleMap;
class StudProperty;

// On the training monster: its first frame without health moves the guide
// from the fight to the scan, once.
class MonsterDieGuide : public engine::Behaviour {
public:
    engine::Ref<StudProperty> studProperty;
    engine::Ref<ButtleGuide> buttleGuide;

    void Start() override;
    void Update() override;

private:
    bool mDone = false;
};

class LevelGuideLayer : public BaseLayer {
public:
    engine::Ref<engine::Text> metalText;
    engine::Ref<engine::Image> bloodImg;
    engine::Ref<game::LittleMap> LittleMap;
    int32_t hasGetMetal = 0;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnHide() override;
    void OnDestroy() override;

    void UpdateMetalText();
    void UpdateBloodImg();
    void UpdateBloodImgActive(bool shown);
    void AddCollectMetal(int32_t addNum);
    void HideMapStarMonster();
    void ShowMapMonster();
    void ShowMapStar();

private:
    bool mBound = false;
};

}  // namespace game
