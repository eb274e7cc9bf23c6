/*
 * Shows how an encounter ended and reports it when the player leaves. Show reads the success flag
 * from its argument, sets text and picture by it, and sends the statistics; a success also starts
 * a delayed celebration. The flag stays in isSuccess until the click, when OnClick closes the
 * dialog and passes it on with CompleteEvent.
 */
#include "game/exploration/ResultEncounterContent.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/exploration/EncounterDlg.h"
#include "game/ui/Decorations.h"
#include "game/ui/Extension.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ResultEncounterContent);

void ResultEncounterContent::Awake() {
    BaseEncounterContent::Awake();
    engine::Transform* root = transform();
    tipText = engine::Ref<engine::Text>(Extension::CsGetComponent<engine::Text>(root, "TipText"));
    backSpriteSwap = engine::Ref<SpriteSwap>(Extension::CsGetComponent<SpriteSwap>(root, "Back"));
    colorBarEffect = engine::Ref<engine::Transform>(root->Find("ColorBar"));
    // The handler ignores which button was pressed, so every wired button ends the encounter in
    // the same way.
    WireButtons([this](engine::Button*) { OnClick(); });
}

void ResultEncounterContent::Show(const std::any& info) {
    BaseEncounterContent::Show(info);
    isSuccess = FlagOf(info);
    if (engine::Text* t = tipText.get()) t->SetText(isSuccess ? "获得奖励: 探索收益+30%" : "获得奖励：无");
    if (SpriteSwap* swap = backSpriteSwap.get()) swap->SetSprite(isSuccess ? "tu_zaoyu_shengli" : "tu_zaoyu_shibai");
    // Hidden on every show, since a page used again after a win would still have it switched on.
    // WaitShow turns it on for a success.
    if (engine::Transform* effect = colorBarEffect.get()) effect->gameObject()->SetActive(false);
    GameMgr* mgr = GameMgr::Instance();
    if (isSuccess) {
        StartCoroutine(WaitShow());
        mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy23);
        mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy36);
    } else {
        mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy20);
        mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy21);
    }
    // The suffix alone carries the outcome; the value is "1" in both cases.
    SendStarStatistic(isSuccess ? "_Battle_Complete" : "_Battle_Fail", "1");
}

engine::Routine ResultEncounterContent::WaitShow() {
    co_yield engine::WaitForSeconds(0.6f);
    SoundManager::Instance()->Play("Win");
    // The parts are fetched from their Refs only after the wait, so one destroyed in the meantime
    // is skipped.
    if (engine::Transform* effect = colorBarEffect.get()) effect->gameObject()->SetActive(true);
    if (SpriteSwap* swap = backSpriteSwap.get()) {
        engine::Transform* picture = swap->transform();
        // Appended tweens run one after the other: the picture grows to 1.18 in 0.3 s and returns
        // to 1 in 0.4 s, ending about 1.3 s after Show.
        engine::Tweens::NewSequence()
            .Append(engine::DOScale(picture, 1.18f, 0.3f))
            .Append(engine::DOScale(picture, 1.0f, 0.4f))
            .SetOwner(this);
    }
}

void ResultEncounterContent::OnClick() {
    // Hiding comes before the event, so a listener that opens another layer does so after this
    // dialog was told to close.
    UIManager::Instance()->HideLayer<EncounterDlg>();
    EventManager::Instance()->TriggerEvent(CompleteEvent, isSuccess);
    GameMgr::Instance()->DoGalaxyStatistics(isSuccess ? GalaxyStatisticsEnum::Galaxy24 : GalaxyStatisticsEnum::Galaxy22);
}

}  // namespace game
