/*
 * Prepares the controls over a level and resets them at each showing. InitProperty looks up the
 * children once and sets up the tester fields; OnShow then clears the lock-on target, the alert
 * and the guide tips, and OnHide stops the stick. The tester fields read and write the static
 * TestParams directly, so an edit outlives the layer.
 */
#include "game/exploration/RiskLayer.h"

#include <charconv>

#include "engine/core/ClassRegistry.h"
#include "engine/core/EnumField.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "game/core/UserData.h"
#include "game/exploration/RiskGlobal.h"
#include "game/exploration/LockAttackObj.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(RiskLayer);
ENGINE_REGISTER_CLASS(RiskTestUnit);

namespace {

// Gives the address of the static value itself, so reading and writing go through one mapping. A
// kind outside the enum gives null, which both callers check.
float* TestParam(RiskTestUnitEnum kind) {
    switch (kind) {
        case RiskTestUnitEnum::CameraAddHeightRate: return &TestParams::cameraAddHeightRate;
        case RiskTestUnitEnum::CameraUpSpeed: return &TestParams::cameraUpSpeed;
        case RiskTestUnitEnum::BulletTimeSpeed: return &TestParams::bulletTimeSpeed;
    }
    return nullptr;
}

engine::GameObject* ChildObject(engine::Transform* root, const char* path) {
    engine::Transform* t = root->Find(path);
    return t ? t->gameObject() : nullptr;
}

}  // namespace

void RiskTestUnit::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    engine::VisitEnumByName(v, "unitEnum", unitEnum, {"CameraAddHeightRate", "CameraUpSpeed", "BulletTimeSpeed"});
}

void RiskTestUnit::Init() {
    // Tuning the camera is for testers only: off in the shipped settings.
    if (!engine::Settings::GetBool("debug_tools", false)) {
        gameObject()->SetActive(false);
        return;
    }
    inputField = GetComponentInChildren<engine::InputField>(true);
    if (engine::InputField* field = inputField.get())
        field->onEndEdit().AddListener(this, [this](const std::string& text) { OnInputEndEdit(text); });
    SetInitValue();
}

void RiskTestUnit::SetInitValue() {
    const float* value = TestParam(unitEnum);
    if (engine::InputField* field = inputField.get(); field && value)
        field->SetTextWithoutNotify(UITool::FloatText(*value));
}

void RiskTestUnit::OnInputEndEdit(const std::string& text) {
    // Checked again here, so an edit is also dropped if the setting went off after Init.
    if (!engine::Settings::GetBool("debug_tools", false)) return;
    float* value = TestParam(unitEnum);
    if (!value) return;
    float parsed = 0;
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), last, parsed);
    // The whole text must parse: "0.5" is stored, while "0.5x" stops at the x and is dropped, as
    // are an empty text and a number too large for a float.
    if (ec == std::errc() && ptr == last) *value = parsed;
}

void RiskLayer::InitProperty() {
    BaseLayer::InitProperty();
    joystick = GetComponentInChildren<Joystick>(true);
    lockImg = ChildObject(transform(), "Lock");
    bg = ChildObject(transform(), "Bg");
    alertBox = ChildObject(transform(), "AlertBoxs");
    for (RiskTestUnit* unit : GetComponentsInChildren<RiskTestUnit>(true)) unit->Init();
    // Hides each panel but not their parent, which OnShow switches on its own.
    if (engine::GameObject* panels = bg.get())
        for (int32_t i = 0; i < panels->transform()->childCount(); ++i)
            panels->transform()->GetChild(i)->gameObject()->SetActive(false);
}

void RiskLayer::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // The lock-on marker starts a run without a target.
    if (engine::GameObject* lock = lockImg.get()) {
        if (LockAttackObj* reticle = lock->GetComponent<LockAttackObj>()) reticle->RemoveAttackObj();
        lock->SetActive(false);
    }
    if (engine::GameObject* alert = alertBox.get()) alert->SetActive(false);
    // Even with the parent on, the tips stay hidden until a single panel is activated.
    if (engine::GameObject* panels = bg.get()) panels->SetActive(!UserData::Instance()->isChangeRiskGuide);
}

void RiskLayer::OnHide() {
    BaseLayer::OnHide();
    if (Joystick* stick = joystick.get()) stick->StopOption();
}

}  // namespace game
