#pragma once
// A booth's coin pile: an award every 5 s while its goods are on show, a dial
// turning once per period, a short burst when an award lands, and a tap that
// flies the coins to the wallet. The display part serves the collector's
// material pile too.

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/config/ConfigDatabases.h"
#include "game/core/ResEnum.h"
#include "game/exhibition/ExhibitionHeaders.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class AutoCoinAddEffect2 : public engine::Behaviour {
public:
    bool isCreate = false;
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Transform> effect;
    engine::Ref<engine::Text> labNum;

    // Finds the children on the first call only.
    virtual void InitProperty();
};

class AutoCoinAddEffect1 : public AutoCoinAddEffect2 {
public:
    engine::Ref<engine::Image> image;

    void InitProperty() override;
};

// The number, the dial and the burst; `Restart` says whether a new burst
// cuts the running one short (the booth pile) or runs beside it.
template <class Base, bool Restart>
class CoinAddEffect : public Base {
public:
    glm::vec3 mZeroVec{0, 0, 0};
    glm::vec3 mOneVec{1, 1, 1};
    // The dial's rest angle in degrees.
    float originRotation = 180;
    engine::Sequence seq;

    void Init() { this->InitProperty(); }
    void ChangeNum(float val);
    void ChangeRotation(float val);
    void SetEffectVisibile(bool isVisible);
    void OnComplete();
    void Clear();
    void Show(const std::any&);
    void Hide();
    void OnDestroy() override { Clear(); }
};

class CoinAddEffect2 : public CoinAddEffect<AutoCoinAddEffect2, true> {};
class CoinAddEffect1 : public CoinAddEffect<AutoCoinAddEffect1, false> {};

// Flies `count` coins from a UI point (2D) or a scene point (3D) to the
// top bar's coin counter; `onCollect` gets the parts, which add up to count.
// Without the collect layer the whole count is handed over at once.
void FlyCoins(bool is3D, const glm::vec3& from, int32_t count, std::function<void(int32_t, bool)> onCollect);
// The same for any resource, in `collectCount` icons, to its counter.
void FlyRes(ResEnum type, bool is3D, const glm::vec3& from, int32_t count, int32_t collectCount,
            std::function<void(int32_t, bool)> onCollect);

// A float's default text: whole numbers without decimals.
std::string FloatText(float val);

struct BoothInfo;

// A pile's set-up shared by the coin and material piles: its "btn" calls
// onClick, and the burst from `effectPath` is made under it (null, with an
// error naming `who`, when the template is missing).
engine::GameObject* SetUpPile(BaseExhibitionHerder& pile, const char* who, const char* effectPath,
                              std::function<void()> onClick);

class ExhibitionCoin : public BaseExhibitionHerder {
public:
    static constexpr const char* EffectTemplatePath = "Prefabs/UI/CoinAddEffect2";

    int32_t goodsId = 0;
    // Only scales the dial after a collection; never caps the pile.
    float MAX_COIN = 100;
    int32_t curCoin = 0;
    // Seconds gathered toward the next award.
    float interval = 0;
    std::shared_ptr<GoodsConfigData> cfg;
    int32_t index = 0;
    engine::Ref<CoinAddEffect2> effect;
    // The award period in seconds.
    int32_t time = 5;
    // Booth index; its counter is architecture 22 + buildId.
    int32_t buildId = 0;

    void Init(engine::Transform* partPos, engine::Camera* uiCamera) override;
    void OnDestroyGame() override;
    void OnInit(const std::any& data) override;
    // The pile's rate follows the goods; the coins in it stay.
    void InitUIData(int32_t goodsId);
    // income × 5 × the counter's addIncrement, truncated.
    int32_t GetExhibitionAward();
    void RefreshUI();
    // Hands back coins carried over a level trip, plus one award.
    void RefrishiTempUi(int32_t curcoin);
    void GuideTempRefrishiUI(float tempTem);
    void OnClick();

private:
    void Award();
};

}  // namespace game
