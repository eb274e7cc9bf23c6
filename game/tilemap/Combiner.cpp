#include "game/tilemap/Combiner.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/mesh/Renderer.h"

namespace TileMap3D {

using namespace engine;

ENGINE_REGISTER_CLASS(Combiner);

namespace {
// Asks for the first two lines of an object (a hint only).
void PrefetchObject(const void* p) {
    __builtin_prefetch(p);
    __builtin_prefetch(static_cast<const char*>(p) + 64);
}

// The renderer's first material, read without taking a share of it.
const Material* FirstMaterial(const Renderer* r) {
    const auto& all = r->sharedMaterials();
    return all.empty() ? nullptr : all.front().get();
}
}  // namespace

bool Combiner::Gather(GameObject* target) {
    auto* filter = target->GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return false;
    auto* renderer = target->GetComponent<Renderer>();
    if (!renderer) {
        // Without a renderer there is no material to sort it under.
        Log::Warn("Combiner " + gameObject()->name() + ": " + target->name() + " has a mesh but no renderer; left out");
        return false;
    }
    _filterList.emplace_back(filter);
    mGathered.push_back({filter, renderer, target->ComponentsVersion()});
    const Material* mat = FirstMaterial(renderer);
    if (std::none_of(difMaterials.begin(), difMaterials.end(), [mat](const auto& m) { return m.get() == mat; }))
        difMaterials.push_back(renderer->sharedMaterial());
    return true;
}

Renderer* Combiner::RendererOf(MeshFilter* f, size_t i) const {
    GameObject* go = f->gameObject();
    if (i < mGathered.size()) {
        const Gathered& g = mGathered[i];
        if (g.filter == f && g.version == go->ComponentsVersion() && !g.renderer->IsDestroying()) return g.renderer;
    }
    return go->GetComponent<Renderer>();
}

void Combiner::GetMesh(GameObject* target) {
    if (target && Gather(target)) target->SetActive(false);
}

void Combiner::GatherDescendants(GameObject* obj) {
    // Gathering switches nothing off here, so no hook can change the children.
    const auto& children = obj->transform()->Children();
    // Big areas are gathered at the speed of memory: the next child is asked for ahead.
    for (Transform* child : children) __builtin_prefetch(child);
    for (size_t i = 0; i < children.size(); ++i) {
        if (i + 1 < children.size()) PrefetchObject(children[i + 1]->gameObject());
        Gather(children[i]->gameObject());
        GatherDescendants(children[i]->gameObject());
    }
}

void Combiner::GetHierarchy(const std::vector<GameObject*>& objects) {
    for (GameObject* obj : objects) {
        if (!obj) continue;
        GetMesh(obj);
        for (Transform* child : std::vector<Transform*>(obj->transform()->Children())) {
            GetMesh(child->gameObject());
            GatherDescendants(child->gameObject());
        }
        obj->SetActive(false);
    }
    CombineArea();
}

void Combiner::CombineArea() {
    Transform* t = transform();
    const glm::vec3 position = t->position();
    t->SetPosition(glm::vec3(0.0f));

    // Holders whose object is gone, or whose renderer lost its material, fall out.
    // Nothing runs game code until the merge is made, so the holders' meshes
    // and materials are read in place.
    struct Item {
        const Mesh* mesh;
        const Material* material;
        glm::mat4 matrix;
    };
    std::vector<std::pair<MeshFilter*, size_t>> filters;  // with their place in the list
    filters.reserve(_filterList.size());
    for (size_t i = 0; i < _filterList.size(); ++i)
        if (MeshFilter* f = _filterList[i].get()) filters.emplace_back(f, i);
    std::vector<Item> items;
    items.reserve(filters.size());
    // Sub-mesh i holds, in gathering order, the holders whose material is
    // material i, carried by their matrices; a holder whose material is not
    // in the list is left out. The parts are laid out sub-mesh by sub-mesh.
    const size_t groups = difMaterials.size();
    std::vector<size_t> groupEnds(groups, 0);
    // What the holders a few places on will read is asked for ahead.
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < filters.size() && i < kAhead; ++i) __builtin_prefetch(filters[i].first);
    for (size_t i = 0; i < filters.size(); ++i) {
        if (i + kAhead < filters.size()) __builtin_prefetch(filters[i + kAhead].first);
        if (i + kAhead / 2 < filters.size()) {
            PrefetchObject(filters[i + kAhead / 2].first->gameObject());
            const size_t at = filters[i + kAhead / 2].second;
            if (at < mGathered.size()) __builtin_prefetch(mGathered[at].renderer);
        }
        if (i + 2 < filters.size()) {
            // The transform whose world matrix is made next but one.
            const char* t = reinterpret_cast<const char*>(filters[i + 2].first->gameObject()->transform());
            for (int line = 1; line <= 4; ++line) __builtin_prefetch(t + 64 * line);
        }
        MeshFilter* f = filters[i].first;
        if (!f->sharedMesh()) continue;
        const Renderer* renderer = RendererOf(f, filters[i].second);
        const Material* material = renderer ? FirstMaterial(renderer) : nullptr;
        items.push_back({f->sharedMesh().get(), material, f->gameObject()->transform()->localToWorldMatrix()});
        for (size_t g = 0; g < groups; ++g)
            if (material == difMaterials[g].get()) ++groupEnds[g];
    }
    std::vector<size_t> next(groups, 0);
    for (size_t g = 0, at = 0; g < groups; ++g) {
        next[g] = at;
        at += groupEnds[g];
        groupEnds[g] = at;
    }
    std::vector<MeshPart> parts(groups == 0 ? 0 : groupEnds.back());
    for (const Item& it : items)
        for (size_t g = 0; g < groups; ++g)
            if (it.material == difMaterials[g].get()) parts[next[g]++] = {it.mesh, 0, &it.matrix};

    auto* filter = GetComponent<MeshFilter>();
    if (!filter) filter = AddComponent<MeshFilter>();
    auto* renderer = GetComponent<Renderer>();
    if (!renderer) renderer = AddComponent<MeshRenderer>();
    auto result = std::make_shared<Mesh>();
    result->CombineParts(parts, groupEnds);
    result->name = "MOD_" + gameObject()->name();
    // Each material's share is the sub-mesh of that number in the one mesh.
    combine.assign(groups, CombineInstance{});
    for (size_t i = 0; i < groups; ++i) combine[i] = CombineInstance{result, static_cast<int32_t>(i), glm::mat4(1.0f)};
    filter->SetSharedMesh(result);
    renderer->SetSharedMaterials(difMaterials);
    gameObject()->SetActive(true);
    t->SetPosition(position);
}

}  // namespace TileMap3D
