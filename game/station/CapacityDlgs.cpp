/*
 * Runs two dialogs that each show one of two pages, chosen by the argument they are opened with.
 * InitProperty finds the pages and binds the close button, and must come before OnShow, which
 * switches the pages through the stored references. OnCloseBt hides the layer through UIManager
 * and then reports. The dialogs share the helpers below but not the reporting: metal goes through
 * SDKControl, food through GameMgr.
 */
#include "game/station/CapacityDlgs.h"

#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "game/core/CoroutineManager.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/operations/SDKControl.h"
#include "game/ui/Extend.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(MetalDlg);
ENGINE_REGISTER_CLASS(FoodDlg);

namespace {
engine::Ref<engine::Transform> Child(engine::Transform* root, const char* path) {
    return engine::Ref<engine::Transform>(root->Find(path));
}
// Each page is tested on its own, so a template lacking one of them still switches the other.
void ShowPage(const engine::Ref<engine::Transform>& show, const engine::Ref<engine::Transform>& hide) {
    if (engine::Transform* t = show.get()) t->gameObject()->SetActive(true);
    if (engine::Transform* t = hide.get()) t->gameObject()->SetActive(false);
}
// Templates carry no listeners: the close button is bound here.
template <class Dlg>
void BindCloseBt(Dlg* dlg) {
    // A template without this child, or without a Button on it, is left unbound and raises no
    // error.
    engine::Transform* t = dlg->transform()->Find("Bg/CloseBt");
    auto* button = t ? t->gameObject()->template GetComponent<engine::Button>() : nullptr;
    if (button) button->onClick().AddListener(dlg, [dlg] { dlg->OnCloseBt(); });
}
// Both dialogs open and close with the shared animation, 1 s each.
float OpenOver(engine::Transform* t) {
    // The animation runs as a coroutine while the length is returned at once, so a change to its
    // duration must be repeated in the return value.
    CoroutineManager::Instance()->ExecuteOnce(Extend::OpenAni(t));
    return 1;
}
float CloseOver(engine::Transform* t) {
    CoroutineManager::Instance()->ExecuteOnce(Extend::CloseAni(t));
    return 1;
}
}  // namespace

// std::any_cast matches the exact stored type, and a literal put into std::any is a const char*,
// not a std::string, so both are tried. The pointer form gives null on a mismatch instead of
// throwing. An empty argument, another type or a null text counts as not "Beyond".
bool IsBeyondArg(const std::any& obj) {
    if (const auto* text = std::any_cast<std::string>(&obj)) return *text == "Beyond";
    if (const auto* text = std::any_cast<const char*>(&obj)) return *text && std::string(*text) == "Beyond";
    return false;
}

void MetalDlg::InitProperty() {
    BaseLayer::InitProperty();
    metalBeyond = Child(transform(), "Bg/MetalBeyond");
    metalInsufficient = Child(transform(), "Bg/MetalInsufficient");
    BindCloseBt(this);
}

void MetalDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    SoundManager::Instance()->Play("ShowWindow");
    if (IsBeyondArg(obj)) {
        ShowPage(metalBeyond, metalInsufficient);
        return;
    }
    ShowPage(metalInsufficient, metalBeyond);
    // Reported for the insufficient page alone, since the other page has returned above.
    SDKControl::Instance()->DoStatisticsEvent("user_action", "弹出“获晶途径”页面");
}

float MetalDlg::ShowAni() { return OpenOver(transform()); }

float MetalDlg::HideAni() { return CloseOver(transform()); }

void MetalDlg::OnCloseBt() {
    // Read before the layer is hidden, so the reports depend on how the dialog was opened and not
    // on what hiding does to `param`. An opening with any argument closes without a report.
    const bool noArg = !param.has_value();
    UIManager::Instance()->HideLayer<MetalDlg>();
    if (noArg) {
        SDKControl::Instance()->DoStatisticsEvent("user_action", "点击资源不足弹窗关闭按钮");
        SDKControl::Instance()->DoStatisticsEvent("user_action", "点击关闭按钮关闭“获晶途径”页面");
    }
}

void FoodDlg::InitProperty() {
    BaseLayer::InitProperty();
    foodBeyond = Child(transform(), "Bg/FoodBeyond");
    foodInsufficient = Child(transform(), "Bg/FoodInsufficient");
    BindCloseBt(this);
}

void FoodDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    SoundManager::Instance()->Play("ShowWindow");
    if (IsBeyondArg(obj)) {
        ShowPage(foodBeyond, foodInsufficient);
        // Here the full-store page is the one reported, the reverse of MetalDlg.
        GameMgr::Instance()->DoAutoProductionStatistics(AutoProductionStatisticsEnum::Collect6);
        return;
    }
    ShowPage(foodInsufficient, foodBeyond);
}

float FoodDlg::ShowAni() { return OpenOver(transform()); }

float FoodDlg::HideAni() { return CloseOver(transform()); }

void FoodDlg::OnCloseBt() {
    UIManager::Instance()->HideLayer<FoodDlg>();
    // Reported on every close, whichever page was shown.
    GameMgr::Instance()->DoAutoProductionStatistics(AutoProductionStatisticsEnum::Collect7);
}

}  // namespace game
