/*
 * Runs the exhibition hall: it instantiates the hall template, fills the booths with models and
 * widgets, and sends in strollers and buyers. Init refreshes the counters and the saved records
 * first, then builds the hall at once or, while the header dialog still loads, from a coroutine.
 * Each booth has a saved BoothData and a live BoothInfo, which RefreshBoothDataByIndex writes
 * together; models, widgets and visitors follow from them. LateUpdate drives the coin piles and
 * spawns visitors, and SellGoods pays and empties a booth. Clear takes the hall down and sets
 * coins aside, and boothInfos and boothPoints stay empty until the next Init builds again.
 */
#include "game/exhibition/ExhibitionMgr.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/mesh/Material.h"
#include "engine/mesh/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "game/architecture/ArchitectureKinds.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/UnlockDistrictData.h"
#include "game/config/ConfigEnums.h"
#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/PoolManager.h"
#include "game/core/TimeManager.h"
#include "game/core/UserCtrl.h"
#include "game/economy/OrderManager.h"
#include "game/economy/WarehouseMgr.h"
#include "game/exhibition/CollectionMgr.h"
#include "game/exhibition/ExhibitionCoin.h"
#include "game/exhibition/ExhibitionDlgs.h"
#include "game/exhibition/ExhibitionRecords.h"
#include "game/exhibition/ShopErBuy.h"
#include "game/exhibition/ShowPropTip.h"
#include "game/exploration/LevelManager.h"
#include "game/guide/GuideManager.h"
#include "game/operations/FirstGiftControl.h"
#include "game/ui/MainLayer.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ExhibitionMgr);

// ---- set-up and tear-down ----

void ExhibitionMgr::Init() {
    // A new number per set-up lets a coroutine left over from an earlier Init see that it is
    // outdated.
    ++mSetUpCount;
    mBaseList.clear();
    mExhibitionDic.clear();
    // Must run before CheckData: building the booth widgets asks IsUnlockId, which searches
    // mBaseList. With an empty list every booth would get a lock.
    UpDataList();
    // Also needed before CheckData, because InitBoothData indexes boothList and
    // exhibitionBoothList up to boothCnt without a check.
    ExhibitionData::Instance()->Init(boothCnt);
    CheckData();
    // Only the first Init checks the time away by itself; later checks come through the event
    // registered below.
    if (!IsInt) {
        IsInt = true;
        ShowOffLine(AppData::Instance()->outLineTime);
    }
    // Init can run again after Clear, so the handler is removed before it is added, which avoids a
    // second registration.
    EventManager::Instance()->DelEvent("ExhibitionOffLine", this, &ExhibitionMgr::ShowOffLine);
    EventManager::Instance()->AddEvent("ExhibitionOffLine", this, &ExhibitionMgr::ShowOffLine, EventOrderEnum::First);
    // Opens LateUpdate, and InitWhenHeadersLoaded also needs it when it resumes.
    IsGame = true;
}

void ExhibitionMgr::OnDestroy() {
    MonoSingleton<ExhibitionMgr>::OnDestroy();
    // Tests HasInstance so that tear-down does not reach for an event manager that is already
    // gone.
    if (EventManager::HasInstance())
        EventManager::Instance()->DelEvent("ExhibitionOffLine", this, &ExhibitionMgr::ShowOffLine);
}

// The template is loaded here only to learn whether it exists; InitBoothData loads it again to
// instantiate it.
void ExhibitionMgr::CheckData() {
    // The hall comes with its template; a data set without it has no booths.
    auto asset = engine::Resources::Load<engine::PrefabAsset>(HallTemplatePath);
    if (!asset || !asset->prefab) return;
    UIManager* ui = UIManager::Instance();
    ui->ShowLayer<ExhibitionHeaderDlg>();
    if (ui->GetLayer<ExhibitionHeaderDlg>()) {
        InitBoothData();
        return;
    }
    // The widgets live under the header dialog: the booths wait for its
    // template (a failed load leaves them without widgets).
    StartCoroutine(InitWhenHeadersLoaded(mSetUpCount));
}

// setUp is the value of mSetUpCount when the wait began, held by the coroutine so that it can be
// compared on resuming.
engine::Routine ExhibitionMgr::InitWhenHeadersLoaded(int32_t setUp) {
    // Ends when the layer exists or when its status leaves Loading, so a failed load also resumes
    // instead of waiting forever.
    co_yield engine::WaitUntil([] {
        UIManager* ui = UIManager::Instance();
        return ui->GetLayer<ExhibitionHeaderDlg>() || ui->GetStatus<ExhibitionHeaderDlg>() != UIManager::ResStatus::Loading;
    });
    // Clear and a further Init both change mSetUpCount. Without this test an outdated wait would
    // instantiate another hall.
    if (setUp == mSetUpCount && IsGame) InitBoothData();
}

// Builds in a fixed order: hall, named points, waypoints, one BoothInfo per booth, then data and
// widgets, since each step uses what came before. Without a hall it returns with boothInfos
// untouched, and the methods that test it do nothing.
void ExhibitionMgr::InitBoothData() {
    auto asset = engine::Resources::Load<engine::PrefabAsset>(HallTemplatePath);
    engine::GameObject* hall = asset && asset->prefab ? engine::Instantiate(*asset->prefab) : nullptr;
    if (!hall) return;
    hallTr = engine::Ref<engine::Transform>(hall->transform());
    transferPoint1 = engine::Ref<engine::Transform>(hall->transform()->Find("transferPoint1"));
    transferPoint2 = engine::Ref<engine::Transform>(hall->transform()->Find("transferPoint2"));
    boothPoints.emplace();
    // Node names count from 1 and indexes from 0: i = 0 takes "salePoint1" and "boothPoint1", i =
    // 2 takes "salePoint3" and "boothPoint3".
    for (int32_t i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        salePoints[i] = engine::Ref<engine::Transform>(hall->transform()->Find("salePoint" + n));
        engine::Transform* b = hall->transform()->Find("boothPoint" + n);
        BoothPoint* bp = b ? b->gameObject()->GetComponent<BoothPoint>() : nullptr;
        // Only a node without the component is logged. In both cases, node or component absent,
        // the booth's reference stays null and CreateWidget and CreateModel skip that booth.
        if (b && !bp) engine::Log::Error(std::string(HallTemplatePath) + ": \"boothPoint" + n + "\" has no BoothPoint");
        if (bp) bp->index = i;
        (*boothPoints)[i] = engine::Ref<BoothPoint>(bp);
    }
    InitPathPoints(hallTr.get());
    boothInfos.emplace();
    // The full list is made before the next loop, which indexes into it.
    for (int32_t i = 0; i < boothCnt; ++i) boothInfos->push_back(std::make_shared<BoothInfo>());
    ExhibitionData* data = ExhibitionData::Instance();
    for (int32_t i = 0; i < boothCnt; ++i) {
        // A copy, because RefreshBoothDataByIndex writes to the same list entry while e is still
        // needed for the widgets.
        const BoothData e = (*data->boothList)[i];
        RefreshBoothDataByIndex(i, e.id, e.quality);
        (*boothInfos)[i]->exhibitionBoothId = (*data->exhibitionBoothList)[i];
        InitBoothUI(e.id, i, e);
        // One unlocked booth is enough to let LateUpdate work; booths without goods are passed
        // over there.
        if (e.isUnlock) isNeedShowShopEr = true;
    }
}

// Writes the saved record and, once the hall is built, the live info, so the two agree. An id of
// -1 with quality -1 marks an empty booth. The index is not checked here, so callers must pass a
// valid one.
void ExhibitionMgr::RefreshBoothDataByIndex(int32_t index, int32_t id, int32_t quality) {
    BoothData& e = (*ExhibitionData::Instance()->boothList)[index];
    e.id = id;
    e.quality = quality;
    if (boothInfos) {
        BoothInfo& r = *(*boothInfos)[index];
        r.id = id;
        r.quality = quality;
        r.index = index;
        // Threshold in seconds that LateUpdate compares with the stroller timer.
        r.ShopErShowTime = 30.0;
    }
    // try_emplace leaves an existing entry alone, so changing the goods does not reset the count
    // of visitors.
    busiesDic.try_emplace(index);
}

// Returns null without the dialog, the booth point or the template. Callers pass the result
// through dynamic_cast, which turns null or a widget of another class into null, so one test
// covers all these cases.
BaseExhibitionHerder* ExhibitionMgr::CreateWidget(int32_t index, EExhibitionHeader kind) {
    auto* dlg = UIManager::Instance()->GetLayer<ExhibitionHeaderDlg>();
    BoothPoint* at = boothPoints ? (*boothPoints)[index].get() : nullptr;
    if (!dlg || !at) return nullptr;
    return dlg->CreateItem(at->transform(), kind);
}

// Picks one of three states: a lock while the counter is not built, a model with a coin pile for
// an unlocked booth with goods, and otherwise the "+". Needs boothInfos and the counter list to be
// filled.
void ExhibitionMgr::InitBoothUI(int32_t id, int32_t index, const BoothData& mdata) {
    BoothInfo& r = *(*boothInfos)[index];
    if (auto* lv = dynamic_cast<ExhibitionLvUpBtn*>(CreateWidget(index, EExhibitionHeader::LvUp))) {
        r.lvUpBtn = engine::Ref<ExhibitionLvUpBtn>(lv);
        lv->OnInit(std::vector<int32_t>{id, index});
    }
    // Counter ids are the booth index plus 22: booth 0 has counter 22 and booth 2 has 24.
    // UnLockExhibitPos subtracts the same 22 to get back.
    const int32_t c = index + 22;
    if (!IsUnlockId(c)) {
        if (auto* lock = dynamic_cast<ExhibitionUnlockBtn*>(CreateWidget(index, EExhibitionHeader::LockIng))) {
            r.exhibitionUnlockBtn = engine::Ref<ExhibitionUnlockBtn>(lock);
            lock->OnInit(c);
            lock->SetVisible(true);
            // Keyed by counter id, because UnLockExhibitPos is called with that id and not with a
            // booth index.
            mExhibitionDic.try_emplace(c, r.exhibitionUnlockBtn);
        }
        // While district 5 is locked, the locks made so far are hidden, this one included; each
        // later booth repeats the pass for its own. RefrishUnlockUi shows them again.
        if (!UnlockDistrictData::Instance()->CheckDistrictIsUnlock(5))
            for (auto& [key, lock] : mExhibitionDic)
                if (lock) lock->SetVisible(false);
    } else if (mdata.isUnlock && id > 0) {
        InitExhibitionModel(index, id);
        if (!r.coinBnt) {
            CreatTypeUi(EExhibitionHeader::AddCoin, index);
            // CreatTypeUi stores the new pile in r.coinBnt only if the widget could be made, hence
            // the fresh test.
            if (ExhibitionCoin* pile = r.coinBnt.get()) pile->InitUIData(r.id);
        } else {
            r.coinBnt->SetVisible(true);
        }
    } else {
        // Reached when the counter stands but the booth has no goods or is not yet marked
        // unlocked. The Unlock kind creates the "+" button, not the lock.
        CreatTypeUi(EExhibitionHeader::Unlock, index);
    }
    RefreshLvUp(index);
    if (IsUnlockId(c)) ShowSaleMan(index);
}

void ExhibitionMgr::RefreshLvUp(int32_t index) {
    if (ExhibitionLvUpBtn* lv = (*boothInfos)[index]->lvUpBtn.get()) lv->SetVisible(true);
}

// Finds the figure by name, so booth 2 activates "SaleMan2" under "TempRole". Nothing happens if
// either node is absent.
void ExhibitionMgr::ShowSaleMan(int32_t index) {
    engine::GameObject* role = engine::GameObject::Find("TempRole");
    if (!role) return;
    if (engine::Transform* man = role->transform()->Find("SaleMan" + std::to_string(index)))
        man->gameObject()->SetActive(true);
}

// ---- models ----

void ExhibitionMgr::CreateModel(int32_t index, int32_t goodsId) {
    // Goods without a config row, or a booth without its point, leave the booth bare. Models
    // already there are not removed; RefreshExhibitionModel does that first.
    BoothPoint* at = boothPoints ? (*boothPoints)[index].get() : nullptr;
    auto row = WarehouseMgr::Instance()->GetGoodsConfigById(goodsId);
    if (!at || !row) return;
    std::string path;
    glm::vec3 pos = at->transform()->position();
    float scale = 1;
    // Goods of type 4 have a prefab of their own, named by the row and moved by -3 in z. Other
    // types share a display item whose picture comes from the icon, with a separate prefab for
    // booth index 1.
    if (row->type != 4) {
        path = index == 1 ? "Prefabs/Scene/EhibitionModel/ExhibitItemMiddle" : "Prefabs/Scene/EhibitionModel/ExhibitItem";
    } else {
        path = "Prefabs/QmtTemp/FlyShop/Aiship/" + row->prefabsName;
        pos += glm::vec3(0, 0, -3);
        if (index == 1) scale = 1.5f;
    }
    auto asset = engine::Resources::Load<engine::PrefabAsset>(path);
    engine::GameObject* go = asset && asset->prefab ? engine::Instantiate(*asset->prefab) : nullptr;
    if (!go) {
        engine::Log::Error("ExhibitionMgr: the model \"" + path + "\" is missing");
        return;
    }
    // The parent is set before the pose, so that rotation and scale end up relative to the booth
    // point, while the position is the world position computed above.
    go->transform()->SetParent(at->transform(), true);
    go->transform()->SetPosition(pos);
    go->transform()->SetLocalEulerAngles({0, 0, 0});
    go->transform()->SetLocalScale({scale, scale, scale});
    if (row->type == 4) return;
    // The plain model shows the goods' icon in its particles.
    engine::Transform* wupin = go->transform()->Find("wupin");
    if (!wupin) return;
    auto* renderer = wupin->gameObject()->GetComponent<engine::Renderer>();
    // The icon replaces a texture in the material, so the same prefab can show different goods;
    // with an empty icon the prefab's own texture stays.
    if (renderer && !row->icon.empty() && renderer->material()) renderer->material()->SetTexture("_particleTexture", row->icon);
    if (auto* particles = wupin->gameObject()->GetComponent<engine::ParticleSystem>()) particles->Play();
}

void ExhibitionMgr::InitExhibitionModel(int32_t index, int32_t goodsId) { CreateModel(index, goodsId); }

void ExhibitionMgr::RefreshExhibitionModel(int32_t index, int32_t goodsId) {
    // The old model goes even when goodsId is zero or below, which is how a sold piece disappears
    // from the booth.
    if (BoothPoint* at = boothPoints ? (*boothPoints)[index].get() : nullptr) at->DestroyChild();
    if (goodsId <= 0) return;
    CreateModel(index, goodsId);
}

// ---- display and sale ----

void ExhibitionMgr::RefreshBooth(int32_t index, int32_t id, int32_t quality) {
    // The data must change first, because RefreshBoothUI reads r.id from the live info. Before the
    // hall is built only the saved record is updated.
    RefreshBoothDataByIndex(index, id, quality);
    if (!boothInfos) return;
    RefreshExhibitionModel(index, id);
    RefreshBoothUI(index, id);
}

void ExhibitionMgr::RefreshBoothUI(int32_t index, int32_t id) {
    BoothInfo& r = *(*boothInfos)[index];
    if (id <= 0) {
        // The pile is hidden, not destroyed, so its coins stay and GetAllExhibitiCoin can still
        // collect them.
        if (ExhibitionCoin* pile = r.coinBnt.get()) pile->SetVisible(r.id > 0);
        // A booth that had goods at set-up got no "+" then, so it is made the first time the booth
        // becomes empty.
        if (!r.addBtn) CreatTypeUi(EExhibitionHeader::Unlock, index);
        if (ExhibitionAddBtn* add = r.addBtn.get()) add->SetVisible(r.id <= 0);
        return;
    }
    // No pile yet means the first goods here since set-up: the booth is marked unlocked,
    // LateUpdate is let loose and the waypoints are read again. Later changes of goods skip this.
    if (!r.coinBnt) {
        CreatTypeUi(EExhibitionHeader::AddCoin, index);
        UnlockBooth(index);
        isNeedShowShopEr = true;
        InitPathPoints(hallTr.get());
    }
    if (ExhibitionCoin* pile = r.coinBnt.get()) pile->SetVisible(true);
    if (ExhibitionAddBtn* add = r.addBtn.get()) add->SetVisible(false);
    // Reads r.coinBnt again since it may have been filled just above, then gives the pile the new
    // goods.
    if (ExhibitionCoin* pile = r.coinBnt.get()) pile->InitUIData(id);
}

void ExhibitionMgr::UnlockBooth(int32_t index) { (*ExhibitionData::Instance()->boothList)[index].isUnlock = true; }

// Stores the widget in its BoothInfo slot. An earlier widget in that slot is replaced without
// being destroyed, so a caller that may come twice should test the slot first. Kinds without a
// case do nothing.
void ExhibitionMgr::CreatTypeUi(EExhibitionHeader mtype, int32_t index) {
    if (!boothInfos || index < 0 || index >= static_cast<int32_t>(boothInfos->size())) return;
    BoothInfo& r = *(*boothInfos)[index];
    switch (mtype) {
        case EExhibitionHeader::LockIng:
            if (auto* w = dynamic_cast<ExhibitionUnlockBtn*>(CreateWidget(index, mtype))) {
                r.exhibitionUnlockBtn = engine::Ref<ExhibitionUnlockBtn>(w);
                w->OnInit(index);
            }
            break;
        case EExhibitionHeader::AddCoin:
            if (auto* w = dynamic_cast<ExhibitionCoin*>(CreateWidget(index, mtype))) {
                r.coinBnt = engine::Ref<ExhibitionCoin>(w);
                w->OnInit(index);
                w->buildId = index;
            }
            break;
        case EExhibitionHeader::Unlock:
            if (auto* w = dynamic_cast<ExhibitionAddBtn*>(CreateWidget(index, mtype))) {
                r.addBtn = engine::Ref<ExhibitionAddBtn>(w);
                w->OnInit(index);
            }
            break;
        default: break;
    }
}

void ExhibitionMgr::RefreshExhibitionShow(int32_t goodsId, int32_t quality) {
    auto& list = ExhibitionData::Instance()->boothList;
    if (!list || selectIndex < 0 || selectIndex >= static_cast<int32_t>(list->size())) return;
    // A copy of the piece on show, kept because RefreshBooth overwrites the record.
    const BoothData e = (*list)[selectIndex];
    // The same piece again (the goods dialog asks twice) changes nothing.
    if (e.id == goodsId && e.quality == quality) return;
    WarehouseMgr* store = WarehouseMgr::Instance();
    // Goods never pass the warehouse by: a piece it does not hold is not
    // shown, and the piece on show goes back or stays.
    if (!store->RemoveGoodsItem(goodsId, quality, 1)) return;
    // The new piece has already left the warehouse. If the old one cannot go back, the new one is
    // returned and the booth stays as it was; an empty booth has nothing to return and goes
    // straight on.
    if (e.id > 0 && !store->AddGoodsItem(e.id, e.quality, 1)) {
        store->AddGoodsItem(goodsId, quality, 1);
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("仓库容量不足！"));
        return;
    }
    RefreshBooth(selectIndex, goodsId, quality);
}

// The buyer is found by goods id. Payment needs the target booth to still hold those goods: if the
// piece was swapped meanwhile, the buyer is cleared without a reward and the booth is left alone.
void ExhibitionMgr::SellGoods(int32_t goodsId, int32_t price) {
    auto it = shopDic.find(goodsId);
    if (it == shopDic.end()) return;
    ShopEr* b = it->second.get();
    const int32_t index = b ? b->toArea : -1;
    auto& list = ExhibitionData::Instance()->boothList;
    if (list && index >= 0 && index < static_cast<int32_t>(list->size()) && (*list)[index].id == goodsId) {
        // Must come before ClearShopEr, because the coins start from the buyer's position.
        if (boothInfos && (*boothInfos)[index]->coinBnt) GetOrderReward(price, b ? b->transform() : nullptr);
        // -1 for id and quality empties the booth: the model goes, the pile hides and the "+"
        // appears.
        RefreshBooth(index, -1, -1);
    }
    ClearShopEr(goodsId, -1);
    GameMgr::Instance()->DoGameStatisticsEvent("Finish_Sell_Pops", "Finish_Sell_Pops", "1");
}

// The coins are credited in the callback handed to FlyCoins, not here. Without a node the effect
// starts from the world origin.
void ExhibitionMgr::GetOrderReward(int32_t prce, engine::Transform* node) {
    const glm::vec3 from = node ? node->position() : glm::vec3(0);
    FlyCoins(true, from, prce, [](int32_t count, bool) { UserCtrl::Instance()->UpdateCoin(count); });
    OrderManager::Instance()->PlayCoinEffect(from);
}

// An index of -1 means a buyer, looked up by goodsId. Any other index is a stroller's personIndex,
// and goodsId is then ignored.
void ExhibitionMgr::ClearShopEr(int32_t goodsId, int32_t index) {
    if (index == -1) {
        auto it = shopDic.find(goodsId);
        if (it == shopDic.end()) return;
        // The reference is copied because erase destroys the map's own. Erasing before OnClear
        // also means that code called from there would no longer find this buyer.
        engine::Ref<ShopEr> buyer = it->second;
        shopDic.erase(it);
        if (ShopEr* b = buyer.get()) b->OnClear();
        --testPeopleNum;
        EventManager::Instance()->TriggerEvent("TestUikey", testPeopleNum);
        return;
    }
    auto it = normalDic.find(index);
    if (it == normalDic.end()) return;
    engine::Ref<ShopEr> stroller = it->second;
    normalDic.erase(it);
    if (ShopEr* s = stroller.get()) s->CleanNormal();
}

// Movement and the buy bubble switch together, and only for the buyer of these goods; strollers
// are not in shopDic.
void ExhibitionMgr::ShopErMove(int32_t goodsId, bool isCanMove) {
    auto it = shopDic.find(goodsId);
    if (it == shopDic.end()) return;
    ShopEr* b = it->second.get();
    if (!b) return;
    b->isCanMove = isCanMove;
    if (ShopErBuy* bubble = b->buyItem.get()) bubble->SetVisible(isCanMove);
}

void ExhibitionMgr::HideTalkAndBuy() {
    for (auto& [id, b] : shopDic)
        if (ShopEr* v = b.get()) v->HideTalkBoxAndBuyBox();
    for (auto& [id, b] : normalDic)
        if (ShopEr* v = b.get()) v->HideTalkBoxAndBuyBox();
}

// ---- waypoints and visitors ----

void ExhibitionMgr::InitPathPoints(engine::Transform* tr) {
    // Builds the waypoint graph from the children of "point". Each node's name is its key, its tag
    // the area, and the name of its first child lists its neighbours.
    engine::Transform* points = tr ? tr->Find("point") : nullptr;
    if (!points) return;
    // Returns the point of that name or creates it empty. A neighbour can be named before its own
    // node is visited; that node later fills in the same shared object, so links made earlier stay
    // valid. A repeated run also reuses the points.
    auto take = [this](const std::string& name) {
        auto& p = allPointData[name];
        if (!p) p = std::make_shared<BoothPointData>(name);
        return p;
    };
    for (engine::Transform* c : points->Children()) {
        const std::string& name = c->gameObject()->name();
        std::shared_ptr<BoothPointData> point = take(name);
        point->SetArea(c->gameObject()->tag());
        point->pos = c->position();
        // Nodes "1" and "9" are the first waypoints that DrawEntrance hands to visitors from the
        // right and the left.
        if (name == "1") rightPoint = point;
        else if (name == "9") leftPoint = point;
        point->isUnlock = true;
        if (c->childCount() == 0) continue;
        const std::string& list = c->GetChild(0)->gameObject()->name();
        size_t from = 0;
        // Splits at commas. For "2,5" the first pass takes "2" and sets from to 2; the second
        // finds no comma, uses the size 3 as the end, takes "5" and sets from to 4, which ends the
        // loop. A trailing comma would add a point with an empty name.
        while (from <= list.size()) {
            const size_t comma = std::min(list.find(',', from), list.size());
            point->SetPoint(take(list.substr(from, comma - from)));
            from = comma + 1;
        }
    }
}

// An unlocked booth draws between the two entrances with even odds; a locked or invalid one gets
// the right entrance. The position and the first waypoint are chosen by the same flag, so
// transferPoint2 goes with leftPoint and transferPoint1 with rightPoint.
ExhibitionMgr::Entrance ExhibitionMgr::DrawEntrance(int32_t index) const {
    const auto& list = ExhibitionData::Instance()->boothList;
    const bool open = list && index >= 0 && index < static_cast<int32_t>(list->size()) && (*list)[index].isUnlock;
    const bool left = open && engine::Random::Range(0.0f, 10.0f) < 5;
    engine::Transform* at = (left ? transferPoint2 : transferPoint1).get();
    return Entrance{at ? at->position() : glm::vec3(0), left ? leftPoint : rightPoint};
}

// kind is an output and is set even when the result is null. The figure comes through the pool
// under its name, with the lambda supplied to instantiate the prefab; it captures the name by
// value, so it does not depend on this local.
ShopEr* ExhibitionMgr::TakeVisitor(OrderCustomerEnum& kind) {
    kind = nameArr[engine::Random::Range(0, static_cast<int32_t>(nameArr.size()))];
    const std::string name = VisitorName(kind);
    engine::GameObject* go = PoolManager::Instance()->GetItem(
        name,
        [name]() -> engine::GameObject* {
            auto asset = engine::Resources::Load<engine::PrefabAsset>("Prefabs/Person/" + name);
            if (!asset || !asset->prefab) {
                engine::Log::Error("ExhibitionMgr: the visitor template \"Prefabs/Person/" + name + "\" is missing");
                return nullptr;
            }
            return engine::Instantiate(*asset->prefab);
        },
        true);
    if (!go) return nullptr;
    auto* visitor = go->GetComponent<ShopEr>();
    // A figure that already has the component, from its prefab or an earlier use, keeps it; a
    // second one is not added.
    return visitor ? visitor : go->AddComponent<ShopEr>();
}

void ExhibitionMgr::CreateShopEr(int32_t index) {
    const Entrance entry = DrawEntrance(index);
    OrderCustomerEnum kind{};
    ShopEr* visitor = TakeVisitor(kind);
    if (!visitor || !boothInfos) return;
    // Gives each stroller a new key in normalDic. The same number goes into personIndex, by which
    // ClearShopEr finds the stroller again.
    ++tempIndex;
    visitor->Init(entry.at, entry.point, (*boothInfos)[index], kind);
    if (normalDic.contains(tempIndex)) return;
    normalDic[tempIndex] = engine::Ref<ShopEr>(visitor);
    visitor->personIndex = tempIndex;
    visitor->IsBuyCustomer = false;
}

void ExhibitionMgr::CreatBuyShopEr(int32_t index) {
    const Entrance entry = DrawEntrance(index);
    if (!boothInfos) return;
    const std::shared_ptr<BoothInfo>& booth = (*boothInfos)[index];
    // Buyers are keyed by goods id, so there is at most one per id at a time. Testing before
    // TakeVisitor avoids drawing a figure that would not be used.
    if (shopDic.contains(booth->id)) return;
    OrderCustomerEnum kind{};
    ShopEr* visitor = TakeVisitor(kind);
    if (!visitor) return;
    visitor->Init(entry.at, entry.point, booth, kind);
    shopDic[booth->id] = engine::Ref<ShopEr>(visitor);
    visitor->IsBuyCustomer = true;
    // -1 matches the index by which ClearShopEr recognises a buyer.
    visitor->personIndex = -1;
}

// A booth without an entry counts as having room.
bool ExhibitionMgr::CanEnterGame(int32_t index) const {
    auto it = busiesDic.find(index);
    return it == busiesDic.end() || it->second.nowBusies < it->second.BusiesMax;
}

// An index outside 0 to 2, or a missing node, gives the world origin.
glm::vec3 ExhibitionMgr::GetSalePoint(int32_t areaIndex) const {
    engine::Transform* p = areaIndex >= 0 && areaIndex < 3 ? salePoints[areaIndex].get() : nullptr;
    return p ? p->position() : glm::vec3(0);
}

// Leaves out the booth at index, so a piece does not count as taken by the booth that shows it.
bool ExhibitionMgr::GoodsIsPut(int32_t index, int32_t goodsId) const {
    const auto& list = ExhibitionData::Instance()->boothList;
    if (!list) return false;
    for (int32_t i = 0; i < static_cast<int32_t>(list->size()); ++i)
        if (i != index && (*list)[i].id == goodsId) return true;
    return false;
}

std::shared_ptr<BoothInfo> ExhibitionMgr::GetSelectBoothData() const {
    if (!boothInfos || selectIndex < 0 || selectIndex >= static_cast<int32_t>(boothInfos->size())) return nullptr;
    return (*boothInfos)[selectIndex];
}

// A buyer counts only while the bubble is visible, which ShopErMove and HideTalkAndBuy can change.
bool ExhibitionMgr::IsBuyCoustomer() const {
    for (const auto& [id, b] : shopDic) {
        const ShopEr* v = b.get();
        const ShopErBuy* bubble = v ? v->buyItem.get() : nullptr;
        if (bubble && bubble->isVisible) return true;
    }
    return false;
}

void ExhibitionMgr::ClickShowExhibition(int32_t index) {
    // Set before the dialog opens: RefreshExhibitionShow and GetSelectBoothData work on this
    // booth.
    selectIndex = index;
    UIManager::Instance()->ShowLayer<ExhibitionDlg>(index);
}

bool ExhibitionMgr::IsClickAdd(int32_t id) const {
    const auto& list = ExhibitionData::Instance()->boothList;
    return list && id >= 0 && id < static_cast<int32_t>(list->size()) && (*list)[id].isUnlock;
}

void ExhibitionMgr::ShowExhibitionSign(bool isShow) {
    // Passing false does not hide the sign; it does nothing.
    if (!isShow) return;
    MainLayer* main = UIManager::Instance()->GetLayer<MainLayer>();
    engine::Transform* group = main ? main->leftBottom.get() : nullptr;
    engine::Transform* tip = group ? group->Find("ShowPropTip") : nullptr;
    if (auto* propTip = tip ? tip->gameObject()->GetComponent<ShowPropTip>() : nullptr) propTip->Refresh();
}

// ---- unlocking ----

ExhibitionHallCounterArchitecture* ExhibitionMgr::Counter(int32_t id) const {
    // Entries without a live object or its info are skipped, so callers may use architectureInfo
    // once the result is not null.
    for (const auto& c : mBaseList)
        if (c && c->architectureInfo && c->architectureInfo->id == id) return c.get();
    return nullptr;
}

// Above 0 means built. UnlockCondition treats -1 as still held back by technology, so a counter at
// level 0 can be unlocked but does not count as unlocked here.
bool ExhibitionMgr::IsUnlockId(int32_t id) const {
    ExhibitionHallCounterArchitecture* c = Counter(id);
    return c && c->architectureInfo->level > 0;
}

bool ExhibitionMgr::ISUnlockArea() const {
    for (const auto& c : mBaseList)
        if (c && c->architectureInfo && c->architectureInfo->level > 0) return true;
    return false;
}

// No value for an unknown counter. At level -1 the text names the technology level, for example
// "科技等级3解锁" when technologyUnlock is 3, or 0 if there is no row.
std::optional<std::string> ExhibitionMgr::UnlockCondition(int32_t id) const {
    ExhibitionHallCounterArchitecture* c = Counter(id);
    if (!c) return std::nullopt;
    if (c->architectureInfo->level != -1) return std::string("可解锁");
    const int32_t tech = c->rows.curData ? c->rows.curData->technologyUnlock : 0;
    return "科技等级" + std::to_string(tech) + "解锁";
}

// 0 covers an unknown counter, a missing row and a counter that technology no longer holds back,
// so it does not tell them apart.
int32_t ExhibitionMgr::UnlocjLevel(int32_t id) const {
    ExhibitionHallCounterArchitecture* c = Counter(id);
    if (!c || c->architectureInfo->level != -1 || !c->rows.curData) return 0;
    return c->rows.curData->technologyUnlock;
}

void ExhibitionMgr::UnLockExhibitPos(int32_t id) {
    auto it = mExhibitionDic.find(id);
    if (it == mExhibitionDic.end()) {
        engine::Log::Info("未包含该ID");
        return;
    }
    // OnClick lets the lock give way to the "+" before it is hidden. The entry stays in the map,
    // which is why RefrishUnlockUi tests IsUnlockId.
    if (ExhibitionUnlockBtn* lock = it->second.get()) {
        lock->OnClick();
        lock->SetVisible(false);
    }
    // Back from counter id to booth index: 23 shows "SaleMan1".
    ShowSaleMan(id - 22);
}

void ExhibitionMgr::RefrishUnlockUi() {
    // A lock that gave way to its booth stays hidden.
    for (auto& [id, lock] : mExhibitionDic)
        if (lock && !IsUnlockId(id)) lock->SetVisible(true);
}

void ExhibitionMgr::UpDataList() {
    mBaseList.clear();
    // Without the manager the list stays empty, and each counter then counts as not built.
    if (!ArchitectureManager::HasInstance()) return;
    for (BaseArchitecture* a :
         ArchitectureManager::Instance()->GetAllArchitectureData(static_cast<int32_t>(ArchitectureType::ExhibitionHallCounter)))
        if (auto* c = dynamic_cast<ExhibitionHallCounterArchitecture*>(a))
            mBaseList.emplace_back(c);
}

// ---- queries ----

bool ExhibitionMgr::CheckSignShow() const {
    if (!boothInfos) return false;
    for (const auto& booth : *boothInfos)
        if (booth && booth->id > 0) return true;
    return false;
}

// The sign is tied to the first booth; null before the hall is built or if that booth has no
// point.
engine::Transform* ExhibitionMgr::GetSignTrans() const {
    BoothPoint* b = boothPoints ? (*boothPoints)[0].get() : nullptr;
    return b ? b->transform() : nullptr;
}

// Updates the saved id and the live one. Each half has its own range check, so the saved id
// changes even when the hall is not built.
void ExhibitionMgr::UpgradeArea(int32_t index, int32_t nextId) {
    auto& ids = ExhibitionData::Instance()->exhibitionBoothList;
    if (ids && index >= 0 && index < static_cast<int32_t>(ids->size())) (*ids)[index] = nextId;
    if (boothInfos && index >= 0 && index < static_cast<int32_t>(boothInfos->size()))
        (*boothInfos)[index]->exhibitionBoothId = nextId;
}

// A missing entry starts at 0, so adding 40 and then 60 leaves 100 waiting.
void ExhibitionMgr::SetTempDic(int32_t index, int32_t coin) { tempExhibitionDic[index] += coin; }

// ---- the frame ----

void ExhibitionMgr::LateUpdate() {
    if (!IsGame || !isNeedShowShopEr || !boothInfos) return;
    const float dt = engine::Time::deltaTime();
    for (const auto& r : *boothInfos) {
        if (r->id <= 0) continue;
        if (ExhibitionCoin* pile = r->coinBnt.get(); pile && pile->isVisible) {
            auto carried = tempExhibitionDic.find(r->exhibitionBoothId);
            if (carried != tempExhibitionDic.end()) {
                const int32_t coins = carried->second;
                // Erased before the coins are handed over, so they are given to a pile only once.
                // While the pile is hidden the entry stays.
                tempExhibitionDic.erase(carried);
                pile->RefrishiTempUi(coins);
            } else {
                pile->RefreshUI();
            }
        }
        // One timer serves all booths and advances once per booth with goods: with three of them
        // it gains 3 * dt a frame and passes 30 after about 10 seconds. The booth whose turn
        // passes the limit gets the stroller.
        canShowNormalCouster += dt;
        if (r->ShopErShowTime < canShowNormalCouster) {
            canShowNormalCouster = 0;
            CreateShopEr(r->index);
            ++busiesDic[r->index].nowBusies;
            ++testPeopleNum;
            EventManager::Instance()->TriggerEvent("TestUikey", testPeopleNum);
        }
        // Buyers have a separate timer, shared in the same way. It restarts even when
        // CreatBuyShopEr finds a buyer already there for these goods.
        canShowCouster += dt;
        if (canShowCouster > buyCousterShowTime) {
            canShowCouster = 0;
            CreatBuyShopEr(r->index);
        }
    }
}

void ExhibitionMgr::Clear() {
    // Models hang under the booth points and go with the hall. The widgets live under the header
    // dialog, so the loop below removes them one by one.
    if (engine::Transform* hall = hallTr.get()) engine::Object::Destroy(hall->gameObject());
    for (auto& [id, b] : shopDic)
        if (ShopEr* s = b.get()) s->OnClear();
    if (boothInfos) {
        for (int32_t i = static_cast<int32_t>(boothInfos->size()) - 1; i >= 0; --i) {
            BoothInfo& r = *(*boothInfos)[i];
            if (ExhibitionAddBtn* w = r.addBtn.get()) w->OnDestroyGame();
            if (ExhibitionLvUpBtn* w = r.lvUpBtn.get()) w->OnDestroyGame();
            // The coins wait for the return; the new set-up makes a new
            // pile, so the old one goes rather than piling up hidden.
            if (ExhibitionCoin* pile = r.coinBnt.get()) {
                SetTempDic(i, pile->curCoin);
                pile->SetVisible(false);
                pile->OnDestroyGame();
            }
            if (ExhibitionUnlockBtn* w = r.exhibitionUnlockBtn.get()) w->OnDestroyGame();
        }
    }
    // Needs both visitor maps, so it must run before they are cleared.
    HideTalkAndBuy();
    // Makes a coroutine still waiting for the header dialog give up when it resumes.
    ++mSetUpCount;
    shopDic.clear();
    normalDic.clear();
    allPointData.clear();
    // From here on, methods that test boothInfos or boothPoints return early until the next
    // set-up.
    boothInfos.reset();
    boothPoints.reset();
    IsGame = false;
}

// ---- offline ----

void ExhibitionMgr::ShowOffLine(DateTime time) {
    // No offline reward before the guide is finished or while a level is open.
    if (!GuideManager::Instance()->isAllComplete || LevelManager::Instance()->IsInLevelScene) return;
    // Zero ticks means there is no time to count from; the difference would otherwise span the
    // whole calendar.
    if (time.Ticks() == 0) return;
    const double t = (TimeManager::Instance()->CurNetTime() - time).TotalSeconds();
    // A long absence opens the reward dialog with the seconds capped at OFFLINE_MAX_TIME, provided
    // some area is unlocked; if none is, nothing opens. A shorter absence falls through to the
    // first gift.
    if (t > OFFLINE_MIN_TIME) {
        if (ISUnlockArea() || CollectionMgr::Instance()->IsUnLockClooectionArea())
            UIManager::Instance()->ShowLayer<ExhibitionOffLineDig>(static_cast<float>(std::min(OFFLINE_MAX_TIME, t)));
        return;
    }
    FirstGiftControl::Instance()->PassivityShow();
}

// Sums the income of the booths with goods. The pile's own config decides the goods if it has one,
// otherwise the booth's id; goods without a row add nothing.
float ExhibitionMgr::GetAllExhibitWorkpieceRatio() const {
    float ratio = 0;
    if (!boothInfos) return ratio;
    for (const auto& r : *boothInfos) {
        if (r->id <= 0) continue;
        ExhibitionCoin* pile = r->coinBnt.get();
        if (auto row = WarehouseMgr::Instance()->GetGoodsConfigById(pile && pile->cfg ? pile->cfg->id : r->id))
            ratio += row->income;
    }
    return ratio;
}

float ExhibitionMgr::GetAllExhibitiCoin() {
    // Every pile, the hidden one of a booth a sale emptied included, and the
    // coins waiting for the return from a level.
    int64_t sum = 0;
    if (boothInfos)
        for (const auto& r : *boothInfos)
            if (ExhibitionCoin* pile = r->coinBnt.get()) {
                sum += pile->curCoin;
                // Emptied as it is counted, so collecting empties the piles: with piles of 30 and
                // 50 and 20 waiting, the first call returns 100 and an immediate second call 0.
                pile->curCoin = 0;
            }
    for (const auto& [booth, coins] : tempExhibitionDic) sum += coins;
    tempExhibitionDic.clear();
    return static_cast<float>(sum);
}

}  // namespace game
