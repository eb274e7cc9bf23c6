#include "app/Pointer.h"

#include "app/Game.h"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDump.h"
#include "engine/input/Screen.h"
#include "engine/mesh/Bounds.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/core/UserCtrl.h"
#include "game/economy/WarehouseMgr.h"
#include "game/exploration/Joystick.h"
#include "game/station/buildings/BaseBuilding.h"
#include "game/guide/GuideDlg.h"
#include "game/ui/ResTopLayer.h"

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

namespace {

bool Pressable(GameObject* go) {
    for (auto& b : engine::VisibleButtons())
        if (b.object.get() == go) return b.interactable;
    return false;
}

// Like FindByPath, but where several siblings share a step's name (pooled
// headers) the first one shown and uncovered wins, then the first one shown,
// so a press reaches what a player sees.
GameObject* FindShownByPath(const std::string& path) {
    GameObject* go = FindByPath(path);
    if (!go || (go->activeInHierarchy() && Pressable(go))) return go;
    auto slash = path.find('/');
    if (slash == std::string::npos) return go;
    GameObject* root = FindByPath(path.substr(0, slash));
    if (!root) return go;
    std::vector<Transform*> level{root->transform()};
    size_t start = slash + 1;
    while (start <= path.size() && !level.empty()) {
        size_t next = path.find('/', start);
        const std::string part = path.substr(start, next == std::string::npos ? std::string::npos : next - start);
        std::vector<Transform*> found;
        for (Transform* t : level)
            for (Transform* c : t->Children())
                if (!c->gameObject()->IsDestroying() && c->gameObject()->name() == part) found.push_back(c);
        if (next == std::string::npos) {
            GameObject* shown = nullptr;
            for (Transform* t : found) {
                if (!t->gameObject()->activeInHierarchy()) continue;
                if (!shown) shown = t->gameObject();
                if (Pressable(t->gameObject())) return t->gameObject();
            }
            return shown ? shown : go;
        }
        level = std::move(found);
        start = next + 1;
    }
    return go;
}

}  // namespace

namespace {

// What keeps a press at a point of the screen from a button, as a player reads it.
std::string CoverOf(const glm::vec2& p);

// A press at the centre of a UI object; as a button only when it is one the
// player can press there.
bool PressObject(Game& game, GameObject* go, bool asButton, std::string& error) {
    if (!go || !go->IsAlive() || go->IsDestroying()) {
        error = "there is no object at this path";
        return false;
    }
    if (!go->activeInHierarchy()) {
        error = "it is hidden";
        return false;
    }
    // The game hides some headers by scaling them to nothing: no press reaches them.
    if (asButton && !Shown(go)) {
        error = "it is hidden (scaled to nothing)";
        return false;
    }
    if (auto* s = go->GetComponent<Selectable>(); asButton && s && !s->IsInteractable()) {
        error = "it is not interactable";
        return false;
    }
    auto centre = ScreenCenterOf(go);
    if (!centre) {
        error = "it has no place on screen (no UI rectangle under a canvas)";
        return false;
    }
    if (asButton)
        for (auto& b : engine::VisibleButtons())
            if (b.object.get() == go && !b.interactable) {
                error = "it cannot be pressed (" + CoverOf(*centre) + ")";
                return false;
            }
    return PressAt(game, *centre);
}

}  // namespace

bool ClickPath(Game& game, const std::string& path, std::string& error) {
    return PressObject(game, FindShownByPath(path), true, error);
}

bool PlayNewSaveToStation(Game& game, int seconds, std::string& error) {
    const float frame = 1.0f / 60;
    for (int f = 0; f < 7 * 60; ++f) game.Frame(frame);
    if (!ClickPath(game, "UIManager/NormalLayer/SplashLayer/LoginBt", error)) {
        error = "login: " + error;
        return false;
    }
    for (int f = 0; f < seconds * 60; ++f) game.Frame(frame);
    if (!engine::Log::Contains("SplashLayer: CollectoToolMgr.Init")) {
        error = "the station did not set up";
        return false;
    }
    return true;
}

namespace {

// Where a screen point lies from the screen, in `go`'s words; empty when on it.
std::string OffScreenWord(const glm::vec2& p) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const std::string vertical = p.y > h ? "above" : p.y < 0 ? "below" : "";
    const std::string side = p.x > w ? "right" : p.x < 0 ? "left" : "";
    if (vertical.empty()) return side.empty() ? "" : "to the " + side;
    return side.empty() ? vertical : vertical + ", to the " + side;
}

// Whether a dialog follows the structures in the world: a world canvas, or
// "SceneLayer", the game's layer of the headers over the structures.
bool MovesWithTheView(const UiDumpDialog& d) { return d.worldCanvas || d.layer == "SceneLayer"; }

// The listed dialog a UI object is part of; none when the screen lists none.
std::optional<UiDumpDialog> ScreenDialogOf(const GameObject* go) {
    const std::string path = go->transform()->GetPath();
    for (auto& d : ScreenDialogs())
        if (path == d.path || path.rfind(d.path + "/", 0) == 0) return std::move(d);
    return std::nullopt;
}

// Whether a UI object moves with the view: a header over a structure or a
// world canvas's. Nothing else comes clear by a drag of the view.
bool FollowsTheView(const GameObject* go) {
    const auto dialog = ScreenDialogOf(go);
    return dialog && MovesWithTheView(*dialog);
}

// A spot near the screen's middle where no control lies, so a drag from it moves the view.
std::optional<glm::vec2> FreeSpot() {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    for (float fy : {0.5f, 0.4f, 0.6f, 0.3f, 0.7f})
        for (float fx : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f})
            if (!EventSystem::RaycastTop(glm::vec2(w * fx, h * fy), false).gameObject.get())
                return glm::vec2(w * fx, h * fy);
    return std::nullopt;
}

}  // namespace

bool DragIntoView(Game& game, GameObject* go, std::string& error) {
    const glm::vec2 size(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const Rect middle(size.x * 0.3f, size.y * 0.3f, size.x * 0.4f, size.y * 0.4f);
    std::optional<glm::vec2> last;
    for (int drag = 0; drag < 8; ++drag) {
        auto centre = ScreenCenterOf(go);
        // Reached, or kept from a press by what does not move with the view
        // (a dialog over it): the press tells.
        const auto* control = go->GetComponent<Selectable>();
        if (!centre || !control || !control->IsInteractable() || PressBlocked(go).empty() || middle.Contains(*centre) ||
            !FollowsTheView(go))
            return true;
        const auto from = FreeSpot();
        if (!from) return true;
        if (last && glm::distance(*last, *centre) < 1.0f) {
            if (Rect(0, 0, size.x, size.y).Contains(*centre)) return true;
            error = "it lies off the screen (" + OffScreenWord(*centre) + ") and the view does not move there now";
            return false;
        }
        last = centre;
        // The view follows the finger: a drag towards the middle brings it
        // there, at most a quarter of the screen at a time.
        const glm::vec2 step = glm::clamp(size * 0.5f - *centre, -size * 0.25f, size * 0.25f);
        // Held still before the release, so the view does not glide past it.
        Drag(game, *from, *from + step, 6);
        for (int i = 0; i < 29 && game.Running(); ++i) game.Frame(1.0f / 60.0f);
    }
    return true;
}

bool ClickObject(Game& game, GameObject* go, std::string& error) { return PressObject(game, go, true, error); }

bool TouchPath(Game& game, const std::string& path, std::string& error) {
    return PressObject(game, FindShownByPath(path), false, error);
}

bool TapObject(Game& game, const std::string& name, std::string& error) {
    GameObject* go = GameObject::Find(name);
    if (!go) {
        error = "there is no active object of this name";
        return false;
    }
    return TapObject(game, go, error);
}

namespace {

// The structure a scene object is part of: its architecture or building, else itself.
const GameObject* StructureOf(const GameObject* go) {
    if (!go) return nullptr;
    if (auto* arch = go->GetComponentInParent<game::BaseArchitecture>()) return arch->gameObject();
    if (auto* building = go->GetComponentInParent<game::BaseBuilding>()) return building->gameObject();
    return go;
}

// What took a tap, as the screen names it.
std::string NameOfTapped(GameObject* hit) {
    if (!hit) return "nothing";
    for (const auto& s : TappableStructures())
        if (StructureOf(s.object.get()) == StructureOf(hit)) return "the structure " + s.name;
    for (const auto& b : engine::VisibleButtons())
        if (IsWithin(hit, b.object.get())) {
            const std::string word = b.label == b.object->name() ? ButtonWord(b.object.get()) : "";
            return "the button \"" + (word.empty() ? Text::StripRichText(b.label) : word) + "\"";
        }
    // Else the dialog it is part of, by the name the screen lists it under.
    if (const auto dialog = ScreenDialogOf(hit)) return dialog->name;
    return hit->name();
}

std::string CoverOf(const glm::vec2& p) {
    if (!Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())).Contains(p))
        return "it lies off the screen";
    GameObject* over = EventSystem::RaycastTop(p, false).gameObject.get();
    return over ? "covered by " + NameOfTapped(over) : "nothing there takes the press";
}

}  // namespace

bool TapObject(Game& game, GameObject* go, std::string& error) {
    if (!go || !go->IsAlive() || !go->activeInHierarchy()) {
        error = "it is no longer in the scene";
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
    const Bounds bounds = c->bounds();
    glm::vec3 centre = cam->WorldToScreenPoint(bounds.center);
    if (centre.z <= 0) {
        error = "it is behind the main camera";
        return false;
    }
    // Another structure or a control may lie in front of its centre: a
    // finger goes to a spot where this one shows, nearest the centre first,
    // over the part of its bounds on the screen.
    const Rect screen(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    glm::vec2 low(screen.xMax(), screen.yMax()), high(screen.x, screen.y);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
        const glm::vec3 p = cam->WorldToScreenPoint(bounds.center + bounds.extents * sign);
        if (p.z <= 0) continue;
        low = glm::min(low, glm::vec2(p));
        high = glm::max(high, glm::vec2(p));
    }
    low = glm::max(low, glm::vec2(screen.x, screen.y));
    high = glm::min(high, glm::vec2(screen.xMax(), screen.yMax()));
    const glm::vec2 mid(centre.x, centre.y);
    std::vector<glm::vec2> spots{mid};
    constexpr int kSteps = 8;
    if (low.x <= high.x && low.y <= high.y)
        for (int i = 0; i <= kSteps; ++i)
            for (int j = 0; j <= kSteps; ++j)
                spots.push_back(low + (high - low) * glm::vec2(i, j) / static_cast<float>(kSteps));
    std::stable_sort(spots.begin() + 1, spots.end(), [&](const glm::vec2& a, const glm::vec2& b) {
        return glm::length(a - mid) < glm::length(b - mid);
    });
    GameObject* front = nullptr;  // what takes a press at the first spot where something does
    bool onScreen = false;
    for (const glm::vec2& p : spots) {
        if (!screen.Contains(p)) continue;  // a finger cannot reach it there
        onScreen = true;
        GameObject* hit = EventSystem::RaycastTop(p).gameObject.get();
        if (!front) front = hit;
        if (hit && StructureOf(hit) == StructureOf(go) && EventSystem::MayPress(hit)) return PressAt(game, p);
    }
    // Off the screen (the terminal lists what the camera does not show), or
    // where no pointer target answers, the game's own rays from the camera
    // may still find it: the centre, as a finger there would.
    if (!onScreen || !front) return PressAt(game, mid);
    error = "it is hidden behind " + NameOfTapped(front) + " there; nothing was tapped";
    return false;
}

bool TypeInto(Game& game, const std::string& path, const std::string& text, std::string& error) {
    GameObject* go = FindByPath(path);
    auto* field = go ? go->GetComponent<InputField>() : nullptr;
    if (go && !field) {
        error = "it is not an input field";
        return false;
    }
    if (!ClickPath(game, path, error)) return false;
    if (!field->isFocused()) {
        error = "the tap did not give it the focus";
        return false;
    }
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        Input::InjectText(text.substr(i, len));
        game.Frame(1.0f / 60.0f);
        i += len;
    }
    Input::InjectText("\n");
    game.Frame(1.0f / 60.0f);
    return true;
}

void Drag(Game& game, const glm::vec2& from, const glm::vec2& to, int holdFrames) {
    auto frame = [&] {
        if (game.Running()) game.Frame(1.0f / 60.0f);
    };
    PointerDown(from.x, from.y);
    frame();
    for (int i = 1; i <= 10; ++i) {
        const glm::vec2 p = from + (to - from) * (static_cast<float>(i) / 10);
        PointerMove(p.x, p.y);
        frame();
    }
    for (int i = 0; i < holdFrames; ++i) frame();
    PointerUp(to.x, to.y);
    frame();
}

void Pinch(Game& game, float x, float y, float from, float to, int frames) {
    auto place = [&](TouchPhase phase, float apart) {
        Input::InjectTouch(0, phase, x - apart / 2, y);
        Input::InjectTouch(1, phase, x + apart / 2, y);
        game.Frame(1.0f / 60.0f);
    };
    place(TouchPhase::Began, from);
    for (int i = 1; i <= frames; ++i)
        place(TouchPhase::Moved, from + (to - from) * static_cast<float>(i) / static_cast<float>(frames));
    place(TouchPhase::Ended, to);
}

void PointerDown(float x, float y) { Input::InjectPointerDown(x, y); }
void PointerMove(float x, float y) { Input::InjectPointerMove(x, y); }
void PointerUp(float x, float y) { Input::InjectPointerUp(x, y); }

bool IsWithin(const GameObject* inner, const GameObject* outer) {
    if (!inner || !outer) return false;
    for (const Transform* t = inner->transform(); t; t = t->parent())
        if (t->gameObject() == outer) return true;
    return false;
}

std::vector<UiDumpDialog> ScreenDialogs() {
    auto dialogs = ScanVisibleDialogs();
    std::stable_partition(dialogs.begin(), dialogs.end(), [](const UiDumpDialog& d) { return !MovesWithTheView(d); });
    return dialogs;
}

std::string DumpUi(bool withPaths) {
    auto dialogs = ScreenDialogs();
    return RenderUiDump(dialogs, withPaths);
}

std::vector<std::string> VisibleTexts() { return engine::VisibleTexts(); }

std::vector<ButtonEntry> VisibleButtons() {
    std::vector<ButtonEntry> out;
    for (auto& d : ScreenDialogs())
        for (auto& b : d.pressables)
            out.push_back({static_cast<int>(out.size()) + 1, b.path, b.label, b.interactable, b.object});
    return out;
}

std::vector<StructureEntry> TappableStructures() {
    std::vector<StructureEntry> out;
    std::vector<const GameObject*> owners;
    for (auto* c : World::Get().FindObjectsOfType<Collider>()) {
        if (!c->enabled() || c->isTrigger()) continue;
        GameObject* go = c->gameObject();
        // A structure's collider lies in its model; the structure's table row names it.
        std::string name = go->name();
        const GameObject* owner = StructureOf(go);
        if (auto* arch = go->GetComponentInParent<game::BaseArchitecture>()) {
            if (!arch->architectureName.empty()) name = arch->architectureName;
        } else if (auto* building = go->GetComponentInParent<game::BaseBuilding>()) {
            if (const auto& row = building->buildingInfo)
                name = !row->chinaName.empty() ? row->chinaName : !row->name.empty() ? row->name : name;
        }
        if (std::find(owners.begin(), owners.end(), owner) != owners.end()) continue;
        owners.push_back(owner);
        int same = 1;
        for (const auto& e : out)
            if (e.name == name || e.name.rfind(name + "#", 0) == 0) ++same;
        if (same > 1) name += "#" + std::to_string(same);
        out.push_back({name, go->name(), Ref<GameObject>(go)});
    }
    return out;
}

std::string GoodsNameOfSprite(const std::string& sprite) {
    if (!game::UserCtrl::HasInstance()) return {};
    game::UserCtrl* user = game::UserCtrl::Instance();
    // The resources of the top bar and the rewards, by their icon and their pile.
    for (int32_t r = 0; r <= static_cast<int32_t>(game::ResEnum::SweepTicket); ++r) {
        const auto res = static_cast<game::ResEnum>(r);
        if (user->GetResSpritePath(res) == sprite) return user->GetResName(res);
    }
    // The top bar pictures the wallet with icons of its own.
    for (auto* bar : World::Get().FindObjectsOfType<game::ResTopLayer>())
        for (int32_t r = 0; r <= static_cast<int32_t>(game::ResEnum::PaperChip); ++r) {
            const auto res = static_cast<game::ResEnum>(r);
            Transform* icon = bar->GetResFlyTarget(res);
            auto* image = icon ? icon->gameObject()->GetComponent<Image>() : nullptr;
            if (image && image->sprite() == sprite) return user->GetResName(res);
        }
    if (game::WarehouseMgr::HasInstance())
        for (const auto& row : game::WarehouseMgr::Instance()->GetCfgAllGoods())
            if (row && row->icon == sprite) return row->name;
    // Prices in diamonds (speed-ups, repairs, purchases) carry a dialog icon of their own.
    if (sprite == "Prefabs/UI/Sprite/diamond" || sprite == "Prefabs/UI/Sprite/zuanshi")
        return user->GetResName(game::ResEnum::Diamond);
    return {};
}

std::string ButtonWord(const GameObject* go) {
    // Buttons that picture what they do: by their object's name, and where
    // that is a generic one, by their holder's.
    static const std::map<std::string, std::string> words = {
        {"CloseBt", "关闭"},         {"CloseBtn", "关闭"},     {"CloseButton", "关闭"},
        {"BtnClose", "关闭"},        {"CompleteBtn", "完成"},  {"CustomerBubble", "订单气泡"},
        {"SpecialCustomerBubble", "特殊订单气泡"},             {"ResCustomerBubble", "资源气泡"},
        {"LevelUp", "升级"},         {"ExhibitionUnlockBtn", "解锁展位"},                {"LimitTimeGiftBt", "限时礼包"},
    };
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        if (auto it = words.find(t->gameObject()->name()); it != words.end()) return it->second;
        const std::string& name = t->gameObject()->name();
        if (name != "btn" && name != "Bg" && name != "btnBg" && name != "imgBg") break;
    }
    return {};
}

GameObject* FingerTarget() {
    for (auto* dlg : World::Get().FindObjectsOfType<game::GuideDlg>()) {
        GameObject* finger = dlg->guideAni.get();
        if (!finger || !finger->activeInHierarchy()) continue;
        if (Transform* t = dlg->targetTrans.get()) return t->gameObject();
        if (Transform* t = dlg->tmpTrans.get()) return t->gameObject();
    }
    return nullptr;
}

bool HoldStick(Game& game, float dx, float dy, float seconds, std::string& error) {
    game::Joystick* stick = nullptr;
    for (auto* j : World::Get().FindObjectsOfType<game::Joystick>())
        if (j->isActiveAndEnabled()) stick = j;
    auto centre = stick ? ScreenCenterOf(stick->gameObject()) : std::nullopt;
    if (!centre) {
        error = "there is no stick on the screen (it is there while a level runs)";
        return false;
    }
    // As far out as the stick reaches, whatever the screen's size.
    const glm::vec2 to = *centre + glm::normalize(glm::vec2(dx, dy)) * 150.0f;
    Input::InjectPointerDown(centre->x, centre->y);
    game.Frame(1.0f / 60.0f);
    const int steps = 5;
    for (int i = 1; i <= steps; ++i) {
        const glm::vec2 p = *centre + (to - *centre) * (static_cast<float>(i) / steps);
        Input::InjectPointerMove(p.x, p.y);
        game.Frame(1.0f / 60.0f);
    }
    for (int i = 0; i < static_cast<int>(seconds * 60.0f) && game.Running(); ++i) game.Frame(1.0f / 60.0f);
    Input::InjectPointerUp(to.x, to.y);
    game.Frame(1.0f / 60.0f);
    return true;
}

}  // namespace app
