/*
 * Shows a monster's name and attack kind in a panel held above a world-space part, and drives the
 * global time scale meanwhile. OnShow takes the record and the start time, Update runs the
 * slowdown from them, and LateUpdate places the panel. EndScaling is reached from both Update and
 * OnHide, and mScaling makes it restore the scale just once, and only if this dialog changed it.
 */
#include "game/exploration/MonsterInfoDlg.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/exploration/MonsterProprety.h"
#include "game/ui/Extension.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(MonsterInfoDlg);

std::string MonsterInfoDlg::MonsterName(MonsterType type) {
    switch (type) {
        case MonsterType::StudMonster: return "钉刺";
        case MonsterType::TurtleMonster: return "鳄龟";
        case MonsterType::ElectricEelMonster: return "电鳗";
        case MonsterType::FireBrainMonster: return "火脑";
        case MonsterType::BoomMonster: return "爆炸";
        case MonsterType::SillyWaveMonster: return "傻波";
        case MonsterType::FleaMonster: return "跳蚤";
        case MonsterType::MagicStartMonster: return "幻星";
        case MonsterType::StartEelMonster: return "星鳗";
    }
    return "";
}

void MonsterInfoDlg::InitProperty() {
    engine::Transform* root = transform();
    nameText = Extension::CsGetComponent<engine::Text>(root, "MonsterInfo/NameText");
    typeText = Extension::CsGetComponent<engine::Text>(root, "MonsterInfo/TypeText");
    monsterInfo = root->Find("MonsterInfo");
}

void MonsterInfoDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // The pointer form of any_cast gives null instead of throwing when the argument is empty or of
    // another type. The held type must be exactly MonsterProprety*; a pointer to a derived class
    // does not match.
    auto* const* record = std::any_cast<MonsterProprety*>(&obj);
    proprety = record ? *record : nullptr;
    if (!proprety) engine::Log::Error("MonsterInfoDlg: shown without a MonsterProprety");
    ChangeInfo();
    // The clock must be the unscaled one: scaled time stands still at scale 0, and the ramp would
    // never reach its end.
    showTime = engine::Time::unscaledTimeAsDouble();
    mRamp = true;
}

void MonsterInfoDlg::OnHide() {
    mRamp = false;
    EndScaling();
}

void MonsterInfoDlg::ChangeInfo() {
    const MonsterProprety* p = proprety.get();
    // Without a record both texts keep what they showed before.
    if (!p) return;
    if (engine::Text* t = typeText.get()) t->SetText(p->attackType == MonsterAttackType::Near ? "近战" : "远攻");
    const std::string name = MonsterName(p->type);
    if (name.empty())
        engine::Log::Error("MonsterInfoDlg: no monster of type " + std::to_string(static_cast<int32_t>(p->type)));
    if (engine::Text* t = nameText.get()) t->SetText(name);
}

void MonsterInfoDlg::Update() {
    // With no part to point at, the time scale is never touched.
    if (!partPos || !mRamp) return;
    const double t = engine::Time::unscaledTimeAsDouble() - showTime;
    if (t > 3) {
        // The last frame before 3 s left the scale short of 1.
        mRamp = false;
        EndScaling();
        return;
    }
    mScaling = true;
    // The scale falls during the first second, stays at 0 for the next and rises in the third: t =
    // 0.25 gives 0.75, t = 1.5 gives 0 and t = 2.5 gives 0.5.
    engine::Time::SetTimeScale(static_cast<float>(t <= 1 ? 1 - t : t <= 2 ? 0 : t - 2));
}

void MonsterInfoDlg::LateUpdate() {
    engine::Transform* part = partPos.get();
    // Placing the panel after the frame's Update calls lets it follow where the part has moved in
    // them.
    if (!part) {
        UIManager::Instance()->HideLayer<MonsterInfoDlg>();
        return;
    }
    engine::Transform* panel = monsterInfo.get();
    auto* parent = panel ? dynamic_cast<engine::RectTransform*>(panel->parent()) : nullptr;
    if (!parent) return;
    UIManager* ui = UIManager::Instance();
    const glm::vec2 at = UITool::WorldPosToUIPos(part->position(), parent, ui->uiCamera.get(), engine::Camera::main());
    // The panel sits 30 units above the part in its parent's space: a part at (100, 50) puts it at
    // (100, 80).
    panel->SetLocalPosition({at.x, at.y + 30, 0});
}

void MonsterInfoDlg::EndScaling() {
    if (!mScaling) return;
    mScaling = false;
    engine::Time::SetTimeScale(1);
}

}  // namespace game
