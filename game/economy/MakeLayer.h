#pragma once
// The making dialog: the goods by kind and sub-kind, or the goods made most
// recently; each entry sells its blueprint for paper chips or shows the
// making cost with the make and details buttons.

#include <any>
#include <array>
#include <cstdint>
#include <memory>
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
struct PaperInfo;

class MakeLayerItem : public engine::Behaviour {
public:
    engine::Ref<engine::Image> imgFlag;
    engine::Ref<engine::Text> labFlag;
    engine::Ref<engine::Text> labName;
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Transform> imgNew;
    engine::Ref<engine::Image> imgBg;
    engine::Ref<engine::Transform> starBox;
    engine::Ref<engine::Transform> resContent;
    engine::Ref<engine::Transform> paperClip;
    engine::Ref<engine::Text> paperText;
    engine::Ref<engine::Text> unlockInfoText;
    engine::Ref<engine::Button> infoBt;
    engine::Ref<engine::Button> makeBt;
    engine::Ref<engine::Button> unlockBt;
    engine::Ref<engine::Transform> whiteBg;
    engine::Ref<engine::Text> makeNumText;

    std::shared_ptr<GoodsConfigData> Config;
    std::shared_ptr<PaperInfo> paperInfo;
    // Goods started from this entry since it was last filled.
    int32_t makeNum = 0;

    void Init();
    void Show(const std::shared_ptr<GoodsConfigData>& row);
    void Hide();
    void UpdateUnlock();
    void UpdateLock();
    void UpdateStars(int32_t stars);
    void UpdateMakeNumText(int32_t num);
    void ShowWhiteBg();
    void OnInfoBtClick();
    void OnMakeBtClick();
    void OnUnlockBtClick();
    void OnDestroy() override;

private:
    void OnPaperStarUp(int32_t goodsId);
};

class MakeLayer : public BaseLayer {
public:
    static constexpr const char* ItemPath = "Prefabs/UI/MakeLayer/MakeGoodsItem";

    std::array<engine::Ref<engine::Toggle>, 5> typeTogArr;
    std::array<engine::Ref<engine::Toggle>, 4> smallTogArr;
    engine::Ref<engine::Transform> content;
    std::shared_ptr<engine::PrefabAsset> itemTemplate;
    int32_t typeTogIndex = 0;
    int32_t smallTogIndex = 0;
    int32_t mShowId = 0;

    // A goods sub-kind's tab: 1 to 3 by the sub-kind table, 0 for any other value.
    static int32_t ConvertSmallTypeToTogIdx(int32_t smallType);

    void InitProperty() override;
    // Without an argument, or with the goods id (int) to open on.
    void OnShow(const std::any& obj) override;
    void OnHide() override;
    void RefreshGoodsList();
    void UpdateAllSmallTogText(int32_t kind);
    void OnTypeChange(bool isOn, int32_t index, engine::Toggle* tog);
    void OnSmallTogChange(bool isOn, int32_t index, engine::Toggle* tog);
    void SelectItem();
    void CheckRedPoint();
    // The shown entries, in list order.
    std::vector<MakeLayerItem*> ShownItems() const;
    // The list's vertical scroll position that brings entry p of `count`
    // (three to a row) into view; the top when there is less than one row.
    static float ScrollPosition(int32_t count, int32_t p);

private:
    void LoadTemplate();
    static void PaintTypeTog(engine::Toggle* tog);
    static void PaintSmallTog(engine::Toggle* tog);
};

}  // namespace game
