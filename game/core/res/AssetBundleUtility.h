#pragma once
// Folder, address and bundle-name rules of the asset system. The install
// folder's paths serve as request addresses as they are; the writable
// folder's addresses carry "file://" in front. A bundle file in the writable
// "AssetBundles" folder wins over the install copy.

#include <string>

namespace game {

class AssetBundleUtility {
public:
    // Empty for an empty name; else spaces removed, "." made "_", ".assetbundle"
    // appended, all in lower case ("ResMap.bytes" -> "resmap_bytes.assetbundle").
    static std::string GetAssetBundleNameByAssetName(const std::string& assetName);

    static std::string GetStreamingFilePath(const std::string& p);
    static std::string GetStreamingDataPath(const std::string& p);
    static std::string GetStreamingAssetBundleFilePath(const std::string& p);
    static std::string GetStreamingAssetBundleDataPath(const std::string& p);
    static std::string GetPersistentDataPath(const std::string& p);
    static std::string GetPersistentFilePath(const std::string& p);
    static std::string GetPersistentAssetBundleDataPath(const std::string& p);
    static std::string GetPersistentAssetBundleFilePath(const std::string& p);
    static bool CheckPersistentFileExists(const std::string& p);
    static bool CheckPersistentAssetBundleFileExists(const std::string& p);
    // The writable copy's "file://" address when there is one, else the install path.
    static std::string GetFileUrl(const std::string& p);
    static std::string GetAssetBundleFileUrl(const std::string& p);

    // `a` and `b` joined with one "/"; `b` is never taken as a root of its own.
    static std::string Join(const std::string& a, const std::string& b);
    // The last non-empty piece of `path` cut at every "/" and "\"; the whole
    // text when there is none.
    static std::string LastPiece(const std::string& path);
};

}  // namespace game
