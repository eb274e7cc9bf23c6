#pragma once
// What `station play` writes. On a terminal the screen is redrawn in place
// (cursor home, each line cleared to its end, the rest of the screen cleared)
// so nothing scrolls away, and it is fitted to the terminal's height; into a
// pipe or a file it is plain text, the screen written again only when it
// changed. Either way no log line is written twice: on a terminal the log
// panel shows the lines that came since the previous draw (until newer ones
// come), in plain text each line follows the output once.
//
// The screen is compact: short texts and buttons of a dialog share rows, the
// items of a list take a row each, and a long list shows a page of its items
// (n and p turn the pages). A button keeps its number while it stays on the
// screen; buttons that come new take free numbers. The numbers of the screen
// last written stay valid until the next one is written, whatever the game
// shows meanwhile.

#include <map>
#include <string>
#include <vector>

#include "engine/ui/UiDump.h"

namespace engine {
class GameObject;
}

namespace app {

struct TerminalFrame {
    std::vector<engine::UiDumpDialog> dialogs;  // as ScreenDialogs lists them
    // What the tutorial's finger points at (a UI object or a scene object).
    const engine::GameObject* finger = nullptr;
    // The structure the finger points at, when it points into the scene.
    std::string fingerStructure;
    // Names of the goods and resources the sprites on screen picture (an
    // icon alone tells a player at a terminal nothing).
    std::map<std::string, std::string> spriteNames;
    std::vector<std::string> level;  // the level view's lines while a level runs
    std::vector<std::string> taps;   // the tappable structures
    std::vector<std::string> tips;  // short tips kept until the next command
    std::string status;             // the answer to the last command
    std::string prompt;
};

class TerminalView {
public:
    // Lines of the log panel on a terminal of 40 rows or more (fewer below);
    // older new lines are left out.
    static constexpr size_t kPanelLines = 8;
    // Items of a list a page shows where no terminal height limits it.
    static constexpr size_t kListPage = 8;

    // `rows` 0: no height to fit (a pipe).
    explicit TerminalView(bool terminal, int rows = 0, int columns = 80)
        : mTerminal(terminal), mRows(rows), mColumns(columns < 20 ? 20 : columns) {}

    void AddLog(std::string line) { mNew.push_back(std::move(line)); }
    // The lines not drawn yet (for a start that fails before the first draw).
    const std::vector<std::string>& PendingLog() const { return mNew; }

    // The text to write now, empty when there is nothing new. `command`: a
    // command was just given, so its status and a fresh prompt are due.
    std::string Draw(const TerminalFrame& frame, bool command);
    // The next draw writes the whole screen again (and clears a terminal first).
    void Redraw() { mFirst = true; }
    void SetSize(int rows, int columns) {
        mRows = rows;
        mColumns = columns < 20 ? 20 : columns;
    }
    // The buttons of the screen last written, numbered as it showed them.
    const std::vector<engine::UiButtonEntry>& Buttons() const { return mButtons; }
    // The button numbered `number` on the screen last written; null for none.
    const engine::UiButtonEntry* Button(int32_t number) const;
    // Turns the pages of the long lists; false when there is no other page.
    bool NextPage();
    bool PreviousPage();

    // The screen lines of `frame` with lists of at most `listPage` items a
    // page (0: every item), numbering the buttons into `buttons`.
    std::vector<std::string> Compose(const TerminalFrame& frame, size_t listPage,
                                     std::vector<engine::UiButtonEntry>& buttons);

private:
    // Numbers `buttons` (in screen order) against the screen last written.
    void NumberButtons(std::vector<engine::UiButtonEntry>& buttons) const;
    // After a screen is written: which button has which number.
    void RememberNumbers(const std::vector<engine::UiButtonEntry>& next);
    std::string ScreenOf(const TerminalFrame& frame, std::vector<engine::UiButtonEntry>& buttons, size_t below);
    size_t PanelLines() const { return mRows > 0 && mRows < 40 ? 3 : kPanelLines; }

    bool mTerminal;
    int mRows;
    int mColumns;
    bool mFirst = true;
    std::string mLastScreen;
    std::vector<std::string> mNew;    // log lines since the last draw
    std::vector<std::string> mPanel;  // on a terminal: the lines the panel shows
    std::vector<engine::UiButtonEntry> mButtons;
    // The buttons given a number and not gone from the game: the number is
    // theirs; once one is gone its number is held for a few written screens.
    struct Numbered {
        engine::Ref<engine::GameObject> object;
        int screensLeft = 0;
    };
    static constexpr int kHeldScreens = 10;
    std::map<int32_t, Numbered> mNumbers;
    size_t mPage = 0;
    size_t mPages = 1;               // of the longest list, as last composed
    std::string mDialogNames;        // the page goes back to the first when these change
};

// Columns a text takes on a terminal (wide characters take two).
size_t DisplayWidth(const std::string& text);

}  // namespace app
