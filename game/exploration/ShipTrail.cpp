/*
 * Finds two pairs of trail objects by path and switches them on and off. Init has to run first,
 * since it fills the references that the other methods act on.
 */
#include "game/exploration/ShipTrail.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"

namespace game {

ENGINE_REGISTER_CLASS(ShipTrail);

namespace {

void SetActive(const engine::Ref<engine::Transform>& t, bool on) {
    if (engine::Transform* node = t.get()) node->gameObject()->SetActive(on);
}

void FindPair(engine::Transform* node, std::array<engine::Ref<engine::Transform>, 2>& pair) {
    pair[0] = node ? node->Find("Right/Trail") : nullptr;
    pair[1] = node ? node->Find("Left/Trail") : nullptr;
}

}  // namespace

void ShipTrail::Init() {
    normalNode = transform()->Find("Normal");
    addSpeedNode = transform()->Find("AddSpeed");
    FindPair(normalNode.get(), normalTrailArr);
    FindPair(addSpeedNode.get(), addSpeedTrailArr);
    // The boosted node starts hidden and stays so until ShowAddSpeedTrail swaps the two nodes.
    SetActive(addSpeedNode, false);
}

void ShipTrail::ShowAddSpeedTrail() {
    SetActive(normalNode, false);
    SetActive(addSpeedNode, true);
    isAddSpeed = true;
}

// Switches the current pair only; the other pair keeps its own state under its node.
void ShipTrail::SetTrails(bool on) {
    for (const auto& trail : isAddSpeed ? addSpeedTrailArr : normalTrailArr) SetActive(trail, on);
}

}  // namespace game
