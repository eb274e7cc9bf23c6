#pragma once
// A hall visitor's four states: Stroll along the waypoints (talking), Wait a
// moment (buyers only), Buy at the booth's sale point, Leave by the entry it
// came from. Every timer runs on the machine's ticks, which stop while the
// visitor is held.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/exhibition/ShopErOrderInfo.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class BoothPointData;
class ShopEr;
class ShopErFsm;

enum class EShopErState : int32_t { Wait = 0, Stroll = 1, Buy = 2, Leave = 3 };

const char* ShopErStateName(EShopErState state);

class ShopErBaseState {
public:
    ShopErFsm* fsm = nullptr;
    engine::Ref<engine::Transform> trans;
    engine::Ref<engine::GameObject> obj;

    virtual ~ShopErBaseState() = default;
    virtual void Enter() {}
    virtual void Leave() {}
    virtual void Update() {}

protected:
    ShopEr* Visitor() const;
    glm::vec3 Position() const;
};

class ShopErWaitState : public ShopErBaseState {
public:
    float CD = 0;
    float durTime = 0;

    void Enter() override;
    void Update() override;
};

class ShopErStrollState : public ShopErBaseState {
public:
    float speed = 0.1f;
    std::shared_ptr<BoothPointData> toPoint;
    glm::vec3 vec{0, 0, 0};
    float CD = 0;
    float durTime = 0;
    // Over all strolls of one visitor; zeroed when the stroll is over.
    float allTime = 0;
    // Rolled once per machine: the visitor keeps it in the pool.
    float strollCD = 0;
    float talkCD = 5;
    float talkTime = 0;
    float talkIntervl = 0;
    float talkTimeIntervl = 5;
    std::shared_ptr<ShopErOrderInfo> orderinfo;

    void Enter() override;
    void Update() override;
    void HideTalk();
    void TalkBegin(float timeInterval);

private:
    // Within 2 units of the waypoint: the next one. True when it advanced.
    bool CheckPoint();
};

class ShopErBuyState : public ShopErBaseState {
public:
    float speed = 0.1f;
    std::shared_ptr<BoothPointData> toPoint;
    glm::vec3 vec{0, 0, 0};
    bool isBuy = false;
    float waitCD = 60;
    float durTime = 0;

    void Enter() override;
    void Leave() override;
    void Update() override;
    void OnRefuse(int32_t goodsId);
    bool CheckPoint();
};

class ShopErLeaveState : public ShopErBaseState {
public:
    std::shared_ptr<BoothPointData> toPoint;
    float speed = 0.1f;
    glm::vec3 vec{0, 0, 0};
    bool isToOrigin = false;
    glm::vec3 originPoint{0, 0, 0};
    bool isFind = false;

    void Enter() override;
    void Update() override;

private:
    bool CheckNextPoint();
};

class ShopErFsm : public engine::Behaviour {
public:
    engine::Ref<ShopEr> shopEr;
    // Time ticked since the visitor's start.
    float durTime = 0;
    ShopErBaseState* fsmState = nullptr;
    std::map<EShopErState, std::unique_ptr<ShopErBaseState>> stateDic;

    void Init(ShopEr* shopEr);
    void Enter(EShopErState state);
    void OnClear() {}
    void Update() override;
    void OnDestroy() override;
    // The state object, once the machine has entered that state.
    template <class T>
    T* State(EShopErState s) const {
        auto it = stateDic.find(s);
        return it == stateDic.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }
    EShopErState current = EShopErState::Stroll;
};

// A vector within reach of a distance squared.
bool WithinReach(const glm::vec3& v, float reach);

}  // namespace game
