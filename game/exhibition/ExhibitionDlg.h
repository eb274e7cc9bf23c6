#pragma once
// The booth's goods dialog: the warehouse's goods of one type, one row a
// stack, each row putting its goods on the booth.

#include <any>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class Image;
class PrefabAsset;
class Text;
class Toggle;
class Transform;
}  // namespace engine

namespace game {

struct GoodsConfigData;
struct WarehouseGoodsInfo;

// One warehouse stack in the goods dialog.
class ExhibitionGoodsItem : public engine::Behaviour {
public:
    engine::Ref<engine::Image> imgFlag;
    engine::Ref<engine::Text> labFlag;
    engine::Ref<engine::Text> labName;
    engine::Ref<engine::Text> labNum;
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Text> labIncome;
    engine::Ref<engine::Image> imgNew;
    engine::Ref<engine::Image> imgCoin;
    engine::Ref<engine::Button> btnChange;
    engine::Ref<engine::Text> labChange;
    engine::Ref<engine::Image> imgBg;
    engine::Ref<engine::Text> labTips;
    engine::Ref<engine::Transform> starBox;
    std::shared_ptr<WarehouseGoodsInfo> goodsInfo;
    std::shared_ptr<GoodsConfigData> cfg;
    int32_t goodsId = 0;

    // Once, when the dialog makes the row.
    void Init();
    void Show(const std::shared_ptr<WarehouseGoodsInfo>& data);
    void Hide();
    // By the button's caption: show, swap, make.
    void onClick();
    bool IsOldSpaceSuit() const { return goodsId == 2100; }

private:
    void Display();
};

class ExhibitionDlg : public BaseLayer {
public:
    static constexpr const char* ItemPath = "Prefabs/UI/Exhibition/ExhibitionGoodsItem";

    std::shared_ptr<engine::PrefabAsset> itemTemplate;
    engine::Ref<engine::Transform> contentTr;
    // The booth being filled.
    int32_t index = 0;
    // Per booth: {quality filter, type filter} last chosen.
    std::map<int32_t, std::array<int32_t, 2>> dic;
    int32_t qualityIndex = 0;
    int32_t typeIndex = 1;
    std::array<engine::Ref<engine::Toggle>, 5> togArr;
    std::array<engine::Ref<engine::Toggle>, 4> togTypeArr;

    void InitProperty() override;
    // The argument is the booth index (int32_t).
    void OnShow(const std::any& obj) override;
    void Show();
    void RefreshGoodsList();
    void OnQualityChange(bool isOn, int32_t index, engine::Toggle* toggle);
    void OnTypeChange(bool isOn, int32_t index, engine::Toggle* toggle);
    // "ExhibitionGoodsSelcet": the chosen goods on the booth, and close.
    void ExhibitionGoodsSelcet(int32_t goodsId, int32_t quality);
    void OnClose();
    static void SetLabSelectVisible(engine::Toggle* toggle, bool visible);
    void ChangeQualityShow(int32_t index, bool isFirst);
    void ChangeTypeShow(int32_t index, bool isFirst);
    void InitQualityToggle() {}
};

}  // namespace game
