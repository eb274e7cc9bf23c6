/*
 * Builds a working front desk and gives tests short ways to open orders, bring customers in and
 * wait for them. Setup goes from tables and asset files to the resource start, then to the UI, the
 * desk prefab and the order manager, because the later steps load what the earlier ones put in
 * place. The helpers work on the game's singletons, so a test and the code under it see the same
 * state. An order from CommonOrder does nothing until it is on the offline list and has a
 * customer, which Walk sees to.
 */
#pragma once
// The front desk over the shipped tables, figures, bubbles and walk mesh:
// a UI root with the header layer, the desk area, and the order manager set
// up as at the end of the splash.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/economy/Customer.h"
#include "game/economy/OrderManager.h"
#include "game/economy/OrderModel.h"
#include "game/ui/HeaderDlg.h"
#include "game/ui/NoticeDlg.h"
#include "tests/game/ui/HudFixture.h"

namespace desk_test {

namespace fs = std::filesystem;

class DeskFixture : public ui_test::HudFixture {
protected:
    game::UIManager* ui = nullptr;

    void SetUp() override {
        HudFixture::SetUp();
        Tables();
        // Bundles replace files already in the install folder, while the resources copied next
        // leave existing files alone, so those placed earlier win.
        fs::copy(fs::path(STATION_INSTALL_DIR) / "AssetBundles", install / "AssetBundles",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy(fs::path(STATION_INSTALL_DIR) / "Resources", install / "Resources",
                 fs::copy_options::recursive | fs::copy_options::skip_existing);
        StartRes();
        ui = UiRoot();
        PlaceDlg<game::HeaderDlg>(ui, game::LayerEnum::SceneLayer, "HeaderDlg");
        auto desk = engine::Resources::Load<engine::PrefabAsset>("Prefabs/Scene/FrontDesk");
        // A fatal failure here ends the setup, and the test framework then skips the test body.
        ASSERT_TRUE(desk && desk->prefab);
        engine::Instantiate(*desk->prefab);
        game::UserData::Instance()->technologyLevel = 1;
        Manager()->Init();
        Frame();
    }

    static game::OrderManager* Manager() { return game::OrderManager::Instance(); }
    static game::OrderModel* Model() { return game::OrderModel::Instance(); }
    static game::PersonManager* Persons() { return Manager()->personManager.get(); }
    static void Desk(int32_t capacity, float interval) {
        game::UserData::Instance()->deskMaxCustomerNum = capacity;
        game::UserData::Instance()->orderDispatchTime = interval;
    }
    // A common order of a copy of the first random row, asking `count` of goods 1100.
    static std::shared_ptr<game::OrderInfo> CommonOrder(int32_t spot, int32_t orderObject = 0, int32_t count = 1) {
        auto order = std::make_shared<game::OrderInfo>();
        // Copied by value, so the edits below leave the table's own row unchanged. The random
        // order list must not be empty.
        order->configData = *Manager()->randomOrderDataArr.front();
        order->configData.orderObject = orderObject;
        order->configData.resEnum = 1100;
        order->configData.orderRes = {{1100, 0, count}};
        order->customerEnum = game::OrderCustomerEnum::Chicken;
        order->deskPosIdx = spot;
        return order;
    }
    // Opens the order and brings its customer in, as the dispatchers do.
    static std::shared_ptr<game::OrderInfo> Walk(std::shared_ptr<game::OrderInfo> order) {
        // Listed before the customer is created, so the order is already open when its figure
        // appears.
        Model()->offlineOrderList.push_back(order);
        Persons()->CreatCustomer(order, true);
        return order;
    }
    static game::BaseCustomer* CustomerOf(const game::BaseOrderInfo* order) { return Persons()->GetCustomer(order); }
    // Steps frames until the order is marked as arrived or the game time runs out, and returns
    // false in the second case.
    static bool Arrive(const game::BaseOrderInfo* order, double seconds = 40) {
        const double end = engine::Time::timeAsDouble() + seconds;
        while (!order->isArriveDesk && engine::Time::timeAsDouble() < end) Frame();
        return order->isArriveDesk;
    }
    std::string Notice() const {
        auto* dlg = ui->GetLayer<game::NoticeDlg>();
        if (!dlg || !game::UIManager::IsShowLayer(dlg)) return "";
        // The pointer form of any_cast gives null for a parameter of another type instead of
        // throwing, which then reads as no notice.
        const auto* text = std::any_cast<std::string>(&dlg->param);
        return text ? *text : "";
    }
    // Leaves out height, so floors at different levels do not count: (0, 5, 0) and (3, 1, 4) are 5
    // apart.
    static float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
};

}  // namespace desk_test
