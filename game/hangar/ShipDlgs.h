#pragma once
// The station ship's pages in the build panel and the info dialog (what the
// next ship level needs), and the dialog that follows a completed upgrade.

#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "game/config/ConfigDatabases.h"
#include "game/station/ui/BaseBuildUIContent.h"
#include "game/station/ui/BuildInfoContents.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// The first ship row (file order) of `id` at `level`, or null.
std::shared_ptr<ShipConfigData> ShipRow(const std::shared_ptr<ShipConfigDatabase>& table, int32_t id, int32_t level);

class ShipPartContent : public BaseBuildUIContent {
public:
    static inline std::shared_ptr<ShipConfigDatabase> sDataBase;
    std::shared_ptr<ShipConfigData> nextData;

    std::shared_ptr<ShipConfigData> GetShipConfigData(int32_t level) const;

    void UpdateContent() override;
    bool CheckGoods() override;
    bool CheckTechnologyLevel() override;
    // The upgrade paid every entry; a cancel gives the metal back only.
    void ReturnBuildGoods() override;
    void SetDataBase() override;
    void UpdateLevelText() override;
    void UpdateTimeText() override;
    void UpdateMetalText() override;
};

class ShipPartInfoContent : public BaseBuildInfoContent {
public:
    static inline std::shared_ptr<ShipConfigDatabase> sDataBase;
    std::shared_ptr<ShipConfigData> curData;
    std::shared_ptr<ShipConfigData> nextData;

    std::shared_ptr<ShipConfigData> GetShipConfigData(int32_t level) const;

    void Init(BuildInfoDlg* infoDlg) override;
    void UpdateContent(bool isOnlyCurLevel) override;
    bool CheckGoods() override;
    bool CheckTechnologyLevel() override;
    void ReturnBuildGoods() override;
    void SetDataBase() override;
    using BaseBuildInfoContent::CheckGoods;
    using BaseBuildInfoContent::ReturnBuildGoods;

protected:
    const char* BlockClass() const override { return "ShipPartContent"; }
};

// Shown with the new ship level (int); it becomes visible two seconds later.
class ShipLevelUpDlg : public BaseLayer {
public:
    static constexpr float kShowDelay = 2;

    engine::Ref<engine::GameObject> ribbonEffect;
    engine::Ref<engine::Text> introduceText;
    std::shared_ptr<ShipCommonConfigDatabase> database;
    // The model stage of the shown level (level / 10).
    int32_t shipLevel = 0;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnHide() override;
    void OnKnowBtClick();

private:
    void ShowNow(const std::any& obj);
};

}  // namespace game
