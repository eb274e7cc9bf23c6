#pragma once
// A busy station for pictures and benchmarks: 40 buildings of the art's kinds
// at their levels in a grid under the station camera's start pose, and 30
// spacemen between them, all on the art's meshes with a material of their own.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/mesh/Material.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/ModelMeshes.h"
#include "engine/mesh/Renderer.h"

namespace testing_station {

struct Showcase {
    std::vector<engine::GameObject*> buildings, spacemen;
    std::vector<std::shared_ptr<engine::Material>> buildingMaterials;
};

// Where the station camera looks from its start pose: (-100, 86, -57), 45 degrees down.
inline Showcase PlaceShowcase(const glm::vec3& centre = {-100, 0, 29}) {
    struct Kind {
        const char* name;
        int levels;
    };
    static const std::array<Kind, 11> kinds = {{{"keyanshi", 10}, {"taikongcang", 5}, {"liangcang", 5},
                                                {"kuangchang", 5}, {"kuangcang", 5}, {"paota", 3},
                                                {"xudianchi", 5}, {"wuqi", 20}, {"hudun", 20},
                                                {"zhongzhiqu", 4}, {"yangzhiqu", 5}}};
    Showcase s;
    for (int i = 0; i < 40; ++i) {
        const Kind& k = kinds[static_cast<size_t>(i) % kinds.size()];
        engine::GameObject* go = engine::GameObject::Create(std::string("Showcase_") + k.name + "_" + std::to_string(i));
        const int col = i % 8, row = i / 8;
        go->transform()->SetPosition(centre + glm::vec3((col - 3.5f) * 10.0f, 0.0f, (row - 2.0f) * 10.0f));
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(
            engine::ModelMeshes::Load(engine::ModelMeshes::BuildingName(k.name, i % k.levels)));
        auto m = std::make_shared<engine::Material>("Standard");
        m->SetColor(engine::Color::white());
        m->SetFloat("_DisVal", 0.0f);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(m);
        s.buildings.push_back(go);
        s.buildingMaterials.push_back(m);
    }
    for (int i = 0; i < 30; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Showcase_Role_" + std::to_string(i));
        const int col = i % 6, row = i / 6;
        go->transform()->SetPosition(centre + glm::vec3((col - 2.5f) * 13.0f + 5.0f, 0.0f, (row - 2.0f) * 10.0f + 5.0f));
        go->transform()->SetEulerAngles({0.0f, static_cast<float>(i * 37 % 360), 0.0f});
        auto* r = go->AddComponent<engine::SkinnedMeshRenderer>();
        r->SetSharedMesh(engine::ModelMeshes::Load(engine::ModelMeshes::RoleName(i % 6 + 1)));
        r->SetSharedMaterial(std::make_shared<engine::Material>("Standard"));
        s.spacemen.push_back(go);
    }
    return s;
}

}  // namespace testing_station
