#include <gtest/gtest.h>

#include <map>

#include "app/TerminalView.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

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

// A dialog of buttons, each the object of that name (made when missing).
engine::UiDumpDialog Buttons(const std::string& name, const std::vector<std::string>& labels) {
    engine::UiDumpDialog d;
    d.name = name;
    d.path = "UI/" + name;
    for (const auto& label : labels) {
        engine::GameObject* go = engine::GameObject::Find(name + "." + label);
        if (!go) go = engine::GameObject::Create(name + "." + label);
        engine::UiButtonEntry b;
        b.label = label;
        b.object = engine::Ref<engine::GameObject>(go);
        engine::UiDumpLine l;
        l.pressable = static_cast<int32_t>(d.pressables.size());
        d.pressables.push_back(b);
        d.lines.push_back(l);
    }
    return d;
}

struct TerminalNumbers : ::testing::Test {
    void SetUp() override { engine::World::Get().Reset(); }
    void TearDown() override { engine::World::Get().Reset(); }
    // The number each label has on the screen last written.
    static std::map<std::string, int32_t> Numbers(const TerminalView& view) {
        std::map<std::string, int32_t> n;
        for (const auto& b : view.Buttons()) n[b.label] = b.number;
        return n;
    }
};

// What stays on screen keeps its number whatever comes, goes or changes its
// place in the draw order; new buttons take numbers that are free.
TEST_F(TerminalNumbers, AButtonKeepsItsNumberWhileItIsShown) {
    TerminalView view(false);
    TerminalFrame f;
    f.prompt = "> ";
    const auto main = Buttons("Main", {"建造", "探索", "订单"});
    const auto bar = Buttons("MakeBar", {"制造"});
    f.dialogs = {main, bar};
    view.Draw(f, true);
    const auto before = Numbers(view);
    EXPECT_EQ(before, (std::map<std::string, int32_t>{{"建造", 1}, {"探索", 2}, {"订单", 3}, {"制造", 4}}));

    // The order dialog opens and the making bar is drawn over its mask now:
    // the bar comes first in the draw order.
    const auto order = Buttons("OrderDlg", {"领取1", "领取2", "领取3", "关闭"});
    f.dialogs = {main, order, bar};
    std::swap(f.dialogs[0], f.dialogs[2]);
    view.Draw(f, true);
    auto open = Numbers(view);
    for (const auto& [label, n] : before) EXPECT_EQ(open[label], n) << label;
    EXPECT_EQ(open["领取1"], 5);
    EXPECT_EQ(open["关闭"], 8);

    // A claimed row goes: the rows after it keep theirs, and its number is
    // not given to a new row while the player may still be typing it.
    f.dialogs[1] = Buttons("OrderDlg", {"领取1", "领取3", "关闭", "领取4"});
    view.Draw(f, true);
    auto claimed = Numbers(view);
    EXPECT_EQ(claimed["领取3"], 7);
    EXPECT_EQ(claimed["关闭"], 8);
    EXPECT_EQ(claimed["领取4"], 9);
    EXPECT_EQ(view.Button(6), nullptr);
    ASSERT_NE(view.Button(7), nullptr);
    EXPECT_EQ(view.Button(7)->label, "领取3");
    f.dialogs[1] = Buttons("OrderDlg", {"领取1", "领取3", "关闭", "领取4", "领取5"});
    view.Draw(f, true);
    EXPECT_EQ(Numbers(view)["领取5"], 10);
    EXPECT_EQ(view.Button(6), nullptr);

    // Closed again: the main screen reads as before.
    f.dialogs = {bar, main};
    view.Draw(f, true);
    for (const auto& [label, n] : before) EXPECT_EQ(Numbers(view)[label], n) << label;

    // A dialog that hides the main screen takes other numbers, and the main
    // screen gets its own back after it.
    f.dialogs = {bar, Buttons("BuildDlg", {"钢材厂", "关闭"})};
    view.Draw(f, true);
    EXPECT_EQ(Numbers(view)["钢材厂"], 11);
    f.dialogs = {bar, main};
    view.Draw(f, true);
    for (const auto& [label, n] : before) EXPECT_EQ(Numbers(view)[label], n) << label;

    // A wholly new screen (a level) starts at 1.
    f.dialogs = {Buttons("Level", {"暂停"})};
    view.Draw(f, true);
    EXPECT_EQ(Numbers(view)["暂停"], 1);
}

// A player reads labels, not markup or object names.
TEST_F(TerminalNumbers, LabelsAndTextsReadWithoutMarkupOrObjectNames) {
    TerminalFrame f;
    f.prompt = "> ";
    engine::UiDumpDialog d = Buttons("TaskDlg", {"<color=#2361BC>领取</color>"});
    engine::GameObject* holder = engine::GameObject::Create("CloseBt");
    engine::GameObject* bare = engine::GameObject::CreateUnder("btn", engine::GameObject::Create("CompleteBtn")->transform());
    for (engine::GameObject* go : {holder, bare}) {
        engine::UiButtonEntry b;
        b.label = go->name();
        b.object = engine::Ref<engine::GameObject>(go);
        engine::UiDumpLine l;
        l.pressable = static_cast<int32_t>(d.pressables.size());
        d.pressables.push_back(b);
        d.lines.push_back(l);
    }
    engine::UiDumpLine text;
    text.text = "text \"<size=20>LV.1</size>\"";
    d.lines.push_back(text);
    f.dialogs = {d};
    TerminalView view(false);
    const std::string out = view.Draw(f, true);
    EXPECT_NE(out.find("TaskDlg: [1] 领取  [2] 关闭  [3] 完成  LV.1\n"), std::string::npos) << out;
    EXPECT_EQ(out.find('<'), std::string::npos) << out;
}

// However narrow the terminal, the screen with its cut notice fits its rows
// and its first row stays on screen.
TEST(TerminalView, ANarrowTerminalKeepsTheTopRowAndTheCutNoticeOnOneRow) {
    TerminalFrame f;
    f.prompt = "(speed 1, h for help) > ";
    engine::UiDumpDialog d;
    d.name = "Main";
    d.path = "UI/Main";
    for (int i = 0; i < 40; ++i) {
        engine::UiDumpLine l;
        l.text = "text \"第" + std::to_string(i) + "行的一段很长很长很长很长的说明文字\"";
        d.lines.push_back(l);
    }
    f.dialogs = {d};
    for (int columns : {60, 40, 80}) {
        TerminalView view(true, 20, columns);
        const std::string out = view.Draw(f, true);
        std::string body = out.substr(out.find("\x1b[H\x1b[2J") + 7);
        size_t rows = 0;
        std::vector<std::string> lines;
        for (size_t at = 0, nl; (nl = body.find('\n', at)) != std::string::npos; at = nl + 1) {
            std::string line = body.substr(at, nl - at);
            if (line.size() >= 3 && line.substr(line.size() - 3) == "\x1b[K") line.resize(line.size() - 3);
            lines.push_back(line);
            rows += std::max<size_t>(1, (app::DisplayWidth(line) + columns - 1) / columns);
        }
        EXPECT_LE(rows + 1, 20u) << columns << " columns:\n" << out;
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].rfind("  Main: 第0行", 0), 0u) << lines[0];
        bool notice = false;
        for (const auto& l : lines)
            if (l.rfind("… ", 0) == 0) {
                notice = true;
                EXPECT_LE(app::DisplayWidth(l), static_cast<size_t>(columns)) << l;
            }
        EXPECT_TRUE(notice) << out;
    }
}

}  // namespace
