#pragma once
// The order dispatcher of the station. So far: the order table split into
// main-line and random orders, and the dispatch switch.

#include <memory>
#include <vector>

#include "game/config/ConfigDatabases.h"
#include "game/core/MonoSingleton.h"

namespace game {

class OrderManager : public MonoSingleton<OrderManager> {
public:
    std::shared_ptr<OrderConfigDatabase> orderDatabase;
    // Rows with orderMode 0 and 1, in file order.
    std::vector<std::shared_ptr<OrderConfigData>> mainlineOrderDataArr;
    std::vector<std::shared_ptr<OrderConfigData>> randomOrderDataArr;
    // Countdown to the next common-order check, in seconds.
    float offlineOrderDispatchTime = 0;
    // While false the frame tick dispatches nothing; start-up sets it.
    bool IsStartAddOrder = false;

    // Takes the order table (loading every table the first time).
    void Init();
    void SetConfigDataArr();
    // Puts the saved orders back into the scene.
    void ShowAllOrdersInScene();
};

}  // namespace game
