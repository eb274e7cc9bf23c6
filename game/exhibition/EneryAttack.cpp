/*
 * Runs an alien raid: a raider flies to the point being mined, loots it for a configured time and
 * flies home, while small raiders walk out and back on tweens. Update drives the raider as a state
 * machine over mWaitPoint, mIsMove, mIsBack and mIsCollection. Init must come before Collection,
 * because it sets the widgets, health and starting place. The raid ends through StopCollection on
 * death or CollectionFail on retreat, and both paths finish in Clear and a report to
 * CollectionMgr.
 */
#include "game/exhibition/EneryAttack.h"

#include <algorithm>
#include <vector>

#include <glm/gtx/norm.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "game/exhibition/CollectionMgr.h"
#include "game/ui/BloodCanvas.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"
#include "game/ui/UpTextManger.h"

namespace game {

ENGINE_REGISTER_CLASS(AlienProHeader);
ENGINE_REGISTER_CLASS(EneryAttack);
ENGINE_REGISTER_CLASS(LittleMonster);

namespace {
// May be null, so callers test the result before using it.
IRaidGuns* Guns() { return CollectionMgr::Instance()->RaidGuns(); }
}  // namespace

// ---- the raider ----

glm::vec3 EneryAttack::mOriginPos() const { return CollectionMgr::Instance()->MonsterBornPos(); }

void EneryAttack::PlayAni(const std::string& state) {
    if (engine::Animator* a = ani.get()) a->Play(state);
}

// Without the header dialog there is no loot ring, and the blood bar is made with no parent. A
// null config gives 0 health, which makes BeHurt ignore hits.
void EneryAttack::Init(std::shared_ptr<AlienEneryConfigData> cfg) {
    ResetState();
    auto* dlg = UIManager::Instance()->GetLayer<ExhibitionHeaderDlg>();
    if (dlg) {
        mProHeader = engine::Ref<AlienProHeader>(
            dynamic_cast<AlienProHeader*>(dlg->AddItem(transform(), AlienProHeader::TemplatePath)));
        if (AlienProHeader* h = mProHeader.get()) h->SetVisible(false);
    }
    mCfg = std::move(cfg);
    ani = engine::Ref<engine::Animator>(gameObject()->GetComponent<engine::Animator>());
    if (engine::GameObject* bar = CreateFromTemplate(BloodCanvas::TemplatePath, dlg ? dlg->transform() : nullptr)) {
        BloodCanvas* blood = bar->GetComponent<BloodCanvas>();
        if (!blood) blood = bar->AddComponent<BloodCanvas>();
        bloodCanvas = engine::Ref<BloodCanvas>(blood);
        blood->Init(transform());
    }
    totalHp = tempHp = mCfg ? mCfg->hp : 0.0f;
    transform()->SetLocalPosition(mOriginPos());
    // Zero scale hides the raider while its object stays active, so Update can go on looking for a
    // point. StartFlight gives it its size back.
    transform()->SetLocalScale({0, 0, 0});
}

void EneryAttack::Collection() {
    MineralPoint* point = CollectionMgr::Instance()->FindCollectingPoint();
    // Nothing being mined yet: stay hidden at the hole and look every frame.
    mWaitPoint = point == nullptr;
    if (point) StartFlight(point);
}

// Shared by Collection and the waiting branch of Update. The target position is copied once, so
// the flight heads for where the point was at the start.
void EneryAttack::StartFlight(MineralPoint* point) {
    mWaitPoint = false;
    mTargetPoint = engine::Ref<MineralPoint>(point);
    mIsMove = true;
    mTargetVec = point->transform()->position();
    transform()->SetLocalScale(targetSacal);
    PlayAni("fly");
}

void EneryAttack::Update() {
    if (mCleared) return;
    if (mWaitPoint) {
        if (MineralPoint* point = CollectionMgr::Instance()->FindCollectingPoint()) StartFlight(point);
        return;
    }
    if (mIsMove) {
        mTempVec1 = mTargetVec - transform()->position();
        // 64 is the square of 8, so arrival means within 8 units. From 20 units away, 24 steps of
        // 0.5 leave exactly 8, and the next update arrives. Stopping short also keeps normalize
        // away from a zero vector.
        if (glm::length2(mTempVec1) > 64) {
            mTempVec = glm::normalize(mTempVec1) * mSpeed;
            transform()->Translate(mTempVec, true);
            transform()->LookAt(mTargetVec);
        } else if (mIsBack) {
            BackHome();
        } else {
            CollectionBegin();
        }
    } else if (mIsCollection) {
        mPro += engine::Time::deltaTime();
        const float time = mCfg ? mCfg->time : 0.0f;
        // With a time of 10, 2.5 s of looting gives 0.25. A time of zero or less counts as
        // finished at once, which avoids the division.
        const float f = time > 0 ? std::clamp(mPro / time, 0.0f, 1.0f) : 1.0f;
        // CollectionEnd clears mIsCollection, so this branch does not run again and the end is
        // handled once.
        if (f >= 1) CollectionEnd();
        if (AlienProHeader* h = mProHeader.get()) h->UpdateFillImg(f);
    }
}

// Setting mIsCollection opens the raider to damage and starts the loot clock in Update. The point
// may be gone by now, so it is tested before each use.
void EneryAttack::CollectionBegin() {
    mIsMove = false;
    mIsCollection = true;
    MineralPoint* point = mTargetPoint.get();
    if (AlienProHeader* h = mProHeader.get()) {
        h->SetVisible(true);
        if (point) h->RefreshIcon(point->GetMineralIcon());
    }
    if (point) point->StopMove();
    if (IRaidGuns* guns = Guns()) guns->AllAttack();
    PlayAni("qiangkuang");
    CollectionMgr::Instance()->isShowAlien = true;
}

// With 100 health and hits of 40, the health goes 60, 20, -20 and the third hit kills. The guard
// then drops bullets still in the air, so death is not started twice.
void EneryAttack::BeHurt(float hurt) {
    if (!mIsCollection || totalHp <= 0) return;
    totalHp -= hurt;
    if (BloodCanvas* blood = bloodCanvas.get()) {
        blood->UpdateBlood(totalHp, tempHp, 2);
        UpTextManger::Instance()->Swpan2DText("-" + UITool::FloatText(hurt), blood->transform());
    }
    if (totalHp <= 0) {
        ShowDieEffect();
        StopCollection();
    }
}

void EneryAttack::ShowDieEffect() {
    engine::Transform* t = transform()->Find("youtong");
    if (auto* ps = t ? t->gameObject()->GetComponent<engine::ParticleSystem>() : nullptr) ps->Play();
}

void EneryAttack::HideWidgets() {
    if (AlienProHeader* h = mProHeader.get()) h->SetVisible(false);
    if (BloodCanvas* blood = bloodCanvas.get()) blood->HideBlood();
}

// With mIsMove and mIsCollection both false, Update leaves the raider where it is for the 2 s of
// the death animation. Only then is it removed and the small raiders sent home.
void EneryAttack::StopCollection() {
    mIsCollection = false;
    HideWidgets();
    PlayAni("die");
    if (IRaidGuns* guns = Guns()) guns->StopAllAttack();
    StartCoroutine(TimeClock(2, [this] {
        Clear();
        CollectionMgr* mgr = CollectionMgr::Instance();
        mgr->LittleMonsterBack();
        mgr->StartUpdateTime();
    }));
}

// A successful loot takes the same way home as a failed one; isLootSuc is what marks the
// difference.
void EneryAttack::CollectionEnd() {
    CollectionFail();
    CollectionMgr::Instance()->isLootSuc = true;
}

// Sets mIsBack now but mIsMove only after 1 s, so the raider stands still before flying off. The
// next arrival then leads to BackHome instead of a second looting.
void EneryAttack::CollectionFail() {
    mIsCollection = false;
    mIsBack = true;
    HideWidgets();
    PlayAni("stand");
    if (IRaidGuns* guns = Guns()) guns->StopAllAttack();
    StartCoroutine(TimeClock(1, [this] {
        mIsMove = true;
        mTargetVec = mOriginPos();
    }));
}

void EneryAttack::BackHome() {
    mIsMove = false;
    CollectionMgr* mgr = CollectionMgr::Instance();
    mgr->StartUpdateTime();
    // Read before Clear and handed over after it, so the raider is already cleared when
    // LootComplect runs. It is null if the point no longer exists.
    MineralPoint* point = mTargetPoint.get();
    Clear();
    mgr->LootComplect(point);
}

// Can be called repeatedly; mCleared lets only the first call act and also stops Update. The blood
// bar is a separate object, so it needs its own Destroy.
void EneryAttack::Clear() {
    if (mCleared) return;
    mCleared = true;
    // Its waits must not act once it is gone.
    StopAllCoroutines();
    mIsMove = mIsCollection = mWaitPoint = false;
    if (AlienProHeader* h = mProHeader.get()) h->OnDestroyGame();
    engine::Object::Destroy(gameObject());
    if (BloodCanvas* blood = bloodCanvas.get()) {
        blood->HideBlood();
        engine::Object::Destroy(blood->gameObject());
    }
}

// The callback is taken by value so that it lives in the coroutine's own frame across the wait; a
// reference could dangle by then.
engine::Routine EneryAttack::TimeClock(float mwait, std::function<void()> mCallBack) {
    co_yield engine::WaitForSeconds(mwait);
    if (mCallBack) mCallBack();
}

void EneryAttack::StandState() {
    if (engine::Animator* a = ani.get()) a->SetInteger("SetAni", 1);
}

void EneryAttack::ResetState() {
    mIsMove = mIsCollection = mIsBack = false;
    mPro = 0;
}

// ---- the small raiders ----

void LittleMonster::PlayAni(const std::string& state) {
    if (engine::Animator* a = ani.get()) a->Play(state);
}

void LittleMonster::Init(int32_t index, MineralPoint* point, glm::vec3 origin) {
    Index = index;
    mTargetPoint = engine::Ref<MineralPoint>(point);
    mOriginPos = origin;
    transform()->SetPosition(origin);
    if (point) transform()->LookAt(point->transform()->position());
    // The animator is looked up on the first child, the model that SetChildLocalPos also moves;
    // without a child the animations are skipped.
    engine::Transform* first = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    ani = engine::Ref<engine::Animator>(first ? first->gameObject()->GetComponent<engine::Animator>() : nullptr);
    StartMove();
}

void LittleMonster::StartMove() {
    PlayAni("stand");
    MineralPoint* point = mTargetPoint.get();
    if (!point) return;
    // The tween callback holds a Ref and checks it, because the small raider may have been
    // destroyed before the 2 s walk is over.
    engine::Ref<LittleMonster> self(this);
    DoMoveToTargetPos(point->transform()->position(), 2, [self] {
        LittleMonster* m = self.get();
        if (!m) return;
        m->PlayAni("wakuang");
        engine::Log::Info("到达目标位置");
    });
}

// Any earlier move is killed first, so two tweens do not pull at the same transform, for example
// when StartBack comes during the walk out.
void LittleMonster::DoMoveToTargetPos(glm::vec3 pos, float time, std::function<void()> callback) {
    KillMove();
    mMove = engine::DOMove(transform(), pos, time);
    mMove.SetOwner(this).OnComplete([cb = std::move(callback)] {
        if (cb) cb();
    });
}

// Walks home in 2 s whatever the distance, then leaves the manager's list and destroys itself. The
// last one to leave the list calls ShowHeiDong(false).
void LittleMonster::StartBack() {
    SetChildLocalPos({0, 0, 0});
    PlayAni("stand");
    transform()->LookAt(mOriginPos);
    engine::Ref<LittleMonster> self(this);
    DoMoveToTargetPos(mOriginPos, 2, [self] {
        LittleMonster* m = self.get();
        if (!m) return;
        CollectionMgr* mgr = CollectionMgr::Instance();
        auto& list = mgr->mListLittleMonster;
        auto it = std::find_if(list.begin(), list.end(), [m](const engine::Ref<LittleMonster>& r) { return r.get() == m; });
        if (it != list.end()) {
            list.erase(it);
            if (list.empty()) mgr->ShowHeiDong(false);
        }
        engine::Object::Destroy(m->gameObject());
    });
}

void LittleMonster::SetChildLocalPos(glm::vec3 pos) {
    if (transform()->childCount() > 0) transform()->GetChild(0)->SetLocalPosition(pos);
}

void LittleMonster::KillMove() {
    if (mMove && mMove.IsActive()) mMove.Kill();
    mMove = engine::Tweener();
}

}  // namespace game
