#pragma once
// Base of the plain managers: one object per type, made on first use.

#include <memory>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace game {

template <class T>
class NormalSingleton {
public:
    // The one T; null for a component type, which belongs on MonoSingleton.
    static T* Instance() {
        if (sInstance) return sInstance.get();
        if constexpr (std::is_base_of_v<engine::Component, T>) {
            engine::Log::Error("Mono类请使用MonoSingleton");
            return nullptr;
        } else {
            sInstance.reset(new T());
            engine::Statics::OnReset([] { sInstance.reset(); });
            return sInstance.get();
        }
    }

    static bool HasInstance() { return sInstance != nullptr; }

protected:
    NormalSingleton() = default;
    virtual ~NormalSingleton() = default;

private:
    static inline std::unique_ptr<T> sInstance;
};

}  // namespace game
