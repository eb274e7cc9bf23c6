#include "MachineFixture.h"

#include <any>

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "game/station/SpaceMan.h"
#include "game/station/buildings/QueueBuilds.h"
#include "game/station/roles/RoleCanvas.h"

using namespace game;
using station_test::MachineFixture;

namespace {

class QueueBuildsTest : public MachineFixture {
protected:
    static int Logged(const std::string& text) {
        int n = 0;
        for (const auto& line : engine::Log::Lines()) n += line.text == text ? 1 : 0;
        return n;
    }
    // A spaceman joins the queue and walks to the place it is given.
    static void Arrive(BaseQueueBuild* queue, engine::Transform* man) {
        queue->OnRoleBeforeQueue(man);
        man->SetPosition(queue->GetEnterQueuePos());
        queue->OnRoleAfterQueue();
    }
};

}  // namespace

TEST_F(QueueBuildsTest, OneAtATimeEntersAndTheWaitingMoveUpWhenOneLeaves) {
    engine::GameObject* farm = engine::GameObject::Create("dajizuo1");
    auto* queue = farm->AddComponent<BigFarmQueueBuild>();
    queue->capacity = 1;
    engine::GameObject* door = Node(farm->transform(), "Door");
    door->transform()->SetPosition({10, 0, 0});
    queue->doorPos = engine::Ref<engine::Transform>(door->transform());
    Frame();
    std::vector<engine::Transform*> men;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Role_" + std::to_string(i));
        go->AddComponent<SpaceMan>();
        men.push_back(go->transform());
        Arrive(queue, go->transform());
    }
    const glm::vec3 step = queue->QueuePosOffset();
    ASSERT_EQ(queue->enterRoleList.size(), 1u);
    EXPECT_EQ(queue->enterRoleList[0].get(), men[0]);
    EXPECT_EQ(men[1]->position(), glm::vec3(10, 0, 0) + step);
    EXPECT_EQ(men[2]->position(), glm::vec3(10, 0, 0) + 2.0f * step);
    EXPECT_TRUE(queue->IsFull());

    queue->OnRoleAfterEnter();
    queue->OnRoleBeforeExit();
    queue->OnRoleBeforeExit();  // already open: no second animation
    queue->OnRoleAfterExit(men[0]);
    Run(0.6);
    ASSERT_EQ(queue->enterRoleList.size(), 1u);
    EXPECT_EQ(queue->enterRoleList[0].get(), men[1]);
    ASSERT_EQ(queue->queueRoleList.size(), 1u);
    EXPECT_NEAR(glm::distance(men[2]->position(), glm::vec3(10, 0, 0) + step), 0, 1e-3f);
    // Open for the first, close behind it, open for its exit, close once more and let the second in.
    EXPECT_EQ(Logged("big farm open door"), 3);
    EXPECT_EQ(Logged("big farm close door"), 2);
}

// The one let in loses the queue text over its head, so its later head
// items (the low-stamina line, the talk bubble) can show again.
TEST_F(QueueBuildsTest, TheSpacemanLetInLosesItsQueueText) {
    engine::GameObject* farm = engine::GameObject::Create("dajizuo1");
    auto* queue = farm->AddComponent<BigFarmQueueBuild>();
    queue->capacity = 1;
    Frame();
    std::vector<SpaceMan*> men;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Role_" + std::to_string(i));
        auto* man = go->AddComponent<SpaceMan>();
        engine::GameObject* canvasGo = Node(go->transform(), "RoleCanvas");
        auto* canvas = canvasGo->AddComponent<RoleCanvas>();
        Node(canvasGo->transform(), "InfoText")->AddComponent<engine::Text>();
        canvas->Init();
        man->roleCanvas = engine::Ref<RoleCanvas>(canvas);
        men.push_back(man);
    }
    Arrive(queue, men[0]->transform());
    // The second finds the room full and waits with the queue text.
    queue->OnRoleBeforeQueue(men[1]->transform());
    men[1]->GetRoleCanvas()->ShowHeadInfo(RoleHeadInfoEnum::Info, {std::any(std::string("排队中"))});
    queue->OnRoleAfterQueue();
    RoleCanvas* waiting = men[1]->GetRoleCanvas();
    ASSERT_TRUE(waiting->infoText);
    EXPECT_TRUE(waiting->infoText->gameObject()->activeSelf());
    queue->OnRoleAfterExit(men[0]->transform());
    ASSERT_EQ(queue->enterRoleList.size(), 1u);
    EXPECT_EQ(queue->enterRoleList[0].get(), men[1]->transform());
    EXPECT_FALSE(waiting->infoText->gameObject()->activeSelf());
    EXPECT_EQ(waiting->curHeadInfoEnum, RoleHeadInfoEnum::None);
}
