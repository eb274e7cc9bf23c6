/*
 * Tracks which customer in the scene carries which order and which desk spots are taken.
 * CreatCustomer takes a figure from the pool, gives it the component for the order's kind and
 * records the pair, and the later calls find the customer by the order's address. Spots are kept
 * in a separate list: a caller asks for a free one, marks it with AddUsedDeskPosIdx, and
 * RemoveCustomer releases it together with the entry. The fixed tables of figures and standing
 * points are reached through static lookups that check the range.
 */
#include "game/economy/PersonManager.h"

#include <algorithm>
#include <array>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/PoolManager.h"
#include "game/economy/Customer.h"
#include "game/economy/OrderModel.h"

namespace game {

namespace {

struct Figure {
    const char* name;
    const char* chineseName;
};

// The position in the table is the customer number, so moving a row gives existing numbers another
// figure. The 18 must match the rows: with fewer, the remaining names would be null pointers.
// CustomerCount, and with it the range accepted for saved orders, follows the size.
constexpr std::array<Figure, 18> kFigures{{
    {"PurpleBall", "紫球"},        {"SpacemanRed", "小红"},  {"SpacemanBlue", "小蓝"},    {"AnimeGirl", "小音"},
    {"BlackKnight", "黑武士"},     {"BlueNoteGirl", "蓝调女孩"}, {"Chicken", "小鸡"},       {"IronMan", "小刚"},
    {"SpacemanOrange", "小橙"},    {"ArmsDealer", "军火商"}, {"BigMouseNine", "大口云母"}, {"Secretary", "秘书"},
    {"RiceCake", "小年糕"},        {"Snail", "蜗牛星人"},    {"ProboscisOldMan", "长鼻老人"}, {"PurpleSauce", "紫酱"},
    {"BlueGiant", "深蓝巨人"},     {"BusinessMan", "商人"},
}};

// Indexed by deskPosIdx. The eight points go with totalDeskPosNum and with the 0 to 7 range of
// saved orders, so all three change together.
constexpr std::array<glm::vec3, 8> kStandPos{{{-33.29f, 1, 5.5f},
                                              {-36, 1, 2.87f},
                                              {-36, 1, -0.32f},
                                              {-34.57f, 1, -3.26f},
                                              {-37.96f, 1, 1.91f},
                                              {-38.74f, 1, -1.05f},
                                              {-36.75f, 1, -5.1f},
                                              {-37.03f, 1, 5.6f}}};

}  // namespace

void PersonManager::Init() { customerDict.clear(); }

int32_t PersonManager::CustomerCount() { return static_cast<int32_t>(kFigures.size()); }

std::string PersonManager::GetCustomerName(int32_t customerEnum) {
    if (customerEnum < 0 || customerEnum >= static_cast<int32_t>(kFigures.size())) return "";
    return kFigures[static_cast<size_t>(customerEnum)].name;
}

std::string PersonManager::GetCustomerChineseName(int32_t customerEnum) {
    if (customerEnum < 0 || customerEnum >= static_cast<int32_t>(kFigures.size())) return "";
    return kFigures[static_cast<size_t>(customerEnum)].chineseName;
}

glm::vec3 PersonManager::GetStandPos(int32_t idx) {
    // An index outside the table gives the origin, not a desk spot.
    if (idx < 0 || idx >= static_cast<int32_t>(kStandPos.size())) return glm::vec3(0);
    return kStandPos[static_cast<size_t>(idx)];
}

void PersonManager::CreatCustomer(const std::shared_ptr<BaseOrderInfo>& orderInfo, bool isNewCustomer) {
    if (!orderInfo) return;
    const std::string name = GetCustomerName(static_cast<int32_t>(orderInfo->customerEnum));
    const std::string path = "Prefabs/Person/" + name;
    engine::Log::Info("path:" + path);
    // Pool key and prefab path both come from the figure name: "Chicken" gives "ChickenCustomer"
    // and "Prefabs/Person/Chicken". The callback builds a figure from the prefab, or returns null
    // when it does not load.
    engine::GameObject* go = PoolManager::Instance()->GetItem(name + "Customer", [&path]() -> engine::GameObject* {
        auto prefab = engine::Resources::Load<engine::PrefabAsset>(path);
        return prefab && prefab->prefab ? engine::Instantiate(*prefab->prefab) : nullptr;
    });
    if (!go) {
        engine::Log::Error("No customer figure at " + path);
        return;
    }
    BaseCustomer* customer = nullptr;
    // Order kind and component must agree, because Init receives the order only as its base type.
    switch (orderInfo->orderEnum) {
        case OrderEnum::CommonOrder: customer = go->AddComponent<Customer>(); break;
        case OrderEnum::SpecialOrder: customer = go->AddComponent<SpecialCustomer>(); break;
        case OrderEnum::ResOrder: customer = go->AddComponent<ResCustomer>(); break;
    }
    if (!customer) return;
    customer->Init(orderInfo);
    // Recorded before Appear, so GetCustomer already finds the customer while it appears. The
    // entry also shares ownership of the order.
    customerDict.emplace_back(orderInfo, engine::Ref<BaseCustomer>(customer));
    customer->Appear(isNewCustomer);
}

// Only looks and reserves nothing: with 0, 1 and 3 taken it returns 2 on each call until
// AddUsedDeskPosIdx marks that spot.
int32_t PersonManager::GetEmptyDeskPosIdx() const {
    for (int32_t i = 0; i < totalDeskPosNum; ++i)
        if (std::find(usedDeskPosIdxList.begin(), usedDeskPosIdxList.end(), i) == usedDeskPosIdxList.end()) return i;
    return 0;
}

// A spot already marked is not added twice, so the single erase in RemoveCustomer is enough to
// free it.
void PersonManager::AddUsedDeskPosIdx(int32_t idx) {
    if (std::find(usedDeskPosIdxList.begin(), usedDeskPosIdxList.end(), idx) == usedDeskPosIdxList.end())
        usedDeskPosIdxList.push_back(idx);
}

BaseCustomer* PersonManager::GetCustomer(const BaseOrderInfo* orderInfo) const {
    if (!orderInfo) return nullptr;
    for (const auto& [order, customer] : customerDict)
        if (order.get() == orderInfo) return customer.get();
    return nullptr;
}

// Passes the request on to the customer and does nothing if the order has none. Entry and spot are
// not touched here; that is the work of RemoveCustomer.
void PersonManager::CustomerLeave(const BaseOrderInfo* orderInfo, bool isComplete) {
    if (BaseCustomer* customer = GetCustomer(orderInfo)) customer->Leave(isComplete);
}

void PersonManager::RemoveCustomer(const BaseOrderInfo* orderInfo) {
    if (!orderInfo) return;
    auto it = std::find_if(customerDict.begin(), customerDict.end(),
                           [orderInfo](const auto& e) { return e.first.get() == orderInfo; });
    if (it != customerDict.end()) customerDict.erase(it);
    // The spot is looked up by value and released even when the order had no entry.
    auto spot = std::find(usedDeskPosIdxList.begin(), usedDeskPosIdxList.end(), orderInfo->deskPosIdx);
    if (spot != usedDeskPosIdxList.end()) usedDeskPosIdxList.erase(spot);
}

void PersonManager::ClearImmediately() {
    // Works on a copy, because a customer being cleared may call back and change customerDict,
    // which would break a loop running over it. The newest customer goes first.
    std::vector<engine::Ref<BaseCustomer>> list;
    for (const auto& entry : customerDict) list.push_back(entry.second);
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (BaseCustomer* customer = it->get()) customer->ClearImmediately();
    // Drops whatever entries and spots are still left after the customers have been cleared.
    customerDict.clear();
    usedDeskPosIdxList.clear();
}

int32_t PersonManager::GetRandomCustomerEnum() {
    return engine::Random::Range(0, static_cast<int32_t>(OrderCustomerEnum::Count));
}

std::string PersonManager::GetCustomerHeadPath(int32_t customerEnum) {
    // The number is appended as it is, without a range check: 3 gives "UIImg/Person/touxiang3".
    return "UIImg/Person/touxiang" + std::to_string(customerEnum);
}

std::shared_ptr<engine::SpriteAsset> PersonManager::GetCustomerHeadSprite(int32_t customerEnum) {
    return engine::Resources::Load<engine::SpriteAsset>(GetCustomerHeadPath(customerEnum));
}

void PersonManager::ShowAllCustomerBubble() {
    // Entries whose component no longer exists are skipped, here and in HideAllCustomerBubble.
    for (const auto& entry : customerDict)
        if (BaseCustomer* customer = entry.second.get()) customer->ShowBubble();
}

void PersonManager::HideAllCustomerBubble() {
    for (const auto& entry : customerDict)
        if (BaseCustomer* customer = entry.second.get()) customer->HideBubble();
}

}  // namespace game
