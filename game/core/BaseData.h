#pragma once
// Base of the saved records. A record loads itself from the save store on
// first use, or stores its defaults there, and then runs Startup. Its save
// key is its bare type name. Every record type is part of the store-all
// through AUTOSAVE_RECORD (see AutoSave.h).

#include <memory>
#include <string>

#include "engine/core/Statics.h"
#include "engine/storage/SaveStore.h"
#include "game/core/TypeName.h"

namespace game {

template <class T>
class BaseData {
public:
    static T* Instance() {
        if (sInstance) return sInstance.get();
        // Registered before loading, so Startup may read Instance again.
        sInstance.reset(new T());
        if (!sResetRegistered) {
            sResetRegistered = true;
            engine::Statics::OnReset([] {
                sInstance.reset();
                sResetRegistered = false;
            });
        }
        T* record = sInstance.get();
        const std::string& key = TypeName<T>();
        engine::SaveStore& store = engine::SaveStore::Current();
        try {
            if (store.HasKey(key)) store.Load(key, *record);
            else store.Store(key, *record);
        } catch (...) {
            // A store that cannot be read must not leave defaults in place that
            // a later store-all would write over the saved record.
            sInstance.reset();
            throw;
        }
        static_cast<BaseData<T>*>(record)->Startup();
        return record;
    }

    static bool HasInstance() { return sInstance != nullptr; }
    static const std::string& Key() { return TypeName<T>(); }

    // Stores this record under its key.
    virtual void SaveData() { engine::SaveStore::Current().Store(TypeName<T>(), static_cast<T&>(*this)); }

    virtual ~BaseData() = default;

protected:
    BaseData() = default;
    virtual void Startup() {}

private:
    static inline std::unique_ptr<T> sInstance;
    static inline bool sResetRegistered = false;
};

}  // namespace game
