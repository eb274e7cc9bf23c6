#include "game/core/EventManager.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace game {

namespace detail {

bool IsBaseOf(std::type_index derived, std::type_index base, bool (*probe)(void (*)(const void*), const void*),
              void (*thrower)(const void*), const void* sample) {
    // Main thread only; the answer for a pair of classes never changes.
    static std::map<std::pair<std::type_index, std::type_index>, bool> known;
    auto key = std::make_pair(derived, base);
    auto it = known.find(key);
    if (it != known.end()) return it->second;
    bool result = probe(thrower, sample);
    known.emplace(key, result);
    return result;
}

}  // namespace detail

void EventManager::Add(const std::string& key, std::shared_ptr<Callback> cb, EventOrderEnum order) {
    auto [it, added] = eventDic.try_emplace(key);
    Entry& entry = it->second;
    if (added) {
        entry.intercepted =
            std::find(interceptKeyList.begin(), interceptKeyList.end(), key) != interceptKeyList.end();
    }
    for (Group& group : entry.groups) {
        // An emptied group takes callbacks of any type.
        if (!group.empty() && group.front()->signature != cb->signature) continue;
        if (order == EventOrderEnum::Last) group.insert(group.begin(), std::move(cb));
        else group.push_back(std::move(cb));
        return;
    }
    entry.groups.emplace_back();
    entry.groups.back().push_back(std::move(cb));
}

void EventManager::Del(const std::string& key, const CallbackId& id, std::type_index signature) {
    auto it = eventDic.find(key);
    if (it == eventDic.end()) return;
    for (Group& group : it->second.groups) {
        if (group.empty() || group.front()->signature != signature) continue;
        auto found = std::find_if(group.begin(), group.end(),
                                  [&](const std::shared_ptr<Callback>& c) { return c->id == id; });
        if (found == group.end()) continue;
        group.erase(found);
        return;
    }
}

void EventManager::Raise(std::string_view key, const EventArg* args, size_t count) {
    auto it = eventDic.find(key);
    if (it == eventDic.end()) return;
    Entry& entry = it->second;

    // The callbacks already called in this raise (raises may nest, each has its own).
    constexpr size_t kInline = 32;
    std::array<CallbackId, kInline> inlineCalled;
    std::vector<CallbackId> moreCalled;
    size_t calledCount = 0;
    auto alreadyCalled = [&](const CallbackId& id) {
        for (size_t i = 0; i < std::min(calledCount, kInline); ++i)
            if (inlineCalled[i] == id) return true;
        for (const auto& c : moreCalled)
            if (c == id) return true;
        return false;
    };

    for (size_t g = entry.groups.size(); g-- > 0;) {
        if (g >= entry.groups.size()) continue;
        size_t pos = entry.groups[g].size();
        while (pos-- > 0) {
            if (entry.intercepted) goto done;
            Group& group = entry.groups[g];
            // Callees may have removed callbacks behind the walk.
            if (pos >= group.size()) {
                if (group.empty()) break;
                pos = group.size() - 1;
            }
            std::shared_ptr<Callback> cb = group[pos];
            if (!cb) continue;
            if (cb->arity > count) continue;
            if (cb->life && !cb->life->alive) continue;
            if (!cb->match(args)) continue;
            if (alreadyCalled(cb->id)) continue;
            if (calledCount < kInline) inlineCalled[calledCount] = cb->id;
            else moreCalled.push_back(cb->id);
            ++calledCount;
            cb->invoke(args);
        }
    }
done:
    if (entry.intercepted) {
        entry.intercepted = false;
        std::erase(interceptKeyList, std::string(key));
    }
}

void EventManager::AddInterceptKey(const std::string& key) {
    if (std::find(interceptKeyList.begin(), interceptKeyList.end(), key) == interceptKeyList.end())
        interceptKeyList.push_back(key);
    auto it = eventDic.find(key);
    if (it != eventDic.end()) it->second.intercepted = true;
}

size_t EventManager::GroupCount(const std::string& key) const {
    auto it = eventDic.find(key);
    return it == eventDic.end() ? 0 : it->second.groups.size();
}

size_t EventManager::CallbackCount(const std::string& key) const {
    auto it = eventDic.find(key);
    if (it == eventDic.end()) return 0;
    size_t n = 0;
    for (const auto& g : it->second.groups) n += g.size();
    return n;
}

}  // namespace game
