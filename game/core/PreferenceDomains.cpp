/*
 * Keeps stored preferences within values the game can read. A static table gives each key a kind,
 * a domain and the value read when it is absent, and MendPreference applies the matching entry to
 * one Json value. Loading through MendPreferences and importing through PreferenceErrors both use
 * it, so they word a bad value alike; the first stores the mended value, the second mends a copy
 * and returns the notes as errors. An empty list of notes means there was nothing to mend.
 */
#include "game/core/PreferenceDomains.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "game/core/DateTime.h"

namespace game {

namespace {

using engine::Json;
using Kind = PreferenceDomain::Kind;

// Each mend gives what the game already makes of the value, so a mended
// store plays as it did: the sound manager takes any non-zero switch as on,
// the tutorial only 1 as set, and a once-only flag anything but 1 as done.
const engine::Domain kSwitch = engine::Members(0, 1, "a switch").ResetTo(1);
const engine::Domain kFlag = engine::Members(0, 1, "a flag").ResetTo(0);
// An integer other than 0 or 1 becomes 0, but a value of another type becomes the entry's absent
// value: under ad_id, 7 turns into 0 and the text "7" into 1.
const engine::Domain kOnce = engine::Members(0, 1, "a once-only flag").ResetTo(0);
// A tick outside is read as the nearest (DateTime clamps it).
const engine::Domain kTicks = engine::Range(0, DateTime::MaxTicks);

// Readers: SoundManager (sound), TimeManager (the day and the exit), GuideManager
// (the tutorial's flags), SDKControl (ad and payment reports), CommonRewardDlg,
// WarResultDlg and SignDlg (first-time reports), SetDlg (exchange codes) and
// GameMgr's once-only statistics, named after their texts.
const std::vector<PreferenceDomain> kTable = {
    {"volume", Kind::Float, engine::Range(0, 1), 1},
    {"isMusicOn", Kind::Int, kSwitch, 1},
    {"isEffectOn", Kind::Int, kSwitch, 1},
    {"dateTick", Kind::Ticks, kTicks, 0},
    {"lastExitTime", Kind::Ticks, kTicks, 0},
    {"GuideIsAllComplete", Kind::Int, kFlag, 0},
    {"isStartedExhibitionHallGuide", Kind::Int, kFlag, 0},
    {"isStartedMaterialCollectionGuide", Kind::Int, kFlag, 0},
    {"canStartMaterialCollectionGuide", Kind::Int, kFlag, 0},
    {"canStartExhibitionGuide", Kind::Int, kFlag, 0},
    {"ad_id", Kind::Int, kOnce, 1},
    {"firstPayStatistics", Kind::Int, kOnce, 1},
    {"Key_Is_First_Get_Reward", Kind::Int, kOnce, 1},
    {"Key_Is_First_War_Result", Kind::Int, kOnce, 1},
    {"Key_Is_First_War_Result_Get_Reward", Kind::Int, kOnce, 1},
    {"Key_Is_First_Show_Sign", Kind::Int, kOnce, 1},
    {"Key_Is_First_Get_Sign", Kind::Int, kOnce, 1},
    {"Key_Is_First_Close_Sign", Kind::Int, kOnce, 1},
    // 1 while the code may still be redeemed.
    {"ExchangeCode_*", Kind::Int, kOnce, 1},
    // The once-only statistics texts.
    {"*", Kind::Int, kOnce, 1},
};

// The value the game reads when the key is absent, as the store holds it.
Json Absent(const PreferenceDomain& d) {
    // The Json type has to fit the kind, since MendPreferences picks the store's setter by it: 0
    // ticks is the text "0", not a number.
    switch (d.kind) {
        case Kind::Int: return static_cast<int32_t>(d.absent);
        case Kind::Float: return static_cast<float>(d.absent);
        case Kind::Ticks: return std::to_string(static_cast<int64_t>(d.absent));
    }
    return nullptr;
}

// The declared domain applied to one value by the records' own mend walk.
template <class T>
std::vector<std::string> Walk(T& value, const engine::Domain& domain, std::vector<engine::DomainProbe>* probes = nullptr) {
    engine::MendSink sink;
    sink.probes = probes;
    Json none;
    engine::Visitor walk(engine::Visitor::Mode::Mend, none);
    walk.SetMends(&sink);
    engine::FieldDomainOf<T>::Apply(value, domain, walk);
    return sink.notes;
}

// Callers pass as `out` the same Json that `given` describes, so its text has to be made before
// the call; the first line overwrites the old value.
std::string Replaced(const std::string& given, const char* why, const PreferenceDomain& d, Json& out) {
    out = Absent(d);
    return given + " " + why + "; it is set to " + out.dump();
}

// The whole text must be one decimal number: "0x10" parses as 0 but stops at the x and fails, as
// do an empty text, a leading space and a count beyond 64 bits. A minus sign is accepted, which
// leaves "-5" to the domain.
bool Ticks(const std::string& text, int64_t& n) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

// Compares only the part before the star: "ExchangeCode_*" matches names that start with those 13
// characters, and "*" compares zero characters, so it matches every name.
bool PreferenceDomain::Matches(const std::string& name) const {
    const std::string k = key;
    if (k.empty() || k.back() != '*') return name == k;
    return name.compare(0, k.size() - 1, k, 0, k.size() - 1) == 0;
}

std::string PreferenceDomain::Example() const {
    std::string k = key;
    if (!k.empty() && k.back() == '*') k.back() = 'X';
    return k;
}

std::string PreferenceDomain::Describe() const {
    switch (kind) {
        case Kind::Int: return "an integer, " + domain.Describe(false) + "; of another type, " + Absent(*this).dump();
        case Kind::Float: return "a float, " + domain.Describe(true) + "; of another type, " + Absent(*this).dump();
        case Kind::Ticks:
            return "ticks as decimal text, " + domain.Describe(false) + "; of another type or no count, " +
                   Absent(*this).dump();
    }
    return {};
}

const std::vector<PreferenceDomain>& PreferenceDomains() { return kTable; }

// Exact keys are tried over the whole table before patterns, so order matters only among patterns:
// "ExchangeCode_*" must stay ahead of "*", and "*" must stay last, where the fallback expects it.
const PreferenceDomain& PreferenceDomainOf(const std::string& key) {
    for (const auto& d : kTable)
        if (d.key == key) return d;
    for (const auto& d : kTable)
        if (d.Matches(key)) return d;
    return kTable.back();
}

std::vector<std::string> MendPreference(const std::string& key, Json& value) {
    const PreferenceDomain& d = PreferenceDomainOf(key);
    switch (d.kind) {
        case Kind::Int: {
            // The type is tested first because reading a text as a number would throw. An integer
            // too wide for 32 bits is handled like a wrong type and gets the absent value, not the
            // domain's own mend.
            if (!value.is_number_integer() || value.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                value.get<int64_t>() > std::numeric_limits<int32_t>::max())
                return {Replaced(value.dump(), "is not an integer", d, value)};
            int32_t n = value.get<int32_t>();
            auto notes = Walk(n, d.domain);
            value = n;
            return notes;
        }
        case Kind::Float: {
            if (!value.is_number_float()) return {Replaced(value.dump(), "is not a float", d, value)};
            float x = value.get<float>();
            // Caught before the walk, so the range is only applied to finite numbers; the names
            // are spelled out because JSON has no text for these values.
            if (!std::isfinite(x)) {
                return {Replaced(std::isnan(x) ? "nan" : x > 0 ? "inf" : "-inf", "is not a finite number", d, value)};
            }
            auto notes = Walk(x, d.domain);
            value = x;
            return notes;
        }
        case Kind::Ticks: {
            int64_t n = 0;
            if (!value.is_string()) return {Replaced(value.dump(), "is not a text of ticks", d, value)};
            const std::string text = value.get<std::string>();
            if (!Ticks(text, n)) return {Replaced(value.dump(), "is not a tick count", d, value)};
            auto notes = Walk(n, d.domain);
            // Text within the domain is left exactly as stored: "007" is not rewritten as "7".
            if (notes.empty()) return notes;
            // The walk words a number; the store holds its text.
            const Json now = std::to_string(n);
            // The note's first and last words are the numbers, so both are swapped for the quoted
            // texts: a note running from -5 to 0 then runs from "-5" to "0".
            for (auto& note : notes)
                note = value.dump() + note.substr(note.find(' '), note.rfind(' ') - note.find(' ') + 1) + now.dump();
            // Assigned only after the loop, which still quotes the old text from `value`.
            value = now;
            return notes;
        }
    }
    return {};
}

std::vector<std::string> PreferenceErrors(const std::string& key, const Json& value) {
    const std::string context = "preference \"" + key + "\": ";
    if (value.is_number_integer()) {
        // Unsigned values are compared as unsigned, because one above the signed 64-bit range
        // could turn negative when read as int64_t and seem to fit.
        const bool fits = value.is_number_unsigned()
                              ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                              : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                    value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
        if (!fits) return {context + value.dump() + " is out of range for a 32-bit integer"};
    } else if (value.is_number_float()) {
        // Kept as a 32-bit number: beyond that it would be stored as infinity.
        if (std::fabs(value.get<double>()) > static_cast<double>(std::numeric_limits<float>::max()))
            return {context + value.dump() + " is out of range for a 32-bit number"};
    } else if (!value.is_string()) {
        return {context + "expected an integer, a number or a text, got " + value.dump()};
    }
    Json mended = value;
    std::vector<std::string> errors;
    for (auto& note : MendPreference(key, mended)) errors.push_back(context + note);
    return errors;
}

void MendPreferences(engine::PrefsStore& store) {
    for (const auto& key : store.Keys()) {
        Json value = store.GetValue(key).value_or(Json());
        const auto notes = MendPreference(key, value);
        if (notes.empty()) continue;
        for (const auto& note : notes) engine::Log::Warn(store.FileName() + ": key \"" + key + "\": " + note);
        // The mended value has the type of its kind, whatever it was before: the text "5" under
        // volume comes back as the float 1 and goes to SetFloat, the case left once texts and
        // integers are ruled out.
        if (value.is_string()) store.SetString(key, value.get<std::string>());
        else if (value.is_number_integer()) store.SetInt(key, value.get<int32_t>());
        else store.SetFloat(key, value.get<float>());
    }
}

engine::DomainProbe PreferenceProbe(const PreferenceDomain& d) {
    std::vector<engine::DomainProbe> probes;
    switch (d.kind) {
        case Kind::Int: {
            // The starting value is a dummy; the walk is run for the probe it adds to `probes`,
            // which back() then picks out.
            int32_t n = 0;
            Walk(n, d.domain, &probes);
            probes.back().outside.push_back("1");
            break;
        }
        case Kind::Float: {
            float x = 0;
            Walk(x, d.domain, &probes);
            probes.back().outside.push_back("1.0");
            break;
        }
        case Kind::Ticks: {
            int64_t n = 0;
            Walk(n, d.domain, &probes);
            for (auto* values : {&probes.back().edges, &probes.back().outside})
                for (auto& v : *values) v = std::to_string(v.get<int64_t>());
            // Added after the loop, which would turn the number 0 into the valid text "0" and
            // could not read "0x10" as a number. One is a wrong type, the other a text that is no
            // count.
            probes.back().outside.push_back(0);
            probes.back().outside.push_back("0x10");
            break;
        }
    }
    engine::DomainProbe probe = std::move(probes.back());
    probe.path = d.Example();
    probe.shape = d.key;
    probe.text = d.Describe();
    return probe;
}

}  // namespace game
