/*
 * Gives an object a green outline and removes it when a timer ends. AddOutLine finds or adds the
 * effect, then restarts the object's running timer or starts a new one, whose completion destroys
 * the effect and erases the entry.
 */
#include "game/ui/OutLineMgr.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Effects.h"

namespace game {

void OutLineMgr::SetHighlightEffect(engine::HighlightEffect* highlightEffect) {
    highlightEffect->SetHighlighted(true);
    highlightEffect->outlineWidth = 0.2f;
    highlightEffect->outlineQuality = engine::HighlightQuality::Highest;
    highlightEffect->outlineColor = engine::Color(0, 1, 0, 1);
    highlightEffect->glow = 0;
    highlightEffect->innerGlow = 0;
    highlightEffect->overlay = 0;
}

void OutLineMgr::AddOutLine(engine::Transform* target) {
    if (!target) return;
    auto* effect = target->gameObject()->GetComponent<engine::HighlightEffect>();
    if (!effect) {
        effect = target->gameObject()->AddComponent<engine::HighlightEffect>();
        // Only a newly added effect is styled; one already on the object keeps its settings.
        SetHighlightEffect(effect);
    }
    const int32_t id = target->GetInstanceID();
    auto it = disappearTweenDict.find(id);
    // An entry counts only while its target lives and its timer runs; otherwise a new timer
    // overwrites it below.
    if (it != disappearTweenDict.end() && it->second.target && it->second.timer.IsActive()) {
        it->second.timer.Restart();
        return;
    }
    engine::Ref<engine::HighlightEffect> outline(effect);
    engine::Tweener timer = engine::Tweens::Timer(disappearTime).SetUpdate(true).OnComplete([this, id, outline] {
        if (engine::HighlightEffect* e = outline.get()) engine::Object::Destroy(e);
        disappearTweenDict.erase(id);
    });
    disappearTweenDict[id] = Entry{engine::Ref<engine::Transform>(target), timer};
}

}  // namespace game
