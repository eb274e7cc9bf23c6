/*
 * Fills the booth's level-up page with fixed sample texts and icons and ties its close button to
 * hiding the layer. InitProperty looks up the labels, images and button under "box"; OnShow then
 * takes the booth from its argument and calls Init, which writes the samples on every showing. The
 * booth and goods numbers are stored but don't change what is written.
 */
#include "game/exhibition/ExhibitionDescDig.h"

#include <functional>
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/economy/GoodsDlgParts.h"
#include "game/exhibition/ExhibitionMgr.h"
#include "game/ui/Extension.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ExhibitionDescDig);

using goods_dlg::Part;

namespace {

// Does nothing when the label is gone or was not found, so a page lacking one label still fills
// the others.
void Write(const engine::Ref<engine::Text>& label, const char* text) {
    if (engine::Text* t = label.get()) t->SetText(text);
}

}  // namespace

void ExhibitionDescDig::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    labCurLv = Part<engine::Text>(root, "box/labCurLv");
    labNextLv = Part<engine::Text>(root, "box/labNextLv");
    imgNextIcon = Part<engine::Image>(root, "box/imgNextIcon");
    imgCurIcon = Part<engine::Image>(root, "box/imgCurIcon");
    labDesc = Part<engine::Text>(root, "box/labDesc");
    labTitle = Part<engine::Text>(root, "box/labTitle");
    CloseBtn = Part<engine::Button>(root, "box/CloseBtn");
    labCurIncome = Part<engine::Text>(root, "box/labCurIncome");
    labNextIncome = Part<engine::Text>(root, "box/labNextIncome");
    labCurShowLv = Part<engine::Text>(root, "box/labCurShowLv");
    labNextShowLv = Part<engine::Text>(root, "box/labNextShowLv");
    labCoin = Part<engine::Text>(root, "box/labCoin");
    imgBuy = Part<engine::Image>(root, "box/btnBuy");
    labTips = Part<engine::Text>(root, "box/btnBuy/labTips");
}

// Needs a vector of at least two numbers: {2100, 3} gives id 2100 and index 3. Any other argument
// leaves arr, id and index as the last showing set them.
void ExhibitionDescDig::OnShow(const std::any& obj) {
    if (const auto* booth = std::any_cast<std::vector<int32_t>>(&obj); booth && booth->size() >= 2) {
        arr = *booth;
        id = arr[0];
        index = arr[1];
    }
    BaseLayer::OnShow(obj);
    Init();
}

void ExhibitionDescDig::Init() {
    Write(labCurLv, "等级11");
    Write(labCurShowLv, "等级11");
    Write(labNextLv, "等级12");
    Write(labNextShowLv, "等级12");
    if (engine::Image* i = imgCurIcon.get()) i->SetSprite("UIImg/WeaponIcon/liaoji_0");
    if (engine::Image* i = imgNextIcon.get()) i->SetSprite("UIImg/WeaponIcon/liaoji_1");
    Write(labDesc, "这是描述------------");
    Write(labTitle, "物品的名字----");
    Write(labCurIncome, "110%");
    Write(labNextIncome, "120%");
    Write(labCoin, "11111111");
    Write(labTips, "暂时不够开启条件");
    // Shown again and again: one close listener, not one a showing.
    Extension::CsButtonRemoveListener(CloseBtn.get());
    Extension::CsButtonAddListener(CloseBtn.get(), std::function<void()>([this] { OnClose(); }));
    // The image and the button sit on the same object, "box/btnBuy", so the button is reached
    // through the image. Its listeners are removed and none is added back.
    if (engine::Image* i = imgBuy.get()) {
        Extension::CsButtonRemoveListener(i->gameObject()->GetComponent<engine::Button>());
        i->SetSprite("UIImg/Buy/btn_hui");
    }
}

void ExhibitionDescDig::OnClose() { UIManager::Instance()->HideLayer(this); }

void ExhibitionDescDig::OnSelect() {
    ExhibitionMgr::Instance()->UpgradeArea(index, nextId);
    OnClose();
}

}  // namespace game
