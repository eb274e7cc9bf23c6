/*
 * Builds a small dialog scene with two layers and compares the text dump, the list of buttons and
 * the list of texts taken from it. The scene has one control for most states the dump can tell
 * apart: labelled, unlabelled, disabled, covered, inactive. The button list is then used to find a
 * screen point and tap it, which ties the dump's numbers to real input.
 */
#include "UiFixture.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDump.h"

using namespace uitest;

namespace {

// Anchored to all four corners with no size of its own, so it fills the root.
RectTransform* Layer(Transform* root, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetParent(root, false);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    return rt;
}

void Label(RectTransform* parent, const std::string& text) {
    GameObject* go = GameObject::Create("Text");
    go->AddComponent<RectTransform>()->SetParent(parent, false);
    go->AddComponent<Text>()->SetText(text);
}

}  // namespace

TEST_F(UiFixture, DumpListsVisibleDialogsAndNumbersTheirButtons) {
    RectTransform* normal = Layer(canvas->transform(), "NormalLayer");
    RectTransform* top = Layer(canvas->transform(), "TopLayer");
    GameObject* cameraObject = GameObject::Create("UICamera");  // not a rectangle: not listed
    cameraObject->transform()->SetParent(canvas->transform(), false);

    RectTransform* dlg = Box("SetDlg", normal, {0, 0}, {800, 600});
    // The dump prints just the last part of the sprite's path, "di".
    dlg->GetComponent<Image>()->SetSprite("Prefabs/UI/Sprite/di");
    RectTransform* title = Box("Title", dlg, {0, 250}, {300, 50});
    Label(title, "设置");
    title->GetComponent<Image>()->SetEnabled(false);
    RectTransform* ok = Box("OkBt", dlg, {-200, -250}, {160, 60});
    auto* okButton = ok->gameObject()->AddComponent<Button>();
    Label(ok, "确定");
    RectTransform* cancel = Box("CancelBt", dlg, {200, -250}, {160, 60});
    cancel->gameObject()->AddComponent<Button>();
    Label(cancel, "取消");
    // It has no text child, so the dump falls back to the object's name.
    RectTransform* off = Box("ShopBt", dlg, {0, -250}, {100, 60});
    off->gameObject()->AddComponent<Button>()->SetInteractable(false);
    Box("Music", dlg, {0, 0}, {60, 60})->gameObject()->AddComponent<Toggle>()->SetIsOn(true);
    auto* slider = Box("Volume", dlg, {0, 100}, {300, 20})->gameObject()->AddComponent<Slider>();
    slider->SetValue(0.5f);
    Box("Hidden", dlg, {0, 0}, {10, 10})->gameObject()->SetActive(false);
    Box("OtherDlg", normal, {0, 0}, {10, 10})->gameObject()->SetActive(false);
    // A tip over the cancel button.
    RectTransform* tip = Box("TipDlg", top, {200, -250}, {200, 100});
    Label(tip, "<color=#ff0000>资源不足</color>");
    Frame();

    const std::string expected =
        "Canvas UIRoot (overlay, order 0)\n"
        "  [NormalLayer]\n"
        "    SetDlg\n"
        "      image di\n"
        "      text \"设置\"\n"
        "      [1] button \"确定\"\n"
        "      [2] button \"取消\" (covered)\n"
        "      [3] button \"ShopBt\" (disabled)\n"
        "      [4] toggle \"Music\" on\n"
        "      slider Volume 0.5 (0..1)\n"
        "  [TopLayer]\n"
        "    TipDlg\n"
        "      text \"<color=#ff0000>资源不足</color>\"\n";
    // Buttons and toggles share one numbering, while the slider is listed without a number.
    EXPECT_EQ(DumpVisibleUi(), expected);

    auto buttons = VisibleButtons();
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_EQ(buttons[0].path, "UIRoot/NormalLayer/SetDlg/OkBt");
    EXPECT_EQ(buttons[0].label, "确定");
    EXPECT_TRUE(buttons[0].interactable);
    // The cancel button was not switched off itself; being covered is enough.
    EXPECT_FALSE(buttons[1].interactable);
    EXPECT_EQ(buttons[3].kind, "toggle");

    auto texts = VisibleTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "确定"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "设置"), texts.end());

    // Pressing number 1 the way the runner does: a press and release at its centre.
    int clicks = 0;
    okButton->onClick().AddListener([&] { ++clicks; });
    // The button sits at (-200, -250) from the canvas centre, so its screen point is (960 - 200,
    // 540 - 250).
    auto at = ScreenCenterOf(buttons[0].object.get());
    ASSERT_TRUE(at);
    EXPECT_EQ(*at, glm::vec2(760, 290));
    Tap(*at);
    EXPECT_EQ(clicks, 1);
    // Without a rectangle there is no centre to give.
    EXPECT_FALSE(ScreenCenterOf(cameraObject));

    // A faded dialog is not visible.
    dlg->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0);
    texts = VisibleTexts();
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "设置"), texts.end());
}
