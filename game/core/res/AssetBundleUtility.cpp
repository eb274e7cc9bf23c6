/*
 * Builds the paths and addresses under which assets are found in the install folder and the
 * writable folder. The path methods nest: a bundle name is first joined to the bundles folder,
 * then to the root, and the writable addresses get their scheme last. The two URL methods look on
 * disk at each call, so their answer changes as soon as a writable copy appears or goes.
 */
#include "game/core/res/AssetBundleUtility.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/Application.h"
#include "game/core/res/ResConfig.h"

namespace game {

namespace {
// The error code overload makes a missing or unreadable path answer false instead of throwing.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}
}  // namespace

std::string AssetBundleUtility::Join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    bool aSlash = a.back() == '/' || a.back() == '\\';
    bool bSlash = b.front() == '/' || b.front() == '\\';
    // Both sides bring a slash, so one is dropped: "a/" and "/b" give "a/b".
    if (aSlash && bSlash) return a + b.substr(1);
    if (aSlash || bSlash) return a + b;
    return a + "/" + b;
}

std::string AssetBundleUtility::GetAssetBundleNameByAssetName(const std::string& assetName) {
    if (assetName.empty()) return {};
    std::string out;
    for (char c : assetName) {
        if (c == ' ') continue;
        out += c == '.' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The suffix is added after the loop, so its own dot is not turned into an underscore.
    return out + ResConfig::AssetBundleSuffix;
}

std::string AssetBundleUtility::GetStreamingFilePath(const std::string& p) {
    // There is no check for empty here, so an empty name gives the install folder itself, while
    // GetStreamingDataPath gives an empty text.
    return Join(engine::Application::streamingAssetsPath(), p);
}

std::string AssetBundleUtility::GetStreamingDataPath(const std::string& p) {
    if (p.empty()) return p;
    return Join(engine::Application::streamingAssetsPath(), p);
}

std::string AssetBundleUtility::GetStreamingAssetBundleFilePath(const std::string& p) {
    if (p.empty()) return p;
    return GetStreamingFilePath(Join(ResConfig::AssetBundlesFolderName, p));
}

std::string AssetBundleUtility::GetStreamingAssetBundleDataPath(const std::string& p) {
    if (p.empty()) return p;
    return GetStreamingDataPath(Join(ResConfig::AssetBundlesFolderName, p));
}

std::string AssetBundleUtility::GetPersistentDataPath(const std::string& p) {
    if (p.empty()) return p;
    return Join(engine::Application::persistentDataPath(), p);
}

std::string AssetBundleUtility::GetPersistentFilePath(const std::string& p) {
    return "file://" + GetPersistentDataPath(p);
}

std::string AssetBundleUtility::GetPersistentAssetBundleDataPath(const std::string& p) {
    if (p.empty()) return p;
    return GetPersistentDataPath(Join(ResConfig::AssetBundlesFolderName, p));
}

std::string AssetBundleUtility::GetPersistentAssetBundleFilePath(const std::string& p) {
    return "file://" + GetPersistentAssetBundleDataPath(p);
}

// An empty name stays an empty path, which is no regular file, so the answer is false.
bool AssetBundleUtility::CheckPersistentFileExists(const std::string& p) { return IsFile(GetPersistentDataPath(p)); }

bool AssetBundleUtility::CheckPersistentAssetBundleFileExists(const std::string& p) {
    return IsFile(GetPersistentAssetBundleDataPath(p));
}

std::string AssetBundleUtility::LastPiece(const std::string& path) {
    std::string last, piece;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            // Doubled or trailing slashes produce empty pieces, which must not replace the last
            // real one: "a/b//" gives "b".
            if (!piece.empty()) last = piece;
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) last = piece;
    // A path of slashes alone has no piece and comes back unchanged.
    return last.empty() ? path : last;
}

std::string AssetBundleUtility::GetFileUrl(const std::string& p) {
    return CheckPersistentFileExists(p) ? GetPersistentFilePath(p) : GetStreamingFilePath(p);
}

std::string AssetBundleUtility::GetAssetBundleFileUrl(const std::string& p) {
    return CheckPersistentAssetBundleFileExists(p) ? GetPersistentAssetBundleFilePath(p)
                                                   : GetStreamingAssetBundleFilePath(p);
}

}  // namespace game
