/*
 * Holds the chosen language as one shared string and lets it change only to a name from a fixed
 * list. Both the getter and the setter go through one accessor, which creates the string on first
 * use and hooks it to the engine's static reset.
 */
#include "engine/locale/LocalizationManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace engine {

namespace {

std::string& Current() {
    static std::string current;
    static bool resetRegistered = false;
    if (!resetRegistered) {
        resetRegistered = true;
        // The callback lowers the flag as well as clearing the text, so the next access after a
        // reset registers again.
        Statics::OnReset([] {
            current.clear();
            resetRegistered = false;
        });
    }
    return current;
}

}  // namespace

const std::vector<std::string>& LocalizationManager::LanguageNames() {
    static const std::vector<std::string> names = {
        "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan",
        "Chinese", "ChineseSimplified", "ChineseTraditional", "Czech", "Danish", "Dutch",
        "English", "Estonian", "Faroese", "Finnish", "French", "German",
        "Greek", "Hebrew", "Hungarian", "Icelandic", "Indonesian", "Italian",
        "Japanese", "Korean", "Latvian", "Lithuanian", "Norwegian", "Polish",
        "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak", "Slovenian",
        "Spanish", "Swedish", "Thai", "Turkish", "Ukrainian", "Vietnamese",
    };
    return names;
}

const std::string& LocalizationManager::CurrentLanguage() { return Current(); }

bool LocalizationManager::SetCurrentLanguage(const std::string& language) {
    const auto& names = LanguageNames();
    // The match is exact and case-sensitive: "english" is refused, and so is "", so only a reset
    // brings back the unchosen state.
    if (std::find(names.begin(), names.end(), language) == names.end()) {
        Log::Error("LocalizationManager: \"" + language + "\" is not a language name; the language stays \"" +
                   Current() + "\"");
        return false;
    }
    Current() = language;
    return true;
}

}  // namespace engine
