#pragma once
// The content parts of the building info dialog, one per machine type: the
// property contents compare a value of the current level with the next one,
// the floor content lists the levels of the building the floor carries, the
// technology content lists what a level unlocks. Each checks and refunds the
// next step's cost and shows the building's introduction in the
// current-level view.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/config/BuildingRows.h"
#include "game/config/ConfigDatabases.h"
#include "game/core/GoodsInfo.h"
#include "game/station/ConstructInfo.h"
#include "game/station/ui/BaseBuildUIContent.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class BuildInfoDlg;

class BaseBuildInfoContent : public engine::Behaviour {
public:
    engine::Ref<BuildInfoDlg> dlg;
    std::shared_ptr<BuildingConfigData> data;
    std::shared_ptr<ConstructInfo> info;
    // The embedded build panel block (on the child "Content"): the next
    // step's gate, time and cost, and the finish-now price of the dialog.
    engine::Ref<BaseBuildUIContent> uiContent;
    engine::Ref<engine::Text> introduceText;

    virtual void Init(BuildInfoDlg* infoDlg);
    virtual void SetDataAndInfo(std::shared_ptr<BuildingConfigData> configData, std::shared_ptr<ConstructInfo> constructInfo);
    virtual void UpdateContent(bool isOnlyCurLevel);
    virtual bool CheckGoods() { return true; }
    virtual bool CheckTechnologyLevel() { return true; }
    virtual void ReturnBuildGoods() {}
    virtual void SetDataBase() {}

    // Only metal is checked against the goods store; a shortage shows its tip.
    bool CheckGoods(const std::vector<GoodsInfo>& goodInfoArr);
    void LackGoodsTip(GoodsType type);
    // "文明等级不足" for the technology building's own gate, else
    // "科研室等级不足" and the camera turns to the technology building.
    void LackWorldLevel(bool isTechnology);
    // Metal back to the store, up to its capacity.
    void ReturnBuildGoods(const std::vector<GoodsInfo>& goodsInfos);
    void UpdateIntroduceText(const std::string& introduce);

protected:
    // The registered class of the embedded block.
    virtual const char* BlockClass() const { return nullptr; }
    void ShowIntroduction(bool isOnlyCurLevel);
};

// The property pattern over one level table: rows of current value, arrow and
// next value.
template <class Database>
class LevelInfoContent : public BaseBuildInfoContent {
public:
    using Row = typename Database::RowType;

    std::vector<engine::Ref<engine::Text>> curPropertyTexts;
    std::vector<engine::Ref<engine::Text>> nextPropertyTexts;
    std::vector<engine::Ref<engine::Image>> arrowImgs;
    std::shared_ptr<Row> curData;
    std::shared_ptr<Row> nextData;

    void Init(BuildInfoDlg* infoDlg) override;
    void SetDataBase() override;
    void UpdateContent(bool isOnlyCurLevel) override;
    bool CheckGoods() override;
    bool CheckTechnologyLevel() override;
    void ReturnBuildGoods() override;
    using BaseBuildInfoContent::CheckGoods;
    using BaseBuildInfoContent::ReturnBuildGoods;

protected:
    // The shown values of a level row, one per property row.
    virtual std::vector<std::string> Values(const Row& row) const = 0;
    virtual size_t RowCount() const = 0;
    // The first build that costs nothing.
    virtual bool IsFreeBuild() const { return false; }
    std::shared_ptr<Row> LevelRow(int32_t level) const;
};

class GranaryInfoContent : public LevelInfoContent<GranaryConfigDatabase> {
protected:
    const char* BlockClass() const override { return "GranaryContent"; }
    std::vector<std::string> Values(const Row& row) const override;
    size_t RowCount() const override { return 1; }
};

class BunkerInfoContent : public LevelInfoContent<BunkerConfigDatabase> {
protected:
    const char* BlockClass() const override { return "BunkerContent"; }
    std::vector<std::string> Values(const Row& row) const override;
    size_t RowCount() const override { return 1; }
};

class RestRoomInfoContent : public LevelInfoContent<RestRoomConfigDatabase> {
protected:
    const char* BlockClass() const override { return "RestRoomContent"; }
    std::vector<std::string> Values(const Row& row) const override;
    size_t RowCount() const override { return 2; }
};

class MineFieldInfoContent : public LevelInfoContent<MineFieldConfigDatabase> {
protected:
    const char* BlockClass() const override { return "MineFieldContent"; }
    std::vector<std::string> Values(const Row& row) const override;
    size_t RowCount() const override { return 2; }
};

class GrazieryInfoContent : public LevelInfoContent<GrazieryConfigDatabase> {
protected:
    const char* BlockClass() const override { return "GrazieryContent"; }
    std::vector<std::string> Values(const Row& row) const override;
    size_t RowCount() const override { return 2; }
};

class CropInfoContent : public LevelInfoContent<CropConfigDatabase> {
protected:
    const char* BlockClass() const override { return "CropContent"; }
    std::vector<std::string> Values(const Row& row) const override;
    size_t RowCount() const override { return 2; }
    // Field 0's first build is free, as in the build panel.
    bool IsFreeBuild() const override;
};

class AccumulatorInfoContent : public LevelInfoContent<AccumulatorConfigDatabase> {
protected:
    const char* BlockClass() const override { return "AccumulatorContent"; }
    std::vector<std::string> Values(const Row& row) const override;
    size_t RowCount() const override { return 3; }
};

// The building rows of the machine and crop lists, for the floor and
// technology contents.
struct BuildRowLists {
    std::vector<std::shared_ptr<BuildingConfigData>> sBuildDataArr;
    std::vector<std::shared_ptr<BuildingConfigData>> sCropDataArr;

    void SetBuildDataArr();
    // The first crop-list row for crops and grazieries, else (or when none)
    // the first machine-list row; null when neither has one.
    std::shared_ptr<BuildingConfigData> GetBuildData(MachineType machineType) const;
};

class FloorInfoContent : public BaseBuildInfoContent {
protected:
    const char* BlockClass() const override { return "FloorContent"; }

public:
    // No more than this many level items are made.
    static constexpr int32_t kMaxLevelItems = 3;

    engine::Ref<engine::Transform> buildContainer;
    BuildRowLists rows;

    void Init(BuildInfoDlg* infoDlg) override;
    void UpdateContent(bool isOnlyCurLevel) override;
    bool CheckGoods() override;
    bool CheckTechnologyLevel() override;
    void ReturnBuildGoods() override;
    using BaseBuildInfoContent::CheckGoods;
    using BaseBuildInfoContent::ReturnBuildGoods;

    // The machine type a floor carries, by its model name.
    static MachineType GetMachineType(const std::string& prefabName);
    void UpdateBuildContainer();

private:
    const ExpendBuildInfo* FirstStep() const;
};

class TechnologyInfoContent : public BaseBuildInfoContent {
protected:
    const char* BlockClass() const override { return "TechnologyContent"; }

public:
    struct MachineInfo {
        std::string icon;
        std::string name;
    };

    engine::Ref<engine::Transform> buildContainer;
    std::shared_ptr<TechnologyConfigData> curData;
    std::shared_ptr<TechnologyConfigData> nextData;
    BuildRowLists rows;

    void Init(BuildInfoDlg* infoDlg) override;
    void SetDataBase() override {}
    void UpdateContent(bool isOnlyCurLevel) override;
    bool CheckGoods() override;
    bool CheckTechnologyLevel() override;
    void ReturnBuildGoods() override;
    using BaseBuildInfoContent::CheckGoods;
    using BaseBuildInfoContent::ReturnBuildGoods;

    void UpdateBuildContainer(const TechnologyConfigData* showData);
    void UpdateLittleBuild(engine::Transform* littleBuild, const UnlockInfo& unlockInfo);
    MachineInfo GetIconName(MachineType machineType) const;
};

}  // namespace game
