/*
 * Drives what floats above the roles in the scene and a few components that react to events or
 * triggers. A canvas turns to the main camera on update and can show a health bar; the spaceman's
 * version adds stamina, text and talk items, of which ShowHeadInfo admits one by urgency. Talk
 * differs from the other items: showing it only marks the role as idle, and a countdown in Update
 * later opens the bubble. State icons are borrowed from HeaderDlg and handed back under the state
 * they were shown for. The event components subscribe once and unsubscribe when destroyed.
 */
#include "game/station/roles/RoleCanvas.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/core/Tool.h"
#include "game/guide/GuideManager.h"
#include "game/station/SpaceMan.h"
#include "game/station/roles/FSMSystem.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(BaseCanvas);
// ShowTalk schedules HideTalk by its text name, so the name registered here and the one given to
// Invoke must stay the same.
ENGINE_REGISTER(RoleCanvas) {
    r.Method("ShowTalk", &RoleCanvas::ShowTalk);
    r.Method("HideTalk", &RoleCanvas::HideTalk);
}
ENGINE_REGISTER_CLASS(SpacemanAppear);
ENGINE_REGISTER_CLASS(PassDoor);
ENGINE_REGISTER_CLASS(PersonTest);
ENGINE_REGISTER_CLASS(PlayerDlg);
ENGINE_REGISTER_CLASS(PlayerGrid);
ENGINE_REGISTER_CLASS(HasEnterecTrigget);

namespace {
void ShowObject(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
engine::GameObject* ParentObject(engine::Component* c) {
    engine::Transform* p = c ? c->transform()->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}
}  // namespace

// ---- BaseCanvas ----

void BaseCanvas::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("bloodFillImg", bloodFillImg);
}

void BaseCanvas::Update() {
    // Looked up again while the reference is empty, so a canvas that had no camera at Init still
    // starts turning once there is one.
    if (!mainCamera) mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
    engine::Camera* cam = mainCamera.get();
    if (!cam) return;
    engine::Transform* self = transform();
    engine::Transform* eye = cam->transform();
    if (mTurned.Unchanged(self, eye)) return;
    // The forward axis points at the camera.
    const glm::vec3 at = eye->position();
    // With both points in the same place there is no direction to look in. The limit applies to
    // the squared length, so 1e-8 stands for a distance of 0.0001.
    if (glm::dot(at - self->position(), at - self->position()) > 1e-8f) self->LookAt(at);
    mTurned.Take(self, eye);
}

void BaseCanvas::Init() {
    isInit = true;
    mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
    HideBlood();
}

// Switches off the parent of the fill image, so everything grouped under that parent disappears
// with it.
void BaseCanvas::HideBlood() { ShowObject(ParentObject(bloodFillImg.get()), false); }

void BaseCanvas::SetGreenBlood() {
    if (engine::Image* fill = bloodFillImg.get()) fill->SetColor(engine::Color(0, 1, 0, 1));
}

// Shows the bar and fills it by the clamped share: 30 of 120 gives 0.25, and 150 of 120 gives 1. A
// total of zero or less counts as empty instead of being divided by, and an empty bar is hidden
// again at the end.
void BaseCanvas::UpdateBlood(float curBlood, float totalBlood) {
    engine::Image* fill = bloodFillImg.get();
    if (!fill) return;
    ShowObject(ParentObject(fill), true);
    const float rate = totalBlood > 0 ? glm::clamp(curBlood / totalBlood, 0.0f, 1.0f) : 0.0f;
    fill->SetFillAmount(rate);
    if (rate <= 0) HideBlood();
}

// ---- RoleCanvas ----

void RoleCanvas::VisitFields(engine::Visitor& v) {
    BaseCanvas::VisitFields(v);
    v("talkLabel", talkLabel);
}

// The label's parent is what gets scaled, so the label and its surroundings grow and vanish
// together. Null when there is no label or it has no parent.
engine::Transform* RoleCanvas::Bubble() const {
    engine::Text* label = talkLabel.get();
    return label ? label->transform()->parent() : nullptr;
}

void RoleCanvas::Init() {
    BaseCanvas::Init();
    // The bubble is hidden by zero scale, not by deactivating it; ShowTalk grows it from there.
    if (engine::Transform* b = Bubble()) b->SetLocalScale(glm::vec3(0));
    if (engine::Transform* s = transform()->Find("Stamina")) {
        staminaGo = engine::Ref<engine::GameObject>(s->gameObject());
        if (engine::Transform* t = s->Find("Text")) staminaText = engine::Ref<engine::Text>(t->GetComponent<engine::Text>());
    }
    if (engine::Transform* i = transform()->Find("InfoText")) infoText = engine::Ref<engine::Text>(i->GetComponent<engine::Text>());
}

void RoleCanvas::Update() {
    BaseCanvas::Update();
    // The countdown runs only for an idle role with a label, while no bubble is open and after the
    // guide is complete. Otherwise talkTime keeps its value and resumes from it later.
    if (!isShowTalking && talkLabel && isRoleIdle && GuideManager::Instance()->isAllComplete)
        talkTime -= engine::Time::deltaTime();
    if (talkTime <= 0) ShowTalk();
}

void RoleCanvas::ShowTalk() {
    // Drawn before anything else because Update calls this method whenever talkTime is zero or
    // below; without a new value the bubble would restart on the next frame.
    talkTime = engine::Random::Range(10.0f, 15.0f);
    isShowTalking = true;
    if (engine::Transform* b = Bubble()) {
        b->SetLocalScale(glm::vec3(0));
        // The negative x scale mirrors the bubble horizontally; y and z grow to the same size
        // without mirroring.
        engine::DOScale(b, glm::vec3(-5, 5, 5), 0.5f).SetEase(engine::Ease::OutBack).SetOwner(this);
    }
    // Picks one of the talk rows that belong to this spaceman's id. Without a spaceman, a database
    // or a matching row the label keeps its earlier text, and the bubble still opens.
    if (SpaceMan* man = GetComponentInParent<SpaceMan>(); man && man->Info) {
        auto db = ConfigManager::Instance().GetDatabase<RoleTalkConfigDatabase>();
        std::vector<std::shared_ptr<RoleTalkConfigData>> rows;
        if (db)
            for (const auto& row : db->GetAllDataList())
                if (row->role == man->Info->id) rows.push_back(row);
        // The row count is passed as the upper bound and the result is used as an index, so this
        // relies on the integer Range excluding that bound.
        if (!rows.empty())
            if (engine::Text* label = talkLabel.get())
                label->SetText(rows[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(rows.size())))]->talk);
    }
    Invoke("HideTalk", 5);
}

// Also clears isRoleIdle, which stops the countdown. Another bubble needs a new ShowHeadInfo call
// with Talk.
void RoleCanvas::HideTalk() {
    isShowTalking = false;
    isRoleIdle = false;
    if (engine::Transform* b = Bubble()) b->SetLocalScale(glm::vec3(0));
}

void RoleCanvas::ShowHeadInfo(RoleHeadInfoEnum headInfoEnum, const std::vector<std::any>& tempParams) {
    // A smaller number wins. While Blood (0) is current, a Stamina (2) request is dropped and not
    // remembered; while Stamina is current, Info (1) replaces it. An equal request passes, which
    // is how a shown value gets refreshed.
    if (curHeadInfoEnum < headInfoEnum) return;
    // Must come before the switch: it runs HideTalk, which clears the isRoleIdle flag that the
    // Talk case sets.
    HideAllHeadInfo();
    // The pointer form of any_cast yields null on a type mismatch instead of throwing, so a
    // missing or differently typed argument reads as 0. The match is exact: an int passed as
    // Blood's current value is not converted to float.
    auto intAt = [&](size_t i) {
        const int32_t* v = i < tempParams.size() ? std::any_cast<int32_t>(&tempParams[i]) : nullptr;
        return v ? *v : 0;
    };
    switch (headInfoEnum) {
        case RoleHeadInfoEnum::Blood: {
            const float* cur = !tempParams.empty() ? std::any_cast<float>(&tempParams[0]) : nullptr;
            UpdateBlood(cur ? *cur : 0, static_cast<float>(intAt(1)));
            break;
        }
        case RoleHeadInfoEnum::Info: {
            const std::string* text = !tempParams.empty() ? std::any_cast<std::string>(&tempParams[0]) : nullptr;
            ShowInfo(text ? *text : std::string());
            break;
        }
        case RoleHeadInfoEnum::Stamina: ShowStamina(intAt(0), intAt(1)); break;
        case RoleHeadInfoEnum::Talk: isRoleIdle = true; break;
        case RoleHeadInfoEnum::None: break;
    }
    curHeadInfoEnum = headInfoEnum;
}

void RoleCanvas::HideHeadInfo(RoleHeadInfoEnum headInfoEnum) {
    switch (headInfoEnum) {
        case RoleHeadInfoEnum::Blood: HideBlood(); break;
        case RoleHeadInfoEnum::Info: HideInfo(); break;
        case RoleHeadInfoEnum::Stamina: HideStamina(); break;
        case RoleHeadInfoEnum::Talk: HideTalk(); break;
        case RoleHeadInfoEnum::None: break;
    }
    // Only hiding the current item lifts the priority block. Hiding Talk while Blood is current
    // leaves Blood in charge, so less urgent requests are still turned away.
    if (headInfoEnum == curHeadInfoEnum) curHeadInfoEnum = RoleHeadInfoEnum::None;
}

void RoleCanvas::HideAllHeadInfo() {
    HideBlood();
    HideTalk();
    HideStamina();
    HideInfo();
}

// The numbers are written only if the "Text" child was found in Init; the stamina object is shown
// either way.
void RoleCanvas::ShowStamina(int32_t curStamina, int32_t totalStamina) {
    ShowObject(staminaGo.get(), true);
    if (engine::Text* t = staminaText.get())
        t->SetText("体力: " + std::to_string(curStamina) + "/" + std::to_string(totalStamina));
}

void RoleCanvas::ShowInfo(const std::string& info) {
    if (engine::Text* t = infoText.get()) {
        t->gameObject()->SetActive(true);
        t->SetText(info);
    }
}

void RoleCanvas::HideStamina() { ShowObject(staminaGo.get(), false); }

void RoleCanvas::HideInfo() {
    if (engine::Text* t = infoText.get()) t->gameObject()->SetActive(false);
}

// ---- SpacemanHeader ----

void SpacemanHeader::Init(engine::Transform* header) {
    headerPos = engine::Ref<engine::Transform>(header);
    headerDlg = engine::Ref<HeaderDlg>(UIManager::Instance()->GetLayer<HeaderDlg>());
}

void SpacemanHeader::ShowHeaderIcon(HeaderState headerState, float time) {
    // Init may have run before the header layer was available, so the lookup is repeated here.
    if (!headerDlg) headerDlg = engine::Ref<HeaderDlg>(UIManager::Instance()->GetLayer<HeaderDlg>());
    HeaderDlg* dlg = headerDlg.get();
    if (!dlg) return;
    // The old icon goes back before curHeaderState changes, because it has to be returned under
    // the state it was shown for.
    if (engine::GameObject* icon = headerIcon.get()) dlg->PushRoleStateHeader(curHeaderState, icon);
    curHeaderState = headerState;
    headerIcon = engine::Ref<engine::GameObject>(dlg->ShowRoleStateHeader(headerState, headerPos.get(), time, nullptr));
}

void SpacemanHeader::HideHeaderIcon() {
    engine::GameObject* icon = headerIcon.get();
    HeaderDlg* dlg = headerDlg.get();
    // An icon that is already inactive is not pushed back, and its reference stays as it is.
    if (!icon || !icon->activeSelf() || !dlg) return;
    dlg->PushRoleStateHeader(curHeaderState, icon);
    headerIcon = {};
}

// ---- SpacemanAppear ----

void SpacemanAppear::Awake() {
    for (engine::Transform* t : Tool::FindChildList(transform(), "pengqi")) gasList.emplace_back(t->gameObject());
    if (engine::Transform* s = transform()->Find("juese_erciyuan")) starParticle = engine::Ref<engine::GameObject>(s->gameObject());
    // Guards against a second subscription; OnDestroy uses the same flag to remove only what was
    // added.
    if (subscribed) return;
    subscribed = true;
    auto* em = EventManager::Instance();
    em->AddEvent("AnimStart", this, &SpacemanAppear::OnAnimStart);
    em->AddEvent("AnimEvent", this, &SpacemanAppear::OnAnimEvent);
    em->AddEvent("AnimComplete", this, &SpacemanAppear::OnAnimComplete);
}

void SpacemanAppear::OnDestroy() {
    if (!subscribed) return;
    subscribed = false;
    auto* em = EventManager::Instance();
    em->DelEvent("AnimStart", this, &SpacemanAppear::OnAnimStart);
    em->DelEvent("AnimEvent", this, &SpacemanAppear::OnAnimEvent);
    em->DelEvent("AnimComplete", this, &SpacemanAppear::OnAnimComplete);
}

void SpacemanAppear::OnAnimStart(engine::GameObject* obj, std::string anim) {
    // These events are global and reach every preview model, so each one reacts only to its own
    // object and to the expected text.
    if (obj != gameObject() || anim != "AppearStart") return;
    for (const auto& g : gasList) ShowObject(g.get(), true);
    ShowObject(starParticle.get(), false);
}

void SpacemanAppear::OnAnimEvent(engine::GameObject*, std::string) {}

void SpacemanAppear::OnAnimComplete(engine::GameObject* obj, std::string anim) {
    if (obj != gameObject() || anim != "AppearComplete") return;
    // The reverse of the start: the gas objects go off and the star object comes on once the
    // appearance has finished.
    for (const auto& g : gasList) ShowObject(g.get(), false);
    ShowObject(starParticle.get(), true);
}

// ---- PassDoor ----

void PassDoor::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("passEffect", passEffect);
}

void PassDoor::OnTriggerEnter(engine::Collider* other) {
    // Only colliders tagged "Person" set off the portal. The sound plays even when no effect is
    // assigned.
    if (!other || !other->CompareTag("Person")) return;
    if (engine::Transform* e = passEffect.get()) {
        e->gameObject()->SetActive(true);
        if (auto* ps = e->GetComponent<engine::ParticleSystem>()) ps->Play(true);
    }
    SoundManager::Instance()->Play("ReactPortal", false, nullptr, 1);
}

// ---- PersonTest ----

void PersonTest::Start() {
    if (subscribed) return;
    subscribed = true;
    EventManager::Instance()->AddEvent("TestUikey", this, &PersonTest::OnTestUikey);
}

void PersonTest::OnDestroy() {
    if (!subscribed) return;
    subscribed = false;
    EventManager::Instance()->DelEvent("TestUikey", this, &PersonTest::OnTestUikey);
}

void PersonTest::OnTestUikey(int32_t count) {
    // Writes to a Text on the same object; without one the event has no effect.
    if (auto* label = GetComponent<engine::Text>()) label->SetText(std::to_string(count));
}

}  // namespace game
