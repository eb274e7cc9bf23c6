#pragma once
// The making bar under the main screen and under the desk-order dialog: the
// row of making seats and the button that opens the making dialog; and the
// hints over seats not yet unlocked.

#include <any>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class MakeBt;

// Which screen the making bar is shown with.
enum class MakeBarBgEnum : int32_t { MainLayer = 0, OrderLayer = 1 };

class MakeBarLayer : public BaseLayer {
public:
    static constexpr glm::vec2 rootShowPosInMainLayer{0, 236};
    static constexpr glm::vec2 rootShowPosInOrderLayer{0, 130};
    // The bar's canvas order while the desk-order dialog is in front: over
    // the dialogs' canvas (0). Otherwise it sits with the screens, under
    // every dialog.
    static constexpr int32_t kSortingOverOrderMask = 1;
    static constexpr int32_t kSortingWithScreens = -10;

    engine::Ref<engine::RectTransform> root;
    MakeBarBgEnum mBgEnum = MakeBarBgEnum::MainLayer;

    // The seat row, added to "Root/MakeBt" at set-up.
    MakeBt* GetMakeBt() const { return mMakeBt.get(); }

    void InitProperty() override;
    // The argument is a MakeBarBgEnum; without one the show does nothing more.
    void OnShow(const std::any& obj) override;
    void OnMakeBtClick();
    void Update() override;

private:
    // Whether the desk-order dialog is the front one of the dialogs' layer.
    static bool OrderDialogInFront();
    void PlaceCanvas();

    engine::Ref<MakeBt> mMakeBt;
};

class MakeBtnUnlockItem : public engine::Behaviour {
public:
    engine::Ref<engine::Text> mUnlockText;

    // "制作台\n{level}级解锁", shown.
    void ShowUnlockContent(int32_t level);
    void HideUnlockContent();
};

class MakeBtnUnlockMgr : public engine::Behaviour {
public:
    static inline engine::Ref<MakeBtnUnlockMgr> Instance;

    bool isInit = false;
    // The container of the hints, set in the template.
    engine::Ref<engine::Transform> Content;
    std::vector<engine::Ref<MakeBtnUnlockItem>> mUnlockBtnList;

    void Awake() override;
    void ShowUnlock();
    void ShowOrHideUnlockContent(bool) {}
    void VisitFields(engine::Visitor& v) override;

private:
    void HideAll();
};

}  // namespace game
