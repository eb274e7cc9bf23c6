/*
 * Walks the active root canvases in draw order and records what each dialog shows as lines,
 * pressable controls and texts, then renders that record as text or hands out parts of it. Run
 * brings the canvases up to date and calls Dialog for each dialog, which points the shared Scan at
 * a new record and lets Widget descend recursively. Buttons and toggles are also tested with a
 * raycast at their centre, to tell whether a press would reach them. Numbers are given only after
 * the scan, by RenderUiDump or VisibleButtons, and both count in the same order.
 */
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
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

// State carried through one walk. The dialog pointer aims into the dialogs vector, so it holds
// only until the next dialog is appended; Dialog sets it before the descent and clears it after.
struct Scan {
    std::vector<UiDumpDialog> dialogs;
    // The next free list number. It is not reset between dialogs, so list numbers are unique over
    // the whole view.
    int32_t lists = 0;
    // Where the lines of the widget being read go, and the list item they belong to.
    UiDumpDialog* dialog = nullptr;
    // -1 means outside a list.
    int32_t list = -1, item = -1;
};

// Escapes line breaks and quotes so that a text with several lines still takes one line of the
// dump.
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
    // %g drops trailing zeros, so 3.0 prints as 3 and 0.5 as 0.5, with at most six significant
    // digits.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

bool Visible(const Graphic* g) {
    // The small threshold treats a graphic faded almost to nothing as hidden.
    return g && g->isActiveAndEnabled() && Shown(g->gameObject()) && g->EffectiveAlpha() > 0.001f;
}

// Canvases without an event camera get the higher tier, so they sort after, and thus on top of,
// those that have one.
int RenderTier(const Canvas* c) { return c->EventCamera() ? 0 : 1; }

// Sibling indices from the root down to t. Compared as vectors they give hierarchy order, with a
// parent before its children: {0,2} < {0,2,1} < {0,3}.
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
        // Within one tier either both canvases have a camera or neither does, so depth is compared
        // for the camera tier only. Equal depths fall through to the sorting order, then to the
        // place in the hierarchy.
        if (ca && cb && ca->depth() != cb->depth()) return ca->depth() < cb->depth();
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return PathOf(a->transform()) < PathOf(b->transform());
    });
    return list;
}

// Its texts in order (a list entry often has a count before its name), else its object name.
std::string Label(const GameObject* go) {
    std::string label;
    // Non-empty texts are joined with a space, so the texts "3" and "Potions" give "3 Potions".
    for (Text* t : go->GetComponentsInChildren<Text>())
        if (t->isActiveAndEnabled() && !t->text().empty()) label += (label.empty() ? "" : " ") + t->text();
    return label.empty() ? go->name() : label;
}

}  // namespace

bool Shown(const GameObject* go) {
    // The world scale includes the parents, so an object under a parent scaled to zero is hidden
    // as well. The z scale does not matter for a flat rectangle.
    glm::vec3 s = go->transform()->lossyScale();
    return go->activeInHierarchy() && s.x != 0 && s.y != 0;
}

std::string PressBlocked(GameObject* go) {
    auto centre = ScreenCenterOf(go);
    // An object with no centre to press, for lack of a rectangle or canvas, is also reported as
    // covered.
    if (!centre) return " (covered)";
    Rect screen(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // Tested before the raycast so that a centre outside the screen gets its own reason instead of
    // " (covered)".
    if (!screen.Contains(*centre)) return " (off screen)";
    RaycastResult hit = EventSystem::RaycastTop(*centre, false);
    GameObject* over = hit.gameObject.get();
    const bool reached =
        over && EventSystem::MayPress(over) && ExecuteEvents::GetEventHandler<IPointerClickHandler>(over) == go;
    return reached ? "" : " (covered)";
}

namespace {

// Needs s.dialog to be set. The line takes the list and item current in the scan, so callers set
// those before adding it.
void AddLine(Scan& s, const GameObject* go, int32_t depth, std::string text, int32_t pressable = -1) {
    UiDumpLine l;
    l.depth = depth;
    l.text = std::move(text);
    l.path = go->transform()->GetPath();
    l.pressable = pressable;
    l.list = s.list;
    l.item = s.item;
    s.dialog->lines.push_back(std::move(l));
}

void AddPressable(Scan& s, GameObject* go, const Selectable* sel, const std::string& kind, const std::string& extra,
                  int32_t depth) {
    UiButtonEntry e;
    e.path = go->transform()->GetPath();
    e.label = Label(go);
    const bool enabled = sel->IsInteractable();
    // The raycast is made only for an enabled control, so a disabled one reads " (disabled)" even
    // when it is covered too.
    const std::string unreachable = enabled ? PressBlocked(go) : "";
    e.interactable = enabled && unreachable.empty();
    e.kind = kind;
    e.object = Ref<GameObject>(go);
    // For a toggle that is on but hidden behind something, detail is " on (covered)" and the line
    // reads: toggle "Sound" on (covered).
    std::string detail = extra + (enabled ? unreachable : " (disabled)");
    std::string text = kind + " " + Quote(e.label) + detail;
    // The entry is stored before its line, because the line refers to it by index, which is then
    // the size minus one.
    s.dialog->pressables.push_back(std::move(e));
    AddLine(s, go, depth, std::move(text), static_cast<int32_t>(s.dialog->pressables.size()) - 1);
    s.dialog->lines.back().detail = std::move(detail);
    for (Image* i : go->GetComponentsInChildren<Image>())
        if (Visible(i) && !i->sprite().empty()) s.dialog->lines.back().sprites.push_back(i->sprite());
}

void CollectTexts(Scan& s, const GameObject* go) {
    for (Text* t : go->GetComponentsInChildren<Text>())
        if (Visible(t)) s.dialog->texts.push_back(t->text());
}

// Children of a layout group or of a scroll view's content are the items of a list.
bool IsList(const GameObject* go) {
    if (go->GetComponent<LayoutGroup>()) return true;
    const Transform* parent = go->transform()->parent();
    // The nearest scroll view above decides: go is a list only if it is that view's content. The
    // search starts at the parent, so a ScrollRect on go itself is not considered.
    for (const Transform* p = parent; p; p = p->parent())
        if (auto* sr = p->gameObject()->GetComponent<ScrollRect>()) return sr->content() == go->transform();
    return false;
}

void Widget(Scan& s, GameObject* go, int32_t depth) {
    // A control scaled to nothing (the game's way to hide a header) neither
    // draws nor takes a press: the screen does not list it.
    if (!Shown(go)) return;
    // An active control takes its whole subtree: its texts are collected here and its children get
    // no lines of their own, as its label already holds their words. A control whose component is
    // disabled falls through and is read as plain graphics.
    if (auto* b = go->GetComponent<Button>(); b && b->isActiveAndEnabled()) {
        AddPressable(s, go, b, "button", "", depth);
        CollectTexts(s, go);
        return;
    }
    if (auto* t = go->GetComponent<Toggle>(); t && t->isActiveAndEnabled()) {
        AddPressable(s, go, t, "toggle", t->isOn() ? " on" : " off", depth);
        CollectTexts(s, go);
        return;
    }
    if (auto* sl = go->GetComponent<Slider>(); sl && sl->isActiveAndEnabled()) {
        AddLine(s, go, depth,
                "slider " + go->name() + " " + Number(sl->value()) + " (" + Number(sl->minValue()) + ".." +
                    Number(sl->maxValue()) + ")" + (sl->IsInteractable() ? "" : " (disabled)"));
        CollectTexts(s, go);
        return;
    }
    if (auto* in = go->GetComponent<InputField>(); in && in->isActiveAndEnabled()) {
        AddLine(s, go, depth,
                "input " + go->name() + " " + Quote(in->text()) + (in->isFocused() ? " (editing)" : "") +
                    (in->IsInteractable() ? "" : " (disabled)"));
        CollectTexts(s, go);
        return;
    }
    // From here on the checks do not return, so one object can give several lines and its children
    // are still visited.
    if (auto* t = go->GetComponent<Text>(); Visible(t)) {
        AddLine(s, go, depth, "text " + Quote(t->text()));
        s.dialog->texts.push_back(t->text());
    }
    if (auto* i = go->GetComponent<Image>(); Visible(i) && !i->sprite().empty()) {
        std::string text = "image " + i->spriteName();
        if (i->type() == ImageType::Filled) text += " fill " + Number(i->fillAmount());
        AddLine(s, go, depth, std::move(text));
        s.dialog->lines.back().sprites.push_back(i->sprite());
    }
    if (auto* r = go->GetComponent<RawImage>(); Visible(r) && !r->texture().empty())
        AddLine(s, go, depth, "raw image " + r->texture());
    // Lists inside a list item belong to that item.
    const bool list = s.list < 0 && IsList(go);
    const int32_t outerList = s.list, outerItem = s.item;
    if (list) s.list = s.lists++;
    int32_t item = 0;
    for (Transform* c : std::vector<Transform*>(go->transform()->Children())) {
        if (list) {
            // Inactive children use up no index: of three children with the middle one inactive,
            // the others are items 0 and 1.
            if (!c->gameObject()->activeInHierarchy()) continue;
            s.item = item++;
        }
        Widget(s, c->gameObject(), depth);
    }
    // Restored so that the siblings visited next do not count as part of this list.
    s.list = outerList;
    s.item = outerItem;
}

bool IsWidget(const GameObject* go) {
    return go->GetComponent<Graphic>() || go->GetComponent<Selectable>();
}

void Dialog(Scan& s, const Canvas* canvas, const std::string& canvasLine, const std::string& layer, GameObject* go) {
    UiDumpDialog d;
    d.canvasLine = canvasLine;
    d.worldCanvas = canvas->renderMode() == RenderMode::WorldSpace;
    d.layer = layer;
    d.name = go->name();
    d.path = go->transform()->GetPath();
    s.dialogs.push_back(std::move(d));
    // Taken after the push, which may move the vector's elements. Nothing may be added to dialogs
    // while Widget runs, or this pointer would dangle.
    s.dialog = &s.dialogs.back();
    Widget(s, go, 0);
    s.dialog = nullptr;
}

Scan Run() {
    // Done before anything is read, so that the order, rectangles and visibility come from current
    // canvases.
    Canvas::UpdateRootCanvases();
    Scan s;
    for (Canvas* c : RootCanvases()) {
        const char* mode = c->renderMode() == RenderMode::ScreenSpaceOverlay  ? "overlay"
                           : c->renderMode() == RenderMode::ScreenSpaceCamera ? "camera"
                                                                              : "world";
        const std::string canvasLine =
            "Canvas " + c->transform()->GetPath() + " (" + mode + ", order " + std::to_string(c->sortingOrder()) + ")";
        for (Transform* child : std::vector<Transform*>(c->transform()->Children())) {
            GameObject* go = child->gameObject();
            if (!go->activeInHierarchy() || !dynamic_cast<RectTransform*>(child)) continue;
            // A direct child with a graphic or control is one dialog with an empty layer name.
            // Otherwise it serves as a layer, and each of its active children becomes a dialog.
            if (IsWidget(go)) {
                Dialog(s, c, canvasLine, "", go);
                continue;
            }
            for (Transform* d : std::vector<Transform*>(child->Children()))
                if (d->gameObject()->activeInHierarchy()) Dialog(s, c, canvasLine, go->name(), d->gameObject());
        }
    }
    return s;
}

// Quotes a path only if it holds a space, tab or quote, so that it can be read back as one word:
// UI/Main Menu becomes "UI/Main Menu".
std::string PathWord(const std::string& path) {
    return path.find_first_of(" \t\"") == std::string::npos ? path : Quote(path);
}

}  // namespace

std::vector<UiDumpDialog> ScanVisibleDialogs() { return Run().dialogs; }

std::string RenderUiDump(std::vector<UiDumpDialog>& dialogs, bool withPaths) {
    std::ostringstream out;
    // The canvas and layer of the previous dialog, as pointers into dialogs, which is not resized
    // here. A heading is printed only when it differs from the last one.
    const std::string* canvas = nullptr;
    const std::string* layer = nullptr;
    int32_t number = 0;
    for (UiDumpDialog& d : dialogs) {
        if (!canvas || *canvas != d.canvasLine) {
            out << d.canvasLine << "\n";
            // Forgotten on a new canvas, so that a layer of the same name there gets its own
            // heading.
            layer = nullptr;
        }
        canvas = &d.canvasLine;
        std::string indent = "  ";
        if (!d.layer.empty()) {
            if (!layer || *layer != d.layer) out << "  [" << d.layer << "]\n";
            indent = "    ";
        }
        layer = &d.layer;
        out << indent << d.name;
        if (withPaths) out << " @ " << PathWord(d.path);
        out << "\n";
        for (const UiDumpLine& l : d.lines) {
            out << indent << "  ";
            if (l.pressable >= 0) {
                // The count runs on across dialogs and is written back, so the caller can find an
                // entry by the number printed in the text.
                d.pressables[static_cast<size_t>(l.pressable)].number = ++number;
                out << "[" << number << "] ";
            }
            out << l.text;
            if (withPaths) out << " @ " << PathWord(l.path);
            out << "\n";
        }
    }
    return out.str();
}

std::string DumpVisibleUi(bool withPaths) {
    auto dialogs = ScanVisibleDialogs();
    return RenderUiDump(dialogs, withPaths);
}

std::vector<UiButtonEntry> VisibleButtons() {
    std::vector<UiButtonEntry> out;
    for (UiDumpDialog& d : ScanVisibleDialogs())
        for (UiButtonEntry& e : d.pressables) {
            // Counts over all dialogs in scan order, which gives each entry the number it has in
            // the text view of the same screen.
            e.number = static_cast<int32_t>(out.size()) + 1;
            out.push_back(std::move(e));
        }
    return out;
}

std::vector<std::string> VisibleTexts() {
    std::vector<std::string> out;
    for (UiDumpDialog& d : ScanVisibleDialogs())
        for (std::string& t : d.texts) out.push_back(std::move(t));
    return out;
}

std::optional<glm::vec2> ScreenCenterOf(GameObject* go) {
    if (!go || !go->IsAlive()) return std::nullopt;
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    if (!rt || !rt->GetCanvas()) return std::nullopt;
    // Brings the canvases up to date first, so that the centre does not come from an outdated
    // layout.
    Canvas::UpdateRootCanvases();
    return rt->GetScreenCenter();
}

}  // namespace engine
