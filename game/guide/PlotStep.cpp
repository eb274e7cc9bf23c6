/*
 * Switches two role models in answer to events on the shared bus. Awake finds the models,
 * subscribes the handlers and then hides the holder, so the subscriptions have to work while it is
 * inactive. Both show handlers pick a model by role number, 0 or 1, and hand it to Play; other
 * numbers start no model.
 */
#include "game/guide/PlotStep.h"

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/EventManager.h"

namespace game {

ENGINE_REGISTER_CLASS(PlotStep);

void PlotStep::Awake() {
    if (engine::Transform* t = transform()->Find("Role_1")) role_1 = engine::Ref<engine::GameObject>(t->gameObject());
    if (engine::Transform* t = transform()->Find("Role_2")) role_2 = engine::Ref<engine::GameObject>(t->gameObject());
    EventManager* events = EventManager::Instance();
    // One key, two handlers: the bus calls the one whose argument type matches.
    events->AddEvent("EventPlotShowRole", this, &PlotStep::ShowRole, EventOrderEnum::First);
    events->AddEvent("EventPlotShowRole", this, &PlotStep::ShowTalkRole, EventOrderEnum::First);
    events->AddEvent("EventPlotHideRole", this, &PlotStep::CloseAllRole);
    gameObject()->SetActive(false);
}

void PlotStep::OnDestroy() {
    // At shutdown the bus may be gone before this object, so it is asked for only while it still
    // exists.
    if (!EventManager::HasInstance()) return;
    EventManager* events = EventManager::Instance();
    events->DelEvent("EventPlotShowRole", this, &PlotStep::ShowRole);
    events->DelEvent("EventPlotShowRole", this, &PlotStep::ShowTalkRole);
    events->DelEvent("EventPlotHideRole", this, &PlotStep::CloseAllRole);
}

void PlotStep::Play(engine::GameObject* model, const std::string& ani) {
    if (!model) return;
    model->SetActive(true);
    if (auto* animator = model->GetComponent<engine::Animator>()) animator->Play(ani);
}

// Neither the holder nor the other model is touched here, so a model shown by an earlier row stays
// up beside the new one.
void PlotStep::ShowRole(const PlotConfigData& data) {
    if (data.roleType == 0) Play(role_1.get(), data.ani);
    else if (data.roleType == 1) Play(role_2.get(), data.ani);
}

void PlotStep::ShowTalkRole(const GuideTalkConfigData& data) {
    // Clearing also deactivates the holder, so it has to come before the line that activates it
    // again.
    CloseAllRole();
    gameObject()->SetActive(true);
    if (data.role == 0) Play(role_1.get(), data.ani);
    else if (data.role == 1) Play(role_2.get(), data.ani);
}

void PlotStep::CloseAllRole() {
    if (engine::GameObject* g = role_1.get()) g->SetActive(false);
    if (engine::GameObject* g = role_2.get()) g->SetActive(false);
    gameObject()->SetActive(false);
}

}  // namespace game
