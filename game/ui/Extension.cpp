/*
 * Binds a toggle's changes to a callback with a fixed index, and passes the toggle on through a
 * Ref instead of the raw pointer taken at binding.
 */
#include "game/ui/Extension.h"

namespace game {

void Extension::CsToggleAddListener(engine::Toggle* tog, std::function<void(bool, int32_t, engine::Toggle*)> active,
                                    int32_t index, bool isSound) {
    if (!tog) return;
    engine::Ref<engine::Toggle> ref(tog);
    tog->onValueChanged().AddListener([active = std::move(active), index, isSound, ref](bool isOn) {
        if (isSound) SoundManager::Instance()->Play("Button");
        if (active) active(isOn, index, ref.get());
    });
}

}  // namespace game
