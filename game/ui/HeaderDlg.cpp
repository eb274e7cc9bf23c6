/*
 * Shows small headers that float over anchors in the scene or the UI: click buttons, and
 * role-state headers with a countdown and a fill bar. HeaderDlg takes a header from the pool by
 * its state name or makes one from a template, gives it a component, an anchor and the UI camera,
 * and the header then places itself in LateUpdate. Positions pass through HeaderAnchorCache, which
 * projects again only when something the point depends on has changed. Object names double as pool
 * keys, so a header must carry its state's name when it is returned.
 */
#include "game/ui/HeaderDlg.h"

#include <algorithm>
#include <exception>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/EventManager.h"
#include "game/core/MonoUtility.h"
#include "game/core/PoolManager.h"
#include "game/core/SoundManager.h"
#include "game/core/Tool.h"
#include "game/guide/GuideManager.h"
#include "game/ui/CameraManager.h"
#include "game/ui/UIGlobal.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(HeaderDlg);
// A header's animation may end it ("RecycleSelf" as an animation event).
ENGINE_REGISTER(BaseHeaderBtn) { r.Method("RecycleSelf", &BaseHeaderBtn::RecycleSelf); }
ENGINE_REGISTER_CLASS(CompleteBtn);
ENGINE_REGISTER_CLASS(BeyondBtn);
ENGINE_REGISTER_CLASS(LevelUpBtn);
ENGINE_REGISTER_CLASS(StateProgress);
ENGINE_REGISTER_CLASS(HeaderLookCamera);

namespace {

// Indexed by the value of HeaderState, so an entry's place must match its enumerator: value 7
// gives "Idle". The strings also serve as pool keys, object names and template file names, so
// renaming one affects all of these.
const char* const kStateNames[] = {
    "None",     "Free",        "BuildRun",        "BuildWork",   "Dizziness", "Happy",
    "Help",     "Idle",        "Maintain",        "Sad",         "Sleep",     "Worry",
    "CompleteBtn", "LevelUp",  "LevelUpComplete", "CollectCrop", "CountDown", "CollectRun",
    "CollectMachineMetal", "RepairBtn", "BeyondBtn", "CustomerBubble", "UnlockBtn", "SpecialCustomerBubble",
    "ResCustomerBubble"};

engine::Text* TextAt(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
}

// Puts `self` `lift` units over its anchor's point in its parent; nothing
// while the anchor or the parent is gone.
void PlaceOver(HeaderAnchorCache& cache, engine::Transform* self, engine::Transform* anchor, engine::Camera* uiCamera,
               float lift) {
    engine::Transform* parent = self->parent();
    if (!anchor || !parent) return;
    glm::vec2 p = cache.Point(anchor, parent, uiCamera, false);
    self->SetLocalPosition({p.x, p.y + lift, 0});
}

}  // namespace

const char* HeaderStateName(HeaderState state) {
    auto i = static_cast<int32_t>(state);
    return i >= 0 && i < static_cast<int32_t>(std::size(kStateNames)) ? kStateNames[i] : "None";
}

std::optional<HeaderState> ParseHeaderState(const std::string& name) {
    // The match is exact and case-sensitive; an object name with anything added to it gives none.
    for (size_t i = 0; i < std::size(kStateNames); ++i)
        if (name == kStateNames[i]) return static_cast<HeaderState>(i);
    return std::nullopt;
}

glm::vec2 HeaderAnchorPoint(engine::Transform* anchor, engine::Transform* parent, engine::Camera* uiCamera,
                            bool uiAnchorInParentSpace) {
    // An anchor that is itself a UI rectangle can be converted straight into the parent's space.
    // Otherwise its world position is projected through the cameras. Neither pointer is tested
    // here, so callers check both first.
    if (uiAnchorInParentSpace && dynamic_cast<engine::RectTransform*>(anchor))
        return glm::vec2(parent->InverseTransformPoint(anchor->position()));
    return UITool::WorldPosToUIPos(anchor->position(), dynamic_cast<engine::RectTransform*>(parent), uiCamera);
}

HeaderAnchorCache::Key HeaderAnchorCache::KeyNow(engine::Transform* anchor, engine::Transform* parent,
                                                 engine::Camera* uiCamera) {
    // What the point is made from: the anchor's and the parent's world
    // matrices (their versions cover their parents), the main camera's view,
    // and the UI camera's view where the parent's canvas uses it.
    Key key;
    key.anchor = anchor->GetInstanceID();
    key.anchorVersion = anchor->version();
    key.parent = parent->GetInstanceID();
    key.parentVersion = parent->version();
    if (engine::Camera* main = engine::Camera::main()) {
        key.mainCamera = main->GetInstanceID();
        key.mainView = main->ViewVersion();
    }
    // A parent is a rectangle or not for its life: asked again for another one only.
    if (mParentRectOf != key.parent) {
        // This cast is also the rectangle that PointMoved passes on. It is keyed by instance ID,
        // so a new parent is never mistaken for an earlier one.
        mParentRect = dynamic_cast<engine::RectTransform*>(parent);
        mParentRectOf = key.parent;
    }
    if (engine::Camera* canvasCamera = mParentRect ? UITool::CanvasCamera(mParentRect, uiCamera) : nullptr) {
        // Tells a canvas that uses a camera from one that does not; without one, the UI camera's
        // movement leaves the key unchanged.
        key.canvasCamera = true;
        key.uiCamera = canvasCamera->GetInstanceID();
        key.uiView = canvasCamera->ViewVersion();
    }
    return key;
}

glm::vec2 HeaderAnchorCache::Point(engine::Transform* anchor, engine::Transform* parent, engine::Camera* uiCamera,
                                   bool uiAnchorInParentSpace) {
    Key key = KeyNow(anchor, parent, uiCamera);
    key.uiAnchorInParentSpace = uiAnchorInParentSpace;
    // While the anchor, parent and cameras stand still, a frame costs one key comparison and no
    // projection. There is a single slot, shared with PointMoved, so alternating between the two
    // on one cache computes the point each time.
    if (mValid && key == mKey) return mPoint;
    mPoint = HeaderAnchorPoint(anchor, parent, uiCamera, uiAnchorInParentSpace);
    mKey = key;
    mValid = true;
    return mPoint;
}

glm::vec2 HeaderAnchorCache::PointMoved(engine::Transform* anchor, const glm::vec3& worldOffset,
                                        engine::Transform* parent, engine::Camera* uiCamera) {
    // KeyNow must run first: besides the key it refreshes mParentRect, which is used for the
    // projection below.
    Key key = KeyNow(anchor, parent, uiCamera);
    // Keeps this result apart from one stored by Point, even when the offset is zero.
    key.moved = true;
    key.offset = worldOffset;
    if (mValid && key == mKey) return mPoint;
    mPoint = UITool::WorldPosToUIPos(anchor->position() + worldOffset, mParentRect, uiCamera);
    mKey = key;
    mValid = true;
    return mPoint;
}

// ---- click headers ----

float BaseHeaderBtn::ZoomScale(float rate) {
    // A falling curve: rate 0 gives 1.6, rate 0.5 about 0.81 and rate 1 about 0.6. The parabola
    // dips slightly below 0.6 near rate 0.93, where the clamp holds it.
    return engine::Mathf::Clamp(1.1586453f * rate * rate - 2.1586454f * rate + 1.6f, 0.6f, 1.6f);
}

void BaseHeaderBtn::Init() {
    tipText = engine::Ref<engine::Text>(TextAt(transform(), "Text"));
    // One subscription per header however often the pool hands it out.
    if (!mZoomBound) {
        mZoomBound = true;
        EventManager::Instance()->AddEvent("EventZoomChange", this, &BaseHeaderBtn::OnEventZoomChange,
                                           EventOrderEnum::First);
    }
}

void BaseHeaderBtn::OnDestroy() {
    engine::DOKill(transform());
    // The event manager may already be gone during teardown, so it is asked for only while it
    // exists.
    if (mZoomBound && EventManager::HasInstance())
        EventManager::Instance()->DelEvent("EventZoomChange", this, &BaseHeaderBtn::OnEventZoomChange);
}

void BaseHeaderBtn::OnEnable() {
    // A header takes the current zoom whenever it is enabled, instead of waiting for the next zoom
    // event. With no camera manager, rate 1 gives the smallest scale, 0.6.
    OnEventZoomChange(CameraManager::HasInstance() ? CameraManager::Instance()->GetFovRate() : 1.0f);
}

void BaseHeaderBtn::LateUpdate() { Place(); }

void BaseHeaderBtn::Place() { PlaceOver(mAnchor, transform(), partPos.get(), uiCamera.get(), 30); }

void BaseHeaderBtn::ClickBtInit(HeaderState tempState) {
    state = tempState;
    if (engine::Text* text = tipText.get()) text->gameObject()->SetActive(false);
    // Undoes the dimming that BaseClick left on a reused header.
    if (state == HeaderState::CollectCrop) ChangeAlpha(1);
    if (auto* button = gameObject()->GetComponentInChildren<engine::Button>(true)) {
        // A reused header may still carry the listener of its last use; without the removal, one
        // press would call Click twice.
        button->onClick().RemoveAllListeners();
        button->onClick().AddListener(this, [this] { Click(); });
    }
    // Placed before it is activated, so it does not show for a frame at its last position.
    Place();
    gameObject()->SetActive(true);
}

void BaseHeaderBtn::BaseClick() {
    // The tutorial's level-up step keeps every press but its own.
    if (GuideManager::Instance()->CheckTriggerOver(GuideMainStep::LevelUpCounter, 1, false)) return;
    SoundManager::Instance()->Play("Button");
    if (clickHandel) clickHandel();
    // A crop header takes one press: its listener goes and it is dimmed to half until ClickBtInit
    // binds and brightens it again.
    if (state == HeaderState::CollectCrop) {
        if (auto* button = gameObject()->GetComponentInChildren<engine::Button>(true))
            button->onClick().RemoveAllListeners();
        ChangeAlpha(0.5f);
    }
}

void BaseHeaderBtn::Click() { BaseClick(); }

void BaseHeaderBtn::RecycleSelf() {
    // Headers with "UnlockBtn" in their name are destroyed. The others go back to the pool under
    // their object name, which SelectClickProgress set to the key that TakeHeader asks for.
    if (gameObject()->name().find("UnlockBtn") != std::string::npos) {
        engine::Object::Destroy(gameObject());
        return;
    }
    PoolManager::Instance()->PushItem(gameObject()->name(), gameObject(), 0);
}

void BaseHeaderBtn::SetText(const std::string& value) {
    if (engine::Text* text = tipText.get()) {
        // ClickBtInit hides the label, so a text has to be set after it to be seen.
        text->gameObject()->SetActive(true);
        text->SetText(value);
    }
}

void BaseHeaderBtn::ChangeAlpha(float alphaValue) {
    // Only the hand icon and the label change; the background keeps its alpha, and a missing child
    // is skipped.
    engine::Transform* hand = transform()->Find("Bg/HandImg");
    engine::Transform* text = transform()->Find("Text");
    for (engine::Transform* t : {hand, text}) {
        if (!t) continue;
        if (auto* g = t->gameObject()->GetComponent<engine::Graphic>()) {
            engine::Color c = g->color();
            c.a = alphaValue;
            g->SetColor(c);
        }
    }
}

void BaseHeaderBtn::OnEventZoomChange(float value) {
    const float s = ZoomScale(value);
    transform()->SetLocalScale({s, s, s});
}

void BeyondBtn::ClickBtInit(HeaderState tempState) {
    BaseHeaderBtn::ClickBtInit(tempState);
    StartCoroutine(HideLater());
    Place();
}

engine::Routine BeyondBtn::HideLater() {
    co_yield engine::WaitForSeconds(2);
    // If the header was already hidden during the two seconds, it is not recycled a second time.
    if (gameObject()->activeSelf()) {
        gameObject()->SetActive(false);
        RecycleSelf();
    }
}

void BeyondBtn::Click() { BaseClick(); }

void BeyondBtn::Place() {
    engine::Transform* anchor = partPos.get();
    engine::Transform* parent = transform()->parent();
    if (!anchor || !parent) return;
    glm::vec2 p = mAnchor.Point(anchor, parent, uiCamera.get(), true);
    // A UI anchor is converted within the parent's space and gets a lift of 50; a world anchor is
    // projected and gets 100.
    const float lift = dynamic_cast<engine::RectTransform*>(anchor) ? 50.0f : 100.0f;
    transform()->SetLocalPosition({p.x, p.y + lift, 0});
}

void LevelUpBtn::Init() {
    BaseHeaderBtn::Init();
    richText = engine::Ref<engine::Text>(TextAt(transform(), "Image/Text"));
}

void LevelUpBtn::Click() {
    // BaseClick is not used here, because its tutorial check would drop this very press during the
    // level-up step.
    SoundManager::Instance()->Play("Button");
    if (clickHandel) clickHandel();
}

void LevelUpBtn::SetMetalValue(int32_t value) {
    // Needs Init to have found "Image/Text"; until then the value is dropped without a message.
    if (engine::Text* t = richText.get())
        t->SetText("-" + UITool::ConvertNumToStr(value) + "<sprite=\"goods\" name=\"jingshi\">");
}

void LevelUpBtn::SetDiamondValue(int32_t value) { SetMetalValue(value); }

void LevelUpBtn::Place() { PlaceOver(mAnchor, transform(), partPos.get(), uiCamera.get(), 0); }

// ---- role-state headers ----

void StateProgress::Awake() { FindNumText(); }

void StateProgress::FindNumText() { numText = engine::Ref<engine::Text>(TextAt(transform(), "NumText")); }

void StateProgress::Place() { PlaceOver(mAnchor, transform(), roleHeaderPos.get(), uiCamera.get(), 30); }

void StateProgress::LateUpdate() {
    // Comes before the early return, so a header without a countdown or label still follows its
    // anchor.
    Place();
    engine::Text* text = numText.get();
    // A total of zero means no countdown, and such a header stays until something else returns it.
    if (totalTime <= 0 || !text) return;
    timer += engine::Time::deltaTime();
    // One second a frame at most: a long frame is caught up in the next ones.
    if (timer >= 1) {
        totalTime -= 1;
        timer -= 1;
        text->SetText(std::to_string(totalTime));
    }
    // Reached only in the frame where the count runs out. The state is read back from the object's
    // name, and isRecycle prevents a push when the fill was already completed by an earlier one.
    if (totalTime <= 0 && !isRecycle) {
        auto state = ParseHeaderState(gameObject()->name());
        if (HeaderDlg* dlg = UIManager::Instance()->GetLayer<HeaderDlg>())
            dlg->PushRoleStateHeader(state.value_or(HeaderState::None), gameObject());
    }
}

void StateProgress::OnDestroy() {
    // The tween's OnKill callback writes to this object, so the tween has to end before the object
    // does.
    if (fillTween.IsPlaying()) fillTween.Kill();
}

void StateProgress::OnPointerClick(engine::PointerEventData&) {
    if (UIGlobal::isPhotograph) return;
    if (callBack) callBack();
}

void StateProgress::ReSetPos(float tempTime) {
    // Cleared for each new use; left set, CompleteFillTween would return at once and the finished
    // countdown would never go back to the pool.
    isRecycle = false;
    Place();
    gameObject()->SetActive(true);
    if (tempTime > 0) BuildTimeAni(tempTime);
    if (engine::Text* text = numText.get()) {
        // The label counts whole seconds while the bar uses the exact time: 4.6 starts the label
        // at 5.
        totalTime = engine::Mathf::RoundToInt(tempTime);
        timer = 0;
        text->SetText(std::to_string(totalTime));
    }
}

void StateProgress::BuildTimeAni(float tempTime) {
    engine::Transform* fill = Tool::FindChild(transform(), "FillImg");
    auto* image = fill ? fill->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (!image) return;
    // The old tween is killed before the new one is stored, because its OnKill clears fillTween
    // and would otherwise wipe the new handle.
    engine::DOKill(image);
    image->SetFillAmount(0);
    fillTween = engine::DOFillAmount(image, 1, tempTime).SetEase(engine::Ease::Linear).SetOwner(this).OnKill([this] {
        fillTween = {};
    });
}

void StateProgress::CompleteFillTween() {
    // A second call does nothing until ReSetPos starts another use.
    if (isRecycle) return;
    if (fillTween) fillTween.Complete();
    isRecycle = true;
}

void StateProgress::KillAni() {
    if (engine::Transform* fill = Tool::FindChild(transform(), "FillImg")) {
        if (auto* image = fill->gameObject()->GetComponent<engine::Image>()) {
            engine::DOKill(image);
            image->SetFillAmount(0);
        }
    }
    // This ends the header for good; PushRoleStateHeader is the way that keeps it for reuse.
    engine::Object::Destroy(gameObject());
}

bool TurnStamp::Unchanged(engine::Transform* self, engine::Transform* to) const {
    // The header's own version is compared too, so it is turned back if something else moved or
    // rotated it while the camera stood still.
    return mTo == to->GetInstanceID() && mToVersion == to->version() && mSelfVersion == self->version();
}

void TurnStamp::Take(engine::Transform* self, engine::Transform* to) {
    mTo = to->GetInstanceID();
    mToVersion = to->version();
    mSelfVersion = self->version();
}

void HeaderLookCamera::Update() {
    if (!isInit) return;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::Transform* self = transform();
    engine::Transform* at = cam->transform();
    if (mTurned.Unchanged(self, at)) return;
    // The camera's rotation is copied, not aimed at, so headers lie parallel to the view plane
    // wherever they are on the screen.
    self->SetRotation(at->rotation());
    // Taken after the turn, so the stamp holds the version the turn itself produced; taken before,
    // the next frame would see a change and turn again.
    mTurned.Take(self, at);
}

void HeaderLookCamera::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("isInit", isInit);
}

// ---- the layer ----

void HeaderDlg::InitProperty() {
    // Optional: without this child, level-up headers stay directly under the layer.
    if (engine::Transform* t = transform()->Find("LevelUp")) levelUp = engine::Ref<engine::Transform>(t);
}

void HeaderDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    isShow = true;
    uiCamera = engine::Ref<engine::Camera>(engine::Camera::FindByName("UICamera"));
}

BaseHeaderBtn* HeaderDlg::ShowClickStateHeader(HeaderState state, engine::Transform* partPos, Action handle) {
    // OnShow finds the UI camera that is handed to new headers, so the layer is shown first.
    if (!isShow) UIManager::Instance()->ShowLayer<HeaderDlg>();
    return CreateCompleteBtn(state, partPos, std::move(handle));
}

engine::GameObject* HeaderDlg::TakeHeader(HeaderState state) {
    const std::string name = HeaderStateName(state);
    return PoolManager::Instance()->GetItem(
        name,
        [this, name]() -> engine::GameObject* {
            // The pool key is also the file name of the template, so a new kind of header needs a
            // prefab named exactly like its state.
            const std::string path = TemplateFolder + name;
            auto asset = engine::Resources::Load<engine::PrefabAsset>(path);
            if (!asset || !asset->prefab) {
                engine::Log::Error("HeaderDlg: the header template \"" + path + "\" cannot be loaded");
                return nullptr;
            }
            engine::GameObject* made = engine::Instantiate(*asset->prefab, transform());
            // Out of sight until it is placed.
            if (made) made->transform()->SetPosition({10000, 0, 0});
            return made;
        },
        false);
}

engine::GameObject* HeaderDlg::SelectClickProgress(HeaderState state) {
    engine::GameObject* go = TakeHeader(state);
    // RecycleSelf and ClearHeader go by this name, so it must equal the pool key.
    if (go) go->SetName(HeaderStateName(state));
    return go;
}

engine::GameObject* HeaderDlg::SelectRoleStateHeader(HeaderState state) { return TakeHeader(state); }

BaseHeaderBtn* HeaderDlg::CreateCompleteBtn(HeaderState state, engine::Transform* partPos, Action handle) {
    engine::GameObject* go = SelectClickProgress(state);
    // The template could not be loaded; callers must be ready for null.
    if (!go) return nullptr;
    go->transform()->SetParent(transform(), false);
    BaseHeaderBtn* btn = nullptr;
    if (state == HeaderState::BeyondBtn) {
        btn = go->GetComponent<BeyondBtn>();
        if (!btn) btn = go->AddComponent<BeyondBtn>();
    } else if (state == HeaderState::LevelUp) {
        // A reused header already has its component, so one is added only when the lookup finds
        // none.
        btn = go->GetComponent<LevelUpBtn>();
        if (!btn) btn = go->AddComponent<LevelUpBtn>();
        if (levelUp) go->transform()->SetParent(levelUp.get(), false);
    } else {
        btn = go->GetComponent<CompleteBtn>();
        if (!btn) btn = go->AddComponent<CompleteBtn>();
    }
    // The anchor and camera are set before ClickBtInit, which places the header with them.
    btn->partPos = engine::Ref<engine::Transform>(partPos);
    btn->uiCamera = uiCamera;
    btn->clickHandel = std::move(handle);
    btn->ClickBtInit(state);
    btn->Init();
    return btn;
}

engine::GameObject* HeaderDlg::ShowRoleStateHeader(HeaderState state, engine::Transform* roleHeaderPos,
                                                   float tempTime, Action callBack) {
    if (!isShow) UIManager::Instance()->ShowLayer<HeaderDlg>();
    engine::GameObject* go = SelectRoleStateHeader(state);
    if (!go) return nullptr;
    engine::Ref<engine::GameObject> obj(go);
    engine::Ref<HeaderDlg> self(this);
    engine::Ref<engine::Transform> anchor(roleHeaderPos);
    // The setup runs through a wait and may come after this method has returned, so callers should
    // not count on a StateProgress being there yet. Refs are captured because the layer, header or
    // anchor may be destroyed by then.
    MonoUtility::WaitUtil(
        this, [obj] { return obj.get() != nullptr; },
        Action([obj, self, anchor, state, tempTime, callBack] {
            if (HeaderDlg* dlg = self.get()) dlg->SetUpRoleStateHeader(obj.get(), state, anchor.get(), tempTime, callBack);
        }));
    return go;
}

void HeaderDlg::SetUpRoleStateHeader(engine::GameObject* go, HeaderState state, engine::Transform* roleHeaderPos,
                                     float tempTime, Action callBack) {
    if (!go) return;
    try {
        go->transform()->SetParent(transform(), false);
        auto* progress = go->GetComponent<StateProgress>();
        if (!progress) {
            progress = go->AddComponent<StateProgress>();
            progress->uiCamera = uiCamera;
        }
        // LateUpdate and ClearHeader turn this name back into the state, and with it the pool key,
        // when the header is returned.
        go->SetName(HeaderStateName(state));
        // Set before ReSetPos, which places the header over this anchor.
        progress->roleHeaderPos = engine::Ref<engine::Transform>(roleHeaderPos);
        progress->ReSetPos(tempTime);
        progress->callBack = std::move(callBack);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("HeaderDlg: a role-state header could not be set up: ") + e.what());
        // A header that is only half set up is hidden, so it does not hang over the scene.
        go->SetActive(false);
    }
}

void HeaderDlg::PushRoleStateHeader(HeaderState state, engine::GameObject* go) {
    if (!go) return;
    // Finishes the bar and sets isRecycle before pooling. The state passed in must be the one the
    // header was taken under, or it would land among headers of another kind.
    if (auto* progress = go->GetComponent<StateProgress>()) progress->CompleteFillTween();
    PoolManager::Instance()->PushItem(HeaderStateName(state), go, 0);
}

void HeaderDlg::ClearHeader(engine::Transform* child) {
    engine::GameObject* go = child->gameObject();
    // Finds the derived buttons as well, so the click headers all leave through RecycleSelf.
    if (auto* btn = go->GetComponent<BaseHeaderBtn>()) {
        btn->RecycleSelf();
    } else if (go->GetComponent<StateProgress>()) {
        // Back to its pool too, so the next show of its kind reuses it.
        PushRoleStateHeader(ParseHeaderState(go->name()).value_or(HeaderState::None), go);
    } else {
        go->SetActive(false);
    }
}

void HeaderDlg::ClearAllHeader() {
    // Walked over a copy of the list, because recycling may move a child to another parent during
    // the loop.
    const auto children = transform()->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        engine::Transform* child = *it;
        // The container itself stays; the headers placed inside it by CreateCompleteBtn are
        // cleared one by one.
        if (child->gameObject()->name() == "LevelUp") {
            const auto inner = child->Children();
            for (auto jt = inner.rbegin(); jt != inner.rend(); ++jt) ClearHeader(*jt);
        } else {
            ClearHeader(child);
        }
    }
}

}  // namespace game
