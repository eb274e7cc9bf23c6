// Reading graph files and building a tree's tasks from them.

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "engine/bt/BehaviorTree.h"
#include "engine/core/Log.h"

namespace engine::bt {

namespace {

// State behind BehaviorGraphs. Cache entries are keyed by file name alone, so changing the folder
// or loader must clear them, or Get would return graphs from the previous source.
struct GraphStore {
    std::string folder;
    BehaviorGraphs::Loader loader;
    std::unordered_map<std::string, std::shared_ptr<const Json>> cache;
};

GraphStore& Store() {
    static GraphStore store;
    return store;
}

// Judges the path text only and does not touch the disk. "sub/a.json" passes, while "../a.json"
// and even "sub/../a.json" fail. The root name test catches Windows paths such as "C:a.json",
// which are not absolute.
bool StaysInside(const std::string& file) {
    std::filesystem::path p(file);
    if (p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// Only meaningful for tasks that are not parents; whatever is not a Conditional is called an
// action.
const char* KindOf(const Task* t) { return dynamic_cast<const Conditional*>(t) ? "a conditional" : "an action"; }

}  // namespace

void BehaviorGraphs::SetFolder(const std::string& folder) {
    Store().folder = folder;
    Store().cache.clear();
}
const std::string& BehaviorGraphs::Folder() { return Store().folder; }
void BehaviorGraphs::SetLoader(Loader loader) {
    Store().loader = std::move(loader);
    Store().cache.clear();
}
void BehaviorGraphs::ClearCache() { Store().cache.clear(); }

// Returns the parsed graph, or null with error filled in. Callers share ownership of the result,
// so a graph they hold survives ClearCache.
std::shared_ptr<const Json> BehaviorGraphs::Get(const std::string& file, std::string& error) {
    auto& s = Store();
    // Names are stored only after passing StaysInside, so a hit needs no second check.
    if (auto it = s.cache.find(file); it != s.cache.end()) return it->second;
    if (!StaysInside(file)) {
        error = "behaviour tree graph \"" + file + "\" must be a path inside the graphs folder";
        return nullptr;
    }
    std::optional<std::string> text;
    // A loader replaces reading from disk entirely; the folder then serves only the error message.
    if (s.loader) {
        text = s.loader(file);
    } else {
        std::ifstream in(std::filesystem::path(s.folder) / file, std::ios::binary);
        if (in) {
            std::ostringstream ss;
            ss << in.rdbuf();
            text = ss.str();
        }
    }
    if (!text) {
        error = "behaviour tree graph \"" + file + "\" not found" + (s.folder.empty() ? "" : " in " + s.folder);
        return nullptr;
    }
    try {
        auto data = std::make_shared<const Json>(Json::parse(*text));
        // Only parsed graphs are cached, so a missing or malformed file is tried again on the next
        // call.
        s.cache.emplace(file, data);
        return data;
    } catch (const std::exception& e) {
        error = file + ": malformed JSON: " + e.what();
        return nullptr;
    }
}

// Builds the tasks of one tree. Problems are collected rather than ending the build at the first,
// so one attempt reports as many as possible. The tree receives tasks and root only when there are
// none, but variables go straight into its table because fields bind to them during the build.
class TreeBuilder : public BindingResolver {
public:
    TreeBuilder(BehaviorTree& tree, std::string source) : mTree(tree), mSource(std::move(source)) {}

    bool Build(const Json& data) {
        if (!data.is_object()) {
            mErrors.push_back(mSource + ": a graph is a JSON object");
        } else {
            // Must come before the nodes: a field with {"var": ...} looks its variable up in the
            // table filled here.
            if (data.contains("variables")) ReadVariables(data["variables"]);
            if (!data.contains("root"))
                mErrors.push_back(mSource + ": the graph has no \"root\" node");
            else
                mRoot = BuildNode(data["root"], nullptr, 0, "root");
        }
        if (!mErrors.empty()) {
            for (const auto& e : mErrors) Log::Error(e);
            return false;
        }
        // Moving the list transfers ownership without moving the tasks themselves, so mRoot and
        // the parent and child pointers stay valid.
        mTree.mTasks = std::move(mTasks);
        mTree.mRoot = mRoot;
        return true;
    }

    Object* ResolveObject(const std::string& path) override {
        if (path.empty()) return mTree.gameObject();
        Transform* t = mTree.transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    std::string PathOf(const Object*) override { return ""; }

    // A missing tree variable yields null, which the field reader turns into an error. A missing
    // global is created with the field's type and a default value, so a graph can bind "Ship"
    // before the game sets it; a later Set of that type writes to the same variable.
    std::shared_ptr<SharedVariable> FindVariable(const std::string& name, bool global, const char* typeName) override {
        if (!global) return mTree.mVariables.Find(name);
        auto& table = GlobalVariables::Table();
        auto v = table.Find(name);
        if (!v) {
            v = MakeVariable(typeName);
            v->SetName(name);
            table.Add(v);
        }
        return v;
    }

private:
    // Accepts "SeekSpeed": "Float" or "SeekSpeed": {"type": "Float", "value": 3}. Any other form
    // leaves the type unset and is reported as unknown.
    void ReadVariables(const Json& vars) {
        if (!vars.is_object()) {
            mErrors.push_back(mSource + ": \"variables\" is an object of name: type");
            return;
        }
        for (auto it = vars.begin(); it != vars.end(); ++it) {
            const std::string& name = it.key();
            const Json& decl = it.value();
            const std::string where = mSource + ": variable \"" + name + "\"";
            std::string type;
            if (decl.is_string()) type = decl.get<std::string>();
            else if (decl.is_object() && decl.contains("type") && decl["type"].is_string()) type = decl["type"].get<std::string>();
            auto var = MakeVariable(type);
            if (!var) {
                mErrors.push_back(where + ": unknown type \"" + type +
                                  "\" (Float, Int, Bool, String, Vector3 or GameObject)");
                continue;
            }
            // The type must agree with what Set stored: Set with 2.0 creates a Float, but with 2
            // an Int, which clashes with a graph declaring Float.
            if (auto existing = mTree.mVariables.Find(name)) {
                // Set by the game before the graph was read: its value stays.
                if (std::string(existing->typeName()) != var->typeName())
                    mErrors.push_back(where + " is a " + type + " in the graph but was set as a " +
                                      existing->typeName());
                continue;
            }
            var->SetName(name);
            if (decl.is_object() && decl.contains("value")) {
                Json copy = decl["value"];
                Visitor v(Visitor::Mode::Read, copy, where, this);
                // Caught per variable, so one bad value does not keep the remaining declarations
                // from being checked.
                try {
                    var->ReadJson(copy, v);
                } catch (const std::exception& e) {
                    mErrors.push_back(where + ": " + e.what());
                    continue;
                }
            }
            mTree.mVariables.Add(var);
        }
    }

    // Creates the task for a node, then recurses into its children. Null means no task could be
    // made; the error is already recorded and the caller goes on with the siblings.
    Task* BuildNode(const Json& node, ParentTask* parent, int32_t index, const std::string& path) {
        std::string where = mSource + ": node " + path;
        if (!node.is_object()) {
            mErrors.push_back(where + ": a node is a JSON object");
            return nullptr;
        }
        if (!node.contains("class") || !node["class"].is_string()) {
            mErrors.push_back(where + ": the node has no \"class\"");
            return nullptr;
        }
        const std::string cls = node["class"].get<std::string>();
        where += " (" + cls + ")";
        auto task = TaskRegistry::Get().Create(cls);
        if (!task) {
            mErrors.push_back(where + ": unknown task class \"" + cls + "\"");
            return nullptr;
        }
        // Stays valid after the move into mTasks below, since growing that vector moves only the
        // owning pointers.
        Task* t = task.get();
        t->mTree = &mTree;
        t->mParent = parent;
        t->mIndex = index;
        t->mClassName = cls;
        t->mPath = path;
        t->mFriendlyName = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : cls;
        // The casts are done once here and kept, so later code can test the pointers instead of
        // casting again.
        t->mAsParent = dynamic_cast<ParentTask*>(t);
        t->mAsComposite = dynamic_cast<Composite*>(t);
        t->mIsConditional = dynamic_cast<Conditional*>(t) != nullptr;
        mTasks.push_back(std::move(task));

        // A misspelt key such as "childs" fails the build instead of being silently ignored;
        // "comment" is accepted and has no effect.
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& k = it.key();
            if (k != "class" && k != "name" && k != "fields" && k != "abortType" && k != "children" && k != "comment")
                mErrors.push_back(where + ": unknown key \"" + k + "\"");
        }
        if (node.contains("fields")) ReadFields(node["fields"], t, where);
        if (node.contains("abortType")) ReadAbort(node["abortType"], t, where);

        // Must be a named local: children is a reference to it when the node has no list.
        const Json empty = Json::array();
        const Json& children = node.contains("children") ? node["children"] : empty;
        if (!children.is_array()) {
            mErrors.push_back(where + ": \"children\" is a list of nodes");
            return t;
        }
        // A leaf may still carry an empty "children" list.
        if (!t->mAsParent) {
            if (!children.empty()) mErrors.push_back(where + ": " + KindOf(t) + " has no children");
            return t;
        }
        ParentTask* p = t->mAsParent;
        const auto n = static_cast<int32_t>(children.size());
        // Counts the nodes in the graph, not those built. A Decorator given two reports "takes one
        // child, has 2".
        if (n < p->MinChildren() || n > p->MaxChildren())
            mErrors.push_back(where + ": takes " +
                              (p->MinChildren() == p->MaxChildren()
                                   ? (p->MinChildren() == 1 ? std::string("one child")
                                                            : std::to_string(p->MinChildren()) + " children")
                                   : "at least " + std::to_string(p->MinChildren()) + " children") +
                              ", has " + std::to_string(n));
        // The index is the position in the graph. A child that fails is left out of mChildren and
        // would shift later ones, but its error rejects the whole build, so in an accepted tree
        // indexInParent() matches the position in children().
        for (int32_t i = 0; i < n; ++i)
            if (Task* c = BuildNode(children[static_cast<size_t>(i)], p, i, path + "/" + std::to_string(i)))
                p->mChildren.push_back(c);
        return t;
    }

    void ReadFields(const Json& fields, Task* t, const std::string& where) {
        if (!fields.is_object()) {
            mErrors.push_back(where + ": \"fields\" is an object");
            return;
        }
        // Writing the new task's fields out gives the set of names it knows. An override of
        // VisitFields that omits its base call would make the inherited fields count as unknown
        // here.
        const Json known = WriteFields(*t);
        for (auto it = fields.begin(); it != fields.end(); ++it)
            if (!known.contains(it.key())) mErrors.push_back(where + ": \"" + it.key() + "\" is not a field of " + t->mClassName);
        Json copy = fields;
        Visitor v(Visitor::Mode::Read, copy, where, this);
        t->VisitFields(v);
        // The visitor keeps its own error list; without this copy a bad field value would not fail
        // the build.
        for (const auto& e : v.Errors()) mErrors.push_back(e);
    }

    void ReadAbort(const Json& j, Task* t, const std::string& where) {
        if (!t->mAsComposite) {
            mErrors.push_back(where + ": only composites take an \"abortType\"");
            return;
        }
        // A value that is not a string is dumped as JSON text, so 2 is reported as unknown
        // abortType "2".
        const std::string s = j.is_string() ? j.get<std::string>() : j.dump();
        if (s == "None") t->mAsComposite->abortType = AbortType::None;
        else if (s == "Self") t->mAsComposite->abortType = AbortType::Self;
        else if (s == "LowerPriority") t->mAsComposite->abortType = AbortType::LowerPriority;
        else if (s == "Both") t->mAsComposite->abortType = AbortType::Both;
        else mErrors.push_back(where + ": unknown abortType \"" + s + "\" (None, Self, LowerPriority or Both)");
    }

    BehaviorTree& mTree;
    std::string mSource;
    std::vector<std::string> mErrors;
    // Owns the tasks until Build hands them over; after a failed build they are destroyed with the
    // builder.
    std::vector<std::unique_ptr<Task>> mTasks;
    Task* mRoot = nullptr;
};

// Replaces the current graph, if there is one, with data. A failed build returns false and does
// not enable the tree again.
bool BehaviorTree::SetGraphData(const Json& data, const std::string& source) {
    // Taken before Unload, so the restart depends on the state the caller left.
    const bool wasRunning = mRunning;
    if (mRoot) Unload();
    mSource = source;
    mLoadTried = true;
    TreeBuilder builder(*this, source);
    if (!builder.Build(data)) return false;
    if (wasRunning) EnableBehavior();
    return true;
}

}  // namespace engine::bt
