#pragma once
// A dialog background that slides up from below the screen and deals its
// list cells in from the right one by one, and a carousel of shrinking items.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Callback.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

// One list cell: its resting place, and the move out and back.
class DlgGrid : public engine::Behaviour {
public:
    glm::vec3 initLocalPos{0};

    void Init();
    // Local x 2000, y and z kept.
    void ReadyPlayAni();
    void PlayAni(float aniTime);
};

class DlgBg : public engine::Behaviour {
public:
    // The scroll views whose cells are dealt in; may be empty.
    std::vector<engine::Ref<engine::Transform>> scrollViewArr;
    engine::Ref<engine::RectTransform> bgRect;
    glm::vec2 initAnchorPos{0};
    // One UI-root height below the resting place, once the root is measured.
    glm::vec2 aniAnchorPos{0};

    void VisitFields(engine::Visitor& v) override;
    void Init();
    // Slides in and deals the first seven cells of each scroll view 0.07 s apart.
    void PlayEnterAni();
    void PlayExitAni(Action callBack);
    void InitGridArr();

private:
    static engine::Routine Deal(engine::Ref<DlgBg> self);
    std::vector<DlgGrid*> Grids(engine::Transform* scrollView) const;
};

// A carousel: items shrink with their distance from the front one and slide
// left and right.
class UIAnimation : public engine::Behaviour {
public:
    // Only the count is used: the number of items.
    std::vector<engine::Ref<engine::Transform>> allInfos;
    float gaps = 0;
    float reduceSize = 0;
    engine::Ref<engine::RectTransform> itemTemplate;
    engine::Ref<engine::Transform> itemParent;
    std::vector<engine::Ref<engine::Transform>> allItems;
    // Per distance: world position and scale of an item that far left, or right (or at).
    std::map<int32_t, std::pair<glm::vec3, glm::vec3>> leftPos, rightPos;
    int32_t currentItem = 0;

    int32_t CurrentItem() const { return currentItem; }
    void VisitFields(engine::Visitor& v) override;
    void Init(engine::RectTransform* mTemplate, engine::Transform* mParent);
    void Left();
    void Right();

private:
    void Slide();
};

}  // namespace game
