/*
 * Loads, registers, shows and hides the game's dialogs. Awake builds one root per LayerEnum value,
 * and Start then registers the dialogs already placed under those roots. A show of an unknown
 * dialog requests its template, registers the new instance when it arrives and ends in
 * ShowRegistered, the step all shows share. layerStatus and mPendingShows track typed loads,
 * mNamedLoading tracks loads by name, and showQueue holds the one-by-one dialogs, whose front
 * entry is the one on screen. HideLayer plays the closing animation and moves that queue on.
 */
#include "game/ui/UIManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventManager.h"
#include "game/guide/GuideDlg.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIGlobal.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(UIManager);

// ---- LayerDict ----

BaseLayer* UIManager::LayerDict::Find(std::type_index type) const {
    // A match can still give null when its Ref is empty, whereas Contains looks at the key alone
    // and reports true for the same entry.
    for (const auto& [t, layer] : mEntries)
        if (t == type) return layer.get();
    return nullptr;
}

bool UIManager::LayerDict::Contains(std::type_index type) const {
    return std::any_of(mEntries.begin(), mEntries.end(), [&](const auto& e) { return e.first == type; });
}

// An existing entry is replaced in place, so there is at most one entry per type and the order of
// first registration is kept.
void UIManager::LayerDict::Set(std::type_index type, BaseLayer* layer) {
    for (auto& e : mEntries) {
        if (e.first == type) {
            e.second = engine::Ref<BaseLayer>(layer);
            return;
        }
    }
    mEntries.emplace_back(type, engine::Ref<BaseLayer>(layer));
}

bool UIManager::LayerDict::Remove(std::type_index type) {
    auto it = std::find_if(mEntries.begin(), mEntries.end(), [&](const auto& e) { return e.first == type; });
    if (it == mEntries.end()) return false;
    mEntries.erase(it);
    return true;
}

// ---- status ----

UIManager::ResStatus UIManager::GetStatus(std::type_index type) const {
    // A type never recorded reads as UnLoad, the same as one that was destroyed; HasStatus tells
    // the two apart.
    for (const auto& [t, s] : layerStatus)
        if (t == type) return s;
    return ResStatus::UnLoad;
}

bool UIManager::HasStatus(std::type_index type) const {
    return std::any_of(layerStatus.begin(), layerStatus.end(), [&](const auto& e) { return e.first == type; });
}

void UIManager::SetStatus(std::type_index type, ResStatus status) {
    for (auto& e : layerStatus) {
        if (e.first == type) {
            e.second = status;
            return;
        }
    }
    layerStatus.emplace_back(type, status);
}

// ---- creation and first frame ----

void UIManager::Awake() {
    MonoSingleton<UIManager>::Awake();
    // The photo-mode flag is class-wide; a restart of the game starts without it.
    engine::Statics::OnReset([] { UIGlobal::isPhotograph = false; });
    rootList.clear();
    layerDictList.clear();
    // rootList and layerDictList get one entry for each enum value in the same pass, so the number
    // of a layerEnum indexes both. A child that already bears the layer's name is reused, and a
    // root is created only when none does.
    for (int32_t i = 0; i < static_cast<int32_t>(LayerEnum::Count); ++i) {
        const std::string name = LayerName(static_cast<LayerEnum>(i));
        engine::Transform* root = nullptr;
        for (engine::Transform* child : transform()->Children()) {
            if (child->gameObject()->name() == name) {
                root = child;
                break;
            }
        }
        if (!root) {
            engine::GameObject* go = engine::GameObject::Create(name);
            go->transform()->SetParent(transform(), false);
            root = go->transform();
        }
        // An inactive root would keep every dialog below it invisible, whatever the dialog's own
        // active flag says.
        root->gameObject()->SetActive(true);
        rootList.emplace_back(root);
        layerDictList.emplace_back();
    }
}

void UIManager::Start() {
    for (size_t i = 0; i < rootList.size(); ++i) {
        engine::Transform* root = rootList[i].get();
        if (!root) continue;
        for (BaseLayer* layer : root->gameObject()->GetComponentsInChildren<BaseLayer>(true)) {
            const std::type_index type(typeid(*layer));
            // The first dialog of a class under a root is the one that counts; a further one is
            // passed over before InitProperty and SetActive.
            if (layerDictList[i].Contains(type)) continue;
            SetStatus(type, ResStatus::Loaded);
            layerDictList[i].Set(type, layer);
            // Caught for each dialog separately, so one failing InitProperty does not keep the
            // rest from being set up. The failed dialog stays registered.
            try {
                layer->InitProperty();
            } catch (const std::exception& e) {
                engine::Log::Error("UIManager: " + layer->GetTypeName() + ".InitProperty: " + e.what());
            }
            // Everything starts hidden but the splash screen.
            layer->gameObject()->SetActive(layer->GetTypeName() == "SplashLayer");
        }
    }
    isLoaded = true;
    engine::Log::Info("LoadUI");
    MeasureBorder();
}

void UIManager::MeasureBorder() {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) {
        width = rect->rect().width;
        height = rect->rect().height;
    }
    const float screenWidth = static_cast<float>(engine::Screen::width());
    const float strip = static_cast<float>(engine::Screen::height()) - engine::Screen::safeArea().height;
    // Converts the screen height outside the safe area from pixels to canvas units. With a canvas
    // 1080 wide on a screen 1440 wide and 120 pixels outside the safe area, top is 1080 / 1440 *
    // 120 = 90. A screen width of zero gives 0 instead of a division by zero.
    top = screenWidth > 0 ? width / screenWidth * strip : 0;
    if (engine::Transform* cam = transform()->Find("UICamera"))
        uiCamera = engine::Ref<engine::Camera>(cam->gameObject()->GetComponent<engine::Camera>());
    engine::Log::Info("width:" + UITool::FloatText(width));
    engine::Log::Info("height:" + UITool::FloatText(height));
    isSetBorder = true;
}

// ---- lookups ----

BaseLayer* UIManager::FindLayer(std::type_index type) const {
    // Searches the roots in LayerEnum order, so the caller need not know which root a dialog
    // belongs to.
    for (const auto& dict : layerDictList)
        if (BaseLayer* layer = dict.Find(type)) return layer;
    return nullptr;
}

// Empty Refs are left out, and a dialog registered under more than one type is listed once.
std::vector<BaseLayer*> UIManager::GetAllLayer() const {
    std::vector<BaseLayer*> out;
    for (const auto& dict : layerDictList)
        for (const auto& [type, ref] : dict.Entries())
            if (BaseLayer* layer = ref.get(); layer && std::find(out.begin(), out.end(), layer) == out.end())
                out.push_back(layer);
    return out;
}

// Looks at the dialog's own active flag and not at its parents, so a dialog under an inactive root
// still counts as shown.
bool UIManager::IsShowLayer(const BaseLayer* layer) { return layer && layer->gameObject()->activeSelf(); }

glm::vec3 UIManager::WorldPosToUIPos(const glm::vec3& worldPos) const {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    glm::vec2 p = UITool::WorldPosToUIPos(worldPos, rect, uiCamera.get());
    return {p.x, p.y, 0.0f};
}

// ---- show ----

void UIManager::ShowLayer(std::type_index type, const std::string& className, TypeTest isType, const std::any& obj) {
    try {
        if (BaseLayer* layer = FindLayer(type)) {
            ShowRegistered(layer, obj);
            return;
        }
        // A show asked for while the template is on its way is dropped: the
        // pending load shows the dialog with the first request's parameter,
        // unless a hide cancelled that one.
        if (HasStatus(type) && GetStatus(type) != ResStatus::UnLoad) {
            // Show with A, then show with B while loading opens the dialog with A. Show with A,
            // hide, then show with B opens it with B, because the hide has cleared wanted.
            if (PendingShow* pending = FindPendingShow(type); pending && !pending->wanted) {
                pending->wanted = true;
                pending->obj = obj;
            }
            return;
        }
        // The status and the pending entry are set before the request goes out, so
        // OnTemplateLoaded finds them even if the asset is delivered at once.
        SetStatus(type, ResStatus::Loading);
        if (PendingShow* pending = FindPendingShow(type)) {
            *pending = PendingShow{type, obj};
        } else {
            mPendingShows.push_back(PendingShow{type, obj});
        }
        // The callback holds a Ref instead of this, because the manager may be gone when the asset
        // arrives.
        engine::Ref<UIManager> self(this);
        ResManager::Instance()->GetAssetByName<engine::PrefabAsset>(
            className, [self, type, className, isType](std::shared_ptr<engine::PrefabAsset> asset) {
                if (UIManager* manager = self.get()) manager->OnTemplateLoaded(type, className, isType, asset);
            });
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("UIManager.ShowLayer<") + className + ">: " + e.what());
    }
}

BaseLayer* UIManager::GetLayerByName(const std::string& className) const {
    for (BaseLayer* layer : GetAllLayer())
        if (layer->GetTypeName() == className) return layer;
    return nullptr;
}

void UIManager::ShowLayerByName(const std::string& className, const std::any& obj) {
    if (BaseLayer* layer = GetLayerByName(className)) {
        ShowRegistered(layer, obj);
        return;
    }
    // The dialog's type is unknown until its template arrives, so these loads are tracked by name
    // and not in layerStatus. A repeated request during the load is dropped, and the first one's
    // parameter is used.
    if (std::find(mNamedLoading.begin(), mNamedLoading.end(), className) != mNamedLoading.end()) return;
    mNamedLoading.push_back(className);
    engine::Ref<UIManager> self(this);
    ResManager::Instance()->GetAssetByName<engine::PrefabAsset>(
        className, [self, className, obj](std::shared_ptr<engine::PrefabAsset> asset) {
            if (UIManager* manager = self.get()) manager->OnNamedTemplateLoaded(className, obj, asset);
        });
}

void UIManager::OnNamedTemplateLoaded(const std::string& className, const std::any& obj,
                                      const std::shared_ptr<engine::PrefabAsset>& asset) {
    // Removed before anything below can throw or return, so a failed load can be requested again.
    std::erase(mNamedLoading, className);
    try {
        // A typed show may have registered the dialog while this template was loading; using that
        // one avoids a second instance.
        if (BaseLayer* layer = GetLayerByName(className)) {
            ShowRegistered(layer, obj);
            return;
        }
        if (!asset || !asset->prefab) throw std::runtime_error("the dialog template \"" + className + "\" could not be loaded");
        engine::GameObject* go = engine::Instantiate(*asset->prefab, transform());
        BaseLayer* layer = go ? go->GetComponent<BaseLayer>() : nullptr;
        if (!layer || layer->GetTypeName() != className) {
            engine::Log::Error("UIManager: the root of the template \"" + className + "\" holds no " + className);
            if (go) engine::Object::Destroy(go);
            return;
        }
        // The conversion to an unsigned type turns a negative layerEnum into a huge number, so the
        // one comparison below catches both ends of the range.
        const size_t index = static_cast<size_t>(layer->layerEnum);
        if (index >= layerDictList.size())
            throw std::out_of_range("the template \"" + className + "\" names no layer root (" +
                                    std::to_string(static_cast<int32_t>(layer->layerEnum)) + ")");
        // Registered under its own class, so a typed show finds it too.
        const BaseLayer& shown = *layer;
        const std::type_index type = typeid(shown);
        layerDictList[index].Set(type, layer);
        SetStatus(type, ResStatus::Loaded);
        layer->InitProperty();
        ShowRegistered(layer, obj);
    } catch (const std::exception& e) {
        engine::Log::Error("UIManager.ShowLayerByName(" + className + "): " + e.what());
    }
}

UIManager::PendingShow* UIManager::FindPendingShow(std::type_index type) {
    for (PendingShow& p : mPendingShows)
        if (p.type == type) return &p;
    return nullptr;
}

// The load itself goes on; only the wish to show its result is withdrawn and the parameter
// released. Returns false when no load of this type is under way, which means there was nothing to
// cancel.
bool UIManager::CancelPendingShow(std::type_index type) {
    PendingShow* pending = FindPendingShow(type);
    if (!pending || GetStatus(type) != ResStatus::Loading) return false;
    pending->wanted = false;
    pending->obj.reset();
    return true;
}

void UIManager::OnTemplateLoaded(std::type_index type, const std::string& className, TypeTest isType,
                                 const std::shared_ptr<engine::PrefabAsset>& asset) {
    std::any obj;
    bool wanted = true;
    // The entry is taken out before any step that can fail, so no stale parameter is left for a
    // later show. Without an entry the dialog is shown with an empty parameter.
    if (auto it = std::find_if(mPendingShows.begin(), mPendingShows.end(), [&](const auto& p) { return p.type == type; });
        it != mPendingShows.end()) {
        obj = std::move(it->obj);
        wanted = it->wanted;
        mPendingShows.erase(it);
    }
    try {
        if (!asset || !asset->prefab) {
            // Not left loading for ever: a later show asks for the template again.
            SetStatus(type, ResStatus::UnLoad);
            throw std::runtime_error("the dialog template \"" + className + "\" could not be loaded");
        }
        engine::GameObject* go = engine::Instantiate(*asset->prefab, transform());
        BaseLayer* layer = go ? go->GetComponent<BaseLayer>() : nullptr;
        if (!layer || !isType(layer)) {
            engine::Log::Error("UIManager: the root of the template \"" + className + "\" holds no " + className);
            return;
        }
        const size_t index = static_cast<size_t>(layer->layerEnum);
        if (index >= layerDictList.size())
            throw std::out_of_range("the template \"" + className + "\" names no layer root (" +
                                    std::to_string(static_cast<int32_t>(layer->layerEnum)) + ")");
        // Registration has to come before the ShowLayer call below: that call then finds the
        // dialog through FindLayer and goes on to ShowRegistered. If InitProperty throws, the
        // dialog stays registered but the call is not reached.
        layerDictList[index].Set(type, layer);
        SetStatus(type, ResStatus::Loaded);
        layer->InitProperty();
        // A show cancelled during the load leaves the dialog registered but inactive, so the next
        // show needs no new load.
        if (wanted) ShowLayer(type, className, isType, obj);
        else go->SetActive(false);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("UIManager.ShowLayer<") + className + ">: " + e.what());
    }
}

void UIManager::ShowRegistered(BaseLayer* layer, const std::any& obj) {
    // A visible dialog only comes to the front; a notice is shown again so a
    // new message replaces the old one, and a step dialog takes its new page.
    if (IsShowLayer(layer) && layer != GetLayer<NoticeDlg>()) {
        layer->transform()->SetAsLastSibling();
        if (layer->ShowsAgainWhenOpen()) layer->OnShow(obj);
        return;
    }
    const size_t index = static_cast<size_t>(layer->layerEnum);
    if (index >= rootList.size() || !rootList[index])
        throw std::out_of_range(layer->GetTypeName() + " names no layer root (" +
                                std::to_string(static_cast<int32_t>(layer->layerEnum)) + ")");
    layer->transform()->SetParent(rootList[index].get(), false);
    if (layer->layerShowEnum == LayerShowEnum::OneByOne) {
        // The parameter is stored because the dialog may have to wait for its turn. If A is on
        // screen and B arrives, the size is 2 and B only waits; once A is hidden, QueueStep shows
        // B with this parameter.
        showQueue.emplace_back(layer);
        layer->param = obj;
        if (showQueue.size() == 1) {
            layer->OnShow(obj);
            layer->ShowAni();
        }
    } else {
        layer->transform()->SetAsLastSibling();
        layer->OnShow(obj);
        layer->ShowAni();
    }
    // Any dialog takes the tutorial finger away.
    if (GuideDlg* guide = GetLayer<GuideDlg>(); guide && guide->isFinger) guide->HideFinger();
    // Sent for a dialog that has just joined the queue as well, but not for one that was already
    // visible and returned above.
    EventManager::Instance()->TriggerEvent("UILayerShow", std::type_index(typeid(*layer)));
}

// ---- hide ----

void UIManager::HideLayer(BaseLayer* layer, Action callBack, bool isDestroy) {
    // Declared outside the try so that the handler can still name the dialog after it has been
    // destroyed.
    std::string name = "(none)";
    try {
        if (!layer) return;
        name = layer->GetTypeName();
        if (!IsShowLayer(layer)) {
            // For a dialog that is not shown the callback runs at once, before HideLayer returns,
            // and no UILayerHide event is sent.
            if (callBack) callBack();
            return;
        }
        // Read now because the event at the end still needs the type when the dialog itself may be
        // gone.
        const std::type_index type(typeid(*layer));
        layer->OnHide();
        const float delay = layer->HideAni();
        // Only hiding the front dialog moves the queue on. The comparison has to come before the
        // destruction below, while the pointer still refers to a live dialog.
        if (!showQueue.empty() && showQueue.front().get() == layer) StartCoroutine(QueueStep(delay));
        if (isDestroy) {
            const size_t index = static_cast<size_t>(layer->layerEnum);
            // The entry and the status are cleared along with the object, so the next show finds
            // nothing registered and loads the template afresh.
            if (index < layerDictList.size()) layerDictList[index].Remove(type);
            SetStatus(type, ResStatus::UnLoad);
            engine::Object::DestroyImmediate(layer->gameObject());
            layer = nullptr;
        }
        if (callBack) StartCoroutine(DelayedCall(delay, std::move(callBack)));
        EventManager::Instance()->TriggerEvent("UILayerHide", type);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("UIManager.HideLayer: ") + e.what());
        engine::Log::Error("  at UIManager.HideLayer(" + name + ")");
    }
}

// Drops the hidden dialog from the front, gives its closing animation the delay, then shows the
// new front with its stored parameter. With A, B and C queued, hiding A leaves B in front, and C
// goes on waiting.
engine::Routine UIManager::QueueStep(float delay) {
    if (!showQueue.empty()) showQueue.pop_front();
    if (showQueue.empty() || !showQueue.front()) co_return;
    co_yield engine::WaitForSeconds(delay);
    // Checked again because the queue may have changed, or the waiting dialog been destroyed,
    // during the delay.
    if (showQueue.empty()) co_return;
    BaseLayer* next = showQueue.front().get();
    if (!next) co_return;
    // This part runs after the wait, outside the try block in HideLayer, so it needs a handler of
    // its own.
    try {
        next->OnShow(next->param);
        next->ShowAni();
    } catch (const std::exception& e) {
        engine::Log::Error("UIManager: showing the queued " + next->GetTypeName() + ": " + e.what());
    }
}

// The callback is taken by value so that the coroutine owns it; a reference would dangle once
// HideLayer has returned.
engine::Routine UIManager::DelayedCall(float delay, Action callBack) {
    // Always at least one frame later, so a callback never runs inside HideLayer.
    co_yield engine::WaitForSeconds(delay);
    callBack();
}

}  // namespace game
