/*
 * Sets up the shipped tables, a running UI root and a host that answers null, so a test can open a
 * dialog and check what it shows. SetUp loads data and resources before it builds the UI root,
 * then runs a frame. A test opens a layer with Open and reads its nodes by path, while events
 * subscribed through Listen land in one shared vector in the order they arrive.
 */
#pragma once
// The galaxy event dialogs from their shipped templates, over the shipped
// tables, with the game clock running their countdowns.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/ui/Graphic.h"
#include "game/core/EventManager.h"
#include "game/core/TimeManager.h"
#include "game/ui/CommonDlgs.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui/HudFixture.h"

namespace exploration_test {

using namespace game;

class GalaxyEventFixture : public ui_test::HudFixture {
protected:
    struct QuietHost : engine::IHost {
        engine::Json CallStatic(const std::string&, const std::string&, const std::vector<engine::Json>&) override {
            return nullptr;
        }
    };
    std::shared_ptr<QuietHost> host = std::make_shared<QuietHost>();
    UIManager* ui = nullptr;
    // What the completion events carried, in order.
    std::vector<bool> completions;

    void SetUp() override {
        HudFixture::SetUp();
        Tables();
        ShippedData();
        StartRes();
        // Set before the UI root is built, so a host call made during that step already gets the
        // null answer.
        engine::HostBridge::SetHost(host);
        ui = UiRoot();
        TimeManager::Instance();
        Frame();
    }
    void TearDown() override {
        engine::HostBridge::SetHost(nullptr);
        HudFixture::TearDown();
    }
    void Listen(const char* key) {
        EventManager::Instance()->AddEvent(key, this, [this](bool value) { completions.push_back(value); });
    }
    // Fails the test if the layer doesn't show in time but still returns what GetLayer gives, so
    // callers check the pointer for null.
    template <class T>
    T* Open(const std::any& arg = {}) {
        ui->ShowLayer<T>(arg);
        EXPECT_TRUE(FramesUntil([this] { return ui->IsShowLayer<T>(); }));
        return ui->GetLayer<T>();
    }
    static engine::Transform* At(engine::Component* c, const std::string& path) { return c->transform()->Find(path); }
    // A missing node counts as not shown, so a false result doesn't prove that the path exists.
    static bool Shown(engine::Component* c, const std::string& path) {
        engine::Transform* t = At(c, path);
        return t && t->gameObject()->activeInHierarchy();
    }
    // "(none)" keeps a missing node or image apart from an image whose sprite is empty.
    static std::string SpriteAt(engine::Component* c, const std::string& path) {
        engine::Transform* t = At(c, path);
        auto* image = t ? t->gameObject()->GetComponent<engine::Image>() : nullptr;
        return image ? image->sprite() : "(none)";
    }
    // How many "user_action" statistics carried the text.
    static size_t Sent(const std::string& text) {
        return engine::Log::Count("DoStatisticsEvent:user_action," + text);
    }
    // The small tip's text while it shows, else "".
    std::string Tip() const {
        auto* tip = ui->GetLayer<LittleTipDlg>();
        return tip && UIManager::IsShowLayer(tip) ? tip->args.content : "";
    }
    void PressTipButton() {
        auto* tip = ui->GetLayer<LittleTipDlg>();
        ASSERT_NE(tip, nullptr);
        tip->OnGoBtClick();
    }
};

}  // namespace exploration_test
