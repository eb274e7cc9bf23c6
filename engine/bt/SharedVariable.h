#pragma once
// Shared variables of behaviour trees: named, typed values that a tree's
// tasks and the game's code read and write. A task field of type Shared<T>
// holds either its own value (a literal in the graph) or one of the tree's
// variables, bound by name in the graph:
//
//   "fields": {"speed": {"var": "SeekSpeed"}, "target": {"global": "Ship"}, "arriveDistance": 0.5}
//
// Global variables belong to no tree; every tree that binds one by name
// shares it (the level's "Ship", set by the game when the ship is loaded).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace engine::bt {

// The type names used in graph files.
template <class T>
struct VariableType;
template <>
struct VariableType<float> {
    static constexpr const char* name = "Float";
};
template <>
struct VariableType<int32_t> {
    static constexpr const char* name = "Int";
};
template <>
struct VariableType<bool> {
    static constexpr const char* name = "Bool";
};
template <>
struct VariableType<std::string> {
    static constexpr const char* name = "String";
};
template <>
struct VariableType<glm::vec3> {
    static constexpr const char* name = "Vector3";
};
template <>
struct VariableType<Ref<GameObject>> {
    static constexpr const char* name = "GameObject";
};

// What a value of a C++ type is stored as (a GameObject* as a weak handle, text as std::string).
template <class T>
struct StoredAs {
    using type = T;
};
template <>
struct StoredAs<GameObject*> {
    using type = Ref<GameObject>;
};
template <>
struct StoredAs<const char*> {
    using type = std::string;
};
template <>
struct StoredAs<int> {
    using type = int32_t;
};
template <>
struct StoredAs<double> {
    using type = float;
};

class SharedVariable {
public:
    virtual ~SharedVariable() = default;
    const std::string& name() const { return mName; }
    void SetName(std::string n) { mName = std::move(n); }
    virtual const char* typeName() const = 0;
    // Reads a value from graph data (errors are thrown as FieldError).
    virtual void ReadJson(const Json& j, Visitor& v) = 0;
    virtual Json ToJson(Visitor& v) const = 0;

private:
    std::string mName;
};

template <class T>
class Variable : public SharedVariable {
public:
    T value{};
    const char* typeName() const override { return VariableType<T>::name; }
    void ReadJson(const Json& j, Visitor& v) override { FieldTraits<T>::Read(j, value, v); }
    Json ToJson(Visitor& v) const override { return FieldTraits<T>::Write(value, v); }
};

// A new variable of a graph type name ("Float", "GameObject", ...); null for an unknown name.
std::shared_ptr<SharedVariable> MakeVariable(const std::string& typeName);

// A task field that may be bound to a shared variable.
template <class T>
class Shared {
public:
    Shared() : mVar(std::make_shared<Variable<T>>()) {}
    Shared(const T& v) : Shared() { mVar->value = v; }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U, T> && !std::is_same_v<U, T>>>
    Shared(const U& v) : Shared(T(v)) {}

    const T& Value() const { return mVar->value; }
    void SetValue(const T& v) { mVar->value = v; }
    // Bound to a named variable of the tree (or a global one)?
    bool IsShared() const { return !mVar->name().empty(); }
    const std::string& Name() const { return mVar->name(); }

    void Bind(std::shared_ptr<Variable<T>> v) { mVar = std::move(v); }
    // Back to a value of its own.
    void Unbind() {
        auto own = std::make_shared<Variable<T>>();
        own->value = mVar->value;
        mVar = std::move(own);
    }

private:
    std::shared_ptr<Variable<T>> mVar;
};

using SharedFloat = Shared<float>;
using SharedInt = Shared<int32_t>;
using SharedBool = Shared<bool>;
using SharedString = Shared<std::string>;
using SharedVector3 = Shared<glm::vec3>;
using SharedGameObject = Shared<Ref<GameObject>>;

// Named variables in order of creation.
class VariableTable {
public:
    std::shared_ptr<SharedVariable> Find(const std::string& name) const;
    void Add(std::shared_ptr<SharedVariable> v) { mVars.push_back(std::move(v)); }
    const std::vector<std::shared_ptr<SharedVariable>>& All() const { return mVars; }
    void Clear() { mVars.clear(); }

    // Sets (creating it when missing) a variable; false with a log line naming
    // `owner` when it exists with another type.
    template <class U>
    bool Set(const std::string& name, const U& value, const std::string& owner) {
        using T = typename StoredAs<U>::type;
        auto found = Find(name);
        if (!found) {
            auto v = std::make_shared<Variable<T>>();
            v->SetName(name);
            v->value = T(value);
            Add(v);
            return true;
        }
        auto* typed = dynamic_cast<Variable<T>*>(found.get());
        if (!typed) {
            TypeMismatch(owner, name, found->typeName(), VariableType<T>::name);
            return false;
        }
        typed->value = T(value);
        return true;
    }
    template <class T>
    Variable<T>* Get(const std::string& name) const {
        return dynamic_cast<Variable<T>*>(Find(name).get());
    }

private:
    static void TypeMismatch(const std::string& owner, const std::string& name, const char* has, const char* wants);
    std::vector<std::shared_ptr<SharedVariable>> mVars;
};

// The variables every tree can bind by name.
class GlobalVariables {
public:
    static VariableTable& Table();
    template <class U>
    static bool SetVariableValue(const std::string& name, const U& value) {
        return Table().Set(name, value, "global variables");
    }
    static SharedVariable* GetVariable(const std::string& name) { return Table().Find(name).get(); }
    template <class T>
    static Variable<T>* GetVariable(const std::string& name) {
        return Table().Get<T>(name);
    }
    static void Clear() { Table().Clear(); }
};

// Resolves bindings while a graph is read: the tree's variables, the global
// ones, and object paths relative to the tree's own object ("" is itself).
class BindingResolver : public ReferenceResolver {
public:
    // The variable `name` (a global one when `global`), made with `typeName` when a global is missing.
    virtual std::shared_ptr<SharedVariable> FindVariable(const std::string& name, bool global,
                                                         const char* typeName) = 0;
};

}  // namespace engine::bt

namespace engine {

template <class T>
struct FieldTraits<bt::Shared<T>> {
    static Json Write(const bt::Shared<T>& s, Visitor& v) {
        if (s.IsShared()) return Json{{"var", s.Name()}};
        return FieldTraits<T>::Write(s.Value(), v);
    }
    static void Read(const Json& j, bt::Shared<T>& s, Visitor& v) {
        if (j.is_object() && (j.contains("var") || j.contains("global"))) {
            const bool global = j.contains("global");
            const Json& n = j[global ? "global" : "var"];
            if (!n.is_string()) throw FieldError("a variable binding needs a name, got " + j.dump());
            auto* b = dynamic_cast<bt::BindingResolver*>(v.Resolver());
            if (!b) throw FieldError("variables can only be bound inside a behaviour tree");
            const std::string name = n.get<std::string>();
            auto var = b->FindVariable(name, global, bt::VariableType<T>::name);
            if (!var) throw FieldError("no variable \"" + name + "\" in the graph");
            auto typed = std::dynamic_pointer_cast<bt::Variable<T>>(var);
            if (!typed)
                throw FieldError("variable \"" + name + "\" is a " + var->typeName() + ", the field needs a " +
                                 bt::VariableType<T>::name);
            s.Bind(std::move(typed));
            return;
        }
        T value = s.Value();
        FieldTraits<T>::Read(j, value, v);
        s.Unbind();
        s.SetValue(value);
    }
};

}  // namespace engine
