#pragma once
// A resource version: its text and the bundle files it is made of, each with
// its size and MD5. File form ("ResVersion.bytes"): the version text on the
// first line, then "name,size,md5" a line.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace game {

class ResVersion {
public:
    struct ResItem {
        std::string name;
        int32_t size = 0;
        std::string md5;
    };

    static constexpr const char* FileName = "ResVersion.bytes";

    std::string Version;
    std::vector<ResItem> resItems;

    // Parses a version file. A line whose size is not a whole number makes the
    // text unreadable: `error` (when given) names the line, and the answer is empty.
    static ResVersion Load(const std::string& content, std::string* error = nullptr);

    // The items whose file here (the writable copy under its stored name, else
    // the install one) does not have their MD5.
    std::vector<std::string> CheckFilesMD5() const;
    // The server's items that this version does not hold with the same name and MD5.
    std::vector<std::string> CheckUpdateItems(const ResVersion& serverResVersion) const;
    int64_t GetFileSize(const std::vector<std::string>& files) const;
    // A name the updater may fetch and store: something besides separators,
    // no "." or ".." piece, no NUL. A name with folders is fetched by its
    // whole name and stored under its last piece.
    static bool IsSafeName(const std::string& name);
    // Where an item's download lives in the writable bundle folder: the last
    // piece of its name.
    static std::string StoredName(const std::string& name);
    // The first item of that name, or null.
    const ResItem* Find(const std::string& name) const;

    std::string ToString() const;

    friend bool operator>(const ResVersion& a, const ResVersion& b);
    friend bool operator<(const ResVersion& a, const ResVersion& b);
    friend bool operator>=(const ResVersion& a, const ResVersion& b) { return !(a < b); }
    friend bool operator<=(const ResVersion& a, const ResVersion& b) { return !(a > b); }
};

// A build-time record of the version; nothing reads it.
struct ResVersionConfig {
    std::string version = "1.0.000";
    void VisitFields(engine::Visitor& v) { v("version", version); }
};

}  // namespace game
