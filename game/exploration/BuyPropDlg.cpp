/*
 * Sells one prop for diamonds in a dialog with a buy panel, a confirmation panel and its own top
 * bar. InitProperty finds the widgets and hooks up the buttons; OnShow takes the prop id, fetches
 * its row into data and fills the buy panel. OnBuyBtClick checks the balance, charges it, adds the
 * prop, selects it and refreshes the layers behind. The top bar is filled by Show and then follows
 * the three currency events until OnDestroy drops them.
 */
#include "game/exploration/BuyPropDlg.h"

#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Transform.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/exploration/LevelDetail.h"
#include "game/exploration/LevelMap.h"
#include "game/exploration/LevelPause.h"
#include "game/exploration/PropManager.h"
#include "game/ui/Extension.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UITool.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(BuyPropTopUI);
ENGINE_REGISTER_CLASS(BuyPropDlg);

namespace {

// Widgets are looked up by path and may be missing; a missing one is skipped.
void SetTextOf(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->SetText(value);
}

void SetShownOf(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

engine::Ref<engine::GameObject> ObjectAt(engine::Transform* root, const char* path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    return engine::Ref<engine::GameObject>(t ? t->gameObject() : nullptr);
}

}  // namespace

void BuyPropTopUI::Init() {
    engine::Transform* root = transform();
    metalText = Extension::CsGetComponent<engine::Text>(root, "Metal/Text");
    foodText = Extension::CsGetComponent<engine::Text>(root, "Food/Text");
    diamondText = Extension::CsGetComponent<engine::Text>(root, "Diamond/Text");
    starText = Extension::CsGetComponent<engine::Text>(root, "Star/Text");
    chapterText = Extension::CsGetComponent<engine::Text>(root, "ChapterText");
    if (auto* bt = Extension::CsGetComponent<engine::Button>(root, "ReturnBt"))
        bt->onClick().AddListener(this, [this] { OnReturnBtClick(); });
    // A second Init adds no second set of subscriptions, and OnDestroy removes them only if they
    // were made.
    if (mBound) return;
    EventManager* em = EventManager::Instance();
    em->AddEvent("UpdateMetal", this, &BuyPropTopUI::UpdateMetalText);
    em->AddEvent("UpdateFood", this, &BuyPropTopUI::UpdateFoodText);
    em->AddEvent("UpdateDiamond", this, &BuyPropTopUI::UpdateDiamondText);
    mBound = true;
}

void BuyPropTopUI::OnDestroy() {
    if (!mBound) return;
    mBound = false;
    EventManager* em = EventManager::Instance();
    em->DelEvent("UpdateMetal", this, &BuyPropTopUI::UpdateMetalText);
    em->DelEvent("UpdateFood", this, &BuyPropTopUI::UpdateFoodText);
    em->DelEvent("UpdateDiamond", this, &BuyPropTopUI::UpdateDiamondText);
}

void BuyPropTopUI::Show() {
    UpdateMetalText();
    UpdateFoodText();
    UpdateDiamondText();
    // Stars and chapter have no event here, so they are refreshed only when the bar is shown.
    UpdateStar();
    UpdateChapterText();
}

void BuyPropTopUI::UpdateMetalText() {
    const AppData* app = AppData::Instance();
    // The reward kept apart in AppData counts too: metal 100 and rewardMetal 20 show as 120. Food
    // works the same way, while diamonds have no second part.
    SetTextOf(metalText, UITool::ConvertNumToStr(app->metal + app->rewardMetal));
}

void BuyPropTopUI::UpdateFoodText() {
    const AppData* app = AppData::Instance();
    SetTextOf(foodText, UITool::ConvertNumToStr(app->food + app->rewardFood));
}

void BuyPropTopUI::UpdateDiamondText() { SetTextOf(diamondText, UITool::ConvertNumToStr(AppData::Instance()->diamond)); }

void BuyPropTopUI::UpdateStar() {
    const LevelMap* map = UIManager::Instance()->GetLayer<LevelMap>();
    // Without a LevelMap layer the text reads "0/0".
    const int32_t cur = map ? map->GetCurStarNum() : 0;
    const int32_t max = map ? map->GetMaxStarNum() : 0;
    SetTextOf(starText, std::to_string(cur) + "/" + std::to_string(max));
}

void BuyPropTopUI::UpdateChapterText() { SetTextOf(chapterText, "阿尔法星系"); }

void BuyPropTopUI::OnReturnBtClick() {
    SoundManager::Instance()->Play("Button");
    UIManager::Instance()->HideLayer<BuyPropDlg>();
}

void BuyPropTopUI::PlayEnterAni(float duration) {
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    if (!rect) return;
    // Put at the hidden spot first, so the slide starts there wherever the bar was: from y 100 to
    // -50 with the default positions, OutBack running a little past the end before it settles.
    rect->SetAnchoredPosition(topHidePos);
    engine::DOAnchorPos(rect, topShowPos, duration).SetEase(engine::Ease::OutBack).SetOwner(this);
}

void BuyPropTopUI::PlayExitAni(float duration) {
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    if (!rect) return;
    // The mirror of the entry: it starts from the shown spot, and InBack draws back a little
    // before leaving.
    rect->SetAnchoredPosition(topShowPos);
    engine::DOAnchorPos(rect, topHidePos, duration).SetEase(engine::Ease::InBack).SetOwner(this);
}

void BuyPropDlg::InitProperty() {
    engine::Transform* root = transform();
    topUI = Extension::CsGetComponent<BuyPropTopUI>(root, "Top");
    if (BuyPropTopUI* top = topUI.get()) top->Init();
    buyPanel = ObjectAt(root, "BuyPanel");
    getPanel = ObjectAt(root, "GetPanel");
    // The paths below are relative to BuyPanel; without that panel its fields stay empty and its
    // buttons unbound.
    engine::Transform* buy = buyPanel ? buyPanel->transform() : nullptr;
    if (buy) {
        icon = Extension::CsGetComponent<engine::Image>(buy, "PropBg/Icon");
        effectText = Extension::CsGetComponent<engine::Text>(buy, "PropBg/EffectText");
        describeText = Extension::CsGetComponent<engine::Text>(buy, "DescribeText");
        // This is the price on the buy button, not the player's balance, which the top bar shows.
        diamondText = Extension::CsGetComponent<engine::Text>(buy, "BuyBt/CountText");
        if (auto* bt = Extension::CsGetComponent<engine::Button>(buy, "Bg/CloseBt"))
            bt->onClick().AddListener(this, [this] { OnCloseBtClick(); });
        if (auto* bt = Extension::CsGetComponent<engine::Button>(buy, "BuyBt"))
            bt->onClick().AddListener(this, [this] { OnBuyBtClick(); });
    }
    if (engine::GameObject* get = getPanel.get())
        if (auto* bt = Extension::CsGetComponent<engine::Button>(get->transform(), "OKBt"))
            bt->onClick().AddListener(this, [this] { OnOKBtClick(); });
}

void BuyPropDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // The last showing may have ended on the get panel, so the panels are reset before the
    // argument is looked at.
    SetShownOf(buyPanel, true);
    SetShownOf(getPanel, false);
    if (BuyPropTopUI* top = topUI.get()) top->Show();
    // The pointer form of any_cast gives null for another type instead of throwing.
    const auto* params = std::any_cast<BuyPropDlgParams>(&obj);
    if (!params) return;
    // Kept because isInPauseDlg is needed later, when the buy button is pressed.
    dlgParams = *params;
    data = PropManager::Instance()->GetPropData(params->propId);
    UpdateBuyPanel();
}

void BuyPropDlg::UpdateBuyPanel() {
    UpdateIcon();
    UpdateEffectText();
    UpdateDescribeText();
    UpdateDiamondText();
}

void BuyPropDlg::UpdateIcon() {
    // Without a row the sprite is left as it is, while the texts below are emptied.
    if (engine::Image* image = icon.get(); image && data) image->SetSprite(PropManager::GetPropIconPath(*data));
}

void BuyPropDlg::UpdateEffectText() { SetTextOf(effectText, data ? PropManager::GetPropEffectStr(*data) : ""); }

std::string BuyPropDlg::DescribeText(const PropConfigData& row) {
    const char* format = nullptr;
    switch (row.effectEnum) {
        case 0: format = "飞船移动速度提升"; break;
        case 1: format = "飞船攻击力提升"; break;
        case 2: format = "飞船血量提升"; break;
        default: return "";
    }
    // For example, effectEnum 0 with effectNum 0.2 gives "飞船移动速度提升20%".
    return std::string(format) + PropManager::PercentText(row.effectNum) + "%";
}

void BuyPropDlg::UpdateDescribeText() { SetTextOf(describeText, data ? DescribeText(*data) : ""); }

// The same product that OnBuyBtClick charges, so the two must stay in step; price 30 and buyCount
// 2 show "60".
void BuyPropDlg::UpdateDiamondText() { SetTextOf(diamondText, data ? std::to_string(data->price * buyCount) : ""); }

void BuyPropDlg::ShowGetPanel() {
    SetShownOf(buyPanel, false);
    SetShownOf(getPanel, true);
}

void BuyPropDlg::OnCloseBtClick() {
    SoundManager::Instance()->Play("Button");
    UIManager::Instance()->HideLayer<BuyPropDlg>();
}

void BuyPropDlg::OnBuyBtClick() {
    SoundManager::Instance()->Play("Button");
    // Nothing to buy before a showing named a prop.
    if (!data) return;
    const int32_t cost = data->price * buyCount;
    // Having exactly the cost is enough: at a cost of 50, 50 diamonds buy the prop and 49 bring up
    // the notice, with the dialog left open and nothing spent.
    if (AppData::Instance()->diamond < cost) {
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("钻石不足！"));
        return;
    }
    GameMgr::Instance()->UpdateDiamond(-cost);
    ShowGetPanel();
    PropManager* props = PropManager::Instance();
    // Added before it is selected, so the selection names a prop the player already holds.
    props->AddProp(data->id, buyCount);
    if (dlgParams.isInPauseDlg) props->UpdateTempSelectProp(data->id, true);
    else props->UpdateSelectProp(data->id, true);
    // The slot behind the dialog shows the new count and its tick at once.
    UIManager* ui = UIManager::Instance();
    // A layer can exist while hidden, so both are checked; a hidden one is not refreshed here.
    if (LevelDetail* detail = ui->GetLayer<LevelDetail>(); detail && UIManager::IsShowLayer(detail)) detail->UpdateProps();
    if (LevelPause* pause = ui->GetLayer<LevelPause>(); pause && UIManager::IsShowLayer(pause)) pause->UpdatePropUIs();
}

void BuyPropDlg::OnOKBtClick() {
    UIManager* ui = UIManager::Instance();
    ui->HideLayer<BuyPropDlg>();
    // Here the slots are refreshed whenever the pause layer exists, shown or not.
    if (LevelPause* pause = ui->GetLayer<LevelPause>()) pause->UpdatePropUIs();
}

}  // namespace game
