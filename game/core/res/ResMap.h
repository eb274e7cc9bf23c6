#pragma once
// The asset index: the entries of "ResMap.bytes" in file order, followed by
// the entries registered at run time. Lookups answer the first match.
//
// Index file: one entry a line, five fields joined by "|*|": bundle (empty for
// a built-in resource), path, name, type (full type name, e.g.
// "engine::PrefabAsset"), storage ("Resources", "Streaming" or a number).
// Other lines are skipped.

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Routine.h"
#include "game/core/res/ResInfo.h"

namespace game {

class ResMap {
public:
    using Entry = std::shared_ptr<ResInfo>;

    static constexpr const char* FileName = "ResMap.bytes";
    // Entries parsed in one frame at most.
    static constexpr int32_t EntriesPerFrame = 50;

    std::vector<Entry> resInfos;

    // The bundle that holds the index: resmap_bytes.assetbundle.
    static std::string AssetBundleName();
    // What stands in for an empty index: empty text.
    static std::string GenerateAssetMap();

    // Parses `content` into resInfos, 50 entries a frame.
    engine::Routine Initialize(std::string content);
    // Reads one index line; none for a line that is not an entry.
    static Entry ParseLine(const std::string& line);

    void AddResInfo(Entry entry);

    Entry GetResInfoByPath(const std::string& bundle, const std::string& path) const;
    Entry GetResInfoByPath(const std::string& bundle, const std::string& path, const std::type_info& type) const;
    Entry GetResInfoByPath(const std::string& path) const { return GetResInfoByPath(std::string(), path); }
    Entry GetResInfoByPath(const std::string& path, const std::type_info& type) const {
        return GetResInfoByPath(std::string(), path, type);
    }
    template <class T>
    Entry GetResInfoByPath(const std::string& bundle, const std::string& path) const {
        return FindByPathTyped(bundle, path, ResTypeName<T>());
    }
    template <class T>
    Entry GetResInfoByPath(const std::string& path) const {
        return FindByPathTyped(std::string(), path, ResTypeName<T>());
    }

    Entry GetResInfoByName(const std::string& bundle, const std::string& name) const;
    Entry GetResInfoByName(const std::string& bundle, const std::string& name, const std::type_info& type) const;
    Entry GetResInfoByName(const std::string& name, const std::type_info& type) const {
        return GetResInfoByName(std::string(), name, type);
    }
    // Compares the text with the entries' paths, not their names.
    Entry GetResInfoByName(const std::string& name) const { return GetResInfoByPath(name); }
    template <class T>
    Entry GetResInfoByName(const std::string& bundle, const std::string& name) const {
        return FindByNameTyped(bundle, name, ResTypeName<T>());
    }
    template <class T>
    Entry GetResInfoByName(const std::string& name) const {
        return FindByNameTyped(std::string(), name, ResTypeName<T>());
    }

    // The typed lookups by the type's full name.
    Entry FindByPathTyped(const std::string& bundle, const std::string& path, const std::string& typeName) const;
    Entry FindByNameTyped(const std::string& bundle, const std::string& name, const std::string& typeName) const;
};

}  // namespace game
