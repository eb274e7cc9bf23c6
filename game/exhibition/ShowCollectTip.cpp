#include "game/exhibition/ShowCollectTip.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/core/CoroutineManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ShowCollectTip);

void ShowCollectTip::Refresh() {
    TipSort();
    gameObject()->SetActive(true);
    Play("tip_in");
    if (gameObject()->activeInHierarchy()) CoroutineManager::Instance()->ExecuteOnce(PlayStand());
    if (engine::Text* text = decText.get()) text->SetText("收取金币");
}

}  // namespace game
