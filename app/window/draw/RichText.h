#pragma once
// The rich-text tags a label's text may carry, read into runs of one style:
// <b>, <i>, <color=#RRGGBB[AA] or a name>, <size=N>, their closing tags, and
// inline sprites (<sprite="atlas" name="x">, <sprite name="x">). Unknown tags
// are dropped, as the label shows them; text that only looks like a tag
// ("a < b") stays.

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace app::window {

struct TextRun {
    std::string text;  // UTF-8; "\n" only as a run of its own
    glm::vec4 color{1.0f};
    float size = 14;
    bool bold = false, italic = false;
    std::string sprite;  // an inline sprite instead of text: "atlas/name" or "name"
};

// `color` and `size` are the label's own; `rich` false takes the text as it stands.
std::vector<TextRun> ParseRichText(const std::string& text, const glm::vec4& color, float size, bool bold,
                                   bool italic, bool rich);
// "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "white", ...).
std::optional<glm::vec4> ParseColor(const std::string& text);

}  // namespace app::window
