/*
 * Turns the JSON sprite catalogue into a name-sorted list of fully resolved sprite specs.
 * LoadCatalogue reads the file and hands the JSON to ParseCatalogue, which checks the keys, lays a
 * sprite's own fields over those of its style and passes the merged object to Resolve for defaults
 * and range checks. Problems are thrown as std::runtime_error, and the outer layers add the sprite
 * and file names to the message. The final sort is what lets ArtCatalogue::Has use a binary
 * search.
 */
#include "tools/art/ArtCatalogue.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>

namespace tools {

namespace {

const std::map<std::string, SpriteShape>& Shapes() {
    static const std::map<std::string, SpriteShape> shapes = {
        {"rect", SpriteShape::Rect},   {"roundrect", SpriteShape::RoundRect}, {"pill", SpriteShape::Pill},
        {"circle", SpriteShape::Circle}, {"ring", SpriteShape::Ring},         {"diamond", SpriteShape::Diamond},
        {"hexagon", SpriteShape::Hexagon},
    };
    return shapes;
}

// CheckKeys rejects a key that is not listed here, so a new field has to be added both here and in
// Resolve.
const char* const kKeys[] = {"style", "shape", "size", "fill", "fill2", "edge", "edgeWidth", "radius",
                             "thickness", "label", "ink", "labelSize", "slice"};

// Checks key names only; missing keys and wrong value types surface later, in Resolve. Styles are
// checked too, even those that no sprite uses.
void CheckKeys(const nlohmann::json& fields, const std::string& what) {
    if (!fields.is_object()) throw std::runtime_error(what + ": an object is expected");
    for (auto& [key, value] : fields.items())
        if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
            throw std::runtime_error(what + ": unknown key \"" + key + "\"");
}

// Expects fields with the style already merged in. Whatever fails inside leaves as a runtime_error
// that starts with the sprite's name.
SpriteSpec Resolve(const std::string& name, const nlohmann::json& fields) {
    const std::string what = "sprite \"" + name + "\"";
    auto field = [&](const char* key) -> const nlohmann::json& {
        // The lookup below is on a const object, where operator[] must not be given an absent key,
        // so the presence test has to come first.
        if (!fields.contains(key)) throw std::runtime_error(what + ": no \"" + std::string(key) + "\"");
        return fields[key];
    };
    auto color = [&](const char* key) {
        try {
            return ParseColor(field(key).get<std::string>());
        } catch (const std::exception& e) {
            // Adds the key to ParseColor's message, which by itself quotes only the bad text. The
            // same catch covers a missing key and a value that is not a string.
            throw std::runtime_error(what + ": \"" + key + "\": " + e.what());
        }
    };
    try {
        SpriteSpec s;
        s.name = name;
        auto shape = Shapes().find(field("shape").get<std::string>());
        if (shape == Shapes().end())
            throw std::runtime_error("\"shape\" \"" + fields["shape"].get<std::string>() + "\" is not a shape");
        s.shape = shape->second;
        auto& size = field("size");
        s.width = size.at(0).get<int32_t>();
        s.height = size.at(1).get<int32_t>();
        if (s.width < 1 || s.height < 1 || s.width > 1024 || s.height > 1024)
            throw std::runtime_error("\"size\" must lie in 1..1024");
        s.fill = color("fill");
        // Without "fill2" both ends of the gradient are equal, which gives a flat fill.
        s.fill2 = fields.contains("fill2") ? color("fill2") : s.fill;
        if (fields.contains("edge")) s.edge = color("edge");
        // An edge colour alone gives an outline 2 wide; without one the width defaults to 0.
        s.edgeWidth = fields.value("edgeWidth", fields.contains("edge") ? 2.0f : 0.0f);
        // This default and the next scale with the shorter side: a 100 x 40 sprite gets radius 8
        // and thickness 6.
        s.radius = fields.value("radius", std::min(s.width, s.height) * 0.2f);
        s.thickness = fields.value("thickness", std::min(s.width, s.height) * 0.15f);
        s.label = fields.value("label", std::string());
        if (fields.contains("ink")) s.ink = color("ink");
        s.labelSize = fields.value("labelSize", 0.0f);
        if (fields.contains("slice")) {
            auto& sl = fields["slice"];
            // A single number sets all four insets.
            if (sl.is_number()) s.slice = glm::ivec4(sl.get<int32_t>());
            else s.slice = {sl.at(0).get<int32_t>(), sl.at(1).get<int32_t>(), sl.at(2).get<int32_t>(),
                            sl.at(3).get<int32_t>()};
            // Opposite insets may meet but not overlap: on a sprite 64 wide, left 40 with right 24
            // passes, while left 40 with right 30 is refused because 70 exceeds 64.
            if (s.slice.x < 0 || s.slice.y < 0 || s.slice.z < 0 || s.slice.w < 0 || s.slice.x + s.slice.z > s.width ||
                s.slice.y + s.slice.w > s.height)
                throw std::runtime_error("\"slice\" does not fit the size");
        }
        return s;
    } catch (const nlohmann::json::exception& e) {
        // JSON exceptions do not derive from std::runtime_error, so they need a handler of their
        // own.
        throw std::runtime_error(what + ": " + e.what());
    } catch (const std::runtime_error& e) {
        std::string m = e.what();
        // Messages from the field and color helpers already begin with the sprite's name and pass
        // unchanged; the others get it added here, so it appears once.
        if (m.rfind(what, 0) == 0) throw;
        throw std::runtime_error(what + ": " + m);
    }
}

}  // namespace

bool ArtCatalogue::Has(const std::string& name) const {
    // Needs sprites in the name order that ParseCatalogue leaves; entries appended later without
    // sorting could be missed.
    auto it = std::lower_bound(sprites.begin(), sprites.end(), name,
                               [](const SpriteSpec& s, const std::string& n) { return s.name < n; });
    return it != sprites.end() && it->name == name;
}

glm::vec4 ParseColor(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        throw std::runtime_error("\"" + text + "\" is not a colour (#RRGGBB or #RRGGBBAA)");
    // Starting from ones leaves alpha at 1 when the text has only six digits.
    glm::vec4 c(1.0f);
    // i takes 0, 2, 4 and, for nine characters, 6, and i / 2 is the channel. "#FF8000" gives 1,
    // 128/255 (about 0.502), 0 and alpha 1.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const std::string hex = text.substr(i + 1, 2);
        // std::stoi alone would accept a sign, leading space or trailing junk, such as "+1" or
        // "1g", so both characters are tested first.
        if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            throw std::runtime_error("\"" + text + "\" is not a colour (#RRGGBB or #RRGGBBAA)");
        c[static_cast<int>(i / 2)] = static_cast<float>(std::stoi(hex, nullptr, 16)) / 255.0f;
    }
    return c;
}

ArtCatalogue ParseCatalogue(const nlohmann::json& j) {
    if (!j.is_object() || !j.contains("sprites")) throw std::runtime_error("a catalogue needs \"sprites\"");
    const nlohmann::json styles = j.value("styles", nlohmann::json::object());
    for (auto& [name, fields] : styles.items()) CheckKeys(fields, "style \"" + name + "\"");
    ArtCatalogue cat;
    for (auto& [name, own] : j["sprites"].items()) {
        const std::string what = "sprite \"" + name + "\"";
        CheckKeys(own, what);
        if (name.empty() || name.rfind("__", 0) == 0) throw std::runtime_error(what + ": the name is reserved");
        nlohmann::json fields = nlohmann::json::object();
        if (own.contains("style")) {
            const std::string style = own["style"].get<std::string>();
            if (!styles.contains(style)) throw std::runtime_error(what + ": no style \"" + style + "\"");
            fields = styles[style];
        }
        // The sprite's value replaces the style's whole value, arrays included: a sprite's "size"
        // is not merged element by element. "style" is copied as well, but Resolve does not read
        // it.
        for (auto& [k, v] : own.items()) fields[k] = v;
        cat.sprites.push_back(Resolve(name, fields));
    }
    std::sort(cat.sprites.begin(), cat.sprites.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return cat;
}

ArtCatalogue LoadCatalogue(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    try {
        return ParseCatalogue(nlohmann::json::parse(in));
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

}  // namespace tools
