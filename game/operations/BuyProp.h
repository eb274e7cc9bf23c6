#pragma once
// The diamond shop: paid diamond packs with a bonus that is larger for the
// first purchases, and free packs for an ad once a day. Each row keeps its own
// copy of the table row in the shop's record.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/config/SignRows.h"
#include "game/operations/OfferUtil.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace game {

struct BuyPropItem {
    bool isGetFirst = false;
    bool isAdGet = false;
    bool isAd = false;
    BuyPropConfigData mBuyPropConfigData;

    void VisitFields(engine::Visitor& v) {
        v("isGetFirst", isGetFirst);
        v("isAdGet", isAdGet);
        v("isAd", isAd);
        v("mBuyPropConfigData", mBuyPropConfigData);
    }
};

struct BuyPropData {
    std::map<int32_t, BuyPropItem> mBuyPropDic;
    DateTime currentTime;

    void VisitFields(engine::Visitor& v) {
        v("mBuyPropDic", mBuyPropDic);
        v("currentTime", currentTime);
    }
};

struct BuyPropEvent {
    static constexpr const char* BuyPropRefrishiUi = "BuyPropRefrishiUi_Key";
};

class BuyPropControl : public OfferControl<BuyPropControl, BuyPropData> {
public:
    static constexpr const char* Local_Key = "BuyProp_Key";

    // Loads or makes the record; ad rows open again on the first load of a
    // later day; table rows without an item get one.
    void LoadData();
    void Init() { LoadData(); }
    std::vector<BuyPropConfigData> mBuyPropConfis() const;
    BuyPropItem* mBuyPropItem(int32_t id);
    // One purchase of the first-purchase bonus counted.
    void SetFirstBuy(int32_t id);
    void SetAdhow(int32_t id);
    void AddWard(int32_t type, int32_t addCount, engine::Transform* trans);

private:
    friend class OfferControl<BuyPropControl, BuyPropData>;
    BuyPropControl() = default;
    void AddMissingItems();
};

class BuyItem : public engine::Behaviour {
public:
    int32_t id = 0;
    bool isSpecial = false;

    BuyPropItem* mItem() const { return BuyPropControl::Instance()->mBuyPropItem(id); }
    // Binds the ad and buy buttons, once.
    void Bind();
    void Init();
    void RefrishUi();
    void BuyBtnClick();
    void AdBtnClick();
    static void DoStatistics(int32_t price, const std::string& statisticsType);

    void VisitFields(engine::Visitor& v) override;

private:
    bool bound = false;
    engine::Transform* Part(const char* path) const;
};

class BuyPropDig : public BaseLayer {
public:
    static constexpr const char* ItemPath = "Prefabs/QmtTemp/BuyDamiond/buyItem";
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Transform> content;
    std::vector<engine::Ref<BuyItem>> mBuyItems;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    float ShowAni() override;
    float HideAni() override;
    void OnDestroy() override;
    void LoadItem();
    void RefrishItemUi();
    void CloseBtnClick();
};

}  // namespace game
