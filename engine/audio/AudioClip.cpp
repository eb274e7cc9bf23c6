/*
 * Keeps one process-wide table from clip name to an immutable, shared clip and fills it from JSON.
 * Loading from a file reads the whole text and hands it to the text loader, which adds the good
 * entries and returns a message for each bad one instead of throwing. Look-ups give out shared
 * pointers, so a clip in use outlives a replaced entry or a cleared table.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {

namespace {
// Built on the first call, so code that runs during static initialisation can use it too.
std::map<std::string, std::shared_ptr<const AudioClip>>& Catalogue() {
    static std::map<std::string, std::shared_ptr<const AudioClip>> c;
    return c;
}
}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Find(const std::string& name) {
    auto& c = Catalogue();
    auto it = c.find(name);
    return it == c.end() ? nullptr : it->second;
}

// A negative length becomes 0. A name already present is replaced, while holders of the old clip
// keep it.
std::shared_ptr<const AudioClip> AudioClip::Add(const std::string& name, float length) {
    auto clip = std::make_shared<const AudioClip>(name, std::max(0.0f, length));
    Catalogue()[name] = clip;
    return clip;
}

std::vector<std::string> AudioClip::LoadCatalogue(const std::string& text, const std::string& source) {
    std::vector<std::string> errors;
    Json data;
    try {
        data = Json::parse(text);
    } catch (const std::exception& e) {
        errors.push_back(source + ": not valid JSON: " + e.what());
        return errors;
    }
    // Unwraps only when "clips" is the sole key and holds an object, so {"clips": 2.5} is still
    // read as a clip of that name.
    if (data.is_object() && data.size() == 1 && data.contains("clips") && data["clips"].is_object())
    {
        Json inner = data["clips"];
        data = std::move(inner);
    }
    if (!data.is_object()) {
        errors.push_back(source + ": expected an object of clip name -> length in seconds");
        return errors;
    }
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (it.key().empty()) {
            errors.push_back(source + ": a clip without a name");
            continue;
        }
        // The type is tested first, so the conversions only run on numbers. A length of 0 passes.
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0) {
            errors.push_back(source + ": clip \"" + it.key() + "\": the length must be a number of seconds, 0 or more");
            continue;
        }
        Add(it.key(), it->get<float>());
    }
    return errors;
}

std::vector<std::string> AudioClip::LoadCatalogueFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {file.string() + ": cannot read the clip catalogue"};
    std::ostringstream text;
    text << in.rdbuf();
    return LoadCatalogue(text.str(), file.string());
}

std::vector<std::string> AudioClip::Names() {
    std::vector<std::string> out;
    for (const auto& [n, c] : Catalogue()) out.push_back(n);
    return out;
}

void AudioClip::ClearCatalogue() { Catalogue().clear(); }

}  // namespace engine
