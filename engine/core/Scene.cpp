/*
 * Turns JSON scene and prefab data into live object trees, writes trees back to JSON, and runs the
 * queue of scene loads. Building takes two passes: CreateTree makes the objects and components and
 * notes each component's fields in a BuildContext, then ApplyFields reads those fields once the
 * whole tree stands, so a reference may point forward. Load requests reach DoLoad either at once
 * or, inside a frame, through a queue that SceneStep works off after Hook has placed it in the
 * World. Folder, prefab look-up, queue and listeners are shared through SS(). Problems in the data
 * are collected as error lines while the rest of the build goes on.
 */
#include "engine/core/Scene.h"

#include <deque>
#include <fstream>
#include <sstream>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Clone.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/JsonRead.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// One queued request. SceneStep copies it out before popping, because loading can run listeners
// that queue more.
struct PendingLoad {
    std::shared_ptr<AsyncOperation> op;  // null for a deferred synchronous load
    std::string name;
    LoadSceneMode mode;
};

struct SceneState {
    std::filesystem::path folder;
    PrefabLookup prefabLookup;
    struct Listener {
        int32_t id;
        OwnerLife life;
        const Object* owner;  // for the error line; read only while it lives
        std::function<void(Scene*, LoadSceneMode)> fn;
    };
    // In order of registration. DoLoad drops entries whose owner has ended before it calls the
    // rest.
    std::vector<Listener> loaded;
    int32_t nextListener = 1;
    std::deque<PendingLoad> pending;
    bool hooked = false;
};

SceneState& SS() {
    static SceneState s;
    return s;
}

std::string LineCol(const std::string& text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// Gives none and fills `error` when the file can't be opened or parsed; `error` is left alone on
// success. Binary mode keeps the parser's byte offset in step with the bytes that LineCol counts.
std::optional<Json> ParseFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    try {
        return JsonRead::Read(text);
    } catch (const Json::parse_error& e) {
        error = file.string() + ": " + LineCol(text, e.byte) + ": " + e.what();
        return std::nullopt;
    }
}

// Resolves paths inside one file (or one nested prefab instance).
class ScopeResolver : public ReferenceResolver {
public:
    GameObject* root = nullptr;              // prefab root
    std::vector<GameObject*>* sceneRoots = nullptr;  // scene: paths start with a root's name

    Object* ResolveObject(const std::string& path) override {
        // The form PathOf writes for an object outside the tree: "#id:42" looks up instance 42. It
        // is tested first, so it works with scene roots and prefab roots alike.
        if (path.rfind("#id:", 0) == 0) return FindById(std::atoi(path.c_str() + 4));
        if (sceneRoots) {
            auto slash = path.find('/');
            std::string first = path.substr(0, slash);
            // "A/B/C" looks for a root named "A", then for "B/C" below it. When several roots
            // share the name, the search moves on to the next one if the rest of the path isn't
            // found under the first.
            for (auto* r : *sceneRoots) {
                if (r->name() != first) continue;
                if (slash == std::string::npos) return r;
                if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
            }
            return nullptr;
        }
        if (!root) return nullptr;
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // Climbs from the object to `root`, putting each name in front. For B under A under the root,
    // p grows from "B" to "A/B". The root's own name is left out, which matches ResolveObject's
    // search below the root, and the root itself gives an empty path. A component gives the path
    // of its object.
    std::string PathOf(const Object* obj) override {
        const GameObject* go = dynamic_cast<const GameObject*>(obj);
        if (!go) {
            if (auto* c = dynamic_cast<const Component*>(obj)) go = c->gameObject();
        }
        if (!go || !root) return {};
        std::string p;
        for (const Transform* t = go->transform(); t; t = t->parent()) {
            if (t == root->transform()) return p;
            p = p.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + p;
        }
        // Outside the tree: kept as a direct reference by id.
        return "#id:" + std::to_string(go->GetInstanceID());
    }
    static Object* FindById(int32_t id) {
        // A linear walk over the world's objects, skipping empty slots.
        for (auto* g : World::Get().AllObjects()) {
            if (!g) continue;
            if (g->GetInstanceID() == id) return g;
        }
        return nullptr;
    }
};

// A component's fields, put aside until the tree is complete. The scope is shared so that a nested
// prefab's resolver lives on until ApplyFields has used it.
struct PendingFields {
    Ref<Component> component;
    const Json* fields;  // inside the data being built, which outlives the build
    std::string context;
    std::shared_ptr<ScopeResolver> scope;
};

// Carried through one whole build. `source` names the file for error lines and is swapped while a
// nested prefab is being built; `errors` belongs to the caller.
struct BuildContext {
    std::string source;
    std::vector<std::string>* errors;
    std::vector<PendingFields> fields;
    // The number of prefabs open inside one another at this moment, not the total used.
    int depth = 0;
    // Nested prefabs whose data the pending fields point into.
    std::vector<std::shared_ptr<Prefab>> held;
};

// The keys of an object's data, found in one pass (the first of each name,
// as a look-up would find it): objects are read by the thousand.
struct ObjectKeys {
    const Json* name = nullptr;
    const Json* prefab = nullptr;
    const Json* components = nullptr;
    const Json* children = nullptr;
    const Json* active = nullptr;
    const Json* layer = nullptr;
    const Json* tag = nullptr;

    explicit ObjectKeys(const Json& j) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const Json** slot = nullptr;
            if (k == "name") slot = &name;
            else if (k == "components") slot = &components;
            else if (k == "children") slot = &children;
            else if (k == "prefab") slot = &prefab;
            else if (k == "active") slot = &active;
            else if (k == "layer") slot = &layer;
            else if (k == "tag") slot = &tag;
            if (slot && !*slot) *slot = &it.value();
        }
    }
};

// `named`: the object already carries the data's name.
void ApplyObjectData(GameObject* go, const Json& j, const ObjectKeys& keys, const std::string& path, BuildContext& ctx,
                     bool named) {
    auto err = [&](const std::string& m) { ctx.errors->push_back(ctx.source + ": " + path + ": " + m); };
    // Name, layer and tag share one try, so a layer of the wrong type also leaves the tag unset;
    // the transform fields below are still read.
    try {
        if (!named && keys.name && keys.name->is_string()) go->SetName(keys.name->get_ref<const std::string&>());
        if (keys.layer) go->SetLayer(keys.layer->get<int32_t>());
        if (keys.tag) go->SetTag(keys.tag->get<std::string>());
    } catch (const std::exception& e) {
        err(std::string("bad name, layer or tag: ") + e.what());
    }
    // The context only starts error lines: it is put in front of the few there are.
    Visitor v(Visitor::Mode::Read, const_cast<Json&>(j));
    // The transform's fields sit directly in the object's data beside "name" and "children", not
    // in a "fields" object.
    go->transform()->VisitFields(v);
    for (auto& e : v.Errors()) ctx.errors->push_back(ctx.source + ": " + path + ": " + e);
}

GameObject* CreateTree(const Json& j, Transform* parent, const std::string& parentPath, BuildContext& ctx,
                       std::shared_ptr<ScopeResolver> scope);

// Creates the listed components but puts off their fields. A faulty entry adds an error line and
// is skipped, so the entries after it still get made.
void AddComponents(GameObject* go, const ObjectKeys& keys, const std::string& path, BuildContext& ctx,
                   const std::shared_ptr<ScopeResolver>& scope) {
    if (!keys.components) return;
    const Json* list = keys.components;
    if (!list->is_array()) {
        ctx.errors->push_back(ctx.source + ": " + path + ": \"components\" must be a list");
        return;
    }
    for (const auto& cj : *list) {
        const Json* named = nullptr;
        const Json* enabled = nullptr;
        const Json* fields = nullptr;
        if (cj.is_object()) {
            for (auto it = cj.begin(); it != cj.end(); ++it) {
                const std::string& k = it.key();
                const Json** slot = k == "class" ? &named : k == "fields" ? &fields : k == "enabled" ? &enabled : nullptr;
                if (slot && !*slot) *slot = &it.value();
            }
        }
        if (!cj.is_object() || !named || !named->is_string()) {
            ctx.errors->push_back(ctx.source + ": " + path + ": a component needs a \"class\" name");
            continue;
        }
        const std::string& cls = named->get_ref<const std::string&>();
        Component* c = nullptr;
        // Every object already has a transform, so this entry adds nothing and just lets its
        // "fields" be applied to the existing one.
        if (cls == "Transform") {
            c = go->transform();
        } else {
            auto* entry = ClassRegistry::Get().FindClass(cls);
            if (!entry || !entry->factory) {
                ctx.errors->push_back(ctx.source + ": " + path + ": unknown component class \"" + cls + "\"");
                continue;
            }
            // A transform-derived class replaces the plain transform; others are added.
            c = go->AddComponent(cls);
        }
        if (!c) continue;
        // Set during creation, before any fields are read. An "enabled" on a component that isn't
        // a Behaviour is ignored.
        if (enabled && enabled->is_boolean()) {
            if (auto* b = AsBehaviour(c)) b->SetEnabled(enabled->get<bool>());
        }
        if (fields) ctx.fields.push_back({Ref<Component>(c), fields, ctx.source + ": " + path + ": " + cls, scope});
    }
}

// Builds one object with everything below it, depth first. Null means the object could not be
// made, and an error line has then been added; the caller carries on with its siblings. `scope`
// resolves the references of the file this data came from, while a nested prefab gets a scope of
// its own.
GameObject* CreateTree(const Json& j, Transform* parent, const std::string& parentPath, BuildContext& ctx,
                       std::shared_ptr<ScopeResolver> scope) {
    if (!j.is_object()) {
        ctx.errors->push_back(ctx.source + ": " + parentPath + ": an object must be a JSON object");
        return nullptr;
    }
    const ObjectKeys keys(j);
    std::string name = !keys.name                ? std::string("GameObject")
                       : keys.name->is_string() ? keys.name->get_ref<const std::string&>()
                                                : j.value("name", std::string("GameObject"));
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    GameObject* go = nullptr;
    if (keys.prefab) {
        std::string prefabPath = keys.prefab->is_string() ? keys.prefab->get<std::string>() : "";
        auto prefab = SceneManager::LookupPrefab(prefabPath);
        if (!prefab) {
            ctx.errors->push_back(ctx.source + ": " + path + ": prefab \"" + prefabPath + "\" not found");
            return nullptr;
        }
        // The first prefab level makes depth 1, so 32 levels pass and the 33rd is refused. Without
        // the limit a prefab that contains itself would recurse until the stack ran out.
        if (++ctx.depth > 32) {
            ctx.errors->push_back(ctx.source + ": " + path + ": prefabs nest too deep (a cycle?)");
            --ctx.depth;
            return nullptr;
        }
        std::string saved = ctx.source;
        // Errors inside the prefab must name its own source. The outer one is put back before the
        // placing object's data is applied, so errors there name the outer file.
        ctx.source = prefab->Source();
        auto inner = std::make_shared<ScopeResolver>();
        go = CreateTree(prefab->Root(), parent, parentPath, ctx, inner);
        ctx.source = saved;
        --ctx.depth;
        // The pending fields point into this prefab's JSON, so it must stay alive until
        // ApplyFields is done, even if the look-up keeps no copy.
        ctx.held.push_back(std::move(prefab));
        if (!go) return nullptr;
        // Needed when the prefab's own root is again a prefab: no plain root claims `inner` then,
        // and the first plain child would have. Setting it here makes paths start at the
        // instance's real root before any field is read.
        inner->root = go;
        // The placing object's data goes over what the prefab set, so its name, layer, tag and
        // transform fields win where given.
        ApplyObjectData(go, j, keys, path, ctx, false);
    } else {
        go = GameObject::CreateUnder(std::move(name), parent);
        // In a prefab the first plain object made becomes the root that paths start from. A
        // scene's scope has sceneRoots and keeps `root` null.
        if (!scope->root && !scope->sceneRoots) scope->root = go;
        ApplyObjectData(go, j, keys, path, ctx, keys.name && keys.name->is_string());
    }
    // Must come before the children: a transform-derived component replaces the transform that
    // they are attached to.
    AddComponents(go, keys, path, ctx, scope);
    if (const Json* children = keys.children) {
        if (!children->is_array()) {
            ctx.errors->push_back(ctx.source + ": " + path + ": \"children\" must be a list");
        } else {
            for (const auto& cj : *children) CreateTree(cj, go->transform(), path, ctx, scope);
        }
    }
    // Done last, once the components and children exist. An "active" of true changes nothing, so a
    // prefab root that was switched off stays off.
    if (keys.active && keys.active->is_boolean() && !keys.active->get<bool>()) go->SetActive(false);
    return go;
}

// The second pass, in order of creation. For a "Transform" entry given by both a prefab and the
// object placing it, the placing object's fields come later and win. The contexts are moved out,
// so a BuildContext can go through here once.
void ApplyFields(BuildContext& ctx) {
    for (auto& f : ctx.fields) {
        Component* c = f.component.get();
        // The component may have gone since it was created.
        if (!c) continue;
        Visitor v(Visitor::Mode::Read, const_cast<Json&>(*f.fields), std::move(f.context), f.scope.get());
        // An exception ends the reading of this one component; the others still get their fields.
        try {
            c->VisitFields(v);
        } catch (const std::exception& e) {
            ctx.errors->push_back(v.Context() + ": " + e.what());
        }
        for (auto& e : v.Errors()) ctx.errors->push_back(e);
    }
}

void Report(const std::vector<std::string>& errors) {
    for (auto& e : errors) Log::Error(e);
}

bool DoLoad(const std::string& name, LoadSceneMode mode) {
    SceneState& s = SS();
    std::filesystem::path file = s.folder / (name + ".json");
    std::string error;
    // Parsed before anything is unloaded, so a missing or malformed file leaves the present scenes
    // in place.
    auto data = ParseFile(file, error);
    if (!data) {
        Log::Error("LoadScene \"" + name + "\": " + error);
        return false;
    }
    World& w = World::Get();
    if (mode == LoadSceneMode::Single) {
        // Collected first, since unloading while walking the world's own scene list could upset
        // the loop. The persistent scene survives a Single load.
        std::vector<Scene*> old;
        Scene* persistent = w.PersistentSceneIfAny();
        for (auto& sc : w.Scenes())
            if (sc.get() != persistent) old.push_back(sc.get());
        for (auto* sc : old) w.UnloadScene(sc);
    }
    Scene* scene = w.CreateScene(name);
    Scene* previous = w.ActiveScene();
    // The new scene is active while its objects are built, as CreateTree passes no scene along. An
    // Additive load then hands the role back to the scene that had it before.
    w.SetActiveScene(scene);
    auto errors = ObjectBuilder::BuildScene(*data, file.string(), scene);
    // Errors in single objects are logged and don't fail the load: the result is still true and
    // the listeners still run.
    Report(errors);
    if (mode == LoadSceneMode::Additive && previous) w.SetActiveScene(previous);
    std::erase_if(s.loaded, [](const SceneState::Listener& l) { return l.life.Ended(); });
    // A copy, because a listener may add or remove listeners. One added during this pass is first
    // called at the next load; one removed during it may still be called now.
    auto listeners = s.loaded;
    for (auto& l : listeners) {
        // Asked again for each one, as an earlier listener may have ended this one's owner.
        if (l.life.Ended()) continue;
        Guarded("a scene-loaded listener", l.life.HasOwner() ? l.owner : nullptr, [&] { l.fn(scene, mode); });
    }
    return true;
}

// Works through the queue from the front. Deferred synchronous loads run one after another in the
// same step, while an asynchronous one ends the step whether it advances, waits or loads.
void SceneStep() {
    SceneState& s = SS();
    // One load at a time, in request order.
    while (!s.pending.empty()) {
        PendingLoad& p = s.pending.front();
        if (!p.op) {
            PendingLoad taken = p;
            s.pending.pop_front();
            DoLoad(taken.name, taken.mode);
            continue;
        }
        // From 0 the progress goes 0.3, 0.6, 0.9 in three steps, and the load itself runs in the
        // fourth. The min matters: in floats the third sum lands just above 0.9f.
        if (p.op->mProgress < 0.9f) {
            p.op->mProgress = std::min(0.9f, p.op->mProgress + 0.3f);
            return;
        }
        // While activation is held back, the requests queued behind this one wait too.
        if (!p.op->allowSceneActivation) return;
        PendingLoad taken = p;
        s.pending.pop_front();
        bool ok = DoLoad(taken.name, taken.mode);
        // Result and progress are set before `completed` is called, so the callback sees a
        // finished operation. `taken` keeps the operation alive through the call even if the
        // requester has let go of it.
        taken.op->mFailed = !ok;
        taken.op->mProgress = 1.0f;
        taken.op->mDone = true;
        AsyncOperation& op = *taken.op;
        if (op.completed && !op.completedOwner.Ended())
            Guarded("a scene load's completion", nullptr, [&op] { op.completed(op); });
        return;
    }
}

void Hook() {
    SceneState& s = SS();
    // The flag alone isn't enough: the World's step slot is checked too, and filled again if it
    // has become empty.
    if (!s.hooked || !World::Get().SceneStep()) {
        World::Get().SceneStep() = SceneStep;
        s.hooked = true;
    }
}

}  // namespace

// The reference points into mRoot, or to a static empty string when there is no text name.
// `contains` must come first, since the JSON library's const operator[] requires the key to exist.
const std::string& Prefab::name() const {
    static const std::string none;
    if (mRoot.is_object() && mRoot.contains("name") && mRoot["name"].is_string())
        return mRoot["name"].get_ref<const std::string&>();
    return none;
}

// Null, with a line in the log, when the text doesn't parse or has no "root" object. Just "root"
// is passed on; other top-level keys are dropped.
std::shared_ptr<Prefab> Prefab::Parse(const std::string& text, const std::string& source) {
    Json j;
    try {
        j = JsonRead::Read(text);
    } catch (const Json::parse_error& e) {
        Log::Error(source + ": " + LineCol(text, e.byte) + ": " + e.what());
        return nullptr;
    }
    if (!j.is_object() || !j.contains("root") || !j["root"].is_object()) {
        Log::Error(source + ": a prefab needs a \"root\" object");
        return nullptr;
    }
    return std::make_shared<Prefab>(j["root"], source);
}

std::shared_ptr<Prefab> Prefab::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error(file.string() + ": cannot be read");
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), file.string());
}

void SceneManager::SetScenesFolder(const std::filesystem::path& folder) { SS().folder = folder; }
const std::filesystem::path& SceneManager::ScenesFolder() { return SS().folder; }
void SceneManager::SetPrefabLookup(PrefabLookup lookup) { SS().prefabLookup = std::move(lookup); }
// Without a look-up set this gives null, which CreateTree reports as a prefab not found.
std::shared_ptr<Prefab> SceneManager::LookupPrefab(const std::string& path) {
    return SS().prefabLookup ? SS().prefabLookup(path) : nullptr;
}

bool SceneManager::HasScene(const std::string& name) { return std::filesystem::exists(SS().folder / (name + ".json")); }

// Outside a frame the scene is loaded before this returns. Inside one, true means that the request
// was queued, and a later parse failure shows up just in the log.
bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    Hook();
    if (World::Get().InFrame()) {
        if (!std::filesystem::exists(SS().folder / (name + ".json"))) {
            Log::Error("LoadScene \"" + name + "\": no scene file in " + SS().folder.string());
            return false;
        }
        SS().pending.push_back({nullptr, name, mode});
        return true;
    }
    return DoLoad(name, mode);
}

// The result is not null even on failure: a missing scene file gives an operation already marked
// done and failed, without calling `completed`. Otherwise the load is queued, outside a frame too,
// and needs SceneStep to be run for it to progress.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    Hook();
    auto op = std::make_shared<AsyncOperation>();
    if (!std::filesystem::exists(SS().folder / (name + ".json"))) {
        Log::Error("LoadSceneAsync \"" + name + "\": no scene file in " + SS().folder.string());
        op->mFailed = true;
        op->mDone = true;
        op->mProgress = 1;
        return op;
    }
    SS().pending.push_back({op, name, mode});
    return op;
}

bool SceneManager::UnloadScene(const std::string& name) {
    Scene* s = GetSceneByName(name);
    if (!s) return false;
    World::Get().UnloadScene(s);
    return true;
}

Scene* SceneManager::GetActiveScene() { return World::Get().ActiveScene(); }
bool SceneManager::SetActiveScene(Scene* s) {
    // A scene counts as loaded once BuildScene has set mLoaded.
    if (!s || !s->isLoaded()) return false;
    World::Get().SetActiveScene(s);
    return true;
}

// Gives the first match when scenes share a name, and skips the persistent scene, so UnloadScene
// can't remove that one by name.
Scene* SceneManager::GetSceneByName(const std::string& name) {
    Scene* persistent = World::Get().PersistentSceneIfAny();
    for (auto& s : World::Get().Scenes())
        if (s->name() == name && s.get() != persistent) return s.get();
    return nullptr;
}

int32_t SceneManager::sceneCount() {
    int32_t n = 0;
    Scene* persistent = World::Get().PersistentSceneIfAny();
    for (auto& s : World::Get().Scenes())
        if (s.get() != persistent && s->isLoaded()) ++n;
    return n;
}

// Ids count up from 1. The owner's life is recorded along with the pointer, so DoLoad can tell
// whether the owner has ended without touching it.
int32_t SceneManager::AddSceneLoaded(const Object* owner, std::function<void(Scene*, LoadSceneMode)> cb) {
    World::DebugCheckMainThread("the scene-loaded listeners");
    Hook();
    int32_t id = SS().nextListener++;
    SS().loaded.push_back({id, OwnerLife(owner), owner, std::move(cb)});
    return id;
}

int32_t SceneManager::AddSceneLoaded(std::function<void(Scene*, LoadSceneMode)> cb) {
    return AddSceneLoaded(nullptr, std::move(cb));
}

void SceneManager::RemoveSceneLoaded(int32_t id) {
    std::erase_if(SS().loaded, [id](const SceneState::Listener& l) { return l.id == id; });
}

// The folder, prefab look-up and id counter stay, so an id from before the reset doesn't match a
// listener added after it.
void SceneManager::Reset() {
    SS().pending.clear();
    SS().loaded.clear();
}

// Fills a scene from the "objects" list and returns the error lines unlogged. With no such list
// the scene is still marked loaded, just empty.
std::vector<std::string> ObjectBuilder::BuildScene(const Json& data, const std::string& source, Scene* scene,
                                                   std::vector<GameObject*>* rootsOut) {
    std::vector<std::string> errors;
    if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array()) {
        errors.push_back(source + ": a scene needs an \"objects\" list");
        if (scene) scene->mLoaded = true;
        return errors;
    }
    World& w = World::Get();
    // BeginBuild and EndBuild enclose both passes, so the fields are in place before EndBuild
    // runs.
    w.BeginBuild();
    BuildContext ctx{source, &errors, {}, 0};
    std::vector<GameObject*> roots;
    auto scope = std::make_shared<ScopeResolver>();
    // The scope points at the local list, which fills as the roots are made. References are
    // resolved in ApplyFields, by which time every root is in it.
    scope->sceneRoots = &roots;
    for (const auto& oj : data["objects"]) {
        if (GameObject* go = CreateTree(oj, nullptr, "", ctx, scope)) roots.push_back(go);
    }
    ApplyFields(ctx);
    if (scene) scene->mLoaded = true;
    w.EndBuild();
    if (rootsOut) *rootsOut = roots;
    return errors;
}

// Builds a single tree, appending problems to the caller's `errors`. The result is null when the
// root couldn't be made, and the build is closed in that case too.
GameObject* ObjectBuilder::Build(const Json& root, const std::string& source, Transform* parent,
                                 std::vector<std::string>& errors) {
    World& w = World::Get();
    w.BeginBuild();
    BuildContext ctx{source, &errors, {}, 0};
    auto scope = std::make_shared<ScopeResolver>();
    GameObject* go = CreateTree(root, parent, "", ctx, scope);
    ApplyFields(ctx);
    w.EndBuild();
    return go;
}

namespace {
// Writes what differs from the reader's defaults: an active object on layer 0 tagged "Untagged"
// gets none of those keys. No "prefab" key is written, so a prefab instance comes out as plain
// objects in full.
Json WriteObject(GameObject* go, ScopeResolver& scope) {
    Json j = Json::object();
    j["name"] = go->name();
    if (!go->activeSelf()) j["active"] = false;
    if (go->layer() != 0) j["layer"] = go->layer();
    if (go->tag() != "Untagged") j["tag"] = go->tag();
    {
        Visitor v(Visitor::Mode::Write, j);
        // The qualified name bypasses the virtual call, so just the base transform's fields go
        // here. A derived transform writes its own VisitFields output in the component list below.
        go->transform()->Transform::VisitFields(v);
    }
    Json comps = Json::array();
    for (auto& c : go->Components()) {
        // An exact type test: transform-derived classes must pass on to the list, or their class
        // would be lost.
        bool isPlainTransform = typeid(*c) == typeid(Transform);
        if (isPlainTransform) continue;
        const std::string* cls = ClassRegistry::Get().NameOf(typeid(*c));
        if (!cls) {
            Log::Warn("Write: component of unregistered class on " + go->name() + " is left out");
            continue;
        }
        Json cj = Json::object();
        cj["class"] = *cls;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) cj["enabled"] = false;
        Json fields = Json::object();
        Visitor v(Visitor::Mode::Write, fields, go->name(), &scope);
        c->VisitFields(v);
        if (!fields.empty()) cj["fields"] = fields;
        comps.push_back(cj);
    }
    if (!comps.empty()) j["components"] = comps;
    Json children = Json::array();
    for (auto* ch : go->transform()->Children()) {
        if (!ch->gameObject()->IsDestroying()) children.push_back(WriteObject(ch->gameObject(), scope));
    }
    if (!children.empty()) j["children"] = children;
    return j;
}
}  // namespace

// `root` must not be null. References inside the tree become paths relative to it, and those
// leading outside become "#id:" paths.
Json ObjectBuilder::Write(GameObject* root) {
    ScopeResolver scope;
    scope.root = root;
    return WriteObject(root, scope);
}

// Errors are logged, yet the object is still returned with whatever could be built; null means
// that the root itself failed.
GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    std::vector<std::string> errors;
    GameObject* go = ObjectBuilder::Build(prefab.Root(), prefab.Source(), parent, errors);
    Report(errors);
    return go;
}

GameObject* Instantiate(GameObject* original, Transform* parent) { return Clone(original, parent); }

GameObject* Instantiate(GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    GameObject* go = Instantiate(original, parent);
    // The placement is set after the copy is complete, and skipped if there is no copy.
    if (go) {
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(rotation);
    }
    return go;
}

namespace detail {

// Turns {"ref": "A/B", "component": "X"} into the X component of the object at A/B; without
// "component" it gives the object itself. Each failure throws a FieldError, so a reference that
// can't be resolved doesn't pass as null.
Object* ResolveRef(const Json& j, Visitor& v) {
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
        throw FieldError("expected a reference {\"ref\": \"path\"}, got " + j.dump());
    if (!v.Resolver()) throw FieldError("references can only be resolved inside a scene or prefab");
    std::string path = j["ref"].get<std::string>();
    Object* o = v.Resolver()->ResolveObject(path);
    if (!o) throw FieldError("no object at path \"" + path + "\"");
    if (j.contains("component") && j["component"].is_string()) {
        auto* go = dynamic_cast<GameObject*>(o);
        std::string cls = j["component"].get<std::string>();
        Component* c = go ? go->GetComponent(cls) : nullptr;
        if (!c) throw FieldError("object \"" + path + "\" has no component \"" + cls + "\"");
        return c;
    }
    return o;
}

// The counterpart of ResolveRef. A null or dead object is written as JSON null. For a component
// the path names its object, so the class name is added to find it again.
Json WriteRef(const Object* obj, Visitor& v) {
    if (!obj || !obj->IsAlive()) return nullptr;
    Json j = Json::object();
    j["ref"] = v.Resolver() ? v.Resolver()->PathOf(obj) : std::string();
    if (auto* c = dynamic_cast<const Component*>(obj)) j["component"] = c->GetTypeName();
    return j;
}

}  // namespace detail

}  // namespace engine
