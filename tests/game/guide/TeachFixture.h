/*
 * Builds the smallest UI in which a teaching dialog can be shown, with an empty bundle list and no
 * shipped assets. SetUp starts the resources first, then makes the root and its layers, and adds
 * UIManager only once those layers exist. Tests then place dialogs under the layers, give them
 * animators from Animated, and judge results through the current animator state and the engine's
 * log lines.
 */
#pragma once
// A UI root with its five layer roots stretched over the screen and an event
// system, for the teaching dialogs built in code.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/ui/UIManager.h"
#include "tests/game/guide/GuideFixture.h"

namespace guide_test {

class TeachFixture : public GuideFixture {
protected:
    UIManager* ui = nullptr;

    void SetUp() override {
        GuideFixture::SetUp();
        Bundles({});
        StartRes();
        engine::GameObject* root = engine::GameObject::Create("UIManager");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();
        root->AddComponent<engine::GraphicRaycaster>();
        for (const char* name : {"SceneLayer", "BackLayer", "NormalLayer", "TipLayer", "TopLayer"}) {
            auto* rt = Node(root->transform(), name)->GetComponent<engine::RectTransform>();
            // Anchors at opposite corners with no size offset make each layer exactly as large as
            // its parent.
            rt->SetAnchorMin({0, 0});
            rt->SetAnchorMax({1, 1});
            rt->SetSizeDelta({0, 0});
        }
        ui = root->AddComponent<UIManager>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    // The enum's number is the index into rootList, with no range check, and ui is null until
    // SetUp has run.
    engine::Transform* Layer(LayerEnum layer) const { return ui->rootList[static_cast<size_t>(layer)].get(); }

    // An animator whose states (one per name) each play a clip of `length` seconds.
    static engine::Animator* Animated(engine::GameObject* go, const std::vector<std::string>& states, float length = 1) {
        // Builds controller JSON by hand: for "A" and "B" at 2 s, clips become {"name": "A",
        // "length": 2.000000},{"name": "B", "length": 2.000000}. Names go in unescaped, so they
        // must not hold quotes or backslashes.
        std::string clips, list;
        for (const auto& s : states) {
            clips += std::string(clips.empty() ? "" : ",") + R"({"name": ")" + s + R"(", "length": )" +
                     std::to_string(length) + "}";
            list += std::string(list.empty() ? "" : ",") + R"({"name": ")" + s + R"("})";
        }
        std::vector<std::string> errors;
        auto c = engine::AnimatorController::ParseText(R"({"clips": [)" + clips + R"(], "states": [)" + list + "]}",
                                                       go->name() + ".json", errors);
        // A parse error fails the test but does not stop it; the controller is still set.
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
        auto* a = go->AddComponent<engine::Animator>();
        a->SetController(c);
        return a;
    }
    static std::string State(engine::Animator* a) { return a->GetCurrentAnimatorStateInfo(0).name; }
    // Finds the text anywhere in a line, so a fragment is enough.
    static bool Logged(const std::string& text) {
        for (const auto& line : engine::Log::Lines())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }
    // Counts only lines equal to the text, unlike Logged, so a longer line containing it does not
    // count.
    static int CountLogged(const std::string& text) {
        int n = 0;
        for (const auto& line : engine::Log::Lines())
            if (line.text == text) ++n;
        return n;
    }
};

}  // namespace guide_test
