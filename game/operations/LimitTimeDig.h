#pragma once
// The limited-time gift dialog: the live packs as a carousel of pages with a
// countdown, paged by buttons and swipes, selling the front page's pack; its
// pages and reward widgets; and the main screen's button that shows while a
// pack is live.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
class Toggle;
class Transform;
}  // namespace engine

namespace game {

class LimitContentItem : public engine::Behaviour {
public:
    int32_t Id = 0;
};

class LimitItem : public engine::Behaviour {
public:
    // The pack's id and the reward's position in its row.
    int32_t mState = 0;
    int32_t index = 0;

    void Refrishi();
};

class LimitTimeDig : public BaseLayer {
public:
    static constexpr const char* PagePath = "Prefabs/QmtTemp/LimitTime/limitTimeBagItem";
    static constexpr const char* ItemPath = "Prefabs/QmtTemp/LimitTime/LimitItem";
    static constexpr const char* TogglePath = "Prefabs/QmtTemp/LimitTime/Toggle";

    engine::Ref<engine::Transform> content, toggleGroup;
    engine::Ref<engine::Button> buyBtn, closeBtn, leftBtn, rightBtn;
    std::vector<engine::Ref<LimitContentItem>> mContentItems;
    std::vector<engine::Ref<engine::Toggle>> mToggles;
    float gaps = 40;
    float reduceSize = 0.2f;
    std::vector<engine::Ref<engine::RectTransform>> pages;
    // Carousel slots: [world position, local scale].
    std::map<int32_t, std::pair<glm::vec3, glm::vec3>> leftPos, rightPos;
    int32_t currentItem = 0;
    engine::Ref<engine::Text> oldPrice, newPrice, downime;
    engine::Ref<engine::Transform> zhekou;
    glm::vec2 firstTouch{0}, secondTouch{0};

    int32_t CurrentItem() const { return currentItem; }
    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnHide() override;
    float ShowAni() override;
    float HideAni() override;
    void Update() override;
    void VisitFields(engine::Visitor& v) override;

    void Left();
    void Right();
    void OnbuyBtnClick();
    void OnCloseBtnClick();
    // The pack of the front page; -1 without pages.
    int32_t CurrentId() const;
    static void DoStatistics(int32_t giftId, const char* statisticsType, bool activeShow);

private:
    void BuildScreen();
    void RefreshPrices(int32_t id);
    void Slide();
};

// On the main screen's limited-gift button.
class ShowLimitBtn : public engine::Behaviour {
public:
    engine::Ref<engine::Text> mTimeText;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    void Start() override;
    void Update() override;
};

}  // namespace game
