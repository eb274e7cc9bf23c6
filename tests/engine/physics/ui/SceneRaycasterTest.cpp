/*
 * Checks that a screen point with no UI under it falls through to physics, with a box straight
 * ahead of the main camera hit from the screen's centre and missed from near a corner.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

using namespace engine;

TEST(SceneRaycasterTest, ATapOutsideTheUiPicksTheColliderUnderIt) {
    World::Get().Reset();
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({0, 0, 10});
    crate->AddComponent<BoxCollider>();
    glm::vec2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
    EXPECT_EQ(EventSystem::RaycastTop(centre).gameObject.get(), crate);
    EXPECT_EQ(EventSystem::RaycastTop({2, 2}).gameObject.get(), nullptr);
    World::Get().Reset();
}
