#pragma once
// The mine area over the shipped tables and templates: the collector (id 20)
// at a chosen level, a "Mine" of six points and a "MineBlack" of three holes
// as in the station scene, the header dialog, and turrets that only count.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/UserData.h"
#include "game/exhibition/CollectionAirship.h"
#include "game/exhibition/CollectionMgr.h"
#include "game/exhibition/EneryAttack.h"
#include "game/exhibition/ExhibitionHeaders.h"
#include "tests/game/exhibition/HallFixture.h"

namespace exhibition_test {

// Turrets as the raid sees them: built or not, and how often they were told to fire.
struct CountingGuns : IRaidGuns {
    bool built = true;
    int32_t started = 0;
    int32_t stopped = 0;
    bool IsUnlockBattery() override { return built; }
    void AllAttack() override { ++started; }
    void StopAllAttack() override { ++stopped; }
};

class MineTest : public HallTest {
public:
    static constexpr float kStep = 0.02f;
    CountingGuns guns;

    void SetUp() override {
        HallTest::SetUp();
        for (const char* folder : {"Prefabs/Person", "Prefabs/QmtTemp", "Prefabs/Level/UiPre", "Meshes/Mine", "Meshes/War"})
            fs::create_directories(install / "Resources" / folder),
                fs::copy(fs::path(STATION_INSTALL_DIR) / "Resources" / folder, install / "Resources" / folder,
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        UserData::Instance()->technologyLevel = 5;
        ui->ShowLayer<ExhibitionHeaderDlg>();
        ASSERT_TRUE(FramesUntil([this] { return ui->GetLayer<ExhibitionHeaderDlg>() != nullptr; }));
    }

    static CollectionMgr* Mgr() { return CollectionMgr::Instance(); }

    // The scene's two nodes, the collector at `level`, then the area set up.
    void Open(int32_t level) {
        engine::GameObject* mine = engine::GameObject::Create("Mine");
        const glm::vec3 points[] = {{-100, 3, 60}, {-106, 3, 72}, {-112, 3, 84}, {-100, 3, 90}, {-118, 3, 62}, {-124, 3, 78}};
        for (int i = 0; i < 6; ++i) {
            engine::GameObject* p = engine::GameObject::Create("Point" + std::to_string(i));
            p->transform()->SetParent(mine->transform());
            p->transform()->SetPosition(points[i]);
        }
        engine::GameObject* black = engine::GameObject::Create("MineBlack");
        const glm::vec3 holes[] = {{-140, 6, 60}, {-146, 8, 76}, {-140, 6, 92}};
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* h = engine::GameObject::Create("heidong" + std::to_string(i));
            h->transform()->SetParent(black->transform());
            h->transform()->SetPosition(holes[i]);
        }
        ArchitectureTest::Saved(ArchitectureType::MetalDivertor, 20, DistrictType::LiveDistrict, level);
        Manager()->Init();
        Mgr()->SetRaidGuns(&guns);
        Mgr()->collectorProduction = 10;
        Mgr()->Init();
    }

    static void Run(float seconds) { Frames(static_cast<int>(seconds / kStep + 0.5f), kStep); }
    static bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
        return FramesUntil(done, static_cast<int>(maxSeconds / kStep));
    }
    static CollectionAirship* Ship() { return Mgr()->airShop.get(); }
    static EneryAttack* Raider() { return Mgr()->alienEnery.get(); }
    static int32_t Material() { return UserData::Instance()->converterMaterial; }
    static int32_t Named(const std::string& name) {
        int32_t n = 0;
        if (engine::GameObject* mine = engine::GameObject::Find("Mine"))
            for (engine::Transform* c : mine->transform()->Children())
                if (c->gameObject()->name().rfind(name, 0) == 0 && !c->gameObject()->IsDestroying()) ++n;
        return n;
    }
    // Takes off, and runs until the airship mines its first point.
    static MineralPoint* UntilMining() {
        MineralPoint* mined = nullptr;
        EXPECT_TRUE(RunUntil([&] { return (mined = Mgr()->FindCollectingPoint()) != nullptr; }, 20));
        return mined;
    }
};

}  // namespace exhibition_test
