#pragma once
// The collector's material pile: a fixed amount every production step while
// the station scene is shown, no cap, and a tap that flies the whole units to
// the wallet and keeps the fraction.

#include <any>
#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "game/config/ConfigDatabases.h"
#include "game/exhibition/ExhibitionCoin.h"
#include "game/exhibition/ExhibitionHeaders.h"

namespace game {

class MetalDivertorArchitecture;

class ExhibitionDiamond : public BaseExhibitionHerder {
public:
    static constexpr const char* EffectTemplatePath = "Prefabs/UI/CoinAddEffect1";

    int32_t goodsId = 0;
    float cd = 10;
    // Only scales the dial after a tap; never caps the pile.
    float MAX_COIN = 100;
    float curCoin = 0;
    // Seconds gathered toward the next addition.
    float interval = 0;
    std::shared_ptr<GoodsConfigData> cfg;
    int32_t index = 0;
    engine::Ref<CoinAddEffect1> effect;

    // The collector's step in seconds, and its whole seconds (at least one).
    float ProductTime() const;
    int32_t time() const;
    float addCount() const;

    void Init(engine::Transform* partPos, engine::Camera* uiCamera) override;
    // Only the anchor, on a new collector model.
    void RestInitPos(engine::Transform* partPos, engine::Camera* uiCamera);
    void OnDestroyGame() override;
    void OnInit(const std::any& data) override;
    void InitUIData(int32_t goodsId);
    void RefreshUI();
    void GuideTempRefrishiUI(float tempTem);
    void OnClick();

private:
    void Tick(float threshold);
    static MetalDivertorArchitecture* Collector();
};

}  // namespace game
