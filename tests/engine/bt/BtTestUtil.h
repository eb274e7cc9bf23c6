/*
 * Provides two tasks with controllable results and a fixture that runs trees from graph files in a
 * temporary folder. A test writes a graph with WriteGraph, makes an object for it with Spawn and
 * moves time with Frames. Probe tasks record their hook calls in the map behind Probes, where the
 * test reads them by task name. That map is shared, so SetUp clears it.
 */
#pragma once
// Test tasks and set-up shared by the behaviour-tree tests.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/bt/BehaviorTree.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace bttest {

using engine::bt::TaskStatus;

// Per-name counts of a Probe's hooks.
struct Counts {
    int awake = 0, start = 0, update = 0, abort = 0, end = 0, complete = 0;
    bool sawSelf = false;
};
// As the function is inline, its static map is one and the same in all test files that include
// this header.
inline std::map<std::string, Counts>& Probes() {
    static std::map<std::string, Counts> m;
    return m;
}

// An action that answers `result` ("Success", "Failure" or "Running") and counts its hooks.
class Probe : public engine::bt::Action {
public:
    std::string result = "Running";
    void VisitFields(engine::Visitor& v) override { v("result", result); }
    // Counts are keyed by FriendlyName, so two probes with the same name add to the same entry,
    // and the entry outlives the task.
    Counts& C() { return Probes()[FriendlyName()]; }
    void OnAwake() override {
        ++C().awake;
        // Checks that the tree offers its own object as the variable "self" by the time OnAwake
        // runs; a missing variable leaves sawSelf false.
        auto* self = Owner()->GetVariable<engine::Ref<engine::GameObject>>("self");
        C().sawSelf = self && self->value.get() == gameObject();
    }
    void OnStart() override { ++C().start; }
    TaskStatus OnUpdate() override {
        ++C().update;
        if (result == "Success") return TaskStatus::Success;
        if (result == "Failure") return TaskStatus::Failure;
        // A result other than the two names above counts as running, misspelt ones included.
        return TaskStatus::Running;
    }
    void OnAbort() override { ++C().abort; }
    void OnEnd() override { ++C().end; }
    void OnBehaviorComplete() override { ++C().complete; }
};

// A condition on a shared flag.
class Flag : public engine::bt::Conditional {
public:
    engine::bt::SharedBool value;
    void VisitFields(engine::Visitor& v) override { v("value", value); }
    TaskStatus OnUpdate() override { return value.Value() ? TaskStatus::Success : TaskStatus::Failure; }
};

struct BtFixture : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        engine::World::Get().Reset();
        engine::Clock::SetManual(engine::WallClock::now());
        engine::Log::ClearLines();
        engine::bt::GlobalVariables::Clear();
        Probes().clear();
        dir = std::filesystem::temp_directory_path() / ("station_bt_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // Trees name their graph relative to this folder, so it is set before a test spawns one.
        engine::bt::BehaviorGraphs::SetFolder(dir.string());
    }
    void TearDown() override {
        // The world goes first, so no tree is left when its graph folder is deleted.
        engine::World::Get().Reset();
        std::filesystem::remove_all(dir);
    }
    static void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) engine::World::Get().Step(dt);
    }
    void WriteGraph(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }
    // An object made from data, whose tree names `file`.
    engine::bt::BehaviorTree* Spawn(const std::string& file, const std::string& name = "Monster") {
        auto prefab = engine::Prefab::Parse(R"({"root": {"name": ")" + name +
                                                R"(", "components": [{"class": "BehaviorTree", "fields": {"graph": ")" +
                                                file + R"("}}]}})",
                                            "test prefab");
        auto* go = engine::Instantiate(*prefab);
        return go->GetComponent<engine::bt::BehaviorTree>();
    }
};

}  // namespace bttest
