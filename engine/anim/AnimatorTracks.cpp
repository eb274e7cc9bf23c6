// Clip tracks: what an animator's playing states set on their objects.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/mesh/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// Looks for a CanvasGroup first, then a Graphic, then a Renderer, and stops at the first one
// found. An object with both a group and a graphic therefore has its alpha set on the group alone.
void SetAlpha(GameObject* go, float a) {
    if (auto* group = go->GetComponent<CanvasGroup>()) {
        group->SetAlpha(a);
    } else if (auto* g = go->GetComponent<Graphic>()) {
        g->SetAlpha(a);
    } else if (auto* r = go->GetComponent<Renderer>()) {
        // A renderer without a shared material is left as it is, since the lines below dereference
        // the material.
        if (!r->sharedMaterial()) return;
        const auto& m = r->material();
        Color c = m->color();
        c.a = a;
        m->SetColor(c);
    }
}

}  // namespace

// Returns true when there was nothing to play or the whole clip was applied. False means the pass
// broke off because this animator was destroyed, given another controller or switched off, so the
// caller must not count on its state.
bool Animator::ApplyTracks(int32_t layer, const Playing& p) {
    if (!mController || p.state < 0) return true;
    auto controller = mController;
    const AnimatorStateData& s = controller->layers()[layer].states[p.state];
    if (s.clip < 0) return true;
    const AnimationClip& clip = controller->animationClips()[s.clip];
    if (clip.tracks.empty()) return true;
    // The clip's own time: a loop wraps, a clip that does not loop holds its end.
    float t = p.time;
    // With a length of 2, a time of 5 samples at 1 in a loop and at 2 otherwise. A clip without a
    // positive length is sampled at the raw time.
    if (clip.length > 0) t = clip.loop ? std::fmod(t, clip.length) : std::min(t, clip.length);
    Ref<Animator> self(this);
    // Poses first, switches last: an object that goes off keeps its end pose.
    std::vector<const AnimationTrack*> order;
    for (const AnimationTrack& track : clip.tracks)
        if (track.property != AnimatedProperty::Active) order.push_back(&track);
    for (const AnimationTrack& track : clip.tracks)
        if (track.property == AnimatedProperty::Active) order.push_back(&track);
    for (const AnimationTrack* tp : order) {
        const AnimationTrack& track = *tp;
        Transform* target = track.path.empty() ? transform() : transform()->Find(track.path);
        if (!target) continue;
        const glm::vec3 v = track.Sample(t);
        switch (track.property) {
            case AnimatedProperty::Active: {
                const bool on = v.x != 0;
                // Sets the switch only on a change, so a clip that holds a value does not repeat
                // the call each frame.
                if (target->gameObject()->activeSelf() != on) target->gameObject()->SetActive(on);
                break;
            }
            case AnimatedProperty::LocalPosition: target->SetLocalPosition(v); break;
            case AnimatedProperty::LocalScale: target->SetLocalScale(v); break;
            case AnimatedProperty::Alpha: SetAlpha(target->gameObject(), v.x); break;
        }
        // Setting a track can reach code that ends this animator or swaps its controller. The test
        // stands before the next track is read, and self is checked first because the other two
        // read members.
        if (!self || mController != controller || !isActiveAndEnabled()) return false;
    }
    return true;
}

}  // namespace engine
