#pragma once
// The saved research of wingman weapons and shields, and the owned ships.

#include <cstdint>
#include <vector>

#include <memory>

#include "game/config/ConfigEnums.h"
#include "game/config/HangarRows.h"
#include "game/config/RowIds.h"
#include "game/core/BaseData.h"

namespace game {

// The "nothing equipped" value of WeaponType and ShieldType.
constexpr int32_t kNoneSelected = -1;

// The research levels of a weapon (or shield) kind: 0 to the table's last.
engine::Domain ResearchLevels(bool shield, int32_t type);
// 0 to the last level row of the ship in the ship table.
engine::Domain ShipLevels(int32_t id);

struct WeaponProperty {
    int32_t id = 0;
    int32_t level = 0;
    WeaponType type = WeaponType::BulletWeapon;
    bool isCompleteBuild = false;
    int32_t curProperty = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id, engine::Count());
        v("level", level, [this] { return ResearchLevels(false, static_cast<int32_t>(type)); });
        v("type", type, engine::Members(WeaponType::BulletWeapon, WeaponType::DTrafiguraWeapon, "a weapon kind").Drop());
        v("isCompleteBuild", isCompleteBuild);
        v("curProperty", curProperty, engine::Count());
    }
};

struct ShieldProperty {
    int32_t id = 0;
    int32_t level = 0;
    ShieldType type = ShieldType::RhombusShield;
    bool isCompleteBuild = false;

    void VisitFields(engine::Visitor& v) {
        v("id", id, engine::Count());
        v("level", level, [this] { return ResearchLevels(true, static_cast<int32_t>(type)); });
        v("type", type, engine::Members(ShieldType::RhombusShield, ShieldType::ReverseCloverShield, "a shield kind").Drop());
        v("isCompleteBuild", isCompleteBuild);
    }
};

class WeaponsData : public BaseData<WeaponsData> {
public:
    WeaponType curSelect = static_cast<WeaponType>(kNoneSelected);
    // Indexed by type: entry n has type n.
    std::vector<WeaponProperty> weaponProperty;

    WeaponsData() {
        for (int32_t i = 0; i < 6; ++i) weaponProperty.push_back({i, 0, static_cast<WeaponType>(i), false, 0});
    }

    // The research row of the type at its saved level, or null.
    std::shared_ptr<ShipWeaponConfigData> GetCurSelectData(WeaponType weaponType) const;
    // The entry of the type (the list is indexed by type); throws out of range.
    WeaponProperty& GetWeaponProperty(WeaponType weaponType);
    // Entry 0 only.
    bool IsUnlock() const { return !weaponProperty.empty() && weaponProperty[0].level > 0; }

    // Entries missing from the list (one per kind) start from their defaults.
    void Mend(RecordMends& mends);
    void VisitFields(engine::Visitor& v) {
        v("curSelect", curSelect,
          engine::Members(kNoneSelected, WeaponType::DTrafiguraWeapon, "a weapon kind or none").ResetTo(kNoneSelected));
        v("weaponProperty", weaponProperty);
    }
};

class ShieldData : public BaseData<ShieldData> {
public:
    ShieldType curSelect = static_cast<ShieldType>(kNoneSelected);
    std::vector<ShieldProperty> shieldProperty;

    ShieldData() {
        for (int32_t i = 0; i < 6; ++i) shieldProperty.push_back({0, 0, static_cast<ShieldType>(i), false});
    }

    std::shared_ptr<ShipShieldConfigData> GetCurSelectData(ShieldType shieldType) const;
    ShieldProperty& GetShieldProperty(ShieldType shieldType);
    bool IsUnlock() const { return !shieldProperty.empty() && shieldProperty[0].level > 0; }

    void Mend(RecordMends& mends);
    void VisitFields(engine::Visitor& v) {
        v("curSelect", curSelect,
          engine::Members(kNoneSelected, ShieldType::ReverseCloverShield, "a shield kind or none").ResetTo(kNoneSelected));
        v("shieldProperty", shieldProperty);
    }
};

struct ShipInfo {
    int32_t id = 0;
    int32_t level = 0;
    int32_t star = 0;
    bool isNew = false;
    int32_t chipCount = 0;
    std::vector<int32_t> skillLevelArr;

    void VisitFields(engine::Visitor& v) {
        v("id", id, engine::IdOf(RowIds<ShipConfigDatabase>::Set("ship row")).Identifies());
        v("level", level, [this] { return ShipLevels(id); });
        v("star", star, engine::Range(0, 5));
        v("isNew", isNew);
        v("chipCount", chipCount, engine::Count());
        v("skillLevelArr", skillLevelArr, engine::Count());
    }
};

class ShipData : public BaseData<ShipData> {
public:
    std::vector<ShipInfo> shipInfoList;

    void VisitFields(engine::Visitor& v) { v("shipInfoList", shipInfoList); }
};

}  // namespace game
