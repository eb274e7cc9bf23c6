// One frame of 1,000 running tweens: moves, scales, rotations and fades,
// some of them inside sequences, all looping so none ends while measured.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace {

using namespace engine;

struct Tinted {
    Color c;
    Color color() const { return c; }
    void SetColor(const Color& v) { c = v; }
};

void BM_ThousandTweensOneFrame(benchmark::State& state) {
    World::Get().Reset();
    Tweens::KillAll();
    constexpr int kCount = 1000;
    std::vector<Tinted> tints(kCount);
    for (int i = 0; i < kCount; ++i) {
        Transform* t = GameObject::Create("t" + std::to_string(i))->transform();
        switch (i % 5) {
            case 0: DOLocalMove(t, glm::vec3(i, 1, 2), 1.5f).SetLoops(-1, LoopType::Yoyo); break;
            case 1: DOScale(t, 2.0f, 0.8f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo); break;
            case 2: DOLocalRotate(t, glm::vec3(0, 0, 35), 0.2f).SetLoops(-1, LoopType::Yoyo); break;
            case 3: DOFade(&tints[i], 0.0f, 0.6f).SetLoops(-1, LoopType::Yoyo); break;
            case 4: {
                // Two tweens and a callback on one timeline.
                Sequence s = Tweens::NewSequence();
                s.Append(DOLocalMoveY(t, 80, 1)).Join(DOScaleX(t, 1.2f, 1)).AppendCallback([] {}).SetLoops(-1);
                break;
            }
        }
    }
    Tweens::Update(0, 0);
    for (auto _ : state) Tweens::Update(1.0f / 60, 1.0f / 60);
    state.counters["tweens"] = Tweens::TotalPlayingTweens();
    Tweens::KillAll();
    World::Get().Reset();
}
BENCHMARK(BM_ThousandTweensOneFrame)->Unit(benchmark::kMicrosecond);

// Killing and re-tweening 200 targets by target among 1,000 live tweens (the
// frame's tween update is not counted: see the benchmark above).
void BM_KillAndRetween200Of1000(benchmark::State& state) {
    World::Get().Reset();
    Tweens::KillAll();
    std::vector<Transform*> targets;
    for (int i = 0; i < 1000; ++i) {
        Transform* t = GameObject::Create("t")->transform();
        DOLocalMove(t, glm::vec3(i, 1, 2), 1.5f).SetLoops(-1, LoopType::Yoyo);
        if (i % 5 == 0) targets.push_back(t);
    }
    Tweens::Update(0, 0);
    float x = 0;
    for (auto _ : state) {
        x += 1;
        for (Transform* t : targets) {
            DOKill(t);
            DOLocalMove(t, glm::vec3(x, 1, 2), 1.5f).SetLoops(-1, LoopType::Yoyo);
        }
        state.PauseTiming();
        Tweens::Update(1.0f / 60, 1.0f / 60);
        state.ResumeTiming();
    }
    state.counters["tweens"] = Tweens::TotalPlayingTweens();
    Tweens::KillAll();
    World::Get().Reset();
}
BENCHMARK(BM_KillAndRetween200Of1000)->Unit(benchmark::kMicrosecond);

}  // namespace
