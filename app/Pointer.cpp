#include "app/Pointer.h"

namespace app {

bool ClickPath(const std::string&, std::string& error) {
    error = "the UI event system is not in this build";
    return false;
}
bool TapObject(const std::string&, std::string& error) {
    error = "scene taps are not in this build";
    return false;
}
void PointerDown(float, float) {}
void PointerMove(float, float) {}
void PointerUp(float, float) {}
std::string DumpUi() { return "(no UI in this build)\n"; }
std::vector<std::string> VisibleTexts() { return {}; }
std::vector<ButtonEntry> VisibleButtons() { return {}; }
std::vector<std::string> TappableObjects() { return {}; }

}  // namespace app
