/*
 * Turns a JSON description of animation clips, parameters and layered state graphs into a
 * controller that callers get as const, and keeps a process-wide cache of such controllers by
 * name. Parsing runs in dependency order: clips, then parameters, then the states and transitions
 * of the layers, because later parts refer to earlier ones by name and those names are resolved to
 * vector indices on the spot. Problems are gathered through one Reader instead of stopping at the
 * first, and a single one makes the whole result null, so half-resolved data never leaves Parse.
 * Lookup by name goes through a mutex-guarded map, loading and parsing the resource on a miss.
 * Sampling a track relies on the key order that parsing sets up.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Typed access to JSON members that reports problems into the caller's error list, which it holds
// by reference and which must outlive it. Getters return an empty result both for an absent member
// and for one of the wrong type, so callers can put in a default and carry on; the recorded error
// is what fails the parse in the end.
class Reader {
public:
    Reader(std::string source, std::vector<std::string>& errors) : mSource(std::move(source)), mErrors(errors) {}
    void Error(const std::string& key, const std::string& message) {
        mErrors.push_back(mSource + ": " + key + ": " + message);
    }
    // Compares with the list size at construction, so errors that the caller had already collected
    // from other sources don't fail this parse.
    bool Failed() const { return mErrors.size() > mStart; }

    // Optional typed members; a wrong type is an error.
    std::optional<std::string> Text(const Json& o, const char* member, const std::string& key, bool required) {
        // An explicit null counts as absent, here and in the other getters: it is an error only
        // where the member is required.
        auto it = o.find(member);
        if (it == o.end() || it->is_null()) {
            if (required) Error(key + "." + member, "missing");
            return std::nullopt;
        }
        if (!it->is_string()) {
            Error(key + "." + member, "expected a text");
            return std::nullopt;
        }
        return it->get<std::string>();
    }
    std::optional<double> Number(const Json& o, const char* member, const std::string& key, bool required) {
        auto it = o.find(member);
        if (it == o.end() || it->is_null()) {
            if (required) Error(key + "." + member, "missing");
            return std::nullopt;
        }
        // Booleans are taken as 1 and 0, which lets a Bool parameter write "default": true and a
        // threshold be true or false.
        if (it->is_boolean()) return it->get<bool>() ? 1.0 : 0.0;
        if (!it->is_number()) {
            Error(key + "." + member, "expected a number");
            return std::nullopt;
        }
        return it->get<double>();
    }
    std::optional<bool> Flag(const Json& o, const char* member, const std::string& key) {
        auto it = o.find(member);
        if (it == o.end() || it->is_null()) return std::nullopt;
        if (!it->is_boolean()) {
            Error(key + "." + member, "expected true or false");
            return std::nullopt;
        }
        return it->get<bool>();
    }
    // The pointer refers into the document passed in, so it is valid only as long as that document
    // lives unchanged. Null means absent or not a list, and an empty list comes back as a non-null
    // pointer.
    const Json* Array(const Json& o, const char* member, const std::string& key) {
        auto it = o.find(member);
        if (it == o.end() || it->is_null()) return nullptr;
        if (!it->is_array()) {
            // At the top level the key is empty; leaving out the dot gives "clips" instead of
            // ".clips".
            Error(key.empty() ? member : key + "." + member, "expected a list");
            return nullptr;
        }
        return &*it;
    }

private:
    std::string mSource;
    std::vector<std::string>& mErrors;
    // Must stay declared after mErrors: members are initialized in declaration order and this one
    // reads the reference.
    size_t mStart = mErrors.size();
};

// Exact, case-sensitive match. An unknown word gives no value and no error here; the caller
// reports it, since it knows the key.
std::optional<AnimatorParameterType> ParseParamType(const std::string& s) {
    if (s == "Float") return AnimatorParameterType::Float;
    if (s == "Int") return AnimatorParameterType::Int;
    if (s == "Bool") return AnimatorParameterType::Bool;
    if (s == "Trigger") return AnimatorParameterType::Trigger;
    return std::nullopt;
}

std::optional<AnimatorConditionMode> ParseMode(const std::string& s) {
    if (s == "If") return AnimatorConditionMode::If;
    if (s == "IfNot") return AnimatorConditionMode::IfNot;
    if (s == "Greater") return AnimatorConditionMode::Greater;
    if (s == "Less") return AnimatorConditionMode::Less;
    if (s == "Equals") return AnimatorConditionMode::Equals;
    if (s == "NotEqual") return AnimatorConditionMode::NotEqual;
    return std::nullopt;
}

// Builds one step of the path shown in errors. Joined with dots, the steps read like
// "clips[0].tracks[1].keys[2].time".
std::string Key(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

// A key's value by its property: a flag, a number or [x, y, z].
bool ReadKeyValue(const Json& j, AnimatedProperty p, glm::vec3& out) {
    switch (p) {
        // Active takes a boolean or a number and stores exactly 1 or 0 in x, so 5 becomes 1.
        case AnimatedProperty::Active:
            if (j.is_boolean()) out.x = j.get<bool>() ? 1.0f : 0.0f;
            else if (j.is_number()) out.x = j.get<double>() != 0 ? 1.0f : 0.0f;
            else return false;
            return true;
        case AnimatedProperty::Alpha:
            if (!j.is_number()) return false;
            out.x = j.get<float>();
            return true;
        // Position and scale need exactly three numbers. On a bad element, out may already hold
        // the ones before it; the caller then records an error, which discards the controller.
        default:
            if (!j.is_array() || j.size() != 3) return false;
            for (size_t i = 0; i < 3; ++i) {
                if (!j[i].is_number()) return false;
                out[static_cast<int>(i)] = j[i].get<float>();
            }
            return true;
    }
}

// Appends the tracks to the clip. The clip's length must already be set, because key times are
// checked against it.
void ReadTracks(Reader& r, const Json& tracks, const std::string& clipKey, AnimationClip& clip) {
    // The order must match AnimatedProperty, since the index found here is cast straight to that
    // enum. kShapes runs parallel to it and supplies the wording of the value error.
    static const char* kProps[] = {"active", "localPosition", "localScale", "alpha"};
    static const char* kShapes[] = {"true or false", "[x, y, z]", "[x, y, z]", "a number"};
    for (size_t i = 0; i < tracks.size(); ++i) {
        const Json& tj = tracks[i];
        std::string key = clipKey + "." + Key("tracks", i);
        if (!tj.is_object()) {
            r.Error(key, "expected an object");
            continue;
        }
        AnimationTrack track;
        track.path = r.Text(tj, "path", key, false).value_or("");
        std::string prop = r.Text(tj, "property", key, true).value_or("");
        int found = -1;
        for (int k = 0; k < 4; ++k)
            if (prop == kProps[k]) found = k;
        if (found < 0) {
            if (!prop.empty())
                r.Error(key + ".property", "unknown \"" + prop + "\" (active, localPosition, localScale or alpha)");
            continue;
        }
        track.property = static_cast<AnimatedProperty>(found);
        const Json* keys = r.Array(tj, "keys", key);
        if (!keys || keys->empty()) {
            r.Error(key + ".keys", "at least one key");
            continue;
        }
        for (size_t k = 0; k < keys->size(); ++k) {
            const Json& kj = (*keys)[k];
            std::string kkey = key + "." + Key("keys", k);
            if (!kj.is_object()) {
                r.Error(kkey, "expected an object");
                continue;
            }
            AnimationKey ak;
            ak.time = static_cast<float>(r.Number(kj, "time", kkey, true).value_or(0));
            // The small tolerance accepts a key written at the clip's very end in spite of float
            // rounding. For a clip of 0.8 s, 0.80005 passes and 0.81 is an error.
            if (ak.time < 0 || ak.time > clip.length + 1e-4f)
                r.Error(kkey + ".time", "outside the clip (0 to " + std::to_string(clip.length) + " s)");
            auto v = kj.find("value");
            if (v == kj.end() || !ReadKeyValue(*v, track.property, ak.value))
                r.Error(kkey + ".value", std::string("expected ") + kShapes[found]);
            track.keys.push_back(ak);
        }
        // Sample walks the keys in time order, while the file may list them in another. The stable
        // sort keeps file order among equal times, so of two keys at 0.5 the one written later is
        // the one that takes effect from 0.5 on.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
        clip.tracks.push_back(std::move(track));
    }
}

// The cache behind Find. A null entry is meaningful: it marks a name that is known to have no
// usable controller, unlike a name that isn't in the map.
struct Library {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const AnimatorController>> byName;
};
// A function-local static is built on first use, and the language makes that thread-safe, so the
// library also works when called during the start-up of other static objects.
Library& Lib() {
    static Library l;
    return l;
}

}  // namespace

// Finds the key in force at the time, then either returns its value or blends toward the next one.
// With keys 0 at 0 s and 10 at 1 s, time 0.25 gives 2.5. A track without keys gives zero.
glm::vec3 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return glm::vec3(0.0f);
    // Lets a time that falls just short of a key through rounding count as having reached it, so
    // an Active switch isn't missed by a hair.
    constexpr float kKeyEps = 1e-4f;
    // The last key at or before the time (the first key before it starts).
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= time + kKeyEps) ++i;
    // Four situations end here with the plain key value: stepping properties, times past the last
    // key, times before the first, and times that the tolerance moved on to a key slightly ahead.
    // Without the last test, that fourth case would extrapolate backwards from the key.
    if (property == AnimatedProperty::Active || i + 1 == keys.size() || time <= keys[i].time) return keys[i].value;
    const AnimationKey& a = keys[i];
    const AnimationKey& b = keys[i + 1];
    const float span = b.time - a.time;
    return span > 0 ? a.value + (b.value - a.value) * ((time - a.time) / span) : b.value;
}

// Linear search, first match wins, and the result is a position in states. Parse also calls it
// while the layer is still being filled, when it sees only the states added so far.
int32_t AnimatorLayerData::FindState(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n || states[i].fullName == n) return static_cast<int32_t>(i);
    return -1;
}

// The pointer refers into mClips, so it is valid only while the controller is alive; keep the
// shared pointer for as long as the clip is used.
const AnimationClip* AnimatorController::FindClip(const std::string& n) const {
    for (const auto& c : mClips)
        if (c.name == n) return &c;
    return nullptr;
}

// Returns the position in the parameters, or -1 when there is none, so check the result before
// indexing.
int32_t AnimatorController::FindParameter(const std::string& n) const {
    auto it = mParameterIndex.find(n);
    return it == mParameterIndex.end() ? -1 : it->second;
}

std::shared_ptr<const AnimatorController> AnimatorController::ParseText(const std::string& text,
                                                                        const std::string& source,
                                                                        std::vector<std::string>& errors) {
    Json data;
    try {
        // The JSON library throws on malformed text. Catching it here turns that into an ordinary
        // entry in errors and a null result, the same way Parse reports bad data.
        data = Json::parse(text);
    } catch (const std::exception& e) {
        errors.push_back(source + ": not valid JSON: " + e.what());
        return nullptr;
    }
    return Parse(data, source, errors);
}

// Bad entries are recorded and then skipped or given a default, so that one run reports as many
// problems as it can. Placeholder values such as index -1 can therefore exist during parsing, but
// the check at the end keeps them from the caller.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const Json& data, const std::string& source,
                                                                    std::vector<std::string>& errors) {
    Reader r(source, errors);
    if (!data.is_object()) {
        r.Error("(top)", "expected an object");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    // A controller without a name takes its source as name; through Find, that is the lookup name.
    c->mName = r.Text(data, "name", "(top)", false).value_or(source);

    if (const Json* clips = r.Array(data, "clips", "")) {
        for (size_t i = 0; i < clips->size(); ++i) {
            const Json& cj = (*clips)[i];
            std::string key = Key("clips", i);
            if (!cj.is_object()) {
                r.Error(key, "expected an object");
                continue;
            }
            AnimationClip clip;
            clip.name = r.Text(cj, "name", key, true).value_or("");
            clip.length = static_cast<float>(r.Number(cj, "length", key, true).value_or(0));
            clip.loop = r.Flag(cj, "loop", key).value_or(false);
            if (clip.length < 0) r.Error(key + ".length", "must not be negative");
            // Checked before the clip is added, otherwise it would find itself. Names have to be
            // unique because states refer to clips by name.
            if (c->FindClip(clip.name)) r.Error(key + ".name", "a second clip named \"" + clip.name + "\"");
            if (const Json* events = r.Array(cj, "events", key)) {
                for (size_t k = 0; k < events->size(); ++k) {
                    const Json& ej = (*events)[k];
                    std::string ekey = key + "." + Key("events", k);
                    if (!ej.is_object()) {
                        r.Error(ekey, "expected an object");
                        continue;
                    }
                    AnimationEvent ev;
                    ev.time = static_cast<float>(r.Number(ej, "time", ekey, true).value_or(0));
                    ev.functionName = r.Text(ej, "function", ekey, true).value_or("");
                    // A string is kept as it is and other values become their JSON text: 3 turns
                    // into "3" and true into "true". An explicit null leaves hasParameter false,
                    // as if it weren't written.
                    if (auto p = ej.find("parameter"); p != ej.end() && !p->is_null()) {
                        ev.hasParameter = true;
                        ev.stringParameter = p->is_string() ? p->get<std::string>() : p->dump();
                    }
                    if (ev.time < 0 || ev.time > clip.length + 1e-4f)
                        r.Error(ekey + ".time", "outside the clip (0 to " + std::to_string(clip.length) + " s)");
                    // A missing function was already reported by Text; the contains test limits
                    // this message to one that is present.
                    if (ev.functionName.empty() && ej.contains("function")) r.Error(ekey + ".function", "empty");
                    clip.events.push_back(std::move(ev));
                }
                // Puts events in time order, with those at the same time staying in file order.
                std::stable_sort(clip.events.begin(), clip.events.end(),
                                 [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
            }
            if (const Json* tracks = r.Array(cj, "tracks", key)) ReadTracks(r, *tracks, key, clip);
            c->mClips.push_back(std::move(clip));
        }
    }

    if (const Json* params = r.Array(data, "parameters", "")) {
        for (size_t i = 0; i < params->size(); ++i) {
            const Json& pj = (*params)[i];
            std::string key = Key("parameters", i);
            if (!pj.is_object()) {
                r.Error(key, "expected an object");
                continue;
            }
            AnimatorParameter p;
            p.name = r.Text(pj, "name", key, true).value_or("");
            std::string type = r.Text(pj, "type", key, true).value_or("Float");
            auto t = ParseParamType(type);
            if (!t) r.Error(key + ".type", "unknown type \"" + type + "\" (Float, Int, Bool or Trigger)");
            p.type = t.value_or(AnimatorParameterType::Float);
            // One number fills all three defaults, whatever the declared type. A default of 2.7
            // gives 2.7 as float, 2 as int (the fraction is cut off) and true as bool.
            double def = r.Number(pj, "default", key, false).value_or(0);
            p.defaultFloat = static_cast<float>(def);
            p.defaultInt = static_cast<int32_t>(def);
            p.defaultBool = def != 0;
            if (c->mParameterIndex.count(p.name)) r.Error(key + ".name", "a second parameter named \"" + p.name + "\"");
            // The size before the append is the index the parameter is about to get. The name is
            // copied into the index first, because the next line moves the parameter away.
            c->mParameterIndex[p.name] = static_cast<int32_t>(c->mParameters.size());
            c->mParameters.push_back(std::move(p));
        }
    }

    // The layers, or one layer written at the top.
    std::vector<std::pair<const Json*, std::string>> layerData;
    // A "layers" list takes precedence, and top-level states are then ignored. An empty list
    // doesn't fall back to them and ends in the error below. The pointers collected here refer
    // into data, which outlives the loop over them.
    if (const Json* layers = r.Array(data, "layers", "")) {
        for (size_t i = 0; i < layers->size(); ++i) layerData.push_back({&(*layers)[i], Key("layers", i)});
    } else if (data.contains("states")) {
        layerData.push_back({&data, "(top)"});
    }
    if (layerData.empty()) r.Error("layers", "no layer and no states");

    for (size_t li = 0; li < layerData.size(); ++li) {
        const Json& lj = *layerData[li].first;
        const std::string& key = layerData[li].second;
        if (!lj.is_object()) {
            r.Error(key, "expected an object");
            continue;
        }
        AnimatorLayerData layer;
        // The name matters beyond display, since it becomes the prefix of the states' full names.
        // Unnamed layers count from zero: the first is "Base Layer", the second "Layer 1".
        layer.name = r.Text(lj, "name", key, false).value_or(li == 0 ? "Base Layer" : "Layer " + std::to_string(li));
        const Json* states = r.Array(lj, "states", key);
        if (!states || states->empty()) r.Error(key + ".states", "a layer needs at least one state");
        if (states) {
            for (size_t i = 0; i < states->size(); ++i) {
                const Json& sj = (*states)[i];
                std::string skey = key + "." + Key("states", i);
                if (!sj.is_object()) {
                    r.Error(skey, "expected an object");
                    continue;
                }
                AnimatorStateData s;
                s.name = r.Text(sj, "name", skey, true).value_or("");
                s.fullName = layer.name + "." + s.name;
                s.tag = r.Text(sj, "tag", skey, false).value_or("");
                s.speed = static_cast<float>(r.Number(sj, "speed", skey, false).value_or(1));
                std::string clipName;
                // A clip that is named must exist, while falling back to a clip with the state's
                // own name is silent when there is none. In that case s.clip stays -1 and the
                // state keeps its default length of 1 second without looping.
                if (auto cn = r.Text(sj, "clip", skey, false)) {
                    clipName = *cn;
                    if (!c->FindClip(clipName)) r.Error(skey + ".clip", "no clip named \"" + clipName + "\"");
                } else if (c->FindClip(s.name)) {
                    clipName = s.name;
                }
                for (size_t k = 0; k < c->mClips.size(); ++k)
                    if (!clipName.empty() && c->mClips[k].name == clipName) s.clip = static_cast<int32_t>(k);
                // Length and loop are copied into the state, so later changes to how clips are
                // stored must keep the two in step.
                if (s.clip >= 0) {
                    s.length = c->mClips[s.clip].length;
                    s.loop = c->mClips[s.clip].loop;
                }
                if (auto sp = r.Text(sj, "speedParameter", skey, false)) {
                    s.speedParameter = c->FindParameter(*sp);
                    // The sign test has to come first; it keeps -1 from being used as an index.
                    if (s.speedParameter < 0 || c->mParameters[s.speedParameter].type != AnimatorParameterType::Float)
                        r.Error(skey + ".speedParameter", "no Float parameter named \"" + *sp + "\"");
                }
                // Has to run before the push for the same reason as with clips. Transitions name
                // their states, so two with one name would be ambiguous.
                if (layer.FindState(s.name) >= 0) r.Error(skey + ".name", "a second state named \"" + s.name + "\"");
                layer.states.push_back(std::move(s));
            }
        }
        // Resolved after the states are read, since it needs their indices. Without "default",
        // index 0 stands and the layer starts in its first listed state.
        if (auto def = r.Text(lj, "default", key, false)) {
            layer.defaultState = layer.FindState(*def);
            if (layer.defaultState < 0) {
                r.Error(key + ".default", "no state named \"" + *def + "\"");
                layer.defaultState = 0;
            }
        }

        // Collected in two lists so that the transitions from any state end up ahead of the
        // others, each group in file order. Written as A to B, Any to C, B to A, the layer's list
        // becomes Any to C, A to B, B to A.
        std::vector<AnimatorTransitionData> anyFirst, fromStates;
        if (const Json* transitions = r.Array(lj, "transitions", key)) {
            for (size_t i = 0; i < transitions->size(); ++i) {
                const Json& tj = (*transitions)[i];
                std::string tkey = key + "." + Key("transitions", i);
                if (!tj.is_object()) {
                    r.Error(tkey, "expected an object");
                    continue;
                }
                AnimatorTransitionData t;
                std::string from = r.Text(tj, "from", tkey, true).value_or("Any");
                std::string to = r.Text(tj, "to", tkey, true).value_or("");
                // "Any" leaves from at -1, the mark for any state. The word is tested before the
                // states are searched, so a state that is itself called Any can be a source only
                // by its full name, such as "Base Layer.Any".
                if (from != "Any") {
                    t.from = layer.FindState(from);
                    if (t.from < 0) r.Error(tkey + ".from", "no state named \"" + from + "\"");
                }
                t.to = layer.FindState(to);
                if (t.to < 0) r.Error(tkey + ".to", "no state named \"" + to + "\"");
                // Stays unset when absent, which is different from 0: an exit time of 0 is a valid
                // value and counts as a way out in the check further down.
                if (auto e = r.Number(tj, "exitTime", tkey, false)) t.exitTime = static_cast<float>(*e);
                // A negative duration is raised to 0 without an error, so -0.2 means an immediate
                // change.
                t.duration = std::max(0.0f, static_cast<float>(r.Number(tj, "duration", tkey, false).value_or(0)));
                t.offset = static_cast<float>(r.Number(tj, "offset", tkey, false).value_or(0));
                t.canTransitionToSelf = r.Flag(tj, "canTransitionToSelf", tkey).value_or(false);
                if (const Json* conds = r.Array(tj, "conditions", tkey)) {
                    for (size_t k = 0; k < conds->size(); ++k) {
                        const Json& cj = (*conds)[k];
                        std::string ckey = tkey + "." + Key("conditions", k);
                        if (!cj.is_object()) {
                            r.Error(ckey, "expected an object");
                            continue;
                        }
                        AnimatorCondition cond;
                        std::string pname = r.Text(cj, "parameter", ckey, true).value_or("");
                        cond.parameter = c->FindParameter(pname);
                        if (cond.parameter < 0) r.Error(ckey + ".parameter", "no parameter named \"" + pname + "\"");
                        // Leaving out the mode means If, which keeps conditions on flags and
                        // triggers short.
                        std::string mode = r.Text(cj, "mode", ckey, false).value_or("If");
                        auto m = ParseMode(mode);
                        if (!m) r.Error(ckey + ".mode", "unknown mode \"" + mode + "\"");
                        cond.mode = m.value_or(AnimatorConditionMode::If);
                        cond.threshold = static_cast<float>(r.Number(cj, "threshold", ckey, false).value_or(0));
                        t.conditions.push_back(cond);
                    }
                }
                // Tests whether an exit time is present, not its value. A transition with neither
                // has nothing that says when to take it.
                if (!t.exitTime && t.conditions.empty())
                    r.Error(tkey, "a transition needs conditions or an exit time");
                (t.from < 0 ? anyFirst : fromStates).push_back(std::move(t));
            }
        }
        layer.transitions = std::move(anyFirst);
        layer.transitions.insert(layer.transitions.end(), fromStates.begin(), fromStates.end());
        c->mLayers.push_back(std::move(layer));
    }

    // The one place where collected errors decide the outcome; code added above only has to report
    // through r to make the parse fail.
    if (r.Failed()) return nullptr;
    return c;
}

// May return null, so callers must check. The lock is held only around the two map accesses and
// not during loading and parsing, so lookups of cached names don't wait for a file.
std::shared_ptr<const AnimatorController> AnimatorController::Find(const std::string& name) {
    auto& lib = Lib();
    {
        std::lock_guard<std::mutex> lock(lib.mutex);
        auto it = lib.byName.find(name);
        // Also returns a cached null, which is why a bad controller isn't loaded and logged again
        // on each request.
        if (it != lib.byName.end()) return it->second;
    }
    std::shared_ptr<const AnimatorController> found;
    if (auto text = Resources::LoadText(name)) {
        std::vector<std::string> errors;
        found = ParseText(*text, name, errors);
        for (const auto& e : errors) Log::Error("Animator controller " + e);
    } else {
        Log::Error("Animator controller \"" + name + "\" not found");
    }
    std::lock_guard<std::mutex> lock(lib.mutex);
    // Stored even when null, to remember the failure. The name stays without a controller until
    // Register replaces the entry or ClearLibrary drops it.
    lib.byName[name] = found;
    return found;
}

// Replaces whatever is stored under the name, including a remembered failure. Holders of the
// previous controller keep it alive through their own shared pointers. A registered null makes
// Find return null without trying the resource.
void AnimatorController::Register(const std::string& name, std::shared_ptr<const AnimatorController> controller) {
    auto& lib = Lib();
    std::lock_guard<std::mutex> lock(lib.mutex);
    lib.byName[name] = std::move(controller);
}

// Drops registered controllers along with loaded ones. The next Find loads from the resources
// again, so controllers that exist only in code must be registered anew.
void AnimatorController::ClearLibrary() {
    auto& lib = Lib();
    std::lock_guard<std::mutex> lock(lib.mutex);
    lib.byName.clear();
}

}  // namespace engine
