#pragma once
// The layer manager: five layer roots, every dialog registered once by its
// exact class (those placed in the first scene on the first frame, the others
// when first shown, from a template named after the class), shown at once or
// one after another, and every show and hide announced on the event bus.
//
//   UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("资源不足"));
//   UIManager::Instance()->HideLayer<MainLayer>([] { UIManager::Instance()->ShowLayer<ShopDlg>(); });
//
// "UILayerShow" and "UILayerHide" carry the dialog's class as a
// std::type_index (compare with std::type_index(typeid(NoticeDlg))).
//
// A template that could not be loaded leaves its class unloaded, so a later
// show asks for it again. Hiding a dialog while its template loads cancels
// the show; showing it again before the template comes wants it once more.

#include <any>
#include <deque>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/Asset.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Callback.h"
#include "game/core/MonoSingleton.h"
#include "game/core/res/ResInfo.h"
#include "game/core/res/ResManager.h"
#include "game/core/TypeName.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class UIManager : public MonoSingleton<UIManager> {
public:
    using ResStatus = ResInfo::ResStatus;

    // The dialogs registered under one root, in the order they came.
    class LayerDict {
    public:
        BaseLayer* Find(std::type_index type) const;
        bool Contains(std::type_index type) const;
        void Set(std::type_index type, BaseLayer* layer);
        bool Remove(std::type_index type);
        const std::vector<std::pair<std::type_index, engine::Ref<BaseLayer>>>& Entries() const { return mEntries; }

    private:
        std::vector<std::pair<std::type_index, engine::Ref<BaseLayer>>> mEntries;
    };

    // The layer roots and their dictionaries, indexed by LayerEnum.
    std::vector<engine::Ref<engine::Transform>> rootList;
    std::vector<LayerDict> layerDictList;
    std::vector<std::pair<std::type_index, ResStatus>> layerStatus;
    // The OneByOne dialogs; the head is the one on screen.
    std::deque<engine::Ref<BaseLayer>> showQueue;
    // The UI root's rectangle and the strip outside the safe area, in UI units.
    float width = 0;
    float height = 0;
    float top = 0;
    bool isSetBorder = false;
    bool isLoaded = false;
    engine::Ref<engine::Camera> uiCamera;

    template <class T>
    void ShowLayer(const std::any& obj = {}) {
        static_assert(std::is_base_of_v<BaseLayer, T>, "dialogs derive from BaseLayer");
        ShowLayer(typeid(T), TypeName<T>(), &IsA<T>, obj);
    }
    // Hiding a dialog whose template is still loading cancels its show: the
    // template is still made and registered, and the dialog stays hidden.
    template <class T>
    void HideLayer(Action callBack = nullptr, bool isDestroy = false) {
        if (CancelPendingShow(typeid(T))) {
            if (callBack) callBack();
            return;
        }
        HideLayer(GetLayer<T>(), std::move(callBack), isDestroy);
    }
    void HideLayer(BaseLayer* layer, Action callBack = nullptr, bool isDestroy = false);
    // For callers that cannot include the dialog: shows it by its class
    // name, loading its template under that name the first time. A show
    // asked for while the template loads is dropped.
    void ShowLayerByName(const std::string& className, const std::any& obj = {});
    // The registered dialog of that class name, or null.
    BaseLayer* GetLayerByName(const std::string& className) const;

    // The registered dialog of exactly class T, or null.
    template <class T>
    T* GetLayer() const {
        return static_cast<T*>(FindLayer(typeid(T)));
    }
    template <class T>
    bool IsShowLayer() const {
        return IsShowLayer(GetLayer<T>());
    }
    static bool IsShowLayer(const BaseLayer* layer);
    // Every registered dialog, root by root, each once.
    std::vector<BaseLayer*> GetAllLayer() const;

    // The load status of a dialog class; UnLoad when it has none.
    ResStatus GetStatus(std::type_index type) const;
    template <class T>
    ResStatus GetStatus() const {
        return GetStatus(typeid(T));
    }

    // The point of the UI root's rectangle over a world position (z is 0).
    glm::vec3 WorldPosToUIPos(const glm::vec3& worldPos) const;

    void Awake() override;
    void Start() override;

private:
    template <class T>
    static bool IsA(const BaseLayer* layer) {
        return dynamic_cast<const T*>(layer) != nullptr;
    }
    using TypeTest = bool (*)(const BaseLayer*);

    // A show waiting for its template: its parameter, and whether it is
    // still wanted.
    struct PendingShow {
        std::type_index type;
        std::any obj;
        bool wanted = true;
    };
    std::vector<PendingShow> mPendingShows;
    // Class names whose template a show by name is loading.
    std::vector<std::string> mNamedLoading;
    PendingShow* FindPendingShow(std::type_index type);
    // Marks the pending show of the class unwanted; false when none waits.
    bool CancelPendingShow(std::type_index type);

    BaseLayer* FindLayer(std::type_index type) const;
    void SetStatus(std::type_index type, ResStatus status);
    bool HasStatus(std::type_index type) const;
    void ShowLayer(std::type_index type, const std::string& className, TypeTest isType, const std::any& obj);
    void OnTemplateLoaded(std::type_index type, const std::string& className, TypeTest isType,
                          const std::shared_ptr<engine::PrefabAsset>& asset);
    // Steps 3 to 7 of a show, for a registered dialog.
    void ShowRegistered(BaseLayer* layer, const std::any& obj);
    void OnNamedTemplateLoaded(const std::string& className, const std::any& obj,
                               const std::shared_ptr<engine::PrefabAsset>& asset);
    void MeasureBorder();
    engine::Routine QueueStep(float delay);
    engine::Routine DelayedCall(float delay, Action callBack);
};

}  // namespace game
