#pragma once
// What `station play` writes. On a terminal the screen is redrawn in place
// (cursor home, each line cleared to its end, the rest of the screen cleared)
// so nothing scrolls away; into a pipe or a file it is plain text, the screen
// written again only when it changed. Either way no log line is written
// twice: on a terminal the log panel shows the lines that came since the
// previous draw (until newer ones come), in plain text each line follows the
// output once.

#include <string>
#include <vector>

namespace app {

struct TerminalFrame {
    std::string screen;               // the dialogs by layer (DumpUi)
    std::vector<std::string> taps;    // the tappable structures
    std::string status;               // the answer to the last command
    std::string prompt;
};

class TerminalView {
public:
    // Lines of the log panel on a terminal; older new lines are left out.
    static constexpr size_t kPanelLines = 8;

    explicit TerminalView(bool terminal) : mTerminal(terminal) {}

    void AddLog(std::string line) { mNew.push_back(std::move(line)); }
    // The lines not drawn yet (for a start that fails before the first draw).
    const std::vector<std::string>& PendingLog() const { return mNew; }

    // The text to write now, empty when there is nothing new. `command`: a
    // command was just given, so its status and a fresh prompt are due.
    std::string Draw(const TerminalFrame& frame, bool command);
    // The next draw writes the whole screen again (and clears a terminal first).
    void Redraw() { mFirst = true; }

private:
    bool mTerminal;
    bool mFirst = true;
    std::string mLastScreen;
    std::vector<std::string> mNew;    // log lines since the last draw
    std::vector<std::string> mPanel;  // on a terminal: the lines the panel shows
};

}  // namespace app
