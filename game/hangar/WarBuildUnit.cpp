/*
 * Keeps one health record per war building and turns changes in it into break states. Info finds
 * or makes the record on first need; hits and heals change it and call the subclass's OnBreak,
 * OnBuildDestroy or OnMaintainOver when a threshold is reached. OnSetConstructInfo replays the
 * matching state from a saved record.
 */
#include "game/hangar/WarBuildUnit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/hangar/WarCanvas.h"
#include "game/hangar/WarInfo.h"
#include "game/station/RoleManager.h"
#include "game/station/buildings/BaseBuilding.h"
#include "game/station/roles/RoleCanvas.h"

namespace game {

template <class InfoT>
std::shared_ptr<ConstructInfo> WarBuildUnit<InfoT>::BuildingRecord() const {
    auto* b = GetComponent<BaseBuilding>();
    return b ? b->constructInfo : nullptr;
}

template <class InfoT>
void WarBuildUnit<InfoT>::AddCanvas() {
    LoadWarCanvas(this, canvas, glm::vec3(0, 3, 0));
}

template <class InfoT>
std::shared_ptr<InfoT> WarBuildUnit<InfoT>::GetSaveInfo() {
    auto record = BuildingRecord();
    if (!record) return nullptr;
    for (const auto& i : SavedList())
        if (i && i->type == record->type && i->buildId == record->id) return i;
    return nullptr;
}

template <class InfoT>
std::shared_ptr<InfoT> WarBuildUnit<InfoT>::CreatInfo() {
    auto record = BuildingRecord();
    if (!record || record->level < 0) return nullptr;
    auto made = std::make_shared<InfoT>();
    made->type = record->type;
    made->buildId = record->id;
    made->level = record->level;
    if (!TakeLevelRow(*made, record->level))
        engine::Log::Error(GetTypeName() + ": no row for level " + std::to_string(record->level));
    // The list and the unit share this one object, so later damage and healing reach the saved
    // record without copying back.
    SavedList().push_back(made);
    return made;
}

template <class InfoT>
std::shared_ptr<InfoT> WarBuildUnit<InfoT>::Info() {
    if (info) return info;
    info = GetSaveInfo();
    if (!info) info = CreatInfo();
    return info;
}

template <class InfoT>
float WarBuildUnit<InfoT>::Blood() {
    auto i = Info();
    return i ? i->blood : 0;
}

template <class InfoT>
void WarBuildUnit<InfoT>::UpdateCanvas() {
    if (BaseCanvas* c = canvas.get(); c && info) c->UpdateBlood(info->blood, info->totalBlood);
}

template <class InfoT>
void WarBuildUnit<InfoT>::HideCanvas() {
    if (BaseCanvas* c = canvas.get()) c->HideBlood();
}

template <class InfoT>
void WarBuildUnit<InfoT>::OnSetConstructInfo() {
    auto saved = GetSaveInfo();
    if (!saved) return;
    info = saved;
    // Calling OnBuildDestroy directly skips OnKilledByHit, so loading a destroyed building does
    // not replay its explosion. The healthy case sets only the state, because the turret's
    // OnMaintainOver can refill health and a saved 60 of 100 must stay 60.
    if (saved->blood <= 0) OnBuildDestroy();
    else if (saved->blood < saved->totalBlood * 0.5f) OnBreak();
    else breakType = BreakType::Full;
}

// True means the hit was taken, including the one that destroys; bullets use this to decide on a
// hit effect. With a maximum of 100, a hit of 15 at 60 leaves 45 and breaks the unit, and a
// further 50 is clamped to 0 and destroys it.
template <class InfoT>
bool WarBuildUnit<InfoT>::BeAttacked(engine::Transform* attacker) {
    auto i = Info();
    if (!i || i->blood <= 0) return false;
    OnHitTaken();
    IWarUnit* u = WarUnitOf(attacker);
    const float atk = u ? u->AtkNum() : 0;
    i->blood = std::clamp(i->blood - atk, 0.0f, i->totalBlood);
    UpdateCanvas();
    RoleManager::Instance()->ShowBloodText(static_cast<float>(-RoundHalfEven(atk)), BeShootPos());
    if (i->blood > 0 && i->blood <= i->totalBlood * 0.5f) {
        OnBreak();
        return true;
    }
    if (i->blood <= 0) {
        OnKilledByHit();
        OnBuildDestroy();
    }
    return true;
}

template <class InfoT>
bool WarBuildUnit<InfoT>::AutoAddBlood(float amount) {
    auto i = Info();
    if (!i || i->blood <= 0) return false;
    i->blood = std::clamp(i->blood + amount, 0.0f, i->totalBlood);
    UpdateCanvas();
    if (i->blood < i->totalBlood) return false;
    OnMaintainOver();
    HideCanvas();
    return true;
}

template <class InfoT>
bool WarBuildUnit<InfoT>::HealTick(float& clock, float dt) {
    auto i = Info();
    if (!i || i->blood <= 0 || i->blood >= i->totalBlood) return false;
    clock += dt;
    if (clock < 0.3f) return false;
    // Clearing drops any surplus, so a long frame still heals only once. A maximum of 255 heals 25
    // each time.
    clock = 0;
    const int32_t whole = static_cast<int32_t>(i->totalBlood);
    return AutoAddBlood(static_cast<float>(whole / 10));
}

// The template bodies are in this source file, so a new record type needs its own line here to
// link.
template class WarBuildUnit<TurretInfo>;
template class WarBuildUnit<ElectricInfo>;

}  // namespace game
