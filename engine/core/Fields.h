#pragma once
// Stored fields: one visitor walks a class's fields for every purpose that
// needs them (scene and prefab data, the save store, config rows), so a class
// declares its fields once:
//
//   void VisitFields(engine::Visitor& v) { v("speed", speed); v("target", target); }
//
// Reading leaves a field untouched when the data does not name it, so a
// default-constructed object keeps its defaults for missing fields.

#include <cstdint>
#include <limits>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/FieldDomain.h"

namespace engine {

using Json = nlohmann::ordered_json;

class Object;

// Turns an object path inside the data being read into an object, and an
// object back into its path when writing. Set by scene and prefab loaders.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    // Returns the object at `path` (relative to the data's root), or nullptr.
    virtual Object* ResolveObject(const std::string& path) = 0;
    // Returns the path of `obj` relative to the data's root, or "" if outside.
    virtual std::string PathOf(const Object* obj) = 0;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

// A field's data did not have the expected shape.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Visitor;

template <class T, class = void>
struct FieldTraits;
// How a field's declared domain is checked: defined for numbers, enums and
// the lists and maps of them (FieldMendWalk.h).
template <class T, class = void>
struct FieldDomainOf;  // static Json Write(const T&, Visitor&); static void Read(const Json&, T&, Visitor&);

// After a field was copied from an object being cloned, points what it
// refers to inside the cloned tree at the copy (references, and the
// containers and nested records that may hold them); nothing for others.
template <class T, class = void>
struct FieldRemap {
    static void Remap(T&, Visitor&) {}
};

// The mend walk through a field: into the containers and nested records that
// may hold fields with domains; nothing for others.
template <class T, class = void>
struct FieldMend {
    static void Mend(T&, Visitor&) {}
};

// Copies fields of one object straight into another of the same class: a
// first visit of the source takes each field (a pointer into the source, or
// a copy of a value that lives outside it), a second visit of the copy
// assigns them in the same order. Anything that does not line up sets
// `failed`, and the caller copies that object through data instead.
class FieldCopy {
public:
    // Turns an object of the tree being cloned into its copy; none for others.
    class Mapper {
    public:
        virtual ~Mapper() = default;
        virtual Object* Map(const Object* original) const = 0;
    };

    void Begin(const void* source, size_t size, const Mapper* mapper) {
        mLo = static_cast<const char*>(source);
        mHi = mLo + size;
        mMapper = mapper;
        mEntries.clear();
        mBoxes.clear();
        mNext = 0;
        mNamesMade = false;
        failed = false;
    }
    const Mapper* mapper() const { return mMapper; }
    bool failed = false;

    template <class T>
    void Take(const char* name, const T& value) {
        const char* p = reinterpret_cast<const char*>(&value);
        if (p >= mLo && p + sizeof(T) <= mHi) {
            mEntries.push_back({name, &typeid(T), &value});
            return;
        }
        auto box = std::make_unique<Held<T>>(value);
        mEntries.push_back({name, &typeid(T), &box->value});
        mBoxes.push_back(std::move(box));
    }
    // The next field taken, when it is `name` of type T.
    template <class T>
    const T* Next(const char* name) {
        if (mNext >= mEntries.size()) return nullptr;
        const Entry& e = mEntries[mNext];
        if ((e.type != &typeid(T) && *e.type != typeid(T)) || (e.name != name && std::strcmp(e.name, name) != 0))
            return nullptr;
        ++mNext;
        return static_cast<const T*>(e.value);
    }
    // The source's fields by name, for code that asks which fields the data holds.
    Json& Names() {
        if (!mNamesMade) {
            mNames = Json::object();
            for (const Entry& e : mEntries) mNames[e.name] = nullptr;
            mNamesMade = true;
        }
        return mNames;
    }

private:
    struct Box {
        virtual ~Box() = default;
    };
    template <class T>
    struct Held : Box {
        explicit Held(const T& v) : value(v) {}
        T value;
    };
    struct Entry {
        const char* name;
        const std::type_info* type;
        const void* value;
    };
    const char* mLo = nullptr;
    const char* mHi = nullptr;
    const Mapper* mMapper = nullptr;
    std::vector<Entry> mEntries;
    std::vector<std::unique_ptr<Box>> mBoxes;
    size_t mNext = 0;
    Json mNames;
    bool mNamesMade = false;
};

template <class T, class = void>
struct HasVisitFields : std::false_type {};
template <class T>
struct HasVisitFields<T, std::void_t<decltype(std::declval<T&>().VisitFields(std::declval<Visitor&>()))>>
    : std::true_type {};

// Values that need a declared domain: numbers, enums and positions, alone or
// in lists, maps and optionals (a bool or a text takes any value it reads).
template <class T>
struct NeedsDomain : std::bool_constant<(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>> {};
template <int N, class F, glm::qualifier Q>
struct NeedsDomain<glm::vec<N, F, Q>> : std::true_type {};
template <class T, class A>
struct NeedsDomain<std::vector<T, A>> : NeedsDomain<T> {};
template <class T>
struct NeedsDomain<std::optional<T>> : NeedsDomain<T> {};
template <class K, class V, class C, class A>
struct NeedsDomain<std::map<K, V, C, A>> : NeedsDomain<V> {};
template <class K, class V, class H, class E, class A>
struct NeedsDomain<std::unordered_map<K, V, H, E, A>> : NeedsDomain<V> {};

class Visitor {
public:
    // Capture, Apply and Remap serve FieldCopy (cloning live objects); Mend
    // checks the declared domains (see FieldDomain.h) into a MendSink.
    enum class Mode { Read, Write, Capture, Apply, Remap, Mend };

    // `context` names where the data comes from (a file and an object path);
    // it starts every error message.
    Visitor(Mode mode, Json& data, std::string context = {}, ReferenceResolver* resolver = nullptr)
        : mMode(mode), mData(&data), mContext(std::move(context)), mResolver(resolver) {}

    bool Reading() const { return mMode == Mode::Read || mMode == Mode::Apply; }
    bool Writing() const { return mMode == Mode::Write || mMode == Mode::Capture; }
    Mode GetMode() const { return mMode; }
    Json& Data() {
        if (mMode == Mode::Apply && mCopy) return mCopy->Names();
        // Data written by hand cannot be taken field by field.
        if (mMode == Mode::Capture && mCopy) mCopy->failed = true;
        return *mData;
    }
    // The copy that Capture, Apply and Remap serve.
    void SetCopy(FieldCopy* copy) { mCopy = copy; }
    FieldCopy* Copy() const { return mCopy; }
    void SetMends(MendSink* sink) { mSink = sink; }
    MendSink* Mends() const { return mSink; }
    const std::string& Context() const { return mContext; }
    ReferenceResolver* Resolver() const { return mResolver; }
    const std::vector<std::string>& Errors() const { return mErrors; }
    bool Ok() const { return mErrors.empty(); }
    void AddError(const std::string& field, const std::string& message) {
        mErrors.push_back(mContext + (mContext.empty() ? "" : ": ") + "field \"" + field + "\": " + message);
    }

    template <class T>
    void operator()(const char* name, T& value) {
        if (mMode == Mode::Write) {
            if (!mData->is_object()) *mData = Json::object();
            (*mData)[name] = FieldTraits<T>::Write(value, *this);
            return;
        }
        if (mMode == Mode::Capture) {
            mCopy->Take(name, value);
            return;
        }
        if (mMode == Mode::Apply) {
            const T* from = mCopy->Next<T>(name);
            if (!from) {
                mCopy->failed = true;
                return;
            }
            value = *from;
            Remap(value);
            return;
        }
        if (mMode == Mode::Remap) {
            FieldRemap<T>::Remap(value, *this);
            return;
        }
        if (mMode == Mode::Mend) {
            mSink->Push(name);
            if constexpr (NeedsDomain<T>::value) mSink->Undeclared();
            else FieldMend<T>::Mend(value, *this);
            mSink->Pop();
            return;
        }
        if (!mData->is_object()) return;
        auto it = mData->find(name);
        if (it == mData->end()) return;
        try {
            FieldTraits<T>::Read(*it, value, *this);
        } catch (const std::exception& e) {
            AddError(name, e.what());
        }
    }

    // A field with its domain: a Domain, or a callable making one (read only
    // by the mend walk, so a domain that asks the tables costs nothing else).
    template <class T, class D>
    void operator()(const char* name, T& value, D&& domain) {
        if (mMode != Mode::Mend) {
            (*this)(name, value);
            return;
        }
        mSink->Push(name);
        if constexpr (std::is_invocable_v<D>) FieldDomainOf<T>::Apply(value, domain(), *this);
        else FieldDomainOf<T>::Apply(value, domain, *this);
        mSink->Pop();
    }

    // Points references inside a copied value at the clone.
    template <class T>
    void Remap(T& value) {
        const Mode saved = mMode;
        mMode = Mode::Remap;
        FieldRemap<T>::Remap(value, *this);
        mMode = saved;
    }

    // Runs `VisitFields` of a nested value on a sub-object of the data.
    template <class T>
    void Nested(Json& sub, T& value) {
        if (mCopy && mMode != Mode::Read && mMode != Mode::Write) {
            mCopy->failed = true;
            return;
        }
        Json* saved = mData;
        mData = &sub;
        value.VisitFields(*this);
        mData = saved;
    }

private:
    Mode mMode;
    Json* mData;
    std::string mContext;
    ReferenceResolver* mResolver;
    std::vector<std::string> mErrors;
    FieldCopy* mCopy = nullptr;
    MendSink* mSink = nullptr;
};

// Writes all fields of `value` as a JSON object.
template <class T>
Json WriteFields(T& value) {
    Json j = Json::object();
    Visitor v(Visitor::Mode::Write, j);
    value.VisitFields(v);
    return j;
}

// Reads the fields that `data` names into `value`; returns the error lines.
template <class T>
std::vector<std::string> ReadFields(const Json& data, T& value, const std::string& context = {},
                                    ReferenceResolver* resolver = nullptr) {
    Json copy = data;
    Visitor v(Visitor::Mode::Read, copy, context, resolver);
    value.VisitFields(v);
    return v.Errors();
}

namespace detail {
inline std::string JsonTypeName(const Json& j) { return j.type_name(); }
[[noreturn]] inline void Expect(const char* what, const Json& j) {
    throw FieldError(std::string("expected ") + what + ", got " + j.dump());
}
// A number beyond a float field's range is held at its end (an import
// refuses it, see ValuesKept): never infinity, which is no JSON.
template <class T>
T HeldAtEnd(double x) {
    const double top = static_cast<double>(std::numeric_limits<T>::max());
    return static_cast<T>(x > top ? top : (x < -top ? -top : x));
}
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static Json Write(const bool& v, Visitor&) { return v; }
    static void Read(const Json& j, bool& v, Visitor&) {
        if (j.is_boolean()) v = j.get<bool>();
        else if (j.is_number_integer()) v = j.get<int64_t>() != 0;
        else detail::Expect("a bool", j);
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Json Write(const T& v, Visitor&) { return v; }
    static void Read(const Json& j, T& v, Visitor&) {
        // A value the field cannot hold is refused, never wrapped.
        if (j.is_number_unsigned()) {
            if (j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<T>::max())) OutOfRange(j);
            v = static_cast<T>(j.get<uint64_t>());
        } else if (j.is_number_integer()) {
            int64_t x = j.get<int64_t>();
            if (x < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                (std::is_signed_v<T> && x > static_cast<int64_t>(std::numeric_limits<T>::max())))
                OutOfRange(j);
            v = static_cast<T>(x);
        } else if (j.is_number_float()) {
            double x = j.get<double>();
            if (!(x >= static_cast<double>(std::numeric_limits<T>::min()) &&
                  x < static_cast<double>(std::numeric_limits<T>::max()) + 1.0))
                OutOfRange(j);
            v = static_cast<T>(x);
        } else if (j.is_boolean()) {
            v = j.get<bool>() ? 1 : 0;
        } else {
            detail::Expect("an integer", j);
        }
    }
    [[noreturn]] static void OutOfRange(const Json& j) {
        throw FieldError(j.dump() + " is out of range for a " + std::to_string(sizeof(T) * 8) + "-bit " +
                         (std::is_signed_v<T> ? "integer" : "unsigned integer"));
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Json Write(const T& v, Visitor&) { return v; }
    static void Read(const Json& j, T& v, Visitor&) {
        if (!j.is_number()) detail::Expect("a number", j);
        v = detail::HeldAtEnd<T>(j.get<double>());
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static Json Write(const T& v, Visitor&) { return static_cast<int64_t>(v); }
    static void Read(const Json& j, T& v, Visitor&) {
        if (j.is_number_integer()) v = static_cast<T>(j.get<int64_t>());
        else detail::Expect("an enum number", j);
    }
};

template <>
struct FieldTraits<std::string> {
    static Json Write(const std::string& v, Visitor&) { return v; }
    static void Read(const Json& j, std::string& v, Visitor&) {
        if (j.is_string()) v = j.get<std::string>();
        else if (j.is_null()) v.clear();
        else detail::Expect("a text", j);
    }
};

template <>
struct FieldTraits<Json> {
    static Json Write(const Json& v, Visitor&) { return v; }
    static void Read(const Json& j, Json& v, Visitor&) { v = j; }
};

namespace detail {
template <int N>
inline void ReadFloats(const Json& j, float* out, const char* what) {
    if (!j.is_array() || j.size() != static_cast<size_t>(N)) Expect(what, j);
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) Expect(what, j);
        out[i] = detail::HeldAtEnd<float>(j[i].get<double>());
    }
}
}  // namespace detail

template <>
struct FieldTraits<glm::vec2> {
    static Json Write(const glm::vec2& v, Visitor&) { return Json::array({v.x, v.y}); }
    static void Read(const Json& j, glm::vec2& v, Visitor&) { detail::ReadFloats<2>(j, &v.x, "[x, y]"); }
};
template <>
struct FieldTraits<glm::vec3> {
    static Json Write(const glm::vec3& v, Visitor&) { return Json::array({v.x, v.y, v.z}); }
    static void Read(const Json& j, glm::vec3& v, Visitor&) { detail::ReadFloats<3>(j, &v.x, "[x, y, z]"); }
};
template <>
struct FieldTraits<glm::vec4> {
    static Json Write(const glm::vec4& v, Visitor&) { return Json::array({v.x, v.y, v.z, v.w}); }
    static void Read(const Json& j, glm::vec4& v, Visitor&) { detail::ReadFloats<4>(j, &v.x, "[x, y, z, w]"); }
};
// Rotations are written as Euler angles in degrees; four numbers read as x, y, z, w.
template <>
struct FieldTraits<glm::quat> {
    static Json Write(const glm::quat& q, Visitor&) {
        glm::vec3 e = glm::degrees(glm::eulerAngles(q));
        return Json::array({e.x, e.y, e.z});
    }
    static void Read(const Json& j, glm::quat& q, Visitor&) {
        if (j.is_array() && j.size() == 4) {
            float f[4];
            detail::ReadFloats<4>(j, f, "[x, y, z, w]");
            q = glm::quat(f[3], f[0], f[1], f[2]);
        } else {
            glm::vec3 e;
            detail::ReadFloats<3>(j, &e.x, "Euler angles [x, y, z] or a quaternion [x, y, z, w]");
            q = glm::quat(glm::radians(e));
        }
    }
};
// Colours: [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldTraits<Color> {
    static Json Write(const Color& c, Visitor&) { return Json::array({c.r, c.g, c.b, c.a}); }
    static void Read(const Json& j, Color& c, Visitor&) {
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            if (s.size() == 7 || s.size() == 9) {
                if (s[0] == '#') {
                    auto hex = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
                    c = Color(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f);
                    return;
                }
            }
            detail::Expect("a colour \"#RRGGBB[AA]\"", j);
        }
        if (j.is_array() && j.size() == 3) {
            detail::ReadFloats<3>(j, &c.r, "[r, g, b, a]");
            c.a = 1;
            return;
        }
        detail::ReadFloats<4>(j, &c.r, "[r, g, b, a]");
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static Json Write(const std::vector<T>& v, Visitor& vis) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldTraits<T>::Write(e, vis));
        return a;
    }
    static void Read(const Json& j, std::vector<T>& v, Visitor& vis) {
        if (j.is_null()) {
            v.clear();
            return;
        }
        if (!j.is_array()) detail::Expect("a list", j);
        std::vector<T> out;
        out.reserve(j.size());
        for (const auto& e : j) {
            T item{};
            FieldTraits<T>::Read(e, item, vis);
            out.push_back(std::move(item));
        }
        v = std::move(out);
    }
};

namespace detail {
template <class K>
std::string KeyText(const K& k) {
    if constexpr (std::is_same_v<K, std::string>) return k;
    else if constexpr (std::is_enum_v<K>) return std::to_string(static_cast<int64_t>(k));
    else return std::to_string(k);
}
template <class K>
K KeyFrom(const std::string& s) {
    if constexpr (std::is_same_v<K, std::string>) return s;
    else if constexpr (std::is_enum_v<K>) return static_cast<K>(std::stoll(s));
    else if constexpr (std::is_floating_point_v<K>) return static_cast<K>(std::stod(s));
    else return static_cast<K>(std::stoll(s));
}
}  // namespace detail

// Maps are JSON objects keyed by the key's text, in the map's own order.
template <class M>
struct MapTraits {
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    static Json Write(const M& m, Visitor& vis) {
        Json o = Json::object();
        for (const auto& [k, v] : m) o[detail::KeyText(k)] = FieldTraits<V>::Write(v, vis);
        return o;
    }
    static void Read(const Json& j, M& m, Visitor& vis) {
        if (j.is_null()) {
            m.clear();
            return;
        }
        if (!j.is_object()) detail::Expect("an object", j);
        M out;
        for (auto it = j.begin(); it != j.end(); ++it) {
            V item{};
            FieldTraits<V>::Read(it.value(), item, vis);
            out.emplace(detail::KeyFrom<K>(it.key()), std::move(item));
        }
        m = std::move(out);
    }
};
template <class K, class V, class C, class A>
struct FieldTraits<std::map<K, V, C, A>> : MapTraits<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct FieldTraits<std::unordered_map<K, V, H, E, A>> : MapTraits<std::unordered_map<K, V, H, E, A>> {};

template <class T>
struct FieldTraits<std::optional<T>> {
    static Json Write(const std::optional<T>& v, Visitor& vis) {
        return v ? FieldTraits<T>::Write(*v, vis) : Json(nullptr);
    }
    static void Read(const Json& j, std::optional<T>& v, Visitor& vis) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        T item{};
        FieldTraits<T>::Read(j, item, vis);
        v = std::move(item);
    }
};

// Any class with VisitFields is a nested JSON object.
template <class T>
struct FieldTraits<T, std::enable_if_t<HasVisitFields<T>::value>> {
    static Json Write(const T& v, Visitor& vis) {
        Json o = Json::object();
        Visitor sub(Visitor::Mode::Write, o, vis.Context(), vis.Resolver());
        const_cast<T&>(v).VisitFields(sub);
        return o;
    }
    static void Read(const Json& j, T& v, Visitor& vis) {
        if (j.is_null()) return;
        if (!j.is_object()) detail::Expect("an object", j);
        Json copy = j;
        Visitor sub(Visitor::Mode::Read, copy, vis.Context(), vis.Resolver());
        v.VisitFields(sub);
        if (!sub.Ok()) throw FieldError(sub.Errors().front());
    }
};

// Containers and records that may hold references.
template <class T>
struct FieldRemap<std::vector<T>> {
    static void Remap(std::vector<T>& list, Visitor& v) {
        for (auto& e : list) FieldRemap<T>::Remap(e, v);
    }
};
template <class T>
struct FieldRemap<std::optional<T>> {
    static void Remap(std::optional<T>& o, Visitor& v) {
        if (o) FieldRemap<T>::Remap(*o, v);
    }
};
template <class K, class V, class C, class A>
struct FieldRemap<std::map<K, V, C, A>> {
    static void Remap(std::map<K, V, C, A>& m, Visitor& v) {
        for (auto& [k, e] : m) FieldRemap<V>::Remap(e, v);
    }
};
template <class K, class V, class H, class E, class A>
struct FieldRemap<std::unordered_map<K, V, H, E, A>> {
    static void Remap(std::unordered_map<K, V, H, E, A>& m, Visitor& v) {
        for (auto& [k, e] : m) FieldRemap<V>::Remap(e, v);
    }
};
// A record held by pointer: the copy gets a record of its own, as reading
// its data would make one.
template <class T>
struct FieldRemap<std::shared_ptr<T>> {
    static void Remap(std::shared_ptr<T>& p, Visitor& v) {
        if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>) {
            if (!p) return;
            p = std::make_shared<T>(*p);
            FieldRemap<T>::Remap(*p, v);
        }
    }
};
template <class T>
struct FieldRemap<T, std::enable_if_t<HasVisitFields<T>::value>> {
    static void Remap(T& value, Visitor& v) { value.VisitFields(v); }
};

}  // namespace engine

#include "engine/core/FieldMendWalk.h"
