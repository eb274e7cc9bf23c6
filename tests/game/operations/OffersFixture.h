#pragma once
// The offer dialogs from the shipped templates over the shipped tables, with
// ads switched off and purchases delivered at once (the Product channel)
// unless a test asks for the host; without the collect layer every reward is
// credited whole at once.

#include "OpsFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/UserData.h"
#include "game/operations/SDKControl.h"

namespace ops_test {

class OffersFixture : public OpsFixture {
protected:
    game::SDKControl* sdk = nullptr;

    OffersFixture() {
        for (const char* cls : {"SevenSignDlg", "BuyPropDig", "GiftDlg", "LimitTimeDig", "ShopDlg", "FreeDiamondDlg",
                                "YappDlg", "SignDlg", "VideoAddGoodsLayer", "CommonRewardDlg"})
            moreDialogs.push_back(ShippedDialog(cls));
        moreDialogs.emplace_back("AddGoodsLayer",
                                 R"({"root": {"name": "AddGoodsLayer", "active": false, "components": [)"
                                 R"({"class": "AddGoodsLayer", "fields": {"layerEnum": 2}}]}})");
    }
    void SetUp() override {
        OpsFixture::SetUp();
        fs::copy(fs::path(STATION_INSTALL_DIR) / "Resources" / "Prefabs", install / "Resources" / "Prefabs",
                 fs::copy_options::recursive);
        sdk = game::SDKControl::Instance();
        game::App::Instance()->channelEnum = game::ChannelEnum::Product;
        game::GameMgr::Instance();
        sdk->ad_mode = false;
        Frame();
    }
    // Shows a dialog and lets its open animation finish.
    template <class T>
    T* Open(const std::any& param = {}) {
        ui->ShowLayer<T>(param);
        Run(1.1);
        return ui->GetLayer<T>();
    }
    static engine::Transform* At(engine::Component* dlg, const std::string& path) {
        return dlg ? dlg->transform()->Find(path) : nullptr;
    }
    // Presses the button at `path` under the dialog.
    static void Press(engine::Component* dlg, const std::string& path) {
        engine::Transform* t = At(dlg, path);
        ASSERT_NE(t, nullptr) << path;
        auto* button = t->gameObject()->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->onClick().Invoke();
        Frame();
    }
    static std::string TextAt(engine::Component* dlg, const std::string& path) {
        engine::Transform* t = At(dlg, path);
        auto* text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
    static bool Shown(engine::Component* dlg, const std::string& path) {
        engine::Transform* t = At(dlg, path);
        return t && t->gameObject()->activeSelf();
    }
    static game::UserData* User() { return game::UserData::Instance(); }
};

}  // namespace ops_test
