// Layouts of 2,000 elements in 20 column groups: a frame where nothing
// changed, and one where a label in every group changed.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/common/AllocCount.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Parents before sizing, so the size given is the last thing written to the transform.
RectTransform* Rect(const std::string& name, Transform* parent, glm::vec2 size) {
    GameObject* go = GameObject::Create(name);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetParent(parent, false);
    rt->SetSizeDelta(size);
    return rt;
}

// Returns the first label of each column, 20 in all, for the caller to change later. The pointers
// are raw, and callers use them only until they reset the World again.
std::vector<Text*> BuildColumns() {
    World::Get().Reset();
    Screen::Reset();
    GameObject* root = GameObject::Create("UIRoot");
    root->AddComponent<Canvas>();
    std::vector<Text*> firsts;
    for (int g = 0; g < 20; ++g) {
        RectTransform* column = Rect("Column" + std::to_string(g), root->transform(), {90, 3000});
        auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
        group->SetSpacing(2);
        group->SetChildControlHeight(true);
        group->SetChildForceExpandHeight(false);
        // 99 items and the column itself make 100 elements, and 20 such groups make the 2,000.
        for (int i = 0; i < 99; ++i) {
            RectTransform* item = Rect("Item" + std::to_string(i), column, {90, 30});
            auto* text = item->gameObject()->AddComponent<Text>();
            text->SetText("第" + std::to_string(i) + "行");
            if (i == 0) firsts.push_back(text);
            // Hits items 0, 3, ... 96, so 33 of the 99 also carry a LayoutElement. Item 0 is one
            // of them, so the label that changes has a minimum height too.
            if (i % 3 == 0) item->gameObject()->AddComponent<LayoutElement>()->SetMinHeight(20);
        }
    }
    // One frame runs before the caller's timed loop, so the work done in it is not measured.
    World::Get().Step(1.0f / 60);
    return firsts;
}

void BM_LayoutIdleFrame(benchmark::State& state) {
    BuildColumns();
    for (auto _ : state) LayoutRebuilder::RebuildDirty();
    state.SetLabel("2,000 elements, 20 groups, nothing changed");
    World::Get().Reset();
}
BENCHMARK(BM_LayoutIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_LayoutRebuildAfterTextChange(benchmark::State& state) {
    auto firsts = BuildColumns();
    uint64_t allocs = 0;
    int n = 0;
    for (auto _ : state) {
        ++n;
        // The text alternates between two lines (odd n) and one (even n), so each iteration sets a
        // string that differs from the last. A repeated string might leave nothing to lay out
        // again.
        const std::string line = (n % 2 ? "一\n二" : "一");
        for (Text* t : firsts) t->SetText(line);
        // Read after the SetText calls, so the counter covers the rebuild alone. The measured time
        // does include setting the 20 labels.
        const uint64_t before = bench::Allocations();
        LayoutRebuilder::RebuildDirty();
        allocs += bench::Allocations() - before;
    }
    state.counters["allocs_per_rebuild"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.SetLabel("one label in each of 20 groups changed");
    World::Get().Reset();
}
BENCHMARK(BM_LayoutRebuildAfterTextChange)->Unit(benchmark::kMicrosecond);

}  // namespace
