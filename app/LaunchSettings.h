#pragma once
// The settings the program and the game read, and what each value must be:
// a misspelt key or a value the game cannot read is an error naming the key,
// never a setting that silently does nothing.

#include <string>
#include <vector>

#include "app/Game.h"

namespace app {

// Why `key=value` cannot be a setting ("" when it can): an unknown key, a
// boolean that is not one, a number that is not one or is out of range.
std::string CheckSetting(const std::string& key, const std::string& value);
// The errors of the settings now in force (the files and the command line);
// keys the program does not know are left to whoever set them.
std::vector<std::string> CheckSettingsInForce();
// What stops a launch before it starts ("" when nothing does): a --set the
// game cannot use, a --host-rules file that cannot be read or is no rule
// table, a settings file of the install or save folder that cannot be read.
std::string CheckLaunchOptions(const LaunchOptions& options);

}  // namespace app
