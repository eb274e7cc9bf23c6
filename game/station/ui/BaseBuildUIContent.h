#pragma once
// The content block of a build panel: what the next step of a building needs
// (gate level, build time, cost), its checks on build, its refund on cancel
// and the diamond price of finishing now. One class per machine type.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/config/BuildingRows.h"
#include "game/core/GoodsInfo.h"
#include "game/core/ResEnum.h"
#include "game/station/ConstructInfo.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class BuildGrid;
class BuildInfoDlg;

class BaseBuildUIContent : public engine::Behaviour {
public:
    engine::Ref<BuildGrid> grid;
    engine::Ref<BuildInfoDlg> infoDlg;
    engine::Ref<engine::Text> levelText1;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Text> metalText;
    std::shared_ptr<BuildingConfigData> data;
    std::shared_ptr<ConstructInfo> info;
    bool isMaxLevel = false;
    // The technology building, found by name on first need.
    static inline engine::Ref<engine::GameObject> sTechnologyBuild;
    float timer = 0;
    int32_t buildTotalTime = 0;

    // Hooks, in slot order.
    virtual void Init();
    virtual void SetDataAndInfo(std::shared_ptr<BuildingConfigData> configData, std::shared_ptr<ConstructInfo> constructInfo);
    virtual void UpdateContent();
    virtual bool CheckGoods() { return true; }
    virtual bool CheckTechnologyLevel() { return true; }
    virtual void ReturnBuildGoods() {}
    virtual void SetDataBase() {}
    virtual void UpdateLevelText() {}
    virtual void UpdateTimeText() {}
    virtual void UpdateMetalText() {}

    // Shared operations.
    bool CheckGoods(const std::vector<GoodsInfo>& goodInfoArr);
    void LackGoodsTip(GoodsType type);
    // Shared with the building info dialog's contents.
    static void LackWorldLevel(bool isTechnology);
    static void ReturnBuildGoods(const std::vector<GoodsInfo>& goodsInfos);
    int32_t CalculateDiamondNum(int32_t buildTime);
    void CountDownTimeText();
    void SetGrid(BuildGrid* g);
    void SetInfoDlg(BuildInfoDlg* dlg);
    // Writes the finish-now price of `buildTotalTime` to the host.
    void WritePrice();

    // The price follows a running build every frame.
    void Update() override;

protected:
    void SetText(const engine::Ref<engine::Text>& label, const std::string& text);
};

}  // namespace game
