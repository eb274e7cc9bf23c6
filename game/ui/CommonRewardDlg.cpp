/*
 * Steps the player through a list of rewards and credits them together at the end, next to a few
 * small layers and helpers. OnShow copies the list and shows its first entry; from then on showIdx
 * and goodsInfoArr hold the progress, and OnGetBtClick moves it on. ShowReward blanks the dialog
 * and switches on just the parts that the reward's type needs. The 3D role view belongs to
 * GameMgr, so OnHide has to hide it separately.
 */
#include "game/ui/CommonRewardDlg.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/storage/Preferences.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameMgr.h"
#include "game/core/MonoUtility.h"
#include "game/core/ResEnum.h"
#include "game/core/SoundManager.h"
#include "game/exhibition/ExhibitionDlgs.h"
#include "game/operations/OperationsDlgs.h"
#include "game/operations/SDKControl.h"
#include "game/station/roles/RenderSpacemans.h"
#include "game/ui/Extension.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(CommonRewardDlg);
ENGINE_REGISTER_CLASS(MaskLayer);
ENGINE_REGISTER_CLASS(AchievementDlg);
ENGINE_REGISTER_CLASS(NightDlg);
ENGINE_REGISTER_CLASS(ToggleDes);

namespace {

template <class T>
engine::Ref<T> RewardPart(engine::Transform* root, const char* path) {
    return engine::Ref<T>(Extension::CsGetComponent<T>(root, path));
}

void Statistic(const char* text) { SDKControl::Instance()->DoStatisticsEvent("user_action", std::string(text)); }

}  // namespace

// ShowRes takes its sprites from these four fields; with an empty one it shows the number without
// an icon.
void CommonRewardDlg::VisitFields(engine::Visitor& v) {
    BaseLayer::VisitFields(v);
    v("metalSp", metalSp);
    v("diamondSp", diamondSp);
    v("energySp", energySp);
    v("foodSp", foodSp);
}

void CommonRewardDlg::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    blackBgBt = RewardPart<engine::Button>(root, "BlackBg");
    resImg = RewardPart<engine::Image>(root, "ResImg");
    numText = RewardPart<engine::Text>(root, "NumText");
    getBt = RewardPart<engine::Button>(root, "GetBt");
    if (engine::Transform* t = root->Find("RoleRawImage")) roleRawImg = engine::Ref<engine::GameObject>(t->gameObject());
    goodsContainer = engine::Ref<engine::Transform>(root->Find("GoodsContainer"));
    if (engine::Transform* t = root->Find("RibbonEffect")) {
        ribbonEffect = engine::Ref<engine::GameObject>(t->gameObject());
        // Kept off until ShowReward switches it on for a reward.
        t->gameObject()->SetActive(false);
    }
    if (engine::Button* b = getBt.get()) b->onClick().AddListener(this, [this] { OnGetBtClick(); });
}

void CommonRewardDlg::HideAll() {
    if (resImg) resImg->gameObject()->SetActive(false);
    if (numText) numText->gameObject()->SetActive(false);
    if (roleRawImg) roleRawImg->SetActive(false);
    if (goodsContainer) goodsContainer->gameObject()->SetActive(false);
    if (ribbonEffect) ribbonEffect->SetActive(false);
}

// The old list is dropped before the parameter is checked. With a wrong type or an empty list the
// dialog stays blank, and the get button then just hides it and credits nothing.
void CommonRewardDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    HideAll();
    goodsInfoArr.clear();
    const auto* list = std::any_cast<std::vector<GoodsInfo>>(&obj);
    if (!list || list->empty()) return;
    showIdx = 0;
    goodsInfoArr = *list;
    ShowReward(goodsInfoArr[0]);
    Statistic("弹出“奖励页面”");
}

void CommonRewardDlg::OnHide() {
    BaseLayer::OnHide();
    if (RenderSpacemans* rig = GameMgr::Instance()->renderSpaceman.get()) rig->HideSelf();
}

// A role is drawn by the shared rig and shown through the raw image, without a count. A type with
// no case here shows only the ribbon and plays the sound, but it stays in the list and is credited
// with the rest.
void CommonRewardDlg::ShowReward(const GoodsInfo& reward) {
    HideAll();
    switch (static_cast<GoodsType>(reward.type)) {
        case GoodsType::Metal: ShowRes(metalSp, reward.count); break;
        case GoodsType::Diamond: ShowRes(diamondSp, reward.count); break;
        case GoodsType::Energy: ShowRes(energySp, reward.count); break;
        case GoodsType::Food: ShowRes(foodSp, reward.count); break;
        case GoodsType::Role:
            if (RenderSpacemans* rig = GameMgr::Instance()->renderSpaceman.get()) rig->ShowRole(reward.id, false);
            if (roleRawImg) roleRawImg->SetActive(true);
            break;
        default: break;
    }
    // HideAll has just switched the ribbon off; the delayed callback switches it on again, for
    // each reward anew.
    MonoUtility::WaitFrame(this, [this] {
        if (ribbonEffect) ribbonEffect->SetActive(true);
        SoundManager::Instance()->Play("Win");
    });
}

// Icon and number each grow from scale 0 to 1 in half a second. The native size is taken after the
// sprite is set, because it depends on that sprite.
void CommonRewardDlg::ShowRes(const std::string& icon, int32_t count) {
    if (engine::Image* image = resImg.get(); image && !icon.empty()) {
        image->SetSprite(icon);
        image->SetNativeSize();
        image->transform()->SetLocalScale(glm::vec3(0));
        image->gameObject()->SetActive(true);
        resImgTween = engine::DOScale(image->transform(), 1.0f, 0.5f);
    }
    if (engine::Text* text = numText.get()) {
        text->gameObject()->SetActive(true);
        UITool::DisPoseText(text, static_cast<float>(count));
        text->transform()->SetLocalScale(glm::vec3(0));
        numTextTween = engine::DOScale(text->transform(), 1.0f, 0.5f);
    }
}

void CommonRewardDlg::OnGetBtClick() {
    // The key defaults to 1, so only the first press ever stored on this device reports these two
    // events.
    if (engine::Preferences::GetInt(FirstGetKey, 1) == 1) {
        engine::Preferences::SetInt(FirstGetKey, 0);
        Statistic("第一次点击领取奖励");
        GameMgr::Instance()->DoGuideStatistics("第一次点击领取奖励");
    }
    Statistic("点击“奖励页面”领取");
    SoundManager::Instance()->Play("Button");
    if (!goodsInfoArr.empty()) {
        // With three rewards, the first two presses raise showIdx to 1 and 2 and show those
        // entries; the third raises it to 3, which is past the end, and falls through to the
        // credit. Nothing is credited before that.
        if (++showIdx < static_cast<int32_t>(goodsInfoArr.size())) {
            ShowReward(goodsInfoArr[static_cast<size_t>(showIdx)]);
            return;
        }
        // Handed on once: the list is cleared before the credit.
        const std::vector<GoodsInfo> rewards = std::move(goodsInfoArr);
        // Another press while the dialog is closing finds the list empty and only asks for the
        // hide again.
        goodsInfoArr.clear();
        GameMgr::Instance()->GetReward(rewards, transform(), false);
    }
    UIManager::Instance()->HideLayer<CommonRewardDlg>();
}

void AchievementDlg::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* close = transform()->Find("CloseBt");
    engine::Button* b = close ? close->gameObject()->GetComponent<engine::Button>() : nullptr;
    if (!b) return;
    // The listener captures nothing and finds the layer by its type, so it holds no pointer to
    // this dialog.
    b->onClick().AddListener([] {
        SoundManager::Instance()->Play("Button");
        UIManager::Instance()->HideLayer<AchievementDlg>();
    });
}

void ToggleDes::DesSelf() { engine::Object::Destroy(gameObject()); }

// Creates the instance on first use and deletes it when the engine resets its statics; the next
// call then builds a new one. The layers are collected once, on the first call at which a
// UIManager exists. Until then isInit stays false and later calls try again. A layer absent at
// that moment is not added afterwards.
ShowDigIndexControl& ShowDigIndexControl::Instance() {
    static ShowDigIndexControl* instance = nullptr;
    if (!instance) {
        instance = new ShowDigIndexControl();
        engine::Statics::OnReset([] {
            delete instance;
            instance = nullptr;
        });
    }
    if (!instance->isInit && UIManager::HasInstance()) {
        instance->isInit = true;
        UIManager* ui = UIManager::Instance();
        if (BaseLayer* l = ui->GetLayer<ExhibitionOffLineDig>()) instance->mBaseLyers.emplace_back(l);
        if (BaseLayer* l = ui->GetLayer<GiftDlg>()) instance->mBaseLyers.emplace_back(l);
    }
    return *instance;
}

}  // namespace game
