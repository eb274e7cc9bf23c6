// The main screen laid out on the screens players have: at the UI's
// reference size and on a phone held upright (9:16), no two of its controls
// lie over each other. A returning player's station (the prepared mid-game
// save), every control the main screen can show switched on. At the
// launch camera of that save and others, no header over a structure hides
// another of the same structure.
//
// Then every dialog template, shown over that station at the window's
// sizes: the glyphs each label draws (laid out by the window's own text
// engine) lie over no other label and across no picture, inside the button
// or frame they belong to, on the screen and off any picture's own caption;
// its pictures have sprites, found in the art, that keep their shape. Under a display
// each dialog's picture is kept.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Game.h"
#include "app/Pointer.h"
#include "app/SaveFile.h"
#include "app/ScriptRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/guide/GuideDlg.h"
#include "game/station/buildings/BaseBuilding.h"
#include "game/ui/BaseLayer.h"
#include "game/ui/HeaderDlg.h"
#include "game/ui/UIManager.h"
#if STATION_HUD_TEXT_LAYOUT
#include "app/window/draw/TextEngine.h"
#include "app/window/draw/UiDrawer.h"
#endif
#if STATION_HUD_WINDOW
#include "app/window/WindowFrontEnd.h"
#include "app/window/draw/Pixels.h"
#endif

namespace {

// The main screen's controls: the outermost drawn objects under each of
// these, or the whole of it where the object is one control of many parts.
struct Hud {
    const char* path;
    bool whole;
};
const Hud kHud[] = {{"UIManager/BackLayer/MainLayer", false},
                    {"UIManager/BackLayer/MakeBarLayer/Root", true},
                    {"UIManager/TipLayer/ResTopLayer", false}};

// Controls shown only at times, switched on so that their place is checked too.
const char* const kSometimes[] = {"UIManager/BackLayer/MainLayer/Bottom/GuideAni",
                                  "UIManager/BackLayer/MainLayer/LeftTop/ConvertBt",
                                  "UIManager/BackLayer/MainLayer/LeftTop/GlobalTaskContainer",
                                  "UIManager/BackLayer/MainLayer/RightTop/Group/FirstGiftBt",
                                  "UIManager/BackLayer/MainLayer/RightTop/Group/YappGiftBt/Tinysparkles",
                                  "UIManager/BackLayer/MainLayer/RightTop/Group/LimitTimeGiftBt",
                                  "UIManager/BackLayer/MainLayer/LeftBottom/ArchitectureChangeTip"};

struct Control {
    std::string path;
    engine::Rect rect;
};

bool Draws(engine::GameObject* go) {
    for (auto* g : go->GetComponents<engine::Graphic>()) {
        if (!g->enabled() || g->color().a <= 0.01f) continue;
        if (auto* t = dynamic_cast<engine::Text*>(g); t && t->text().empty()) continue;
        return true;
    }
    return false;
}

engine::Rect Union(const engine::Rect& a, const engine::Rect& b) {
    if (a.width <= 0 || a.height <= 0) return b;
    return engine::Rect::MinMaxRect(std::min(a.xMin(), b.xMin()), std::min(a.yMin(), b.yMin()),
                                    std::max(a.xMax(), b.xMax()), std::max(a.yMax(), b.yMax()));
}

// What the object and its shown parts cover of the screen.
engine::Rect Footprint(engine::Transform* t) {
    engine::Rect r;
    if (!t->gameObject()->activeInHierarchy()) return r;
    if (auto* rt = dynamic_cast<engine::RectTransform*>(t); rt && Draws(t->gameObject())) r = rt->GetScreenRect();
    for (engine::Transform* c : t->Children())
        if (c) {
            const engine::Rect part = Footprint(c);
            if (part.width > 0 && part.height > 0) r = Union(r, part);
        }
    return r;
}

// The outermost drawn objects under `t`, each with its parts.
void Collect(engine::Transform* t, const std::string& path, std::vector<Control>& out) {
    engine::GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (dynamic_cast<engine::RectTransform*>(t) && Draws(go)) {
        const engine::Rect r = Footprint(t);
        if (r.width > 0.5f && r.height > 0.5f) out.push_back({path, r});
        return;
    }
    for (engine::Transform* c : t->Children())
        if (c) Collect(c, path + "/" + c->gameObject()->name(), out);
}

// Overlap of more than `margin` each way.
bool OverlapBy(const engine::Rect& a, const engine::Rect& b, float margin) {
    return std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin()) > margin &&
           std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin()) > margin;
}

// Overlap of more than a pixel each way.
bool Overlap(const engine::Rect& a, const engine::Rect& b) { return OverlapBy(a, b, 1.0f); }

std::string Describe(const Control& c) {
    std::ostringstream s;
    s << c.path << " [" << c.rect.xMin() << ", " << c.rect.yMin() << " .. " << c.rect.xMax() << ", " << c.rect.yMax()
      << "]";
    return s.str();
}

std::filesystem::path SaveFolder(const char* what, int w, int h) {
    const auto save = std::filesystem::temp_directory_path() / ("station-" + std::string(what) + "-" +
                                                                std::to_string(::getpid()) + "-" + std::to_string(w) +
                                                                "x" + std::to_string(h));
    std::filesystem::remove_all(save);
    return save;
}

// A launch on a fresh copy of the prepared mid-game save, on a w x h screen.
bool MidGameOn(const std::filesystem::path& save, int w, int h, app::LaunchOptions& o, std::string& error,
               const char* fixture = "midgame.json") {
    std::filesystem::path dir = save;
    if (!app::FreshSaveFrom(std::filesystem::path(STATION_SOURCE_DIR) / "tests/fixtures/saves" / fixture, dir, true, error))
        return false;
    o.installDir = app::DefaultInstallDir();
    o.saveDir = dir;
    o.seed = 1;
    o.start = "2026-12-26 09:00:00";
    o.offline = true;
    o.settings = {{"screen_width", std::to_string(w)}, {"screen_height", std::to_string(h)}};
    return true;
}

class HudLayoutTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(HudLayoutTest, NoTwoControlsOfTheMainScreenOverlap) {
    const auto [w, h] = GetParam();
    const auto save = SaveFolder("hud", w, h);
    std::string error;
    app::LaunchOptions o;
    ASSERT_TRUE(MidGameOn(save, w, h, o, error)) << error;
    {
        app::Game game(o);
        ASSERT_TRUE(game.Launch());
        std::ostringstream transcript;
        app::ScriptRunner runner(game, transcript);
        ASSERT_EQ(runner.RunLines({"wait 12", "expect visible UIManager/BackLayer/MainLayer/Bottom/BuildBt"}, "hud"), 0)
            << transcript.str();
        for (const char* path : kSometimes)
            if (engine::GameObject* go = app::FindByPath(path)) go->SetActive(true);
        game.Frame(app::ScriptRunner::kFrame);

        std::vector<Control> controls;
        for (const Hud& hud : kHud) {
            engine::GameObject* go = app::FindByPath(hud.path);
            ASSERT_NE(go, nullptr) << hud.path;
            ASSERT_TRUE(go->activeInHierarchy()) << hud.path;
            if (hud.whole) controls.push_back({hud.path, Footprint(go->transform())});
            else Collect(go->transform(), hud.path, controls);
        }
        EXPECT_GE(controls.size(), 15u);
        for (size_t i = 0; i < controls.size(); ++i) {
            const engine::Rect& r = controls[i].rect;
            EXPECT_TRUE(r.xMin() >= -1 && r.yMin() >= -1 && r.xMax() <= w + 1 && r.yMax() <= h + 1)
                << "off the screen: " << Describe(controls[i]);
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(Overlap(r, controls[j].rect))
                    << Describe(controls[i]) << "\n  lies over " << Describe(controls[j]);
        }
        if (HasFailure())
            for (const Control& c : controls) std::cout << Describe(c) << "\n";
        game.Quit();
    }
    std::filesystem::remove_all(save);
}

// A screen size's test name: "1920x1080".
std::string SizeName(const ::testing::TestParamInfo<std::pair<int, int>>& info) {
    return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayoutTest,
                         ::testing::Values(std::make_pair(1920, 1080), std::make_pair(1080, 1920)),
                         SizeName);

// ---- The headers over the structures ----

// A shown header and the structure its anchor is part of.
struct Header {
    std::string structure;
    Control control;
};

// The building or architecture an anchor belongs to, else the nearest object
// with a behaviour of its own (a district cover, a customer).
engine::Transform* StructureOf(engine::Transform* anchor) {
    engine::GameObject* go = anchor->gameObject();
    if (auto* b = go->GetComponentInParent<game::BaseBuilding>()) return b->transform();
    if (auto* a = go->GetComponentInParent<game::BaseArchitecture>()) return a->transform();
    if (auto* any = go->GetComponentInParent<engine::Behaviour>()) return any->transform();
    return anchor;
}

// The headers under `t` shown on the screen (the level-ups stand in a group of their own).
void CollectHeaders(engine::Transform* t, const engine::Rect& screen, std::vector<Header>& out) {
    for (engine::Transform* c : t->Children()) {
        if (!c || !c->gameObject()->activeInHierarchy()) continue;
        engine::Transform* anchor = nullptr;
        if (auto* b = c->gameObject()->GetComponent<game::BaseHeaderBtn>()) anchor = b->partPos.get();
        else if (auto* p = c->gameObject()->GetComponent<game::StateProgress>()) anchor = p->roleHeaderPos.get();
        else {
            CollectHeaders(c, screen, out);
            continue;
        }
        const engine::Rect r = Footprint(c);
        if (!anchor || r.width <= 0.5f || r.height <= 0.5f || !Overlap(r, screen)) continue;
        out.push_back({StructureOf(anchor)->GetPath(), {c->gameObject()->name(), r}});
    }
}

std::vector<Header> ShownHeaders(int w, int h) {
    std::vector<Header> out;
    auto* layer = game::UIManager::Instance()->GetLayer<game::HeaderDlg>();
    if (layer && layer->gameObject()->activeInHierarchy())
        CollectHeaders(layer->transform(), engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), out);
    return out;
}

struct HeaderCase {
    const char* fixture;
    int w, h;
};

class HeaderLayoutTest : public ::testing::TestWithParam<HeaderCase> {};

// At the launch camera, a structure's headers (ready crops and a level-up,
// say) stand apart: none hides another one of the same structure.
TEST_P(HeaderLayoutTest, NoTwoHeadersOfOneStructureOverlap) {
    const HeaderCase c = GetParam();
    const auto save = SaveFolder("headers", c.w, c.h);
    std::string error;
    app::LaunchOptions o;
    ASSERT_TRUE(MidGameOn(save, c.w, c.h, o, error, c.fixture)) << error;
    {
        app::Game game(o);
        ASSERT_TRUE(game.Launch());
        std::ostringstream transcript;
        app::ScriptRunner runner(game, transcript);
        ASSERT_EQ(runner.RunLines({"wait 12", "expect visible UIManager/BackLayer/MainLayer/Bottom/BuildBt"}, "headers"),
                  0)
            << transcript.str();
        const std::vector<Header> headers = ShownHeaders(c.w, c.h);
        int pairs = 0;
        for (size_t i = 0; i < headers.size(); ++i)
            for (size_t j = i + 1; j < headers.size(); ++j) {
                if (headers[i].structure != headers[j].structure) continue;
                ++pairs;
                EXPECT_FALSE(OverlapBy(headers[i].control.rect, headers[j].control.rect, 4.0f))
                    << headers[i].structure << ": " << Describe(headers[i].control) << "\n  lies over "
                    << Describe(headers[j].control);
            }
        EXPECT_GT(pairs, 0) << "no structure shows two headers";
        if (HasFailure())
            for (const Header& a : headers) std::cout << a.structure << " " << Describe(a.control) << "\n";
        game.Quit();
    }
    std::filesystem::remove_all(save);
}

// "midgame_1280x720".
std::string HeaderCaseName(const ::testing::TestParamInfo<HeaderCase>& info) {
    std::string name = info.param.fixture;
    name = name.substr(0, name.find('.'));
    return name + "_" + std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

INSTANTIATE_TEST_SUITE_P(Saves, HeaderLayoutTest,
                         ::testing::Values(HeaderCase{"midgame.json", 1280, 720}, HeaderCase{"midgame.json", 1920, 1080},
                                           HeaderCase{"repairs_due.json", 1280, 720},
                                           HeaderCase{"repairs_due.json", 1920, 1080},
                                           HeaderCase{"midgame_all_resources.json", 1280, 720},
                                           HeaderCase{"midgame_all_resources.json", 1920, 1080}),
                         HeaderCaseName);

#if STATION_HUD_TEXT_LAYOUT
// ---- The dialogs ----

// The game launched in a window where there is a display (so that each
// dialog's picture is kept), else headless.
class Screen {
public:
    Screen(app::Game& game, int w, int h) : mGame(game), mW(w), mH(h) {}
    bool Launch(std::string& error) {
#if STATION_HUD_WINDOW
        mFront = std::make_unique<app::window::WindowFrontEnd>(mGame, app::window::WindowOptions{mW, mH});
        if (mFront->Open(error)) return true;
        if (mFront->launchFailed()) return false;
        std::cout << "no display (" << error << "): no pictures kept\n";
        mFront.reset();
#endif
        error = "the game did not launch";
        return mGame.Launch();
    }
    void Keep([[maybe_unused]] const std::string& name) {
#if STATION_HUD_WINDOW
        const char* dir = std::getenv("STATION_WINDOW_SHOTS");
        if (!mFront || !dir) return;
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(app::window::WritePng(mFront->DrawAndCapture(), std::filesystem::path(dir) / name, error)) << error;
#endif
    }

private:
    app::Game& mGame;
    [[maybe_unused]] int mW, mH;
#if STATION_HUD_WINDOW
    std::unique_ptr<app::window::WindowFrontEnd> mFront;
#endif
};

// Dialogs a player opens from another one: that one shown first (with the
// dialogs that come with it, whose labels are checked with the dialog's),
// then the lines, and once it has settled what it must show; every other
// template is shown by its class name.
struct Opener {
    const char* dialog;
    const char* from;
    std::vector<std::string> with;
    std::vector<std::string> lines;
    std::vector<std::string> shows = {};
};
const Opener kOpeners[] = {
    // The explore button shows the map with its top bar.
    {"LevelMap", "LevelMap", {"LevelTopLayer"}, {}},
    {"LevelDetail", "LevelMap", {"LevelTopLayer"},
     {"click \"UIManager/NormalLayer/LevelMap/Scroll View/Viewport/Content/Chapter1/Bt1_1\""}},
    // In flight: the level's own screen (checked last, the station left
    // behind), on 1-2, whose three monsters the ship shoots down at once:
    // the kill target met, its banner up.
    {"LevelWarLayer", "LevelMap", {},
     {"click \"UIManager/NormalLayer/LevelMap/Scroll View/Viewport/Content/Chapter1/Bt1_2\"", "wait 2",
      "click UIManager/NormalLayer/LevelDetail/ExploreBt", "wait 4", "expect visible UIManager/BackLayer/LevelWarLayer"},
     {"expect text \"击杀怪物:3/3\"", "expect text \"目标达成：击杀3个怪物\""}},
};
const char* const kLast = "LevelWarLayer";

// The exceptions, in one place: a label that lies over another (b), or out
// of its frame or the screen (b empty), on purpose or not mended yet; the
// dialog, the ends of the labels' paths ("*": any) and why.
struct Allowed {
    const char* dialog;
    const char* a;
    const char* b;
    const char* why;
};
const Allowed kAllowed[] = {
    {"LevelDetail", "EffectText", "", "a prop's effect is its caption, set under the prop's icon"},
    {"LevelPause", "EffectText", "", "a prop's effect is its caption, set under the prop's icon"},
    {"LevelDetail", "Bt/NumText", "", "the energy a run costs is written under its button"},
    {"DayTaskDlg", "NumText", "", "a chest's activity mark is written under the chest"},
    {"LevelMap", "Choose/IdxText", "", "the chosen level's number stands over its button"},
    {"LevelMap", "Choose/IdxText", "ChooseLightImg", "the chosen level's glow shines around its number"},
    {"LevelDetail", "Lock/LevelText", "Icon", "a locked prop's condition is written on the veil over its icon"},
    {"LevelPause", "Lock/LevelText", "Icon", "a locked prop's condition is written on the veil over its icon"},
    {"ConversionDeviceDig", "imgMask/labTips", "imgIcon", "a locked device's condition is written on the veil over its icon"},
    {"SetDlg", "Toggle/Label", "", "a switch's name stands left of the switch"},
    // Pictures drawn blank (an image with no sprite).
    {"BuildCompleteDlg", "MachineImage", "", "opened here with no building to show"},
    {"ResOrderLayer", "OrderBg/Head", "", "opened here with no order: the customer's head comes with it"},
    {"ResOrderLayer", "ObjectImg", "", "opened here with no order: the good comes with it"},
    {"OfflineOrderLayer", "OrderBg/Head", "", "opened here with no order: the customer's head comes with it"},
    {"OfflineOrderLayer", "ObjectImg", "", "opened here with no order: the good comes with it"},
    {"SpecialOrderLayer", "CustomerImg", "", "opened here with no order: the customer comes with it"},
    {"SpecialOrderLayer", "Goods/Image", "", "opened here with no order: the good comes with it"},
    {"VideoAddGoodsLayer", "ResImg", "", "opened here with no resource to add"},
    {"TaskDlg", "GlobalTaskItem/Icon", "", "opened here with no task list: its row template stands empty"},
};

struct Label {
    engine::Transform* t;
    std::string path;
    engine::Rect glyphs;  // what it draws, on the screen
    engine::Rect frame;   // the button or frame it belongs to
    std::string framePath;
    engine::Transform* frameT;
    bool markLeadsLine = false;  // a line of it begins with a closing mark (a lone "。")
};

bool EndsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return n > 0 && s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

bool Matches(const std::string& path, const char* tail) { return std::strcmp(tail, "*") == 0 || EndsWith(path, tail); }

// b empty: a fault of one label.
bool IsAllowed(const std::string& dialog, const std::string& a, const std::string& b = "") {
    for (const Allowed& x : kAllowed) {
        if (dialog != x.dialog) continue;
        if (b.empty() ? (*x.b == 0 || std::strcmp(x.b, "*") == 0) && Matches(a, x.a)
                      : *x.b != 0 && ((Matches(a, x.a) && Matches(b, x.b)) || (Matches(a, x.b) && Matches(b, x.a))))
            return true;
    }
    return false;
}

engine::Rect Intersect(const engine::Rect& a, const engine::Rect& b) {
    return engine::Rect::MinMaxRect(std::max(a.xMin(), b.xMin()), std::max(a.yMin(), b.yMin()),
                                    std::max(std::max(a.xMin(), b.xMin()), std::min(a.xMax(), b.xMax())),
                                    std::max(std::max(a.yMin(), b.yMin()), std::min(a.yMax(), b.yMax())));
}

// An image drawn at all, with its sprite or without one (a blank square).
bool DrawsImage(engine::GameObject* go) {
    auto* img = go->GetComponent<engine::Image>();
    return img && img->enabled() && img->color().a > 0.01f;
}

bool ShowsImage(engine::GameObject* go) {
    return DrawsImage(go) && !go->GetComponent<engine::Image>()->sprite().empty();
}

// The button or frame a label belongs to: its nearest button, else the
// image it is stretched over, else the nearest image its own rectangle is
// centred in (a label set beside an icon belongs to what holds both). Null
// when none up to the dialog's root.
engine::RectTransform* FrameOf(engine::RectTransform* label, engine::Transform* root) {
    const glm::vec2 centre = label->GetScreenRect().center();
    auto* parent = dynamic_cast<engine::RectTransform*>(label->parent());
    if (parent && label->parent() != root && !parent->gameObject()->GetComponent<engine::Selectable>() &&
        ShowsImage(parent->gameObject()) && label->anchorMin() == glm::vec2(0) && label->anchorMax() == glm::vec2(1))
        return parent;
    for (engine::Transform* t = label->parent(); t; t = t->parent()) {
        auto* rt = dynamic_cast<engine::RectTransform*>(t);
        if (rt && t->gameObject()->GetComponent<engine::Selectable>()) return rt;
        if (rt && ShowsImage(t->gameObject()) && rt->GetScreenRect().Contains(centre) && t != root) return rt;
        if (t == root) break;
    }
    return nullptr;
}

std::string PathUnder(engine::Transform* t, engine::Transform* root) {
    std::string path = t->gameObject()->name();
    for (engine::Transform* p = t->parent(); p && t != root; t = p, p = p->parent())
        path = p->gameObject()->name() + "/" + path;
    return path;
}

// A picture a label may lie on, never across: a label is drawn on its
// background (a panel, a button, a bar) wholly inside it. A small one (an
// icon: a resource's, a button's badge) is left bare by every label but its own.
// A blank one (an image shown with no sprite) is only a picture fault.
struct Icon {
    engine::Transform* t;
    std::string path;
    engine::Rect rect;
    bool small;
    bool blank = false;
};
constexpr float kIconUnits = 64;

// The labels under `t` as drawn, each clipped as the window clips it (masks,
// scroll views' viewports), and the icons.
void CollectLabels(app::window::TextEngine& text, engine::Transform* t, engine::Transform* root, engine::Rect clip,
                   std::vector<Label>& out, std::vector<Icon>& icons) {
    engine::GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (auto* rt = dynamic_cast<engine::RectTransform*>(t)) {
        const engine::Rect screen = rt->GetScreenRect();
        if (app::window::ClipsChildren(go)) clip = Intersect(clip, screen);
        if (DrawsImage(go)) {
            const engine::Rect shown = Intersect(screen, clip);
            if (shown.width > 0.5f && shown.height > 0.5f)
                icons.push_back({t, PathUnder(t, root), shown,
                                 rt->rect().width <= kIconUnits && rt->rect().height <= kIconUnits,
                                 !ShowsImage(go)});
        }
        auto* label = go->GetComponent<engine::Text>();
        if (label && label->enabled() && label->color().a > 0.01f &&
            !engine::Text::StripRichText(label->text()).empty() && rt->rect().width > 0) {
            const float scale = screen.width / rt->rect().width;
            const app::window::TextRequest req = app::window::TextRequestOf(*label, scale);
            glm::vec2 lo(1e9f), hi(-1e9f);
            bool markLeads = false;
            int32_t line = 0;
            for (const app::window::LaidGlyph& g : text.Layout(req).glyphs) {
                lo = glm::min(lo, g.min);
                hi = glm::max(hi, g.max);
                if (g.line != line && std::u32string_view(U"。，、；：！？）》」").find(g.character) != std::u32string_view::npos)
                    markLeads = true;
                line = g.line;
            }
            if (hi.x > lo.x) {
                const glm::vec2 o = screen.min();
                const engine::Rect drawn = Intersect(engine::Rect::MinMaxRect(o.x + lo.x * scale, o.y + lo.y * scale,
                                                                              o.x + hi.x * scale, o.y + hi.y * scale),
                                                     clip);
                if (drawn.width > 0.5f && drawn.height > 0.5f) {
                    engine::RectTransform* frame = FrameOf(rt, root);
                    out.push_back({t, PathUnder(t, root), drawn, frame ? frame->GetScreenRect() : engine::Rect{},
                                   frame ? PathUnder(frame, root) : "", frame, markLeads});
                }
            }
        }
    }
    for (engine::Transform* c : t->Children())
        if (c) CollectLabels(text, c, root, clip, out, icons);
}

std::string Describe(const std::string& path, const engine::Rect& r) { return Describe(Control{path, r}); }

// Inside, give or take two pixels.
bool Within(const engine::Rect& r, const engine::Rect& in) {
    return r.xMin() >= in.xMin() - 2 && r.yMin() >= in.yMin() - 2 && r.xMax() <= in.xMax() + 2 && r.yMax() <= in.yMax() + 2;
}

// The faults of one dialog's labels on a w x h screen.
std::vector<std::string> LabelFaults(const std::string& dialog, const std::vector<Label>& labels,
                                     const std::vector<Icon>& icons, int w, int h) {
    std::vector<std::string> faults;
    for (size_t i = 0; i < labels.size(); ++i) {
        const Label& l = labels[i];
        const engine::Rect& r = l.glyphs;
        for (const Icon& icon : icons) {
            if (icon.blank || !Overlap(r, icon.rect) || IsAllowed(dialog, l.path, icon.path)) continue;
            if (icon.small && !l.t->IsChildOf(icon.t))
                faults.push_back(Describe(l.path, r) + "\n  lies over the icon " + Describe(icon.path, icon.rect));
            else if (icon.t != l.frameT && !Within(r, icon.rect))
                faults.push_back(Describe(l.path, r) + "\n  lies across the picture " + Describe(icon.path, icon.rect));
        }
        const bool allowed = IsAllowed(dialog, l.path);
        if (l.markLeadsLine) faults.push_back("a closing mark begins a line: " + Describe(l.path, r));
        if (!allowed && (r.xMin() < -1 || r.yMin() < -1 || r.xMax() > w + 1 || r.yMax() > h + 1))
            faults.push_back("off the screen: " + Describe(l.path, r));
        if (!allowed && !l.framePath.empty() && !Within(r, l.frame))
            faults.push_back("out of its frame: " + Describe(l.path, r) + "\n  in " + Describe(l.framePath, l.frame));
        // A button's caption laid over the whole button stands in its middle.
        if (!allowed && l.frameT && l.t->parent() == l.frameT && l.frameT->gameObject()->GetComponent<engine::Selectable>()) {
            const engine::Rect own = dynamic_cast<engine::RectTransform*>(l.t)->GetScreenRect();
            if (std::abs(own.center().x - l.frame.center().x) < 1 && std::abs(own.center().y - l.frame.center().y) < 1 &&
                (std::abs(r.center().x - own.center().x) > 0.1f * own.width + 2 ||
                 std::abs(r.center().y - own.center().y) > 0.2f * own.height + 2))
                faults.push_back("off its button's middle: " + Describe(l.path, r) + "\n  in " + Describe(l.framePath, l.frame));
        }
        for (size_t j = i + 1; j < labels.size(); ++j)
            if (Overlap(r, labels[j].glyphs) && !IsAllowed(dialog, l.path, labels[j].path))
                faults.push_back(Describe(l.path, r) + "\n  lies over " + Describe(labels[j].path, labels[j].glyphs));
    }
    return faults;
}

// The faults of the pictures a dialog shows: an image with no sprite (drawn
// as a blank square), a name the art catalogue lacks (drawn as the
// placeholder), and a sprite without frame borders (an icon, a badge)
// stretched out of its shape or blown up past three times its size.
std::vector<std::string> PictureFaults(const std::string& dialog, const engine::SpriteAtlas& atlas,
                                       const std::vector<Icon>& pictures) {
    std::vector<std::string> faults;
    for (const Icon& p : pictures) {
        const auto* img = p.t->gameObject()->GetComponent<engine::Image>();
        const auto* rt = dynamic_cast<engine::RectTransform*>(p.t);
        if (p.blank) {
            if (!IsAllowed(dialog, p.path)) faults.push_back(Describe(p.path, p.rect) + " shows no sprite: a blank square");
            continue;
        }
        if (!atlas.Contains(img->sprite())) {
            faults.push_back(Describe(p.path, p.rect) + " shows \"" + img->sprite() + "\", not in the art catalogue");
            continue;
        }
        const engine::AtlasSprite& sprite = atlas.Find(img->sprite());
        if (sprite.border != glm::vec4(0.0f) || img->preserveAspect() || img->type() == engine::ImageType::Sliced ||
            sprite.width <= 0 || sprite.height <= 0 || rt->rect().width <= 0 || rt->rect().height <= 0)
            continue;
        const float sx = rt->rect().width / sprite.width, sy = rt->rect().height / sprite.height;
        if (sx > 1.5f * sy || sy > 1.5f * sx || std::min(sx, sy) > 3)
            faults.push_back(Describe(p.path, p.rect) + " stretches \"" + img->sprite() + "\" (" +
                             std::to_string(sprite.width) + "x" + std::to_string(sprite.height) + ") out of its shape");
    }
    return faults;
}

// The pictures of a dialog's opening light, the UI root's last child while it shines.
std::vector<std::string> LightFaults(app::window::TextEngine& text, const engine::SpriteAtlas& atlas) {
    engine::Transform* ui = game::UIManager::Instance()->transform();
    for (engine::Transform* t : ui->Children())
        if (t && t->gameObject()->activeInHierarchy() && t->gameObject()->name().starts_with("DlgOpenLight")) {
            std::vector<Label> labels;
            std::vector<Icon> pictures;
            CollectLabels(text, t, t, engine::Rect(-1e5f, -1e5f, 2e5f, 2e5f), labels, pictures);
            return PictureFaults("DlgOpenLight", atlas, pictures);
        }
    return {};
}

// The sprites the art catalogue draws with a caption of their own (a glyph
// or a short label), which no label of a dialog may be written over.
std::set<std::string> CaptionedSprites() {
    std::ifstream in(std::filesystem::path(STATION_SOURCE_DIR) / "data/art/sprites.json");
    const nlohmann::json catalogue = nlohmann::json::parse(in);
    std::set<std::string> names;
    for (const auto& [name, sprite] : catalogue.at("sprites").items())
        if (!sprite.value("label", std::string()).empty()) names.insert(name);
    return names;
}

std::vector<std::string> CaptionFaults(const std::string& dialog, const std::set<std::string>& captioned,
                                       const std::vector<Label>& labels, const std::vector<Icon>& pictures) {
    std::vector<std::string> faults;
    for (const Icon& p : pictures) {
        const std::string& sprite = p.t->gameObject()->GetComponent<engine::Image>()->sprite();
        if (!captioned.count(sprite)) continue;
        for (const Label& l : labels)
            if (Overlap(l.glyphs, p.rect) && !IsAllowed(dialog, l.path, p.path))
                faults.push_back(Describe(l.path, l.glyphs) + "\n  is written over the caption of \"" + sprite + "\" " +
                                 Describe(p.path, p.rect));
    }
    return faults;
}

// Every dialog template there is: one per bundle, named after its class,
// and the top bar the first scene holds.
std::vector<std::string> DialogTemplates() {
    std::vector<std::string> names{"ResTopLayer"};
    for (const auto& bundle : std::filesystem::directory_iterator(std::filesystem::path(STATION_SOURCE_DIR) / "data/bundles"))
        if (bundle.is_directory())
            for (const auto& f : std::filesystem::directory_iterator(bundle.path())) {
                const std::string file = f.path().filename().string();
                if (EndsWith(file, ".prefab.json")) names.push_back(file.substr(0, file.size() - 12));
            }
    std::sort(names.begin(), names.end());
    std::stable_partition(names.begin(), names.end(), [](const std::string& n) { return n != kLast; });
    return names;
}

bool IsMainScreen(const std::string& dialog) {
    return dialog == "MainLayer" || dialog == "MakeBarLayer" || dialog == "ResTopLayer";
}

class DialogLayoutTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(DialogLayoutTest, EveryDialogsLabelsLieApartInsideTheirFramesOnTheScreen) {
    const auto [w, h] = GetParam();
    app::window::TextEngine text;
    std::string error;
    ASSERT_TRUE(text.LoadFont(app::window::TextEngine::DefaultFont(), error)) << error;
    engine::SpriteAtlas atlas;
    ASSERT_TRUE(atlas.Load(engine::SpriteAtlas::IndexIn(app::DefaultInstallDir()), error)) << error;
    const std::set<std::string> captioned = CaptionedSprites();
    const auto save = SaveFolder("dialogs", w, h);
    app::LaunchOptions o;
    // Every resource of the top bar unlocked, with its widest numbers.
    ASSERT_TRUE(MidGameOn(save, w, h, o, error, "midgame_all_resources.json")) << error;
    o.settings.emplace_back("guide_answers_done", "true");
    {
        app::Game game(o);
        Screen screen(game, w, h);
        ASSERT_TRUE(screen.Launch(error)) << error;
        std::ostringstream transcript;
        app::ScriptRunner runner(game, transcript);
        ASSERT_EQ(runner.RunLines({"wait 9", "click UIManager/NormalLayer/GiftDlg/CloseBt", "wait 2"}, "dialogs"), 0)
            << transcript.str();
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        int shown = 0;
        for (const std::string& name : DialogTemplates()) {
            SCOPED_TRACE(name + " at " + size);
            std::vector<std::string> lines, shows;
            std::string first = name;
            std::vector<std::string> with;
            for (const Opener& op : kOpeners)
                if (name == op.dialog) first = op.from, with = op.with, lines = op.lines, shows = op.shows;
            // Each dialog over the main screen alone, which some dialogs hide.
            for (game::BaseLayer* other : game::UIManager::Instance()->GetAllLayer())
                if (game::UIManager::IsShowLayer(other) && !IsMainScreen(other->GetTypeName()))
                    game::UIManager::Instance()->HideLayer(other);
            // The photo mode stops the clock until its close button gives it
            // back; the photo dialog hidden here, as no player can, leaves it stopped.
            engine::Time::SetTimeScale(1);
            // Over the main screen, or in its place as the explore button has it.
            if (first == name) game::UIManager::Instance()->ShowLayerByName("MainLayer");
            else if (game::BaseLayer* main = game::UIManager::Instance()->GetLayerByName("MainLayer"))
                game::UIManager::Instance()->HideLayer(main);
            game::UIManager::Instance()->ShowLayerByName(first);
            for (const std::string& other : with) game::UIManager::Instance()->ShowLayerByName(other);
            if (!lines.empty()) {
                lines.insert(lines.begin(), "wait 2");
                lines.push_back("wait 1.5");
            } else {
                // The opening's light at its fullest, over every layer.
                EXPECT_EQ(runner.RunLines({"wait 0.2"}, name), 0) << transcript.str();
                for (const std::string& fault : LightFaults(text, atlas)) ADD_FAILURE() << fault;
                lines.push_back("wait 1.3");
            }
            lines.insert(lines.end(), shows.begin(), shows.end());
            EXPECT_EQ(runner.RunLines(lines, name), 0) << transcript.str();
            game::BaseLayer* layer = game::UIManager::Instance()->GetLayerByName(name);
            if (!layer || !layer->gameObject()->activeInHierarchy()) {
                std::cout << name << ": not shown without a reason to show\n";
                continue;
            }
            ++shown;
            // Opened all the way: its background grown to its size.
            if (engine::Transform* bg = layer->transform()->Find("Bg"); bg && bg->gameObject()->activeInHierarchy()) {
                EXPECT_NEAR(bg->localScale().y, 1.0f, 0.01f) << "not opened";
            }
            std::vector<Label> labels;
            std::vector<Icon> icons;
            const engine::Rect all(-1e5f, -1e5f, 2e5f, 2e5f);
            CollectLabels(text, layer->transform(), layer->transform(), all, labels, icons);
            // The dialogs that come with it keep their labels off its panel.
            const auto* panel = dynamic_cast<engine::RectTransform*>(layer->transform()->Find("Bg"));
            for (const std::string& other : with) {
                game::BaseLayer* l = game::UIManager::Instance()->GetLayerByName(other);
                if (!l || !l->gameObject()->activeInHierarchy()) continue;
                const size_t own = labels.size();
                CollectLabels(text, l->transform(), l->transform(), all, labels, icons);
                for (size_t i = own; panel && i < labels.size(); ++i)
                    if (Overlap(labels[i].glyphs, panel->GetScreenRect()))
                        ADD_FAILURE() << Describe(labels[i].path, labels[i].glyphs) << "\n  lies over the panel "
                                      << Describe(name + "/Bg", panel->GetScreenRect());
            }
            for (const std::string& fault : LabelFaults(name, labels, icons, w, h)) ADD_FAILURE() << fault;
            for (const std::string& fault : PictureFaults(name, atlas, icons)) ADD_FAILURE() << fault;
            for (const std::string& fault : CaptionFaults(name, captioned, labels, icons)) ADD_FAILURE() << fault;
            screen.Keep("dialog_" + name + "_" + size + ".png");
            game::UIManager::Instance()->HideLayer(layer);
            ASSERT_EQ(runner.RunLines({"wait 1"}, name), 0) << transcript.str();
            // Dialogs that stay up once opened out of their context (the
            // tabbed build list) are taken away, not to stand behind the next.
            for (game::BaseLayer* other : game::UIManager::Instance()->GetAllLayer())
                if (!IsMainScreen(other->GetTypeName()) && other->gameObject()->activeSelf())
                    other->gameObject()->SetActive(false);
        }
        EXPECT_GT(shown, 40);
        game.Quit();
    }
    std::filesystem::remove_all(save);
}

INSTANTIATE_TEST_SUITE_P(Screens, DialogLayoutTest,
                         ::testing::Values(std::make_pair(1280, 720), std::make_pair(1920, 1080)),
                         SizeName);
// The guide level 1-0 as a player flies it: each step's hint follows its
// target over the level and keeps its frame around it.
TEST(GuideLevelTest, TheHintsKeepTheirFramesAsTheyFollowTheTargets) {
    app::window::TextEngine text;
    std::string error;
    ASSERT_TRUE(text.LoadFont(app::window::TextEngine::DefaultFont(), error)) << error;
    const auto save = SaveFolder("guide-level", 1280, 720);
    app::LaunchOptions o;
    ASSERT_TRUE(MidGameOn(save, 1280, 720, o, error, "novice_level.json")) << error;
    {
        app::Game game(o);
        ASSERT_TRUE(game.Launch());
        std::ostringstream transcript;
        app::ScriptRunner runner(game, transcript);
        const std::vector<std::vector<std::string>> steps = {
            {"wait 9", "click UIManager/NormalLayer/GiftDlg/CloseBt", "wait 1",
             "click UIManager/BackLayer/MainLayer/Bottom/ExploreBt", "wait 6", "expect log \"进入新手关\"",
             "drag 640 360 640 427 1.0", "wait 1"},
            {"wait 1", "expect log \"完成第一步（移动）\"", "drag 640 360 640 427 1.0", "wait 2"},
            {"drag 640 360 640 427 0.5", "wait 4", "expect log \"完成第二步（杀怪）\""},
        };
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            ASSERT_EQ(runner.RunLines(steps[i], "guide level"), 0) << transcript.str();
            game::BaseLayer* risk = game::UIManager::Instance()->GetLayerByName("RiskLayer");
            ASSERT_TRUE(risk && risk->gameObject()->activeInHierarchy());
            std::vector<Label> labels;
            std::vector<Icon> icons;
            CollectLabels(text, risk->transform()->Find("Bg"), risk->transform(), engine::Rect(-1e5f, -1e5f, 2e5f, 2e5f),
                          labels, icons);
            EXPECT_FALSE(labels.empty()) << "no hint shown";
            for (const std::string& fault : LabelFaults("RiskLayer", labels, icons, 1280, 720)) ADD_FAILURE() << fault;
        }
        game.Quit();
    }
    std::filesystem::remove_all(save);
}

// The guide's finger on a labelled control of the main screen, bound to it
// placed once and shown through the mask's hole: it leaves the label's glyphs bare and still touches the control.
TEST(GuideFingerTest, TheFingerLeavesThePointedLabelBare) {
    app::window::TextEngine text;
    std::string error;
    ASSERT_TRUE(text.LoadFont(app::window::TextEngine::DefaultFont(), error)) << error;
    const auto save = SaveFolder("finger", 1280, 720);
    app::LaunchOptions o;
    ASSERT_TRUE(MidGameOn(save, 1280, 720, o, error)) << error;
    {
        app::Game game(o);
        ASSERT_TRUE(game.Launch());
        std::ostringstream transcript;
        app::ScriptRunner runner(game, transcript);
        const char* button = "UIManager/BackLayer/MainLayer/Bottom/BuildBt";
        ASSERT_EQ(runner.RunLines({"wait 9", std::string("expect visible ") + button}, "finger"), 0) << transcript.str();
        game::UIManager::Instance()->ShowLayerByName("GuideDlg");
        ASSERT_EQ(runner.RunLines({"wait 1"}, "finger"), 0) << transcript.str();
        auto* dlg = dynamic_cast<game::GuideDlg*>(game::UIManager::Instance()->GetLayerByName("GuideDlg"));
        ASSERT_NE(dlg, nullptr);
        engine::GameObject* target = app::FindByPath(button);
        ASSERT_NE(target, nullptr);
        std::vector<Label> labels;
        std::vector<Icon> icons;
        CollectLabels(text, target->transform(), target->transform(), engine::Rect(-1e5f, -1e5f, 2e5f, 2e5f), labels,
                      icons);
        ASSERT_FALSE(labels.empty());
        const engine::Rect control = dynamic_cast<engine::RectTransform*>(target->transform())->GetScreenRect();
        enum class Way { Bound, PlacedOnce, ThroughTheHole };
        for (const Way way : {Way::Bound, Way::PlacedOnce, Way::ThroughTheHole}) {
            SCOPED_TRACE(static_cast<int>(way));
            if (way == Way::ThroughTheHole) dlg->SetMaskBg(1, target->transform(), true, 0);
            else dlg->ShowFinger(target->transform(), glm::vec3(0), way == Way::Bound);
            game.Frame(app::ScriptRunner::kFrame);
            game.Frame(app::ScriptRunner::kFrame);
            auto* finger = dynamic_cast<engine::RectTransform*>(dlg->guideAni->transform());
            ASSERT_TRUE(finger && finger->gameObject()->activeInHierarchy());
            const engine::Rect at = finger->GetScreenRect();
            for (const Label& l : labels)
                EXPECT_FALSE(Overlap(at, l.glyphs)) << Describe("finger", at) << "\n  covers " << Describe(l.path, l.glyphs);
            EXPECT_TRUE(Overlap(at, control)) << Describe("finger", at) << "\n  away from " << Describe(button, control);
            dlg->ClearAll();
        }
        game.Quit();
    }
    std::filesystem::remove_all(save);
}

#endif

}  // namespace
