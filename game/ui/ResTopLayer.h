#pragma once
// The wallet bar along the top of the station screen: coins, diamonds, the
// technology level and the resources once unlocked; the landing place of
// collected resources. It follows the wallet's events while hidden too.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/ResEnum.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

namespace game {

class ResTopLayer : public BaseLayer {
public:
    engine::Ref<engine::Text> scienceLevelText;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Text> diamondText;
    engine::Ref<engine::Text> steelText;
    engine::Ref<engine::Text> sparText;
    engine::Ref<engine::Text> titaniumText;
    engine::Ref<engine::Text> magnesiumText;
    engine::Ref<engine::Text> converterMaterialText;
    engine::Ref<engine::Text> paperChipText;
    engine::Ref<engine::Button> btnAdd;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnDestroy() override;

    // Shows the groups of the resources 2 to 7 exactly when the list holds them.
    void ShowResItems(const std::vector<ResEnum>& resEnums);
    void UpdateScienceLevel();
    void UpdateCoin(int32_t coin);
    void UpdateDiamond(int32_t diamond);
    void UpdateSteel(int32_t steel);
    void UpdateSpar(int32_t spar);
    void UpdateTitanium(int32_t titanium);
    void UpdateMagnesium(int32_t magnesium);
    void UpdateConverterMaterial(int32_t count);
    void UpdatePaperChip(int32_t count);
    // The icon that flying icons of that resource head for.
    engine::Transform* GetResFlyTarget(ResEnum resEnum) const;

    // The coin label: digit groups of three and at least two digits up to
    // 9,999,999, the short form beyond.
    static std::string CoinText(int32_t coin);
    // The short forms of a total and its capacity: 1.5K/20K.
    static std::string CappedText(int32_t total, int32_t capacity);

private:
    void Subscribe(bool add);
};

}  // namespace game
