/*
 * Walks the player through a novice level in five steps, Guide1 to Guide5. OnEnable loads the
 * arrow, finds the level's pieces, starts step one through Init and subscribes Guide5 to the
 * explored star; Guide2 to Guide4 are started by other code. A step picks its goal by index from
 * targets, turns the arrow on and shows the tip with the same index. Update redraws the arrow from
 * the ship to endPos, once the waiting callback has found the ship.
 */
#include "game/exploration/ButtleGuide.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "game/exploration/LevelObjects.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/MonoUtility.h"
#include "game/core/UserData.h"
#include "game/exploration/LevelTargetUI.h"
#include "game/exploration/Level.h"
#include "game/exploration/MapLine.h"
#include "game/exploration/RiskLayer.h"
#include "game/exploration/ShipExplorer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ButtleGuide);

namespace {

engine::GameObject* ChildOf(engine::Transform* t, const char* name) {
    engine::Transform* c = t->Find(name);
    return c ? c->gameObject() : nullptr;
}

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

// The level sets up only the objects shown at its start: what a step
// reveals is set up here, once.
void Reveal(const engine::Ref<engine::GameObject>& go) {
    engine::GameObject* g = go.get();
    if (!g || g->activeSelf()) return;
    std::vector<ILevelObj*> objs;
    // The list is taken while the object is still off, so the search has to include inactive
    // components; Init and StartAction run only after the object is switched on.
    for (engine::Behaviour* b : g->GetComponentsInChildren<engine::Behaviour>(true))
        if (auto* obj = dynamic_cast<ILevelObj*>(b)) objs.push_back(obj);
    g->SetActive(true);
    for (ILevelObj* obj : objs) {
        obj->Init();
        obj->StartAction();
    }
}

}  // namespace

void ButtleGuide::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    v("targets", targets);
}

void ButtleGuide::OnEnable() {
    // Setup runs on the first enable only; a later one would make a second arrow and restart at
    // step one.
    if (mStarted) return;
    mStarted = true;
    if (auto asset = engine::Resources::Load<engine::PrefabAsset>(ArrowPath); asset && asset->prefab) {
        if (engine::GameObject* made = engine::Instantiate(*asset->prefab)) {
            arrow = made->GetComponent<MapLine>();
            // Off until a step calls TargetStart. Init below does so through Guide1, so the arrow
            // has to exist by then.
            made->SetActive(false);
        }
    } else {
        engine::Log::Error(std::string("ButtleGuide: the arrow ") + ArrowPath + " is missing");
    }
    star = ChildOf(transform(), "Star");
    monster = ChildOf(transform(), "Monster");
    goods = ChildOf(transform(), "Goods");
    // The ship may turn up later than the guide, so the callback holds a Ref and checks it, as the
    // guide may be gone by then.
    engine::Ref<ButtleGuide> self(this);
    MonoUtility::WaitUtil(
        this, [] { return engine::GameObject::FindWithTag("Ship") != nullptr; },
        [self] {
            ButtleGuide* guide = self.get();
            engine::GameObject* found = engine::GameObject::FindWithTag("Ship");
            if (!guide || !found) return;
            guide->ship = found->transform();
            if (engine::Transform* e = found->transform()->Find("Explorer"))
                guide->explorer = e->gameObject()->GetComponent<ShipExplorer>();
            GameMgr::Instance()->DoUserBehaviourStatistics("进入新手关");
        });
    Init();
    EventManager::Instance()->AddEvent(LevelEventKey::StarExplored, this, &ButtleGuide::Guide5, EventOrderEnum::First);
    mBound = true;
}

void ButtleGuide::OnDestroy() {
    Unbind();
    // The arrow was made without a parent, so destroying the guide's own object would not take it
    // along.
    if (MapLine* line = arrow.get()) engine::Object::Destroy(line->gameObject());
}

void ButtleGuide::Unbind() {
    // Both Guide5 and OnDestroy come here; the flag lets the event be removed only once.
    if (!mBound) return;
    mBound = false;
    EventManager::Instance()->DelEvent(LevelEventKey::StarExplored, this, &ButtleGuide::Guide5);
}

void ButtleGuide::Update() {
    if (!isShowArrow) return;
    engine::Transform* s = ship.get();
    engine::Transform* goal = endPos.get();
    MapLine* line = arrow.get();
    if (s && goal && line) line->SetLine(s->position(), goal->position());
}

void ButtleGuide::Init() {
    Show(star, false);
    Show(monster, false);
    Show(goods, false);
    for (const auto& t : targets) Show(t, false);
    Guide1();
}

void ButtleGuide::ShowGoal(int32_t step) {
    // Without such a target endPos keeps the earlier goal, and the arrow goes on pointing there.
    if (step < 0 || step >= static_cast<int32_t>(targets.size())) return;
    engine::GameObject* goal = targets[step].get();
    if (!goal) return;
    goal->SetActive(true);
    endPos = goal->transform();
}

void ButtleGuide::Guide1() {
    ShowGoal(0);
    TargetStart();
    AddTipFollow(0);
}

void ButtleGuide::Guide2() {
    // What is reported is the end of the step before, here the move, as the new step begins.
    GameMgr::Instance()->DoUserBehaviourStatistics("完成第一步（移动）");
    ShowGoal(1);
    Show(goods, true);
    TargetStart();
    AddTipFollow(1);
}

void ButtleGuide::Guide3() {
    ShowGoal(2);
    TargetStart();
    Reveal(monster);
    AddTipFollow(2);
}

void ButtleGuide::Guide4() {
    GameMgr::Instance()->DoUserBehaviourStatistics("完成第二步（杀怪）");
    ShowGoal(3);
    TargetStart();
    Reveal(star);
    AddTipFollow(3);
}

void ButtleGuide::Guide5(BaseStar*) {
    TargetOver();
    GameMgr::Instance()->DoUserBehaviourStatistics("完成第三步（扫描）");
    ShowGoal(4);
    TargetStart();
    AddTipFollow(4);
    UserData::Instance()->isChangeRiskGuide = true;
    // This is the last step; further explored stars must not run it again.
    Unbind();
}

void ButtleGuide::TargetStart() {
    isShowArrow = true;
    if (MapLine* line = arrow.get()) line->gameObject()->SetActive(true);
}

void ButtleGuide::TargetOver() {
    isShowArrow = false;
    if (MapLine* line = arrow.get()) line->gameObject()->SetActive(false);
}

void ButtleGuide::AddTipFollow(int32_t step) {
    RiskLayer* layer = UIManager::Instance()->GetLayer<RiskLayer>();
    engine::GameObject* tips = layer ? layer->bg.get() : nullptr;
    // Tips are matched to steps by child order under bg, so child 2 belongs to targets[2];
    // reordering either one breaks the pairing.
    if (!tips || step < 0 || step >= tips->transform()->childCount()) return;
    if (step >= static_cast<int32_t>(targets.size()) || !targets[step].get()) return;
    engine::Transform* tip = tips->transform()->GetChild(step);
    // The tip's first child follows the goal, reusing the component when it is already there. A
    // tip with no child is still shown, just without following.
    if (tip->childCount() > 0) {
        engine::GameObject* text = tip->GetChild(0)->gameObject();
        TipTextFollow* follow = text->GetComponent<TipTextFollow>();
        if (!follow) follow = text->AddComponent<TipTextFollow>();
        follow->partPos = targets[step]->transform();
    }
    tip->gameObject()->SetActive(true);
}

}  // namespace game
