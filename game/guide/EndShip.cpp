/*
 * Plays the departure cutscene by switching effects, animator states and sounds, then replaces the
 * ship scene with the teaching station. Init must run first: it gathers the effect objects that
 * the later steps show and hide, and starts the "Run" state. The remaining steps are entered by
 * their registered names. PlayMaskBg_Black ends the ship scene behind a loading cover and hands
 * over to PlaceStation, which no longer needs this component.
 */
#include "game/guide/EndShip.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Asset.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/mesh/Material.h"
#include "engine/render/Graphics.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/CoroutineManager.h"
#include "game/core/GameMgr.h"
#include "game/core/MonoUtility.h"
#include "game/core/SoundManager.h"
#include "game/core/res/ResManager.h"
#include "game/guide/PlotDlg.h"
#include "game/guide/TeachStatistics.h"
#include "game/ui/CommonDlgs.h"
#include "game/ui/MainLayer.h"
#include "game/ui/UIManager.h"

namespace game {

// The strings are the names callers look up, so they must stay as they are even if a C++ method is
// renamed. PlayMaskBg and PlayWhiteLight have empty bodies but remain registered so that calls by
// those names still find a method.
ENGINE_REGISTER(EndShip) {
    r.Method("PlayRun", &EndShip::PlayRun);
    r.Method("PlayShipBlow", &EndShip::PlayShipBlow);
    r.Method("PlayRoleJoin", &EndShip::PlayRoleJoin);
    r.Method("PlayMaskBg", &EndShip::PlayMaskBg);
    r.Method("PlayMaskBg_Black", &EndShip::PlayMaskBg_Black);
    r.Method("HideWarpTunnel", &EndShip::HideWarpTunnel);
    r.Method("PlaySpeedUpEffect", &EndShip::PlaySpeedUpEffect);
    r.Method("PlayWhiteLight", &EndShip::PlayWhiteLight);
    r.Method("PlayFissure", &EndShip::PlayFissure);
    r.Method("PlayEndShip_2", &EndShip::PlayEndShip_2);
    r.Method("PlayEndShip_3", &EndShip::PlayEndShip_3);
    r.Method("PlayPlanetBg", &EndShip::PlayPlanetBg);
}

namespace {

constexpr const char* kShipWho = "EndShip";

// An empty reference is skipped, so an effect absent from the model does not stop the rest of its
// step.
void Shown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

// Gives an empty reference when the path is not found, which Shown then ignores.
engine::Ref<engine::GameObject> Look(engine::Transform* parent, const char* path) {
    engine::Transform* t = TeachChild(parent, path, kShipWho);
    return engine::Ref<engine::GameObject>(t ? t->gameObject() : nullptr);
}

}  // namespace

engine::Animator* EndShip::Ani() const { return GetComponent<engine::Animator>(); }

void EndShip::Init() {
    // Cleared first so that a second Init does not list the blow effects twice.
    shipEffectGroup.clear();
    for (const char* path : {"Dummy001/Dummy002/Dummy006/ShipBlow", "Dummy001/Dummy002/Dummy020/ShipBlow",
                             "Dummy001/Dummy002/Dummy034/ShipBlow"})
        shipEffectGroup.push_back(Look(transform(), path));
    warpTunnel = Look(transform(), "End/FX_WarpTunnel");
    warpGate = Look(transform(), "End/WarpGate");
    cameraEffect = Look(transform(), "Camera001/jingtouguang");
    speedEffect = Look(transform(), "Camera001/suduxian");
    whiteEffect = Look(transform(), "Camera001/WhiteLight");
    tongdaoEffect = Look(transform(), "Camera001/tongdao");
    fissureEffect = Look(transform(), "End/fissureEffect");
    planet1 = Look(transform(), "End/Planet_1");
    // The planet and the role are siblings of the ship, not parts of it, so they are looked up
    // from its parent.
    planet = Look(transform()->parent(), "Planet");
    role = Look(transform()->parent(), "Role");
    PlayRun();
}

void EndShip::PlayRun() {
    if (engine::Animator* a = Ani()) a->Play("Run");
}

void EndShip::PlayShipBlow() {
    SoundManager::Instance()->Play("Cutscenes_SetOut");
    for (const auto& fx : shipEffectGroup) Shown(fx, true);
}

void EndShip::PlayRoleJoin() {
    engine::GameObject* man = role.get();
    engine::Transform* cockpit = TeachChild(transform(), "jiashicang001", kShipWho);
    if (!man || !cockpit) return;
    const glm::vec3 p = cockpit->position();
    // The seat lies one unit below the cockpit's origin: a cockpit at height 5 gives a seat at
    // height 4. It is computed once, so the tweens do not follow a cockpit that moves afterwards.
    const glm::vec3 seat(p.x, p.y - 1, p.z);
    engine::Transform* t = man->transform();
    engine::Ref<engine::GameObject> r(man);
    engine::Sequence s = engine::Tweens::NewSequence();
    // The turn takes 0.3 s; then shrinking and jumping run together for 1 s, because Join starts a
    // tween alongside the one appended last. The whole sequence lasts 1.3 s.
    s.Append(engine::DOLookAt(t, seat, 0.3f));
    s.Append(engine::DOScale(t, 0.5f, 1.0f));
    s.Join(engine::DOJump(t, seat, 0.1f, 1, 1.0f));
    // Holds a reference instead of the raw pointer, since the role may be gone by the time the
    // tweens end. The statistic is sent in either case.
    s.OnComplete([r] {
        if (engine::GameObject* g = r.get()) engine::Object::Destroy(g);
        DoCutStatistics("启航动画第一镜头");
    });
}

// The lambdas capture nothing and the wait runs on the CoroutineManager, so the swap carries on
// even if this ship is destroyed along the way. The load starts only once the cover layer exists.
void EndShip::PlayMaskBg_Black() {
    auto load = [] {
        LoadDlg* dlg = UIManager::Instance()->GetLayer<LoadDlg>();
        if (!dlg) return;
        dlg->Load(1.2f, [] {
            // The old scene is removed before the station is requested. The station gets a
            // different name, "BuildManager2", so this lookup does not match it.
            if (engine::GameObject* ship = engine::GameObject::Find("BuildManager")) engine::Object::Destroy(ship);
            ResManager::Instance()->GetAssetByPath<engine::PrefabAsset>(StationPath, &EndShip::PlaceStation);
        }, nullptr);
    };
    UIManager* ui = UIManager::Instance();
    ui->ShowLayer<LoadDlg>();
    // The cover may still be on its way from its template.
    MonoUtility::WaitUtil(CoroutineManager::Instance(), [] { return UIManager::Instance()->GetLayer<LoadDlg>() != nullptr; },
                          load);
}

// The main screen and the statistic come only after the station stands; a failed load is logged
// and leaves both out.
void EndShip::PlaceStation(const std::shared_ptr<engine::PrefabAsset>& asset) {
    if (!asset || !asset->prefab) {
        engine::Log::Error(std::string("EndShip: the teaching station \"") + StationPath + "\" cannot be loaded");
        return;
    }
    engine::GameObject* station = engine::Instantiate(*asset->prefab, nullptr);
    station->SetName("BuildManager2");
    SetSkybox();
    UIManager::Instance()->ShowLayer<MainLayer>();
    GameMgr::Instance()->DoUserBehaviourStatistics("穿越虫洞");
}

// No asset is loaded here: the new material carries only the path as its name. Each call replaces
// the previous skybox material.
void EndShip::SetSkybox() {
    auto sky = std::make_shared<engine::Material>();
    sky->name = SkyboxPath;
    engine::RenderSettings::skybox = sky;
}

// Swaps the warp gate for the tunnel, which stays visible until HideWarpTunnel is called.
void EndShip::PlayEndShip_2() {
    DoCutStatistics("启航动画第二镜头");
    SoundManager::Instance()->Play("Transfer_Complete");
    if (engine::Animator* a = Ani()) a->Play("SpeedUp");
    Shown(warpGate, false);
    Shown(warpTunnel, true);
    Shown(planet, false);
    engine::Log::Info("PlayEndShip_2");
}

void EndShip::HideWarpTunnel() { Shown(warpTunnel, false); }

// Both effects stay on until PlayEndShip_3 switches them off.
void EndShip::PlaySpeedUpEffect() {
    SoundManager::Instance()->Play("Cutscenes_Through2");
    Shown(speedEffect, true);
    Shown(tongdaoEffect, true);
}

void EndShip::PlayFissure() { StartCoroutine(FissureAfter(1.0f)); }

// Runs as a coroutine of this component, so the caller returns at once and the fissure appears
// after the wait.
engine::Routine EndShip::FissureAfter(float seconds) {
    co_yield engine::WaitForSeconds(seconds);
    Shown(fissureEffect, true);
}

// Undoes the effects of the earlier steps. The fissure is shown here directly, so it is visible
// even if the wait begun by PlayFissure has not run out; that wait then merely shows it again.
void EndShip::PlayEndShip_3() {
    SoundManager::Instance()->Play("Cutscenes_Through_Over");
    for (const auto& fx : shipEffectGroup) Shown(fx, false);
    SetSkybox();
    Shown(cameraEffect, false);
    Shown(speedEffect, false);
    Shown(tongdaoEffect, false);
    Shown(fissureEffect, true);
    if (engine::Animator* a = Ani()) a->Play("Run_3");
}

void EndShip::PlayPlanetBg() {
    Shown(planet1, true);
    DoCutStatistics("启航动画第三镜头");
}

}  // namespace game
