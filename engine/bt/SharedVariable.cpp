/*
 * Creates typed variables from their graph type names and looks them up by name in a table. A
 * single table, built on first use, holds the global variables.
 */
#include "engine/bt/SharedVariable.h"

#include "engine/core/Log.h"

namespace engine::bt {

// These strings must match VariableType<T>::name, because TreeBuilder::FindVariable passes that
// name here to create missing globals.
std::shared_ptr<SharedVariable> MakeVariable(const std::string& typeName) {
    if (typeName == "Float") return std::make_shared<Variable<float>>();
    if (typeName == "Int") return std::make_shared<Variable<int32_t>>();
    if (typeName == "Bool") return std::make_shared<Variable<bool>>();
    if (typeName == "String") return std::make_shared<Variable<std::string>>();
    if (typeName == "Vector3") return std::make_shared<Variable<glm::vec3>>();
    if (typeName == "GameObject") return std::make_shared<Variable<Ref<GameObject>>>();
    return nullptr;
}

// Returns the earliest match; Add does not check names, so a duplicate would stay hidden.
std::shared_ptr<SharedVariable> VariableTable::Find(const std::string& name) const {
    for (const auto& v : mVars)
        if (v->name() == name) return v;
    return nullptr;
}

void VariableTable::TypeMismatch(const std::string& owner, const std::string& name, const char* has,
                                 const char* wants) {
    Log::Error(owner + ": variable \"" + name + "\" is a " + has + ", not a " + wants + "; it keeps its value");
}

VariableTable& GlobalVariables::Table() {
    static VariableTable table;
    return table;
}

}  // namespace engine::bt
