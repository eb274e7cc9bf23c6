#pragma once
// The wingman and shield research rooms: machine buildings over their level
// tables whose tap (and level-up marker) opens the research dialog, and their
// pages in the build panel and the info dialog.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "game/config/ConfigDatabases.h"
#include "game/station/buildings/LevelMachine.h"
#include "game/station/ui/BuildContents.h"
#include "game/station/ui/BuildInfoContents.h"

namespace engine {
class Transform;
}

namespace game {

// What tells the two rooms apart.
struct ResearchRoomTexts {
    const char* firstBuild;  // the statistic of the first completion button
    const char* levelPrefix;  // + (level + 1) + "级"
};

template <class Database>
class ResearchMachine : public LevelMachine<Database> {
public:
    using Row = BaseBuilding::Row;

    void ShowCompleteBtn() override;

protected:
    void OnLevelUpHeaderTap() override { this->OnByClick(); }
    virtual ResearchRoomTexts Texts() const = 0;
};

class WeaponMachine : public ResearchMachine<WeaponConfigDatabase> {
public:
    const std::vector<std::shared_ptr<WeaponConfigData>>& weaponConfigData() const { return levelRows.all(); }

    void OnByClick() override;
    void AddExp(engine::Transform* pos, int32_t exp) override;

protected:
    ResearchRoomTexts Texts() const override { return {"建造僚机建筑", "僚机建筑升至"}; }
};

class ShieldMachine : public ResearchMachine<ShieldConfigDatabase> {
public:
    const std::vector<std::shared_ptr<ShieldConfigData>>& shieldConfigData() const { return levelRows.all(); }

    void OnByClick() override;
    // The first build's experience waits in the world record.
    void AddExp(engine::Transform* pos, int32_t exp) override;

protected:
    ResearchRoomTexts Texts() const override { return {"建造防御建筑", "防御建筑升至"}; }
};

class WeaponContent : public LevelTableContent<WeaponConfigDatabase> {};
class ShieldContent : public LevelTableContent<ShieldConfigDatabase> {};

// The info dialog's page: the embedded build page does the checks and the refund.
class ResearchInfoContent : public BaseBuildInfoContent {
public:
    engine::Ref<engine::Transform> buildContainer;

    void Init(BuildInfoDlg* infoDlg) override;
    void UpdateContent(bool isOnlyCurLevel) override;
    bool CheckGoods() override;
    bool CheckTechnologyLevel() override;
    void ReturnBuildGoods() override;
    using BaseBuildInfoContent::CheckGoods;
    using BaseBuildInfoContent::ReturnBuildGoods;
};

class WeaponInfoContent : public ResearchInfoContent {
public:
    // Nothing fills them.
    static inline std::vector<std::shared_ptr<BuildingConfigData>> sBuildDataArr;
    static inline std::vector<std::shared_ptr<BuildingConfigData>> sCropDataArr;

protected:
    const char* BlockClass() const override { return "WeaponContent"; }
};

class ShieldInfoContent : public ResearchInfoContent {
public:
    static inline std::vector<std::shared_ptr<BuildingConfigData>> sBuildDataArr;
    static inline std::vector<std::shared_ptr<BuildingConfigData>> sCropDataArr;

protected:
    const char* BlockClass() const override { return "ShieldContent"; }
};

}  // namespace game
