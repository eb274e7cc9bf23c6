#pragma once
// The income of the time away: the booths' coins and the collector's
// material, taken plainly or, after a rewarded ad, times the stop a swinging
// pointer lands on.

#include <any>
#include <array>
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/core/ResEnum.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

namespace game {

class ExhibitionOffLineDig : public BaseLayer {
public:
    engine::Ref<engine::Text> labTime;
    engine::Ref<engine::Text> labCnt;
    engine::Ref<engine::Text> coinCnt;
    engine::Ref<engine::Button> btnDoubleGet;
    engine::Ref<engine::Button> btnGet;
    engine::Ref<engine::Transform> rotationPoint;
    // A take has started; cleared at every show.
    bool isClick = false;
    int32_t rate = 1;
    // Converter material offered.
    int32_t damiond = 0;
    int32_t coin = 0;
    static constexpr std::array<int32_t, 5> rateArr{1, 2, 3, 2, 1};
    static constexpr std::array<float, 5> ratateArr{21, 11, 0, -10, -20};
    glm::vec3 tempVec{0, 0, 0};
    // Seconds offered.
    float offLineTime = 0;
    bool isShow = false;
    engine::Sequence rotateSeq;

    void InitProperty() override;
    // obj: the seconds away, as a float.
    void OnShow(const std::any& obj) override;
    void OnHide() override;
    void Update() override;

    void Init();
    void OnGet();
    void OnDoubleGet();
    void PlayAni();
    void OnComplete();
    void OnClose();
    void ClearTween();
    void GetReward();
    void GetDoubleReward(int32_t rate);
    void FlyReward(ResEnum mtype, engine::Transform* node, int32_t addCount);

    // Hours, minutes and seconds of what is left after whole days, "hh:mm:ss".
    static std::string FormatTime(float time);

private:
    // An ad take is waiting for its reward.
    bool mAdPending = false;
};

}  // namespace game
