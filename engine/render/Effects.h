#pragma once
// Two effect components that the camera code switches: the post-process
// stage of a camera (only its blur is used) and the outline highlight of an
// object. Their settings are state for now; a later renderer draws them.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

// On a camera's object. Stored: "blur".
class PostProcessStage : public Behaviour {
public:
    bool blur = false;
    void SetBlur(bool on) { blur = on; }
    void VisitFields(Visitor& v) override;
};

enum class HighlightQuality : uint8_t { Fastest, High, Highest };

// On an outlined object. Stored under the names of the members.
class HighlightEffect : public Behaviour {
public:
    bool highlighted = false;
    float outlineWidth = 0.45f;
    HighlightQuality outlineQuality = HighlightQuality::High;
    Color outlineColor = Color::black();
    float glow = 0;
    float innerGlow = 0;
    float overlay = 0;

    void SetHighlighted(bool on) { highlighted = on; }
    void VisitFields(Visitor& v) override;
};

}  // namespace engine
