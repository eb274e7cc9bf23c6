#pragma once
// The record types that the store-all writes, in its fixed order. Each record
// type registers itself once in its .cpp:
//
//   AUTOSAVE_RECORD(UserData);
//
// Records() lists the registered types in the store-all's order.

#include <functional>
#include <string>
#include <vector>

namespace game {

class AutoSave {
public:
    struct Entry {
        std::string name;
        // Loads, or creates and stores, the record (BaseData<T>::Instance).
        std::function<void()> getInstance;
        // Stores the record (SaveData on the instance).
        std::function<void()> save;
    };

    // The store-all's order of the record type names.
    static const std::vector<std::string>& Order();
    // The registered types: those of Order() in that order, then any other
    // registered type in registration order.
    static std::vector<const Entry*> Records();
    // Names of Order() that no type has registered.
    static std::vector<std::string> Missing();

    static void Register(Entry entry);
};

template <class T>
struct AutoSaveRegistrar {
    AutoSaveRegistrar() {
        AutoSave::Register({T::Key(), [] { T::Instance(); }, [] { T::Instance()->SaveData(); }});
    }
};

}  // namespace game

#define AUTOSAVE_CONCAT_(a, b) a##b
#define AUTOSAVE_CONCAT(a, b) AUTOSAVE_CONCAT_(a, b)
#define AUTOSAVE_RECORD(T) \
    static ::game::AutoSaveRegistrar<T> AUTOSAVE_CONCAT(sAutoSaveRegistrar_, __COUNTER__)
