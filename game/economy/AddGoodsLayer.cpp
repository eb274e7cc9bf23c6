/*
 * Fills the shortage popup for one resource kind and carries out the choice made in it.
 * InitProperty finds the child nodes and binds the buttons, OnShow stores the kind and the
 * callback and lays the buttons out, and the click handlers work from what OnShow stored. They
 * close the popup first and then lead on to a building, the exploration, a notice or a shop.
 */
#include "game/economy/AddGoodsLayer.h"

#include <memory>
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/architecture/ArchitectureData.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/architecture/UnlockDistrictData.h"
#include "game/architecture/UnlockDistrictManager.h"
#include "game/config/ConfigEnums.h"
#include "game/core/CoroutineManager.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/core/UserCtrl.h"
#include "game/operations/BuyProp.h"
#include "game/operations/GameShop.h"
#include "game/ui/CameraManager.h"
#include "game/ui/Extend.h"
#include "game/ui/MainLayer.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(AddGoodsLayer);

namespace {

// The district whose exploration yields magnesium and paper chips.
constexpr int32_t kExploreDistrict = 6;

struct Producer {
    ArchitectureType type;
    int32_t id;
};

// The architecture a resource comes from; null for the others.
const Producer* ProducerOf(ResEnum res) {
    // Static, so that the pointer handed out stays valid after the return.
    static const Producer steel{ArchitectureType::RolledSteelProduct, 8};
    static const Producer spar{ArchitectureType::MetalProduct, 3};
    static const Producer titanium{ArchitectureType::TitaniumAlloyProduct, 4};
    static const Producer material{ArchitectureType::MetalDivertor, 20};
    switch (res) {
        case ResEnum::Steel: return &steel;
        case ResEnum::Spar: return &spar;
        case ResEnum::Titanium: return &titanium;
        case ResEnum::ConverterMaterial: return &material;
        default: return nullptr;
    }
}

// GoCaption and OnShow both ask this, which keeps the caption and the button's visibility in
// agreement.
bool HasNoGoButton(ResEnum res) {
    return res == ResEnum::Coin || res == ResEnum::Diamond || res == ResEnum::Stamina || res == ResEnum::SweepTicket;
}

// A node that is missing or has no Button is passed over silently, so a renamed node shows up only
// as a button that does nothing.
void ShortageBind(AddGoodsLayer* dlg, engine::Transform* at, void (AddGoodsLayer::*handler)()) {
    auto* button = at ? at->gameObject()->GetComponent<engine::Button>() : nullptr;
    if (button) button->onClick().AddListener(dlg, [dlg, handler] { (dlg->*handler)(); });
}

void PlaceAt(engine::Transform* t, float x, float y) {
    // The cast gives null for a null pointer as well as for a plain Transform, so callers may pass
    // a node that was not found.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(t)) rect->SetAnchoredPosition({x, y});
}

}  // namespace

void AddGoodsLayer::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    auto text = [root](const char* path) {
        engine::Transform* t = root->Find(path);
        return engine::Ref<engine::Text>(t ? t->gameObject()->GetComponent<engine::Text>() : nullptr);
    };
    titleText = text("TitleText");
    numText = text("NumText");
    engine::Transform* img = root->Find("ResImg");
    resImg = engine::Ref<engine::Image>(img ? img->gameObject()->GetComponent<engine::Image>() : nullptr);
    goBtn = engine::Ref<engine::Transform>(root->Find("GoBt"));
    buyBtn = engine::Ref<engine::Transform>(root->Find("BuyBt"));
    ShortageBind(this, root->Find("CloseBt"), &AddGoodsLayer::OnCloseBtClick);
    ShortageBind(this, goBtn.get(), &AddGoodsLayer::OnGoBtClick);
    ShortageBind(this, buyBtn.get(), &AddGoodsLayer::OnBuyBtClick);
}

std::string AddGoodsLayer::GoCaption(ResEnum res) {
    if (HasNoGoButton(res)) return "";
    const Producer* producer = ProducerOf(res);
    if (!producer) return "探索收集";
    auto info = ArchitectureData::Instance()->GetArchitectureInfo(static_cast<int32_t>(producer->type), producer->id);
    // A producer with no record, at level 0 or not complete counts as still to be built; one at
    // level 2 and complete gives the production caption.
    return info && info->level > 0 && info->isComplete ? "生产收集" : "去建造";
}

void AddGoodsLayer::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // The pointer form of any_cast answers null on another type, so the two accepted forms are
    // tried in turn. With neither, the kind and callback of the previous show stay in force.
    if (const auto* byValue = std::any_cast<AddGoodsClass>(&obj)) {
        resType = byValue->resEnum;
        callback = byValue->callBack;
    } else if (const auto* shared = std::any_cast<std::shared_ptr<AddGoodsClass>>(&obj); shared && *shared) {
        resType = (*shared)->resEnum;
        callback = (*shared)->callBack;
    }
    engine::Transform* go = goBtn.get();
    // Both branches set the buy button's place, so nothing is left over from an earlier show: x =
    // 0 when it stands alone, 150 when the go button is beside it at -140. SetActive(true)
    // likewise undoes an earlier hiding.
    if (HasNoGoButton(resType)) {
        if (go) go->gameObject()->SetActive(false);
        PlaceAt(buyBtn.get(), 0, -160);
    } else {
        if (go) {
            go->gameObject()->SetActive(true);
            PlaceAt(go, -140, -160);
            if (engine::Transform* t = go->Find("Text"))
                if (auto* caption = t->gameObject()->GetComponent<engine::Text>()) caption->SetText(GoCaption(resType));
        }
        PlaceAt(buyBtn.get(), 150, -160);
    }
    UserCtrl* wallet = UserCtrl::Instance();
    const std::string name = wallet->GetResName(resType);
    if (engine::Text* t = titleText.get()) t->SetText(name);
    if (engine::Image* img = resImg.get()) img->SetSprite(wallet->GetResPileSpritePath(resType));
    if (engine::Text* t = numText.get()) t->SetText(name + "资源不足");
}

float AddGoodsLayer::ShowAni() {
    SoundManager::Instance()->Play("ShowWindow");
    CoroutineManager::Instance()->ExecuteOnce(Extend::OpenAni(transform()));
    return 1;
}

float AddGoodsLayer::HideAni() {
    CoroutineManager::Instance()->ExecuteOnce(Extend::CloseAni(transform()));
    return 0.4f;
}

void AddGoodsLayer::Close() {
    SoundManager::Instance()->Play("Button");
    UIManager::Instance()->HideLayer<AddGoodsLayer>();
}

void AddGoodsLayer::OnCloseBtClick() { Close(); }

void AddGoodsLayer::OnGoBtClick() {
    Close();
    // The caller's action may hide dialogs; what follows reads only the kind.
    const ResEnum res = resType;
    if (callback) {
        // Called through a copy, because the action may show this popup again and so replace
        // `callback` while it is running.
        Action action = callback;
        action();
    }
    if (const Producer* producer = ProducerOf(res)) {
        // Without an architecture manager there is no building to look at, and the click ends
        // after the callback.
        if (!ArchitectureManager::HasInstance()) return;
        BaseArchitecture* target = ArchitectureManager::Instance()->GetArchitectureData(producer->type, producer->id);
        if (target) CameraManager::Instance()->SetTarget(target->transform(), false, false);
        // Returns even when no building was found, so a kind with a producer never falls through
        // to the exploration below.
        return;
    }
    if (res != ResEnum::Magnesium && res != ResEnum::PaperChip) return;
    // In an unlocked district the main layer opens the exploration, provided that layer is loaded;
    // in a locked one the player gets a notice and the camera moves to the district.
    if (UnlockDistrictData::Instance()->CheckDistrictIsUnlock(kExploreDistrict)) {
        if (MainLayer* main = UIManager::Instance()->GetLayer<MainLayer>()) main->OnExploreBtClick();
        return;
    }
    UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("区域未解锁"));
    UnlockDistrictManager::Instance()->MoveCameraToUnlockDistrict(kExploreDistrict);
}

void AddGoodsLayer::OnBuyBtClick() {
    Close();
    // Diamonds have their own dialog, shown without hiding the main layer. For the other kinds the
    // shop is opened from the callback given to HideLayer.
    if (resType == ResEnum::Diamond) {
        UIManager::Instance()->ShowLayer<BuyPropDig>();
        return;
    }
    UIManager::Instance()->HideLayer<MainLayer>([] {
        UIManager::Instance()->ShowLayer<ShopDlg>();
        GameMgr::Instance()->DoGameStatisticsEvent("GameShop_PassiveEnter_Num", "Num", "1");
    });
}

}  // namespace game
