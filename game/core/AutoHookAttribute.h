#pragma once
// An annotation for editor tooling; nothing in the running game reads it.

#include <cstdint>
#include <string>

namespace game {

struct AutoHookAttribute {
    enum class HookType : int32_t { Component = 0, Prefab = 1 };

    HookType hookType = HookType::Component;
    std::string targetName;
    std::string directory = "Assets/Prefabs";

    AutoHookAttribute() = default;
    explicit AutoHookAttribute(std::string dir) : directory(std::move(dir)) {}
    AutoHookAttribute(std::string name, std::string dir) : targetName(std::move(name)), directory(std::move(dir)) {}
    AutoHookAttribute(HookType type, std::string name, std::string dir)
        : hookType(type), targetName(std::move(name)), directory(std::move(dir)) {}
};

}  // namespace game
