/*
 * Runs the collection airship as a small state machine over a few flags, and draws the progress
 * ring above it. After a wait and a short take-off the ship asks CollectionMgr for work, and the
 * manager answers by calling Collection here when the stock has room. Update then carries the
 * trip: fly out, mine for the configured time, fly home and report the load. The manager starts
 * the next trip after a pause, so the two classes call each other in a loop that Clear must break.
 */
#include "game/exhibition/CollectionAirship.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/norm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "game/core/EventManager.h"
#include "game/exhibition/CollectionMgr.h"
#include "game/guide/GuideManager.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(CollectionProHeader);
ENGINE_REGISTER_CLASS(CollectionAirship);

// ---- the progress ring ----

void MineProgressHeader::SetUp(engine::Transform* pos, engine::Camera* camera, float height) {
    BaseExhibitionHerder::Init(pos, camera);
    SetVisible(false);
    offectPosition = {0, height, 0};
    offectSacal = 0.8f;
}

void MineProgressHeader::SetVisible(bool visible) {
    vec1 = {0, 0, 0};
    // The shown size is read on each call, so a subclass can change shownScale at any time before
    // showing the ring.
    vec2 = shownScale;
    isVisible = visible;
    transform()->SetLocalScale(visible ? vec2 : vec1);
    UpdateFillImg(0);
}

void MineProgressHeader::UpdateFillImg(float val) {
    // The parts are looked up on first use and then kept. One that is missing is skipped and
    // searched for again on the next call.
    if (!fillImg)
        if (engine::Transform* t = transform()->Find("Work/FillImg"))
            fillImg = engine::Ref<engine::Image>(t->gameObject()->GetComponent<engine::Image>());
    if (!labPro)
        if (engine::Transform* t = transform()->Find("Work/labPro"))
            labPro = engine::Ref<engine::Text>(t->gameObject()->GetComponent<engine::Text>());
    // Rounding down keeps 100% for the real end: 0.427 shows 42% and 0.999 still shows 99%.
    if (engine::Text* t = labPro.get()) t->SetText(std::to_string(static_cast<int32_t>(std::floor(val * 100))) + "%");
    if (engine::Image* i = fillImg.get()) i->SetFillAmount(val);
}

void MineProgressHeader::RefreshIcon(const std::string& icon) {
    if (!resImg)
        if (engine::Transform* t = transform()->Find("Work/ResImg"))
            resImg = engine::Ref<engine::Image>(t->gameObject()->GetComponent<engine::Image>());
    if (engine::Image* i = resImg.get()) i->SetSprite(icon);
}

// ---- the airship ----

std::shared_ptr<AirshipConfigData> CollectionAirship::mCfg() const { return CollectionMgr::Instance()->mNowAirshipCfg(); }

void CollectionAirship::PlayAni(const std::string& state) {
    if (engine::Animator* a = ani.get()) a->Play(state);
}

void CollectionAirship::Init() {
    mIsPass = mIsMove = mIsCollection = mIsBack = mIsStop = false;
    mPro = 0;
    // The ring is made once for this ship and used again if Init runs a second time.
    if (!mProHeader)
        if (auto* dlg = UIManager::Instance()->GetLayer<ExhibitionHeaderDlg>())
            mProHeader = engine::Ref<CollectionProHeader>(
                dlg->AddItem<CollectionProHeader>(CollectionProHeader::TemplatePath, transform()));
    // At the guide's collection step the ship takes off without the usual wait of 5 seconds.
    timeInterval = GuideManager::Instance()->CheckTrigger(GuideMainStep::MaterialCollection, 4, false) ? 0.0f : 5.0f;
    transform()->SetLocalPosition(mOriginPos);
    if (CollectionProHeader* h = mProHeader.get()) h->SetVisible(false);
    // Scale 0 hides the ship during the wait, and OnComplete brings it to full size.
    transform()->SetLocalScale({0, 0, 0});
    // The callbacks hold a Ref and test it, because the ship may be destroyed before the sequence
    // ends.
    engine::Ref<CollectionAirship> self(this);
    seq = engine::Tweens::NewSequence();
    seq.AppendInterval(timeInterval)
        .SetOwner(this)
        .OnComplete([self] {
            if (CollectionAirship* a = self.get()) a->OnComplete();
        })
        .OnKill([self] {
            if (CollectionAirship* a = self.get()) a->seq = engine::Sequence();
        });
    ani = engine::Ref<engine::Animator>(gameObject()->GetComponentInChildren<engine::Animator>(true));
}

void CollectionAirship::OnComplete() {
    // The take-off runs 5 units along negative x in one second, from (-88, 3, 73) to (-93, 3, 73)
    // with the default origin.
    const glm::vec3 target = mOriginPos + glm::vec3(-5, 0, 0);
    transform()->SetLocalScale(targetSacal);
    transform()->LookAt(target);
    engine::Ref<CollectionAirship> self(this);
    mTween = engine::DOMove(transform(), target, 1);
    mTween.SetEase(engine::Ease::Linear).SetOwner(this).OnComplete([self] {
        CollectionAirship* a = self.get();
        if (!a) return;
        a->mTween = engine::Tweener();
        a->seq = engine::Sequence();
        // The request goes through the manager rather than straight to Collection here, since the
        // manager checks the stock first.
        CollectionMgr::Instance()->Collection();
    });
    PlayAni("fly");
}

void CollectionAirship::Collection() {
    MineralPoint* point = CollectionMgr::Instance()->FindCollectionPoint();
    mIsPass = false;
    // No Free point: look again every frame until one has grown back.
    mWaitPoint = point == nullptr;
    if (point) StartTrip(point);
}

void CollectionAirship::StartTrip(MineralPoint* point) {
    mWaitPoint = false;
    mTargetPoint = engine::Ref<MineralPoint>(point);
    mIsMove = true;
    // The target is fixed at the start of the trip, so the ship does not follow a point that moves
    // afterwards.
    mTargetVec = point->transform()->position();
}

void CollectionAirship::Update() {
    if (mWaitPoint) {
        if (MineralPoint* point = CollectionMgr::Instance()->FindCollectionPoint()) StartTrip(point);
        return;
    }
    if (mIsMove) {
        mTempVec1 = mTargetVec - transform()->position();
        // Arrival is a squared distance of 4, that is 2 units. Beyond it the vector has a length,
        // so the normalize below never meets zero.
        if (glm::length2(mTempVec1) <= 4) {
            // The same arrival test serves both ways, and mIsBack tells home from the mineral
            // point.
            if (mIsBack) {
                CollectionComplete();
                transform()->LookAt(mOrengeEndPos);
            } else {
                CollectionBegin();
            }
            return;
        }
        mTempVec = glm::normalize(mTempVec1) * mSpeed;
        transform()->Translate(mTempVec, true);
        transform()->LookAt(mTargetVec);
    } else if (mIsCollection) {
        mPro += engine::Time::deltaTime();
        auto cfg = mCfg();
        const float time = cfg ? static_cast<float>(cfg->time) : 0.0f;
        // The share is seconds mined over seconds needed: 5 of 20 gives 0.25. A missing row or a
        // time of 0 gives 1, so mining ends on its first frame.
        const float v = time > 0 ? std::clamp(mPro / time, 0.0f, 1.0f) : 1.0f;
        if (v >= 1) CollectionEnd();
        // On the last frame CollectionEnd has already hidden the ring. The full value set here is
        // wiped when SetVisible next shows it.
        if (CollectionProHeader* h = mProHeader.get()) h->UpdateFillImg(v);
    }
}

void CollectionAirship::CollectionBegin() {
    mIsMove = false;
    // mPro is not reset here. It counts from 0 because CollectionComplete cleared it on the last
    // arrival home, or Init did for the first trip.
    mIsCollection = true;
    MineralPoint* point = mTargetPoint.get();
    if (CollectionProHeader* h = mProHeader.get()) {
        h->SetVisible(true);
        if (point) h->RefreshIcon(point->GetMineralIcon());
    }
    if (point) {
        point->StopMove();
        point->SetStateRecoverIng();
    }
    PlayAni("work2");
}

void CollectionAirship::CollectionEnd() {
    mIsCollection = false;
    if (CollectionProHeader* h = mProHeader.get()) h->SetVisible(false);
    mIsBack = true;
    mIsMove = true;
    mTargetVec = mOrengeEndPos;
    // The point starts to grow back now, while the ship is still on its way home. mTargetPoint is
    // kept, as CollectionComplete hands it to the manager.
    if (MineralPoint* point = mTargetPoint.get()) point->Refresh();
    PlayAni("fly");
}

void CollectionAirship::CollectionComplete() {
    // The flags are cleared before the manager is told, so the ship stands still until the next
    // Collection call.
    mIsMove = mIsCollection = mIsBack = mIsStop = false;
    mPro = 0;
    mIsPass = true;
    engine::Log::Info("收集收集收集");
    CollectionMgr::Instance()->CollectionComplete(mTargetPoint.get());
    // The guide shows the trip once its load has been credited.
    if (GuideManager::Instance()->CheckTrigger(GuideMainStep::MaterialCollection, 4, false))
        EventManager::Instance()->TriggerEvent("EventGuideSubStepStart", GuideMainStep::MaterialCollection, 4);
    nowNum = 0;
    // The crates run beside the manager's wait for the next trip and do not delay it.
    StartCoroutine(StartPass());
}

engine::Routine CollectionAirship::StartPass() {
    // With targetNum 2 the crates appear at once and after half a second.
    while (nowNum < targetNum) {
        PassDamiond();
        ++nowNum;
        co_yield engine::WaitForSeconds(0.5f);
    }
}

void CollectionAirship::PassDamiond() {
    engine::GameObject* mine = engine::GameObject::Find("Mine");
    engine::GameObject* go = mine ? CreateFromTemplate(CrateTemplatePath, mine->transform()) : nullptr;
    if (!go) return;
    engine::Transform* t = go->transform();
    t->SetLocalPosition({-77, 0, 76.75f});
    engine::Ref<engine::GameObject> crate(go);
    engine::Sequence s = engine::Tweens::NewSequence();
    // The crate slides along x for 1.5 seconds, then along z for half a second, and is destroyed
    // at the end, 2 seconds after it appeared.
    s.Append(engine::DOLocalMoveX(t, -66, 1.5f))
        .Append(engine::DOLocalMoveZ(t, 72.5f, 0.5f))
        .SetOwner(go)
        .OnComplete([crate] {
            if (engine::GameObject* c = crate.get()) engine::Object::Destroy(c);
        });
}

void CollectionAirship::StopCollection() {
    mIsCollection = false;
    if (CollectionProHeader* h = mProHeader.get()) h->SetVisible(false);
    mIsBack = mIsStop = mIsMove = true;
    mTargetVec = mOriginPos;
    PlayAni("fly");
}

void CollectionAirship::Reset() {
    mIsMove = mIsCollection = mIsBack = mIsStop = mIsPass = false;
    mPro = 0;
}

void CollectionAirship::Clear() {
    if (seq && seq.IsActive()) seq.Kill();
    // A sequence that was no longer active gets no OnKill, so the handle is emptied here in either
    // case.
    seq = engine::Sequence();
    // The take-off must not call the mine manager once the area is gone.
    if (mTween && mTween.IsActive()) mTween.Kill();
    mTween = engine::Tweener();
    mWaitPoint = mIsMove = mIsCollection = false;
    // This ends StartPass, so no further crates are made.
    StopAllCoroutines();
    if (CollectionProHeader* h = mProHeader.get()) h->SetVisible(false);
    engine::Object::Destroy(gameObject());
}

}  // namespace game
