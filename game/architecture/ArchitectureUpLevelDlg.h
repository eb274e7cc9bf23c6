#pragma once
// The upgrade dialog of a built architecture: its level and the pictures of
// this level and the next, its description, one or two rows comparing the
// figure the upgrade improves, the next cost, the goods the production
// unit's next level brings, and the upgrade button, enabled only when the
// technology level allows the next level and the wallet covers its whole cost.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/GoodsInfo.h"
#include "game/ui/ClosableDlg.h"

namespace engine {
class Button;
class GameObject;
class Image;
class PrefabAsset;
class Text;
class Transform;
}  // namespace engine

namespace game {

class BaseArchitecture;
struct GoodsConfigData;
struct PaperInfo;

// One comparison row: current value, arrow, next value.
class ArchitectureUpLevelDlgGrid : public engine::Behaviour {
public:
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Image> resImg;
    engine::Ref<engine::Text> nextText;
    engine::Ref<engine::Text> curText;
    engine::Ref<engine::GameObject> upImg;

    void FindParts();
    // id 0 is the first row, 1 the second.
    void Init(BaseArchitecture* architecture, int32_t id);
    void SetValue(const std::string& cur, const std::string& next);
    void SetTitle(int32_t id, const std::string& str1, const std::string& str2);
};

// One goods item of the production unit's list.
class ProductionUnitsGrid : public engine::Behaviour {
public:
    static constexpr const char* ExhibitionFolder = "UIImg/Exhibition/";

    engine::Ref<engine::Image> imgFlag;
    engine::Ref<engine::Text> labFlag;
    engine::Ref<engine::Text> labName;
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::GameObject> imgNew;
    engine::Ref<engine::Image> imgBg;
    engine::Ref<engine::Transform> starBox;
    engine::Ref<engine::Transform> resContent;
    engine::Ref<engine::Text> paperText;
    std::shared_ptr<GoodsConfigData> config;
    std::shared_ptr<PaperInfo> paperInfo;
    bool isPaperClipEnough = false;

    void Init();
    void Show(const std::shared_ptr<GoodsConfigData>& row);
    void Hide();
    void UpdateUnlock();
    void UpdateLock();
    void UpdateStars(int32_t n);
    void UpdateResContent(const std::vector<GoodsInfo>& goods);
};

// The goods the production unit's next level unlocks.
class ProductionUnitsGoods : public engine::Behaviour {
public:
    static constexpr const char* ItemPath = "Prefabs/UI/MakeLayer/ProductionUnitsItem";

    engine::Ref<engine::Transform> content;
    int32_t typeTogIndex = 0;
    int32_t technologyTogIndex = 0;
    std::shared_ptr<engine::PrefabAsset> itemPrefab;

    void Init();
    void RefreshGoodsList();

private:
    bool mInit = false;
};

class ArchitectureUpLevelDlg : public ClosableDlg {
public:
    static constexpr const char* GreyButton = "UIImg/Button/btn_hui";
    static constexpr const char* BlueButton = "UIImg/Button/btn_lan";

    engine::Ref<engine::Transform> littleBg;
    engine::Ref<engine::Transform> middle;
    engine::Ref<engine::Text> nameLevelText;
    engine::Ref<engine::Text> nextLevelText;
    engine::Ref<engine::Text> curLevelText;
    engine::Ref<engine::Image> nextLevelIcon;
    engine::Ref<engine::Image> curLevelIcon;
    engine::Ref<engine::Text> curLevelDecText;
    engine::Ref<engine::Text> goodsText;
    engine::Ref<engine::Image> goodsImg;
    engine::Ref<engine::Button> upBtn;
    engine::Ref<engine::GameObject> productTip;
    engine::Ref<ArchitectureUpLevelDlgGrid> tip1;
    engine::Ref<ArchitectureUpLevelDlgGrid> tip2;
    engine::Ref<ProductionUnitsGoods> productionUnits;
    engine::Ref<BaseArchitecture> architecture;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnRefreshData();
    void RefreshTip();
    void RefreshAllProductData() {}
    void RefreshBottom();
    void OnBuildBtn();
    void OnCloseBtClick() override;
    float ShowAni() override;
    float HideAni() override;

private:
    // The dialog shows the architecture the counter lesson's sub-step 2 or 6 upgrades.
    bool IsGuidedUpgrade(int32_t step) const;
    // Where the current picture stands below the maximum level.
    glm::vec2 mCurIconPos{0.0f};
};

}  // namespace game
