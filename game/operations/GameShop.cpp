/*
 * Runs the shop from the slots stored in UserData::gameShopInfo; the grids are views that find
 * their slot by index. Opening the dialog, a new day or a paid re-draw leads to UpdateContent,
 * which fills missing slots with random rows and has each grid look up its config and work out its
 * reward for the present technology level. A press on a grid passes its checks and then
 * GetResReward, the one place that delivers a reward and marks the slot sold. A re-draw empties
 * the stored list first, because UpdateContent draws rows only while the list is short.
 */
#include "game/operations/GameShop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/ProductArchitecture.h"
#include "game/config/ConfigEnums.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/core/TimeManager.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/economy/AddGoodsLayer.h"
#include "game/economy/WarehouseMgr.h"
#include "game/exhibition/CollectionMgr.h"
#include "game/operations/OfferUtil.h"
#include "game/operations/SDKControl.h"
#include "game/ui/MainLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ShopDlg);
ENGINE_REGISTER_CLASS(GameShopGrid);

namespace {

// Reward types from this number up are warehouse goods, which take room and are credited in units;
// lower ones are resources paid through OfferFly.
constexpr int32_t kGoodsFrom = 1100;

void ShopStatis(const std::string& id) { GameMgr::Instance()->DoGameStatisticsEvent(id, "Num", "1"); }

// Gives 0 when there is no manager, no such building or one that is not a product building. A
// reward built on it then comes to 0, which keeps its row out of the draw.
float ProductionOf(ArchitectureType type, int32_t id) {
    if (!ArchitectureManager::HasInstance()) return 0;
    auto* architecture = dynamic_cast<BaseProductArchitecture*>(
        ArchitectureManager::Instance()->GetArchitectureData(static_cast<int32_t>(type), id));
    return architecture ? architecture->curProduction : 0;
}

// Leaves the shop open itself; hiding it is handed to AddGoodsLayer as a callback.
void ShortageThenHideShop(ResEnum res) {
    AddGoodsClass args;
    args.resEnum = res;
    args.callBack = [] { UIManager::Instance()->HideLayer<ShopDlg>(); };
    UIManager::Instance()->ShowLayer<AddGoodsLayer>(args);
}

}  // namespace

// ---- one slot ----

void GameShopGrid::Init(int32_t tempId, const GameShopInfo& info) {
    // Runs again on the same grid at each UpdateContent, which calls RemoveListener first so that
    // the old handlers are gone before new ones are bound.
    engine::Transform* root = transform();
    rewardImg = engine::Ref<engine::Image>(OfferPart<engine::Image>(root, "RewardImg"));
    rewardCount = engine::Ref<engine::Text>(OfferPart<engine::Text>(root, "CountBg/CountText"));
    expendImg = engine::Ref<engine::Image>(OfferPart<engine::Image>(root, "ResBt/ExpendImg"));
    expendCount = engine::Ref<engine::Text>(OfferPart<engine::Text>(root, "ResBt/Text"));
    resBtn = engine::Ref<engine::Button>(OfferPart<engine::Button>(root, "ResBt"));
    videoBt = engine::Ref<engine::Button>(OfferPart<engine::Button>(root, "VideoBt"));
    resBtOver = engine::Ref<engine::Transform>(OfferChild(root, "ResBtOver"));
    found = true;
    OfferBind(resBtn.get(), this, [this] { OnResBt(); });
    OfferBind(videoBt.get(), this, [this] { OnVideoBt(); });
    // Must be set before UpdateData, whose last step, UpdateBt, reads the sold flag of the stored
    // slot under this id.
    id = tempId;
    UpdateData(info.data);
}

void GameShopGrid::RemoveListener() {
    // Before the first Init no buttons have been looked up, so there is nothing to clear.
    if (!found) return;
    if (resBtn) resBtn->onClick().RemoveAllListeners();
    if (videoBt) videoBt->onClick().RemoveAllListeners();
}

void GameShopGrid::UpdateData(const ShopRandomConfigData& row) {
    // The grid keeps its own copy of the row. IsForSale later compares its id with the stored slot
    // to notice that the slot has been replaced.
    data = row;
    ConfigManager& config = ConfigManager::Instance();
    auto inventory = config.GetDatabase<InventoryConfigDatabase>();
    // Only the first entry of rewardRes and of expendRes counts; an empty list or a missing table
    // leaves the pointer null.
    rewardInventoryConfigData = inventory && !row.rewardRes.empty()
                                    ? inventory->GetDataByKey(std::to_string(row.rewardRes[0].type))
                                    : nullptr;
    expendInventoryConfigData = inventory && !row.expendRes.empty()
                                    ? inventory->GetDataByKey(std::to_string(row.expendRes[0].type))
                                    : nullptr;
    auto factors = config.GetDatabase<ProductionEfficiencyConfigDatabase>();
    // The factor row is keyed by the technology level at this moment, so an unsold slot can change
    // its amount when the shop is next opened.
    productionEfficiencyConfigData =
        factors ? factors->GetDataByKey(std::to_string(UserData::Instance()->technologyLevel)) : nullptr;
    UpdateUI();
}

void GameShopGrid::UpdateUI() {
    // The order matters: UpdateExpendUI puts the buttons back to the resource state, the type 4
    // case swaps in the ad button, and UpdateBt comes last because a sold slot hides both.
    UpdateRewardUI();
    UpdateExpendUI();
    if (expendInventoryConfigData && expendInventoryConfigData->type == 4) {
        if (resBtn) resBtn->gameObject()->SetActive(false);
        if (videoBt) videoBt->gameObject()->SetActive(true);
    }
    UpdateBt();
}

int32_t GameShopGrid::RewardAmount(const InventoryConfigData& reward, int32_t mult,
                                   const ProductionEfficiencyConfigData* factors) {
    // Goods and type 0 rewards are plain counts: the row's count is the amount, with no base and
    // no production factor.
    if (reward.type == 0 || reward.resType >= kGoodsFrom) return mult;
    const int32_t base = reward.resInfo.empty() ? 0 : reward.resInfo[0].count;
    // The shop row multiplies the inventory row's base count: a base of 5 with mult 2 gives p =
    // 10. The cases below scale p, and the casts cut the fraction, so a production of 0.25 turns
    // 10 into 2.
    const int32_t p = base * mult;
    switch (static_cast<ResEnum>(reward.resType)) {
        // Without a factor row for the level the amount is 0, so such a reward is not drawn.
        case ResEnum::Coin: return factors ? static_cast<int32_t>(factors->coin * static_cast<float>(p)) : 0;
        case ResEnum::Steel:
            return static_cast<int32_t>(ProductionOf(ArchitectureType::RolledSteelProduct, 8) * static_cast<float>(p));
        case ResEnum::Spar:
            return static_cast<int32_t>(ProductionOf(ArchitectureType::MetalProduct, 3) * static_cast<float>(p));
        case ResEnum::Titanium:
            return static_cast<int32_t>(ProductionOf(ArchitectureType::TitaniumAlloyProduct, 4) *
                                        static_cast<float>(p));
        case ResEnum::Magnesium: return factors ? p * factors->magnesium : 0;
        case ResEnum::ConverterMaterial: {
            // The collection's rate is multiplied by 60 as well as by p: a rate of 0.5 with p = 2
            // gives 60. The product is cut only at the end, so small rates are not lost early.
            const float perMinute = CollectionMgr::HasInstance() ? CollectionMgr::Instance()->OfflineProdect() : 0;
            return static_cast<int32_t>(perMinute * static_cast<float>(p) * 60);
        }
        case ResEnum::PaperChip: return factors ? p * factors->paperChip : 0;
        // These do not follow production; p is paid as it is.
        case ResEnum::Stamina:
        case ResEnum::SweepTicket: return p;
        // A resource without a rule gives 0, which GivesSomething filters out and IsForSale
        // refuses.
        default: return 0;
    }
}

void GameShopGrid::UpdateRewardUI() {
    const InventoryConfigData* reward = rewardInventoryConfigData.get();
    if (!reward) return;
    const int32_t mult = data.rewardRes.empty() ? 0 : data.rewardRes[0].count;
    // This number is more than a label: IsForSale requires it to be above 0, UpdateContent hides
    // the grid by it, and GetResReward pays it out for resources.
    rewardNum = RewardAmount(*reward, mult, productionEfficiencyConfigData.get());
    if (engine::Text* t = rewardCount.get()) t->SetText(reward->name + "x" + std::to_string(rewardNum));
    if (engine::Image* image = rewardImg.get()) image->SetSprite(reward->icon);
}

void GameShopGrid::UpdateExpendUI() {
    if (engine::Text* t = expendCount.get())
        t->SetText(std::to_string(data.expendRes.empty() ? 0 : data.expendRes[0].count));
    if (engine::Image* image = expendImg.get(); image && expendInventoryConfigData)
        image->SetSprite(UserCtrl::Instance()->GetResSpritePath(static_cast<ResEnum>(expendInventoryConfigData->resType)));
    // Undoes what an earlier sale or ad slot left on a reused grid; UpdateBt only hides buttons
    // and would not bring them back.
    if (resBtn) resBtn->gameObject()->SetActive(true);
    if (videoBt) videoBt->gameObject()->SetActive(false);
}

void GameShopGrid::UpdateBt() {
    const auto& slots = UserData::Instance()->gameShopInfo;
    // The sold flag is read from the stored slots, not from the grid. The range check covers an id
    // the list does not hold, which counts as not bought.
    const bool bought = id >= 0 && id < static_cast<int32_t>(slots.size()) && slots[static_cast<size_t>(id)].isBuy;
    if (bought) {
        if (resBtn) resBtn->gameObject()->SetActive(false);
        if (videoBt) videoBt->gameObject()->SetActive(false);
    }
    OfferShow(resBtOver.get(), bought);
}

bool GameShopGrid::IsGoodsReward() const {
    return rewardInventoryConfigData && rewardInventoryConfigData->resType >= kGoodsFrom;
}

bool GameShopGrid::HasRoom() const {
    // Resources take no warehouse room.
    if (!IsGoodsReward()) return true;
    WarehouseMgr* warehouse = WarehouseMgr::Instance();
    auto row = warehouse->GetGoodsConfigById(rewardInventoryConfigData->resType);
    const int32_t num = data.rewardRes.empty() ? 0 : data.rewardRes[0].count;
    // Needs the whole batch to fit: 3 units of size 4 need 12, and a remaining capacity of exactly
    // 12 is enough. The product is taken in 64 bits so a large count cannot overflow, and goods
    // without a config row count as having no room.
    return row && static_cast<int64_t>(num) * row->size <= warehouse->GetRemainCapacity();
}

bool GameShopGrid::IsForSale() const {
    const auto& slots = UserData::Instance()->gameShopInfo;
    // A reward of 0 is never sold, even if the row was worth something when it was drawn.
    if (id < 0 || id >= static_cast<int32_t>(slots.size()) || rewardNum <= 0) return false;
    const GameShopInfo& slot = slots[static_cast<size_t>(id)];
    // The ids must agree because the stored slot may have been re-drawn since this grid was
    // filled; −1 marks a slot for which no row was found.
    return !slot.isBuy && slot.data.id == data.id && data.id != -1;
}

bool GameShopGrid::PressShowsNewDay() {
    // The new day's reset redraws the open shop first; this press sells nothing.
    return TimeManager::HasInstance() && TimeManager::Instance()->CheckNewDayNow();
}

void GameShopGrid::OnResBt() {
    SoundManager::Instance()->Play("Button");
    // The new-day check comes first because it can replace the very slot IsForSale would look at.
    if (PressShowsNewDay() || !IsForSale()) return;
    if (!expendInventoryConfigData || data.expendRes.empty()) return;
    const auto cost = static_cast<ResEnum>(expendInventoryConfigData->resType);
    const int32_t price = data.expendRes[0].count;
    // A shortage leads to the layer for getting more of that resource, and nothing has been taken
    // yet.
    if (!UserCtrl::Instance()->IsResEnough(cost, price)) {
        ShortageThenHideShop(cost);
        return;
    }
    // Nothing is spent on goods the warehouse cannot take.
    if (!HasRoom()) {
        OfferNotice("仓库空间不足");
        return;
    }
    // The price goes only after the sale and room checks have passed. GetResReward makes the same
    // checks again, but by then a refusal would come after payment, so keep them above this line.
    UserCtrl::Instance()->UpdateRes(cost, -price, false);
    GetResReward();
}

void GameShopGrid::OnVideoBt() {
    SoundManager::Instance()->Play("Button");
    if (PressShowsNewDay() || !IsForSale()) return;
    // Checked before the ad starts, so the player does not watch one for goods that cannot be
    // stored; GetResReward checks again, as the room may change meanwhile.
    if (!HasRoom()) {
        OfferNotice("仓库空间不足");
        return;
    }
    // The ad ends later, when the grid may no longer exist, so the callback holds a Ref and tests
    // it instead of using this directly.
    engine::Ref<GameShopGrid> self(this);
    // The row id and the day are copied at the press for comparison when the ad ends. The id alone
    // would not do, since a new day's draw can put the same row in the slot again.
    const int32_t rowId = data.id;
    const int64_t day = TimeManager::HasInstance() ? TimeManager::Instance()->DateTick() : 0;
    SDKControl::Instance()->PlayAD([self, rowId, day] {
        GameShopGrid* grid = self.get();
        if (!grid) return;
        // An ad that ends after the shop was redrawn (a new day) pays no slot of the new draw.
        const int64_t now = TimeManager::HasInstance() ? TimeManager::Instance()->DateTick() : 0;
        if (grid->data.id != rowId || now != day) {
            engine::Log::Info("GameShop: the shop was redrawn during the ad; slot " + std::to_string(grid->id) +
                              " is not paid");
            return;
        }
        grid->GetResReward();
    }, SDKControl::ad_everyday_free_diamond);
}

bool GameShopGrid::GetResReward() {
    // A slot is sold once, and only the slot the grid shows.
    if (!rewardInventoryConfigData || !IsForSale()) return false;
    // Decides the way of payment: resources fly with the computed rewardNum, goods are credited by
    // the row's own count, which RewardAmount returns unchanged for them.
    const int32_t resType = rewardInventoryConfigData->resType;
    if (resType < kGoodsFrom) {
        OfferFly(static_cast<ResEnum>(resType), videoBt ? videoBt->transform() : transform(), rewardNum, 10, true);
    } else {
        const int32_t num = data.rewardRes.empty() ? 0 : data.rewardRes[0].count;
        if (!HasRoom()) {
            OfferNotice("仓库空间不足");
            return false;
        }
        // Each unit with its own quality, as made goods, so the stacks merge.
        UserCtrl::Instance()->CreditRewards({GoodsInfo{resType, 0, num}});
        // Only the show: the goods were credited in full above, so a flight that does not play
        // loses nothing.
        StartCoroutine(ShowCollectGoods(num));
    }
    auto& slots = UserData::Instance()->gameShopInfo;
    // Set before UpdateBt, which reads this flag to hide the buttons and show the sold mark. From
    // here on IsForSale refuses the slot, so a second press or a late ad pays nothing.
    if (id >= 0 && id < static_cast<int32_t>(slots.size())) slots[static_cast<size_t>(id)].isBuy = true;
    if (const char* stat = SlotStatistics(id)) ShopStatis(stat);
    UpdateBt();
    return true;
}

engine::Routine GameShopGrid::ShowCollectGoods(int32_t num) {
    // The dialog is looked up anew for each unit, since it may be gone between two flights.
    if (auto* shop = UIManager::Instance()->GetLayer<ShopDlg>(); shop && rewardInventoryConfigData)
        shop->GoodsFlyToWarehouse(rewardInventoryConfigData->resType,
                                  videoBt ? videoBt->transform()->position() : transform()->position(), true);
    // Each run flies one icon and starts the next run with one fewer after 0.2 seconds: a num of 3
    // makes three flights, at 0, 0.2 and 0.4 seconds.
    --num;
    co_yield engine::WaitForSeconds(0.2f);
    if (num > 0) StartCoroutine(ShowCollectGoods(num));
}

const char* GameShopGrid::SlotStatistics(int32_t slot) {
    // Indexed by slot, so the order must match the slot numbers: slot 3 reports the magnesium
    // event. Another slot gives null, and the caller then sends nothing.
    static const char* const kIds[] = {
        "GameShop_5Fen_Coin_Buy_Num",          "GameShop_10Fen_Coin_Buy_Num",      "GameShop_15Fen_Coin_Buy_Num",
        "GameShop_5Guan_Magnesium_Buy_Num",    "GameShop_5Guan_PaperChip_Buy_Num", "GameShop_10Guan_PaperChip_Buy_Num",
        "GameShop_10Fen_Steel_Buy_Num",        "GameShop_10Fen_Spar_Buy_Num",      "GameShop_10Fen_Titanium_Buy_Num"};
    return slot >= 0 && slot < 9 ? kIds[slot] : nullptr;
}

// ---- the dialog ----

int32_t ShopDlg::UpdatePrice(int32_t recodeUpdateCompleteShopCount) {
    // The power is cut to a whole number before the multiplication, so prices are multiples of
    // ten: 1 completed re-draw gives 10, 2 give 20 (2.83 cut to 2), 3 give 50 and 4 give 80. A
    // count of 0 gives 0.
    return static_cast<int32_t>(std::pow(static_cast<double>(recodeUpdateCompleteShopCount), 1.5)) * 10;
}

void ShopDlg::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    OfferBind(root, "CloseBt", this, [this] { OnCloseBtClick(); });
    updateBt = engine::Ref<engine::Button>(OfferPart<engine::Button>(root, "UpdateBt"));
    OfferBind(updateBt.get(), this, [this] { OnUpdateBt(); });
    content = engine::Ref<engine::Transform>(OfferChild(root, "tishikuang_xiao/Scroll View/Viewport/Content"));
    goodsImg = engine::Ref<engine::Transform>(OfferChild(root, "GoodsImg"));
    // The icon is hidden in the layout and serves the flights; it is also the first entry of the
    // list handed to FlyGoodsIcon.
    OfferShow(goodsImg.get(), false);
    goodsImgList.clear();
    if (goodsImg) goodsImgList.push_back(goodsImg);
    // Without the table this stays empty, and each new draw yields the empty row.
    configData.clear();
    if (auto table = ConfigManager::Instance().GetDatabase<ShopRandomConfigDatabase>())
        configData = table->GetAllDataList();
    EventManager::Instance()->AddEvent("NewDay", this, &ShopDlg::OnNewDay, EventOrderEnum::Last);
}

void ShopDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // Stored slots are kept, but their grids are filled again at each opening, so the amounts
    // match the present production and level.
    UpdateContent();
    ShowPrice();
}

void ShopDlg::OnNewDay() {
    // After the game manager's reset (it runs first): the open shop shows the new draw.
    if (UIManager::IsShowLayer(this)) {
        UpdateContent();
        ShowPrice();
    }
}

void ShopDlg::ShowPrice() {
    // OnUpdateBt charges this stored value, so the price paid is the one last shown; call this
    // whenever the completed count may have changed.
    updateExpendCoin = UpdatePrice(UserData::Instance()->recodeUpdateCompleteShopCount);
    OfferSetText(transform(), "UpdateBt/jinbi/ContText", std::to_string(updateExpendCoin));
}

void ShopDlg::OnCloseBtClick() {
    SoundManager::Instance()->Play("Button");
    UIManager::Instance()->HideLayer(this);
    UIManager::Instance()->ShowLayer<MainLayer>();
    ShopStatis("GameShop_Close_Num");
}

void ShopDlg::OnUpdateBt() {
    SoundManager::Instance()->Play("Button");
    UserData* user = UserData::Instance();
    // The event name carries the count before this press, capped at 21 so that later presses share
    // one event.
    ShopStatis("GameShop_Click_Upgrade_" + std::to_string(std::min(user->recodeUpdateShopCount, 21)));
    // Counts presses, paid or not; the price follows the other counter, which grows only with a
    // paid re-draw.
    ++user->recodeUpdateShopCount;
    if (UserCtrl::Instance()->IsResEnough(ResEnum::Diamond, updateExpendCoin)) {
        UserCtrl::Instance()->UpdateRes(ResEnum::Diamond, -updateExpendCoin, false);
        // An empty list is what makes UpdateContent draw all slots again, sold ones included.
        user->gameShopInfo.clear();
        UpdateContent();
        ShopStatis("GameShop_Complete_Upgrade_" + std::to_string(std::min(user->recodeUpdateCompleteShopCount, 21)));
        ++user->recodeUpdateCompleteShopCount;
    } else {
        ShortageThenHideShop(ResEnum::Diamond);
    }
    ShowPrice();
}

void ShopDlg::UpdateContent() {
    engine::Transform* parent = content.get();
    if (!parent) return;
    // The grids are built once, while the content has no children, and reused afterwards.
    if (parent->childCount() == 0) {
        grids.clear();
        auto asset = engine::Resources::Load<engine::PrefabAsset>(GridPath);
        // Without the template the method stops before any slot is drawn, so the stored slots stay
        // as they were.
        if (!asset || !asset->prefab) {
            engine::Log::Error(std::string("ShopDlg: the template \"") + GridPath + "\" is missing");
            return;
        }
        for (int32_t i = 0; i < SlotCount; ++i)
            if (engine::GameObject* go = engine::Instantiate(*asset->prefab, parent)) {
                go->SetName("GameShopGrid" + std::to_string(i));
                grids.emplace_back(go->AddComponent<GameShopGrid>());
            }
    } else {
        for (const auto& grid : grids)
            if (GameShopGrid* g = grid.get()) g->RemoveListener();
    }
    auto& slots = UserData::Instance()->gameShopInfo;
    for (int32_t i = 0; i < SlotCount && i < static_cast<int32_t>(grids.size()); ++i) {
        // After a clear the list grows in step with i, so slot i gets a row drawn for grid type i.
        // A full list is left alone, which keeps the day's slots across openings.
        if (static_cast<int32_t>(slots.size()) < SlotCount) slots.push_back(GameShopInfo{false, GetRandomData(i)});
        const GameShopInfo slot = slots[static_cast<size_t>(i)];
        GameShopGrid* grid = grids[static_cast<size_t>(i)].get();
        if (!grid) continue;
        // An empty slot is not initialised; its grid may still hold older content but is hidden
        // below.
        if (slot.data.id != -1) grid->Init(i, slot);
        // A stored slot whose reward works out at nothing now is not offered.
        grid->gameObject()->SetActive(slot.data.id != -1 && grid->rewardNum > 0);
    }
}

std::vector<ShopRandomConfigData> ShopDlg::GetAccordIdData(int32_t gridType) const {
    // Both bounds are inclusive: a row with gridType 0 and 2 fits slots 0, 1 and 2. Rows with
    // fewer than two bounds are passed over.
    std::vector<ShopRandomConfigData> rows;
    for (const auto& row : configData)
        if (row && row->gridType.size() >= 2 && row->gridType[0] <= gridType && gridType <= row->gridType[1])
            rows.push_back(*row);
    return rows;
}

std::vector<ShopRandomConfigData> ShopDlg::GetAccordLevelData(const std::vector<ShopRandomConfigData>& tempDataList) {
    std::vector<ShopRandomConfigData> rows;
    // The same inclusive test as for the slot, against the player's current technology level.
    const int32_t level = UserData::Instance()->technologyLevel;
    for (const auto& row : tempDataList)
        if (row.scienceLevel.size() >= 2 && row.scienceLevel[0] <= level && level <= row.scienceLevel[1])
            rows.push_back(row);
    return rows;
}

bool ShopDlg::GivesSomething(const ShopRandomConfigData& row) {
    if (row.rewardRes.empty()) return false;
    auto inventory = ConfigManager::Instance().GetDatabase<InventoryConfigDatabase>();
    auto reward = inventory ? inventory->GetDataByKey(std::to_string(row.rewardRes[0].type)) : nullptr;
    if (!reward) return false;
    auto factors = ConfigManager::Instance().GetDatabase<ProductionEfficiencyConfigDatabase>();
    auto levelFactors =
        factors ? factors->GetDataByKey(std::to_string(UserData::Instance()->technologyLevel)) : nullptr;
    // Uses the grid's own formula, so a row that passes here also shows an amount above 0 when the
    // grid is filled right after.
    return GameShopGrid::RewardAmount(*reward, row.rewardRes[0].count, levelFactors.get()) > 0;
}

ShopRandomConfigData ShopDlg::GetRandomData(int32_t gridType) const {
    auto candidates = GetAccordLevelData(GetAccordIdData(gridType));
    // A row that would give nothing now (its works not built yet) is not drawn.
    std::erase_if(candidates, [](const ShopRandomConfigData& row) { return !GivesSomething(row); });
    // With 4 candidates the index is 0, 1 or 2; with 2 it is 0; a single candidate is taken
    // without a draw.
    const auto n = static_cast<int32_t>(candidates.size());
    if (n == 0) {
        ShopRandomConfigData empty;
        // This id is stored with the slot, which therefore stays hidden until the list is drawn
        // again.
        empty.id = -1;
        return empty;
    }
    // The last candidate is never drawn, as the shop has always done.
    const int32_t index = n == 1 ? 0 : engine::Random::Range(0, n - 1);
    return candidates[static_cast<size_t>(index)];
}

void ShopDlg::GoodsFlyToWarehouse(int32_t resEnum, const glm::vec3& seatWorldPos, bool isUIPos) {
    // The icons fly to the main screen's storage button; without that layer the target passed on
    // is null.
    MainLayer* main = UIManager::Instance()->GetLayer<MainLayer>();
    MainLayer::FlyGoodsIcon(transform(), goodsImg.get(), goodsImgList, main ? main->storageBt.get() : nullptr,
                            static_cast<ResEnum>(resEnum), seatWorldPos, isUIPos);
}

}  // namespace game
