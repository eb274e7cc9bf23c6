// The main screen laid out on the screens players have: at the UI's
// reference size and on a phone held upright (9:16), no two of its controls
// lie over each other. A returning player's station (the prepared mid-game
// save), every control the main screen can show switched on.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Pointer.h"
#include "app/SaveFile.h"
#include "app/ScriptRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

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

// Overlap of more than a pixel each way.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin()) > 1.0f &&
           std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin()) > 1.0f;
}

std::string Describe(const Control& c) {
    std::ostringstream s;
    s << c.path << " [" << c.rect.xMin() << ", " << c.rect.yMin() << " .. " << c.rect.xMax() << ", " << c.rect.yMax()
      << "]";
    return s.str();
}

class HudLayoutTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(HudLayoutTest, NoTwoControlsOfTheMainScreenOverlap) {
    const auto [w, h] = GetParam();
    const auto save = std::filesystem::temp_directory_path() /
                      ("station-hud-" + std::to_string(::getpid()) + "-" + std::to_string(w) + "x" + std::to_string(h));
    std::filesystem::remove_all(save);
    std::string error;
    std::filesystem::path dir = save;
    ASSERT_TRUE(app::FreshSaveFrom(std::filesystem::path(STATION_SOURCE_DIR) / "tests/fixtures/saves/midgame.json", dir,
                                   true, error))
        << error;
    app::LaunchOptions o;
    o.installDir = app::DefaultInstallDir();
    o.saveDir = dir;
    o.seed = 1;
    o.start = "2026-12-26 09:00:00";
    o.offline = true;
    o.settings = {{"screen_width", std::to_string(w)}, {"screen_height", std::to_string(h)}};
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

INSTANTIATE_TEST_SUITE_P(Screens, HudLayoutTest,
                         ::testing::Values(std::make_pair(1920, 1080), std::make_pair(1080, 1920)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
