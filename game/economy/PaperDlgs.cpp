/*
 * Runs two blueprint dialogs and the bonus rows inside one of them. Both dialogs take a goods id
 * when shown, look up its row through WarehouseMgr and let MakeManager work out the costs. The
 * details dialog keeps that row and redraws everything that depends on stars in Refresh, which
 * runs on show and again after each successful star purchase. Its rows are PromoteItem components
 * attached to existing children of the list. Both dialogs also report to the guide, starting a
 * sub-step once their content is up and ending it on the button press.
 */
#include "game/economy/PaperDlgs.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/ClassRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/config/ConfigEnums.h"
#include "game/config/GoodsRows.h"
#include "game/core/EventManager.h"
#include "game/core/ResEnum.h"
#include "game/core/SoundManager.h"
#include "game/core/UserCtrl.h"
#include "game/economy/GoodsDlgParts.h"
#include "game/economy/MakeManager.h"
#include "game/economy/WarehouseData.h"
#include "game/economy/WarehouseMgr.h"
#include "game/guide/GuideManager.h"
#include "game/tasks/DayTaskControl.h"
#include "game/ui/Extension.h"
#include "game/ui/ResTopLayer.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(GetPaperLayer);
ENGINE_REGISTER_CLASS(PromoteItem);
ENGINE_REGISTER_CLASS(PaperDetailsDig);

using goods_dlg::Part;
using goods_dlg::ShowIf;

namespace {

// Raises the start event only if the guide accepts this step and sub-step now, so callers may call
// it on every show.
void PaperGuideStart(GuideMainStep step, int32_t sub) {
    if (GuideManager::Instance()->CheckTrigger(step, sub, false))
        EventManager::Instance()->TriggerEvent("EventGuideSubStepStart", step, sub);
}

// The counterpart of PaperGuideStart: raises the end event and returns true only when the guide
// agrees that the sub-step can end.
bool PaperGuideOver(GuideMainStep step, int32_t sub) {
    if (!GuideManager::Instance()->CheckTriggerOver(step, sub, false)) return false;
    EventManager::Instance()->TriggerEvent("EventGuideSubStepOver", step, sub);
    return true;
}

}  // namespace

// ---- the unlocked blueprint ----

void GetPaperLayer::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    nameText = Part<engine::Text>(root, "Canvas/NameText");
    iconImg = Part<engine::Image>(root, "Canvas/GoodsIcon");
    canvasAnimator = Part<engine::Animator>(root, "Canvas");
    getBt = Part<engine::Button>(root, "GetBt");
    // The listener is added here and not in OnShow, so showing the layer again does not stack a
    // second one.
    Extension::CsButtonAddListener(getBt.get(), std::function<void()>([this] { OnGetBtClick(); }));
}

void GetPaperLayer::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // The resource bar stays hidden while this layer is up; OnGetBtClick brings it back.
    UIManager::Instance()->HideLayer<ResTopLayer>();
    // The pointer form of any_cast gives null unless the argument holds exactly an int32_t, so
    // another integer type counts as no id.
    const auto* id = std::any_cast<int32_t>(&obj);
    if (!id) return;
    SoundManager::Instance()->Play("Unlock");
    // The goods id is used directly as a ResEnum value, so goods and resources must share one
    // numbering for the icon to match.
    if (engine::Image* icon = iconImg.get()) icon->SetSprite(UserCtrl::Instance()->GetResSpritePath(static_cast<ResEnum>(*id)));
    auto row = WarehouseMgr::Instance()->GetGoodsConfigById(*id);
    // An unknown id blanks the name, so the one from an earlier show does not stay.
    if (engine::Text* t = nameText.get()) t->SetText(row ? row->name : "");
    MakeManager::Instance()->UpdateResContent(MakeManager::Instance()->CalculateMakeNeedRes(*id), transform()->Find("Res/Content"));
    if (engine::Animator* a = canvasAnimator.get()) a->Play("Canvas", -1, 0);
    StartButtonAni();
}

void GetPaperLayer::StartButtonAni() {
    engine::Button* bt = getBt.get();
    if (!bt) return;
    engine::Transform* t = bt->transform();
    // A second show may come while the last animation still runs. Both the stored sequence and any
    // tween on the button are stopped first, or they would compete over its scale.
    if (mButtonAni) mButtonAni.Kill();
    engine::Tweens::Kill(t);
    ShowIf(t, false);
    t->SetLocalScale(glm::vec3(0));
    // A reference to the member, so the steps appended below belong to the sequence that the next
    // call can kill.
    engine::Sequence& s = mButtonAni = engine::Tweens::NewSequence();
    s.AppendInterval(ButtonDelay);
    s.AppendCallback([t] { ShowIf(t, true); });
    // The button overshoots to 1.1 and settles at 1.0. With the delay, the guide step after it
    // starts at 0.8 + 0.18 + 0.07 = 1.05.
    s.Append(engine::DOScale(t, 1.1f, 0.18f)).Append(engine::DOScale(t, 1.0f, 0.07f));
    s.AppendCallback([] { PaperGuideStart(GuideMainStep::UnlockPaper, 5); });
    // Ties the sequence to this layer, whose button the callbacks use through a raw pointer.
    s.SetOwner(this);
}

void GetPaperLayer::OnGetBtClick() {
    UIManager* ui = UIManager::Instance();
    ui->HideLayer(this);
    ui->ShowLayer<ResTopLayer>();
    // Starting the first-make step takes precedence; the blueprint sub-step is ended only when
    // that start is not due.
    if (GuideManager::Instance()->CheckTrigger(GuideMainStep::FirstMake, 0, false))
        EventManager::Instance()->TriggerEvent("EventGuideSubStepStart", GuideMainStep::FirstMake, 0);
    else
        PaperGuideOver(GuideMainStep::UnlockPaper, 5);
}

// ---- one star bonus ----

void PromoteItem::Init() {
    // Show calls this each time, so the flag keeps the lookups to the first call, also for a
    // component that Refresh has just added.
    if (isInit) return;
    isInit = true;
    engine::Transform* root = transform();
    imgBg = Part<engine::Image>(root, "imgBg");
    imgComplete = Part<engine::Image>(root, "imgComplete");
    imgIcon = Part<engine::Image>(root, "imgIcon");
    imgCost = Part<engine::Image>(root, "imgCost");
    labTips = Part<engine::Text>(root, "labTips");
    labNum = Part<engine::Text>(root, "labNum");
    labCost = Part<engine::Text>(root, "labCost");
    upArrow = engine::Ref<engine::Transform>(root->Find("imgTips"));
}

engine::Color PromoteItem::GetAlphaColor(bool isComplete) { return goods_dlg::AlphaColor(isComplete); }

// Fills one row from bonus number incomeIdx, counted from 0. The bonus type picks icon, amount and
// caption, and isComplete switches between the done mark and the chip price.
void PromoteItem::Show(const GoodsConfigData& data, int32_t incomeIdx, bool isComplete) {
    Init();
    // Refresh may have switched this row off for goods with fewer bonuses, so it is switched on
    // again here.
    gameObject()->SetActive(true);
    if (incomeIdx < 0 || incomeIdx >= static_cast<int32_t>(data.incomeInfos.size())) return;
    const IncomeInfo& bonus = data.incomeInfos[static_cast<size_t>(incomeIdx)];
    // The fraction becomes a whole percent with the rest cut off: 0.25 gives "25%".
    const std::string percent = std::to_string(static_cast<int32_t>(bonus.count * 100.0f)) + "%";
    std::string icon, num, tip;
    switch (static_cast<PaperPropertyEnum>(bonus.type)) {
        case PaperPropertyEnum::UpCoin:
            icon = "UIImg/Res/tu_xingjibi", num = "X" + UITool::FloatText(bonus.count), tip = "价值提升";
            break;
        case PaperPropertyEnum::ReduceTime:
            icon = "UIImg/Res/tu_shijian", num = "-" + percent, tip = "时间缩短";
            break;
        case PaperPropertyEnum::ReduceRes:
            // Here the bonus names a resource by its id, and the amount is shown as a plain
            // number, not a percent.
            icon = UserCtrl::Instance()->GetResSpritePath(static_cast<ResEnum>(bonus.id));
            num = "-" + UITool::FloatText(bonus.count), tip = "花费资源";
            break;
        case PaperPropertyEnum::UpDoubleRate: icon = data.icon, num = "+" + percent, tip = "双重概率"; break;
        case PaperPropertyEnum::UpQualityRate: icon = data.icon, num = "+" + percent, tip = "稀有几率"; break;
    }
    // A type without a case leaves the strings empty: the icon then keeps its sprite, while the
    // texts below are cleared.
    if (engine::Image* i = imgIcon.get(); i && !icon.empty()) i->SetSprite(icon);
    if (engine::Text* t = labNum.get()) t->SetText(num);
    if (engine::Text* t = labTips.get()) t->SetText(tip);
    // Prices sit one place after their bonus: bonus 0 costs paperChipArr[1], bonus 1 costs
    // paperChipArr[2]. Refresh uses the same offset for the upgrade button, so the two must change
    // together.
    const size_t priceIdx = static_cast<size_t>(incomeIdx) + 1;
    if (engine::Text* t = labCost.get())
        t->SetText(priceIdx < data.paperChipArr.size() ? std::to_string(data.paperChipArr[priceIdx]) : "");
    if (imgComplete) ShowIf(imgComplete->transform(), isComplete);
    if (labCost) ShowIf(labCost->transform(), !isComplete);
    if (imgCost) ShowIf(imgCost->transform(), !isComplete);
    const engine::Color c = GetAlphaColor(isComplete);
    if (engine::Image* i = imgBg.get()) i->SetColor(c);
    if (engine::Text* t = labTips.get()) t->SetColor(c);
    if (engine::Text* t = labNum.get()) t->SetColor(c);
    if (engine::Image* i = imgIcon.get()) i->SetColor(c);
    // The arrow links a row to the next, so the last one has none: of 5 bonuses, rows 0 to 3 show
    // it.
    ShowIf(upArrow.get(), incomeIdx + 1 < static_cast<int32_t>(data.incomeInfos.size()));
}

// ---- the blueprint's details ----

void PaperDetailsDig::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    labTitle = Part<engine::Text>(root, "box/labTitle");
    labDesc = Part<engine::Text>(root, "box/labDesc");
    btnLvUp = Part<engine::Button>(root, "box/btnLvUp");
    labTime = Part<engine::Text>(root, "box/labTime");
    labSize = Part<engine::Text>(root, "box/labSize");
    labPrice = Part<engine::Text>(root, "box/imgPrice/labPrice");
    imgFlag = Part<engine::Image>(root, "box/imgFlag");
    imgIcon = Part<engine::Image>(root, "box/imgIcon");
    labFlag = Part<engine::Text>(root, "box/imgFlag/labFlag");
    promoteContent = engine::Ref<engine::Transform>(root->Find("box/PromoteContent"));
    starsBox = engine::Ref<engine::Transform>(root->Find("box/starsBox"));
    imgCost = Part<engine::Image>(root, "box/imgCost");
    labCost = Part<engine::Text>(root, "box/labCost");
    resContent = engine::Ref<engine::Transform>(root->Find("box/ResContent"));
    starUpEffect = Part<engine::ParticleSystem>(root, "box/CoinBomb");
    Extension::CsButtonAddListener(btnLvUp.get(), std::function<void()>([this] { OnLvUpClick(); }));
    Extension::CsButtonAddListener(Part<engine::Button>(root, "box/CloseBtn").get(),
                                   std::function<void()>([this] { UIManager::Instance()->HideLayer(this); }));
}

void PaperDetailsDig::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    if (const auto* id = std::any_cast<int32_t>(&obj)) {
        if (auto row = WarehouseMgr::Instance()->GetGoodsConfigById(*id)) {
            // Kept for Refresh and OnLvUpClick, which get no argument and do nothing with a row
            // while this is null.
            configData = row;
            // These parts are filled on show only; a star purchase redraws just what Refresh
            // covers.
            goods_dlg::GoodsFigures{labTitle.get(), labDesc.get(), imgIcon.get(), imgFlag.get(), labFlag.get(), labSize.get(), nullptr}
                .Show(*row);
            Refresh();
            PaperGuideStart(GuideMainStep::UnlockPaper, 7);
        }
    }
    // The burst stays hidden until a purchase in OnLvUpClick places and plays it.
    if (starUpEffect) ShowIf(starUpEffect->transform(), false);
}

void PaperDetailsDig::Refresh() {
    const GoodsConfigData* row = configData.get();
    if (!row) return;
    MakeManager* make = MakeManager::Instance();
    auto paper = WarehouseData::Instance()->GetUnlockPaperInfo(row->id);
    // A blueprint not unlocked has no info and counts as 0 stars; the offer below is then withheld
    // as well.
    mStarNum = paper ? paper->star : 0;
    goods_dlg::ShowStars(starsBox.get(), mStarNum);
    make->UpdateResContent(make->CalculateMakeNeedRes(row->id), resContent.get());
    if (engine::Text* t = labPrice.get()) t->SetText(UITool::ConvertNumToStr(make->CalculateGoodsCoin(row->id)));
    if (engine::Text* t = labTime.get()) t->SetText(goods_dlg::MakeTimeText(make->CalculateMakeNeedTime(row->id)));
    if (engine::Transform* list = promoteContent.get()) {
        // Walks the children already in the list and creates none, so the list needs at least as
        // many children as the goods have bonuses.
        for (int32_t k = 0; k < list->childCount(); ++k) {
            engine::GameObject* go = list->GetChild(k)->gameObject();
            if (k >= static_cast<int32_t>(row->incomeInfos.size())) {
                go->SetActive(false);
                continue;
            }
            auto* item = go->GetComponent<PromoteItem>();
            // Added once and found again by GetComponent on later refreshes.
            if (!item) item = go->AddComponent<PromoteItem>();
            // Stars are earned in row order, so with 2 stars rows 0 and 1 are complete and row 2
            // is not.
            item->Show(*row, k, k < mStarNum);
        }
    }
    // The size is made signed before 1 is taken off, so an empty price list gives -1 and no offer
    // instead of wrapping round. With 4 entries the offer stands at 0, 1 and 2 stars and ends at
    // 3, which keeps the index mStarNum + 1 below inside the array.
    const bool offer = paper && mStarNum < static_cast<int32_t>(row->paperChipArr.size()) - 1;
    if (btnLvUp) ShowIf(btnLvUp->transform(), offer);
    if (imgCost) ShowIf(imgCost->transform(), offer);
    if (engine::Text* t = labCost.get()) {
        ShowIf(t->transform(), offer);
        if (offer) t->SetText(std::to_string(row->paperChipArr[static_cast<size_t>(mStarNum) + 1]));
    }
}

void PaperDetailsDig::OnLvUpClick() {
    const GoodsConfigData* row = configData.get();
    if (row && MakeManager::Instance()->PaperStarUp(row->id)) {
        // Must run before bought is worked out, since it rereads mStarNum. A new count of 1 gives
        // bought 0, the row just completed.
        Refresh();
        engine::Transform* list = promoteContent.get();
        engine::ParticleSystem* effect = starUpEffect.get();
        const int32_t bought = mStarNum - 1;
        if (list && effect && bought >= 0 && bought < list->childCount() && list->GetChild(bought)->childCount() > 0) {
            engine::Transform* at = list->GetChild(bought)->GetChild(0);
            engine::Transform* fx = effect->transform();
            const glm::vec3 to = at->position();
            // Only x and y follow the row; the effect keeps its own z and so its depth.
            fx->SetPosition(glm::vec3(to.x, to.y, fx->position().z));
            ShowIf(fx, true);
            effect->Play();
        }
        // Counted only after a successful purchase, even if the effect could not be played.
        DayTaskControl::Instance()->AddDayTask(static_cast<int32_t>(DailyTaskType::Paper_Uper), 1, -1);
    }
    PaperGuideOver(GuideMainStep::UnlockPaper, 7);
}

}  // namespace game
