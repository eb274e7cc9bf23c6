#pragma once
// The first-purchase gifts: packs sold once each, offered in table order,
// with a daily passive showing while one is unbought; the gift dialog, its
// reward widgets and the main screen's gift button.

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
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

struct FirstGiftSchedule {
    bool isBuy = false;
    FirstBuyConfigData mConfigData;

    void VisitFields(engine::Visitor& v) {
        v("isBuy", isBuy);
        v("mConfigData", mConfigData);
    }
};

struct FirstGiftData {
    DateTime currentTime;
    std::map<int32_t, FirstGiftSchedule> mDic;
    bool isFirstShowPanel = true;

    void VisitFields(engine::Visitor& v) {
        v("currentTime", currentTime);
        v("mDic", mDic);
        v("isFirstShowPanel", isFirstShowPanel);
    }
};

class FirstGiftControl : public OfferControl<FirstGiftControl, FirstGiftData> {
public:
    static constexpr const char* Local_Key = "FirstGift_Key";
    // False while a passive showing is open.
    static inline bool activeShow = true;

    void LoadData();
    void Init() { LoadData(); }
    std::vector<FirstBuyConfigData> mConfigdatas() const;
    // Every pack bought (also with none).
    bool IsFirstBuy() const;
    // The first unbought pack; once all are bought, the one under the key
    // count − 1 (null when there is none).
    FirstGiftSchedule* mFirstGiftSchedule();
    const FirstBuyConfigData* mConfigdata();
    void SetFirstBuy(int32_t id);
    void AddReward(engine::Transform* trans);
    void SetFirstShowPanel();
    bool DailyShowFirstPanel() const;
    // The game's own showing, once a day while a pack is unbought.
    void PassivityShow();

private:
    friend class OfferControl<FirstGiftControl, FirstGiftData>;
    // A new run starts with an active showing.
    FirstGiftControl() { activeShow = true; }
};

class FirstBuyItem : public engine::Behaviour {
public:
    int32_t index = 0;

    void Refresh();
};

class GiftDlg : public BaseLayer {
public:
    static constexpr const char* ItemPath = "Prefabs/QmtTemp/FirstBuy/item";
    static constexpr float RetryGuard = 5;

    bool isClick = false;
    float recodeTime = 0;
    engine::Ref<engine::Transform> content;
    std::vector<engine::Ref<FirstBuyItem>> mListItem;
    engine::Ref<engine::Transform> specialItem;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Transform> hadGet;
    engine::Ref<engine::Button> buyBtn, closeBtn;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnHide() override;
    float ShowAni() override;
    float HideAni() override;
    void Update() override;
    void RefrishiUi();
    void OnCloseBtClick();
    void OnVideoBtn();
    // The seconds the retry notice names: 5 − the guard's time, cut.
    static int32_t RetrySeconds(float recodeTime);

private:
    bool listBuilt = false;
};

// On the main screen's gift button: hidden once every pack is bought.
class FirstBuyBtnShow : public engine::Behaviour {
public:
    static constexpr const char* Local_Event = "ShowBtn_key";

    void Start() override;
    void OnDestroy() override;
    void HideBtn();
};

}  // namespace game
