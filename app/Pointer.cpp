#include "app/Pointer.h"

#include "app/Game.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDump.h"

namespace app {

using namespace engine;

GameObject* FindByPath(const std::string& path) {
    auto slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (auto& scene : World::Get().Scenes()) {
        for (auto* root : scene->GetRootGameObjects()) {
            if (root->name() != first) continue;
            if (slash == std::string::npos) return root;
            if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
    }
    return nullptr;
}

namespace {

bool PressAt(Game& game, const glm::vec2& p) {
    Input::InjectPointerDown(p.x, p.y);
    game.Frame(1.0f / 60.0f);
    Input::InjectPointerUp(p.x, p.y);
    game.Frame(1.0f / 60.0f);
    return true;
}

}  // namespace

bool ClickPath(Game& game, const std::string& path, std::string& error) {
    GameObject* go = FindByPath(path);
    if (!go) {
        error = "there is no object at this path";
        return false;
    }
    if (!go->activeInHierarchy()) {
        error = "it is hidden";
        return false;
    }
    if (auto* s = go->GetComponent<Selectable>(); s && !s->IsInteractable()) {
        error = "it is not interactable";
        return false;
    }
    auto centre = ScreenCenterOf(go);
    if (!centre) {
        error = "it has no place on screen (no UI rectangle under a canvas)";
        return false;
    }
    for (auto& b : engine::VisibleButtons()) {
        if (b.object.get() == go && !b.interactable) {
            error = "it cannot be pressed (covered or off screen)";
            return false;
        }
    }
    return PressAt(game, *centre);
}

bool TapObject(Game& game, const std::string& name, std::string& error) {
    GameObject* go = GameObject::Find(name);
    if (!go) {
        error = "there is no active object of this name";
        return false;
    }
    Collider* c = go->GetComponent<Collider>();
    if (!c) c = go->GetComponentInChildren<Collider>();
    if (!c || !c->enabled()) {
        error = "it has no enabled collider";
        return false;
    }
    Camera* cam = Camera::main();
    if (!cam) {
        error = "there is no main camera";
        return false;
    }
    glm::vec3 p = cam->WorldToScreenPoint(c->bounds().center);
    if (p.z <= 0) {
        error = "it is behind the main camera";
        return false;
    }
    return PressAt(game, {p.x, p.y});
}

void PointerDown(float x, float y) { Input::InjectPointerDown(x, y); }
void PointerMove(float x, float y) { Input::InjectPointerMove(x, y); }
void PointerUp(float x, float y) { Input::InjectPointerUp(x, y); }

std::string DumpUi() { return DumpVisibleUi(); }
std::vector<std::string> VisibleTexts() { return engine::VisibleTexts(); }

std::vector<ButtonEntry> VisibleButtons() {
    std::vector<ButtonEntry> out;
    for (auto& b : engine::VisibleButtons()) out.push_back({b.number, b.path, b.label, b.interactable});
    return out;
}

std::vector<std::string> TappableObjects() {
    std::vector<std::string> out;
    for (auto* c : World::Get().FindObjectsOfType<Collider>()) {
        if (!c->enabled() || c->isTrigger()) continue;
        const std::string& n = c->gameObject()->name();
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    }
    return out;
}

}  // namespace app
