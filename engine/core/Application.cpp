/*
 * Holds the two folder paths and the quit flag as process-wide state behind static calls. Both
 * paths read as empty strings until SetFolders runs, and a quit request stays raised until
 * ClearQuitRequest lowers it.
 */
#include "engine/core/Application.h"

#include "engine/core/World.h"

namespace engine {
namespace {
std::filesystem::path gInstall, gWritable;
bool gQuit = false;
}  // namespace

void Application::SetFolders(const std::filesystem::path& install, const std::filesystem::path& writable) {
    gInstall = install;
    gWritable = writable;
}
std::string Application::streamingAssetsPath() { return gInstall.string(); }
std::string Application::persistentDataPath() { return gWritable.string(); }
void Application::Quit() { gQuit = true; }
bool Application::QuitRequested() { return gQuit; }
void Application::ClearQuitRequest() { gQuit = false; }
bool Application::isFocused() { return World::Get().focused(); }

}  // namespace engine
