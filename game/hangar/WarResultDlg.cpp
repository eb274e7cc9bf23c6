/*
 * Closes a wave: it settles the win and loss streaks and the war score, shows the result with its
 * rewards, and ends the war on the button. OnShow takes the parameters and keeps them in
 * dlgParams, which the opening animation and the button read later and OnHide clears. The score is
 * changed at the opening, while the rewards are paid at the press. The button handler resets the
 * enemy manager, pays the listed rewards and hides the dialog last, because hiding drops the list
 * it has been reading.
 */
#include "game/hangar/WarResultDlg.h"

#include <cmath>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/storage/Preferences.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/CoroutineManager.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/hangar/EnemyManager.h"
#include "game/hangar/WarUnit.h"
#include "game/operations/SDKControl.h"
#include "game/station/RoleData.h"
#include "game/station/RoleManager.h"
#include "game/station/SpaceMan.h"
#include "game/ui/CollectDlg.h"
#include "game/ui/Extend.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(WarResultDlg);

namespace {
// A missing node or component gives an empty reference instead of a crash, so the users of these
// members test them first.
template <class T>
engine::Ref<T> ResultChild(engine::Transform* root, const char* path) {
    engine::Transform* t = root->Find(path);
    return engine::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}

// A once-only first-time report, under its preference key.
void ReportFirst(const char* key, const std::string& text) {
    // An unset key reads as 1, which counts as the first time; the 0 is stored before reporting,
    // so later calls stop here.
    if (engine::Preferences::GetInt(key, 1) != 1) return;
    engine::Preferences::SetInt(key, 0);
    SDKControl::Instance()->DoStatisticsEvent("user_action", text);
    GameMgr::Instance()->DoGuideStatistics(text);
}

// round(n^1.05 x 10), the power in single precision.
int32_t StreakTerm(int32_t n) { return RoundHalfEven(std::pow(static_cast<float>(n), 1.05f) * 10.0f); }
}  // namespace

void WarResultDlg::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    titleText = ResultChild<engine::Text>(root, "Bg/TitleText");
    getBtText = ResultChild<engine::Text>(root, "GetBt/Text");
    resultImg = ResultChild<engine::Image>(root, "ResultImg");
    container = root->Find("RewardContainer");
    // Kept off until the opening animation's callback finds a win.
    if (engine::Transform* t = root->Find("ColorBarEffect")) {
        winEffect = engine::Ref<engine::GameObject>(t->gameObject());
        t->gameObject()->SetActive(false);
    }
    if (auto bt = ResultChild<engine::Button>(root, "GetBt")) bt->onClick().AddListener(this, [this] { OnGetBtClick(); });
}

void WarResultDlg::OnShow(const std::any& obj) {
    SoundManager::Instance()->Play("ShowWindow");
    BaseLayer::OnShow(obj);
    // The pointer form of any_cast gives null for an empty or different value. Such a show leaves
    // the score and the texts untouched, yet still sends the spacemen and makes the first-time
    // report.
    if (const auto* p = std::any_cast<WarResultDlgParams>(&obj)) {
        dlgParams = *p;
        SaveWarData(p->isWin);
        UpdateTitle(p->isWin);
        UpdateBg(p->isWin);
        UpdateRewardContainer(p->goodsInfoArr);
    }
    SpacemanGoToShip();
    ReportFirst(FirstResultKey, "首次弹出海盗来袭战斗结算界面");
}

// A win and a loss mirror each other: the other streak is cleared, and a score of the opposite
// sign is dropped to 0 before 30 and the streak term are applied. From -50 a first win gives 0 +
// 30 + 10 = 40; a second adds 30 + 21 and makes 91; a loss then gives 0 - 30 - 10 = -40. It must
// run once per battle, as each call moves the streak.
void WarResultDlg::SaveWarData(bool isWin) {
    RoleData* data = RoleData::Instance();
    if (isWin) {
        data->continueFail = 0;
        data->continueWin += 1;
        if (data->warScore < 0) data->warScore = 0;
        data->warScore += 30;
        // The streak was raised just above, so the term counts this win too: 1 gives 10, 2 gives
        // 20.7, rounded to 21.
        data->warScore += StreakTerm(data->continueWin);
    } else {
        data->continueFail += 1;
        data->continueWin = 0;
        if (data->warScore > 0) data->warScore = 0;
        data->warScore -= 30;
        data->warScore -= StreakTerm(data->continueFail);
    }
}

void WarResultDlg::UpdateTitle(bool isWin) {
    if (engine::Text* t = titleText.get()) t->SetText(isWin ? "防御成功" : "防御失败");
}

void WarResultDlg::UpdateBg(bool isWin) {
    if (engine::Image* img = resultImg.get()) img->SetSprite(isWin ? "UIImg/warWin" : "UIImg/warFail");
}

// Rows are reused between shows: missing ones are made from the template, surplus ones are turned
// off and not destroyed. No list at all returns before any row is touched, while an empty list
// turns them all off.
void WarResultDlg::UpdateRewardContainer(const std::optional<std::vector<GoodsInfo>>& goodsInfoArr) {
    engine::Transform* box = container.get();
    if (!goodsInfoArr || !box) return;
    const auto& list = *goodsInfoArr;
    const int32_t want = static_cast<int32_t>(list.size());
    if (box->childCount() != want) {
        auto prefab = engine::Resources::Load<engine::PrefabAsset>(RewardGoodsPath);
        while (box->childCount() < want && prefab && prefab->prefab) engine::Instantiate(*prefab->prefab, box);
        // With 5 rows and 3 rewards, rows 4 and 3 go off.
        for (int32_t i = box->childCount() - 1; i >= want; --i) box->GetChild(i)->gameObject()->SetActive(false);
    }
    // Bounded by the child count as well, since a template that failed to load leaves fewer rows
    // than rewards. Rows turned off by a shorter list are turned on again here.
    for (int32_t i = 0; i < want && i < box->childCount(); ++i) {
        engine::Transform* good = box->GetChild(i);
        good->gameObject()->SetActive(true);
        UpdateGood(good, list[static_cast<size_t>(i)]);
    }
}

void WarResultDlg::UpdateGood(engine::Transform* good, const GoodsInfo& info) {
    // An empty path leaves the row's present picture in place.
    const std::string path = GameMgr::GetGoodSpritePath(static_cast<GoodsType>(info.type), 0);
    if (engine::Transform* img = good->Find("Image"); img && !path.empty())
        if (auto* image = img->gameObject()->GetComponent<engine::Image>()) image->SetSprite(path);
    if (engine::Transform* text = good->Find("Text"))
        if (auto* label = text->gameObject()->GetComponent<engine::Text>())
            UITool::DisPoseText(label, static_cast<float>(info.count));
}

// Sends spacemen 0 and 1 to a fixed place each; one that is not there is skipped. Each gets a task
// object of his own, so the two walks share no state.
void WarResultDlg::SpacemanGoToShip() {
    const std::pair<int32_t, glm::vec3> places[] = {{0, {25, 12, 17}}, {1, {27, 12, 33}}};
    for (const auto& [id, pos] : places) {
        SpaceMan* man = RoleManager::Instance()->GetSpaceman(id);
        if (!man) continue;
        auto task = std::make_shared<SpacemanTask>();
        task->taskEnum = TaskEnum::Walk;
        task->walkTarget = pos;
        man->ExecuteTask(task);
    }
}

float WarResultDlg::ShowAni() {
    // The callback may run after the dialog is destroyed, so it goes through a reference and not
    // through this.
    engine::Ref<WarResultDlg> self(this);
    StartCoroutine(Extend::OpenAni(transform(), [self] {
        WarResultDlg* d = self.get();
        if (!d) return;
        if (d->dlgParams) {
            GameMgr* mgr = GameMgr::Instance();
            if (d->dlgParams->isWin) {
                if (engine::GameObject* e = d->winEffect.get()) e->SetActive(true);
                if (engine::Text* t = d->getBtText.get()) t->SetText("领取奖励");
                SoundManager::Instance()->Play("Win");
                mgr->DoBattleStatistics(BattleStatisticsEnum::Battle2);
            } else {
                if (engine::Text* t = d->getBtText.get()) t->SetText("好的");
                SoundManager::Instance()->Play("Lose");
                mgr->DoBattleStatistics(BattleStatisticsEnum::Battle4);
            }
        }
        if (engine::Image* img = d->resultImg.get()) {
            engine::Transform* t = img->transform();
            // One beat of the result picture: up to 1.18 in 0.3 s and back to 1 in 0.4 s, 0.7 s in
            // all. The dialog is set as the sequence's owner.
            engine::Sequence pulse = engine::Tweens::NewSequence();
            pulse.Append(engine::DOScale(t, 1.18f, 0.3f)).Append(engine::DOScale(t, 1.0f, 0.4f)).SetOwner(d);
        }
    }));
    return 0.4f;
}

float WarResultDlg::HideAni() {
    StartCoroutine(Extend::CloseAni(transform()));
    return 0.4f;
}

void WarResultDlg::OnGetBtClick() {
    ReportFirst(FirstGetRewardKey, "点击战斗结算界面领取奖励");
    if (dlgParams)
        GameMgr::Instance()->DoBattleStatistics(dlgParams->isWin ? BattleStatisticsEnum::Battle3
                                                                 : BattleStatisticsEnum::Battle5);
    SoundManager::Instance()->Play("CloseButton");
    // The war is reset before the rewards are paid and whether or not there are any.
    EnemyManager::Instance()->ResetManager();
    if (engine::GameObject* e = winEffect.get()) e->SetActive(false);
    // A win brings no list: nothing to pay.
    if (dlgParams && dlgParams->goodsInfoArr && container) {
        CollectDlg* collect = UIManager::Instance()->GetLayer<CollectDlg>();
        const auto& list = *dlgParams->goodsInfoArr;
        for (size_t i = 0; i < list.size(); ++i) {
            // Copied, because the payment may be called after OnHide has cleared dlgParams and the
            // list with it.
            const GoodsInfo reward = list[i];
            // Adds the part it is given under the reward's own type and id, so it serves both a
            // payment in pieces and one of the whole count.
            auto pay = [reward](int32_t part, bool) {
                GameMgr::Instance()->AddGoods(GoodsInfo{reward.type, reward.id, part}, false);
            };
            // Row i shows reward i, as UpdateRewardContainer filled them in the same order, so the
            // flight starts at the matching picture. Without a row or a collect layer the whole
            // count is paid at once.
            engine::Transform* from =
                static_cast<int32_t>(i) < container->childCount() ? container->GetChild(static_cast<int32_t>(i)) : nullptr;
            if (collect && from)
                collect->ShowCollect2D(static_cast<ResEnum>(reward.type), from->position(), reward.count, 10, pay, nullptr,
                                       false, 200);
            else
                pay(reward.count, true);
        }
    }
    UIManager::Instance()->HideLayer<WarResultDlg>();
}

void WarResultDlg::OnHide() {
    BaseLayer::OnHide();
    dlgParams.reset();
}

}  // namespace game
