/*
 * Runs a coin pile whose income builds up over time until a tap collects it. RefreshUI adds up
 * frame time and calls Award once per interval; Award raises curCoin and shows it through the
 * effect part, a number, a turning icon and a glow that goes out by itself. Init creates that
 * part, so it belongs before InitUIData, which resets it and loads the goods row. OnClick empties
 * the pile and sends the coins through FlyCoins and FlyRes, which credit them by callback.
 */
#include "game/exhibition/ExhibitionCoin.h"

#include <charconv>

#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/architecture/ArchitectureKinds.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/config/ConfigEnums.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/TimeManager.h"
#include "game/core/UserCtrl.h"
#include "game/economy/WarehouseMgr.h"
#include "game/exhibition/ExhibitionMgr.h"
#include "game/guide/GuideManager.h"
#include "game/tasks/DayTaskControl.h"
#include "game/ui/CollectDlg.h"
#include "game/ui/Extension.h"
#include "game/ui/ResTopLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(CoinAddEffect2);
ENGINE_REGISTER_CLASS(CoinAddEffect1);
ENGINE_REGISTER_CLASS(ExhibitionCoin);

namespace {
template <class T>
engine::Ref<T> CoinChild(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root->Find(path);
    return engine::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}
}  // namespace

// Gives the shortest text that reads back as the same float, so 12.0 becomes "12" and 0.5 stays
// "0.5". to_chars writes no terminator, hence the string is built from the end pointer.
std::string FloatText(float val) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, val);
    return std::string(buf, res.ptr);
}

void FlyRes(ResEnum type, bool is3D, const glm::vec3& from, int32_t count, int32_t collectCount,
            std::function<void(int32_t, bool)> onCollect) {
    UIManager* ui = UIManager::Instance();
    CollectDlg* dlg = ui->GetLayer<CollectDlg>();
    // With no collect dialog there is nothing to animate, so the full count is credited at once,
    // before FlyRes returns. Callers must be ready for the callback to run inside the call.
    if (!dlg) {
        onCollect(count, true);
        return;
    }
    ResTopLayer* top = ui->GetLayer<ResTopLayer>();
    // The target is null when the top layer is absent; the dialog is still asked to show the
    // flight.
    engine::Transform* target = top ? top->GetResFlyTarget(type) : nullptr;
    if (is3D) dlg->ShowCollect3D(type, from, count, collectCount, std::move(onCollect), target, false, 200);
    else dlg->ShowCollect2D(type, from, count, collectCount, std::move(onCollect), target, false, 200);
}

void FlyCoins(bool is3D, const glm::vec3& from, int32_t count, std::function<void(int32_t, bool)> onCollect) {
    FlyRes(ResEnum::Coin, is3D, from, count, 10, std::move(onCollect));
}

// ---- the display part ----

void AutoCoinAddEffect2::InitProperty() {
    if (isCreate) return;
    isCreate = true;
    imgIcon = CoinChild<engine::Image>(transform(), "imgIcon");
    effect = engine::Ref<engine::Transform>(transform()->Find("effect"));
    labNum = CoinChild<engine::Text>(transform(), "labNum");
}

// Leaves isCreate unset on purpose: the base method sets it, and would return without binding its
// own widgets if it were already true.
void AutoCoinAddEffect1::InitProperty() {
    if (isCreate) return;
    image = CoinChild<engine::Image>(transform(), "image");
    AutoCoinAddEffect2::InitProperty();
}

template <class Base, bool Restart>
void CoinAddEffect<Base, Restart>::ChangeNum(float val) {
    // Zero is shown as empty text, so an emptied pile has no number.
    if (engine::Text* t = this->labNum.get()) t->SetText(val == 0 ? std::string() : FloatText(val));
}

// Takes a share of a full turn: 0.25 puts the icon 90 degrees below originRotation, and 1 brings
// it round to the start.
template <class Base, bool Restart>
void CoinAddEffect<Base, Restart>::ChangeRotation(float val) {
    if (engine::Image* icon = this->imgIcon.get())
        icon->transform()->SetLocalEulerAngles({0, 0, originRotation - 360 * val});
}

// Shows the glow and hides it 2 s later. With Restart, a new call begins the wait again: calls at
// 0 s and 1.5 s put it out at 3.5 s.
template <class Base, bool Restart>
void CoinAddEffect<Base, Restart>::SetEffectVisibile(bool isVisible) {
    engine::Transform* fx = this->effect.get();
    if (fx) fx->gameObject()->SetActive(isVisible);
    if (!isVisible) return;
    // Must precede the new sequence, because killing the old one empties seq through its OnKill
    // callback.
    if constexpr (Restart) Clear();
    engine::Ref<CoinAddEffect> self(this);
    seq = engine::Tweens::NewSequence();
    seq.AppendInterval(2)
        .SetOwner(this)
        .OnComplete([self] {
            if (CoinAddEffect* e = self.get()) e->OnComplete();
        })
        .OnKill([self] {
            if (CoinAddEffect* e = self.get()) e->seq = engine::Sequence();
        });
}

template <class Base, bool Restart>
void CoinAddEffect<Base, Restart>::OnComplete() {
    seq = engine::Sequence();
    if (engine::Transform* fx = this->effect.get()) fx->gameObject()->SetActive(false);
}

template <class Base, bool Restart>
void CoinAddEffect<Base, Restart>::Clear() {
    if (seq && seq.IsActive()) seq.Kill();
    seq = engine::Sequence();
}

// Show and Hide work by scale alone, so the object stays active while hidden.
template <class Base, bool Restart>
void CoinAddEffect<Base, Restart>::Show(const std::any&) {
    this->transform()->SetLocalScale(mOneVec);
}

template <class Base, bool Restart>
void CoinAddEffect<Base, Restart>::Hide() {
    this->transform()->SetLocalScale(mZeroVec);
}

// The template bodies live in this source file, so the two variants in use are instantiated here
// for other files to link against.
template class CoinAddEffect<AutoCoinAddEffect2, true>;
template class CoinAddEffect<AutoCoinAddEffect1, false>;

// ---- the pile ----

engine::GameObject* SetUpPile(BaseExhibitionHerder& pile, const char* who, const char* effectPath,
                              std::function<void()> onClick) {
    if (engine::Transform* btn = pile.transform()->Find("btn"))
        Extension::CsButtonAddListener(btn->gameObject()->GetComponent<engine::Button>(), std::move(onClick));
    auto asset = engine::Resources::Load<engine::PrefabAsset>(effectPath);
    engine::GameObject* go = asset && asset->prefab ? engine::Instantiate(*asset->prefab, pile.transform()) : nullptr;
    if (!go) engine::Log::Error(std::string(who) + ": the template \"" + effectPath + "\" is missing");
    return go;
}

void ExhibitionCoin::Init(engine::Transform* pos, engine::Camera* camera) {
    BaseExhibitionHerder::Init(pos, camera);
    engine::GameObject* go = SetUpPile(*this, "ExhibitionCoin", EffectTemplatePath, [this] { OnClick(); });
    CoinAddEffect2* fx = go ? go->GetComponent<CoinAddEffect2>() : nullptr;
    // The template may come without the component, so it is added when absent.
    if (go && !fx) fx = go->AddComponent<CoinAddEffect2>();
    effect = engine::Ref<CoinAddEffect2>(fx);
    if (fx) fx->Init();
    offsetY = 5;
    offectPosition = {2.5f, 6, 0};
}

void ExhibitionCoin::OnDestroyGame() {
    // Stops the pending glow sequence before the base class tears the pile down.
    if (CoinAddEffect2* fx = effect.get()) fx->Clear();
    BaseExhibitionHerder::OnDestroyGame();
}

void ExhibitionCoin::OnInit(const std::any& data) {
    // The pointer form of any_cast gives null for another type, so index then keeps its value
    // instead of an exception being thrown.
    if (const auto* i = std::any_cast<int32_t>(&data)) index = *i;
}

void ExhibitionCoin::InitUIData(int32_t id) {
    if (CoinAddEffect2* fx = effect.get()) fx->ChangeNum(0), fx->ChangeRotation(0);
    interval = 0;
    goodsId = id;
    cfg = WarehouseMgr::Instance()->GetGoodsConfigById(id);
    // An unknown id leaves MAX_COIN as it was, and GetExhibitionAward then returns 0.
    if (cfg) MAX_COIN = cfg->maxIncome;
}

// Five times the row's income, scaled by the hall counter's increment, with the fraction cut off:
// income 3 and increment 1.5 give 22.5, so 22 coins. Without the row or the counter the award is
// 0.
int32_t ExhibitionCoin::GetExhibitionAward() {
    auto row = cfg ? WarehouseMgr::Instance()->GetGoodsConfigById(cfg->id) : nullptr;
    auto* counter = dynamic_cast<ExhibitionHallCounterArchitecture*>(
        ArchitectureManager::Instance()->GetArchitectureData(ArchitectureType::ExhibitionHallCounter, buildId + 22));
    if (!row || !counter) return 0;
    return static_cast<int32_t>(row->income * 5.0f * counter->AddIncrement());
}

void ExhibitionCoin::Award() {
    curCoin += GetExhibitionAward();
    if (CoinAddEffect2* fx = effect.get()) {
        fx->ChangeNum(static_cast<float>(curCoin));
        fx->SetEffectVisibile(true);
    }
}

void ExhibitionCoin::RefreshUI() {
    interval += engine::Time::deltaTime();
    if (interval > static_cast<float>(time)) {
        // Subtracting keeps the overshoot: with a time of 5, an interval of 5.02 carries 0.02 into
        // the next round, so no time is lost. One call pays at most one award.
        interval -= static_cast<float>(time);
        Award();
    }
    if (CoinAddEffect2* fx = effect.get()) fx->ChangeRotation(interval / static_cast<float>(time));
}

// Adds the given coins plus one regular award, so 40 with an award of 22 adds 62. The running
// interval is left alone, and the next timed award comes when it would have.
void ExhibitionCoin::RefrishiTempUi(int32_t curcoin) {
    curCoin += curcoin;
    Award();
    if (CoinAddEffect2* fx = effect.get()) fx->ChangeRotation(interval / static_cast<float>(time));
}

void ExhibitionCoin::GuideTempRefrishiUI(float tempTem) {
    interval += engine::Time::deltaTime();
    if (interval > tempTem) {
        interval -= static_cast<float>(time);
        Award();
    }
    if (CoinAddEffect2* fx = effect.get()) fx->ChangeRotation(interval / tempTem);
}

// An empty pile ignores the tap, so it counts towards neither the daily task nor the guide.
void ExhibitionCoin::OnClick() {
    if (curCoin <= 0) return;
    // The callback captures nothing from the pile, so coins can still be credited after the pile
    // is gone. The amount is passed by value, so clearing curCoin afterwards does not change what
    // flies.
    FlyCoins(false, transform()->position(), curCoin, [](int32_t part, bool) {
        UserCtrl::Instance()->UpdateRes(ResEnum::Coin, part, false);
    });
    curCoin = 0;
    if (CoinAddEffect2* fx = effect.get()) fx->ChangeNum(0), fx->ChangeRotation(curCoin / MAX_COIN);
    DayTaskControl::Instance()->AddDayTask(static_cast<int32_t>(DailyTaskType::GetExhibition_Award), 1, -1);
    engine::Log::Info("展厅引导最后一步");
    // The guide event is sent only if this check passes, so ordinary taps outside that step just
    // collect.
    if (GuideManager::Instance()->CheckTriggerOver(GuideMainStep::ExhibitionHall, 7, false))
        EventManager::Instance()->TriggerEvent("EventGuideSubStepOver", GuideMainStep::ExhibitionHall, 7);
    GameMgr::Instance()->recodeShowGoodsTime = TimeManager::Instance()->CurNetTime();
}

}  // namespace game
