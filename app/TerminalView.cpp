#include "app/TerminalView.h"

#include <sstream>

namespace app {

namespace {

std::string ScreenOf(const TerminalFrame& f) {
    std::string s = f.screen;
    if (!s.empty() && s.back() != '\n') s += '\n';
    if (!f.taps.empty()) {
        s += "Structures:";
        for (const auto& t : f.taps) s += " " + t;
        s += '\n';
    }
    return s;
}

}  // namespace

std::string TerminalView::Draw(const TerminalFrame& frame, bool command) {
    const std::string screen = ScreenOf(frame);
    const bool changed = mFirst || screen != mLastScreen;
    if (!changed && !command && mNew.empty()) return {};
    std::ostringstream o;
    if (mTerminal) {
        if (!mNew.empty()) {
            const size_t from = mNew.size() > kPanelLines ? mNew.size() - kPanelLines : 0;
            mPanel.assign(mNew.begin() + static_cast<std::ptrdiff_t>(from), mNew.end());
        }
        std::string body = screen + "---\n";
        for (const auto& l : mPanel) body += l + '\n';
        if (!frame.status.empty()) body += frame.status + (frame.status.back() == '\n' ? "" : "\n");
        // Home, then every line cleared to its end as it is written over.
        o << (mFirst ? "\x1b[H\x1b[2J" : "\x1b[H");
        std::istringstream lines(body);
        for (std::string line; std::getline(lines, line);) o << line << "\x1b[K\n";
        o << "\x1b[J" << frame.prompt;
    } else {
        if (changed) o << screen << "---\n";
        for (const auto& l : mNew) o << l << '\n';
        if (command && !frame.status.empty())
            o << frame.status << (frame.status.back() == '\n' ? "" : "\n");
        if (changed || command) o << frame.prompt;
    }
    mFirst = false;
    mLastScreen = screen;
    mNew.clear();
    return o.str();
}

}  // namespace app
