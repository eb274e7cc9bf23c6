/*
 * Ties a button's clicks to SoundManager through a listener added in Awake.
 */
#include "game/core/SoundButton.h"

#include "engine/core/ClassRegistry.h"
#include "engine/ui/Selectable.h"
#include "game/core/SoundManager.h"

namespace game {

ENGINE_REGISTER_CLASS(SoundButton);

void SoundButton::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("sound", sound);
}

void SoundButton::Awake() {
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    // `sound` is read at each click, so a name changed after Awake is used.
    button->onClick().AddListener(this, [this] { SoundManager::Instance()->Play(sound); });
}

}  // namespace game
