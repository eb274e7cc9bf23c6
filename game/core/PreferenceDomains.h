#pragma once
// The domains of the preferences the game reads (prefs.db): one table, in
// PreferenceDomains.cpp, with the kinds of the stored records' domains
// (engine/core/FieldDomain.h). A load mends a value outside its key's domain
// with one warning line; an import refuses it in the same words.

#include <string>
#include <vector>

#include "engine/core/FieldDomain.h"
#include "engine/core/Fields.h"

namespace engine {
class PrefsStore;
}

namespace game {

struct PreferenceDomain {
    // What the store holds under the key: an int, a float, or ticks as decimal text.
    enum class Kind { Int, Float, Ticks };

    // The key; one ending in '*' covers every key that starts so ("*": any other key).
    const char* key;
    Kind kind;
    engine::Domain domain;
    // What the game reads when the key is absent or holds another type.
    double absent;

    bool Matches(const std::string& name) const;
    // A key the entry covers.
    std::string Example() const;
    // The domain in words, for the notes of the team.
    std::string Describe() const;
};

// The table, in its order.
const std::vector<PreferenceDomain>& PreferenceDomains();
// The entry covering `key`: its own, else the first pattern that matches.
const PreferenceDomain& PreferenceDomainOf(const std::string& key);

// Mends a stored value (an int, a float or a text) to its key's domain; the
// note says what it held and what it becomes ("7 is not a flag (0 to 1); it is set to 0").
std::vector<std::string> MendPreference(const std::string& key, engine::Json& value);
// What an import refuses of a preference, each line "preference \"K\": ...":
// a value the store cannot hold, or one a load would mend.
std::vector<std::string> PreferenceErrors(const std::string& key, const engine::Json& value);
// Mends every preference of `store`, one warning line each, and stores the mended values.
void MendPreferences(engine::PrefsStore& store);

// The entry's domain with values at its edges (kept) and just outside it or
// of another type (mended), under Example().
engine::DomainProbe PreferenceProbe(const PreferenceDomain& d);

}  // namespace game
