/*
 * Keeps string-keyed subscriptions and calls them when their key is raised. Add files a callback
 * in a group of one parameter list and links it to a Mark shared by equal callbacks; Raise numbers
 * the call, and Walk stamps the marks so that equal callbacks run once. Callees may add, remove or
 * raise again in the middle of a walk, so Release parks removed callbacks and unused marks until
 * the outermost raise ends. Entries are not erased from eventDic, so the Entry and Mark pointers
 * held meanwhile stay valid.
 */
#include "game/core/EventManager.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/core/World.h"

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

size_t EventManager::CallbackIdHash::operator()(const CallbackId& id) const {
    size_t h = std::hash<const void*>{}(id.owner) ^ (id.op.hash_code() * 0x9e3779b97f4a7c15ull);
    // All 16 bytes are hashed, including the zeros left behind a shorter pointer, so equal ids
    // hash alike. Closures leave every byte zero and are told apart by owner and op.
    uint64_t word[2];
    std::memcpy(word, id.bytes.data(), sizeof(word));
    h ^= std::hash<uint64_t>{}(word[0]) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= std::hash<uint64_t>{}(word[1]) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

void EventManager::Add(const std::string& key, std::shared_ptr<Callback> cb, EventOrderEnum order) {
    engine::World::DebugCheckMainThread("the event bus");
    auto [it, added] = eventDic.try_emplace(key);
    Entry& entry = it->second;
    if (added) {
        entry.intercepted =
            std::find(interceptKeyList.begin(), interceptKeyList.end(), key) != interceptKeyList.end();
    }
    Mark& mark = entry.marks[cb->id];
    ++mark.subscriptions;
    ++changes;
    cb->mark = &mark;
    for (Group& group : entry.groups) {
        // An emptied group takes callbacks of any type.
        if (!group.empty() && group.front()->signature != cb->signature) continue;
        // Walks run from back to front, so the front is called last. If a callee inserts here
        // during a walk, positions shift up by one and the walk meets the running callback again;
        // its stamp prevents a second call.
        if (order == EventOrderEnum::Last) group.insert(group.begin(), std::move(cb));
        else group.push_back(std::move(cb));
        return;
    }
    entry.groups.emplace_back();
    entry.groups.back().push_back(std::move(cb));
}

void EventManager::Release(Entry& entry, Group& group, size_t pos) {
    std::shared_ptr<Callback> cb = std::move(group[pos]);
    group.erase(group.begin() + static_cast<std::ptrdiff_t>(pos));
    ++changes;
    // During a raise the mark outlives its last subscription: a callee that removes and re-adds
    // itself finds the same stamp and is not called twice, and overwrittenStamps may still point
    // to it.
    if (--cb->mark->subscriptions == 0) {
        if (raiseDepth == 0) entry.marks.erase(cb->id);
        else unusedMarks.emplace_back(&entry, cb->id);
    }
    if (raiseDepth > 0) released.push_back(std::move(cb));
}

// Removes one subscription per call, the one nearest the front of the first group that holds it.
// Unknown keys and callbacks are ignored.
void EventManager::Del(const std::string& key, const CallbackId& id, std::type_index signature) {
    auto it = eventDic.find(key);
    if (it == eventDic.end()) return;
    for (Group& group : it->second.groups) {
        if (group.empty() || group.front()->signature != signature) continue;
        auto found = std::find_if(group.begin(), group.end(),
                                  [&](const std::shared_ptr<Callback>& c) { return c->id == id; });
        // An emptied group can be refilled with another parameter list, so two groups may share
        // one signature and the search has to go on.
        if (found == group.end()) continue;
        Release(it->second, group, static_cast<size_t>(found - group.begin()));
        return;
    }
}

void EventManager::EndOfOutermostRaise() {
    for (auto& [entry, id] : unusedMarks) {
        auto m = entry->marks.find(id);
        // The callback may have been subscribed again since it was noted, so the count decides.
        if (m != entry->marks.end() && m->second.subscriptions == 0) entry->marks.erase(m);
    }
    unusedMarks.clear();
    released.clear();
}

void EventManager::Raise(std::string_view key, const EventArg* args, size_t count) {
    engine::World::DebugCheckMainThread("the event bus");
    auto it = eventDic.find(key);
    // A key without an entry returns before its intercept is used up; the intercept then waits for
    // the first raise after a subscription.
    if (it == eventDic.end()) return;
    Entry& entry = it->second;

    // Numbers start at 1, so a fresh mark, stamped 0, does not look called.
    const uint64_t raise = ++lastRaise;
    // A nested raise keeps the stamps it overwrites and puts them back at its
    // end (a failure included), so the outer raise still knows whom it called.
    struct Scope {
        EventManager& em;
        size_t firstStamp;
        explicit Scope(EventManager& m) : em(m), firstStamp(m.overwrittenStamps.size()) { ++em.raiseDepth; }
        ~Scope() {
            auto& stamps = em.overwrittenStamps;
            // Example: raise 7 calls A, and a raise 8 nested in it calls A too. A's stamp goes
            // from 7 to 8 and back to 7, so raise 7 still skips A.
            while (stamps.size() > firstStamp) {
                stamps.back().first->raise = stamps.back().second;
                stamps.pop_back();
            }
            if (--em.raiseDepth == 0 && (!em.released.empty() || !em.unusedMarks.empty())) em.EndOfOutermostRaise();
        }
    } scope(*this);
    Walk(entry, args, count, raise, raiseDepth > 1);
    if (entry.intercepted) {
        entry.intercepted = false;
        std::erase(interceptKeyList, std::string(key));
    }
}

void EventManager::Walk(Entry& entry, const EventArg* args, size_t count, uint64_t raise, bool nested) {
    // A group's callbacks share their parameter list, so the raise's
    // arguments match all of them or none: asked once per run of one list.
    bool (*asked)(const EventArg*) = nullptr;
    bool matches = false;
    for (size_t g = entry.groups.size(); g-- > 0;) {
        if (g >= entry.groups.size()) continue;
        // The group as last seen; read again only after the subscriptions changed.
        uint64_t seen = changes;
        const std::shared_ptr<Callback>* list = entry.groups[g].data();
        size_t size = entry.groups[g].size();
        size_t pos = size;
        while (pos-- > 0) {
            if (entry.intercepted) return;
            if (seen != changes) {
                seen = changes;
                list = entry.groups[g].data();
                size = entry.groups[g].size();
            }
            // Callees may have removed callbacks behind the walk.
            if (pos >= size) {
                if (size == 0) break;
                // If five callbacks shrink to two before position 3 is visited, the walk resumes
                // at position 1.
                pos = size - 1;
            }
            Callback* cb = list[pos].get();
            // Tested before match, which reads one argument for each parameter of the callback.
            if (cb->arity > count) continue;
            if (const engine::LifeToken* life = cb->life.get(); life && !life->Lives()) {
                Release(entry, entry.groups[g], pos);
                continue;
            }
            Mark* mark = cb->mark;
            if (mark->raise == raise) continue;
            if (cb->match != asked) {
                asked = cb->match;
                matches = asked(args);
            }
            if (!matches) continue;
            if (nested) overwrittenStamps.emplace_back(mark, mark->raise);
            mark->raise = raise;
            cb->call(*cb, args);
        }
    }
}

void EventManager::AddInterceptKey(const std::string& key) {
    if (std::find(interceptKeyList.begin(), interceptKeyList.end(), key) == interceptKeyList.end())
        interceptKeyList.push_back(key);
    auto it = eventDic.find(key);
    if (it != eventDic.end()) it->second.intercepted = true;
}

// Emptied groups count too, since they stay in place for reuse.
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
