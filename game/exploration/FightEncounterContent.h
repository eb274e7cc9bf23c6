#pragma once
// The duel of a battle encounter: the player's ship and an enemy ship strike
// in turns until one is at 0, told by talk bubbles, a flying damage number
// and two bars per side; a lucky roll makes a critical strike (with a blast)
// or softens the strike taken. The result page follows.
//
// A turn: the attacker's opening line, 0.75 s, the strike line and its
// damage, 1 s, the defender takes it (the number lands 1.2 s later), 2 s.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/config/ExplorationRows.h"
#include "game/config/HangarRows.h"
#include "game/exploration/BaseEncounterContent.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class ScrollRect;
class Transform;
}  // namespace engine

namespace game {

class FightEncounterContent : public BaseEncounterContent {
public:
    // Line kinds of the fight table.
    static constexpr int32_t TurnLine = 0;
    static constexpr int32_t StrikeLine = 3;
    static constexpr int32_t CriticalLine = 4;
    static constexpr int32_t HitLine = 5;
    static constexpr int32_t ShieldLine = 6;

    float selfBloodWidth = 311;
    engine::Ref<engine::Image> selfBloodBar;
    engine::Ref<engine::Image> selfBloodBar_1;
    engine::Ref<engine::Text> selfBloodText;
    engine::Ref<engine::Animator> selfTalkAni;
    engine::Ref<engine::Text> bloodText;
    engine::Ref<engine::Animator> boomAni;
    float otherBloodWidth = 338;
    engine::Ref<engine::Image> otherBloodBar;
    engine::Ref<engine::Image> otherBloodBar_1;
    engine::Ref<engine::Text> otherBloodText;
    engine::Ref<engine::Animator> otherTalkAni;
    engine::Ref<engine::Text> originDetailText;
    engine::Ref<engine::ScrollRect> detailScrollRect;
    engine::Ref<engine::Text> detailContentTex;
    engine::Ref<engine::GameObject> confirmObj;
    float selfBlood = 0;
    float otherBlood = 0;
    int32_t enemyShipId = -1;
    std::shared_ptr<EnemyShipConfigData> enemyConfigData;
    // The player's ship; when the template sets none, the ship table's row
    // of the station ship's level.
    std::optional<ShipConfigData> selfShipConfig;
    std::vector<engine::Ref<engine::Text>> fightDetails;
    std::vector<std::shared_ptr<FightDetailsConfigData>> selfFightDetailsConfigDatas;
    std::vector<std::shared_ptr<FightDetailsConfigData>> otherFightDetailsConfigDatas;
    engine::RoutineHandle dealFightRoutine;
    bool isAttackLuck = false;
    float recodeTime = 0;

    void Awake() override;
    void Update() override;
    // The enemy ship's id, or none for a random one.
    void Show(const std::any& info) override;
    void Refresh();
    engine::Routine DealFight();
    int32_t SelfAtk();
    int32_t EnemyAtk();
    void SelfOnAtk(int32_t harm);
    void EnemyOnAtk(int32_t harm);
    // The flying number from the bar group's "StartPoint" to its
    // "TargetPoint"; `handel` runs when it lands.
    void ReduceBloodAni(engine::Transform* bloodBar, int32_t harm, bool isLuck, std::function<void()> handel);
    // With harm the log line of the side hit, else `value` in that side's bubble.
    void ShowDetail(const std::string& value, bool isSelf, bool isStart, bool isDelimiter, int32_t harm);
    void ShowDetail(int32_t value, bool isSelf);
    void TalkAni(engine::Animator* ani, const std::string& value);
    // After 1 s the bubble shrinks away in 0.3 s.
    engine::Routine HideTalkAni(engine::Animator* ani);
    // Leaves the fight, the chance missed: a tip whose button ends the encounter.
    void OnClick();
    // Flees: the encounter ends at once.
    void OnCancelClick();

    void VisitFields(engine::Visitor& v) override;

private:
    const std::vector<std::shared_ptr<FightDetailsConfigData>>& LinesOf(bool isSelf) const;
    // The side's first line of that kind, or null.
    std::shared_ptr<FightDetailsConfigData> FirstLine(bool isSelf, int32_t type) const;
    void Talk(bool isSelf, int32_t type);
    int32_t Strike(bool isSelf);
    void TakeStrike(bool isSelf, int32_t harm);
    // The defender's loss as the number lands.
    void Land(bool isSelf, int32_t harm);
    void SetBars(bool isSelf, bool ease);
    void StopFight();

    // The player's ship of this fight.
    ShipConfigData mSelfShip;
};

}  // namespace game
