#include "game/architecture/ArchitectureGuide.h"
#include "game/architecture/ArchitectureUpLevelDlg.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/core/EventManager.h"
#include "game/core/ResEnum.h"
#include "game/core/SoundManager.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/guide/GuideManager.h"
#include "game/ui/MainLayer.h"
#include "game/ui/ResTopLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ArchitectureUpLevelDlg);

namespace {

template <class T>
engine::Ref<T> UpPart(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root->Find(path);
    return engine::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}


}  // namespace

void ArchitectureUpLevelDlg::InitProperty() {
    ClosableDlg::InitProperty();
    engine::Transform* root = transform();
    nameLevelText = UpPart<engine::Text>(root, "Bg/NameLevelText");
    curLevelDecText = UpPart<engine::Text>(root, "Bg/LittleBg/CurLevelDecText");
    goodsText = UpPart<engine::Text>(root, "Bg/Bottom/Goods/Goods1/Text");
    goodsImg = UpPart<engine::Image>(root, "Bg/Bottom/Goods/Goods1");
    upBtn = UpPart<engine::Button>(root, "Bg/Bottom/UpBtn");
    if (engine::Button* b = upBtn.get()) b->onClick().AddListener(this, [this] { OnBuildBtn(); });
    if (auto close = UpPart<engine::Button>(root, "Bg/CloseBtn"); close.get())
        close.get()->onClick().AddListener(this, [this] { OnCloseBtClick(); });
}

void ArchitectureUpLevelDlg::OnShow(const std::any& obj) {
    ClosableDlg::OnShow(obj);
    if (const auto* target = std::any_cast<engine::Ref<BaseArchitecture>>(&obj)) architecture = *target;
    OnRefreshData();
}

void ArchitectureUpLevelDlg::OnRefreshData() {
    BaseArchitecture* a = architecture.get();
    if (!a || !a->architectureInfo) return;
    if (engine::Text* t = nameLevelText.get()) t->SetText(a->GetName());
    if (engine::Text* t = curLevelDecText.get()) t->SetText(a->GetDecText());
    const auto cost = a->GetExpendRes();
    if (!cost.empty()) {
        if (engine::Text* t = goodsText.get()) t->SetText(std::to_string(cost[0].count));
        if (engine::Image* img = goodsImg.get())
            img->SetSprite(UserCtrl::Instance()->GetResSpritePath(static_cast<ResEnum>(cost[0].type)));
    }
    RefreshBottom();
}

void ArchitectureUpLevelDlg::RefreshBottom() {
    engine::Button* button = upBtn.get();
    BaseArchitecture* a = architecture.get();
    if (!button || !a || !a->architectureInfo) return;
    auto* image = button->gameObject()->GetComponent<engine::Image>();
    engine::Text* caption = UpPart<engine::Text>(button->transform(), "Text").get();
    if (image) image->SetSprite(GreyButton);
    button->SetInteractable(false);
    engine::Transform* goods = transform()->Find("Bg/Bottom/Goods");
    if (a->architectureInfo->iSMax) {
        if (caption) caption->SetText("已满级");
        if (goods) goods->gameObject()->SetActive(false);
        return;
    }
    if (goods) goods->gameObject()->SetActive(true);
    const auto unlock = a->GetUnlock();
    if (unlock.size() >= 2 && UserData::Instance()->technologyLevel < unlock[1]) {
        if (caption) caption->SetText("科技" + std::to_string(unlock[1]) + "级解锁");
        return;
    }
    if (caption) caption->SetText("升级");
    // The whole next cost must be covered, whatever its resources.
    if (UserCtrl::Instance()->IsResAllEnough(a->GetExpendRes(), false, false)) {
        if (image) image->SetSprite(BlueButton);
        button->SetInteractable(true);
    }
}

void ArchitectureUpLevelDlg::OnBuildBtn() {
    SoundManager::Instance()->Play("Button");
    if (BaseArchitecture* a = architecture.get()) EventManager::Instance()->TriggerEvent("EventBuildStart", a->architectureData);
    UIManager::Instance()->HideLayer(this);
    GuideStepOver(GuideMainStep::LevelUpCounter, 2, true);
    GuideStepOver(GuideMainStep::LevelUpCounter, 6, true);
}

void ArchitectureUpLevelDlg::OnCloseBtClick() {
    SoundManager::Instance()->Play("Button");
    UIManager* ui = UIManager::Instance();
    ui->HideLayer(this);
    ui->ShowLayer<ResTopLayer>();
    ui->ShowLayer<MainLayer>();
}

}  // namespace game
