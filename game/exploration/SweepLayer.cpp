/*
 * Shows what one or more sweeps earned and closes through a plain button or an ad button. Sweep
 * credits the combined reward and saves before the dialog opens, so the buttons add at most the
 * ad's extra share and play the reward display. Each OnShow raises the showing number and clears
 * mPaid, and CanPay tests both, so an ad callback from an earlier showing pays nothing. After an
 * ad request, isClick and recodeTime hold the ad button back for a while.
 */
#include "game/exploration/SweepLayer.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/App.h"
#include "game/core/SoundManager.h"
#include "game/core/UserCtrl.h"
#include "game/exploration/LevelResContent.h"
#include "game/operations/SDKControl.h"
#include "game/ui/Extension.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(SweepLayer);

namespace {

engine::GameObject* SweepChild(engine::Transform* root, const char* path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// The reward list on the object at `path`, made there the first time.
LevelResContent* SweepRewardList(engine::Transform* root, const char* path) {
    engine::GameObject* go = SweepChild(root, path);
    if (!go) return nullptr;
    auto* list = go->GetComponent<LevelResContent>();
    return list ? list : go->AddComponent<LevelResContent>();
}

}  // namespace

void SweepLayer::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    onePanel = SweepChild(root, "OnePanel");
    morePanel = SweepChild(root, "MorePanel");
    bts = root->Find("Bts");
    if (auto* bt = Extension::CsGetComponent<engine::Button>(root, "Bts/CommonGetBt"))
        bt->onClick().AddListener(this, [this] { OnCommonGetBtClick(); });
    if (auto* bt = Extension::CsGetComponent<engine::Button>(root, "Bts/VideoGetBt"))
        bt->onClick().AddListener(this, [this] { OnVideoGetBtClick(); });
}

void SweepLayer::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    ++mShowing;
    mPaid = false;
    // This form of any_cast gives null for another type instead of throwing, which leads to an
    // empty list and the single panel.
    const auto* rewards = std::any_cast<Rewards>(&obj);
    mGoodsInfos = rewards ? *rewards : Rewards{};
    if (mGoodsInfos.size() < 2) ShowOnePanel();
    else ShowMorePanel();
}

void SweepLayer::OnHide() {
    BaseLayer::OnHide();
    // A reward not taken by now is not paid later, by an ad that ends late.
    mPaid = true;
}

void SweepLayer::Update() {
    if (!isClick) return;
    recodeTime += engine::Time::deltaTime();
    if (recodeTime >= AdRetryTime) isClick = false;
}

void SweepLayer::ShowOnePanel() {
    if (engine::GameObject* g = onePanel.get()) g->SetActive(true);
    if (engine::GameObject* g = morePanel.get()) g->SetActive(false);
    if (engine::Transform* t = bts.get()) t->SetLocalPosition({0, 0, 0});
    if (mGoodsInfos.size() != 1) return;
    if (LevelResContent* list = SweepRewardList(onePanel ? onePanel->transform() : nullptr, "Content"))
        list->Show(mGoodsInfos.front());
}

void SweepLayer::ShowMorePanel() {
    if (engine::GameObject* g = onePanel.get()) g->SetActive(false);
    engine::GameObject* more = morePanel.get();
    if (more) more->SetActive(true);
    if (engine::Transform* t = bts.get()) t->SetLocalPosition({0, -150, 0});
    engine::Transform* container = more ? more->transform()->Find("Scroll View/Viewport/Content") : nullptr;
    if (!container || container->childCount() == 0) return;
    // The first child is both the first entry and the model for the copies.
    engine::GameObject* model = container->GetChild(0)->gameObject();
    const auto entries = static_cast<int32_t>(mGoodsInfos.size());
    // With one child and four sweeps this makes three copies. The break keeps a failed copy from
    // looping forever.
    while (container->childCount() < entries)
        if (!engine::Instantiate(model, container)) break;
    // Spare items are hidden, not destroyed, so a later showing can use them again: with five
    // items and three sweeps, indexes 3 and 4 go dark.
    for (int32_t i = 0; i < container->childCount(); ++i) {
        engine::Transform* item = container->GetChild(i);
        const bool shown = i < entries;
        item->gameObject()->SetActive(shown);
        if (shown) UpdateMorePanelItem(item, mGoodsInfos[static_cast<size_t>(i)]);
    }
}

void SweepLayer::UpdateMorePanelItem(engine::Transform* item, const std::vector<GoodsInfo>& goods) {
    if (!item) return;
    if (auto* title = Extension::CsGetComponent<engine::Text>(item, "TitleText"))
        title->SetText("第" + UITool::ConvertNumToStr(item->GetSiblingIndex() + 1) + "次扫荡");
    if (LevelResContent* list = SweepRewardList(item, "Content")) list->Show(goods);
}

std::vector<GoodsInfo> SweepLayer::CombineGoodsInfos() const { return Combine(mGoodsInfos); }

std::vector<GoodsInfo> SweepLayer::Combine(const Rewards& sweeps) {
    std::vector<GoodsInfo> combined;
    for (const auto& sweep : sweeps)
        for (const GoodsInfo& entry : sweep) {
            auto same = std::find_if(combined.begin(), combined.end(),
                                     [&entry](const GoodsInfo& g) { return g.type == entry.type; });
            // Later entries of a type add only their count: sweeps of {A 10, B 2} and {A 5} become
            // {A 15, B 2}. The copy keeps these sums out of the sweeps' own entries.
            if (same == combined.end()) combined.push_back(entry.Clone());
            else same->count += entry.count;
        }
    return combined;
}

void SweepLayer::Sweep(const Rewards& sweeps) {
    // The sweep's reward is the player's with the stamina it cost: credited
    // and stored now, whatever the dialog is left with.
    UserCtrl::Instance()->CreditRewards(Combine(sweeps));
    App::SaveAllRecords();
    UIManager::Instance()->ShowLayer<SweepLayer>(sweeps);
}

void SweepLayer::Pay(int32_t factor) {
    // Set before anything is credited, so a second press or a late ad fails CanPay.
    mPaid = true;
    std::vector<GoodsInfo> rewards = CombineGoodsInfos();
    // Credited at the sweep: the ad's double adds the reward once more.
    if (factor > 1) {
        // The unscaled list has to be credited before the loop multiplies it for display. If a
        // sweep gave 10, factor 2 credits 10 more and shows 20. The credit is one extra share
        // whatever the factor, so it matches the display for a factor of 2.
        UserCtrl::Instance()->CreditRewards(rewards);
        for (GoodsInfo& g : rewards) g.count *= factor;
    }
    UserCtrl::ShowRewards2D(rewards);
    UIManager::Instance()->HideLayer(this);
}

void SweepLayer::OnCommonGetBtClick() {
    SoundManager::Instance()->Play("Button");
    // The current number is passed, so here only mPaid decides.
    if (!CanPay(mShowing)) return;
    Pay(1);
}

void SweepLayer::OnVideoGetBtClick() {
    SoundManager::Instance()->Play("Button");
    if (!CanPay(mShowing)) return;
    // The seconds left are cut to a whole number: 1.4 s after the request, 3.6 becomes 3 in the
    // notice.
    if (isClick) {
        // An ad was asked for a moment ago: say when the button takes presses again.
        UIManager::Instance()->ShowLayer<NoticeDlg>(RetryNotice(static_cast<int32_t>(AdRetryTime - recodeTime)));
        return;
    }
    // The wait counts from the request and not from the end of the ad, so Update needs to start at
    // 0.
    recodeTime = 0;
    isClick = true;
    engine::Ref<SweepLayer> self(this);
    // Copied now, because mShowing may have moved on by the time the ad ends.
    const int32_t showing = mShowing;
    SDKControl::Instance()->PlayAD(
        [self, showing] {
            SweepLayer* dlg = self.get();
            // An ad that ends after the reward was taken, or the dialog went, pays nothing.
            if (dlg && dlg->CanPay(showing)) dlg->Pay(2);
        },
        SDKControl::ad_game_instance);
}

}  // namespace game
