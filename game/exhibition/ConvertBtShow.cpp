/*
 * Keeps a button hidden below a technology level until an event turns it on.
 */
#include "game/exhibition/ConvertBtShow.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "game/core/EventManager.h"
#include "game/core/UserData.h"

namespace game {

ENGINE_REGISTER_CLASS(ConvertBtShow);

// The subscription outlives the hiding, so the event can still reach ShowBtn. On later enables the
// early return skips the level test, which would hide it again.
void ConvertBtShow::OnEnable() {
    if (mSubscribed) return;
    mSubscribed = true;
    gameObject()->SetActive(UserData::Instance()->technologyLevel > 4);
    EventManager::Instance()->AddEvent(Local_key, this, &ConvertBtShow::ShowBtn, EventOrderEnum::First);
}

void ConvertBtShow::ShowBtn() { gameObject()->SetActive(true); }

void ConvertBtShow::OnDestroy() {
    if (mSubscribed && EventManager::HasInstance())
        EventManager::Instance()->DelEvent(Local_key, this, &ConvertBtShow::ShowBtn);
}

}  // namespace game
