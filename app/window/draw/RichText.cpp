/*
 * Splits label text into runs of a single style, reading tags as it goes. ParseRichText keeps
 * stacks of colours and sizes and depth counts for bold and italic; each tag ends the current run
 * and changes the style of what follows. ParseColor reads colour values and is also usable alone.
 */
#include "app/window/draw/RichText.h"

#include <cctype>
#include <cstdlib>

namespace app::window {

namespace {

struct NamedColor {
    const char* name;
    glm::vec4 value;
};
// Names are in lower case because ParseColor lowers its input before comparing. "green" is half
// intensity and "lime" is full green.
constexpr NamedColor kColorNames[] = {
    {"black", {0, 0, 0, 1}},       {"white", {1, 1, 1, 1}},      {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},    {"lime", {0, 1, 0, 1}},       {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},      {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},     {"magenta", {1, 0, 1, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}}, {"brown", {0.65f, 0.16f, 0.16f, 1}},
};

std::string Lower(std::string s) {
    // The cast matters: std::tolower is undefined for negative values, which bytes of UTF-8 text
    // can be where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Unquote(std::string s) {
    // Removes one pair of matching quotes; a lone or mismatched quote stays.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) return s.substr(1, s.size() - 2);
    return s;
}

// The value of `key="v"` (or key=v) inside a tag's body.
std::string Attribute(const std::string& body, const std::string& key) {
    size_t at = body.find(key + "=");
    if (at == std::string::npos) return {};
    size_t start = at + key.size() + 1;
    if (start < body.size() && (body[start] == '"' || body[start] == '\'')) {
        size_t end = body.find(body[start], start + 1);
        // Without a closing quote, the value runs to the end of the body.
        return body.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    }
    size_t end = body.find(' ', start);
    return body.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

std::optional<glm::vec4> ParseColor(const std::string& text) {
    std::string s = Unquote(text);
    if (!s.empty() && s[0] == '#') {
        std::string hex = s.substr(1);
        for (char c : hex)
            if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        if (hex.size() == 3 || hex.size() == 4) {
            std::string wide;
            // Each short digit is doubled: "#F80" becomes FF8800, which is (1, 0.533, 0) with
            // alpha 1.
            for (char c : hex) wide += std::string(2, c);
            hex = wide;
        }
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        auto channel = [&](size_t i) { return static_cast<float>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)) / 255.0f; };
        return glm::vec4(channel(0), channel(2), channel(4), hex.size() == 8 ? channel(6) : 1.0f);
    }
    std::string name = Lower(s);
    for (const auto& n : kColorNames)
        if (name == n.name) return n.value;
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(const std::string& text, const glm::vec4& color, float size, bool bold,
                                   bool italic, bool rich) {
    std::vector<TextRun> runs;
    // The label's own colour and size sit at the bottom of the stacks. Closing tags pop only above
    // them, so back() is valid even with stray closing tags.
    std::vector<glm::vec4> colors{color};
    std::vector<float> sizes{size};
    // Counts rather than flags, so nested tags work: in a bold label, <b>x</b> goes from 1 to 2
    // and back to 1, and the text after it stays bold.
    int boldDepth = bold ? 1 : 0, italicDepth = italic ? 1 : 0;
    TextRun current;
    auto style = [&](TextRun& r) {
        r.color = colors.back();
        r.size = sizes.back();
        r.bold = boldDepth > 0;
        r.italic = italicDepth > 0;
    };
    auto flush = [&] {
        // Empty runs are skipped, so tags standing side by side leave nothing between them.
        if (!current.text.empty()) runs.push_back(current);
        current = TextRun{};
        style(current);
    };
    style(current);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') {
            // Pending text goes out first to keep the order: "a\nb" gives three runs, even when
            // rich is false.
            flush();
            TextRun nl;
            style(nl);
            nl.text = "\n";
            runs.push_back(nl);
            continue;
        }
        if (c == '<' && rich) {
            size_t close = text.find('>', i + 1);
            size_t reopen = text.find('<', i + 1);
            // A tag needs a '>' before the next '<', and a letter or '/' right after the '<'. So
            // "a < b" and "<3>" stay text, and in "<<b>" only the second '<' opens a tag.
            if (close != std::string::npos && close > i + 1 && (reopen == std::string::npos || reopen > close) &&
                (std::isalpha(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '/')) {
                std::string body = text.substr(i + 1, close - i - 1);
                std::string name = Lower(body.substr(0, body.find_first_of("= ")));
                // Flushed before the style changes, so the text before the tag keeps its old
                // style.
                flush();
                if (name == "b") ++boldDepth;
                else if (name == "/b") boldDepth = std::max(0, boldDepth - 1);
                else if (name == "i") ++italicDepth;
                else if (name == "/i") italicDepth = std::max(0, italicDepth - 1);
                else if (name == "color") colors.push_back(ParseColor(body.substr(6)).value_or(colors.back()));
                else if (name == "/color" && colors.size() > 1) colors.pop_back();
                else if (name == "size") {
                    float s = std::strtof(Unquote(body.substr(5)).c_str(), nullptr);
                    // A size that is not above zero pushes the current one again, so its closing
                    // tag still has an entry of its own to pop.
                    sizes.push_back(s > 0 ? s : sizes.back());
                } else if (name == "/size" && sizes.size() > 1) sizes.pop_back();
                else if (name == "sprite") {
                    // For <sprite="ui" name="x"> the space is at 11, so four characters from 7 are
                    // taken and unquoted to ui, and the run's sprite becomes ui/x.
                    std::string atlas = body.size() > 7 && body[6] == '=' ? Unquote(body.substr(7, body.find(' ') - 7)) : "";
                    std::string sprite = Attribute(body, "name");
                    // A sprite tag without a name adds no run.
                    if (!sprite.empty()) {
                        TextRun s;
                        style(s);
                        s.sprite = atlas.empty() ? sprite : atlas + "/" + sprite;
                        runs.push_back(s);
                    }
                }
                // flush styled the new run before the tag took effect, so it is styled again here.
                style(current);
                // The loop's own increment then steps past the '>'.
                i = close;
                continue;
            }
        }
        current.text += c;
    }
    // Text after the last tag or newline is still pending here; empty input returns no runs.
    flush();
    return runs;
}

}  // namespace app::window
