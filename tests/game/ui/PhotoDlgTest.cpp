/*
 * Opens the photo dialog from its shipped template and checks what photo mode does to time, blur
 * and camera. Set-up offers the template and a main screen as bundles, starts the resource loading
 * and builds a tagged main camera with a CameraManager. Open waits for the asynchronous load,
 * Press invokes a button's click event, and At reads a position. Time scale and
 * UIGlobal::isPhotograph are global, so opening and closing the dialog is visible outside it.
 */
#include "UiFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/ui/CameraManager.h"
#include "game/ui/MainLayer.h"
#include "game/ui/PhotoDlg.h"
#include "game/ui/UIGlobal.h"

using namespace game;
using ui_test::UiFixture;

namespace {

// Reads the real template, so the widget paths below are those of the shipped dialog. A file that
// cannot be opened gives an empty string, not an error.
std::string ShippedPhotoDlg() {
    std::ifstream in(std::string(STATION_SOURCE_DIR) + "/data/bundles/photodlg_prefab.assetbundle/PhotoDlg.prefab.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PhotoDlgTest : public UiFixture {
protected:
    UIManager* ui = nullptr;
    CameraManager* cm = nullptr;

    void SetUp() override {
        UiFixture::SetUp();
        Bundles({{"MainLayer", 1}}, {{"PhotoDlg", ShippedPhotoDlg()}});
        StartRes();
        engine::GameObject* rig = engine::GameObject::Create("CameraRig");
        rig->transform()->SetPosition({-100, 86, -57});
        engine::GameObject* camObj = engine::GameObject::Create("Main Camera");
        camObj->SetTag("MainCamera");
        camObj->transform()->SetParent(rig->transform(), false);
        camObj->transform()->SetLocalEulerAngles({45, 0, 0});
        camObj->AddComponent<engine::Camera>()->SetFieldOfView(25);
        auto* stage = camObj->AddComponent<engine::PostProcessStage>();
        cm = camObj->AddComponent<CameraManager>();
        // The link between camera manager and post-process stage is made by hand; the filter test
        // reads the blur flag through it.
        cm->postProcess = engine::Ref<engine::PostProcessStage>(stage);
        ui = UiRoot();
        Frame();
    }
    // ShowLayer returns before the template is loaded, hence the wait. A failed wait is only
    // recorded, because ASSERT cannot be used in a function that returns a value, so callers that
    // use the result check it.
    PhotoDlg* Open() {
        ui->ShowLayer<PhotoDlg>();
        EXPECT_TRUE(FramesUntil([this] { return ui->IsShowLayer<PhotoDlg>(); }));
        return ui->GetLayer<PhotoDlg>();
    }
    // Skips pointer input and calls the listeners directly. The path must lead to a node with a
    // Button, since neither lookup is checked.
    static void Press(PhotoDlg* dlg, const char* path) {
        dlg->transform()->Find(path)->gameObject()->GetComponent<engine::Button>()->onClick().Invoke();
    }
    static glm::vec2 At(PhotoDlg* dlg, const char* path) {
        return dynamic_cast<engine::RectTransform*>(dlg->transform()->Find(path))->anchoredPosition();
    }
};

}  // namespace

TEST_F(PhotoDlgTest, PhotoModeStopsTheGameWhileTheDialogStillMoves) {
    PhotoDlg* dlg = Open();
    ASSERT_TRUE(dlg);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(UIGlobal::isPhotograph);
    EXPECT_TRUE(engine::Log::Contains("弹出拍照装置"));
    EXPECT_FALSE(dlg->filterImg->gameObject()->activeSelf());
    // The time scale is 0, so a movement on scaled time would never advance. 40 frames of 0.02 s
    // give the 0.8 s.
    Frames(40);  // 0.8 s of unscaled time while the game stands
    EXPECT_NEAR(At(dlg, "Bg").y, 50, 1e-3f);

    // Taking the photo swaps the buttons: PhotoBt leaves to -200 while SaveBt comes up to 50.
    // Saving reverses it, and the game stays stopped.
    Press(dlg, "Bg/PhotoBt");
    Frames(30);
    EXPECT_NEAR(At(dlg, "Bg/PhotoBt").y, -200, 1e-3f);
    EXPECT_NEAR(At(dlg, "Bg/SaveBt").y, 50, 1e-3f);
    Press(dlg, "Bg/SaveBt");
    Frames(30);
    EXPECT_NEAR(At(dlg, "Bg/PhotoBt").y, 50, 1e-3f);
    EXPECT_EQ(engine::Time::timeScale(), 0);
}

TEST_F(PhotoDlgTest, FilterSwitchesTheBlurAndClosingBringsTheGameAndTheMainScreenBack) {
    PhotoDlg* dlg = Open();
    ASSERT_TRUE(dlg);
    Press(dlg, "Bg/FilterBt");
    EXPECT_TRUE(dlg->filterImg->gameObject()->activeSelf());
    EXPECT_TRUE(cm->postProcess->blur);

    // Closing with the filter still on must also take the blur off, or it would stay on the game's
    // own camera.
    Press(dlg, "Bg/CloseBt");
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(UIGlobal::isPhotograph);
    EXPECT_FALSE(cm->postProcess->blur);
    ASSERT_TRUE(FramesUntil([this] { return ui->IsShowLayer<MainLayer>(); }));
    EXPECT_FALSE(ui->IsShowLayer<PhotoDlg>());
}

TEST_F(PhotoDlgTest, TapOnASelectableObjectRecentresOnlyInPhotoMode) {
    engine::GameObject* thing = engine::GameObject::Create("Thing");
    thing->transform()->SetPosition({-80, 0, 40});
    auto* select = thing->AddComponent<SelectCenter>();
    engine::PointerEventData data;
    // The same press and release is sent twice. Outside photo mode it must leave the centre empty;
    // once the dialog is open it sets the centre and adds a highlight.
    select->OnPointerDown(data);
    select->OnPointerUp(data);
    EXPECT_FALSE(cm->center);

    Open();
    select->OnPointerDown(data);
    select->OnPointerUp(data);
    EXPECT_EQ(cm->center.get(), thing->transform());
    EXPECT_TRUE(thing->GetComponent<engine::HighlightEffect>());
    EXPECT_EQ(engine::Time::timeScale(), 0);
}
