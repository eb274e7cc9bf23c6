#pragma once
// An enum stored by the names of its values (in value order), so data reads
// "SolidColor" rather than 1; an unknown name is an error naming the choices.

#include <initializer_list>
#include <string>

#include "engine/core/Fields.h"

namespace engine {

template <class E>
void VisitEnumByName(Visitor& v, const char* key, E& value, std::initializer_list<const char*> names) {
    const auto index = static_cast<size_t>(value);
    std::string name = index < names.size() ? names.begin()[index] : "";
    v(key, name);
    if (!v.Reading()) return;
    std::string choices;
    for (size_t i = 0; i < names.size(); ++i) {
        if (name == names.begin()[i]) {
            value = static_cast<E>(i);
            return;
        }
        choices += (i ? (i + 1 == names.size() ? " or " : ", ") : "") + std::string(names.begin()[i]);
    }
    v.AddError(key, "expected " + choices + ", not \"" + name + "\"");
}

}  // namespace engine
