#pragma once
// The domain of a stored field: the values the game can use, declared beside
// the field in its VisitFields as a third argument,
//
//   v("coin", coin, engine::Count());
//   v("state", state, engine::Members(MachineState::Building, MachineState::Mild, "a machine state")
//                         .ResetTo(MachineState::Building));
//
// and what a load does with a value outside it. Only the mend walk (see
// Visitor::Mode::Mend) reads it: one walk mends a loaded record with a note
// per value, refuses the same values at an import, and lists the domains for
// the tests and the notes of the team.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace engine {

// What a load does with a value outside its field's domain.
enum class Outside {
    Clamp,  // the nearest value inside
    Reset,  // a fixed value (the field's default)
    Drop,   // the list entry holding the field is dropped
};

// The ids a field must name, as the rows of a table. `known` is false while
// the set cannot be asked (no tables): nothing is checked then.
struct IdSet {
    const char* name;  // "a goods row": "987654 names no goods row"
    bool (*known)();
    bool (*has)(int64_t id);
    std::vector<int64_t> (*ids)();
};

struct Domain {
    // Integer and enum fields use lo..hi, number fields flo..fhi.
    int64_t lo = std::numeric_limits<int64_t>::min();
    int64_t hi = std::numeric_limits<int64_t>::max();
    double flo = -static_cast<double>(std::numeric_limits<float>::max());
    double fhi = static_cast<double>(std::numeric_limits<float>::max());
    Outside outside = Outside::Clamp;
    bool hasReset = false;
    double reset = 0;
    // Members of an enum: "is not a machine state (0 to 6)".
    const char* what = nullptr;
    // A count: "is a negative count".
    bool count = false;
    // An id the field must name; checked besides the range.
    const IdSet* set = nullptr;
    // A list entry whose data lacks this field is refused by an import: it
    // says what the entry is (a kind, an id).
    bool identifies = false;
    // Why every value is usable, for a field declared as taking any.
    const char* any = nullptr;

    Domain Drop() const {
        Domain d = *this;
        d.outside = Outside::Drop;
        return d;
    }
    template <class V>
    Domain ResetTo(V value) const {
        Domain d = *this;
        d.outside = Outside::Reset;
        d.hasReset = true;
        d.reset = static_cast<double>(static_cast<int64_t>(value));
        if constexpr (std::is_floating_point_v<V>) d.reset = static_cast<double>(value);
        return d;
    }
    Domain Identifies() const {
        Domain d = *this;
        d.identifies = true;
        return d;
    }
    Domain In(const IdSet& ids) const {
        Domain d = *this;
        d.set = &ids;
        return d;
    }

    // A position (a vector field): each coordinate finite and within
    // boxLo..boxHi; a Reset puts it at `boxReset`.
    bool box = false;
    int boxDims = 3;
    glm::vec3 boxLo{0}, boxHi{0}, boxReset{0};
    Domain ResetTo(glm::vec3 at) const {
        Domain d = *this;
        d.outside = Outside::Reset;
        d.hasReset = true;
        d.boxReset = at;
        return d;
    }
    Domain ResetTo(glm::vec2 at) const { return ResetTo(glm::vec3(at, 0)); }

    // The domain in words, for the notes of the team ("0 to 6 (a machine
    // state); else 2").
    std::string Describe(bool real) const;
};

// lo to hi; outside is clamped.
template <class A, class B>
Domain Range(A lo, B hi) {
    Domain d;
    d.lo = static_cast<int64_t>(lo);
    d.hi = static_cast<int64_t>(hi);
    d.flo = static_cast<double>(lo);
    d.fhi = static_cast<double>(hi);
    return d;
}
// lo or more; below is clamped.
template <class A>
Domain AtLeast(A lo) {
    Domain d;
    d.lo = static_cast<int64_t>(lo);
    d.flo = static_cast<double>(lo);
    return d;
}
// 0 or more.
inline Domain Count() {
    Domain d = AtLeast(0);
    d.count = true;
    return d;
}
// The members first..last of an enum; outside takes the nearest unless
// ResetTo says otherwise.
template <class E, class F>
Domain Members(E first, F last, const char* what) {
    Domain d = Range(static_cast<int64_t>(first), static_cast<int64_t>(last));
    d.what = what;
    return d;
}
// Every value is usable, for the reason given ("a seed"): declared so that a
// field with no domain is never one that was forgotten.
inline Domain Any(const char* why) {
    Domain d;
    d.any = why;
    return d;
}
// An id of a set (a table's rows); an entry naming none is dropped.
inline Domain IdOf(const IdSet& ids) {
    Domain d;
    d.set = &ids;
    d.outside = Outside::Drop;
    return d;
}

// A position within the box lo..hi (the z of a 2-D one unused); outside is
// clamped, a coordinate that is no finite number taken from lo.
inline Domain Within(glm::vec3 lo, glm::vec3 hi) {
    Domain d;
    d.box = true;
    d.boxLo = lo;
    d.boxHi = hi;
    return d;
}
inline Domain Within(glm::vec2 lo, glm::vec2 hi) {
    Domain d = Within(glm::vec3(lo, 0), glm::vec3(hi, 0));
    d.boxDims = 2;
    return d;
}

// One declared domain as the mend walk finds it in a record.
struct DomainProbe {
    std::string path;   // "constructInfos[1].level"
    std::string shape;  // "constructInfos[].level"
    std::string text;   // Domain::Describe
    bool identifies = false;
    // A number, enum or position stored with no domain at all (no edges).
    bool undeclared = false;
    // Whether `path` is in the record's data (not an entry made up for the list).
    bool present = true;
    // Values at the edges (kept) and just outside (mended), as JSON.
    std::vector<nlohmann::ordered_json> edges, outside;
};

// What the mend walk gathers: the notes of the values it mended, or (when
// `probes` is set) the domains it met, leaving the record as it was.
class MendSink {
public:
    std::vector<std::string> notes;
    std::vector<DomainProbe>* probes = nullptr;

    const std::string& Path() const { return mPath; }
    const std::string& Shape() const { return mShape; }
    bool Present() const { return mMadeUp == 0; }
    void Push(const char* name) {
        mSaved.push_back({mPath.size(), mShape.size()});
        const char* dot = mPath.empty() ? "" : ".";
        mPath += dot;
        mPath += name;
        mShape += dot;
        mShape += name;
    }
    void PushIndex(size_t i) {
        mSaved.push_back({mPath.size(), mShape.size()});
        mPath += "[" + std::to_string(i) + "]";
        mShape += "[]";
    }
    void PushKey(const std::string& key) {
        mSaved.push_back({mPath.size(), mShape.size()});
        mPath += "." + key;
        mShape += ".{}";
    }
    void Pop() {
        mPath.resize(mSaved.back().first);
        mShape.resize(mSaved.back().second);
        mSaved.pop_back();
    }
    // An entry made up to list the domains of an empty list's entries.
    void MadeUp(int step) { mMadeUp += step; }
    // Set by a field whose value drops its entry; taken by the list.
    bool drop = false;

    // While the domains are listed: a number, enum or position here was
    // declared with no domain.
    void Undeclared() {
        if (!probes) return;
        DomainProbe p;
        p.path = mPath;
        p.shape = mShape;
        p.present = Present();
        p.text = "no domain";
        p.undeclared = true;
        probes->push_back(std::move(p));
    }

    // A value checked on its own (a preference) has no field to name.
    void Note(const std::string& value, const std::string& why, const std::string& now) {
        notes.push_back((mPath.empty() ? "" : "field \"" + mPath + "\": ") + value + " " + why + "; " + now);
    }

private:
    std::string mPath, mShape;
    std::vector<std::pair<size_t, size_t>> mSaved;
    int mMadeUp = 0;
};

}  // namespace engine
