#pragma once
// Short texts that rise and vanish (damage numbers), pooled under "Uptext".

#include <string>

#include "game/core/MonoSingleton.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class UpTextManger : public MonoSingleton<UpTextManger> {
public:
    static constexpr const char* TemplatePath = "Prefabs/Level/UIPre/Uptext";
    static constexpr const char* PoolKey = "Uptext";

    // Seconds the text takes to rise.
    float _floatTime = 1;

    // A UI text under `parent` that rises 40 units.
    void Swpan2DText(const std::string& str, engine::Transform* parent);
    // A 3D text under `parent`, turned to the camera, that rises 40 units.
    void Swpan3DText(const std::string& str, engine::Transform* parent);

    void VisitFields(engine::Visitor& v) override;

private:
    engine::GameObject* TakeText();
};

}  // namespace game
