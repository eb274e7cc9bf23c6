#pragma once
// The level map: one chapter of level buttons on a scrolling star field.
// Each button shows its number, its first reward's icon, its lock or its
// stars and the line leading on; a playable one opens the level detail.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/config/ExplorationRows.h"
#include "game/exploration/LevelTypes.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class LevelMapBt : public engine::Behaviour {
public:
    LevelIdx levelIdx;
    LevelIdx lastLevelIdx;
    // The path line from this button; set on the template.
    engine::Ref<engine::GameObject> line;
    engine::Ref<engine::Image> resImg;
    engine::Ref<engine::Text> levelIdxText;
    engine::Ref<engine::Transform> stars;
    engine::Ref<engine::Transform> choose;
    engine::Ref<engine::Transform> special;
    engine::Ref<engine::GameObject> chooseLight;
    engine::Ref<engine::GameObject> lockGo;
    bool isPass = false;
    bool IsUnlock = false;
    // 0: the level before is not won; 1: the technology level is too low.
    int32_t unlockReason = 0;
    std::shared_ptr<LevelConfigData> configData;
    int32_t StarNum = 0;

    static inline const engine::Color White{1, 1, 1, 1};
    static inline const engine::Color Gray{0.5f, 0.5f, 0.5f, 1};

    void VisitFields(engine::Visitor& v) override;
    void Init();
    void Show();
    void OnSelect();
    void OnNotSelect();
    void OnClick();
    void UpdateResImg();
    void UpdatePass(const LevelTarget& result);
    void UpdateUnlock();
    void UpdateLock();
    void UpdateStars(int32_t count);
    void UpdateLine(bool isShow, bool isGray);
    void UpdateSpecial(const engine::Color& color);

    static std::string IdxText(const LevelIdx& idx) {
        return std::to_string(idx.bigIdx) + "-" + std::to_string(idx.smallIdx);
    }

private:
    bool mInit = false;
};

class LevelMapStar : public engine::Behaviour {
public:
    glm::vec3 randomRot{0, 0, 0};

    void OnEnable() override;
    void Update() override;
};

class LevelMap : public BaseLayer {
public:
    engine::Ref<engine::RectTransform> stars;
    engine::Ref<engine::RectTransform> scrollContent;
    std::vector<engine::Ref<LevelMapBt>> curMapBtArr;
    engine::Ref<LevelMapBt> selectMapBt;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void InitMapBts();
    // The chapter's buttons include its hidden ones: a branch button hidden
    // while locked is still refreshed, so a won way shows it.
    void ShowChapter(int32_t chapterIdx);
    void UpdateMapBts();
    LevelMapBt* GetNewestUnlockBt() const;
    void SelectMapBt(LevelMapBt* bt);
    int32_t GetCurStarNum() const;
    int32_t GetMaxStarNum() const;
    void OnScrollViewSlide(glm::vec2 value);
    void OnCloseBtClick();
};

}  // namespace game
