// The application root's focus and quit handling: nothing is stored while the
// splash runs; after the station scene it stores everything and credits the
// time away on return.

#include "EconomyTestUtil.h"
#include "engine/storage/SaveStore.h"
#include "game/core/App.h"
#include "game/core/AutoSave.h"
#include "game/core/DateTime.h"
#include "game/core/EventManager.h"

using namespace game;
using engine::SaveStore;

namespace {

class AppFocusTest : public core_test::EconomyFixture {
protected:
    // Counts the named records present in the store. The list has 17 names, so 17 means the whole
    // set was written; a key outside the list does not change the count.
    static size_t StoredRecords() {
        static const char* kRecords[] = {"AppData", "ArchitectureData", "BuildData", "CollectionData",
                                          "ExhibitionData", "MainLineTaskData", "ShipData", "TaskData",
                                          "UnlockDistrictData", "UserData", "WarehouseData", "WorldData",
                                          "OrderModel", "RoleData", "ShieldData", "UIData", "WeaponsData"};
        size_t n = 0;
        for (const char* r : kRecords)
            if (SaveStore::Current().HasKey(r)) ++n;
        return n;
    }
    // Empties the store, so whatever StoredRecords() counts afterwards was written after this
    // call.
    static void StoreNothingYet() {
        for (const auto& k : SaveStore::Current().Keys()) SaveStore::Current().DeleteKey(k);
    }
};

}  // namespace

TEST_F(AppFocusTest, FocusLostDuringTheSplashStoresNothingButQuitStoresAll) {
    App* app = App::Instance();
    Frames(1);
    // Cleared after the first frame, so records written during that frame cannot be mistaken for
    // ones written by the focus change.
    StoreNothingYet();
    engine::World::Get().SetFocus(false);
    EXPECT_EQ(StoredRecords(), 0u);
    EXPECT_FALSE(engine::Log::Contains("OnApplicationFocus 数据保存结束"));
    EXPECT_FALSE(app->isFocus);
    engine::World::Get().Quit();
    EXPECT_EQ(StoredRecords(), 17u);
    EXPECT_TRUE(engine::Log::Contains("OnApplicationQuit 数据保存结束"));
    EXPECT_TRUE(engine::Log::Contains("outLineTime OnApplicationQuit:"));
}

TEST_F(AppFocusTest, AfterSetUpFocusStoresAllAndReturnCreditsTheTimeAway) {
    App* app = App::Instance();
    Frames(1);
    // With this flag set, losing focus stores the records; the splash test leaves it alone and
    // gets none.
    app->isCanFocusFalse = true;
    StoreNothingYet();
    std::vector<std::string> raised;
    // The two handlers push to one list, so the final check covers their order too. This one takes
    // a DateTime, so it is heard when the raise carries one.
    EventManager::Instance()->AddEvent("ExhibitionOffLine", app, [&](const DateTime&) { raised.push_back("ExhibitionOffLine"); });
    EventManager::Instance()->AddEvent("EventOffLineBack", app, [&]() { raised.push_back("EventOffLineBack"); });
    engine::World::Get().SetFocus(false);
    EXPECT_EQ(StoredRecords(), 17u);
    EXPECT_TRUE(engine::Log::Contains("OnApplicationFocus 数据保存结束"));
    // Losing focus stores but raises neither event; both wait for the return of focus.
    EXPECT_TRUE(raised.empty());
    engine::World::Get().SetFocus(true);
    EXPECT_EQ(raised, (std::vector<std::string>{"ExhibitionOffLine", "EventOffLineBack"}));
}
