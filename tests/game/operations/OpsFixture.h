#pragma once
// A game with the UI root, the notice and spinner dialogs and the real-name
// dialog from the shipped templates, a recording host, and the bridge's
// deliveries in the frame.

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <thread>

#include "engine/host/HostBridge.h"
#include "game/core/App.h"
#include "game/core/GameMgr.h"
#include "game/ui/NoticeDlg.h"
#include "tests/game/ui/UiFixture.h"

namespace ops_test {

namespace fs = std::filesystem;
using engine::HostBridge;
using engine::Json;

class RecordingHost : public engine::IHost {
public:
    struct Call {
        std::string className, method;
        std::vector<Json> args;
    };
    std::vector<Call> calls;
    bool fail = false;
    Json deviceId;

    Json CallStatic(const std::string& c, const std::string& m, const std::vector<Json>& a) override {
        calls.push_back({c, m, a});
        if (fail) throw std::runtime_error("the host has no such class");
        if (m == "getDid") return deviceId;
        return nullptr;
    }
    size_t Count(const std::string& method) const {
        size_t n = 0;
        for (const auto& c : calls) n += c.method == method;
        return n;
    }
    const Call* Last(const std::string& method) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->method == method) return &*it;
        return nullptr;
    }
};

class OpsFixture : public ui_test::UiFixture {
protected:
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
    game::UIManager* ui = nullptr;
    // More dialog templates (class, JSON), set before SetUp.
    std::vector<std::pair<std::string, std::string>> moreDialogs;

    void SetUp() override {
        setenv("TZ", "CST-8", 1);
        tzset();
        UiFixture::SetUp();
        fs::create_directories(install / "Resources");
        fs::copy(fs::path(STATION_INSTALL_DIR) / "Resources" / "Config", install / "Resources" / "Config",
                 fs::copy_options::recursive);
        std::vector<std::pair<std::string, std::string>> dialogs = {
            {"LoadAdLayer", Shipped("loadadlayer_prefab", "LoadAdLayer")},
            {"AntiAddictionDlg", Shipped("antiaddictiondlg_prefab", "AntiAddictionDlg")},
            {"WaitDlg", Shipped("waitdlg_prefab", "WaitDlg")}};
        dialogs.insert(dialogs.end(), moreDialogs.begin(), moreDialogs.end());
        Bundles({{"NoticeDlg", 3}}, dialogs);
        HostBridge::SetHost(host);
        engine::World::Get().SetMessageSource([](engine::World& w) { HostBridge::Deliver(w); });
        StartRes();
        ui = UiRoot();
        Frame();
    }
    void TearDown() override {
        engine::World::Get().SetMessageSource(nullptr);
        HostBridge::SetHost(nullptr);
        HostBridge::TakeMessages();
        HostBridge::TakeProxyCalls();
        UiFixture::TearDown();
    }

    // The shipped template of a dialog class, from its own bundle.
    static std::pair<std::string, std::string> ShippedDialog(const std::string& cls) {
        std::string bundle = cls;
        for (char& c : bundle) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return {cls, Shipped(bundle + "_prefab", cls)};
    }
    static std::string Shipped(const std::string& bundle, const std::string& name) {
        std::ifstream in(fs::path(STATION_SOURCE_DIR) / "data/bundles" / (bundle + ".assetbundle") / (name + ".prefab.json"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Sets the wall clock to a local time ("2024-03-16 19:30:00" in Shanghai).
    static void At(int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi) {
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = mo - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = mi;
        tm.tm_isdst = -1;
        engine::Clock::SetManual(engine::WallClock::from_time_t(std::mktime(&tm)));
    }
    // The text of the notice on screen, or "" when none is.
    std::string Notice() const {
        auto* dlg = ui->GetLayer<game::NoticeDlg>();
        if (!dlg || !game::UIManager::IsShowLayer(dlg)) return "";
        const auto* text = std::any_cast<std::string>(&dlg->param);
        return text ? *text : "";
    }
    // Frames (with the network given time) until `done`; false when it never held.
    static bool Until(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // A message from the host, delivered in the next frame.
    static void Host(const std::string& method, std::optional<std::string> arg = std::nullopt) {
        HostBridge::PostMessage("SDKControl", method, std::move(arg));
        Frame();
    }
};

}  // namespace ops_test
