#pragma once
// Base of the saved records. A record loads itself from the save store on
// first use, or stores its defaults there, and then runs Startup. Its save
// key is its bare type name. Every record type is part of the store-all
// through AUTOSAVE_RECORD (see AutoSave.h).

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/storage/SaveStore.h"
#include "game/core/AutoSave.h"
#include "game/core/TypeName.h"

namespace game {

template <class T>
class BaseData {
public:
    static T* Instance() {
        if (sInstance) return sInstance.get();
        if (!sResetRegistered) {
            sResetRegistered = true;
            engine::Statics::OnReset([] {
                sInstance.reset();
                sResetRegistered = false;
            });
        }
        const std::string& key = TypeName<T>();
        engine::SaveStore& store = engine::SaveStore::Current();
        try {
            // One batch for the load, the first store and Startup: a record whose
            // set-up fails leaves neither itself nor what it stored behind.
            engine::SaveStore::Batch batch(store);
            // Registered before loading, so Startup may read Instance again.
            sInstance.reset(new T());
            std::string reason;
            switch (store.LoadRecord(key, *sInstance, reason)) {
                case engine::SaveStore::Read::Loaded: {
                    // Values the game cannot use are set to sound ones, each
                    // named once, and the mended record is what is stored.
                    StoreMended(store, key, *sInstance);
                    break;
                }
                case engine::SaveStore::Read::Missing: store.Store(key, *sInstance); break;
                case engine::SaveStore::Read::Unreadable: {
                    // Kept for whoever can mend it; the game goes on from the defaults.
                    std::string aside = store.KeepAside(key);
                    engine::Log::Error(store.FileName() + ": key \"" + key + "\": " + reason +
                                       "; the stored text is kept under \"" + aside +
                                       "\" and the record starts from its defaults");
                    sInstance.reset(new T());
                    store.Store(key, *sInstance);
                    break;
                }
            }
            static_cast<BaseData<T>*>(sInstance.get())->Startup();
            batch.Commit();
        } catch (...) {
            // A store that cannot be read must not leave defaults in place that
            // a later store-all would write over the saved record.
            sInstance.reset();
            throw;
        }
        return sInstance.get();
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
