// The repair of a start inside a main step: the records go back to None and
// what the interrupted step did is undone, and only that.

#include <gtest/gtest.h>

#include "engine/storage/SaveStore.h"
#include "game/architecture/ArchitectureData.h"
#include "game/architecture/UnlockDistrictData.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/core/UserData.h"
#include "tests/game/guide/GuideFixture.h"

using namespace game;
using guide_test::GuideFixture;
using guide_test::Status;

namespace {

using M = GuideMainStep;

class GuideRepair : public GuideFixture {
protected:
    std::vector<int32_t> rolledBack;

    void SetUp() override {
        GuideFixture::SetUp();
        GuideManager::rollbackMainTask = [this](int32_t id) { rolledBack.push_back(id); };
    }
    // The saved list; the manager is made (and repairs) on the next Instance.
    static void Saved(const std::vector<GuideStepData>& records) {
        engine::Json list = engine::Json::array();
        for (auto r : records) list.push_back(engine::WriteFields(r));
        engine::SaveStore::Current().StoreJson(GuideManager::SaveKey, list);
    }
    static std::shared_ptr<ArchitectureInfo> Arch(ArchitectureType type, int32_t id, int32_t level, bool complete = true) {
        auto data = ArchitectureData::Instance();
        auto info = data->GetArchitectureInfo(static_cast<int32_t>(type), id);
        if (!info) {
            info = std::make_shared<ArchitectureInfo>();
            info->architectureType = type;
            info->id = id;
            data->architectureInfos.push_back(info);
        }
        info->level = level;
        info->isComplete = complete;
        info->machineProgress = 3;
        return info;
    }
    template <class Db>
    static int32_t Price(const std::string& level) {
        return ConfigManager::Instance().GetDatabase<Db>()->GetDataByKey(level)->expendGoods.at(0).count;
    }
    static void Open(int32_t district) { UnlockDistrictData::Instance()->UnlockDistrictInfos.push_back({district, 2}); }
};

TEST_F(GuideRepair, ARestartInsideTheCentreUpgradeUndoesItUnlessThePlayerWentBeyond) {
    const int32_t price = Price<TechnologyArchitectureConfigDatabase>("2");
    ASSERT_GT(price, 0);
    struct Case {
        const char* what;
        int32_t centre;
        bool centreBuilding;
        bool started;
        int32_t coinsBack, centreAfter, technologyAfter;
        bool districtOpen, rolledBack, stepDone;
    } cases[] = {
        {"upgraded in the step", 2, false, true, price, 1, 1, false, true, false},
        {"upgrading in the step", 1, true, true, price, 1, 1, false, true, false},
        {"raised beyond it in free play", 3, false, true, 0, 3, 3, true, false, true},
        {"the step never began", 1, false, false, 0, 1, 1, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Clean();
        GuideFixture::SetUp();
        rolledBack.clear();
        auto records = DoneBefore(6);
        if (c.started) {
            for (int32_t s = 0; s < 5; ++s) records.push_back(Rec(6, s, Status::Complete));
            records.push_back(Rec(6, 5, Status::Start));
        }
        Saved(records);
        auto centre = Arch(ArchitectureType::Technology, 0, c.centre, !c.centreBuilding);
        Open(1);
        Open(2);
        UserData::Instance()->technologyLevel = c.centre == 3 ? 3 : c.centre;
        UserData::Instance()->coin = 100;

        GuideManager* g = GuideManager::Instance();
        EXPECT_EQ(UserData::Instance()->coin, 100 + c.coinsBack);
        EXPECT_EQ(centre->level, c.centreAfter);
        EXPECT_TRUE(centre->isComplete);
        EXPECT_EQ(UserData::Instance()->technologyLevel, c.technologyAfter);
        EXPECT_EQ(UnlockDistrictData::Instance()->CheckDistrictIsUnlock(2), c.districtOpen);
        EXPECT_TRUE(UnlockDistrictData::Instance()->CheckDistrictIsUnlock(1));
        EXPECT_EQ(rolledBack, c.rolledBack ? std::vector<int32_t>{0} : std::vector<int32_t>{});
        EXPECT_EQ(g->IsCompleteMainGuide(M::LevelUpTechnology), c.stepDone);
        EXPECT_TRUE(g->IsCompleteMainGuide(M::BuildSteel));
        for (const auto& r : g->stepDatas) {
            if (r.mainId == M::LevelUpTechnology && !c.stepDone) {
                EXPECT_EQ(r.status, Status::None) << r.ToString();
            }
        }
        // Replayed from its start.
        EXPECT_EQ(g->CheckTrigger(M::LevelUpTechnology, 0, false), !c.stepDone);
    }
}

TEST_F(GuideRepair, ARestartInsideTheSteelWorksRefundsTheRunningBuildAndLocksItsDistrict) {
    auto records = DoneBefore(5);
    for (int32_t s = 0; s < 6; ++s) records.push_back(Rec(5, s, Status::Complete));
    records.push_back(Rec(5, 6, Status::Start));
    Saved(records);
    auto steel = Arch(ArchitectureType::RolledSteelProduct, 8, 0, false);
    Open(1);
    UserData::Instance()->coin = 0;
    UserData::Instance()->steelAccommodate = 500;

    GuideManager* g = GuideManager::Instance();
    EXPECT_EQ(UserData::Instance()->coin, Price<SteelProductArchitectureConfigDatabase>("1"));
    EXPECT_EQ(steel->level, 0);
    EXPECT_TRUE(steel->isComplete);
    EXPECT_EQ(steel->machineProgress, 0);
    EXPECT_EQ(UserData::Instance()->steelAccommodate, 5);
    EXPECT_FALSE(UnlockDistrictData::Instance()->CheckDistrictIsUnlock(1));
    EXPECT_EQ(g->GetMinStepStatus(M::BuildSteel, 6), Status::None);
    EXPECT_EQ(g->GetMinStepStatus(M::FirstOrder, 1), Status::Complete);
    EXPECT_TRUE(g->CheckTrigger(M::BuildSteel, 0, false));
}

}  // namespace
