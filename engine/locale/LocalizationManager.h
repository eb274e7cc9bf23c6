#pragma once
// The localization component: the language the game's texts are shown in,
// by the engine's language names ("Chinese", "English", ...). Nothing is
// chosen until the game sets it. A name that is not one of the engine's
// languages is refused with an error naming it, and the language stays.

#include <string>
#include <vector>

namespace engine {

class LocalizationManager {
public:
    static const std::string& CurrentLanguage();
    // False (logged) when `language` is not one of the engine's language names.
    static bool SetCurrentLanguage(const std::string& language);
    static const std::vector<std::string>& LanguageNames();
};

}  // namespace engine
