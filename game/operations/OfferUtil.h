#pragma once
// What the offers share: the controllers made on first use and kept under
// their own save keys, the reward flight into the wallet, and child lookups
// of their dialogs.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/storage/SaveStore.h"
#include "game/core/AutoSave.h"
#include "game/core/DateTime.h"
#include "game/core/Callback.h"
#include "game/core/ResEnum.h"

namespace engine {
class Button;
class Text;
class Image;
}  // namespace engine

namespace game {

// A plain controller made on first use; its record `mData` lives under
// `T::Local_Key`, loaded once (T::LoadData) and stored after every change.
template <class T, class Data>
class OfferControl {
public:
    static T* Instance() {
        auto& slot = Slot();
        if (slot) return slot.get();
        slot.reset(new T());
        engine::Statics::OnReset([] { Slot().reset(); });
        slot->LoadData();
        slot->IsInit = true;
        return slot.get();
    }

    // The controller when it was made, else null; never makes one.
    static T* Existing() { return Slot().get(); }

    Data mData;
    bool IsInit = false;
    // Days are judged by the network-corrected clock.
    bool isNetTime = true;

    DateTime CurretTime() const { return OfferNow(isNetTime); }
    static bool IsSameDay(const DateTime& a, const DateTime& b) {
        return a.Year() == b.Year() && a.Month() == b.Month() && a.Day() == b.Day();
    }
    void SaveData() { engine::SaveStore::Current().Store(T::Local_Key, mData); }

protected:
    // Reads the stored record; false when there is none.
    bool LoadStored() {
        engine::SaveStore& store = engine::SaveStore::Current();
        if (!store.HasKey(T::Local_Key)) return false;
        LoadStoredRecord(store, T::Local_Key, mData);
        return true;
    }

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> instance;
        return instance;
    }
    static DateTime OfferNow(bool isNetTime);
};

DateTime OfferClockNow(bool isNetTime);

template <class T, class Data>
DateTime OfferControl<T, Data>::OfferNow(bool isNetTime) {
    return OfferClockNow(isNetTime);
}

// Credits `count` of a wallet resource now and flies it from the UI element
// `from` to its icon in the top bar, in `pieces` icons at most, as a show.
void OfferFly(ResEnum type, engine::Transform* from, int32_t count, int32_t pieces, bool isCanExceed);

// Child lookups of the offer dialogs; null when the path is missing.
engine::Transform* OfferChild(engine::Transform* root, const std::string& path);
template <class C>
C* OfferPart(engine::Transform* root, const std::string& path) {
    engine::Transform* t = OfferChild(root, path);
    return t ? t->gameObject()->GetComponent<C>() : nullptr;
}
void OfferShow(engine::Transform* t, bool on);
void OfferSetText(engine::Transform* root, const std::string& path, const std::string& text);
// Binds a press of the button at `path` (sound left to the action).
void OfferBind(engine::Transform* root, const std::string& path, engine::Behaviour* owner, Action action);
void OfferBind(engine::Button* button, engine::Behaviour* owner, Action action);
// "{0}" (and "{1}") replaced in a format text.
std::string OfferFormat(std::string format, const std::string& a, const std::string& b = "");
// The notice dialog with that text.
void OfferNotice(const std::string& text);
// The open animation with "ShowWindow" and the close animation, as the offer
// dialogs play them; the lengths they report.
float OfferOpenAni(engine::Transform* dlg, float length);
float OfferCloseAni(engine::Transform* dlg, float length);

}  // namespace game
