#pragma once
// Loaded assets. Every asset has a name (its file name without extension) and
// the path it was found under; the kind is its class.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    std::string name;
    std::string path;
    virtual const char* KindName() const = 0;
};

class TextAsset : public Asset {
public:
    std::string text;
    const std::string& bytes() const { return text; }
    const char* KindName() const override { return "TextAsset"; }
};

// A scene object template; Instantiate(*prefab) makes a copy in the scene.
class PrefabAsset : public Asset {
public:
    std::shared_ptr<Prefab> prefab;
    const char* KindName() const override { return "GameObject"; }
};

class SpriteAsset : public Asset {
public:
    float width = 0, height = 0;
    glm::vec2 pivot{0.5f, 0.5f};
    std::string texture;
    const char* KindName() const override { return "Sprite"; }
};

class AudioClipAsset : public Asset {
public:
    float length = 0;
    const char* KindName() const override { return "AudioClip"; }
};

// Any other record kept as data (materials, meshes, controllers, graphs).
class DataAsset : public Asset {
public:
    std::string kind;
    Json data;
    const char* KindName() const override { return "DataAsset"; }
};

// The dependencies between bundles, read from the manifest bundle.
class AssetBundleManifest : public Asset {
public:
    std::map<std::string, std::vector<std::string>> direct;
    std::vector<std::string> GetAllAssetBundles() const;
    std::vector<std::string> GetDirectDependencies(const std::string& bundle) const;
    // Every bundle `bundle` needs, directly or through others, each once.
    std::vector<std::string> GetAllDependencies(const std::string& bundle) const;
    const char* KindName() const override { return "AssetBundleManifest"; }
};

// Makes an asset from its stored form: a kind ("text", "prefab", "sprite",
// "clip", "manifest" or another data kind) and the content. None (with a log
// line naming `source`) when the content does not fit the kind. The asset
// takes the content over (a caller that keeps it passes a copy).
std::shared_ptr<Asset> MakeAsset(const std::string& kind, Json content, const std::string& name,
                                 const std::string& path, const std::string& source);
// The kind of a file by its name: "x.prefab[.json]", "x.sprite[.json]",
// "x.clip[.json]", "x.mat.json"... anything else is text.
std::string KindOfFile(const std::string& fileName);
// A file name without directories and without every extension.
std::string AssetNameOf(const std::string& path);

}  // namespace engine
