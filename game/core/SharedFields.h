#pragma once
// Stored fields held through shared pointers: records whose entries other
// objects hold too. A null pointer is written as null; reading makes a new
// object, so holders of the old one keep it.

#include <memory>

#include "engine/core/Fields.h"

namespace engine {

template <class T>
struct FieldTraits<std::shared_ptr<T>> {
    static Json Write(const std::shared_ptr<T>& p, Visitor& v) {
        return p ? FieldTraits<T>::Write(*p, v) : Json(nullptr);
    }
    static void Read(const Json& j, std::shared_ptr<T>& p, Visitor& v) {
        if (j.is_null()) {
            p.reset();
            return;
        }
        auto fresh = std::make_shared<T>();
        FieldTraits<T>::Read(j, *fresh, v);
        p = std::move(fresh);
    }
};

}  // namespace engine
