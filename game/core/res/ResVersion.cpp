/*
 * Parses the version list, compares it with another list or with the files on disk, and writes it
 * back as text. The first line is the version, and each further line holds name, size and MD5
 * separated by commas. Load and ToString have to agree on that layout, because an updated list is
 * saved with one and read with the other at the next run. Names keep their folders in the list,
 * while StoredName gives the flat name used in the writable folder.
 */
#include "game/core/res/ResVersion.h"

#include <charconv>
#include <filesystem>

#include "game/core/GameUtility.h"
#include "game/core/res/AssetBundleUtility.h"

namespace game {

namespace {

// Returns at least one piece, even for empty text, so the caller may read the first one unchecked.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        size_t at = s.find(sep, from);
        if (at == std::string::npos) {
            out.push_back(s.substr(from));
            return out;
        }
        out.push_back(s.substr(from, at - from));
        from = at + 1;
    }
}

std::string Lf(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
        out += s[i];
    }
    return out;
}

// False for empty text, trailing characters or a value beyond int32. After "12x" out already holds
// 12, so it counts only when the result is true.
bool ParseSize(const std::string& text, int32_t& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    return b != e && ec == std::errc() && p == e;
}

}  // namespace

// One bad size discards the whole list, and the message gives the line counted from 1. Empty
// content yields a blank version without an error. *error is not cleared on success, so pass in an
// empty string.
ResVersion ResVersion::Load(const std::string& content, std::string* error) {
    ResVersion v;
    if (content.empty()) return v;
    auto lines = Split(Lf(content), '\n');
    v.Version = lines[0];
    for (size_t i = 0; i < lines.size(); ++i) {
        auto pieces = Split(lines[i], ',');
        // Passes over short lines, such as a plain version line and the empty piece after the
        // final newline.
        if (pieces.size() < 3) continue;
        ResItem item;
        item.name = pieces[0];
        if (!ParseSize(pieces[1], item.size)) {
            if (error) *error = "line " + std::to_string(i + 1) + ": the size \"" + pieces[1] + "\" is not a whole number";
            return ResVersion();
        }
        item.md5 = pieces[2];
        v.resItems.push_back(std::move(item));
    }
    return v;
}

std::vector<std::string> ResVersion::CheckFilesMD5() const {
    std::vector<std::string> out;
    for (const auto& item : resItems) {
        if (!IsSafeName(item.name)) {
            out.push_back(item.name);
            continue;
        }
        const std::string stored = StoredName(item.name);
        // The writable copy, under its flat name, goes before the installed one, which is looked
        // up under the full name.
        std::string file = AssetBundleUtility::CheckPersistentAssetBundleFileExists(stored)
                               ? AssetBundleUtility::GetPersistentAssetBundleDataPath(stored)
                               : AssetBundleUtility::GetStreamingAssetBundleDataPath(item.name);
        auto md5 = GameUtility::SafeGetMD5(file);
        if (!md5 || *md5 != item.md5) out.push_back(item.name);
    }
    return out;
}

// Works one way only: with a:1, b:2 here and a:1, b:3, c:4 on the server it gives b and c, while
// files that only this list has are not mentioned. Sizes play no part.
std::vector<std::string> ResVersion::CheckUpdateItems(const ResVersion& serverResVersion) const {
    std::vector<std::string> out;
    for (const auto& s : serverResVersion.resItems) {
        bool same = false;
        for (const auto& mine : resItems)
            if (mine.name == s.name && mine.md5 == s.md5) {
                same = true;
                break;
            }
        if (!same) out.push_back(s.name);
    }
    return out;
}

int64_t ResVersion::GetFileSize(const std::vector<std::string>& files) const {
    int64_t total = 0;
    for (const auto& item : resItems)
        for (const auto& f : files)
            if (f == item.name) {
                total += item.size;
                // Stops at the first match, so a name given twice in files is counted once.
                break;
            }
    return total;
}

bool ResVersion::IsSafeName(const std::string& name) {
    if (name.find('\0') != std::string::npos) return false;
    bool hasPiece = false;
    std::string piece;
    // Runs one step past the end so that the last piece is checked as well. "a/../b" is refused,
    // "a//b" passes, and "" or "/" fails for lack of a piece.
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/' || name[i] == '\\') {
            if (piece == "." || piece == "..") return false;
            hasPiece = hasPiece || !piece.empty();
            piece.clear();
        } else {
            piece += name[i];
        }
    }
    return hasPiece;
}

std::string ResVersion::StoredName(const std::string& name) { return AssetBundleUtility::LastPiece(name); }

// The pointer leads into resItems and is valid only until that list changes.
const ResVersion::ResItem* ResVersion::Find(const std::string& name) const {
    for (const auto& item : resItems)
        if (item.name == name) return &item;
    return nullptr;
}

std::string ResVersion::ToString() const {
    std::string out = Version + "\n";
    for (const auto& item : resItems)
        out += GameUtility::FormatToSlashPath(item.name) + "," + std::to_string(item.size) + "," + item.md5 + "\n";
    return out;
}

// The arguments are swapped because CompareVersion is above zero when its second one is the later.
bool operator>(const ResVersion& a, const ResVersion& b) { return GameUtility::CompareVersion(b.Version, a.Version) > 0; }
bool operator<(const ResVersion& a, const ResVersion& b) { return GameUtility::CompareVersion(b.Version, a.Version) < 0; }

}  // namespace game
