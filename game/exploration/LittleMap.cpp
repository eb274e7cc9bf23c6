/*
 * Draws the level from above by turning world positions into local positions of small marker
 * objects. StarUpdateMap rebuilds the markers from the current level and turns on the per-frame
 * update, which moves the monsters and the ship; stars and the wormhole are placed once. Between
 * rebuilds, events add and remove monster markers and change the look of scanned stars. The two
 * dictionaries link level objects to their markers, and a marker without an entry stays as a plain
 * child until the next rebuild.
 */
#include "game/exploration/LittleMap.h"

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "game/core/EventManager.h"
#include "game/exploration/BaseMonster.h"
#include "game/exploration/BaseStar.h"
#include "game/exploration/Level.h"
#include "game/exploration/LevelManager.h"
#include "game/exploration/RiskShipManager.h"

namespace game {

ENGINE_REGISTER_CLASS(LittleMap);

void LittleMap::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    v("levelMapLength", levelMapLength);
    v("littleMapLength", littleMapLength);
    v("littleMapHeight", littleMapHeight);
}

void LittleMap::Init() {
    starDict.clear();
    monsterDict.clear();
    shipImgTransform = engine::Ref<engine::Transform>(transform()->Find("Ship"));
    // The handlers are bound once, however often Init runs; the lookups above are redone each
    // time.
    if (mBound) return;
    EventManager* em = EventManager::Instance();
    em->AddEvent(LevelEventKey::StarExplored, this, &LittleMap::OnStarExplore, EventOrderEnum::First);
    em->AddEvent(LevelEventKey::MonsterCreat, this, &LittleMap::OnMonsterCreat, EventOrderEnum::First);
    em->AddEvent(LevelEventKey::MonsterKilled, this, &LittleMap::OnMonsterKilled, EventOrderEnum::First);
    em->AddEvent(LevelEventKey::LevelCreated, this, &LittleMap::OnLevelCreated, EventOrderEnum::First);
    mBound = true;
}

// Takes back the four bindings of Init, and does nothing if they were never made or are already
// gone.
void LittleMap::OnDestroy() {
    if (!mBound) return;
    mBound = false;
    EventManager* em = EventManager::Instance();
    em->DelEvent(LevelEventKey::StarExplored, this, &LittleMap::OnStarExplore);
    em->DelEvent(LevelEventKey::MonsterCreat, this, &LittleMap::OnMonsterCreat);
    em->DelEvent(LevelEventKey::MonsterKilled, this, &LittleMap::OnMonsterKilled);
    em->DelEvent(LevelEventKey::LevelCreated, this, &LittleMap::OnLevelCreated);
}

void LittleMap::OnLevelCreated() {
    // A map shown before the level was made (a HUD already loaded shows
    // first) takes the level's stars and monsters now.
    if (isUpdateMap) StarUpdateMap();
}

// World z becomes the widget's y and world height is dropped. With a level length of 1000 and the
// default 170 x 130 widget, x = 500 and z = -250 give (85, -32.5). Nothing is clamped, so an
// object beyond the level's length lands outside the widget.
glm::vec2 LittleMap::ConvertPos(const engine::Transform* originTransform) const {
    // A level without a length cannot be scaled: its markers sit at the origin.
    if (!originTransform || levelMapLength == 0) return {0, 0};
    const glm::vec3 p = originTransform->position();
    const auto length = static_cast<float>(levelMapLength);
    return {p.x / length * static_cast<float>(littleMapLength), p.z / length * static_cast<float>(littleMapHeight)};
}

// The marker must not be null; callers check it first. A null origin is allowed and puts the
// marker at the local origin.
void LittleMap::Place(engine::Transform* marker, const engine::Transform* origin) const {
    const glm::vec2 pos = ConvertPos(origin);
    marker->SetLocalPosition({pos.x, pos.y, 0});
}

// Returns null when the template cannot be loaded; the callers then go without that marker and
// record nothing.
engine::GameObject* LittleMap::CreatGo(const std::string& path) {
    auto asset = engine::Resources::Load<engine::PrefabAsset>(path);
    if (!asset || !asset->prefab) {
        engine::Log::Error("LittleMap: the marker template \"" + path + "\" cannot be loaded");
        return nullptr;
    }
    return engine::Instantiate(*asset->prefab, transform());
}

// Goes by child name rather than by the dictionaries, since markers of scanned stars and of the
// wormhole have no entry there. Any new fixed child of the widget has to be named in this test, or
// the next rebuild destroys it.
void LittleMap::Clear() {
    starDict.clear();
    monsterDict.clear();
    engine::Transform* self = transform();
    // Counting down keeps the remaining indices valid if a destroyed child leaves the list at
    // once.
    for (int32_t i = self->childCount() - 1; i >= 0; --i) {
        engine::Transform* child = self->GetChild(i);
        if (!child) continue;
        const std::string& name = child->gameObject()->name();
        if (name != "Bg" && name != "Ship") engine::Object::Destroy(child->gameObject());
    }
}

void LittleMap::CreatStar(BaseStar* star) {
    engine::GameObject* go = CreatGo(StarPath);
    if (!go) return;
    // The only time a star's marker is placed, so levelMapLength must already be set.
    Place(go->transform(), star->transform());
    starDict[star] = {engine::Ref<BaseStar>(star), engine::Ref<engine::Image>(go->GetComponent<engine::Image>())};
}

// Does not place the marker: StarUpdateMap does so right after the call, while OnMonsterCreat
// leaves it to UpdateMonster.
void LittleMap::CreatMonster(BaseMonster* monster) {
    engine::GameObject* go = CreatGo(MonsterPath);
    if (!go) return;
    monsterDict[monster] = {engine::Ref<BaseMonster>(monster), engine::Ref<engine::Transform>(go->transform())};
}

// The length is taken from the level before any marker is made, because Place divides by it.
// Without a current level the old markers are still cleared and the map stays empty apart from its
// fixed children.
void LittleMap::StarUpdateMap() {
    Level* level = LevelManager::Instance()->CurLevel.get();
    Clear();
    if (level) {
        levelMapLength = level->LevelData ? level->LevelData->mapLength : 0;
        for (const auto& star : level->StarArr)
            if (star) CreatStar(star.get());
        for (const auto& monster : level->MonsterList) {
            if (!monster) continue;
            CreatMonster(monster.get());
            if (auto it = monsterDict.find(monster.get()); it != monsterDict.end() && it->second.marker)
                Place(it->second.marker.get(), monster->transform());
        }
    }
    engine::GameObject* ship = RiskShipManager::Instance()->CurShip.get();
    ship3DGoTransform = engine::Ref<engine::Transform>(ship ? ship->transform() : nullptr);
    // The new markers were added after the ship in the child order; this moves the ship behind
    // them in that order again, so that it is drawn on top.
    if (engine::Transform* marker = shipImgTransform.get()) marker->SetAsLastSibling();
    isUpdateMap = true;
}

// Keeps no record of the marker; the next Clear finds it by name and removes it.
void LittleMap::ShowWormhole(engine::Transform* wormhole) {
    if (!wormhole) return;
    engine::GameObject* go = CreatGo(WormholePath);
    if (go) Place(go->transform(), wormhole);
}

// Reaches only the stars still to scan, as OnStarExplore takes scanned ones out of the dictionary.
void LittleMap::UpdateStarsActive(bool isActive) {
    for (auto& [key, entry] : starDict)
        if (engine::Image* image = entry.image.get()) image->gameObject()->SetActive(isActive);
}

void LittleMap::UpdateMonstersActive(bool isActive) {
    for (auto& [key, entry] : monsterDict)
        if (entry.monster && entry.marker) entry.marker->gameObject()->SetActive(isActive);
}

void LittleMap::Update() {
    if (!isUpdateMap) return;
    UpdateMonster();
    UpdateShip();
}

void LittleMap::UpdateMonster() {
    for (auto& [key, entry] : monsterDict)
        if (entry.monster && entry.marker) Place(entry.marker.get(), entry.monster->transform());
}

void LittleMap::UpdateShip() {
    engine::Transform* ship = ship3DGoTransform.get();
    engine::Transform* marker = shipImgTransform.get();
    if (!ship || !marker) return;
    Place(marker, ship);
    // The angle runs from world +z to the ship's heading about the vertical axis. A ship facing +x
    // gives 90, and the marker turns by -90 about z, so its up side points right, where +x lies on
    // the map.
    const float a = engine::Mathf::SignedAngle({0, 0, 1}, ship->forward(), {0, 1, 0});
    marker->SetLocalRotation(glm::angleAxis(glm::radians(-a), glm::vec3(0, 0, 1)));
}

void LittleMap::OnStarExplore(BaseStar* baseStar) {
    auto it = starDict.find(baseStar);
    if (it == starDict.end()) return;
    if (engine::Image* image = it->second.image.get()) image->SetSprite(ExploredSprite);
    // Only the entry goes; the marker object stays with its new sprite. A repeated event for the
    // same star finds nothing and returns.
    starDict.erase(it);
}

void LittleMap::OnMonsterCreat(BaseMonster* monster) {
    if (!monster) return;
    if (auto it = monsterDict.find(monster); it != monsterDict.end()) {
        // The monster is alive and already has a marker, for instance from a rebuild, so a second
        // one is not made.
        if (it->second.monster) return;
        // A gone monster's entry at the same address: its marker goes first.
        if (engine::Transform* marker = it->second.marker.get()) engine::Object::Destroy(marker->gameObject());
        monsterDict.erase(it);
    }
    // Placed by the next frame's update.
    CreatMonster(monster);
}

// The pointer serves only as a key and is not followed. A monster without an entry is ignored.
void LittleMap::OnMonsterKilled(BaseMonster* monster) {
    auto it = monsterDict.find(monster);
    if (it == monsterDict.end()) return;
    if (engine::Transform* marker = it->second.marker.get()) engine::Object::Destroy(marker->gameObject());
    monsterDict.erase(it);
}

}  // namespace game
