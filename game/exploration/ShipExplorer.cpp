/*
 * Links trigger contacts with stars to a scan: entering stores the star and opens the beam,
 * staying drives the scan, and leaving closes it. OpenExplorer and CloseExplorer are guarded by
 * isOpenExplorer, so repeated calls play no second sound. One ExploreLight is made when first
 * needed and then reused; its Init has to run before Show, because Show places the two points that
 * Init finds. baseStar remains set after the exit and is replaced when another star is entered.
 */
#include "game/exploration/ShipExplorer.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/SoundManager.h"
#include "game/exploration/BaseStar.h"
#include "game/exploration/Level.h"
#include "game/exploration/StarProgressUnit.h"

namespace game {

ENGINE_REGISTER_CLASS(ShipExplorer);
ENGINE_REGISTER_CLASS(ExploreLight);

namespace {

bool IsStar(const engine::Collider* c) { return c && c->gameObject()->CompareTag("Star"); }

}  // namespace

void ExploreLight::Init() {
    if (isInit) return;
    isInit = true;
    startPoint = transform()->Find("StartPoint");
    endPoint = transform()->Find("EndPoint");
}

void ExploreLight::Show(BaseStar* star, engine::Transform* shipEnd) {
    ship = shipEnd;
    engine::Transform* start = startPoint.get();
    engine::Transform* end = endPoint.get();
    if (start && shipEnd) start->SetPosition(shipEnd->position());
    if (end && star) end->SetPosition(star->transform()->position());
    if (end) {
        // The beam grows along its length; one tween, restarted on every show.
        if (!openTween.IsActive()) {
            end->SetLocalScale({0, 1, 1});
            openTween = engine::DOScaleX(end, 1.0f, 0.5f);
            // Without this the finished tween would be killed and there would be nothing left to
            // restart.
            openTween.SetAutoKill(false);
        } else {
            openTween.Restart();
        }
    }
    isShow = true;
}

void ExploreLight::UpdatePos() {
    if (!isShow) return;
    engine::Transform* shipEnd = ship.get();
    if (!shipEnd) return;
    if (engine::Transform* start = startPoint.get()) start->SetPosition(shipEnd->position());
    // Only the direction changes here; Show has already put this end at the star.
    if (engine::Transform* end = endPoint.get()) end->LookAt(shipEnd->position());
}

void ExploreLight::Hide() {
    // A tween still running would overwrite the zero scale set next and bring the beam back.
    if (openTween.IsActive() && openTween.IsPlaying()) openTween.Pause();
    if (engine::Transform* end = endPoint.get()) end->SetLocalScale({0, 1, 1});
    isShow = false;
}

bool ShipExplorer::RayCheckStar() const {
    const BaseStar* star = baseStar.get();
    return star && !star->IsExploringSuccess;
}

void ShipExplorer::OnTriggerEnter(engine::Collider* other) {
    if (!IsStar(other)) return;
    baseStar = other->gameObject()->GetComponent<BaseStar>();
    if (RayCheckStar()) OpenExplorer();
}

void ShipExplorer::OnTriggerStay(engine::Collider* other) {
    if (!IsStar(other)) return;
    // This is also how a finished scan ends: once the star counts as explored, the beam closes
    // while the ship is still inside.
    if (!RayCheckStar()) {
        CloseExplorer();
        return;
    }
    baseStar->Exploring();
    SetLightPosAndRot();
    RayCheckStarProgress();
}

void ShipExplorer::OnTriggerExit(engine::Collider* other) {
    if (!IsStar(other)) return;
    CloseExplorer();
    if (BaseStar* star = baseStar.get()) star->ExitExplore();
}

void ShipExplorer::OpenExplorer() {
    if (isOpenExplorer || !baseStar) return;
    isOpenExplorer = true;
    if (!exploreLight) {
        // A failed load is logged and tried again at the next opening; the scan itself goes on
        // without a beam.
        auto asset = engine::Resources::Load<engine::PrefabAsset>(LightPath);
        engine::GameObject* made = asset && asset->prefab ? engine::Instantiate(*asset->prefab) : nullptr;
        if (!made) engine::Log::Error(std::string("ShipExplorer: the beam template \"") + LightPath + "\" cannot be loaded");
        exploreLight = made ? made->GetComponent<game::ExploreLight>() : nullptr;
        if (game::ExploreLight* light = exploreLight.get()) light->Init();
    }
    if (game::ExploreLight* light = exploreLight.get()) light->Show(baseStar.get(), transform());
    SoundManager::Instance()->Play("BeamOn");
}

void ShipExplorer::CloseExplorer() {
    if (!isOpenExplorer) return;
    isOpenExplorer = false;
    if (game::ExploreLight* light = exploreLight.get()) light->Hide();
    SoundManager::Instance()->Play("BeamOff");
}

void ShipExplorer::SetLightPosAndRot() {
    if (game::ExploreLight* light = exploreLight.get()) light->UpdatePos();
}

void ShipExplorer::RayCheckStarProgress() {
    BaseStar* star = baseStar.get();
    if (!star) return;
    engine::RaycastHit hit;
    // Only colliders on StarExploreLayer count, and the line is cast afresh on each call, so
    // circling the star passes the filling on to other segments.
    if (!engine::Physics::Linecast(transform()->position(), star->transform()->position(), hit, LevelMacros::StarExploreLayer))
        return;
    engine::GameObject* go = hit.gameObject();
    if (StarProgressUnit* unit = go ? go->GetComponent<StarProgressUnit>() : nullptr) unit->Exploring(exploreSpeed);
}

}  // namespace game
