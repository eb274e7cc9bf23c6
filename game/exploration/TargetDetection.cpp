/*
 * Reacts when an object tagged Ship enters the zone: it hides a tip on the level's layer and turns
 * the zone off. The first two targets also tell the guide on the parent object to end the current
 * target and start its next stage, while the last two leave the guide alone. A zone without a
 * guide still hides its tip and itself.
 */
#include "game/exploration/TargetDetection.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/exploration/ButtleGuide.h"
#include "game/exploration/RiskLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(TargetDetection);

namespace {

void HideTip(const char* path) {
    // The manager, the layer and the tip may each be absent, and then nothing is hidden.
    RiskLayer* layer = UIManager::HasInstance() ? UIManager::Instance()->GetLayer<RiskLayer>() : nullptr;
    if (engine::Transform* tip = layer ? layer->transform()->Find(path) : nullptr) tip->gameObject()->SetActive(false);
}

}  // namespace

void TargetDetection::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Ship")) return;
    engine::Transform* parent = transform()->parent();
    ButtleGuide* guide = parent ? parent->gameObject()->GetComponent<ButtleGuide>() : nullptr;
    const std::string& name = gameObject()->name();
    // The name only has to contain the target's word, and the first match wins.
    if (name.find("Target1") != std::string::npos) {
        HideTip("Bg/guide1");
        if (guide) guide->TargetOver();
        gameObject()->SetActive(false);
        if (guide) guide->Guide2();
    } else if (name.find("Target2") != std::string::npos) {
        HideTip("Bg/guide2");
        if (guide) {
            guide->TargetOver();
            guide->Guide3();
        }
        gameObject()->SetActive(false);
    } else if (name.find("Target3") != std::string::npos) {
        HideTip("Bg/guide3");
        gameObject()->SetActive(false);
    } else if (name.find("Target4") != std::string::npos) {
        HideTip("Bg/guide4");
        gameObject()->SetActive(false);
    }
}

}  // namespace game
