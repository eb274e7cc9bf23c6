#pragma once
// A graziery of the farm: the same build, production and harvest as a crop
// field, with animals that grow from half size to full size while the
// production runs and wander between the move points all the time. A
// production resumes where it was saved: neither a level trip nor the time
// away counts.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/station/buildings/FarmBuild.h"

namespace engine {
class Transform;
}

namespace game {

class GrazieBuild : public FarmBuild<GrazieryConfigDatabase> {
public:
    static constexpr const char* AnimalFolder = "Prefabs/Scene/Animal/";
    static constexpr float kSmallestAnimal = 0.5f;

    // The animal model of the current level, a copy under the graziery.
    engine::Ref<engine::Transform> animals;

    // "Chook", "Duck", "Goose", "Pig", "Cow" for the levels 0 to 4.
    static std::string AnimalName(int32_t level);

    void CropInit() override;
    void OnBuildLevelUp(Record info) override;
    void OnCollectStart() override;
    void Statistics(bool isCollect) override;

    // Every animal at this uniform scale, never below half size.
    void AnimalGrow(float localScale);
    void CutAnimals();

protected:
    void CutModel() override { CutAnimals(); }
    void ShowGrowth(float progress) override { AnimalGrow(progress); }
    void ShowRipe() override;
    const char* CoverName() const override { return "Water"; }
    void CountCollect() override;
    const char* CollectTaskText() const override { return "点击完成养殖区采集"; }
    void AfterFireworks() override;
    void CompleteReport() override;

private:
    // The scale asked for while the model loaded.
    float animalScale = kSmallestAnimal;
};

// How a planting grows and what it gives; the farm keeps its figures in its
// level rows instead.
struct PlantInfo {
    float growTime = 0;
    float growRote = 0;
    int32_t rewardCount = 0;

    PlantInfo() = default;
    PlantInfo(float growTime, float growRote, int32_t rewardCount)
        : growTime(growTime), growRote(growRote), rewardCount(rewardCount) {}
};

// One animal wandering between the move points of its graziery.
class AnimalMove : public engine::Behaviour {
public:
    // The object "MovePoint" under the graziery (the animal's grandparent).
    engine::Ref<engine::Transform> movePoint;
    float speed = 1;
    engine::Ref<engine::Transform> target;
    bool isMove = false;

    void VisitFields(engine::Visitor& v) override;

    void Init();
    // A new point to walk to: never the last point, never the one just reached.
    void SetTarget();
    engine::Routine StartMove();
    void PlayEat();
    void PlayWalk();
    void PlayStand();
    void Update() override;

private:
    void CrossFadeAll(const std::string& state);
};

}  // namespace game
