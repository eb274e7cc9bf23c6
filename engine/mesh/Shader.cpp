/*
 * Keeps one process-wide library of shaders by name and of property ids, both behind a single
 * mutex. Find creates entries on demand, and Register goes through Find and then sets the flag.
 */
#include "engine/mesh/Shader.h"

#include <mutex>
#include <unordered_map>
#include <deque>

namespace engine {

namespace {
struct Library {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<Shader>> shaders;
    std::unordered_map<std::string, int32_t> ids;
    std::deque<std::string> names{""};  // id 0: none; a deque keeps the names in place
};
Library& Lib() {
    static Library l;
    return l;
}
}  // namespace

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    if (name.empty()) return nullptr;
    auto& l = Lib();
    std::lock_guard lock(l.mutex);
    auto& s = l.shaders[name];
    if (!s) s = std::make_shared<Shader>(name);
    return s;
}

// Takes no lock itself: Find locks the mutex, which is not recursive.
std::shared_ptr<Shader> Shader::Register(const std::string& name, bool supported) {
    auto s = Find(name);
    if (s) s->SetSupported(supported);
    return s;
}

// Property ids survive this. Shaders still held elsewhere live on, but the next Find of their name
// makes a new object.
void Shader::ClearLibrary() {
    auto& l = Lib();
    std::lock_guard lock(l.mutex);
    l.shaders.clear();
}

int32_t Shader::PropertyToID(const std::string& property) {
    auto& l = Lib();
    std::lock_guard lock(l.mutex);
    // The new id is the index the name is about to get: with only the "" entry present, the first
    // property becomes 1.
    auto [it, added] = l.ids.try_emplace(property, static_cast<int32_t>(l.names.size()));
    if (added) l.names.push_back(property);
    return it->second;
}

const std::string& Shader::PropertyName(int32_t id) {
    auto& l = Lib();
    std::lock_guard lock(l.mutex);
    if (id <= 0 || id >= static_cast<int32_t>(l.names.size())) return l.names[0];
    return l.names[static_cast<size_t>(id)];
}

}  // namespace engine
