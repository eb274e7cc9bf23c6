#include "engine/core/JsonRead.h"

#include <utility>

#include "engine/core/JsonParser.h"

namespace engine::JsonRead {

namespace {

namespace od = simdjson::ondemand;

// Deep enough for any data file; beyond it the library reads without
// recursing here.
constexpr int kMaxDepth = 64;

// A number as the library reads it: a non-negative integer unsigned, a
// negative one (and -0) signed, anything with a fraction or exponent a double.
template <class V>
bool Number(V& v, Json& out) {
    const bool negative = v.is_negative();
    JsonParser::Number n;
    if (!JsonParser::ReadNumber(v, n)) return false;  // the library reads it
    switch (n.type) {
        case od::number_type::floating_point_number: out = n.d; return true;
        case od::number_type::signed_integer:
            if (negative) out = n.i;
            else out = static_cast<uint64_t>(n.i);
            return true;
        case od::number_type::unsigned_integer: out = n.u; return true;
    }
    return false;
}

// A number, text, true, false or null; in a value, or a document of one
// scalar (which simdjson reads apart from values).
template <class V>
bool Scalar(V& v, od::json_type type, Json& out) {
    switch (type) {
        case od::json_type::number: return Number(v, out);
        case od::json_type::string: {
            std::string_view s;
            if (v.get_string().get(s)) return false;
            out = std::string(s);
            return true;
        }
        case od::json_type::boolean: {
            bool b;
            if (v.get_bool().get(b)) return false;
            out = b;
            return true;
        }
        case od::json_type::null: {
            bool null = false;
            if (v.is_null().get(null) || !null) return false;
            out = nullptr;
            return true;
        }
        default: return false;
    }
}

bool Value(od::value v, Json& out, int depth) {
    if (depth > kMaxDepth) return false;
    od::json_type type;
    if (v.type().get(type)) return false;
    switch (type) {
        case od::json_type::array: {
            od::array a;
            if (v.get_array().get(a)) return false;
            out = Json::array();
            auto& list = out.get_ref<Json::array_t&>();
            // Sized once: growing would move every element at each doubling
            // and leave up to half the room unused in a kept value.
            size_t count = 0;
            if (a.count_elements().get(count)) return false;
            list.reserve(count);
            for (auto e : a) {
                od::value ev;
                if (e.get(ev)) return false;
                list.emplace_back();
                if (!Value(ev, list.back(), depth + 1)) return false;
            }
            return true;
        }
        case od::json_type::object: {
            od::object o;
            if (v.get_object().get(o)) return false;
            out = Json::object();
            auto& obj = out.get_ref<Json::object_t&>();
            // A growing ordered object copies each key at each doubling.
            size_t count = 0;
            if (o.count_fields().get(count)) return false;
            obj.reserve(count);
            for (auto f : o) {
                od::field field;
                std::string_view key;
                if (std::move(f).get(field) || field.unescaped_key().get(key)) return false;
                for (const auto& kv : obj)
                    if (kv.first == key) return false;  // the library keeps the last of duplicates
                obj.emplace_back(std::string(key), Json());
                if (!Value(field.value(), obj.back().second, depth + 1)) return false;
            }
            return true;
        }
        default: return Scalar(v, type, out);
    }
}

}  // namespace

std::optional<Json> Parse(std::string_view text) {
    od::document doc;
    if (JsonParser::Parser().iterate(JsonParser::Padded(text)).get(doc)) return std::nullopt;
    od::json_type type;
    if (doc.type().get(type)) return std::nullopt;
    Json out;
    if (type == od::json_type::array || type == od::json_type::object) {
        od::value root;
        if (doc.get_value().get(root) || !Value(root, out, 0)) return std::nullopt;
    } else if (!Scalar(doc, type, out)) {
        return std::nullopt;
    }
    // Anything after the value: OUT_OF_BOUNDS says there is nothing.
    if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS) return std::nullopt;
    return out;
}

Json Read(std::string_view text) {
    if (auto v = Parse(text)) return std::move(*v);
    return Json::parse(text);
}

}  // namespace engine::JsonRead
