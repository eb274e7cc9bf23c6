/*
 * Checks objects that exist once: components on root objects, plain objects, and records kept in
 * the save store. Instance makes the object on first use, while HasInstance only asks, and
 * ResetAll drops the instances as a restart would. A record is first filled from the store or its
 * defaults, and Startup runs after that. What Startup saw is left in gSeen, and gFailStartup makes
 * one record's set-up throw; both outlive a single test, so the tests that depend on them set them
 * first.
 */
#include "CoreTestUtil.h"

#include "engine/core/Scene.h"
#include "engine/storage/SaveStore.h"
#include "game/core/AutoSave.h"
#include "game/core/BaseData.h"
#include "game/core/MonoSingleton.h"
#include "game/core/NormalSingleton.h"

using namespace game;
using engine::Log;
using engine::SaveStore;

namespace {

class ProbeManager : public MonoSingleton<ProbeManager> {};

class PlainManager : public NormalSingleton<PlainManager> {
public:
    // Tells the same object from a newly made one, which starts at 0.
    int32_t value = 0;
};

// A component that is not a MonoSingleton, used to show that NormalSingleton refuses such types.
class ComponentManager : public engine::Behaviour {};

// What Startup saw, and whether the store already held the record then.
struct Seen {
    // Neither the default 7 nor a loaded value, so -1 means that Startup has not run.
    int32_t level = -1;
    bool storedBeforeStartup = false;
    int32_t startups = 0;
};
// Startup runs before Instance returns, when the test has no pointer to the record yet, so it
// reports through this variable.
Seen gSeen;

class ProbeRecord : public BaseData<ProbeRecord> {
public:
    int32_t level = 7;
    std::string name = "default";

    // The names given here are the keys in the stored JSON, for reading and writing alike.
    // Renaming one would make existing records fall back to that field's default.
    void VisitFields(engine::Visitor& v) {
        v("level", level);
        v("name", name);
    }

protected:
    void Startup() override {
        ++gSeen.startups;
        // Copied at this moment to show whether the stored values were already loaded when Startup
        // began.
        gSeen.level = level;
        gSeen.storedBeforeStartup = SaveStore::Current().HasKey("ProbeRecord");
        // Startup may read Instance again and gets the same record.
        EXPECT_EQ(Instance(), this);
    }
};
// Puts the record on the store-all list, where a test below finds it by its type name.
AUTOSAVE_RECORD(ProbeRecord);

// A record whose set-up fails while the flag is set, after storing another record.
bool gFailStartup = false;
class FailingRecord : public BaseData<FailingRecord> {
public:
    int32_t level = 3;
    void VisitFields(engine::Visitor& v) { v("level", level); }

protected:
    void Startup() override {
        // Written before the throw, so the test can see whether a failed set-up also takes back
        // what it stored under other keys.
        SaveStore::Current().StoreJson("SideEffect", engine::Json{{"x", 1}});
        if (gFailStartup) throw std::runtime_error("the tables are missing");
    }
};

// Counts lines, not occurrences, so a text found twice in one line counts once.
size_t LinesContaining(const std::string& text) {
    size_t n = 0;
    for (const auto& l : Log::Lines())
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

using Singletons = core_test::CoreFixture;

}  // namespace

TEST_F(Singletons, MonoInstanceIsMadeAtTheRootNamedAfterItsTypeAndSurvivesSceneLoads) {
    ProbeManager* m = ProbeManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->name(), "ProbeManager");
    EXPECT_EQ(m->transform()->parent(), nullptr);
    // Belonging to the persistent scene is what carries the object over a scene load. No load is
    // run here.
    EXPECT_EQ(m->gameObject()->scene(), engine::World::Get().PersistentScene());
    EXPECT_EQ(ProbeManager::Instance(), m);
}

TEST_F(Singletons, MonoUnderAParentIsMovedToTheRootWithAnError) {
    auto* parent = engine::GameObject::Create("Parent");
    auto* child = engine::GameObject::Create("Child");
    // The parent is set before the component is added, because the error and the move to the root
    // happen as it is added, with no frame in between.
    child->transform()->SetParent(parent->transform());
    auto* m = child->AddComponent<ProbeManager>();
    EXPECT_TRUE(Log::Contains("ProbeManager 必须运行在根节点上"));
    EXPECT_EQ(m->transform()->parent(), nullptr);
    EXPECT_EQ(ProbeManager::Instance(), m);
}

TEST_F(Singletons, TheFirstOfTwoIsRegisteredAndDestroyingEitherFindsTheOtherBySearch) {
    auto* first = engine::GameObject::Create("A")->AddComponent<ProbeManager>();
    auto* second = engine::GameObject::Create("B")->AddComponent<ProbeManager>();
    // The second component does not take over the registration. It is kept as well, and it is
    // moved to the persistent scene too.
    EXPECT_EQ(ProbeManager::Instance(), first);
    EXPECT_EQ(second->gameObject()->scene(), engine::World::Get().PersistentScene());
    Frames(1);
    engine::Object::DestroyImmediate(second->gameObject());
    // Destroying the second clears the registration; the search finds the first.
    EXPECT_FALSE(ProbeManager::HasInstance());
    EXPECT_EQ(ProbeManager::Instance(), first);
}

TEST_F(Singletons, NormalSingletonIsMadeOnceAndARestartForgetsIt) {
    PlainManager::Instance()->value = 5;
    EXPECT_EQ(PlainManager::Instance()->value, 5);
    engine::Statics::ResetAll();
    EXPECT_EQ(PlainManager::Instance()->value, 0);
}

TEST_F(Singletons, NormalSingletonRefusesAComponentType) {
    EXPECT_EQ(NormalSingleton<ComponentManager>::Instance(), nullptr);
    EXPECT_TRUE(Log::Contains("Mono类请使用MonoSingleton"));
    // Asked a second time to show that the refusal lasts and the first call left no instance
    // behind.
    EXPECT_EQ(NormalSingleton<ComponentManager>::Instance(), nullptr);
}

TEST_F(Singletons, AFreshStoreGetsTheDefaultsBeforeStartupRuns) {
    // Other tests also make this record, so the count of start-ups has to begin at 0.
    gSeen = {};
    ProbeRecord* r = ProbeRecord::Instance();
    EXPECT_EQ(gSeen.startups, 1);
    // The order matters: the defaults are in the store by the time Startup looks.
    EXPECT_TRUE(gSeen.storedBeforeStartup);
    EXPECT_EQ(gSeen.level, 7);
    auto stored = SaveStore::Current().LoadJson("ProbeRecord");
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["level"], 7);
    EXPECT_EQ(ProbeRecord::Instance(), r);
    // A later Instance call returns the same record without running Startup again.
    EXPECT_EQ(gSeen.startups, 1);
}

TEST_F(Singletons, AStoredRecordIsReadOverItsDefaultsAndStartupSeesTheLoadedValues) {
    // Only one of the two fields is stored, which tries a loaded value and a kept default
    // together.
    SaveStore::Current().StoreJson("ProbeRecord", engine::Json{{"level", 12}});
    gSeen = {};
    ProbeRecord* r = ProbeRecord::Instance();
    EXPECT_EQ(gSeen.level, 12);
    EXPECT_EQ(r->name, "default");  // a field the record lacks keeps its default
    r->level = 13;
    r->SaveData();
    EXPECT_EQ((*SaveStore::Current().LoadJson("ProbeRecord"))["level"], 13);
}

TEST_F(Singletons, TheStoreAllListLoadsAndSavesARegisteredRecord) {
    const AutoSave::Entry* entry = nullptr;
    for (const auto* e : AutoSave::Records())
        if (e->name == "ProbeRecord") entry = e;
    ASSERT_NE(entry, nullptr);
    // Makes the record on first use, as the HasInstance check below confirms.
    entry->getInstance();
    EXPECT_TRUE(ProbeRecord::HasInstance());
    ProbeRecord::Instance()->level = 99;
    entry->save();
    EXPECT_EQ((*SaveStore::Current().LoadJson("ProbeRecord"))["level"], 99);
    // Pins the length of the list, so adding or removing a record type there fails this test until
    // the number is changed.
    EXPECT_EQ(AutoSave::Order().size(), 17u);
}

TEST_F(Singletons, AnUnreadableStoredRecordIsKeptAsideAndTheRecordStartsFromItsDefaults) {
    struct Case {
        const char* stored;
        const char* reason;
    };
    // Broken syntax, a wrong top-level type, a wrong field type, and a number past the 32-bit
    // maximum of 2147483647. Each has its own reason in the log.
    const Case cases[] = {
        {"{\"level\": ", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {"{\"level\": \"twelve\"}", "field \"level\": expected an integer"},
        {"{\"level\": 5000000000}", "5000000000 is out of range for a 32-bit integer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Every row needs a first use of the record, with an empty store and log. Otherwise the
        // instance of the row before would be returned and the line counts would add up.
        Clean();
        auto& store = SaveStore::Current();
        // A record kept aside earlier, with the same key prefix. The new one must not overwrite
        // it.
        store.StoreJson("ProbeRecord.unreadable-earlier", engine::Json{{"kept", true}});
        // Raw text, as a damaged or hand-edited file would hold it.
        store.StoreText("ProbeRecord", c.stored);
        std::string aside;

        gSeen = {};
        ProbeRecord* r = ProbeRecord::Instance();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->level, 7);
        EXPECT_EQ(gSeen.level, 7);  // Startup ran on the defaults
        // The record's own key now holds readable defaults, so the next load succeeds.
        EXPECT_EQ((*store.LoadJson("ProbeRecord"))["level"], 7);
        EXPECT_EQ(LinesContaining("key \"ProbeRecord\""), 1u);
        EXPECT_EQ(LinesContaining(c.reason), 1u);
        // The end of the new key is not known here, so it is found by its prefix, leaving out the
        // earlier one.
        for (const auto& key : store.Keys())
            if (key.rfind("ProbeRecord.unreadable-", 0) == 0 && key != "ProbeRecord.unreadable-earlier") aside = key;
        ASSERT_FALSE(aside.empty());
        // The text is kept exactly as it was, so nothing of the damaged record is lost.
        EXPECT_EQ(*store.LoadText(aside), c.stored);
        EXPECT_EQ(store.LoadJson("ProbeRecord.unreadable-earlier")->dump(), "{\"kept\":true}");
        // Read once: the next use neither logs nor keeps anything again.
        ProbeRecord::Instance();
        EXPECT_EQ(LinesContaining("key \"ProbeRecord\""), 1u);
    }
}

TEST_F(Singletons, ARecordWhoseStartupFailsIsNotKeptAndStoresNothing) {
    gFailStartup = true;
    // The error reaches the caller of Instance.
    EXPECT_THROW(FailingRecord::Instance(), std::runtime_error);
    EXPECT_FALSE(FailingRecord::HasInstance());
    EXPECT_FALSE(SaveStore::Current().HasKey("FailingRecord"));
    // Startup stored this key before it threw, so its absence shows that the writes of a failed
    // set-up are not kept.
    EXPECT_FALSE(SaveStore::Current().HasKey("SideEffect"));
    gFailStartup = false;
    // The failure is not remembered: the next call tries again from the defaults, and this time
    // both keys are stored.
    FailingRecord* r = FailingRecord::Instance();
    EXPECT_EQ(r->level, 3);
    EXPECT_TRUE(SaveStore::Current().HasKey("FailingRecord"));
    EXPECT_TRUE(SaveStore::Current().HasKey("SideEffect"));
}
