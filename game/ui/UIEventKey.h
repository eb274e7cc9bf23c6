/*
 * Collects the names under which UI features exchange messages on the event bus. The text of a key
 * is what has to match: ResTopLayer subscribes with its own literals, such as "UpdateCoin", so a
 * value changed here has to change there too.
 */
#pragma once
// Event-bus keys of the UI features.

namespace game {

struct UIEventKey {
    // Among the Update keys, those for spar, coin, diamond and titanium equal strings that
    // ResTopLayer subscribes to; it has no handler for food, alloy, metal, energy or copper.
    static constexpr const char* UpdateSpar = "UpdateSpar";
    static constexpr const char* UpdateFood = "UpdateFood";
    static constexpr const char* UpdateCoin = "UpdateCoin";
    static constexpr const char* UpdateAlloy = "UpdateAlloy";
    static constexpr const char* UpdateDiamond = "UpdateDiamond";
    static constexpr const char* UpdateMetal = "UpdateMetal";
    static constexpr const char* UpdateEnergy = "UpdateEnergy";
    static constexpr const char* UpdateCopper = "UpdateCopper";
    static constexpr const char* UpdateTitanium = "UpdateTitanium";
    // The value starts with a small s, unlike the constant's name, so a literal elsewhere must be
    // spelled showBuildPanel.
    static constexpr const char* ShowBuildPanel = "showBuildPanel";
    static constexpr const char* AddWorldExp = "AddWorldExp";
    static constexpr const char* Add2DWorldExp = "Add2DWorldExp";
    static constexpr const char* EventPlotShowRole = "EventPlotShowRole";
    static constexpr const char* EventPlotHideRole = "EventPlotHideRole";
    static constexpr const char* EventTeach = "EventTeach";
    static constexpr const char* EventTeachComplete = "EventTeachComplete";
    static constexpr const char* EventTeachQuick = "EventTeachQuick";
    static constexpr const char* EventUpdateWeaponSpecialGrid = "EventUpdateWeaponSpecialGrid";
    static constexpr const char* EventUpdateShieldSpecialGrid = "EventUpdateShieldSpecialGrid";
    static constexpr const char* EventUpdateSelectShield = "EventUpdateSelectShield";
    static constexpr const char* EventUpdateSelectWeapon = "EventUpdateSelectWeapon";
    static constexpr const char* ShowArchitectureUpLevelPanel = "ShowArchitectureUpLevelPanel";
    // Name and value share this spelling; a literal used in place of the constant has to repeat it
    // letter for letter.
    static constexpr const char* ExhibitionGoodsSelcet = "ExhibitionGoodsSelcet";
    static constexpr const char* ExhibitionOffLine = "ExhibitionOffLine";
    static constexpr const char* RecoverGoods = "RecoverGoods";
    static constexpr const char* RefuseShopEr = "RefuseShopEr";
    static constexpr const char* ConversionSelect = "ConversionSelect";
    static constexpr const char* EventOffLineBack = "EventOffLineBack";
};

}  // namespace game
