#include "engine/ui/UiDump.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

struct Scan {
    std::ostringstream out;
    std::vector<UiButtonEntry> buttons;
    std::vector<std::string> texts;
};

std::string Quote(const std::string& s) {
    std::string q = "\"";
    for (char c : s) {
        if (c == '\n') q += "\\n";
        else if (c == '"') q += "\\\"";
        else q += c;
    }
    return q + "\"";
}

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

bool Shown(const GameObject* go) {
    glm::vec3 s = go->transform()->lossyScale();
    return go->activeInHierarchy() && s.x != 0 && s.y != 0;
}

bool Visible(const Graphic* g) {
    return g && g->isActiveAndEnabled() && Shown(g->gameObject()) && g->EffectiveAlpha() > 0.001f;
}

int RenderTier(const Canvas* c) { return c->EventCamera() ? 0 : 1; }

std::vector<int32_t> PathOf(const Transform* t) {
    std::vector<int32_t> p;
    for (; t; t = t->parent()) p.push_back(t->GetSiblingIndex());
    std::reverse(p.begin(), p.end());
    return p;
}

// Root canvases, the one drawn first first.
std::vector<Canvas*> RootCanvases() {
    std::vector<Canvas*> list;
    for (Canvas* c : Canvas::All())
        if (c->IsAlive() && !c->IsDestroying() && c->isActiveAndEnabled() && c->isRootCanvas()) list.push_back(c);
    std::stable_sort(list.begin(), list.end(), [](Canvas* a, Canvas* b) {
        if (RenderTier(a) != RenderTier(b)) return RenderTier(a) < RenderTier(b);
        Camera* ca = a->EventCamera();
        Camera* cb = b->EventCamera();
        if (ca && cb && ca->depth() != cb->depth()) return ca->depth() < cb->depth();
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return PathOf(a->transform()) < PathOf(b->transform());
    });
    return list;
}

std::string Label(const GameObject* go) {
    for (Text* t : go->GetComponentsInChildren<Text>())
        if (t->isActiveAndEnabled() && !t->text().empty()) return t->text();
    return go->name();
}

// Whether a press at the centre of `go` would reach it.
bool Reachable(GameObject* go) {
    auto centre = ScreenCenterOf(go);
    if (!centre) return false;
    Rect screen(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    if (!screen.Contains(*centre)) return false;  // off the screen
    RaycastResult hit = EventSystem::RaycastTop(*centre, false);
    GameObject* over = hit.gameObject.get();
    return over && EventSystem::MayPress(over) && ExecuteEvents::GetEventHandler<IPointerClickHandler>(over) == go;
}

void AddPressable(Scan& s, GameObject* go, const Selectable* sel, const std::string& kind, const std::string& extra,
                  const std::string& indent) {
    UiButtonEntry e;
    e.number = static_cast<int32_t>(s.buttons.size()) + 1;
    e.path = go->transform()->GetPath();
    e.label = Label(go);
    bool enabled = sel->IsInteractable();
    e.interactable = enabled && Reachable(go);
    e.kind = kind;
    e.object = Ref<GameObject>(go);
    s.out << indent << "[" << e.number << "] " << kind << " " << Quote(e.label) << extra;
    if (!enabled) s.out << " (disabled)";
    else if (!e.interactable) s.out << " (covered)";
    s.out << "\n";
    s.buttons.push_back(std::move(e));
}

void CollectTexts(Scan& s, const GameObject* go) {
    for (Text* t : go->GetComponentsInChildren<Text>())
        if (Visible(t)) s.texts.push_back(t->text());
}

void Widget(Scan& s, GameObject* go, const std::string& indent) {
    if (!go->activeInHierarchy()) return;
    if (auto* b = go->GetComponent<Button>(); b && b->isActiveAndEnabled()) {
        AddPressable(s, go, b, "button", "", indent);
        CollectTexts(s, go);
        return;
    }
    if (auto* t = go->GetComponent<Toggle>(); t && t->isActiveAndEnabled()) {
        AddPressable(s, go, t, "toggle", t->isOn() ? " on" : " off", indent);
        CollectTexts(s, go);
        return;
    }
    if (auto* sl = go->GetComponent<Slider>(); sl && sl->isActiveAndEnabled()) {
        s.out << indent << "slider " << go->name() << " " << Number(sl->value()) << " (" << Number(sl->minValue())
              << ".." << Number(sl->maxValue()) << ")" << (sl->IsInteractable() ? "" : " (disabled)") << "\n";
        CollectTexts(s, go);
        return;
    }
    if (auto* in = go->GetComponent<InputField>(); in && in->isActiveAndEnabled()) {
        s.out << indent << "input " << go->name() << " " << Quote(in->text()) << (in->isFocused() ? " (editing)" : "")
              << (in->IsInteractable() ? "" : " (disabled)") << "\n";
        CollectTexts(s, go);
        return;
    }
    if (auto* t = go->GetComponent<Text>(); Visible(t)) {
        s.out << indent << "text " << Quote(t->text()) << "\n";
        s.texts.push_back(t->text());
    }
    if (auto* i = go->GetComponent<Image>(); Visible(i) && !i->sprite().empty()) {
        s.out << indent << "image " << i->spriteName();
        if (i->type() == ImageType::Filled) s.out << " fill " << Number(i->fillAmount());
        s.out << "\n";
    }
    if (auto* r = go->GetComponent<RawImage>(); Visible(r) && !r->texture().empty())
        s.out << indent << "raw image " << r->texture() << "\n";
    for (Transform* c : std::vector<Transform*>(go->transform()->Children())) Widget(s, c->gameObject(), indent);
}

bool IsWidget(const GameObject* go) {
    return go->GetComponent<Graphic>() || go->GetComponent<Selectable>();
}

void Dialog(Scan& s, GameObject* go, const std::string& indent) {
    s.out << indent << go->name() << "\n";
    Widget(s, go, indent + "  ");
}

Scan Run() {
    Canvas::UpdateRootCanvases();
    Scan s;
    for (Canvas* c : RootCanvases()) {
        const char* mode = c->renderMode() == RenderMode::ScreenSpaceOverlay  ? "overlay"
                           : c->renderMode() == RenderMode::ScreenSpaceCamera ? "camera"
                                                                              : "world";
        s.out << "Canvas " << c->transform()->GetPath() << " (" << mode << ", order " << c->sortingOrder() << ")\n";
        for (Transform* child : std::vector<Transform*>(c->transform()->Children())) {
            GameObject* go = child->gameObject();
            if (!go->activeInHierarchy() || !dynamic_cast<RectTransform*>(child)) continue;
            if (IsWidget(go)) {
                Dialog(s, go, "  ");
                continue;
            }
            bool header = false;
            for (Transform* d : std::vector<Transform*>(child->Children())) {
                if (!d->gameObject()->activeInHierarchy()) continue;
                if (!header) {
                    s.out << "  [" << go->name() << "]\n";
                    header = true;
                }
                Dialog(s, d->gameObject(), "    ");
            }
        }
    }
    return s;
}

}  // namespace

std::string DumpVisibleUi() { return Run().out.str(); }
std::vector<UiButtonEntry> VisibleButtons() { return Run().buttons; }
std::vector<std::string> VisibleTexts() { return Run().texts; }

std::optional<glm::vec2> ScreenCenterOf(GameObject* go) {
    if (!go || !go->IsAlive()) return std::nullopt;
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    if (!rt || !rt->GetCanvas()) return std::nullopt;
    Canvas::UpdateRootCanvases();
    return rt->GetScreenCenter();
}

}  // namespace engine
