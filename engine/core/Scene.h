#pragma once
// Scenes and prefabs as data, and the scene manager.
//
// A scene file (<install>/Scenes/<Name>.json) is {"objects": [object, ...]};
// a prefab file is {"root": object}. An object is
//   {"name": "...", "active": true, "layer": 0, "tag": "Untagged",
//    "position": [x,y,z], "rotation": [ex,ey,ez], "scale": [x,y,z],   (local)
//    "prefab": "path",            (optional: an instance of another prefab)
//    "components": [{"class": "Name", "enabled": true, "fields": {...}}],
//    "children": [object, ...]}
// Inside "fields", a reference is {"ref": "path"} with an optional
// "component": "Class"; the path is relative to the file's root object (a
// prefab) or starts with a root object's name (a scene); "" is the root.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Scene {
public:
    const std::string& name() const { return mName; }
    int32_t handle() const { return mHandle; }
    bool isLoaded() const { return mLoaded; }
    const std::string& path() const { return mPath; }
    std::vector<GameObject*> GetRootGameObjects() const { return Roots(); }
    int32_t rootCount() const { return static_cast<int32_t>(Roots().size()); }
    // The roots in order, without copying.
    const std::vector<GameObject*>& Roots() const;

    // Engine-side state; game code reads it through the accessors above.
    std::string mName, mPath;
    int32_t mHandle = 0;
    bool mLoaded = false;
    // May hold holes left by removals until compacted; read through Roots().
    mutable std::vector<GameObject*> mRoots;
    mutable int32_t mRootHoles = 0;
};

enum class LoadSceneMode { Single = 0, Additive = 1 };

class AsyncOperation {
public:
    float progress() const { return mProgress; }
    bool isDone() const { return mDone; }
    bool allowSceneActivation = true;
    // Called once when the operation finishes.
    std::function<void(AsyncOperation&)> completed;
    // The same, bound to its owner: not called once the owner is destroyed
    // (or Destroy was called on it).
    void OnCompleted(const Object* owner, std::function<void(AsyncOperation&)> fn) {
        completedOwner = OwnerLife(owner);
        completed = std::move(fn);
    }
    OwnerLife completedOwner;
    bool failed() const { return mFailed; }

    // Engine-side state; game code reads it through the accessors above.
    float mProgress = 0;
    bool mDone = false;
    bool mFailed = false;
};

// A parsed prefab file, kept as data and instantiated on demand.
class Prefab {
public:
    Prefab(Json root, std::string source) : mRoot(std::move(root)), mSource(std::move(source)) {}
    // Parses {"root": ...}; none (with a log line naming the file) on bad data.
    static std::shared_ptr<Prefab> Parse(const std::string& text, const std::string& source);
    static std::shared_ptr<Prefab> Load(const std::filesystem::path& file);
    const Json& Root() const { return mRoot; }
    const std::string& Source() const { return mSource; }
    const std::string& name() const;

private:
    Json mRoot;
    std::string mSource;
};

// Resolves "prefab" entries inside data to prefab files (set by the asset layer).
using PrefabLookup = std::function<std::shared_ptr<Prefab>(const std::string& path)>;

class SceneManager {
public:
    static void SetScenesFolder(const std::filesystem::path& folder);
    static const std::filesystem::path& ScenesFolder();
    static void SetPrefabLookup(PrefabLookup lookup);
    static std::shared_ptr<Prefab> LookupPrefab(const std::string& path);

    // Whether the scenes folder holds a scene of this name.
    static bool HasScene(const std::string& name);
    // Loads now when called outside a frame; inside a frame, at the frame's end.
    static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Progress climbs to 0.9 over the next frames and holds there until
    // allowSceneActivation; the scene is then activated at a frame's end.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static bool UnloadScene(const std::string& name);
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* s);
    static Scene* GetSceneByName(const std::string& name);
    static int32_t sceneCount();

    // The scene-loaded notification. Bound to an owner, a listener is dropped
    // unrun once the owner is destroyed (or Destroy was called on it).
    static int32_t AddSceneLoaded(const Object* owner, std::function<void(Scene*, LoadSceneMode)> cb);
    static int32_t AddSceneLoaded(std::function<void(Scene*, LoadSceneMode)> cb);
    static void RemoveSceneLoaded(int32_t id);
    // Drops pending loads and listeners (World::Reset calls this).
    static void Reset();
};

// Builds objects from data. Errors name the source, the object path and the field.
class ObjectBuilder {
public:
    // Creates the objects of a scene file's "objects" into `scene`. Returns the errors.
    static std::vector<std::string> BuildScene(const Json& data, const std::string& source, Scene* scene,
                                               std::vector<GameObject*>* roots = nullptr);
    // Creates one object tree (the prefab's root) under `parent` (or at the root).
    static GameObject* Build(const Json& root, const std::string& source, Transform* parent,
                             std::vector<std::string>& errors);
    // Writes an object tree as data; references inside it are written as paths.
    static Json Write(GameObject* root);
};

// Instantiates a prefab; lifecycle hooks run once the whole tree exists.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
// Copies an existing object tree.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
