/*
 * Lets animation events reach the effect objects by method name. Each registered method passes its
 * effect's index to Show, which activates the object and, for JingBao and XinXi alone, also plays
 * its clip once from code.
 */
#include "game/guide/Story0AniEvent.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"

namespace game {

ENGINE_REGISTER(Story0AniEvent) {
    r.Method("PlayAudio_FeiChuan", &Story0AniEvent::PlayAudio_FeiChuan);
    r.Method("PlayAudio_JingBao", &Story0AniEvent::PlayAudio_JingBao);
    r.Method("PlayAudio_XinXi", &Story0AniEvent::PlayAudio_XinXi);
    r.Method("PlayAudio_BianSu", &Story0AniEvent::PlayAudio_BianSu);
    r.Method("PlayAudio_JiaSu", &Story0AniEvent::PlayAudio_JiaSu);
    r.Method("PlayAudio_PengZhuang", &Story0AniEvent::PlayAudio_PengZhuang);
    r.Method("PlayAudio_Peng", &Story0AniEvent::PlayAudio_Peng);
    r.Method("PlayAudio_YunDao", &Story0AniEvent::PlayAudio_YunDao);
    r.Method("PlayAudio_HuoYan", &Story0AniEvent::PlayAudio_HuoYan);
    r.Method("PlayAudio_JiangYa", &Story0AniEvent::PlayAudio_JiangYa);
    r.Method("PlayAudio_ShanGuang", &Story0AniEvent::PlayAudio_ShanGuang);
}

void Story0AniEvent::Show(Effect effect, bool playClip) {
    engine::GameObject* go = effects[effect].get();
    // An effect left unset in the template is skipped, so its event does nothing.
    if (!go) return;
    go->SetActive(true);
    if (!playClip) return;
    if (auto* source = go->GetComponent<engine::AudioSource>()) source->PlayOneShot(source->clip());
}

void Story0AniEvent::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    // The names are the template's field keys and are paired with the effects by index, so kNames
    // and the Effect enum must keep the same order.
    for (size_t i = 0; i < Count; ++i) v(kNames[i], effects[i]);
}

}  // namespace game
