#pragma once
// Asset bundles: one file per bundle listing its assets; the manifest bundle
// "AssetBundles" holds the dependencies of every bundle. The files are JSON,
// written by tools/bundles:
//   {"name": "x.assetbundle",
//    "assets": [{"path": "Assets/Res/UI/NoticeDlg.prefab", "kind": "prefab", "content": {...}}, ...]}
//   {"name": "AssetBundles", "manifest": {"x.assetbundle": ["y.assetbundle"], ...}}
// Asynchronous requests finish in a later frame; waiting routines can yield them.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Routine.h"

namespace engine {

class AssetBundle;

// Base of the asynchronous requests: yield it from a routine to wait for it.
class AsyncRequest : public CustomYieldInstruction {
public:
    bool isDone() const { return mDone; }
    float progress() const { return mDone ? 1.0f : 0.0f; }
    bool keepWaiting() override { return !mDone; }
    // Finishes the request; called by the frame loop in a frame after it began.
    virtual void Complete() = 0;

protected:
    bool mDone = false;
    friend class AssetRequests;
};

class AssetBundleCreateRequest : public AsyncRequest {
public:
    std::shared_ptr<AssetBundle> assetBundle;
    std::filesystem::path file;
    void Complete() override;
};

class AssetBundleRequest : public AsyncRequest {
public:
    std::shared_ptr<Asset> asset;
    std::shared_ptr<AssetBundle> bundle;
    std::string assetName;
    void Complete() override;
};

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
public:
    // None (with a log line) when the file is missing, malformed, or a bundle
    // of that name is loaded already.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& file);
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::filesystem::path& file);
    static std::vector<std::string> LoadedBundleNames();
    static void UnloadAllAssetBundles(bool unloadAllObjects);

    const std::string& name() const { return mName; }
    bool Contains(const std::string& assetName) const;
    std::vector<std::string> GetAllAssetNames() const;
    // By full path, path without extension, or file name (any case); none with a log line.
    std::shared_ptr<Asset> LoadAsset(const std::string& assetName);
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& assetName) {
        return std::dynamic_pointer_cast<T>(LoadAsset(assetName));
    }
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(const std::string& assetName);
    std::vector<std::shared_ptr<Asset>> LoadAllAssets();
    void Unload(bool unloadAllLoadedObjects);
    bool IsLoaded() const { return mLoaded; }

    // Reads a bundle from its text; none with a log line naming `source`.
    static std::shared_ptr<AssetBundle> Parse(const std::string& text, const std::string& source);

private:
    struct Entry {
        std::string path, kind;
        Json content;
        std::shared_ptr<Asset> loaded;
    };
    const Entry* Find(const std::string& assetName) const;
    std::string mName, mSource;
    std::vector<Entry> mEntries;
    bool mLoaded = false;
};

class ResourceRequest : public AsyncRequest {
public:
    std::shared_ptr<Asset> asset;
    std::string resourcePath;
    void Complete() override;
};

// A request for a local file by path or "file://" address: its text, or the
// bundle it holds. Web addresses go through engine/net instead.
class FileRequest : public AsyncRequest {
public:
    enum class Kind { Text, Bundle };
    static std::shared_ptr<FileRequest> Get(const std::string& url, Kind kind);
    std::string url;
    Kind kind = Kind::Text;
    std::string text;
    std::shared_ptr<AssetBundle> assetBundle;
    std::string error;
    void Complete() override;
};

// The asynchronous requests in flight; the frame loop finishes them.
class AssetRequests {
public:
    static void Add(std::shared_ptr<AsyncRequest> r);
    static void Process();
    static void Clear();
    static size_t Pending();
};

}  // namespace engine
