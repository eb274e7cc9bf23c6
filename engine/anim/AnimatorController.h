#pragma once
// Animation controllers as data. A controller file (JSON) names its clips
// (length in seconds, loop flag, timed events), its parameters and, per
// layer, its states and the transitions between them:
//
//   {"clips": [{"name": "atk", "length": 0.8, "loop": false,
//               "events": [{"time": 0.4, "function": "OnAnimEvent", "parameter": "Atk"}],
//               "tracks": [{"path": "", "property": "active",
//                           "keys": [{"time": 0, "value": true}, {"time": 0.8, "value": false}]}]}],
//    "parameters": [{"name": "PlayInt", "type": "Int", "default": 3},
//                   {"name": "hit", "type": "Trigger"}],
//    "layers": [{"name": "Base Layer", "default": "stand",
//                "states": [{"name": "stand", "clip": "stand"},
//                           {"name": "atk", "clip": "atk", "speed": 1, "tag": "attack"}],
//                "transitions": [{"from": "Any", "to": "atk", "duration": 0.1,
//                                 "conditions": [{"parameter": "hit", "mode": "If"}]},
//                                {"from": "atk", "to": "stand", "exitTime": 1}]}]}
//
// A file with "states" (and "transitions", "default") at the top has one
// layer, "Base Layer". A state without "clip" plays the clip of its own name
// when there is one, else nothing for one second. Parameter types: Float,
// Int, Bool, Trigger; condition modes: If, IfNot, Greater, Less, Equals,
// NotEqual. Track properties: "active" (true or false), "localPosition" and
// "localScale" ([x, y, z]), "alpha" (a number). "exitTime" is a normalized time of the source state; a transition
// from "Any" does not restart the state it leads to unless "canTransitionToSelf".

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Fields.h"

namespace engine {

struct AnimationEvent {
    float time = 0;  // seconds into the clip
    std::string functionName;
    bool hasParameter = false;
    std::string stringParameter;  // numbers are passed as their text
};

// What a track of a clip changes on its object: whether it is active, its
// local position or scale, or its alpha (a canvas group's, else a UI
// graphic's colour, else the renderer's material colour).
enum class AnimatedProperty : uint8_t { Active, LocalPosition, LocalScale, Alpha };

struct AnimationKey {
    float time = 0;    // seconds into the clip
    glm::vec3 value{0.0f};  // active: x != 0; alpha: x
};

// Keys of one property of one object: "path" is relative to the animator's
// object ("" for the object itself). Active steps from key to key, the
// others go linearly between keys and hold the first and last key's values
// outside them.
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Active;
    std::vector<AnimationKey> keys;  // by time
    glm::vec3 Sample(float time) const;
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;  // by time
    std::vector<AnimationTrack> tracks;
};

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int32_t defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    int32_t parameter = -1;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorStateData {
    std::string name, fullName, tag;
    int32_t clip = -1;  // index into the clips; -1: none
    float speed = 1;
    int32_t speedParameter = -1;  // a Float parameter that multiplies the speed
    // The state's length in seconds and whether it loops (from its clip).
    float length = 1;
    bool loop = false;
};

struct AnimatorTransitionData {
    int32_t from = -1;  // state index; -1: any state
    int32_t to = -1;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;  // normalized time of the source
    float duration = 0;             // seconds
    float offset = 0;               // normalized start time in the destination
    bool canTransitionToSelf = false;
};

struct AnimatorLayerData {
    std::string name;
    int32_t defaultState = 0;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransitionData> transitions;  // "Any" ones first, then in file order
    int32_t FindState(const std::string& name) const;  // short or "Layer.state"; -1 when absent
};

class AnimatorController {
public:
    // Builds a controller from data; none when the data has errors, which
    // are appended to `errors`, each naming `source` and the key.
    static std::shared_ptr<const AnimatorController> Parse(const Json& data, const std::string& source,
                                                           std::vector<std::string>& errors);
    static std::shared_ptr<const AnimatorController> ParseText(const std::string& text, const std::string& source,
                                                               std::vector<std::string>& errors);

    // The controllers by name: registered ones, else the resource of that
    // path (a .json file in the built-in resources), loaded once. A missing
    // or bad one is logged once and stays missing.
    static std::shared_ptr<const AnimatorController> Find(const std::string& name);
    static void Register(const std::string& name, std::shared_ptr<const AnimatorController> controller);
    static void ClearLibrary();

    const std::string& name() const { return mName; }
    const std::vector<AnimationClip>& animationClips() const { return mClips; }
    const AnimationClip* FindClip(const std::string& name) const;
    const std::vector<AnimatorParameter>& parameters() const { return mParameters; }
    int32_t FindParameter(const std::string& name) const;
    const std::vector<AnimatorLayerData>& layers() const { return mLayers; }

private:
    std::string mName;
    std::vector<AnimationClip> mClips;
    std::vector<AnimatorParameter> mParameters;
    std::unordered_map<std::string, int32_t> mParameterIndex;
    std::vector<AnimatorLayerData> mLayers;
};

}  // namespace engine
