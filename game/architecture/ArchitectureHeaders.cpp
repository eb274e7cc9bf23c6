/*
 * Runs the small panels attached to an architecture: build and upgrade progress, completion,
 * production, cost tip, build confirmation, selection and collecting. Init hands a panel its
 * architecture and looks up its parts by child path; it must run before the panel is used. Taps
 * then go from the button to the panel, which hides itself where needed, moves the tutorial on,
 * and passes the work to the architecture, an event or a dialog. The panels hold no game state of
 * their own: counts and levels are read from the architecture's saved entry and stocks from
 * UserCtrl.
 */
#include "game/architecture/ArchitectureGuide.h"
#include "game/architecture/ArchitectureHeaders.h"

#include <functional>
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/architecture/ArchitectureData.h"
#include "game/architecture/ArchitectureUpLevelDlg.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/core/EventManager.h"
#include "game/core/ResEnum.h"
#include "game/core/SoundManager.h"
#include "game/core/UserCtrl.h"
#include "game/guide/GuideManager.h"
#include "game/ui/CameraManager.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(BaseHeader);
ENGINE_REGISTER_CLASS(WorkHeader);
ENGINE_REGISTER_CLASS(CompleteHeader);
ENGINE_REGISTER_CLASS(ProductHeader);
ENGINE_REGISTER_CLASS(OriginTipHeader);
ENGINE_REGISTER_CLASS(MakeWorkHeader);
ENGINE_REGISTER_CLASS(BuildHeader);
ENGINE_REGISTER_CLASS(SelectHeader);
ENGINE_REGISTER_CLASS(CollectHeader);

namespace {

// An empty path means the root itself. A missing child and a child without the component both give
// a null reference, so renaming a child in the prefab silently turns that part off; users of the
// result must test it.
template <class T>
engine::Ref<T> PartAt(engine::Transform* root, const std::string& path) {
    engine::Transform* t = path.empty() ? root : root->Find(path);
    return engine::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}

// Switches the whole game object of the part, not just the component; a missing part is ignored.
void Show(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

// Wires a button to an action on tap; none without the button.
engine::Ref<engine::Button> Wire(engine::Transform* root, const std::string& path, std::function<void()> action) {
    // The reference comes back null when the button is missing, and the action is then dropped.
    auto button = PartAt<engine::Button>(root, path);
    if (engine::Button* b = button.get()) b->onClick().AddListener(std::move(action));
    return button;
}

void BackFromCloseLook() {
    // Skipped when there is no camera manager, so the build buttons also work without one.
    if (CameraManager::HasInstance()) CameraManager::Instance()->BackFromCloseLook(nullptr, true);
}



// The tip rises 60 units over 1 s and fades out over 0.8 s after 1.2 s.
void FlyTip(engine::GameObject* tip, const glm::vec3& home, engine::Behaviour* owner) {
    if (!tip) return;
    engine::Transform* t = tip->transform();
    // A second tap may come while the tip is still rising. The old move has to end before the
    // position is reset, or it would go on pulling the tip along.
    engine::Tweens::Kill(t);
    t->SetLocalPosition(home);
    auto* group = tip->GetComponent<engine::CanvasGroup>();
    if (group) group->SetAlpha(1);
    tip->SetActive(true);
    // The target is counted from the stored home, not from the present position, so repeated tips
    // do not climb higher each time.
    engine::DOLocalMoveY(t, home.y + 60, 1).SetOwner(owner);
    if (group) {
        engine::Ref<engine::GameObject> ref(tip);
        // The fade ends 2 s after the start (1.2 + 0.8), and the tip may be destroyed by then. The
        // callback therefore holds a reference and tests it instead of keeping the bare pointer.
        engine::DOFade(group, 0, 0.8f).SetDelay(1.2f).SetOwner(owner).OnComplete([ref] {
            if (engine::GameObject* go = ref.get()) go->SetActive(false);
        });
    }
}

}  // namespace

// ---- work header ----

void WorkHeader::Init(BaseArchitecture* owner) {
    architecture = engine::Ref<BaseArchitecture>(owner);
    engine::Transform* root = transform();
    quickBtn = PartAt<engine::Button>(root, "Bg");
    fillImg = PartAt<engine::Image>(root, "Bg/ProgressValue");
    showText = PartAt<engine::Text>(root, "Bg/Text");
    upLevelStageImg = PartAt<engine::Image>(root, "Bg/UpLevelStageImg");
    buildStageImg = PartAt<engine::Image>(root, "Bg/BuildStageImg");
    // Each call of Init adds a listener, so run it once per header; after a second call one tap
    // would act twice.
    if (engine::Button* b = quickBtn.get()) b->onClick().AddListener([this] { OnQuickBtn(); });
}

// Takes val as the finished share from 0 to 1 and sed as the seconds to display. At 1 the header
// hides itself, and a later smaller value does not bring it back: the caller must activate it.
void WorkHeader::UpdateFillImg(float val, float sed, int32_t level) {
    if (val >= 1) {
        HideSelf();
        return;
    }
    // Level 0 or below means a first build and anything higher an upgrade, so exactly one of the
    // two stage pictures is on.
    Show(upLevelStageImg.get(), level > 0);
    Show(buildStageImg.get(), level <= 0);
    if (engine::Image* fill = fillImg.get()) fill->SetFillAmount(val);
    // The cast cuts off the fraction: 59.9 is shown as 59 seconds.
    if (engine::Text* text = showText.get()) text->SetText(UITool::ConvertSecondsChinese(static_cast<int32_t>(sed)));
}

void WorkHeader::HideSelf() {
    gameObject()->SetActive(false);
    // Emptied so that the next build does not open with the old bar.
    if (engine::Image* fill = fillImg.get()) fill->SetFillAmount(0);
}

void WorkHeader::OnQuickBtn() {
    // One tap closes at most one of these steps: the second is tried only when the first gate
    // refuses.
    if (!GuideStepOver(GuideMainStep::BuildSteel, 5, true)) GuideStepOver(GuideMainStep::BuildProductionUnits, 5, false);
    SoundManager::Instance()->Play("Button");
    if (BaseArchitecture* a = architecture.get()) a->OnByClick();
}

// ---- completion button ----

void CompleteHeader::Init(BaseArchitecture* owner) {
    architecture = engine::Ref<BaseArchitecture>(owner);
    GuideStepStart(GuideMainStep::MaterialCollection, 3, false);
    GuideStepStart(GuideMainStep::MaterialCollection, 11, false);
}

void CompleteHeader::Start() {
    // The empty path picks the button on the header's own object, as this header is itself the
    // button.
    btn = PartAt<engine::Button>(transform(), "");
    if (engine::Button* b = btn.get()) b->onClick().AddListener([this] { OnCompleteBtn(); });
}

void CompleteHeader::OnCompleteBtn() {
    SoundManager::Instance()->Play("Button");
    // The architecture finishes its work before the header goes and before the tutorial steps
    // close, so those steps see the completed state.
    if (BaseArchitecture* a = architecture.get()) a->OnCompleteBtn();
    RemoveSelf();
    // The same button ends steps in several tutorials. Each gate decides for itself, so all are
    // tried, unlike in OnQuickBtn. These calls touch no member, as the header has already been
    // handed to Destroy.
    GuideStepOver(GuideMainStep::BuildCounter, 2, false);
    GuideStepOver(GuideMainStep::BuildSteel, 7, true);
    GuideStepOver(GuideMainStep::LevelUpTechnology, 6, true);
    GuideStepOver(GuideMainStep::BuildProductionUnits, 7, true);
    GuideStepOver(GuideMainStep::LevelUpCounter, 3, true);
    GuideStepOver(GuideMainStep::MaterialCollection, 3, false);
    GuideStepOver(GuideMainStep::MaterialCollection, 11, false);
}

void CompleteHeader::RemoveSelf() {
    // Gone at once, so that a second tap in the same frame finds nothing.
    gameObject()->SetActive(false);
    engine::Object::Destroy(gameObject());
}

// ---- production header ----

void ProductHeader::Init(BaseArchitecture* owner) {
    architecture = engine::Ref<BaseArchitecture>(owner);
    engine::Transform* root = transform();
    fillImg = PartAt<engine::Image>(root, "Work/FillImg");
    resImg = PartAt<engine::Image>(root, "Work/ResImg");
    countText = PartAt<engine::Text>(root, "Work/Text");
    engine::Transform* dot = root->Find("Work/RedDot");
    redDot = engine::Ref<engine::GameObject>(dot ? dot->gameObject() : nullptr);
    collectBtn = PartAt<engine::Button>(root, "Work");
    engine::Transform* tip = root->Find("OriginTip");
    originTip = engine::Ref<engine::GameObject>(tip ? tip->gameObject() : nullptr);
    if (tip) {
        originImg = PartAt<engine::Image>(tip, "Image");
        originText = PartAt<engine::Text>(tip, "Text");
        originTipPos = tip->localPosition();
    }
    // Needs both architecture and resImg, so it comes after the lookups above.
    CutResImg();
    if (engine::Text* text = countText.get()) text->SetText(std::to_string(owner ? owner->GetProductCount() : 0));
    if (engine::Button* b = collectBtn.get()) b->onClick().AddListener([this] { OnCollect(); });
}

void ProductHeader::CutResImg() {
    BaseArchitecture* a = architecture.get();
    if (engine::Image* img = resImg.get(); img && a)
        img->SetSprite(UserCtrl::Instance()->GetResSpritePath(static_cast<ResEnum>(a->GetProductType())));
}

// Compares what waits in the machine plus the stock with the storage limit. With a stock of 90 and
// a limit of 100, 5 waiting shows "5" and the real progress; 10 waiting reaches 100 and shows
// "MAX", a full bar and the red dot.
void ProductHeader::UpdateFillImg(float val) {
    BaseArchitecture* a = architecture.get();
    if (!a || !a->architectureInfo) return;
    const int32_t n = a->architectureInfo->machineProgressCount;
    const auto type = static_cast<ResEnum>(a->GetProductType());
    const int32_t stock = UserCtrl::Instance()->GetResNum(type);
    const int32_t cap = UserCtrl::Instance()->GetResNumAccommodate(type);
    engine::Text* text = countText.get();
    // The text is only ever switched on here; at a count of 0 below the limit it keeps the state
    // it had.
    if (n > 0) Show(text, true);
    if (n + stock < cap) {
        if (text) text->SetText(std::to_string(n));
        if (engine::GameObject* dot = redDot.get()) dot->SetActive(false);
        if (engine::Image* fill = fillImg.get()) fill->SetFillAmount(val);
    } else {
        if (text) text->SetText("MAX");
        if (engine::Image* fill = fillImg.get()) fill->SetFillAmount(1);
        if (engine::GameObject* dot = redDot.get()) dot->SetActive(true);
        Show(text, true);
    }
}

void ProductHeader::OnCollect() {
    // Closed before any check, so the tap counts for the tutorial even when there is nothing to
    // collect.
    GuideStepOver(GuideMainStep::BuildSteel, 8, true);
    BaseArchitecture* a = architecture.get();
    if (!a || !a->architectureInfo) return;
    const auto type = static_cast<ResEnum>(a->GetProductType());
    const int32_t n = a->architectureInfo->machineProgressCount;
    // The notice does not end the tap. With 8 waiting, a stock of 95 and a limit of 100, it
    // appears and the collection below still runs.
    if (n + UserCtrl::Instance()->GetResNum(type) >= UserCtrl::Instance()->GetResNumAccommodate(type))
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("资源已满"));
    // Nothing to hand over, so there is no sound; writing 0 back also clears a negative count.
    if (n <= 0) {
        a->architectureInfo->machineProgressCount = 0;
        return;
    }
    a->OnCollectBtn();
    SoundManager::Instance()->Play("PickCoins");
}

// Only hides the header and empties its bar; the object stays for reuse, unlike the completion
// button, which is destroyed.
void ProductHeader::RemoveSelf() {
    gameObject()->SetActive(false);
    if (engine::Image* fill = fillImg.get()) fill->SetFillAmount(0);
}

void ProductHeader::OnDisable() {
    if (engine::GameObject* tip = originTip.get()) engine::Tweens::Kill(tip->transform());
}

// ---- cost tip ----

void OriginTipHeader::Init(BaseArchitecture* owner) {
    architecture = engine::Ref<BaseArchitecture>(owner);
    originTip = engine::Ref<engine::GameObject>(gameObject());
    originImg = PartAt<engine::Image>(transform(), "Image");
    originText = PartAt<engine::Text>(transform(), "Text");
    // Taken once while the tip is at rest; FlyTip returns to this place at each start.
    originTipPos = transform()->localPosition();
}

void OriginTipHeader::TipMove() {
    BaseArchitecture* a = architecture.get();
    if (!a || !a->architectureInfo) return;
    // At level 0 the price comes from the architecture's config data, at any other level from
    // GetExpendRes. Without config data the list is empty and no tip flies.
    std::vector<GoodsInfo> cost = a->architectureInfo->level != 0
                                      ? a->GetExpendRes()
                                      : (a->architectureData ? a->architectureData->expendGoods : std::vector<GoodsInfo>{});
    if (cost.empty()) return;
    // Only the first cost entry is shown, even when there are more; a count of 200 gives "-200".
    if (engine::Text* text = originText.get()) text->SetText("-" + std::to_string(cost[0].count));
    if (engine::Image* img = originImg.get())
        img->SetSprite(UserCtrl::Instance()->GetResSpritePath(static_cast<ResEnum>(cost[0].type)));
    FlyTip(originTip.get(), originTipPos, this);
}

// ---- build confirmation, selection, plain collect ----

void BuildHeader::Init(BaseArchitecture* owner) {
    architecture = engine::Ref<BaseArchitecture>(owner);
    affirmBtn = Wire(transform(), "AffirmBtn", [this] { OnAffirmBtn(); });
    cancelBtn = Wire(transform(), "CancelBtn", [this] { OnCancelBtn(); });
}

void BuildHeader::OnAffirmBtn() {
    // The camera goes back and the panel closes before the check, so a refused build leaves the
    // close view too.
    BackFromCloseLook();
    gameObject()->SetActive(false);
    // Only one build or upgrade may run at a time, and one that waits for its completion tap still
    // counts.
    if (ArchitectureData::Instance()->IsBuilding()) {
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("有建筑正在建造中"));
        return;
    }
    if (BaseArchitecture* a = architecture.get()) EventManager::Instance()->TriggerEvent("EventBuildStart", a->architectureData);
}

void BuildHeader::OnCancelBtn() {
    gameObject()->SetActive(false);
    BackFromCloseLook();
}

void SelectHeader::Init(BaseArchitecture* owner) {
    architecture = engine::Ref<BaseArchitecture>(owner);
    // Details and product share this action: here they only close the panel.
    auto hide = [this] { gameObject()->SetActive(false); };
    detailsBtn = Wire(transform(), "DetailsBtn", hide);
    upLevelBtn = Wire(transform(), "UpLevelBtn", [this] { OnUpLevelBtn(); });
    productBtn = Wire(transform(), "ProductBtn", hide);
}

void SelectHeader::OnUpLevelBtn() {
    // The dialog gets the reference itself, untested, so it has to cope with an architecture that
    // is gone.
    UIManager::Instance()->ShowLayer<ArchitectureUpLevelDlg>(architecture);
    gameObject()->SetActive(false);
}

void CollectHeader::Init(BaseArchitecture* owner) {
    architecture = engine::Ref<BaseArchitecture>(owner);
    countText = PartAt<engine::Text>(transform(), "Text");
    button = Wire(transform(), "Button", [this] { OnCollect(); });
}

void CollectHeader::OnCollect() {
    // Hidden before the architecture is called, so if OnCollectBtn shows this header again, that
    // is not undone here.
    gameObject()->SetActive(false);
    if (BaseArchitecture* a = architecture.get()) a->OnCollectBtn();
}

}  // namespace game
