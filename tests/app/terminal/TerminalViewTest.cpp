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

TerminalFrame Frame(const std::string& screen, const std::string& status = "") {
    return {screen, {"Centre"}, status, "> "};
}

TEST(TerminalView, PlainOutputWritesTheScreenWhenItChangesAndEachLogLineOnce) {
    TerminalView view(false);
    view.AddLog("[info] one");
    std::string out = view.Draw(Frame("Main\n  [1] Build"), true);
    EXPECT_EQ(out, "Main\n  [1] Build\nStructures: Centre\n---\n[info] one\n> ");
    EXPECT_EQ(view.Draw(Frame("Main\n  [1] Build"), false), "");  // nothing new

    view.AddLog("[info] two");
    EXPECT_EQ(view.Draw(Frame("Main\n  [1] Build"), false), "[info] two\n");
    out = view.Draw(Frame("Shop", "there is no button 9"), true);
    EXPECT_EQ(out, "Shop\nStructures: Centre\n---\nthere is no button 9\n> ");
    EXPECT_EQ(out.find('\x1b'), std::string::npos);
    // A command on an unchanged screen gets its answer and a prompt, not the screen again.
    EXPECT_EQ(view.Draw(Frame("Shop", "speed takes a number"), true), "speed takes a number\n> ");
    view.Redraw();
    EXPECT_EQ(view.Draw(Frame("Shop"), false), "Shop\nStructures: Centre\n---\n> ");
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
    EXPECT_NE(next.find("Main\x1b[K\n"), std::string::npos);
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

}  // namespace
