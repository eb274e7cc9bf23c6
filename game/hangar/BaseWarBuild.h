#pragma once
// The base of the defense buildings' war parts: the pooled fire, electric
// and smoke effects of a damaged building (one of each at a time), its
// explosion and its debris. Templates are built-in resources named by the
// stored paths.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class PrefabAsset;
class Transform;
}  // namespace engine

namespace game {

class BaseWarBuild : public engine::Behaviour {
public:
    static constexpr const char* FireEffectPool = "FireEffect";
    static constexpr const char* ElectricEffectPool = "ElectricEffect";
    static constexpr const char* SmokeEffectPool = "SmokeEffect";
    static constexpr const char* BombEffectPool = "BombEffect";
    static constexpr const char* BreakEffectPool = "BreakEffect";

    std::string breakEffectTemplate = "Prefabs/Scene/War/BreakEffect";
    std::string bombEffectTemplate = "Prefabs/Scene/War/BombEffect";
    std::string fireEffectPre = "Prefabs/Scene/War/FireEffect";
    engine::Ref<engine::GameObject> fireEffect;
    std::string electricEffectPre = "Prefabs/Scene/War/ElectricEffect";
    engine::Ref<engine::GameObject> electricEffect;
    std::string smokeEffectPre = "Prefabs/Scene/War/SmokeEffect";
    engine::Ref<engine::GameObject> smokeEffect;

    void AddFireEffect();
    void PushFireEffect();
    void AddElectricEffect();
    void PushElectricEffect();
    void AddSmokeEffect();
    void PushSmokeEffect();
    void AddBombEffect();
    void AddBreakEffect(engine::Transform* beShootPos, float delay);

    void VisitFields(engine::Visitor& v) override;

    // A pooled object made from the built-in template at `path` when the
    // pool is empty; null (logged) when the template cannot be had.
    static engine::GameObject* PooledFrom(const std::string& pool, const std::string& path,
                                          engine::Transform* parent = nullptr);

private:
    void AddSingle(engine::Ref<engine::GameObject>& slot, const char* pool, const std::string& path, float height);
    static void PushSingle(engine::Ref<engine::GameObject>& slot, const char* pool);
};

}  // namespace game
