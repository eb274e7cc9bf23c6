/*
 * Fills the shared farm cycle with animals instead of plants and keeps them moving. The graziery
 * loads the model of its level, scales the model's children with the production progress and
 * starts each one's AnimalMove through Init. The last scale asked for is kept, so scaling may come
 * before the model has arrived. Each animal then repeats one loop: pick a point, eat for a while,
 * walk, and pick again on arrival.
 */
#include "game/station/buildings/GrazieBuild.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/assets/Asset.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/AppData.h"
#include "game/core/GameMgr.h"
#include "game/core/res/ResManager.h"

namespace game {

ENGINE_REGISTER_CLASS(GrazieBuild);
ENGINE_REGISTER_CLASS(AnimalMove);

std::string GrazieBuild::AnimalName(int32_t level) {
    static const char* const names[] = {"Chook", "Duck", "Goose", "Pig", "Cow"};
    return level >= 0 && level < 5 ? names[level] : "";
}

void GrazieBuild::CropInit() {
    if (!BeginCropInit()) return;
    ConstructInfo& info = *constructInfo;
    const GrazieryConfigData* row = CurRow();
    produceTotalTime = row ? row->productionTime : 0;
    timer = produceTotalTime * info.machineProgress;
    if (info.machineState == MachineState::Working && info.machineProgress < 1) {
        AutoWork();
    } else if (info.machineState == MachineState::Free) {
        CutAnimals();
        AnimalGrow(1);
        ShowCollectBtn(PendingCount());
    }
    isInit = true;
}

void GrazieBuild::AnimalGrow(float localScale) {
    // Stored before the model is looked up, so a call without a model still counts and CutAnimals
    // applies it later. Progress 0.2 gives scale 0.5 and progress 0.75 gives 0.75: growth shows
    // only in the second half of a run.
    animalScale = std::max(kSmallestAnimal, localScale);
    engine::Transform* model = animals.get();
    if (!model) return;
    model->gameObject()->SetActive(true);
    for (engine::Transform* animal : model->Children()) animal->SetLocalScale(glm::vec3(animalScale));
}

void GrazieBuild::CutAnimals() {
    const std::string name = AnimalName(constructInfo->level);
    // Level 3 asks for the Pig prefab; a level outside 0 to 4 has no name and passes an empty
    // path. The callback must store the model before AnimalGrow, which works on that reference.
    CutLevelModel(animals, name.empty() ? "" : AnimalFolder + name + ".prefab", [this](engine::Transform* model) {
        animals = engine::Ref<engine::Transform>(model);
        AnimalGrow(animalScale);
        for (engine::Transform* animal : model->Children())
            if (auto* move = animal->gameObject()->GetComponent<AnimalMove>()) move->Init();
    });
}

void GrazieBuild::ShowRipe() {
    CutAnimals();
    AnimalGrow(1);
}

void GrazieBuild::OnCollectStart() {
    if (!collectBtn) return;
    collectBtn->RecycleSelf();
    collectBtn = engine::Ref<BaseHeaderBtn>();
}

void GrazieBuild::CountCollect() { AppData::Instance()->collectAnimal += 1; }

void GrazieBuild::AfterFireworks() {
    CheckIsTechnology();
    BaseBuilding::TechnologyLevelUp();
}

void GrazieBuild::CompleteReport() {
    GameMgr::Instance()->DoBuildStatistics(*buildingInfo, *constructInfo, StatisticsEnum::LevelUpComplete);
}

void GrazieBuild::OnBuildLevelUp(Record info) {
    if (!info || info->id != 0 || info->type != BuildType::BuildEnergy) return;
    if (!buildingInfo || buildingInfo->expendBuildInfo.empty()) return;
    if (BuildGlobal::technologyLevel >= buildingInfo->expendBuildInfo[0].technologyLevel) ShowCurrentBuildPart();
}

void GrazieBuild::Statistics(bool isCollect) {
    const std::string& name = gameObject()->name();
    const std::string ordinal = name == "Crop_4" ? "一" : name == "Crop_5" ? "二" : "";
    if (isCollect)
        GameMgr::Instance()->DoAutoProductionStatistics(AutoProductionStatisticsEnum::Collect8,
                                                        "第" + ordinal + "个养殖区正在生产图标");
    else
        GameMgr::Instance()->DoAutoProductionStatistics(AutoProductionStatisticsEnum::Collect1,
                                                        "第" + ordinal + "块养殖区生产食物");
}

// ---- one animal ----

void AnimalMove::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("speed", speed);
}

void AnimalMove::Init() {
    engine::Transform* parent = transform()->parent();
    // The chain is animal, model, graziery. A missing link leaves movePoint empty, and SetTarget
    // then lets the animal stand.
    engine::Transform* graziery = parent ? parent->parent() : nullptr;
    engine::Transform* points = graziery ? graziery->Find("MovePoint") : nullptr;
    movePoint = engine::Ref<engine::Transform>(points);
    SetTarget();
}

void AnimalMove::SetTarget() {
    engine::Transform* points = movePoint.get();
    // The last point is never drawn and the point just reached never twice:
    // with fewer than three points there is nowhere new to go.
    if (!points || points->childCount() < 3) {
        isMove = false;
        PlayStand();
        return;
    }
    const int32_t candidates = points->childCount() - 1;
    engine::Transform* pick = nullptr;
    // Ends because at least two candidates remain and only one can be the current target. With
    // four points the draw covers indexes 0 to 2.
    do {
        pick = points->GetChild(engine::Random::Range(0, candidates));
    } while (target && pick == target.get());
    target = engine::Ref<engine::Transform>(pick);
    PlayEat();
    StartCoroutine(StartMove());
}

engine::Routine AnimalMove::StartMove() {
    // The animal eats for one to four seconds; Update does not move it until isMove is set below.
    co_yield engine::WaitForSeconds(engine::Random::Range(1.0f, 4.0f));
    PlayWalk();
    isMove = true;
}

void AnimalMove::Update() {
    if (!isMove) return;
    engine::Transform* goal = target.get();
    if (!goal) {
        isMove = false;
        return;
    }
    const glm::vec3 offset = goal->position() - transform()->position();
    // Compares the squared length, which saves the root: an offset of 0.6 and 0.7 gives 0.85, so
    // anything closer than one unit counts as arrived.
    if (glm::dot(offset, offset) >= 1) {
        transform()->LookAt(goal->position());
        transform()->Translate(transform()->forward() * speed * engine::Time::deltaTime(), true);
        return;
    }
    isMove = false;
    SetTarget();
}

void AnimalMove::CrossFadeAll(const std::string& state) {
    for (engine::Transform* child : transform()->Children())
        if (auto* animator = child->gameObject()->GetComponent<engine::Animator>()) animator->CrossFadeInFixedTime(state, 0.2f);
}

void AnimalMove::PlayEat() { CrossFadeAll("eat"); }
void AnimalMove::PlayWalk() { CrossFadeAll("walk"); }
void AnimalMove::PlayStand() { CrossFadeAll("stand"); }

}  // namespace game
