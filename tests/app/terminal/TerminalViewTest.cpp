#include <gtest/gtest.h>

#include "app/TerminalView.h"

using app::TerminalFrame;
using app::TerminalView;

namespace {

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A screen of one dialog whose texts are `screen`'s lines; "[1] Build" is a button.
TerminalFrame Frame(const std::string& screen, const std::string& status = "") {
    TerminalFrame f;
    engine::UiDumpDialog d;
    d.name = "Main";
    d.path = "UI/" + screen;
    size_t at = 0;
    for (size_t nl; at <= screen.size(); at = nl + 1) {
        nl = screen.find('\n', at);
        if (nl == std::string::npos) nl = screen.size();
        std::string line = screen.substr(at, nl - at);
        engine::UiDumpLine l;
        if (line.rfind("[1] ", 0) == 0) {
            engine::UiButtonEntry b;
            b.label = line.substr(4);
            d.pressables.push_back(b);
            l.pressable = 0;
        } else {
            l.text = "text \"" + line + "\"";
        }
        d.lines.push_back(l);
    }
    f.dialogs.push_back(d);
    f.taps = {"Centre"};
    f.status = status;
    f.prompt = "> ";
    return f;
}

TEST(TerminalView, PlainOutputWritesTheScreenWhenItChangesAndEachLogLineOnce) {
    TerminalView view(false);
    view.AddLog("[info] one");
    std::string out = view.Draw(Frame("Hello\n[1] Build"), true);
    EXPECT_EQ(out, "  Main: Hello  [1] Build\nStructures (t NAME): Centre\n---\n[info] one\n> ");
    EXPECT_EQ(view.Draw(Frame("Hello\n[1] Build"), false), "");  // nothing new

    view.AddLog("[info] two");
    EXPECT_EQ(view.Draw(Frame("Hello\n[1] Build"), false), "[info] two\n");
    out = view.Draw(Frame("Shop", "there is no button 9"), true);
    EXPECT_EQ(out, "  Main: Shop\nStructures (t NAME): Centre\n---\nthere is no button 9\n> ");
    EXPECT_EQ(out.find('\x1b'), std::string::npos);
    // A command on an unchanged screen gets its answer and a prompt, not the screen again.
    EXPECT_EQ(view.Draw(Frame("Shop", "speed takes a number"), true), "speed takes a number\n> ");
    view.Redraw();
    EXPECT_EQ(view.Draw(Frame("Shop"), false), "  Main: Shop\nStructures (t NAME): Centre\n---\n> ");
}

TEST(TerminalView, ATerminalIsRedrawnInPlaceWithOnlyTheNewLogLines) {
    TerminalView view(true);
    view.AddLog("[info] one");
    std::string first = view.Draw(Frame("Main"), true);
    EXPECT_EQ(first.rfind("\x1b[H\x1b[2J", 0), 0u);  // the first draw clears the terminal once
    EXPECT_NE(first.find("[info] one\x1b[K\n"), std::string::npos);

    view.AddLog("[info] two");
    std::string next = view.Draw(Frame("Main"), false);
    EXPECT_EQ(next.rfind("\x1b[H", 0), 0u);
    EXPECT_EQ(Occurrences(next, "\x1b[2J"), 0u);  // written over, not scrolled
    EXPECT_NE(next.find("  Main: Main\x1b[K\n"), std::string::npos);
    EXPECT_NE(next.find("[info] two"), std::string::npos);
    EXPECT_EQ(next.find("[info] one"), std::string::npos);
    EXPECT_NE(next.find("\x1b[J> "), std::string::npos);  // what the old screen had below is cleared
    EXPECT_EQ(view.Draw(Frame("Main"), false), "");
    // A command's answer redraws; the panel keeps the last lines until newer ones come.
    std::string answer = view.Draw(Frame("Main", "there is no button 9"), true);
    EXPECT_NE(answer.find("[info] two"), std::string::npos);
    EXPECT_NE(answer.find("there is no button 9\x1b[K\n"), std::string::npos);

    for (size_t i = 0; i < TerminalView::kPanelLines + 3; ++i) view.AddLog("line " + std::to_string(i));
    std::string busy = view.Draw(Frame("Main"), false);
    EXPECT_EQ(busy.find("line 2\x1b"), std::string::npos);
    EXPECT_NE(busy.find("line " + std::to_string(TerminalView::kPanelLines + 2)), std::string::npos);
    EXPECT_EQ(busy.find("[info] two"), std::string::npos);
}

// A long list shows a page of its items, each on its own rows; n and p turn
// the pages; the numbers stay those of the whole screen.
TEST(TerminalView, ALongListFoldsIntoPagesAndTheScreenFitsTheTerminal) {
    TerminalFrame f;
    engine::UiDumpDialog d;
    d.name = "BuildList";
    d.path = "UI/BuildList";
    for (int i = 0; i < 20; ++i) {
        engine::UiButtonEntry b;
        b.label = "0/2 Item" + std::to_string(i);
        d.pressables.push_back(b);
        engine::UiDumpLine l;
        l.pressable = i;
        l.list = 0;
        l.item = i;
        l.detail = " off";
        d.lines.push_back(l);
    }
    engine::UiButtonEntry close;
    close.label = "关闭";
    d.pressables.push_back(close);
    engine::UiDumpLine l;
    l.pressable = 20;
    d.lines.insert(d.lines.begin(), l);
    f.dialogs.push_back(d);
    f.prompt = "> ";

    TerminalView pipe(false);
    std::string out = pipe.Draw(f, true);
    EXPECT_NE(out.find("  BuildList: [21] 关闭\n    - [1] 0/2 Item0 off\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[8] 0/2 Item7"), std::string::npos);
    EXPECT_EQ(out.find("Item8"), std::string::npos);
    EXPECT_NE(out.find("… items 1-8 of 20 (n: next page, p: previous)"), std::string::npos);
    EXPECT_FALSE(pipe.PreviousPage());
    EXPECT_TRUE(pipe.NextPage());
    out = pipe.Draw(f, true);
    EXPECT_NE(out.find("[9] 0/2 Item8"), std::string::npos) << out;
    EXPECT_EQ(out.find("Item7 "), std::string::npos);
    EXPECT_TRUE(pipe.NextPage());
    EXPECT_FALSE(pipe.NextPage());
    ASSERT_EQ(pipe.Buttons().size(), 21u);
    EXPECT_EQ(pipe.Buttons()[20].label, "关闭");

    // Twelve rows: the list shrinks to what fits.
    TerminalView small(true, 12, 80);
    out = small.Draw(f, true);
    size_t rows = 0;
    for (char c : out) rows += c == '\n';
    EXPECT_LE(rows + 1, 12u) << out;
    EXPECT_NE(out.find("… items 1-"), std::string::npos) << out;
}

}  // namespace
