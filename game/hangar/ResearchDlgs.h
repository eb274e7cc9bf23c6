#pragma once
// The wingman and shield research dialogs: the research room's own build
// panel (child "GridSpecial") and a scrolling list of six cards, one per
// weapon or shield type, on which a type is built, levelled with metal on the
// spot and equipped for the exploring ship. The two sides are one template
// over what tells them apart.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/HangarRows.h"
#include "game/hangar/HangarRecords.h"
#include "game/station/ui/BuildGrid.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class GameObject;
class Image;
class ScrollRect;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The wingman side.
struct WeaponSide {
    using RowData = ShipWeaponConfigData;
    using Database = ShipWeaponConfigDatabase;
    using Record = WeaponsData;
    using Type = WeaponType;
    static constexpr int32_t kRoomId = 29;
    static constexpr const char* RefreshEvent = "EventUpdateWeaponSpecialGrid";
    static constexpr const char* ValueLabel = "攻击力：";
    static constexpr const char* TipPrefix = "攻击力:+";
    static constexpr const char* IconPrefix = "UIImg/WeaponIcon/liaoji_";
    static constexpr const char* DesPrefix = "";
    static constexpr const char* LockedRoom = "僚机研究室";
    static constexpr const char* LowRoomNotice = "武器设备等级不足";
    static constexpr const char* StatisticsName = "僚机";
    static constexpr bool ButtonSound = true;
    static std::vector<WeaponProperty>& Entries() { return WeaponsData::Instance()->weaponProperty; }
    static int32_t CurSelect() { return static_cast<int32_t>(WeaponsData::Instance()->curSelect); }
    static void Select(int32_t type) { WeaponsData::Instance()->curSelect = static_cast<WeaponType>(type); }
};

// The shield side.
struct ShieldSide {
    using RowData = ShipShieldConfigData;
    using Database = ShipShieldConfigDatabase;
    using Record = ShieldData;
    using Type = ShieldType;
    static constexpr int32_t kRoomId = 30;
    static constexpr const char* RefreshEvent = "EventUpdateShieldSpecialGrid";
    static constexpr const char* ValueLabel = "防御：";
    static constexpr const char* TipPrefix = "防御:+";
    static constexpr const char* IconPrefix = "UIImg/ShieldIcon/waiji_";
    static constexpr const char* DesPrefix = "简介:";
    static constexpr const char* LockedRoom = "护盾研究室";
    static constexpr const char* LowRoomNotice = "护盾设备等级不足";
    static constexpr const char* StatisticsName = "外机";
    static constexpr bool ButtonSound = false;
    static std::vector<ShieldProperty>& Entries() { return ShieldData::Instance()->shieldProperty; }
    static int32_t CurSelect() { return static_cast<int32_t>(ShieldData::Instance()->curSelect); }
    static void Select(int32_t type) { ShieldData::Instance()->curSelect = static_cast<ShieldType>(type); }
};

// One research card.
template <class Side>
class SpecialGrid : public engine::Behaviour {
public:
    using RowData = typename Side::RowData;
    using RowPtr = std::shared_ptr<RowData>;
    // Research levels stop here, whatever the ladder lists.
    static constexpr int32_t kTopLevel = 79;
    // The level-up tip's length: the level rises when it ends.
    static constexpr float kTipTime = 0.6f;

    std::vector<RowPtr> curGroup;
    RowPtr nextLevelData;
    RowPtr currLevelData;
    int32_t curType = 0;

    engine::Ref<engine::GameObject> noSelectIconBg, selectBg, goods, goodsImg, upperParticle, upperImage, max, unlock;
    engine::Ref<engine::Text> goodsTex, nameTex, levelTex, desTex, defenseTex, defenseTypeTex, upperTipText,
        addPropertyTex, unlockText;
    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::GameObject> upperLevelBt, buildBt, selectBt;

    // False when "Goods" or "NoLockImg" is missing: the card is unusable.
    bool Init();
    void OnDestroy() override;
    void AddInfo(int32_t type, const std::vector<RowPtr>* tempGroup);
    void GetCurrLevelData();
    void UpdateUIData();
    void ShowMax();
    void ShowUnlockImg();
    void ShowUpperBtn();
    void ShowUpperTip(int32_t value, std::function<void()> action);
    void OnBuildBtn();
    void OnLevelUpBtn();
    void OnSelectBtn();

    // True while a level-up tip runs (the level has not risen yet).
    bool IsRaising() const { return raising; }

private:
    static int32_t RoomLevel();
    static int32_t Price(const RowPtr& row);
    int32_t& SavedLevel();
    void PlayEffect();
    void ButtonSound();
    bool inited = false;
    bool raising = false;
};

class WeaponSpecialGrid : public SpecialGrid<WeaponSide> {};
class ShieldSpecialGrid : public SpecialGrid<ShieldSide> {};

// The research dialog, shown with the research room's row.
template <class Side, class Card>
class ResearchDlg : public BaseLayer, public BuildGridHost {
public:
    using RowPtr = std::shared_ptr<typename Side::RowData>;
    static constexpr const char* CardPath = "Prefabs/UI/Dlg/BuildDlg/SpecialGrid";

    engine::Ref<engine::ScrollRect> scrollView;
    engine::Ref<engine::Transform> content;
    // Every row of the research table, in file order.
    std::vector<RowPtr> configDataGroup;
    std::shared_ptr<BuildingConfigData> buildInfo;
    engine::Ref<BuildGrid> buildGrid;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnCloseBtn() override;
    void ShowBuildPanel(const std::shared_ptr<BuildingConfigData>& info);
    void Init();
    void ShowBg();
    void HideBg();
    std::vector<Card*> Cards() const;

protected:
    // The shield side closes even when hidden, and tells the old room's
    // panel it closed before showing another's.
    virtual bool ClosesOnlyWhileShown() const { return true; }
    virtual bool AnnouncesRebind() const { return false; }
};

class WeaponDlg : public ResearchDlg<WeaponSide, WeaponSpecialGrid> {};

class ShieldDlg : public ResearchDlg<ShieldSide, ShieldSpecialGrid> {
public:
    engine::Ref<engine::Transform> bg;

    void InitProperty() override;

protected:
    bool ClosesOnlyWhileShown() const override { return false; }
    bool AnnouncesRebind() const override { return true; }
};

}  // namespace game
