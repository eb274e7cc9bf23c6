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
    engine::Ref<SoundButton> self(this);
    button->onClick().AddListener([self] {
        if (SoundButton* b = self.get()) SoundManager::Instance()->Play(b->sound);
    });
}

}  // namespace game
