/*
 * Parses a plain subset of JSON by recursive descent and leaves everything else to the JSON
 * library. One Reader walks the text with a single forward pointer, and each nested value
 * continues where the last one stopped. Nothing backtracks: the first refusal travels up as false,
 * Parse drops the partial value, and Read parses the whole text again with the library for its
 * value or its error.
 */
#include "engine/core/PlainJson.h"

#include <charconv>

namespace engine::PlainJson {

namespace {

bool Digit(const char* p, const char* end) { return p < end && *p >= '0' && *p <= '9'; }

class Reader {
public:
    Reader(const char* p, const char* end) : p(p), end(end) {}

    bool Value(Json& out, int depth) {
        // The outermost value has depth 0 and each bracket adds one, so a value inside 65 brackets
        // is refused. This bounds the recursion.
        if (depth > 64) return false;
        Space();
        if (p == end) return false;
        switch (*p) {
            case '{': return Object(out, depth);
            case '[': return Array(out, depth);
            case '"': {
                std::string s;
                if (!String(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't': return Word("true", out, Json(true));
            case 'f': return Word("false", out, Json(false));
            case 'n': return Word("null", out, Json(nullptr));
            default: {
                Number n;
                if (!ScanNumber(p, end, n)) return false;
                // The kind picks the type assigned, and with it the Json number kind: 7 is
                // unsigned, -7 signed and 7.0 a double.
                if (n.kind == NumberKind::Double) out = n.d;
                else if (n.kind == NumberKind::Signed) out = n.i;
                else out = n.u;
                return true;
            }
        }
    }
    bool AtEnd() {
        // Only white space may follow the value, so "1 2" is refused.
        Space();
        return p == end;
    }

private:
    const char* p;
    const char* end;

    void Space() {
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    }
    bool Char(char c) {
        Space();
        // A mismatch consumes nothing but white space, so callers can use this to test for an
        // optional bracket or comma.
        if (p == end || *p != c) return false;
        ++p;
        return true;
    }
    bool Word(std::string_view word, Json& out, Json value) {
        // The length is checked first, so the comparison never reads past the end.
        if (static_cast<size_t>(end - p) < word.size() || std::string_view(p, word.size()) != word) return false;
        p += word.size();
        out = std::move(value);
        return true;
    }
    // Printable ASCII or whole UTF-8 characters, and the one-letter escapes.
    bool String(std::string& out) {
        if (p == end || *p != '"') return false;
        // start marks a run of bytes not yet copied. Runs are appended whole at an escape or at
        // the closing quote, so text without escapes is copied once.
        const char* start = ++p;
        out.clear();
        while (p < end && *p != '"') {
            const auto c = static_cast<unsigned char>(*p);
            if (c < 0x20) return false;
            if (c == '\\') {
                out.append(start, p);
                if (++p == end) return false;
                switch (*p) {
                    case '"': out += '"'; break;
                    case '\\': out += '\\'; break;
                    case '/': out += '/'; break;
                    case 'b': out += '\b'; break;
                    case 'f': out += '\f'; break;
                    case 'n': out += '\n'; break;
                    case 'r': out += '\r'; break;
                    case 't': out += '\t'; break;
                    default: return false;  // \u and anything else: the library
                }
                // The next run begins after the escape letter: in a\nb, "a" is copied, then a line
                // feed, and start moves to "b".
                start = ++p;
                continue;
            }
            if (c < 0x80) {
                ++p;
                continue;
            }
            // The lead byte gives the character's length. Stray continuation bytes, C0, C1 and F5
            // upwards get 0 and are refused.
            const int len = c >= 0xC2 && c < 0xE0 ? 2 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xF0 && c < 0xF5 ? 4 : 0;
            if (len == 0 || end - p < len) return false;
            for (int k = 1; k < len; ++k)
                if ((static_cast<unsigned char>(p[k]) & 0xC0) != 0x80) return false;
            // Overlong forms and surrogates, which the JSON library refuses.
            const auto c1 = static_cast<unsigned char>(p[1]);
            // ED A0 80, for example, would be the surrogate U+D800. The F4 test covers another
            // case, characters past U+10FFFF.
            if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0) || (c == 0xF0 && c1 < 0x90) ||
                (c == 0xF4 && c1 >= 0x90))
                return false;
            p += len;
        }
        if (p == end) return false;
        out.append(start, p);
        ++p;
        return true;
    }
    bool Array(Json& out, int depth) {
        ++p;
        out = Json::array();
        if (Char(']')) return true;
        do {
            Json v;
            // A comma must be followed by a value, so "[1,]" fails here on the bracket.
            if (!Value(v, depth + 1)) return false;
            out.push_back(std::move(v));
        } while (Char(','));
        return Char(']');
    }
    bool Object(Json& out, int depth) {
        ++p;
        out = Json::object();
        if (Char('}')) return true;
        // Members are appended directly to the object's storage in text order. That append looks
        // for no equal key, so the loop below has to.
        auto& obj = out.get_ref<Json::object_t&>();
        do {
            Space();
            std::string key;
            if (!String(key) || !Char(':')) return false;
            for (const auto& kv : obj)
                if (kv.first == key) return false;  // the library keeps the last of duplicates
            Json v;
            if (!Value(v, depth + 1)) return false;
            obj.emplace_back(std::move(key), std::move(v));
        } while (Char(','));
        return Char('}');
    }
};

}  // namespace

// Moves p past the number as it scans. On failure p may already have moved, so a caller that wants
// to retry must keep its own copy.
bool ScanNumber(const char*& p, const char* end, Number& out) {
    const char* start = p;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    if (!Digit(p, end)) return false;
    // A leading zero stands alone: in "01" the scan stops before the 1, which the caller then
    // finds where a separator or the end should be.
    if (*p == '0') ++p;
    else
        while (Digit(p, end)) ++p;
    bool whole = true;
    if (p < end && *p == '.') {
        whole = false;
        ++p;
        if (!Digit(p, end)) return false;
        while (Digit(p, end)) ++p;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        whole = false;
        ++p;
        if (p < end && (*p == '+' || *p == '-')) ++p;
        if (!Digit(p, end)) return false;
        while (Digit(p, end)) ++p;
    }
    std::from_chars_result r{};
    if (!whole) {
        out.kind = NumberKind::Double;
        // The grammar is checked by now, so from_chars only converts the scanned range,
        // independent of the locale.
        r = std::from_chars(start, p, out.d);
    } else if (negative) {
        out.kind = NumberKind::Signed;
        // The minus sign decides the type because from_chars accepts none for unsigned values.
        r = std::from_chars(start, p, out.i);
    } else {
        out.kind = NumberKind::Unsigned;
        r = std::from_chars(start, p, out.u);
    }
    // Out of range (a huge integer, an overflowing or vanishing double): the
    // library's own reading decides.
    return r.ec == std::errc() && r.ptr == p;
}

std::optional<Json> Parse(std::string_view text) {
    Reader r(text.data(), text.data() + text.size());
    Json v;
    if (!r.Value(v, 0) || !r.AtEnd()) return std::nullopt;
    return v;
}

Json Read(const std::string& text) {
    if (auto v = Parse(text)) return std::move(*v);
    return Json::parse(text);
}

}  // namespace engine::PlainJson
