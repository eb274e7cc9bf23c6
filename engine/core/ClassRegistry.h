#pragma once
// The class registry: every component class registers its name (so data can
// create it), and the methods that may be called by name (messages, delayed
// calls, animation events, host messages).
//
//   ENGINE_REGISTER_CLASS(Spinner);
//   ENGINE_REGISTER(SplashLayer) { r.Method("OnLoginSuccess", &SplashLayer::OnLoginSuccess); }

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// What a by-name call carries: nothing, a text, or an object (the other
// side of a particle collision, say).
struct MessageArg {
    bool hasText = false;
    std::string text;
    Object* object = nullptr;
    static MessageArg None() { return {}; }
    static MessageArg Text(std::string t) { return {true, std::move(t)}; }
    static MessageArg Of(Object* o) { return {false, {}, o}; }
};

class ClassRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Invoker = std::function<void(Component*, const MessageArg&)>;
    using TypeTest = bool (*)(const Component*);

    struct MethodEntry {
        std::type_index type;
        TypeTest isInstance;
        Invoker invoke;
    };
    struct ClassEntry {
        std::string name;
        std::type_index type;
        Factory factory;  // empty for abstract classes
        TypeTest isInstance;
        size_t size = 0;  // sizeof the class
    };

    static ClassRegistry& Get();

    void AddClass(const std::string& name, std::type_index type, Factory factory, TypeTest isInstance,
                  size_t size = 0);
    void AddMethod(const std::string& name, std::type_index type, TypeTest test, Invoker invoke);

    const ClassEntry* FindClass(const std::string& name) const;
    const std::string* NameOf(std::type_index type) const;
    // The entry of a component's own run-time class, or none when it is not registered.
    const ClassEntry* ClassOf(const Component* c) const;
    std::unique_ptr<Component> Create(const std::string& name) const;
    // The methods of this name that apply to the component's class, most exact first.
    std::vector<const MethodEntry*> FindMethods(const Component* c, const std::string& method) const;
    bool HasMethod(const Component* c, const std::string& method) const;
    // Calls the method on the component; false when it has none of that name.
    bool Call(Component* c, const std::string& method, const MessageArg& arg) const;

    // The methods registered under one name; none when no class has one.
    struct MethodsOfName {
        std::vector<MethodEntry> entries;
        // Which entry each run-time class calls, worked out on first use.
        mutable std::vector<std::pair<const std::type_info*, const MethodEntry*>> byClass;
    };
    const MethodsOfName* Methods(const std::string& method) const;
    // Calls one of those methods on the component; false when its class has none.
    bool Call(Component* c, const MethodsOfName& methods, const MessageArg& arg) const;
    std::vector<std::string> ClassNames() const;

private:
    std::unordered_map<std::string, ClassEntry> mClasses;
    std::unordered_map<std::type_index, std::string> mNames;
    std::unordered_map<std::type_index, const ClassEntry*> mByType;
    const MethodEntry* Resolve(const Component* c, const MethodsOfName& methods) const;
    std::unordered_map<std::string, MethodsOfName> mMethods;
};

template <class T>
class ClassRegistrar {
public:
    explicit ClassRegistrar(const char* name, void (*more)(ClassRegistrar&) = nullptr) {
        ClassRegistry::Factory f;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            f = [] { return std::unique_ptr<Component>(new T()); };
        }
        ClassRegistry::Get().AddClass(name, typeid(T), std::move(f),
                                      [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; },
                                      sizeof(T));
        if (more) more(*this);
    }

    // void T::M(), void T::M(const std::string&), void T::M(int|float|bool)
    template <class R>
    ClassRegistrar& Method(const char* name, R (T::*m)()) {
        Add(name, [m](Component* c, const MessageArg&) { (static_cast<T*>(c)->*m)(); });
        return *this;
    }
    template <class R>
    ClassRegistrar& Method(const char* name, R (T::*m)(const std::string&)) {
        Add(name, [m](Component* c, const MessageArg& a) { (static_cast<T*>(c)->*m)(a.text); });
        return *this;
    }
    template <class R>
    ClassRegistrar& Method(const char* name, R (T::*m)(std::string)) {
        Add(name, [m](Component* c, const MessageArg& a) { (static_cast<T*>(c)->*m)(a.text); });
        return *this;
    }
    template <class R>
    ClassRegistrar& Method(const char* name, R (T::*m)(int32_t)) {
        Add(name, [m](Component* c, const MessageArg& a) { (static_cast<T*>(c)->*m)(ToInt(a)); });
        return *this;
    }
    template <class R>
    ClassRegistrar& Method(const char* name, R (T::*m)(float)) {
        Add(name, [m](Component* c, const MessageArg& a) { (static_cast<T*>(c)->*m)(ToFloat(a)); });
        return *this;
    }
    // void T::M(GameObject*) and the like: the argument's object, or null when it is of another class.
    template <class R, class A>
        requires std::is_base_of_v<Object, A>
    ClassRegistrar& Method(const char* name, R (T::*m)(A*)) {
        Add(name, [m](Component* c, const MessageArg& a) { (static_cast<T*>(c)->*m)(dynamic_cast<A*>(a.object)); });
        return *this;
    }

private:
    static int32_t ToInt(const MessageArg& a) {
        try {
            return a.hasText ? std::stoi(a.text) : 0;
        } catch (...) {
            return 0;
        }
    }
    static float ToFloat(const MessageArg& a) {
        try {
            return a.hasText ? std::stof(a.text) : 0.0f;
        } catch (...) {
            return 0.0f;
        }
    }
    void Add(const char* name, ClassRegistry::Invoker inv) {
        ClassRegistry::Get().AddMethod(
            name, typeid(T), [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; },
            std::move(inv));
    }
};

}  // namespace engine

#define ENGINE_CONCAT_(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_(a, b)

// Registrar names take a counter, not the line: unity builds put several
// files in one translation unit.
// Registers a component class under its own name.
#define ENGINE_REGISTER_CLASS(T) \
    static ::engine::ClassRegistrar<T> ENGINE_CONCAT(sEngineRegistrar_, __COUNTER__)(#T)

// Registers a component class and, in the block that follows, its methods: r.Method("Name", &T::Name);
#define ENGINE_REGISTER(T) ENGINE_REGISTER_(T, __COUNTER__)
#define ENGINE_REGISTER_(T, id)                                                                         \
    static void ENGINE_CONCAT(EngineRegisterMethods_, id)(::engine::ClassRegistrar<T> & r);            \
    static ::engine::ClassRegistrar<T> ENGINE_CONCAT(sEngineRegistrar_, id)(                           \
        #T, &ENGINE_CONCAT(EngineRegisterMethods_, id));                                                \
    static void ENGINE_CONCAT(EngineRegisterMethods_, id)([[maybe_unused]] ::engine::ClassRegistrar<T> & r)
