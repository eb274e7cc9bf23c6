#pragma once
// Audio clips: a name and a length in seconds, from the clip catalogue.
// The catalogue is data, a JSON object of clip name -> length:
//   {"Button": 0.25, "BGM_3": 96.5}
// (optionally wrapped as {"clips": {...}}). Stored fields hold a clip by
// its name; an unknown name is an error naming the field.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, float length) : mName(std::move(name)), mLength(length) {}
    const std::string& name() const { return mName; }
    float length() const { return mLength; }

    // The catalogue.
    static std::shared_ptr<const AudioClip> Find(const std::string& name);
    static std::shared_ptr<const AudioClip> Add(const std::string& name, float length);
    // Adds the clips of a catalogue text; returns the errors (each naming
    // `source` and the clip), keeping every good entry.
    static std::vector<std::string> LoadCatalogue(const std::string& text, const std::string& source);
    // The same from a file; a missing file is one error.
    static std::vector<std::string> LoadCatalogueFile(const std::filesystem::path& file);
    static std::vector<std::string> Names();
    static void ClearCatalogue();

private:
    std::string mName;
    float mLength;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// Stored as the clip's name (null for none).
template <>
struct FieldTraits<AudioClipRef> {
    static Json Write(const AudioClipRef& c, Visitor&) { return c ? Json(c->name()) : Json(nullptr); }
    static void Read(const Json& j, AudioClipRef& c, Visitor&) {
        if (j.is_null()) {
            c.reset();
            return;
        }
        if (!j.is_string()) throw FieldError("expected the name of an audio clip");
        auto found = AudioClip::Find(j.get<std::string>());
        if (!found) throw FieldError("no audio clip named \"" + j.get<std::string>() + "\" in the clip catalogue");
        c = std::move(found);
    }
};

}  // namespace engine
