/*
 * Gives a pickup a random size and turn, then converts its first contact with the ship into a
 * resource. OnTriggerEnter hands the amount and a credit callback to CollectDlg, or credits the
 * whole amount at once when that layer is absent. Both ways end with one CollectMine event for the
 * full count and the destruction of the pickup.
 */
#include "game/exploration/MetalMine.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "game/core/EventManager.h"
#include "game/core/UserCtrl.h"
#include "game/exploration/Level.h"
#include "game/exploration/LevelWarLayer.h"
#include "game/ui/CollectDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(MetalMine);

void MetalMine::VisitFields(engine::Visitor& v) {
    BaseGoods::VisitFields(v);
    v("metalCount", metalCount);
}

void MetalMine::Init() {
    transform()->SetLocalScale(glm::vec3(engine::Random::Range(1.0f, 2.0f)));
    auto whole = [] { return static_cast<float>(engine::Random::Range(0, 360)); };
    // Four independent whole numbers, as the designers' scatter asks; made a
    // unit rotation so that the scale is kept.
    const glm::quat q(whole(), whole(), whole(), whole());
    // All four draws can be 0, and a quaternion of length zero cannot be normalised, so that case
    // takes the identity rotation.
    const float len = glm::length(q);
    transform()->SetLocalRotation(len > 0 ? q / len : glm::quat(1, 0, 0, 0));
}

void MetalMine::OnTriggerEnter(engine::Collider* other) {
    if (isCollected || !other || !other->gameObject()->CompareTag("Ship")) return;
    isCollected = true;
    const int32_t count = metalCount;
    // The callback captures nothing, so it can still be called after this pickup is destroyed
    // below.
    auto credit = [](int32_t part, bool) { UserCtrl::Instance()->UpdateRes(ResEnum::ConverterMaterial, part, false); };
    UIManager* ui = UIManager::Instance();
    CollectDlg* dlg = ui->GetLayer<CollectDlg>();
    LevelWarLayer* hud = ui->GetLayer<LevelWarLayer>();
    // The fourth argument is capped at 10: an ore of 25 passes 25 and 10, an ore of 4 passes 4 and
    // 4. Without the HUD layer the fly target is null.
    if (dlg)
        dlg->ShowCollect3D(ResEnum::ConverterMaterial, transform()->position(), count, std::min(count, 10), credit,
                           hud ? hud->GetResFlyTarget(ResEnum::Spar) : nullptr, false, 200);
    else
        credit(count, true);
    EventManager::Instance()->TriggerEvent(LevelEventKey::CollectMine, ResEnum::ConverterMaterial, count);
    engine::Object::Destroy(gameObject());
}

}  // namespace game
