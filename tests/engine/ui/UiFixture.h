/*
 * Gives the UI tests a fresh world with an event system and one root canvas, plus helpers that
 * build boxes and feed pointer input. World, input, screen and clock are global, so SetUp resets
 * them before it creates anything. Injected input is followed by a frame step, which lets the
 * event system act on it.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

using namespace engine;

struct UiFixture : ::testing::Test {
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;

    void SetUp() override {
        World::Get().Reset();
        Input::Reset();
        Screen::Reset();
        // A manual clock keeps the time under the test's control.
        Clock::SetManual(WallClock::now());
        EventSystem::SetSceneRaycaster(nullptr);
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = MakeCanvas("UIRoot", 0);
    }
    void TearDown() override {
        World::Get().Reset();
        Input::Reset();
        EventSystem::SetSceneRaycaster(nullptr);
    }

    static Canvas* MakeCanvas(const std::string& name, int32_t order) {
        GameObject* go = GameObject::Create(name);
        auto* c = go->AddComponent<Canvas>();
        c->SetSortingOrder(order);
        go->AddComponent<GraphicRaycaster>();
        return c;
    }
    // A rectangle centred on its anchor point at the parent's centre, with an image.
    static RectTransform* Box(const std::string& name, Transform* parent, glm::vec2 pos, glm::vec2 size) {
        GameObject* go = GameObject::Create(name);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetParent(parent, false);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        go->AddComponent<Image>();
        return rt;
    }
    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) World::Get().Step(1.0f / 60);
    }
    // Press and release get a frame each, so that they are seen as two separate changes.
    static void Tap(glm::vec2 p) {
        Input::InjectPointerDown(p.x, p.y);
        Frame();
        Input::InjectPointerUp(p.x, p.y);
        Frame();
    }
    // The pointer moves in equal parts and ends exactly on the target: from x = 0 to 100 in 4
    // steps it passes 25, 50, 75 and 100. The release then happens at that same point.
    static void Drag(glm::vec2 from, glm::vec2 to, int steps = 4) {
        Input::InjectPointerDown(from.x, from.y);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            glm::vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
            Input::InjectPointerMove(p.x, p.y);
            Frame();
        }
        Input::InjectPointerUp(to.x, to.y);
        Frame();
    }
    // The screen centre: (960, 540) on the default 1920 x 1080 screen.
    static glm::vec2 Centre() { return {960, 540}; }
};

}  // namespace uitest
