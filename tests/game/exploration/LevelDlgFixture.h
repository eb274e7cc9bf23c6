#pragma once
// The dialogs around a run, shown from their shipped templates with a host
// that answers nothing, so a rewarded ad pays only when a test posts its
// reward (or at once with ads off).

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/HostBridge.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/ui/Extension.h"
#include "tests/game/exploration/LevelFixture.h"

namespace exploration_test {

// Hosts a rewarded ad that pays only when the test posts its reward.
struct QuietHost : engine::IHost {
    engine::Json CallStatic(const std::string&, const std::string&, const std::vector<engine::Json>&) override {
        return nullptr;
    }
};

class LevelDlgFixture : public LevelFixture {
protected:
    std::shared_ptr<QuietHost> host = std::make_shared<QuietHost>();

    void SetUp() override {
        LevelFixture::SetUp();
        engine::HostBridge::SetHost(host);
        engine::World::Get().SetMessageSource([](engine::World& w) { engine::HostBridge::Deliver(w); });
    }
    void TearDown() override {
        engine::World::Get().SetMessageSource(nullptr);
        engine::HostBridge::SetHost(nullptr);
        engine::HostBridge::TakeMessages();
        SDKControl::Instance()->ad_mode = false;
        LevelFixture::TearDown();
    }
    template <class T>
    T* Open(const std::any& arg = {}) {
        ui->ShowLayer<T>(arg);
        EXPECT_TRUE(FramesUntil([this] { return ui->IsShowLayer<T>(); }));
        Frame();
        return ui->GetLayer<T>();
    }
    static engine::Text* TextOf(engine::Component* dlg, const std::string& path) {
        return Extension::CsGetComponent<engine::Text>(dlg->transform(), path);
    }
    static std::string TextAt(engine::Component* dlg, const std::string& path) {
        auto* text = TextOf(dlg, path);
        return text ? text->text() : "<missing " + path + ">";
    }
    static bool Shown(engine::Component* dlg, const std::string& path) {
        engine::Transform* t = dlg->transform()->Find(path);
        return t && t->gameObject()->activeInHierarchy();
    }
    static void Click(engine::Component* dlg, const std::string& path) {
        auto* bt = Extension::CsGetComponent<engine::Button>(dlg->transform(), path);
        ASSERT_NE(bt, nullptr) << path;
        bt->onClick().Invoke();
    }
};

}  // namespace exploration_test
