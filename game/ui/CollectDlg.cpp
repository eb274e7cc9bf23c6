#include "game/ui/CollectDlg.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/core/CoroutineManager.h"
#include "game/core/SoundManager.h"
#include "game/core/Tool.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(CollectDlg);

void CollectDlg::InitProperty() {
    if (engine::Transform* t = transform()->Find("Target")) flyTarget = engine::Ref<engine::Transform>(t);
}

bool CollectDlg::IsAnyHudShown() {
    // The offline-order and level-war layers belong to later features; they
    // are found by class name among the registered dialogs.
    UIManager* ui = UIManager::Instance();
    for (BaseLayer* layer : ui->GetAllLayer()) {
        const std::string& name = layer->GetTypeName();
        if ((name == "MainLayer" || name == "OfflineOrderLayer" || name == "LevelWarLayer" || name == "ResTopLayer") &&
            UIManager::IsShowLayer(layer))
            return true;
    }
    return false;
}

void CollectDlg::ShowCollect2D(ResEnum type, const glm::vec3& originPos, int32_t goodsCount, int32_t /*collectCount*/,
                               CollectHandler onCollect, engine::Transform* target, bool /*showTop*/, int32_t radius) {
    glm::vec3 local = glm::vec3(transform()->InverseTransformPoint(originPos));
    CollectObj(type, {local.x, local.y, 0}, goodsCount, std::min(goodsCount, 10), std::move(onCollect), target, false,
               radius);
}

void CollectDlg::ShowCollect3D(ResEnum type, const glm::vec3& originPos, int32_t goodsCount, int32_t /*collectCount*/,
                               CollectHandler onCollect, engine::Transform* target, bool /*showTop*/, int32_t radius) {
    // The screen placement of a scene point belongs to the flying icons; the
    // amounts do not depend on it.
    CollectObj(type, {originPos.x, originPos.y, 0}, goodsCount, std::min(goodsCount, 10), std::move(onCollect), target,
               false, radius);
}

void CollectDlg::CollectObj(ResEnum /*type*/, const glm::vec3& /*localPos*/, int32_t goodsCount, int32_t collectCount,
                            CollectHandler onCollect, engine::Transform* /*target*/, bool /*showTop*/,
                            int32_t /*radius*/) {
    gameObject()->SetActive(true);
    auto flight = std::make_shared<Flight>();
    flight->goodsCount = goodsCount;
    flight->collectCount = std::clamp(collectCount, 1, 20);
    flight->stepGoodsCount =
        static_cast<int32_t>(std::ceil(static_cast<double>(goodsCount) / flight->collectCount)) - 1;
    flight->onCollect = std::move(onCollect);
    if (!IsAnyHudShown()) {
        if (flight->onCollect) flight->onCollect(goodsCount, true);
        return;
    }
    SoundManager::Instance()->Play("PickCoins");
    // On the persistent runner, so a landing is never lost with this dialog.
    for (int32_t i = 0; i < flight->collectCount; ++i) CoroutineManager::Instance()->ExecuteOnce(FlyOne(flight));
}

engine::Routine CollectDlg::FlyOne(std::shared_ptr<Flight> flight) {
    // Scatter, a short pause, then the flight to the target.
    co_yield engine::WaitForSeconds(0.2f + engine::Random::Range(0.1f, 0.2f) + engine::Random::Range(0.3f, 0.7f));
    SoundManager::Instance()->Play("GetCoins");
    Arrive(*flight);
}

void CollectDlg::Arrive(Flight& flight) {
    ++flight.index;
    if (flight.index < flight.collectCount) {
        if (flight.onCollect) flight.onCollect(flight.stepGoodsCount, false);
    } else {
        if (flight.onCollect) flight.onCollect(flight.goodsCount - flight.nowGoodsCount, true);
    }
    flight.nowGoodsCount += flight.stepGoodsCount;
}

}  // namespace game
