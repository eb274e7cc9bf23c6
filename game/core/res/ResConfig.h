#pragma once
// Folder and file names of the asset system.

namespace game {

class ResConfig {
public:
    // The bundle sub-folder of both data folders, and the manifest bundle's name.
    static constexpr const char* AssetBundlesFolderName = "AssetBundles";
    static constexpr const char* AssetBundleSuffix = ".assetbundle";
    // Holds the bundle server's address root.
    static constexpr const char* AssetBundleServerUrlFileName = "AssetBundleServerUrl.txt";
    // Build-time values of the bundle tooling.
    static constexpr const char* AssetsFolderName = "AssetsPackage";
    static constexpr const char* DatabaseRoot = "Assets/Core/ResKit//Database";
    static constexpr const char* KSimulateAssetBundles = "SimulateAssetBundles";
    static constexpr const char* CommonMapPattern = ",";

    // Always on; writes are ignored.
    static bool IsSimulateAssetBundle() { return true; }
    static void SetIsSimulateAssetBundle(bool) {}
};

}  // namespace game
