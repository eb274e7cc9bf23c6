/*
 * Turns a number of seconds away into coins and converter material and pays them out once. OnShow
 * takes the seconds and Init works out both amounts; OnGet then pays them as they are, while
 * OnDoubleGet waits for an ad reward, lets PlayAni swing the pointer to a drawn stop and pays them
 * times that stop's rate. isClick blocks a second take, and mAdPending marks an ad whose outcome
 * is still open. Both ways end in OnClose.
 */
#include "game/exhibition/ExhibitionOffLineDig.h"

#include <cmath>
#include <cstdio>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/UserCtrl.h"
#include "game/economy/GoodsDlgParts.h"
#include "game/exhibition/CollectionMgr.h"
#include "game/exhibition/ExhibitionCoin.h"
#include "game/exhibition/ExhibitionMgr.h"
#include "game/operations/FirstGiftControl.h"
#include "game/operations/SDKControl.h"
#include "game/operations/StatisticsMgr.h"
#include "game/ui/Extension.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ExhibitionOffLineDig);

namespace {
void Statis(const char* id) { StatisticsMgr::Instance()->UperStatis(id, id, "1"); }
}  // namespace

void ExhibitionOffLineDig::InitProperty() {
    engine::Transform* root = transform();
    labTime = goods_dlg::Part<engine::Text>(root, "box/labTime");
    labCnt = goods_dlg::Part<engine::Text>(root, "box/labCnt");
    coinCnt = goods_dlg::Part<engine::Text>(root, "box/coinCnt");
    btnDoubleGet = goods_dlg::Part<engine::Button>(root, "box/btnDoubleGet");
    btnGet = goods_dlg::Part<engine::Button>(root, "box/btnGet");
    rotationPoint = engine::Ref<engine::Transform>(root->Find("box/rotationPoint"));
    Extension::CsButtonAddListener(btnGet.get(), std::function<void()>([this] { OnGet(); }));
    Extension::CsButtonAddListener(btnDoubleGet.get(), std::function<void()>([this] { OnDoubleGet(); }));
}

void ExhibitionOffLineDig::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // The pointer form of any_cast gives null instead of throwing, so anything but a float, even a
    // double, counts as zero seconds.
    const float* seconds = std::any_cast<float>(&obj);
    // Every show offers the time away it was shown for.
    isShow = true;
    offLineTime = seconds ? *seconds : 0.0f;
    Init();
    isClick = false;
    mAdPending = false;
    Statis("Ad_Offline_Show_Num");
}

void ExhibitionOffLineDig::OnHide() { ClearTween(); }

void ExhibitionOffLineDig::Init() {
    rate = 1;
    // Income per second times seconds, with the fraction cut off: 0.5 a second over 301 seconds is
    // 150.5 and offers 150.
    coin = static_cast<int32_t>(ExhibitionMgr::Instance()->GetAllExhibitWorkpieceRatio() * offLineTime);
    // The collector's rate is per minute.
    damiond = static_cast<int32_t>(CollectionMgr::Instance()->OfflineProdect() * offLineTime / 60.0f);
    if (engine::Transform* p = rotationPoint.get()) p->SetLocalEulerAngles({0, 0, 0});
    ClearTween();
    if (engine::Text* t = labTime.get()) t->SetText(FormatTime(offLineTime));
    if (engine::Text* t = labCnt.get()) t->SetText("晶石X" + std::to_string(damiond));
    if (engine::Text* t = coinCnt.get()) t->SetText("金币X" + std::to_string(coin));
}

std::string ExhibitionOffLineDig::FormatTime(float time) {
    // Negative times become 0 and whole days drop out: 90061 seconds leave 3661, shown as
    // 01:01:01.
    double rest = std::fmod(std::max(0.0, static_cast<double>(time)), 86400.0);
    const int32_t hours = static_cast<int32_t>(rest / 3600);
    rest -= hours * 3600.0;
    const int32_t minutes = static_cast<int32_t>(rest / 60);
    rest -= minutes * 60.0;
    const int32_t seconds = static_cast<int32_t>(rest);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds);
    return text;
}

void ExhibitionOffLineDig::OnGet() {
    Statis("Ad_Offline_Click_Num");
    if (isClick) return;
    GetReward();
    isClick = true;
    OnClose();
    Statis("Ad_Offline_Complete_Num");
}

void ExhibitionOffLineDig::OnDoubleGet() {
    if (isClick) return;
    Statis("Ad_Offline_Click_Num");
    isClick = true;
    mAdPending = true;
    engine::Ref<ExhibitionOffLineDig> self(this);
    SDKControl::Instance()->PlayAD(
        [self] {
            // The dialog may be gone by now, or Update or a new show may have given the ad up; in
            // those cases the reward starts no swing.
            if (ExhibitionOffLineDig* d = self.get(); d && d->mAdPending) {
                // Cleared before the swing, or Update would free the buttons while the pointer is
                // still moving.
                d->mAdPending = false;
                d->PlayAni();
            }
        },
        SDKControl::ad_off_line_reward);
}

void ExhibitionOffLineDig::Update() {
    // An ad that ended without its reward (failed, closed, not requested)
    // gives the plain take back.
    if (mAdPending && !(SDKControl::HasInstance() && SDKControl::Instance()->IsWaitingForHost())) {
        mAdPending = false;
        isClick = false;
    }
}

void ExhibitionOffLineDig::PlayAni() {
    // One index reads both arrays, so angles and rates must keep the same order: index 1 stops at
    // 11 degrees and pays double.
    const int32_t a = engine::Random::Range(0, 5);
    tempVec = {0, 0, ratateArr[a]};
    rate = rateArr[a];
    engine::Transform* p = rotationPoint.get();
    // Without a pointer to swing, the drawn rate is still paid, at once.
    if (!p) {
        OnComplete();
        return;
    }
    // The old sequence has to go before the new one is stored, because its OnKill callback empties
    // rotateSeq.
    ClearTween();
    const glm::vec3 left{0, 0, 21}, right{0, 0, -20};
    engine::Ref<ExhibitionOffLineDig> self(this);
    rotateSeq = engine::Tweens::NewSequence();
    rotateSeq.Append(engine::DOLocalRotate(p, left, 0.25f)).Append(engine::DOLocalRotate(p, right, 0.5f));
    // Each round is slower than the one before: 0.75, 1 and 1.25 seconds for each half swing.
    for (int i = 1; i <= 3; ++i) {
        const float d = (1 + 0.5f * i) * 0.5f;
        rotateSeq.Append(engine::DOLocalRotate(p, left, d)).Append(engine::DOLocalRotate(p, right, d));
    }
    // The last leg starts from -20 degrees, so its time grows with the distance: index 0 takes 1.5
    // seconds, index 2 takes 0.75, and index 4, already there, takes none.
    rotateSeq.Append(engine::DOLocalRotate(p, tempVec, (4 - a) * 0.5f * 0.25f * 3))
        .AppendInterval(0.5f)
        .SetOwner(this)
        .OnComplete([self] {
            if (ExhibitionOffLineDig* d = self.get()) d->OnComplete();
        })
        .OnKill([self] {
            if (ExhibitionOffLineDig* d = self.get()) d->rotateSeq = engine::Sequence();
        });
}

void ExhibitionOffLineDig::OnComplete() {
    GetDoubleReward(rate);
    // Emptied before closing, so that a ClearTween on hiding finds no sequence to kill from inside
    // its own callback.
    rotateSeq = engine::Sequence();
    OnClose();
}

void ExhibitionOffLineDig::OnClose() {
    UIManager::Instance()->HideLayer(this);
    FirstGiftControl::Instance()->PassivityShow();
}

void ExhibitionOffLineDig::ClearTween() {
    if (rotateSeq && rotateSeq.IsActive()) rotateSeq.Kill();
    rotateSeq = engine::Sequence();
}

void ExhibitionOffLineDig::GetReward() {
    FlyReward(ResEnum::ConverterMaterial, btnGet ? btnGet->transform() : transform(), damiond);
    FlyReward(ResEnum::Coin, btnGet ? btnGet->transform() : transform(), coin);
    Statis("Click_Material");
}

void ExhibitionOffLineDig::GetDoubleReward(int32_t r) {
    engine::Transform* node = btnDoubleGet ? btnDoubleGet->transform() : transform();
    // The rate applies to both amounts: rate 3 turns 40 material and 150 coins into 120 and 450.
    FlyReward(ResEnum::ConverterMaterial, node, r * damiond);
    FlyReward(ResEnum::Coin, node, r * coin);
    Statis("Ad_Offline_Complete_Num");
}

void ExhibitionOffLineDig::FlyReward(ResEnum mtype, engine::Transform* node, int32_t addCount) {
    // An amount of zero, as after a very short absence, starts no flight.
    if (addCount <= 0) return;
    FlyRes(mtype, false, node->position(), addCount, 5,
           [mtype](int32_t part, bool) { UserCtrl::Instance()->UpdateRes(mtype, part, false); });
}

}  // namespace game
