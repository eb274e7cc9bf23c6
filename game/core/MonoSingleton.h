#pragma once
// Base of the manager components: one per type, found in the scene or made on
// first use, kept at the scene root and across scene loads.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "game/core/TypeName.h"

namespace game {

template <class T>
class MonoSingleton : public engine::Behaviour {
public:
    // Stored in the scene; nothing sets it in code.
    bool isDestroy = false;

    static T* Instance() {
        if (T* t = sInstance.get()) return t;
        if (T* found = engine::World::Get().FindObjectOfType<T>()) {
            Register(found);
            return found;
        }
        // This one is meant to be placed in the scene.
        if (TypeName<T>() == "BuildManager") engine::Log::Error("err");
        engine::GameObject* go = engine::GameObject::Create(TypeName<T>());
        T* created = go->AddComponent<T>();
        Register(created);
        go->SetName(TypeName<T>());
        return created;
    }

    // Whether an instance is registered and alive, without creating one.
    static bool HasInstance() { return sInstance.get() != nullptr; }

    void VisitFields(engine::Visitor& v) override {
        engine::Behaviour::VisitFields(v);
        v("isDestroy", isDestroy);
    }

    // Hooks in slot order: creation (Awake), Startup, destruction (OnDestroy), Reset.
    void Awake() override {
        if (!sInstance) Register(static_cast<T*>(this));
        if (isDestroy) return;
        if (transform()->parent()) {
            engine::Log::Error(TypeName<T>() + " 必须运行在根节点上");
            transform()->SetParent(nullptr);
        }
        engine::Object::DontDestroyOnLoad(gameObject());
    }
    virtual void Startup() {}
    void OnDestroy() override { sInstance.reset(); }
    // Editor reset of the component's values: names the object after the type.
    virtual void Reset() { gameObject()->SetName(TypeName<T>()); }

private:
    static void Register(T* t) {
        sInstance = engine::Ref<T>(t);
        if (!sResetRegistered) {
            sResetRegistered = true;
            engine::Statics::OnReset([] {
                sInstance.reset();
                sResetRegistered = false;
            });
        }
    }

    static inline engine::Ref<T> sInstance;
    static inline bool sResetRegistered = false;
};

}  // namespace game
