#pragma once
// The story's cutscene model: its animation's events switch the effect
// objects on, one method each; nothing switches them off again.

#include <array>
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class Story0AniEvent : public engine::Behaviour {
public:
    // In declared order; set in the cutscene's template.
    enum Effect : size_t { FeiChuan, JingBao, XinXi, BianSu, JiaSu, PengZhuang, Peng, YunDao, HuoYan, JiangYa, ShanGuang, Count };
    static constexpr const char* kNames[Count] = {"FeiChuan", "JingBao", "XinXi", "BianSu", "JiaSu", "PengZhuang",
                                                  "Peng", "YunDao", "HuoYan", "JiangYa", "ShanGuang"};
    std::array<engine::Ref<engine::GameObject>, Count> effects;

    void PlayAudio_FeiChuan() { Show(FeiChuan); }
    void PlayAudio_JingBao() { Show(JingBao, true); }
    void PlayAudio_XinXi() { Show(XinXi, true); }
    void PlayAudio_BianSu() { Show(BianSu); }
    void PlayAudio_JiaSu() { Show(JiaSu); }
    void PlayAudio_PengZhuang() { Show(PengZhuang); }
    void PlayAudio_Peng() { Show(Peng); }
    void PlayAudio_YunDao() { Show(YunDao); }
    void PlayAudio_HuoYan() { Show(HuoYan); }
    void PlayAudio_JiangYa() { Show(JiangYa); }
    void PlayAudio_ShanGuang() { Show(ShanGuang); }

    void VisitFields(engine::Visitor& v) override;

private:
    // Activates the effect; with `playClip` its audio source plays its clip once.
    void Show(Effect effect, bool playClip = false);
};

}  // namespace game
