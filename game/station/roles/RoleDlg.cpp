/*
 * Shows the list of spacemen with a detail panel and a 3D preview, next to two simpler layers.
 * RoleDlg creates its items the first time it is shown with an empty list, and on each show
 * refreshes them and restores the selection. A click on an item goes back to the dialog's
 * SelectGrid, which updates the masks, the panel, the unlock text and the shared preview rig
 * together. Items share the SpacemanInfo records held by RoleData and run their own revival
 * countdown between refreshes.
 */
#include "game/station/roles/RoleDlg.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/operations/SDKControl.h"
#include "game/station/roles/RenderSpacemans.h"
#include "game/ui/MainLayer.h"
#include "game/ui/ResTopLayer.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(RoleDlg);
ENGINE_REGISTER_CLASS(RoleGrid);
ENGINE_REGISTER_CLASS(PropertyPanel);
ENGINE_REGISTER_CLASS(EmployDlg);
ENGINE_REGISTER_CLASS(FetterLayer);

namespace {
// Gives an empty reference when the path or the component is missing. RoleLabel and RoleSprite
// skip empty references, so a layout without one of the children loses just that element. The root
// itself must not be null.
template <class T>
engine::Ref<T> RoleChild(engine::Transform* root, const char* path) {
    engine::Transform* t = root->Find(path);
    return engine::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}
// A path without a button is passed over silently. The dialog is given to AddListener along with
// the lambda, which captures it as a raw pointer.
template <class Dlg>
void RoleBind(Dlg* dlg, const char* path, void (Dlg::*handler)()) {
    engine::Transform* t = dlg->transform()->Find(path);
    auto* button = t ? t->gameObject()->template GetComponent<engine::Button>() : nullptr;
    if (button) button->onClick().AddListener(dlg, [dlg, handler] { (dlg->*handler)(); });
}
void RoleLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->SetText(text);
}
void RoleSprite(const engine::Ref<engine::Image>& image, const std::string& path) {
    if (engine::Image* img = image.get()) img->SetSprite(path);
}
void RoleReport(const std::string& text) { SDKControl::Instance()->DoStatisticsEvent("user_action", text); }
RenderSpacemans* Rig() { return GameMgr::Instance()->renderSpaceman.get(); }
}  // namespace

// ---- PropertyPanel ----

void PropertyPanel::Init() {
    // Has to run before Show, which writes only through the references collected here.
    engine::Transform* root = transform();
    nameText = RoleChild<engine::Text>(root, "NameText");
    sexImg = RoleChild<engine::Image>(root, "SexImg");
    qualityImg = RoleChild<engine::Image>(root, "QualityImg");
    qualityText = RoleChild<engine::Text>(root, "QualityImg/QualityText");
    explainText = RoleChild<engine::Text>(root, "ExplainText");
    bloodText = RoleChild<engine::Text>(root, "Properties/Blood/BloodText");
    staminaText = RoleChild<engine::Text>(root, "Properties/Stamina/StaminaText");
    atkText = RoleChild<engine::Text>(root, "Properties/Atk/AtkText");
}

void PropertyPanel::Show(const SpacemanInfo& s) {
    RoleLabel(nameText, s.name);
    RoleSprite(sexImg, s.isMan ? "UIImg/Role/tu_xingbie_nan" : "UIImg/Role/tu_xingbie_nv");
    switch (s.qualityEnum) {
        case QualityEnum::Common:
            RoleSprite(qualityImg, "UIImg/Role/tu_putong");
            RoleLabel(qualityText, "普通");
            break;
        case QualityEnum::Advanced:
            RoleSprite(qualityImg, "UIImg/Role/tu_gaoji");
            RoleLabel(qualityText, "高级");
            break;
        case QualityEnum::Super:
            RoleSprite(qualityImg, "UIImg/Role/tu_teji");
            RoleLabel(qualityText, "特级");
            break;
        // An unlisted quality leaves the image and text of the previously shown spaceman in place.
        default:
            break;
    }
    RoleLabel(explainText, s.explain);
    // Current blood is fractional and goes through FloatText, while the total and the other values
    // are whole numbers.
    RoleLabel(bloodText, "血量：" + UITool::FloatText(s.blood) + "/" + std::to_string(s.totalBlood));
    RoleLabel(staminaText, "体力：" + std::to_string(s.stamina) + "/" + std::to_string(s.totalStamina));
    RoleLabel(atkText, "攻击：" + std::to_string(s.atk));
}

// ---- RoleGrid ----

void RoleGrid::Init(std::shared_ptr<SpacemanInfo> spacemanInfo) {
    info = std::move(spacemanInfo);
    roleImg = RoleChild<engine::Image>(transform(), "RoleImg");
    roleText = RoleChild<engine::Text>(transform(), "RoleText");
    mask = engine::Ref<engine::Transform>(transform()->Find("Mask"));
}

void RoleGrid::SetText(const std::string& text) { RoleLabel(roleText, text); }

// Derives the item's state from the record again, dropping any countdown in progress. The order of
// the tests decides: a locked or unusable spaceman shows its unlock text whatever its blood, and
// zero blood comes before zero stamina.
void RoleGrid::UpdateGrid() {
    timer = 0;
    isReviving = false;
    if (!info) return;
    // Picture names count from one, so id 0 uses "juese_1".
    RoleSprite(roleImg, "UIImg/Role/juese_" + std::to_string(info->id + 1));
    if (!info->isUnlock || !info->isCanUse) {
        SetText(info->unlockText);
    } else if (info->blood <= 0) {
        isReviving = true;
        // Worked out from the time of death at each refresh, so the seconds counted locally in
        // Update never drift further than the next refresh.
        reviveCountDown = GameMgr::Instance()->CalculateReviveCountDownTime(info->dieTime, info->easterTime);
        SetText("复活中:" + GameMgr::ConvertSeconds(reviveCountDown));
    } else if (info->stamina <= 0) {
        SetText("休息中......");
    } else {
        SetText("工作中......");
    }
}

void RoleGrid::Update() {
    if (!isReviving) return;
    timer += engine::Time::deltaTime();
    if (timer >= 1) {
        reviveCountDown -= 1;
        // Subtracting one instead of resetting keeps the remainder: 1.02 leaves 0.02 for the next
        // second. At most one second is taken per frame, so after a 3.4 second frame the timer
        // holds 2.4 and the following frames catch up.
        timer -= 1;
        SetText("复活中:" + GameMgr::ConvertSeconds(reviveCountDown));
    }
    // Checked on every update and not just on a full second, so a countdown that starts at zero or
    // below ends at once. The text set here replaces the zero time written just above. The record
    // itself is not changed.
    if (reviveCountDown <= 0) {
        isReviving = false;
        SetText("工作中......");
    }
}

void RoleGrid::OnSelect() {
    // The mask covers the items that are not selected, so selecting one means switching its mask
    // off.
    if (engine::Transform* m = mask.get()) m->gameObject()->SetActive(false);
}

void RoleGrid::OnNotSelect() {
    if (engine::Transform* m = mask.get()) m->gameObject()->SetActive(true);
}

void RoleGrid::OnPointerClick(engine::PointerEventData&) {
    SoundManager::Instance()->Play("Button");
    // The item finds its dialog through UIManager and selects itself only while that dialog is
    // showing. The click is reported in either case.
    if (RoleDlg* dlg = UIManager::Instance()->GetLayer<RoleDlg>(); dlg && UIManager::IsShowLayer(dlg)) dlg->SelectGrid(this);
    if (info) RoleReport("点击" + info->name);
}

// ---- RoleDlg ----

void RoleDlg::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    resTopLayer = RoleChild<ResTopLayer>(root, "Top");
    unlockText = RoleChild<engine::Text>(root, "UnlockText");
    content = engine::Ref<engine::Transform>(root->Find("Scroll View/Viewport/Content"));
    if (engine::Transform* t = root->Find("PropertyPanel")) {
        // The panel component is added by code to a plain child object, so its Init is called by
        // hand right after.
        auto* panel = t->gameObject()->AddComponent<PropertyPanel>();
        panel->Init();
        propertyPanel = engine::Ref<PropertyPanel>(panel);
    }
    RoleBind(this, "GoBt", &RoleDlg::OnGoBtClick);
    RoleBind(this, "CloseBt", &RoleDlg::OnCloseBtClick);
}

void RoleDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    UpdateGrids();
    RoleReport("弹出“角色列表界面”");
}

void RoleDlg::UpdateGrids() {
    // Items are made once and reused on later shows. If the template fails to load the list stays
    // empty, so the next show tries again.
    if (gridList.empty()) {
        auto asset = engine::Resources::Load<engine::PrefabAsset>("Prefabs/UI/Dlg/RoleDlg/RoleGrid");
        if (!asset || !asset->prefab) {
            engine::Log::Error("RoleDlg: the item template \"Prefabs/UI/Dlg/RoleDlg/RoleGrid\" cannot be loaded");
        } else {
            // The list as it is now: spacemen added later get no item.
            for (const auto& info : RoleData::Instance()->spacemanInfoList) {
                engine::GameObject* go = engine::Instantiate(*asset->prefab, content.get());
                if (!go) continue;
                auto* grid = go->AddComponent<RoleGrid>();
                // The record must be set before the refresh below, since UpdateGrid leaves an item
                // without one unchanged.
                grid->Init(info);
                gridList.emplace_back(grid);
            }
        }
    }
    for (const auto& g : gridList)
        if (RoleGrid* grid = g.get()) grid->UpdateGrid();
    // Selecting the same index again refreshes the panel and turns the preview rig back on after
    // OnHide switched it off. An index outside the list selects nothing.
    if (selectIdx >= 0 && selectIdx < static_cast<int32_t>(gridList.size())) SelectGrid(gridList[static_cast<size_t>(selectIdx)].get());
}

// Walks the whole list so that every other item gets its mask back, leaving exactly one selected.
// If the given item is not in the list, all are masked and selectIdx keeps its old value.
void RoleDlg::SelectGrid(RoleGrid* selected) {
    for (size_t i = 0; i < gridList.size(); ++i) {
        RoleGrid* grid = gridList[i].get();
        if (!grid) continue;
        if (grid != selected) {
            grid->OnNotSelect();
            continue;
        }
        grid->OnSelect();
        const auto& info = grid->Info();
        if (info) {
            if (PropertyPanel* panel = propertyPanel.get()) panel->Show(*info);
            // The record's id, not the position in the list, chooses the figure, so the rig's
            // figures must be ordered by id.
            if (RenderSpacemans* rig = Rig()) rig->ShowRole(info->id, true);
            RoleLabel(unlockText, info->unlockText);
        }
        selectIdx = static_cast<int32_t>(i);
    }
}

void RoleDlg::OnHide() {
    BaseLayer::OnHide();
    // The rig is shared through GameMgr and was switched on by SelectGrid, so the dialog switches
    // it off when it closes.
    if (RenderSpacemans* rig = Rig()) rig->HideSelf();
}

void RoleDlg::OnGoBtClick() {
    SoundManager::Instance()->Play("Button");
    // The main layer is opened from the callback handed to HideLayer, not directly after the call.
    UIManager::Instance()->HideLayer<RoleDlg>([] { UIManager::Instance()->ShowLayer<MainLayer>(); });
    RoleReport("点击“角色列表界面”去完成");
}

void RoleDlg::OnCloseBtClick() {
    SoundManager::Instance()->Play("Button");
    UIManager::Instance()->HideLayer<RoleDlg>([] { UIManager::Instance()->ShowLayer<MainLayer>(); });
    RoleReport("点击“角色列表界面”关闭按钮关闭角色列表界面");
}

// ---- EmployDlg, FetterLayer ----

void EmployDlg::InitProperty() {
    BaseLayer::InitProperty();
    RoleBind(this, "CloseBt", &EmployDlg::OnCloseBtClick);
}

void EmployDlg::OnCloseBtClick() {
    SoundManager::Instance()->Play("Button");
    // Unlike the role list, closing this layer does not open the main layer.
    UIManager::Instance()->HideLayer<EmployDlg>();
}

void FetterLayer::InitProperty() { BaseLayer::InitProperty(); }

void FetterLayer::OnShow(const std::any& obj) { BaseLayer::OnShow(obj); }

void FetterLayer::OnHide() { BaseLayer::OnHide(); }

void FetterLayer::OnCloseBtClick() {
    SoundManager::Instance()->Play("Button");
    UIManager::Instance()->HideLayer<FetterLayer>();
}

void FetterLayer::OnUpBtClick() { SoundManager::Instance()->Play("Button"); }

}  // namespace game
