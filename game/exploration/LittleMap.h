#pragma once
// The small top-down map inside the level HUD: one marker per star still to
// scan (a scanned star keeps its marker with the scanned look), one per
// living monster, the ship turned to its heading and, once it opens, the
// exit wormhole. World x and z scale linearly into the widget; the level's
// world origin sits at the widget's local origin.

#include <cstdint>
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "game/exploration/LevelObjects.h"

namespace game {

class BaseMonster;

class LittleMap : public engine::Behaviour {
public:
    static constexpr const char* StarPath = "Prefabs/Level/LittleMap/Star";
    static constexpr const char* MonsterPath = "Prefabs/Level/LittleMap/Monster";
    static constexpr const char* WormholePath = "Prefabs/Level/LittleMap/Wormhole";
    static constexpr const char* ExploredSprite = "UIImg/Level/Env/xiaoditu_xingqiu2";

    // The world length of the level; both axes divide by it.
    int32_t levelMapLength = 0;
    int32_t littleMapLength = 170;
    int32_t littleMapHeight = 130;

    struct StarMarker {
        engine::Ref<BaseStar> star;
        engine::Ref<engine::Image> image;
    };
    struct MonsterMarker {
        engine::Ref<BaseMonster> monster;
        engine::Ref<engine::Transform> marker;
    };
    // Keyed by the object so that events about a destroyed one still find it.
    std::map<const BaseStar*, StarMarker> starDict;
    std::map<const BaseMonster*, MonsterMarker> monsterDict;
    engine::Ref<engine::Transform> shipImgTransform;
    engine::Ref<engine::Transform> ship3DGoTransform;
    bool isUpdateMap = false;

    virtual void Init();
    // Rebuilds the map for the current level and starts following it.
    virtual void StarUpdateMap();
    virtual void StopUpdateMap() { isUpdateMap = false; }
    // Placed once; not tracked afterwards.
    virtual void ShowWormhole(engine::Transform* wormhole);
    void UpdateStarsActive(bool isActive);
    void UpdateMonstersActive(bool isActive);
    void SetMapLength(int32_t length) { levelMapLength = length; }
    // The marker's local position for a world object; the origin when the
    // level has no length (nothing to divide by).
    glm::vec2 ConvertPos(const engine::Transform* originTransform) const;

    void Update() override;
    void OnDestroy() override;
    void VisitFields(engine::Visitor& v) override;

    void OnStarExplore(BaseStar* baseStar);
    void OnMonsterCreat(BaseMonster* monster);
    void OnMonsterKilled(BaseMonster* monster);
    void OnLevelCreated();

private:
    void Clear();
    void CreatStar(BaseStar* star);
    void CreatMonster(BaseMonster* monster);
    engine::GameObject* CreatGo(const std::string& path);
    void Place(engine::Transform* marker, const engine::Transform* origin) const;
    void UpdateMonster();
    void UpdateShip();
    bool mBound = false;
};

}  // namespace game
