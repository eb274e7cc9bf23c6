/*
 * Maps class names to factories and method names to invokers, so that components can be created
 * and called by text. Registration fills the tables through AddClass and AddMethod; a call by name
 * then finds the method's entries with Methods, picks one for the component's run-time class in
 * Resolve, and invokes it. Resolve remembers its choice per class, even through a const registry,
 * and AddMethod drops those choices for the name it changes.
 */
#include "engine/core/ClassRegistry.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

ClassRegistry& ClassRegistry::Get() {
    // Built on first use, so registrars that run during static initialization find it ready
    // whatever order their files start in.
    static ClassRegistry r;
    return r;
}

void ClassRegistry::AddClass(const std::string& name, std::type_index type, Factory factory, TypeTest isInstance,
                             size_t size) {
    auto [it, fresh] = mClasses.insert_or_assign(name, ClassEntry{name, type, std::move(factory), isInstance, size});
    mNames.insert_or_assign(type, name);
    // The pointer stays good as more classes are added, because unordered_map does not move its
    // elements when it rehashes.
    mByType.insert_or_assign(type, &it->second);
}

const ClassRegistry::ClassEntry* ClassRegistry::ClassOf(const Component* c) const {
    if (!c) return nullptr;
    auto it = mByType.find(std::type_index(typeid(*c)));
    return it == mByType.end() ? nullptr : it->second;
}

void ClassRegistry::AddMethod(const std::string& name, std::type_index type, TypeTest test, Invoker invoke) {
    auto& methods = mMethods[name];
    // The cached pointers lead into entries, which push_back may reallocate, and a new entry can
    // also change which one a class should get.
    methods.byClass.clear();
    for (auto& e : methods.entries) {
        if (e.type == type) {
            e.invoke = std::move(invoke);
            return;
        }
    }
    methods.entries.push_back(MethodEntry{type, test, std::move(invoke)});
}

const ClassRegistry::ClassEntry* ClassRegistry::FindClass(const std::string& name) const {
    auto it = mClasses.find(name);
    return it == mClasses.end() ? nullptr : &it->second;
}

const std::string* ClassRegistry::NameOf(std::type_index type) const {
    auto it = mNames.find(type);
    return it == mNames.end() ? nullptr : &it->second;
}

std::unique_ptr<Component> ClassRegistry::Create(const std::string& name) const {
    auto* e = FindClass(name);
    if (!e || !e->factory) return nullptr;
    return e->factory();
}

std::vector<const ClassRegistry::MethodEntry*> ClassRegistry::FindMethods(const Component* c,
                                                                          const std::string& method) const {
    std::vector<const MethodEntry*> out;
    auto it = mMethods.find(method);
    if (it == mMethods.end() || !c) return out;
    std::type_index exact(typeid(*c));
    for (const auto& e : it->second.entries) {
        // With entries for Base, then Derived, a Derived component yields Derived, Base; entries
        // of bases keep their registration order.
        if (e.type == exact) out.insert(out.begin(), &e);
        else if (e.isInstance(c)) out.push_back(&e);
    }
    return out;
}

const ClassRegistry::MethodsOfName* ClassRegistry::Methods(const std::string& method) const {
    auto it = mMethods.find(method);
    return it == mMethods.end() ? nullptr : &it->second;
}

const ClassRegistry::MethodEntry* ClassRegistry::Resolve(const Component* c, const MethodsOfName& methods) const {
    if (!c) return nullptr;
    const std::type_info* exact = &typeid(*c);
    // A hit may be null: a class without the method is remembered too, so the type tests are not
    // run again.
    for (const auto& [type, entry] : methods.byClass)
        if (type == exact) return entry;
    // The class's own entry where it registered one, else the first of a base.
    const MethodEntry* entry = nullptr;
    for (const auto& e : methods.entries) {
        if (e.type == std::type_index(*exact)) {
            entry = &e;
            break;
        }
        // The search goes on after a base matches, since the exact class may be registered later.
        if (!entry && e.isInstance(c)) entry = &e;
    }
    methods.byClass.emplace_back(exact, entry);
    return entry;
}

bool ClassRegistry::HasMethod(const Component* c, const std::string& method) const {
    const MethodsOfName* m = Methods(method);
    return m && Resolve(c, *m);
}

bool ClassRegistry::Call(Component* c, const std::string& method, const MessageArg& arg) const {
    const MethodsOfName* m = Methods(method);
    return m && Call(c, *m, arg);
}

bool ClassRegistry::Call(Component* c, const MethodsOfName& methods, const MessageArg& arg) const {
    const MethodEntry* entry = Resolve(c, methods);
    if (!entry) return false;
    // Virtual methods dispatch to the most derived override anyway.
    entry->invoke(c, arg);
    return true;
}

std::vector<std::string> ClassRegistry::ClassNames() const {
    std::vector<std::string> out;
    for (const auto& [n, e] : mClasses) out.push_back(n);
    // The map's order is unspecified; sorting gives callers a stable list.
    std::sort(out.begin(), out.end());
    return out;
}

ENGINE_REGISTER_CLASS(Transform);

}  // namespace engine
