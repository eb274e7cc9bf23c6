/*
 * Checks loaded values against their declared domains by recursion over types: FieldMend descends
 * through lists, maps, held values and nested records, and FieldDomainOf handles a value that
 * carries a Domain. Both work on one MendSink reached through the Visitor, which keeps the current
 * path, the notes and the drop flag. A value that cannot be kept only raises the flag; later
 * checks return at once until the nearest enclosing list or map removes the entry and lowers it.
 * When the sink has probes, the same walk leaves values as they are and appends descriptions of
 * the domains instead.
 */
#pragma once
// The mend walk (Visitor::Mode::Mend): through the containers and nested
// records of a record to every field declared with a domain, where the value
// is checked and mended (or the domain listed). Included by Fields.h.

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

// Read at the end of Fields.h; included alone it brings Fields.h first.
#include "engine/core/Fields.h"

namespace engine {

namespace detail {
// The integer type behind a field. The trailing ::type is taken from the chosen wrapper only, so
// std::underlying_type is never asked about a type that is no enum.
template <class T>
using DomainInt = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;

// Goes through JSON so that a note spells a number as the data does: 100 reads "100.0".
inline std::string NumberText(double x) { return Json(x).dump(); }

// "[x,y,z]" as the save writes it; a coordinate that is no finite number
// (which the save cannot write) as inf or nan.
inline std::string PointText(const glm::vec3& p, int dims) {
    std::string text = "[";
    for (int i = 0; i < dims; ++i) {
        if (i) text += ",";
        // Non-finite coordinates are spelled out here because JSON has no such numbers and dump
        // would give null.
        text += std::isfinite(p[i]) ? Json(p[i]).dump() : std::isnan(p[i]) ? "nan" : p[i] < 0 ? "-inf" : "inf";
    }
    return text + "]";
}

// Adds the probe of one field (its path, domain and test values).
template <class T>
void ListDomain(const Domain& d, MendSink& s) {
    DomainProbe p;
    p.path = s.Path();
    p.shape = s.Shape();
    p.present = s.Present();
    p.identifies = d.identifies;
    if constexpr (std::is_floating_point_v<T>) {
        p.text = d.Describe(true);
        const double top = static_cast<double>(std::numeric_limits<float>::max());
        p.edges = {d.flo, d.fhi};
        // The step past an edge grows with it, since floats near 1e8 lie 8 apart and would swallow
        // a step of 1. An upper edge of 100 is probed at 101, one of 5000000 at 5005000. An edge
        // at the float limit has no finite float beyond it and gets no probe.
        if (d.flo > -top) p.outside.push_back(d.flo - std::max(1.0, std::fabs(d.flo) * 1e-3));
        if (d.fhi < top) p.outside.push_back(d.fhi + std::max(1.0, std::fabs(d.fhi) * 1e-3));
    } else {
        using N = DomainInt<T>;
        p.text = d.Describe(false);
        // The declared range is cut to what the field's type can hold. Count() on an int32_t gives
        // 0 to 2147483647, so the only value listed as outside is -1.
        const int64_t lo = std::max<int64_t>(d.lo, static_cast<int64_t>(std::numeric_limits<N>::min()));
        const int64_t hi = std::min<int64_t>(d.hi, static_cast<int64_t>(std::numeric_limits<N>::max()));
        // For ids the edges are the first and last in-range ones in the order the set gives them,
        // listed once if they are the same. With ids 3, 8 and 12 and no range, 3 and 12 are kept
        // values and 13 is the outside one. A set that cannot be asked yields no id probes.
        if (d.set && d.set->known()) {
            const auto ids = d.set->ids();
            for (int64_t id : ids)
                if (id >= lo && id <= hi) {
                    if (p.edges.empty() || p.edges.back() != id) p.edges.push_back(id);
                    break;
                }
            for (auto it = ids.rbegin(); it != ids.rend(); ++it)
                if (*it >= lo && *it <= hi) {
                    if (p.edges.empty() || p.edges.back() != *it) p.edges.push_back(*it);
                    break;
                }
            const int64_t top = ids.empty() ? 0 : *std::max_element(ids.begin(), ids.end());
            // Testing against hi first also keeps top + 1 from overflowing.
            if (top < hi && !d.set->has(top + 1)) p.outside.push_back(top + 1);
        } else if (!d.set) {
            p.edges.push_back(lo);
            if (hi != lo) p.edges.push_back(hi);
        }
        if (lo > static_cast<int64_t>(std::numeric_limits<N>::min())) p.outside.push_back(lo - 1);
        if (hi < static_cast<int64_t>(std::numeric_limits<N>::max())) p.outside.push_back(hi + 1);
    }
    s.probes->push_back(std::move(p));
}
}  // namespace detail

inline std::string Domain::Describe(bool real) const {
    if (box) {
        std::string text = detail::PointText(boxLo, boxDims) + " to " + detail::PointText(boxHi, boxDims);
        switch (outside) {
            case Outside::Clamp: return text + "; else the nearest";
            case Outside::Reset: return text + "; else " + detail::PointText(boxReset, boxDims);
            case Outside::Drop: return text + "; else the entry is dropped";
        }
    }
    auto num = [real](int64_t n, double f) { return real ? detail::NumberText(f) : std::to_string(n); };
    // A bound still at its default counts as not declared and is left out of the text, so Count()
    // reads "0 or more; else the nearest".
    const bool low = real ? flo > -static_cast<double>(std::numeric_limits<float>::max())
                          : lo != std::numeric_limits<int64_t>::min();
    const bool high = real ? fhi < static_cast<double>(std::numeric_limits<float>::max())
                           : hi != std::numeric_limits<int64_t>::max();
    if (any) return std::string("any value (") + any + ")";
    std::string text;
    if (set) text = set->name;
    if (low || high) {
        std::string range = low && high ? num(lo, flo) + " to " + num(hi, fhi)
                            : low       ? num(lo, flo) + " or more"
                                        : num(hi, fhi) + " or less";
        text = text.empty() ? range : text + ", " + range;
    }
    if (what) text += std::string(" (") + what + ")";
    switch (outside) {
        case Outside::Clamp: text += "; else the nearest"; break;
        case Outside::Reset: text += "; else " + num(static_cast<int64_t>(reset), reset); break;
        case Outside::Drop: text += "; else the entry is dropped"; break;
    }
    if (identifies) text += "; an entry must give it";
    return text;
}

// Numbers and enums: the value is checked against the domain.
template <class T>
struct FieldDomainOf<T, std::enable_if_t<(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>>> {
    static void Apply(T& value, const Domain& d, Visitor& v) {
        MendSink& s = *v.Mends();
        if (s.probes) {
            detail::ListDomain<T>(d, s);
            return;
        }
        // The entry holding this field is already going, so mending it further would only add
        // notes about data that is removed.
        if (s.drop) return;
        std::string why, given, now;
        bool bySet = false;
        if constexpr (std::is_floating_point_v<T>) {
            const float x = static_cast<float>(value);
            // The bounds are narrowed to float before comparing. An upper bound of 0.1 is slightly
            // less as a double than as a float, so a field holding exactly 0.1f would otherwise
            // count as above it.
            const float lo = static_cast<float>(d.flo), hi = static_cast<float>(d.fhi);
            // Asked as "is it inside" because a NaN fails every comparison and so does not pass as
            // a good value.
            if (x >= lo && x <= hi) return;
            given = detail::NumberText(x);
            const double to = d.outside == Outside::Reset ? d.reset : (x < lo ? d.flo : d.fhi);
            why = d.count && x < 0 ? "is a negative count"
                                   : (x < lo ? "is below " + detail::NumberText(d.flo) : "is above " + detail::NumberText(d.fhi));
            if (d.outside != Outside::Drop) {
                value = static_cast<T>(to);
                now = "it is set to " + detail::NumberText(static_cast<float>(value));
            }
        } else {
            using N = detail::DomainInt<T>;
            const int64_t n = static_cast<int64_t>(static_cast<N>(value));
            const int64_t lo = std::max<int64_t>(d.lo, static_cast<int64_t>(std::numeric_limits<N>::min()));
            const int64_t hi = std::min<int64_t>(d.hi, static_cast<int64_t>(std::numeric_limits<N>::max()));
            given = std::to_string(n);
            if (n < lo || n > hi) {
                if (d.what) why = std::string("is not ") + d.what + " (" + std::to_string(lo) + " to " + std::to_string(hi) + ")";
                else if (d.count && n < 0) why = "is a negative count";
                else if (n < lo && d.hi == std::numeric_limits<int64_t>::max()) why = "is below " + std::to_string(lo);
                else if (n > hi && d.lo == std::numeric_limits<int64_t>::min()) why = "is above " + std::to_string(hi);
                else why = "is outside " + std::to_string(lo) + " to " + std::to_string(hi);
            } else if (d.set && d.set->known() && !d.set->has(n)) {
                why = std::string("names no ") + d.set->name;
                bySet = true;
            } else {
                return;
            }
            Outside act = d.outside;
            // An id inside the range but missing from the set has no nearest value, so Clamp
            // becomes the declared reset, or a drop when there is none. Past this line Clamp
            // therefore means out of range, which the choice of lo or hi below relies on.
            if (bySet && act == Outside::Clamp) act = d.hasReset ? Outside::Reset : Outside::Drop;
            if (act != Outside::Drop) {
                const int64_t to = act == Outside::Reset ? static_cast<int64_t>(d.reset) : (n < lo ? lo : hi);
                value = static_cast<T>(static_cast<N>(to));
                now = "it is set to " + std::to_string(to);
            }
        }
        // No replacement text means no replacement value: both branches leave `now` empty exactly
        // when the value is to be dropped.
        if (now.empty()) {
            s.drop = true;
            now = "the entry is dropped";
        }
        s.Note(given, why, now);
    }
};

// Positions: each coordinate is checked against the box.
template <int N>
struct FieldDomainOf<glm::vec<N, float, glm::defaultp>, std::enable_if_t<N == 2 || N == 3>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static Json Point(const glm::vec3& p) {
        Json j = Json::array();
        for (int i = 0; i < N; ++i) j.push_back(p[i]);
        return j;
    }
    static void Apply(V& value, const Domain& d, Visitor& v) {
        MendSink& s = *v.Mends();
        if (s.probes) {
            DomainProbe p;
            p.path = s.Path();
            p.shape = s.Shape();
            p.present = s.Present();
            p.text = d.Describe(true);
            p.edges = {Point(d.boxLo), Point(d.boxHi)};
            // Each coordinate just below and above its edges, the others inside.
            for (int i = 0; i < N; ++i)
                for (const float edge : {d.boxLo[i], d.boxHi[i]}) {
                    // One coordinate leaves the box at a time while the others stay at boxLo, so
                    // each probe tests one edge. The box [0,0] to [10,20] gives [-1,0], [11,0],
                    // [0,-1] and [0,21].
                    glm::vec3 out = d.boxLo;
                    out[i] = edge + (edge == d.boxLo[i] ? -1.0f : 1.0f) * std::max(1.0f, std::fabs(edge) * 1e-3f);
                    p.outside.push_back(Point(out));
                }
            s.probes->push_back(std::move(p));
            return;
        }
        if (s.drop) return;
        glm::vec3 at(0), to(0);
        bool inside = true, finite = true;
        for (int i = 0; i < N; ++i) {
            at[i] = value[i];
            finite = finite && std::isfinite(value[i]);
            inside = inside && value[i] >= d.boxLo[i] && value[i] <= d.boxHi[i];
            // std::clamp would pass a NaN through, hence the test first. An infinity also goes to
            // the low edge, not the nearer one: in the box [0,0] to [10,20], [12,inf] becomes
            // [10,0].
            to[i] = std::isfinite(value[i]) ? std::clamp(value[i], d.boxLo[i], d.boxHi[i]) : d.boxLo[i];
        }
        if (inside) return;
        const std::string why = finite ? "is outside " + detail::PointText(d.boxLo, N) + " to " + detail::PointText(d.boxHi, N)
                                       : "is no finite position";
        if (d.outside == Outside::Drop) {
            s.drop = true;
            s.Note(detail::PointText(at, N), why, "the entry is dropped");
            return;
        }
        // A reset replaces the whole position, including coordinates that were inside.
        if (d.outside == Outside::Reset) to = d.boxReset;
        for (int i = 0; i < N; ++i) value[i] = to[i];
        s.Note(detail::PointText(at, N), why, "it is set to " + detail::PointText(to, N));
    }
};

// A list, map or optional value of numbers: the domain holds for each element.
template <class T>
struct FieldDomainOf<std::vector<T>> {
    static void Apply(std::vector<T>& list, const Domain& d, Visitor& v) {
        MendSink& s = *v.Mends();
        // The entry holding the list goes: its elements keep the drop for it.
        if (s.drop) return;
        // Without a made-up element an empty list would show no domain at all. It lives only here,
        // and MadeUp marks its probe as not present in the data.
        if (s.probes && list.empty()) {
            T made{};
            s.PushIndex(0);
            s.MadeUp(1);
            FieldDomainOf<T>::Apply(made, d, v);
            s.MadeUp(-1);
            s.Pop();
            return;
        }
        std::vector<T> kept;
        kept.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            s.PushIndex(i);
            FieldDomainOf<T>::Apply(list[i], d, v);
            s.Pop();
            // The flag is lowered here so that a drop costs the list one element and not the entry
            // around it. Under Count().Drop(), [5,-1,7] becomes [5,7], with the note naming index
            // 1; indices in notes are those of the list as loaded.
            if (s.drop) s.drop = false;
            else kept.push_back(list[i]);
        }
        // Elements were mended in place, so the list is replaced only when some were dropped.
        if (kept.size() != list.size()) list = std::move(kept);
    }
};
// Only the mapped values are checked, never the keys; a dropped value takes its key with it.
template <class M>
struct MapDomainOf {
    static void Apply(M& map, const Domain& d, Visitor& v) {
        MendSink& s = *v.Mends();
        if (s.drop) return;
        for (auto it = map.begin(); it != map.end();) {
            s.PushKey(detail::KeyText(it->first));
            FieldDomainOf<typename M::mapped_type>::Apply(it->second, d, v);
            s.Pop();
            if (s.drop) {
                s.drop = false;
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    }
};
template <class K, class V, class C, class A>
struct FieldDomainOf<std::map<K, V, C, A>> : MapDomainOf<std::map<K, V, C, A>> {};
// An empty optional has nothing to check. A drop is not taken here but passes on to the list or
// map around the optional.
template <class T>
struct FieldDomainOf<std::optional<T>> {
    static void Apply(std::optional<T>& o, const Domain& d, Visitor& v) {
        if (o) FieldDomainOf<T>::Apply(*o, d, v);
    }
};

namespace detail {
// Mends one element of a list or map; answers whether it stays. While the
// domains are listed, an empty container gets one made-up element.
template <class T>
bool MendElement(T& element, Visitor& v) {
    FieldMend<T>::Mend(element, v);
    MendSink& s = *v.Mends();
    // Lowering the flag at the innermost container keeps its siblings and the outer entries: a bad
    // row in a list within a record removes that row alone.
    if (!s.drop) return true;
    s.drop = false;
    return false;
}
// Shows the fields of an entry type when the record has no entry of it. MadeUp counts up and down
// rather than setting a flag, so an empty list inside a made-up entry can nest without marking
// later fields as present or absent wrongly.
template <class T>
void ListMadeUp(Visitor& v, bool keyed) {
    MendSink& s = *v.Mends();
    T made{};
    if (keyed) s.PushKey("0");
    else s.PushIndex(0);
    s.MadeUp(1);
    FieldMend<T>::Mend(made, v);
    s.MadeUp(-1);
    s.Pop();
}
}  // namespace detail

template <class T>
struct FieldMend<std::vector<T>> {
    static void Mend(std::vector<T>& list, Visitor& v) {
        MendSink& s = *v.Mends();
        if (s.drop) return;
        if (s.probes && list.empty()) return detail::ListMadeUp<T>(v, false);
        // Survivors are moved into new storage even when nothing is dropped, so pointers to
        // elements taken before the walk do not hold after it.
        std::vector<T> kept;
        kept.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            s.PushIndex(i);
            const bool keep = detail::MendElement(list[i], v);
            s.Pop();
            if (keep) kept.push_back(std::move(list[i]));
        }
        list = std::move(kept);
    }
};
// Entries are erased in place, so the ones that stay keep their addresses. For an unordered_map
// the notes come in its iteration order, which is not fixed.
template <class M>
struct MapMend {
    static void Mend(M& map, Visitor& v) {
        MendSink& s = *v.Mends();
        if (s.drop) return;
        if (s.probes && map.empty()) return detail::ListMadeUp<typename M::mapped_type>(v, true);
        for (auto it = map.begin(); it != map.end();) {
            s.PushKey(detail::KeyText(it->first));
            const bool keep = detail::MendElement(it->second, v);
            s.Pop();
            it = keep ? std::next(it) : map.erase(it);
        }
    }
};
template <class K, class V, class C, class A>
struct FieldMend<std::map<K, V, C, A>> : MapMend<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct FieldMend<std::unordered_map<K, V, H, E, A>> : MapMend<std::unordered_map<K, V, H, E, A>> {};
// A held value (optional, pointer): mended when there; while the domains
// are listed, a made-up one shows its fields.
template <class T, class Holder>
void MendHeld(Holder& held, Visitor& v) {
    if (held) return FieldMend<T>::Mend(*held, v);
    if (!v.Mends()->probes) return;
    // The made-up value is never stored in the holder, which stays empty, and it adds no step to
    // the path.
    T made{};
    v.Mends()->MadeUp(1);
    FieldMend<T>::Mend(made, v);
    v.Mends()->MadeUp(-1);
}
template <class T>
struct FieldMend<std::optional<T>> {
    static void Mend(std::optional<T>& o, Visitor& v) { MendHeld<T>(o, v); }
};
template <class T>
struct FieldMend<std::shared_ptr<T>> {
    static void Mend(std::shared_ptr<T>& p, Visitor& v) {
        // MendHeld creates a T for the listing, which must compile even when nothing is listed.
        // Pointers to abstract types or types without a default constructor are therefore skipped,
        // also when they hold a value.
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) MendHeld<T>(p, v);
    }
};
// Closes the recursion: a nested record's own VisitFields runs with the same visitor, so its
// fields share the sink, path and drop flag of the record around it.
template <class T>
struct FieldMend<T, std::enable_if_t<HasVisitFields<T>::value>> {
    static void Mend(T& value, Visitor& v) { value.VisitFields(v); }
};

// Checks every declared domain of `record` into `sink`: mends and notes each
// value outside, or, with `sink.probes` set, only lists the domains.
template <class T>
void MendFields(T& record, MendSink& sink) {
    Json none;
    Visitor v(Visitor::Mode::Mend, none);
    // Must come before VisitFields, because the checks use the sink without testing for null.
    v.SetMends(&sink);
    record.VisitFields(v);
    // A drop raised outside any list or map has no taker; left set, it would make the next record
    // walked with this sink skip its checks.
    sink.drop = false;
}

}  // namespace engine
