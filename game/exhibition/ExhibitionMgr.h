#pragma once
// The exhibition hall's manager: the booths on the counter architectures 22 to
// 24, their models and widgets, display and sale, and the coins they pile up.

#include <any>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/DateTime.h"
#include "game/core/MonoSingleton.h"
#include "game/exhibition/BoothPoint.h"
#include "game/exhibition/ExhibitionHeaders.h"
#include "game/exhibition/ExhibitionRecords.h"
#include "game/exhibition/ShopEr.h"

namespace engine {
class Transform;
}

namespace game {

class ExhibitionAddBtn;
class ExhibitionCoin;
class ExhibitionHallCounterArchitecture;
class ExhibitionLvUpBtn;
class ExhibitionUnlockBtn;

// Strollers spawned for one booth, against an allowance nothing enforces.
struct BusiesPool {
    int32_t nowBusies = 0;
    int32_t BusiesMax = 5;
};

// One booth at run time, rebuilt when the hall is set up.
struct BoothInfo {
    int32_t id = 0;
    int32_t quality = 0;
    int32_t exhibitionBoothId = 0;
    double ShopErShowTime = 30.0;
    int32_t index = 0;
    engine::Ref<ExhibitionLvUpBtn> lvUpBtn;
    engine::Ref<ExhibitionAddBtn> addBtn;
    engine::Ref<ExhibitionCoin> coinBnt;
    engine::Ref<ExhibitionUnlockBtn> exhibitionUnlockBtn;
};

class ExhibitionMgr : public MonoSingleton<ExhibitionMgr> {
public:
    static constexpr const char* HallTemplatePath = "Prefabs/Scene/Architecture/ExhibitionHall";

    // Buyers by the goods id they want: one per goods id.
    std::map<int32_t, engine::Ref<ShopEr>> shopDic;
    std::map<int32_t, BusiesPool> busiesDic;
    std::map<int32_t, engine::Ref<ShopEr>> normalDic;
    // None until the hall is set up.
    std::optional<std::vector<std::shared_ptr<BoothInfo>>> boothInfos;
    std::optional<std::array<engine::Ref<BoothPoint>, 3>> boothPoints;
    // Booth whose goods dialog was opened last.
    int32_t selectIndex = 0;
    engine::Ref<engine::Transform> hallTr;
    // Visitors may come; set once a booth is in use, never cleared.
    bool isNeedShowShopEr = false;
    engine::Ref<engine::Transform> transferPoint1;
    engine::Ref<engine::Transform> transferPoint2;
    std::array<engine::Ref<engine::Transform>, 3> salePoints;
    // False while the player is in a level.
    bool IsGame = true;
    std::vector<engine::Ref<ExhibitionHallCounterArchitecture>> mBaseList;
    // Lock widgets by counter id.
    std::map<int32_t, engine::Ref<ExhibitionUnlockBtn>> mExhibitionDic;
    static constexpr double OFFLINE_MAX_TIME = 3600;
    // Shorter absences earn no offline income.
    static constexpr double OFFLINE_MIN_TIME = 240;
    int32_t boothCnt = ExhibitionData::BoothCount;
    bool IsInt = false;
    // Coins carried over a level trip, by exhibition id.
    std::map<int32_t, int32_t> tempExhibitionDic;
    // The hall's waypoint graph by waypoint name; "1" and "9" are the entries.
    std::map<std::string, std::shared_ptr<BoothPointData>> allPointData;
    std::shared_ptr<BoothPointData> rightPoint;
    std::shared_ptr<BoothPointData> leftPoint;
    // Spawn timers shared by the booths: each booth showing goods adds the
    // frame time once more.
    float canShowNormalCouster = 0;
    float canShowCouster = 0;
    float buyCousterShowTime = 60;
    int32_t tempIndex = 0;
    int32_t testPeopleNum = 0;
    // The visitor kinds, the first nine customer kinds.
    static constexpr std::array<OrderCustomerEnum, 9> nameArr = {
        OrderCustomerEnum::PurpleBall,  OrderCustomerEnum::SpacemanRed,  OrderCustomerEnum::SpacemanBlue,
        OrderCustomerEnum::AnimeGirl,   OrderCustomerEnum::BlackKnight,  OrderCustomerEnum::BlueNoteGirl,
        OrderCustomerEnum::Chicken,     OrderCustomerEnum::IronMan,      OrderCustomerEnum::SpacemanOrange};

    // Sets the hall up when the station scene is ready, and hears the
    // returns of focus ("ExhibitionOffLine").
    void Init();
    // Leaving for a level: the piles' coins are kept for the return.
    void Clear();
    // Ticks the piles and spawns the visitors, after the visitors' own ticks.
    void LateUpdate() override;
    void OnDestroy() override;

    // A return after the tutorial and outside a level: a short absence gives
    // the first-purchase gift its daily showing; a longer one offers the
    // offline income once the hall or the mine area is open.
    void ShowOffLine(DateTime time);

    void CheckData();
    void InitBoothData();
    void RefreshBoothDataByIndex(int32_t index, int32_t id, int32_t quality);
    void InitBoothUI(int32_t id, int32_t index, const struct BoothData& mdata);
    void InitExhibitionModel(int32_t index, int32_t goodsId);
    void RefreshExhibitionModel(int32_t index, int32_t goodsId);
    void RefreshBooth(int32_t index, int32_t id, int32_t quality);
    void RefreshBoothUI(int32_t index, int32_t id);
    void UnlockBooth(int32_t index);
    void CreatTypeUi(EExhibitionHeader mtype, int32_t index);
    void RefreshLvUp(int32_t index);
    void ShowSaleMan(int32_t index);

    // Puts the chosen goods on the booth `selectIndex`.
    void RefreshExhibitionShow(int32_t goodsId, int32_t quality);
    // The goods are on show at a booth other than `index`.
    bool GoodsIsPut(int32_t index, int32_t goodsId) const;
    std::shared_ptr<BoothInfo> GetSelectBoothData() const;
    bool IsBuyCoustomer() const;
    void ClickShowExhibition(int32_t index);
    bool IsClickAdd(int32_t id) const;
    void ShowExhibitionSign(bool isShow);
    // A sale at the agreed whole price.
    void SellGoods(int32_t goodsId, int32_t price);
    void GetOrderReward(int32_t prce, engine::Transform* node);
    // Reads the waypoint graph of the hall template; again keeps the records.
    void InitPathPoints(engine::Transform* tr);
    void CreateShopEr(int32_t index);
    // At most one buyer per goods id.
    void CreatBuyShopEr(int32_t index);
    bool CanEnterGame(int32_t index) const;
    // A visitor that left, or a buyer after its sale: index -1 for a buyer,
    // else the stroller's number.
    void ClearShopEr(int32_t goodsId, int32_t index);
    // Holds (false) or frees (true) the buyer of the goods, hiding or showing
    // its purchase bubble: the purchase dialog holds it while open.
    void ShopErMove(int32_t goodsId, bool isCanMove);
    void HideTalkAndBuy();
    glm::vec3 GetSalePoint(int32_t areaIndex) const;

    bool IsUnlockId(int32_t id) const;
    bool ISUnlockArea() const;
    std::optional<std::string> UnlockCondition(int32_t id) const;
    int32_t UnlocjLevel(int32_t id) const;
    void UnLockExhibitPos(int32_t id);
    void RefrishUnlockUi();
    void UpDataList();
    // Whether some booth shows goods.
    bool CheckSignShow() const;
    engine::Transform* GetSignTrans() const;
    void UpgradeArea(int32_t index, int32_t nextId);
    void SetTempDic(int32_t index, int32_t coin);

    // Coins a second: the income of the goods on show.
    float GetAllExhibitWorkpieceRatio() const;
    // Coins piled up on the booths, emptying the piles.
    float GetAllExhibitiCoin();

private:
    // Counts set-ups and tear-downs, so a set-up that waited is not run late.
    int32_t mSetUpCount = 0;

    engine::Routine InitWhenHeadersLoaded(int32_t setUp);
    ExhibitionHallCounterArchitecture* Counter(int32_t id) const;
    struct Entrance {
        glm::vec3 at{0, 0, 0};
        std::shared_ptr<BoothPointData> point;
    };
    // The left or the right entry, even odds, for a booth in use.
    Entrance DrawEntrance(int32_t index) const;
    // A visitor of a random kind, from its pool or its template.
    ShopEr* TakeVisitor(OrderCustomerEnum& kind);
    BaseExhibitionHerder* CreateWidget(int32_t index, EExhibitionHeader kind);
    void CreateModel(int32_t index, int32_t goodsId);
};

}  // namespace game
