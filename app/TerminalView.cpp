#include "app/TerminalView.h"

#include "app/Pointer.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

namespace app {

namespace {

constexpr size_t kLabelColumns = 24;
constexpr const char* kFingerMark = " <== the guide's finger";

// Bytes of the UTF-8 character starting at `b`.
size_t CharLength(unsigned char b) { return b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1; }

uint32_t CodePoint(const std::string& s, size_t i, size_t len) {
    auto b = static_cast<unsigned char>(s[i]);
    if (len == 1) return b;
    uint32_t cp = b & (0x7F >> len);
    for (size_t k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

// The head of `text` that fits `columns`, with "…" when cut.
std::string Fit(const std::string& text, size_t columns) {
    if (DisplayWidth(text) <= columns) return text;
    std::string out;
    size_t used = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t len = CharLength(static_cast<unsigned char>(text[i]));
        const size_t w = DisplayWidth(text.substr(i, len));
        if (used + w + 1 > columns) break;
        out += text.substr(i, len);
        used += w;
        i += len;
    }
    return out + "…";
}

size_t RowsOf(const std::string& line, size_t columns) {
    const size_t w = DisplayWidth(line);
    return w == 0 ? 1 : (w + columns - 1) / columns;
}

// The goods a line's sprites picture, those its label does not name already.
std::string GoodsOf(const engine::UiDumpLine& l, const std::map<std::string, std::string>& names,
                    const std::string& label) {
    std::string out;
    for (const auto& sprite : l.sprites) {
        auto it = names.find(sprite);
        if (it == names.end() || it->second.empty() || label.find(it->second) != std::string::npos ||
            out.find(it->second) != std::string::npos)
            continue;
        out += (out.empty() ? "" : " ") + it->second;
    }
    return out;
}

// What a line of the dump shows in a row; empty for nothing (pictures of no
// goods, empty texts).
std::string Chunk(const engine::UiDumpLine& l, const engine::UiButtonEntry* pressable, bool finger,
                  const std::map<std::string, std::string>& names) {
    if (pressable) {
        std::string label = Fit(pressable->label, kLabelColumns);
        if (std::string goods = GoodsOf(l, names, label); !goods.empty()) label += " " + goods;
        std::string c = "[" + std::to_string(pressable->number) + "] " + label + l.detail;
        return finger ? c + kFingerMark : c;
    }
    if (l.text.rfind("text ", 0) == 0) {
        std::string t = l.text.substr(5);
        if (t.size() >= 2) t = t.substr(1, t.size() - 2);
        return engine::Text::StripRichText(t);
    }
    if (l.text.rfind("image ", 0) == 0 || l.text.rfind("raw image ", 0) == 0) return GoodsOf(l, names, "");
    return l.text;
}

// A button's label as a player reads it: its texts without their markup,
// and for one with no text what it does, not its object's name.
std::string ReadableLabel(const engine::UiButtonEntry& b) {
    if (const engine::GameObject* go = b.object.get(); go && b.label == go->name())
        if (std::string word = ButtonWord(go); !word.empty()) return word;
    return engine::Text::StripRichText(b.label);
}

// Chunks packed into rows of `columns`, the first row starting with `head`.
void Pack(std::vector<std::string>& out, const std::string& head, const std::vector<std::string>& chunks,
          size_t columns) {
    std::string row = head;
    bool empty = true;
    for (const std::string& c : chunks) {
        const size_t need = DisplayWidth(row) + (empty ? 1 : 2) + DisplayWidth(c);
        if (!empty && need > columns) {
            out.push_back(row);
            row = "     ";
            empty = true;
        }
        row += (empty ? " " : "  ") + c;
        empty = false;
    }
    out.push_back(row);
}

}  // namespace

size_t DisplayWidth(const std::string& text) {
    size_t w = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t len = CharLength(static_cast<unsigned char>(text[i]));
        const uint32_t cp = CodePoint(text, i, len);
        // East Asian wide and full-width forms take two columns.
        w += (cp >= 0x1100 && (cp <= 0x115F || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
                               (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
                               (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0xFFE0 && cp <= 0xFFE6) || cp >= 0x1F300))
                 ? 2
                 : 1;
        i += len;
    }
    return w;
}

std::vector<std::string> TerminalView::Compose(const TerminalFrame& frame, size_t listPage,
                                               std::vector<engine::UiButtonEntry>& buttons) {
    buttons.clear();
    const size_t columns = static_cast<size_t>(mColumns);
    std::vector<std::vector<size_t>> numbers(frame.dialogs.size());
    for (size_t d = 0; d < frame.dialogs.size(); ++d)
        for (const auto& p : frame.dialogs[d].pressables) {
            numbers[d].push_back(buttons.size());
            buttons.push_back(p);
            buttons.back().label = ReadableLabel(p);
        }
    NumberButtons(buttons);
    // The finger's button: the one it points at, or the one holding what it points at.
    const engine::UiButtonEntry* fingerButton = nullptr;
    for (const auto& b : buttons) {
        const engine::GameObject* go = b.object.get();
        if (go && (IsWithin(frame.finger, go) || IsWithin(go, frame.finger))) {
            fingerButton = &b;
            if (go == frame.finger) break;
        }
    }
    std::vector<std::string> out;
    if (fingerButton)
        out.push_back("Guide: the finger points at [" + std::to_string(fingerButton->number) + "] " +
                      Fit(fingerButton->label, kLabelColumns));
    else if (!frame.fingerStructure.empty())
        out.push_back("Guide: the finger points at the structure " + frame.fingerStructure + " (t " +
                      frame.fingerStructure + ")");
    else if (frame.finger)
        out.push_back("Guide: the finger points at " + frame.finger->name());

    size_t pages = 1;
    for (size_t d = 0; d < frame.dialogs.size(); ++d) {
        const auto& dialog = frame.dialogs[d];
        std::vector<std::string> chunks;
        // The items of each list, in order of their first line.
        std::vector<int32_t> listOrder;
        // Each list's items by their index; an index no line came for is an
        // item that draws nothing (a layout's spacer) and is not listed.
        std::map<int32_t, std::map<int32_t, std::vector<std::string>>> items;
        for (const auto& l : dialog.lines) {
            const engine::UiButtonEntry* p =
                l.pressable >= 0 ? &buttons[numbers[d][static_cast<size_t>(l.pressable)]] : nullptr;
            std::string c = Chunk(l, p, p && p == fingerButton, frame.spriteNames);
            if (l.list < 0) {
                if (!c.empty()) chunks.push_back(std::move(c));
                continue;
            }
            auto& list = items[l.list];
            if (list.empty()) listOrder.push_back(l.list);
            auto& item = list[l.item];
            if (!c.empty()) item.push_back(std::move(c));
        }
        // A dialog showing nothing a player can read or press takes no row.
        if (chunks.empty() && listOrder.empty()) continue;
        Pack(out, "  " + dialog.name + ":", chunks, columns);
        for (int32_t id : listOrder) {
            std::vector<std::vector<std::string>> list;
            for (auto& [index, item] : items[id]) list.push_back(std::move(item));
            size_t from = 0, to = list.size();
            if (listPage > 0 && list.size() > listPage) {
                const size_t count = (list.size() + listPage - 1) / listPage;
                pages = std::max(pages, count);
                from = std::min(mPage, count - 1) * listPage;
                to = std::min(list.size(), from + listPage);
            }
            for (size_t i = from; i < to; ++i) Pack(out, "    -", list[i], columns);
            if (to - from < list.size())
                out.push_back("    … items " + std::to_string(from + 1) + "-" + std::to_string(to) + " of " +
                              std::to_string(list.size()) + " (n: next page, p: previous)");
        }
    }
    out.insert(out.end(), frame.level.begin(), frame.level.end());
    if (!frame.taps.empty()) {
        // Many of one name (pickups) take one entry: "NAME ×N" (t NAME#2 ... for the others).
        std::vector<std::string> taps;
        std::map<std::string, size_t> count;
        for (const auto& t : frame.taps) {
            const std::string base = t.substr(0, t.find('#'));
            if (count[base]++ == 0) taps.push_back(base);
        }
        const std::string fingerBase = frame.fingerStructure.substr(0, frame.fingerStructure.find('#'));
        for (auto& t : taps) {
            const bool finger = !fingerBase.empty() && t == fingerBase;
            if (count[t] > 1) t += " ×" + std::to_string(count[t]);
            if (finger) t += kFingerMark;
        }
        Pack(out, "Structures (t NAME):", taps, columns);
    }
    mPages = pages;
    return out;
}

namespace {

// Whether a screen of `next` shows any button of the screen `last`.
bool KeepsAny(const std::vector<engine::UiButtonEntry>& last, const std::vector<engine::UiButtonEntry>& next) {
    std::set<const engine::GameObject*> objects;
    for (const auto& b : last)
        if (b.object.get()) objects.insert(b.object.get());
    for (const auto& b : next)
        if (b.object.get() && objects.count(b.object.get())) return true;
    return false;
}

}  // namespace

void TerminalView::NumberButtons(std::vector<engine::UiButtonEntry>& buttons) const {
    // A button keeps its number while it is shown, and gets it back when it
    // comes again (the main screen after a dialog), so a dialog coming,
    // going or changing its place in the draw order shifts nothing. A
    // screen with nothing of the last one (a level, the station after it)
    // is numbered afresh from 1.
    const bool fresh = !KeepsAny(mButtons, buttons);
    std::map<const engine::GameObject*, int32_t> known;
    std::set<int32_t> taken;
    if (!fresh)
        for (const auto& [number, r] : mNumbers) {
            if (const engine::GameObject* go = r.object.get()) known.emplace(go, number);
            taken.insert(number);
        }
    std::set<int32_t> given;
    for (auto& b : buttons) {
        auto it = b.object.get() ? known.find(b.object.get()) : known.end();
        b.number = it != known.end() && given.insert(it->second).second ? it->second : 0;
    }
    // New ones take the lowest numbers that no button still about holds,
    // nor one that went away a few screens ago: a player may be typing it.
    int32_t next = 1;
    for (auto& b : buttons) {
        if (b.number != 0) continue;
        while (taken.count(next) || given.count(next)) ++next;
        b.number = next;
        given.insert(next);
    }
}

void TerminalView::RememberNumbers(const std::vector<engine::UiButtonEntry>& next) {
    if (!KeepsAny(mButtons, next)) mNumbers.clear();
    for (auto it = mNumbers.begin(); it != mNumbers.end();)
        it = !it->second.object.get() && --it->second.screensLeft <= 0 ? mNumbers.erase(it) : std::next(it);
    for (const auto& b : next) mNumbers[b.number] = {b.object, kHeldScreens};
}

const engine::UiButtonEntry* TerminalView::Button(int32_t number) const {
    for (const auto& b : mButtons)
        if (b.number == number) return &b;
    return nullptr;
}

bool TerminalView::NextPage() {
    if (mPage + 1 >= mPages) return false;
    ++mPage;
    return true;
}

bool TerminalView::PreviousPage() {
    if (mPage == 0) return false;
    --mPage;
    return true;
}

std::string TerminalView::ScreenOf(const TerminalFrame& frame, std::vector<engine::UiButtonEntry>& buttons,
                                   size_t below) {
    std::string names;
    for (const auto& d : frame.dialogs) names += d.path + "\n";
    if (names != mDialogNames) mPage = 0;
    mDialogNames = names;

    const size_t columns = static_cast<size_t>(mColumns);
    std::vector<std::string> lines;
    if (mRows <= 0) {
        lines = Compose(frame, kListPage, buttons);
    } else {
        // The fullest view that fits the terminal's height.
        const size_t budget = static_cast<size_t>(mRows) > below + 3 ? static_cast<size_t>(mRows) - below : 3;
        for (size_t page : {size_t{0}, kListPage, size_t{5}, size_t{3}}) {
            lines = Compose(frame, page, buttons);
            size_t rows = 0;
            for (const auto& l : lines) rows += RowsOf(l, columns);
            if (rows <= budget) break;
        }
        size_t total = 0;
        for (const auto& l : lines) total += RowsOf(l, columns);
        size_t rows = 0, keep = 0;
        // When not everything fits, one row tells so.
        for (; total > budget && keep < lines.size() && rows + RowsOf(lines[keep], columns) < budget; ++keep)
            rows += RowsOf(lines[keep], columns);
        if (total > budget && keep < lines.size()) {
            const size_t cut = lines.size() - keep;
            lines.resize(keep);
            // One row, however narrow the terminal: the row was kept for it.
            std::string more = "… " + std::to_string(cut) + " more lines: a taller terminal shows them, `all` prints all";
            if (DisplayWidth(more) > columns) more = "… " + std::to_string(cut) + " more lines (`all`)";
            lines.push_back(Fit(more, columns));
        }
    }
    std::string s;
    for (const auto& l : lines) s += l + '\n';
    return s;
}

std::string TerminalView::Draw(const TerminalFrame& frame, bool command) {
    std::string tail;
    for (const auto& t : frame.tips) tail += "Tip: " + t + '\n';
    if (!frame.status.empty()) tail += frame.status + (frame.status.back() == '\n' ? "" : "\n");
    size_t tailRows = 0;
    {
        std::istringstream lines(tail);
        for (std::string line; std::getline(lines, line);) tailRows += RowsOf(line, static_cast<size_t>(mColumns));
    }
    if (mTerminal && !mNew.empty()) {
        const size_t from = mNew.size() > PanelLines() ? mNew.size() - PanelLines() : 0;
        mPanel.assign(mNew.begin() + static_cast<std::ptrdiff_t>(from), mNew.end());
    }
    size_t panelRows = 0;
    for (const auto& l : mPanel) panelRows += RowsOf(l, static_cast<size_t>(mColumns));
    std::vector<engine::UiButtonEntry> buttons;
    // Below the screen: the separator, the panel, the tips and status, the prompt.
    const std::string screen = ScreenOf(frame, buttons, 2 + panelRows + tailRows);
    const bool changed = mFirst || screen != mLastScreen;
    if (!changed && !command && mNew.empty()) return {};
    std::ostringstream o;
    if (mTerminal) {
        std::string body = screen + "---\n";
        for (const auto& l : mPanel) body += l + '\n';
        body += tail;
        // Home, then every line cleared to its end as it is written over.
        o << (mFirst ? "\x1b[H\x1b[2J" : "\x1b[H");
        std::istringstream lines(body);
        for (std::string line; std::getline(lines, line);) o << line << "\x1b[K\n";
        o << "\x1b[J" << frame.prompt;
    } else {
        if (changed) o << screen << "---\n";
        for (const auto& l : mNew) o << l << '\n';
        if (command) o << tail;
        if (changed || command) o << frame.prompt;
    }
    mFirst = false;
    mLastScreen = screen;
    mNew.clear();
    RememberNumbers(buttons);
    mButtons = std::move(buttons);
    return o.str();
}

}  // namespace app
