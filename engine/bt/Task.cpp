/*
 * Connects tasks to their owning tree and maps class names to the factories that create them.
 * Static registrars fill the map before main, in no fixed order across source files, so Add
 * resolves a clash between related classes by derivation.
 */
#include "engine/bt/Task.h"

#include "engine/bt/BehaviorTree.h"
#include "engine/core/Log.h"

namespace engine::bt {

const char* StatusName(TaskStatus s) {
    switch (s) {
        case TaskStatus::Inactive: return "Inactive";
        case TaskStatus::Failure: return "Failure";
        case TaskStatus::Success: return "Success";
        case TaskStatus::Running: return "Running";
    }
    return "?";
}

GameObject* Task::gameObject() const { return mTree ? mTree->gameObject() : nullptr; }
Transform* Task::transform() const { return mTree ? mTree->transform() : nullptr; }

std::string Task::Describe() const {
    return (mTree ? mTree->Source() : std::string("behaviour tree")) + ": node " + mPath + " (" + mClassName + ")";
}

TaskRegistry& TaskRegistry::Get() {
    static TaskRegistry registry;
    return registry;
}

void TaskRegistry::Add(const std::string& name, Factory factory, TypeTest isInstance) {
    auto it = mEntries.find(name);
    if (it == mEntries.end()) {
        mEntries.emplace(name, Entry{std::move(factory), isInstance});
        return;
    }
    auto fresh = factory();
    // A fresh instance of the new class passing the old entry's test means the new class derives
    // from it, or is the same.
    if (it->second.isInstance(fresh.get())) {
        it->second = Entry{std::move(factory), isInstance};  // the more derived class wins
        return;
    }
    // The opposite order: the derived class came first, so the late base class is dropped without
    // an error.
    auto old = it->second.factory();
    if (isInstance(old.get())) return;
    Log::Error("Behaviour tree task \"" + name + "\" is registered twice by unrelated classes; the first is kept");
}

std::unique_ptr<Task> TaskRegistry::Create(const std::string& name) const {
    auto it = mEntries.find(name);
    return it == mEntries.end() ? nullptr : it->second.factory();
}

}  // namespace engine::bt
