// 200 UI raycast targets hit-tested every frame: a finger held down and
// moving over a dialog of 200 buttons, one frame step per iteration.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

using namespace engine;

namespace {

// The position is anchored and relative to the parent, so pos {0, 0} leaves an element at its
// anchor point.
RectTransform* Rect(const std::string& name, Transform* parent, glm::vec2 pos, glm::vec2 size) {
    GameObject* go = GameObject::Create(name);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetParent(parent, false);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

// Canvas, layer root, dialog, panel, then 20 x 10 buttons with an image and a label each.
// With `hidden` graphics more in 25 dialogs that are not shown.
void BuildScreen(int hidden = 0) {
    // World, input, screen and clock state is global, so each build starts by resetting it.
    // Otherwise one benchmark could leave objects or a held finger to the next.
    World::Get().Reset();
    Input::Reset();
    Screen::Reset();
    Clock::SetManual(WallClock::now());
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* root = GameObject::Create("UIRoot");
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1920, 1080});
    root->AddComponent<GraphicRaycaster>();
    RectTransform* layer = Rect("NormalLayer", root->transform(), {0, 0}, {1920, 1080});
    RectTransform* dialog = Rect("BigDlg", layer, {0, 0}, {1800, 1000});
    RectTransform* panel = Rect("Panel", dialog, {0, 0}, {1800, 1000});
    for (int i = 0; i < 200; ++i) {
        // Columns are 90 apart and rows 100, so the 80 x 80 buttons do not overlap. x runs from
        // -855 to 855 and y from 450 down to -450; button 25 is column 5, row 1, at (-405, 350).
        float x = -855.0f + 90.0f * static_cast<float>(i % 20), y = 450.0f - 100.0f * static_cast<float>(i / 20);
        RectTransform* b = Rect("Btn" + std::to_string(i), panel, {x, y}, {80, 80});
        b->gameObject()->AddComponent<Image>();
        b->gameObject()->AddComponent<Button>();
        RectTransform* label = Rect("Text", b, {0, 0}, {80, 30});
        auto* text = label->gameObject()->AddComponent<Text>();
        text->SetText("按钮" + std::to_string(i));
        // Labels are taken out of the hit test, which keeps the targets at 200, one image per
        // button, instead of 400.
        text->SetRaycastTarget(false);
    }
    for (int d = 0; d < 25 && hidden > 0; ++d) {
        RectTransform* closed = Rect("ClosedDlg" + std::to_string(d), layer, {0, 0}, {1800, 1000});
        // Integer division: 5,000 gives 200 images per dialog, and a remainder is dropped, so use
        // multiples of 25.
        for (int i = 0; i < hidden / 25; ++i)
            Rect("Img" + std::to_string(i), closed, {0, 0}, {80, 80})->gameObject()->AddComponent<Image>();
        // Switched off only after its images exist. They stay in the World as inactive objects,
        // which is the cost the second run measures.
        closed->gameObject()->SetActive(false);
    }
    World::Get().Step(1.0f / 60);
}

// A frame with the finger moving and one pointer-over-UI question; with
// state.range(0) hidden graphics besides the 200 buttons.
void BM_UiRaycastFrame(benchmark::State& state) {
    BuildScreen(static_cast<int>(state.range(0)));
    // The press and the step that handles it come before the loop, so the timed frames contain
    // only moves of a finger already down.
    Input::InjectPointerDown(100, 100);
    World::Get().Step(1.0f / 60);
    float x = 100;
    bool over = false;
    for (auto _ : state) {
        // x grows by 7 from 100 to 1801 and then jumps back to 100, while y follows from 140 to
        // about 820. The pointer therefore moves in each timed frame and sweeps diagonally over
        // the dialog.
        x = x > 1800 ? 100 : x + 7;
        Input::InjectPointerMove(x, 100 + x * 0.4f);
        World::Get().Step(1.0f / 60);
        // Folding each answer into one value that is handed to DoNotOptimize keeps the query from
        // being dropped as unused.
        over ^= EventSystem::IsPointerOverUi();
    }
    benchmark::DoNotOptimize(over);
    // The text says 5,000 for any nonzero argument, so a new Arg below needs a label of its own.
    state.SetLabel(state.range(0) ? "200 targets and 5,000 hidden graphics" : "200 targets, one frame step each");
    World::Get().Reset();
    Input::Reset();
}
BENCHMARK(BM_UiRaycastFrame)->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Times the raycast query alone, at one fixed point and with no frame step, to set against the
// whole-frame figure.
void BM_UiRaycastAll(benchmark::State& state) {
    BuildScreen();
    size_t hits = 0;
    for (auto _ : state) hits += EventSystem::RaycastUi({960, 540}).size();
    benchmark::DoNotOptimize(hits);
    World::Get().Reset();
}
BENCHMARK(BM_UiRaycastAll)->Unit(benchmark::kMicrosecond);

}  // namespace
