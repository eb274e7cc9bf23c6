/*
 * Keeps the hall's UI widgets (talk bubble, buttons, lock) over points in the scene, and makes
 * them from prefabs. ExhibitionHeaderDlg maps a type to a template, instantiates it under itself
 * and calls the widget's virtual Init with the anchor and the UI camera; booth data arrives
 * separately through OnInit. From then on the base class moves the widget each LateUpdate and
 * scales it on "EventZoomChange". Widgets should be taken down through OnDestroyGame, which also
 * ends the subscription and any running sequence.
 */
#include "game/exhibition/ExhibitionHeaders.h"

#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Graphic.h"
#include "game/architecture/ArchitectureBuildLayer.h"
#include "game/config/ConfigEnums.h"
#include "game/core/EventManager.h"
#include "game/core/UserData.h"
#include "game/exhibition/ExhibitionCoin.h"
#include "game/exhibition/ExhibitionMgr.h"
#include "game/guide/GuideManager.h"
#include "game/ui/Extension.h"
#include "game/ui/HeaderDlg.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(ShopErTalk);
ENGINE_REGISTER_CLASS(ExhibitionAddBtn);
ENGINE_REGISTER_CLASS(ExhibitionUnlockBtn);
ENGINE_REGISTER_CLASS(ExhibitionLvUpBtn);
ENGINE_REGISTER_CLASS(ExhibitioSelectBtn);
ENGINE_REGISTER_CLASS(ExhibitionHeaderDlg);

namespace {
// Null when the child is missing or has no button.
engine::Button* ChildButton(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root->Find(path);
    return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
}
}  // namespace

// ---- the base ----

void BaseExhibitionHerder::Init(engine::Transform* pos, engine::Camera* camera) {
    partPos = engine::Ref<engine::Transform>(pos);
    uiCamera = engine::Ref<engine::Camera>(camera);
    // Init may run again to change the anchor, as ExhibitionDiamond::RestInitPos does; the flag
    // keeps the widget from subscribing to zoom twice.
    if (!mZoomBound) {
        mZoomBound = true;
        EventManager::Instance()->AddEvent("EventZoomChange", this, &BaseExhibitionHerder::OnEventZoomChange,
                                           EventOrderEnum::First);
    }
}

// Clearing the flag makes a second call harmless, which matters because OnDestroyGame calls this
// before destroying the object. The HasInstance check keeps a teardown from asking for a manager
// that is already gone.
void BaseExhibitionHerder::OnDestroy() {
    if (mZoomBound && EventManager::HasInstance())
        EventManager::Instance()->DelEvent("EventZoomChange", this, &BaseExhibitionHerder::OnEventZoomChange);
    mZoomBound = false;
}

void BaseExhibitionHerder::OnDestroyGame() {
    OnDestroy();
    engine::Object::Destroy(gameObject());
}

// Hiding changes the scale and leaves the object active, so LateUpdate goes on following the
// anchor and the widget is in place when shown again.
void BaseExhibitionHerder::SetVisible(bool visible) {
    isVisible = visible;
    transform()->SetLocalScale(visible ? vec2 : vec1);
}

// offectPosition goes into the anchor's conversion, while offectPos is added afterwards in the
// parent's local units, with its z used as it is. A point at (100, 40) with offectPos {50, 0, 50}
// ends at (150, 40, 50). Without an anchor or a parent the widget stays where it was.
void BaseExhibitionHerder::LateUpdate() {
    engine::Transform* anchor = partPos.get();
    engine::Transform* parent = transform()->parent();
    if (!anchor || !parent) return;
    const glm::vec2 p = mAnchor.PointMoved(anchor, offectPosition, parent, uiCamera.get());
    transform()->SetLocalPosition({p.x + offectPos.x, p.y + offectPos.y, offectPos.z});
}

// The new scale is stored even while hidden, so SetVisible(true) later shows the widget at the
// current zoom.
void BaseExhibitionHerder::OnEventZoomChange(float value) {
    const float s = BaseHeaderBtn::ZoomScale(value);
    vec2 = {s, s, s};
    if (isVisible) transform()->SetLocalScale(vec2 * offectSacal);
}

// ---- the talk bubble ----

void ShopErTalk::Awake() {
    if (engine::Transform* t = transform()->Find("box/labTips"))
        labTips = engine::Ref<engine::Text>(t->gameObject()->GetComponent<engine::Text>());
    box = engine::Ref<engine::Transform>(transform()->Find("box"));
}

void ShopErTalk::Init(engine::Transform* pos, engine::Camera* camera) {
    BaseExhibitionHerder::Init(pos, camera);
    offectPosition = {0, 3, 0};
}

void ShopErTalk::SetWord(const std::string& str, float timeInterval) {
    engine::Text* label = labTips.get();
    engine::Transform* b = box.get();
    if (!label || !b) return;
    label->SetText(str);
    // The old sequence has to go first: two would drive the same scale, and the old OnKill clears
    // seq, which would lose the new handle if it ran after the assignment below.
    if (seq && seq.IsActive()) seq.Kill();
    // The callbacks hold a Ref and check it, because they may run after the bubble is destroyed.
    engine::Ref<ShopErTalk> self(this);
    seq = engine::Tweens::NewSequence();
    // The bubble shrinks away, waits, grows, waits, and shrinks again on completion. With a
    // timeInterval of 2 that is 0.3 + 2 + 0.5 + 2 = 4.8 s, plus 0.3 s for the last shrink.
    seq.Append(engine::DOScale(b, glm::vec3(0), 0.3f))
        .AppendInterval(timeInterval)
        .Append(engine::DOScale(b, glm::vec3(1), 0.5f))
        .AppendInterval(timeInterval)
        .SetOwner(this)
        .OnKill([self] {
            if (ShopErTalk* t = self.get()) t->seq = engine::Sequence();
        })
        .OnComplete([self] {
            ShopErTalk* t = self.get();
            if (!t) return;
            t->seq = engine::Sequence();
            if (engine::Transform* bx = t->box.get()) engine::DOScale(bx, glm::vec3(0), 0.3f);
        });
}

// Reuses the bubble in the caller's slot and makes one only when the slot is empty. The node
// matters only for a new bubble; a reused one keeps its anchor. Returns null when the header
// dialog doesn't exist or the template fails, and the next call tries again.
ShopErTalk* ShopErTalk::ShowOver(engine::Ref<ShopErTalk>& item, engine::Transform* node) {
    if (ShopErTalk* t = item.get()) {
        t->SetVisible(true);
        return t;
    }
    auto* dlg = UIManager::Instance()->GetLayer<ExhibitionHeaderDlg>();
    item = engine::Ref<ShopErTalk>(dlg ? dynamic_cast<ShopErTalk*>(dlg->CreateItem(node, EExhibitionHeader::Talk)) : nullptr);
    return item.get();
}

void ShopErTalk::OnDestroyGame() {
    // Stops the sequence before the box it scales is destroyed.
    if (seq && seq.IsActive()) seq.Kill();
    BaseExhibitionHerder::OnDestroyGame();
}

// ---- the "+" ----

void ExhibitionAddBtn::Init(engine::Transform* pos, engine::Camera* camera) {
    BaseExhibitionHerder::Init(pos, camera);
    Extension::CsButtonAddListener(ChildButton(transform(), "btn"), std::function<void()>([this] { OnClick(); }));
    offectPosition = {3, -5, 0};
    engine::Log::Info("初始化加号");
    // The exhibition sign goes with the button: on when the button is made, then following it in
    // SetVisible.
    ExhibitionMgr::Instance()->ShowExhibitionSign(true);
}

void ExhibitionAddBtn::OnInit(const std::any& data) {
    if (const auto* i = std::any_cast<int32_t>(&data)) index = *i;
}

void ExhibitionAddBtn::SetVisible(bool visible) {
    BaseExhibitionHerder::SetVisible(visible);
    ExhibitionMgr::Instance()->ShowExhibitionSign(visible);
}

void ExhibitionAddBtn::OnClick() {
    ExhibitionMgr::Instance()->ClickShowExhibition(index);
    GuideManager* guide = GuideManager::Instance();
    engine::Log::Info(std::string("是否结束第三步") +
                      (guide->CheckTriggerOver(GuideMainStep::ExhibitionHall, 3, false) ? "True" : "False"));
    if (guide->CheckTriggerOver(GuideMainStep::ExhibitionHall, 3, false))
        EventManager::Instance()->TriggerEvent("EventGuideSubStepOver", GuideMainStep::ExhibitionHall, 3);
}

// ---- the lock ----

void ExhibitionUnlockBtn::Init(engine::Transform* pos, engine::Camera* camera) {
    BaseExhibitionHerder::Init(pos, camera);
    if (engine::Transform* btn = transform()->Find("btn")) btn->gameObject()->SetActive(true);
    offectPosition = {4, -4, 0};
    // Looked up only while Btn is unset, so one assigned earlier is kept.
    if (!Btn) Btn = engine::Ref<engine::Button>(ChildButton(transform(), "btn"));
    Extension::CsButtonAddListener(Btn.get(), std::function<void()>([this] { OnBtnClick(); }), false);
}

void ExhibitionUnlockBtn::OnInit(const std::any& data) {
    // The index must be stored before the text is set, because UnlockCondition reads it. Without a
    // condition the text is blank.
    if (const auto* i = std::any_cast<int32_t>(&data)) index = *i;
    if (engine::Transform* t = transform()->Find("Text"))
        if (auto* text = t->gameObject()->GetComponent<engine::Text>()) text->SetText(UnlockCondition());
}

std::string ExhibitionUnlockBtn::UnlockCondition() {
    engine::Log::Info("刷新等级解锁");
    return ExhibitionMgr::Instance()->UnlockCondition(index).value_or("");
}

void ExhibitionUnlockBtn::OnBtnClick() {
    engine::Log::Info("点击解锁按钮");
    // Reaching the required level is enough: with 3 required, level 2 does nothing and level 3
    // opens the build layer.
    if (UserData::Instance()->technologyLevel < ExhibitionMgr::Instance()->UnlocjLevel(index)) return;
    UIManager::Instance()->ShowLayer<ArchitectureBuildLayer>(ArchitectureType::ExhibitionHallCounter);
}

// Here index is the counter's architecture number, 22 + booth, so 23 asks for booth 1. Init ties
// the button to OnBtnClick, not to this.
void ExhibitionUnlockBtn::OnClick() { ExhibitionMgr::Instance()->CreatTypeUi(EExhibitionHeader::Unlock, index - 22); }

// ---- the level button ----

void ExhibitionLvUpBtn::Init(engine::Transform* pos, engine::Camera* camera) {
    BaseExhibitionHerder::Init(pos, camera);
    // Deactivated as soon as it is made, so it can take its data in OnInit without being seen.
    gameObject()->SetActive(false);
}

void ExhibitionLvUpBtn::OnInit(const std::any& d) {
    offsetY = 200;
    // The raw argument is kept whatever its type; arr changes only when it is a vector of int32_t.
    data = d;
    if (const auto* a = std::any_cast<std::vector<int32_t>>(&d)) arr = *a;
}

// ---- the select button ----

void ExhibitioSelectBtn::Init(engine::Transform* pos, engine::Camera* camera) {
    BaseExhibitionHerder::Init(pos, camera);
    Extension::CsButtonAddListener(ChildButton(transform(), "btn"), std::function<void()>([this] { OnClick(); }));
    offsetY = 0;
    offectPos = {50, 0, 50};
}

void ExhibitioSelectBtn::OnInit(const std::any& data) {
    if (const auto* i = std::any_cast<int32_t>(&data)) index = *i;
}

// ---- the dialog ----

std::string ExhibitionHeaderDlg::TemplatePath(EExhibitionHeader type) {
    const std::string dir = "Prefabs/UI/Exhibition/ExhHeaderPrefab/";
    // The type names and template names don't always match: Unlock makes the "+" button and
    // LockIng the lock. A value outside the list gives an empty path, which CreateFrom reports as
    // a missing template.
    switch (type) {
        case EExhibitionHeader::Talk: return dir + "ShopErTalk";
        case EExhibitionHeader::Buy: return dir + "ShopErBuy";
        case EExhibitionHeader::Unlock: return dir + "ExhibitionAddBtn";
        case EExhibitionHeader::AddCoin: return dir + "ExhibitionCoin";
        case EExhibitionHeader::AddSpar: return dir + "ExhibitionDiamond";
        case EExhibitionHeader::LvUp: return dir + "ExhibitionLvUpBtn";
        case EExhibitionHeader::LockIng: return dir + "ExhibitionUnlockBtn";
    }
    return {};
}

BaseExhibitionHerder* ExhibitionHeaderDlg::CreateItem(engine::Transform* tr, EExhibitionHeader type) {
    return CreateFrom(TemplatePath(type), tr);
}

// Returns null, after logging, when the template is missing or carries no widget, so callers have
// to check.
BaseExhibitionHerder* ExhibitionHeaderDlg::CreateFrom(const std::string& path, engine::Transform* tr) {
    auto asset = path.empty() ? nullptr : engine::Resources::Load<engine::PrefabAsset>(path);
    if (!asset || !asset->prefab) {
        engine::Log::Error("ExhibitionHeaderDlg: the template \"" + path + "\" is missing");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(*asset->prefab, transform());
    auto* item = go ? go->GetComponent<BaseExhibitionHerder>() : nullptr;
    if (!item) {
        engine::Log::Error("ExhibitionHeaderDlg: the template \"" + path + "\" has no widget");
        // Removes the useless copy at once, so it doesn't stay under the dialog.
        if (go) engine::Object::DestroyImmediate(go);
        return nullptr;
    }
    item->Init(tr, uiCamera.get());
    return item;
}

void ExhibitionHeaderDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    Init();
}

void ExhibitionHeaderDlg::OnClose() {
    UIManager* ui = UIManager::Instance();
    // Hides the level-up page; this dialog itself stays up.
    ui->HideLayer(ui->GetLayerByName("ExhibitionDescDig"));
}

// Widgets are handed the camera when they are made, so the dialog has to be shown before
// CreateItem is called.
void ExhibitionHeaderDlg::Init() { uiCamera = engine::Ref<engine::Camera>(engine::Camera::FindByName("UICamera")); }

}  // namespace game
