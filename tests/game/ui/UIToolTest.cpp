/*
 * Checks the UI helpers in three groups: number and time texts, the mapping from world points to
 * canvas positions, and the opening and closing animation of framed panels. The text checks are
 * plain calls without a world. The position checks build cameras and canvases by hand and step no
 * frames, so canvas changes have to show immediately. The panel checks start an animation, look at
 * what changed inside the call, then run game time to see the end state.
 */
#include "UiFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "engine/tween/Tween.h"
#include "game/ui/UITool.h"

using game::UITool;
using ui_test::UiFixture;

TEST(UIToolFormat, Amounts) {
    // One decimal, cut off and not rounded, and left out when it is zero: 1050 is 1.05 thousand
    // and gives "1K", while 999999 gives "999.9K" and not "1000K". The negative amount comes back
    // unshortened.
    const std::vector<std::pair<int32_t, std::string>> short_forms = {
        {999, "999"},        {1000, "1K"},          {1050, "1K"},      {1234, "1.2K"},     {12345, "12.3K"},
        {999999, "999.9K"},  {1000000, "1M"},       {1250000, "1.2M"}, {12345678, "12.3M"}, {-5000, "-5000"}};
    for (const auto& [num, text] : short_forms) EXPECT_EQ(UITool::ConvertNumToStr(num), text) << num;

    // Three digits at most, again cut off: 1234 gives "1.23K", 12345 gives "12.3K", 123456 gives
    // "123K". A whole number of thousands loses its decimals, as 12000 does, but otherwise zeros
    // stay: 1500 gives "1.50K" and 12050 gives "12.0K".
    const std::vector<std::pair<float, std::string>> two_decimals = {
        {999.9f, "999"},    {1005, "1K"},     {1050, "1.05K"},    {1234, "1.23K"},     {1500, "1.50K"},
        {12000, "12K"},     {12050, "12.0K"}, {12345, "12.3K"},   {123456, "123K"},    {1234567, "1.23M"},
        {12345678, "12.3M"}};
    for (const auto& [value, text] : two_decimals) EXPECT_EQ(UITool::DisPoseString(value), text) << value;
}

TEST(UIToolFormat, Durations) {
    // 3725 is 1 * 3600 + 2 * 60 + 5. Without hours the same value is 62 full minutes and 5
    // seconds.
    EXPECT_EQ(UITool::ConvertSeconds(3725, true), "01:02:05");
    EXPECT_EQ(UITool::ConvertSeconds(3725, false), "62:05");  // minutes are not wrapped without hours
    EXPECT_EQ(UITool::ConvertSeconds(59, false), "00:59");
    // A negative duration is shown as zero, so a countdown that has run over doesn't print minus
    // signs.
    EXPECT_EQ(UITool::ConvertSeconds(-5, true), "00:00:00");

    // Leading units that are zero are left out, but zeros after the first unit stay: 3600 keeps
    // its 0 minutes and 0 seconds, while 125 shows no hours.
    const std::vector<std::pair<int32_t, std::string>> chinese = {
        {3725, "1时2分5秒"}, {3600, "1时0分0秒"}, {125, "2分5秒"}, {5, "5秒"}, {0, "0秒"}};
    for (const auto& [seconds, text] : chinese) EXPECT_EQ(UITool::ConvertSecondsChinese(seconds), text) << seconds;
}

TEST(UIToolFormat, ChineseNumerals) {
    // Two-digit numbers are spelled digit by digit, so 10 is "one zero" and 23 is "two three". 100
    // and -1 lie outside the range of 0 to 99 and give an empty text.
    const std::vector<std::pair<int32_t, std::string>> numerals = {
        {0, "零"}, {7, "七"}, {10, "一零"}, {23, "二三"}, {99, "九九"}, {100, ""}, {-1, ""}};
    for (const auto& [num, text] : numerals) EXPECT_EQ(UITool::ConvertNumToChinese(num), text) << num;
    // This conversion takes a single digit, so 10 is already out of range.
    EXPECT_EQ(UITool::ConvertLittleNumToChinese(10), "");
}

TEST(UIToolPosition, NoCameraGivesBelowTheRect) {
    // With null for all the pointers the call still returns a fixed position instead of failing.
    EXPECT_EQ(UITool::WorldPosToUIPos({1, 2, 3}, nullptr, nullptr, nullptr), glm::vec2(0, -1));
}

// The shipped UI root is an overlay canvas with a "UICamera" beside it: a
// world point must land where the main camera shows it, whether or not the
// caller hands over that camera (through it, every header sat mid-screen).
TEST_F(UiFixture, AWorldPointLandsWhereTheMainCameraShowsItOnAnOverlayCanvas) {
    engine::Screen::SetResolution(1920, 1080);
    engine::GameObject* main = engine::GameObject::Create("Main Camera");
    // The tested call is never handed this camera; the tag is what marks it as the main one.
    main->SetTag("MainCamera");
    auto* camera3D = main->AddComponent<engine::Camera>();
    main->transform()->SetPosition({0, 0, -10});
    engine::GameObject* root = engine::GameObject::Create("UIManager");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    engine::GameObject* uiCamGo = engine::GameObject::Create("UICamera");
    uiCamGo->transform()->SetParent(root->transform(), false);
    auto* uiCamera = uiCamGo->AddComponent<engine::Camera>();
    uiCamera->SetOrthographic(true);
    uiCamera->SetOrthographicSize(5.4f);
    engine::GameObject* layer = engine::GameObject::Create("HeaderDlg");
    auto* rect = layer->AddComponent<engine::RectTransform>();
    rect->SetParent(root->transform(), false);
    // Anchors from corner to corner and a zero size delta stretch the rectangle over its whole
    // parent.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    // No frame is stepped in this test, so the root canvas has to be given its size here before
    // positions are converted.
    engine::Canvas::UpdateRootCanvases();
    // The two points lie 10 and 14 units in front of the camera along z, on opposite sides of the
    // middle, so mistakes in depth or sign would show.
    for (const glm::vec3 world : {glm::vec3(1, 2, 0), glm::vec3(-3, -1, 4)}) {
        const glm::vec3 screen = camera3D->WorldToScreenPoint(world);
        for (engine::Camera* held : {uiCamera, static_cast<engine::Camera*>(nullptr)}) {
            const glm::vec2 local = UITool::WorldPosToUIPos(world, rect, held);
            // Goes the way back: from the local position through the rectangle to the screen. The
            // null camera is right for an overlay canvas, whose world coordinates are screen
            // pixels. The result must meet the main camera's own projection of the point.
            const glm::vec2 back = engine::RectTransformUtility::WorldToScreenPoint(
                nullptr, rect->TransformPoint(glm::vec3(local, 0)));
            EXPECT_NEAR(back.x, screen.x, 0.01f);
            EXPECT_NEAR(back.y, screen.y, 0.01f);
        }
    }
}

// The answer for a rectangle is kept between calls (every header asks for its
// parent's every frame): each change of its canvases must show at once.
TEST_F(UiFixture, TheCanvasCameraFollowsTheRectanglesCanvases) {
    auto* uiCamera = engine::GameObject::Create("UICamera")->AddComponent<engine::Camera>();
    auto makeCanvas = [](const std::string& name, engine::RenderMode mode) {
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->SetRenderMode(mode);
        return canvas;
    };
    engine::Canvas* overlay = makeCanvas("Overlay", engine::RenderMode::ScreenSpaceOverlay);
    engine::Canvas* seen = makeCanvas("Seen", engine::RenderMode::ScreenSpaceCamera);
    engine::GameObject* layer = engine::GameObject::Create("HeaderDlg");
    auto* rect = layer->AddComponent<engine::RectTransform>();
    // Asks anew on each call, so every expectation below tests whether the kept answer was renewed
    // after the change just before it.
    auto camera = [&] { return UITool::CanvasCamera(rect, uiCamera); };
    // Without a canvas above it, the rectangle gets the camera the caller passed in.
    EXPECT_EQ(camera(), uiCamera);  // under no canvas
    rect->SetParent(overlay->transform(), false);
    // An overlay canvas is drawn without a camera, hence null.
    EXPECT_EQ(camera(), nullptr);
    rect->SetParent(seen->transform(), false);
    EXPECT_EQ(camera(), uiCamera);
    // Only the mode changes here, not the parent, so watching for a new parent would not be enough
    // to renew the answer.
    seen->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(camera(), nullptr);
    seen->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(camera(), uiCamera);
    // A camera canvas nested in the overlay one takes the root's way.
    seen->transform()->SetParent(overlay->transform(), false);
    EXPECT_EQ(camera(), nullptr);
    overlay->SetEnabled(false);
    // With the outer canvas disabled, the nested one counts as the root and its own camera mode
    // decides.
    EXPECT_EQ(camera(), uiCamera);
    overlay->SetEnabled(true);
    EXPECT_EQ(camera(), nullptr);
    // The nearest canvas is looked for among active objects only.
    rect->SetParent(overlay->transform(), false);
    EXPECT_EQ(camera(), nullptr);
    overlay->gameObject()->SetActive(false);
    // The rectangle now sits directly under the inactive canvas, so the answer is the same as
    // under no canvas.
    EXPECT_EQ(camera(), uiCamera);
    overlay->gameObject()->SetActive(true);
    EXPECT_EQ(camera(), nullptr);
    // A canvas being destroyed no longer counts, from the call on.
    engine::Object::Destroy(overlay);
    // No frame passes between Destroy and this check, so the answer can't wait until the object is
    // really gone.
    EXPECT_EQ(camera(), uiCamera);
}

namespace {

class PanelTest : public UiFixture {
protected:
    engine::Transform* panel = nullptr;
    engine::Transform *frame = nullptr, *frameTemp = nullptr, *content = nullptr, *button = nullptr;

    // The panel must exist before this is called, since the new object is parented to it.
    engine::Transform* Child(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(panel, false);
        return go->transform();
    }
    // A framed panel: frame, frame_temp, Content (with `bodyParts` children) and a button.
    void MakePanel(int bodyParts) {
        panel = engine::GameObject::Create("Panel")->transform();
        // A graphic makes the object a UI rectangle: its transform is taken after.
        Child("frame")->gameObject()->AddComponent<engine::Image>();
        frame = panel->Find("frame");
        frameTemp = Child("frame_temp");
        // A width other than 1 makes it visible whether an animation puts the original scale back.
        frameTemp->SetLocalScale({0.8f, 1, 1});
        content = Child("Content");
        for (int i = 0; i < bodyParts; ++i) {
            engine::GameObject* part = engine::GameObject::Create("Part");
            // The parts are texts so that a test can read their alpha after the body has appeared.
            part->AddComponent<engine::Text>();
            part->transform()->SetParent(content, false);
        }
        button = Child("CloseBt");
        button->gameObject()->AddComponent<engine::Button>();
    }
};

}  // namespace

TEST_F(PanelTest, OpenShowsFrameButtonsAndBody) {
    MakePanel(1);
    UITool::DoOpenDlgAni(panel);
    // Buttons and body are switched off inside the call, so they don't show while the frame is
    // still opening.
    EXPECT_FALSE(button->gameObject()->activeSelf());
    EXPECT_FALSE(content->gameObject()->activeSelf());
    Run(1.0);
    EXPECT_TRUE(frame->gameObject()->activeSelf());
    // The frame_temp object is off at the end and has its own 0.8 width again, ready for another
    // run.
    EXPECT_FALSE(frameTemp->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(frameTemp->localScale().x, 0.8f);
    EXPECT_FLOAT_EQ(frame->localScale().y, 1.0f);
    EXPECT_TRUE(button->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(button->localScale().x, 1.0f);
    EXPECT_TRUE(content->gameObject()->activeSelf());
    ASSERT_GT(content->childCount(), 0);
    auto* text = content->GetChild(0)->GetComponent<engine::Text>();
    ASSERT_TRUE(text);
    // Full alpha shows that the body's appearance had finished within the second.
    EXPECT_FLOAT_EQ(text->alpha(), 1.0f);
}

TEST_F(PanelTest, OpenWithAnEmptyBodyShowsNoBody) {
    MakePanel(0);
    UITool::DoOpenDlgAni(panel);
    Run(1.0);
    EXPECT_TRUE(frame->gameObject()->activeSelf());
    // Content was created active, so the opening has switched it off and, with no children in it,
    // left it off.
    EXPECT_FALSE(content->gameObject()->activeSelf());
}

TEST_F(PanelTest, CloseCollapsesTheFrameAndGivesTheButtonsBack) {
    MakePanel(1);
    bool done = false;
    UITool::DoCloseDlgAni(panel, [&] { done = true; });
    EXPECT_FALSE(button->gameObject()->activeSelf());
    EXPECT_FALSE(content->gameObject()->activeSelf());
    // The closing takes longer than 0.3 s and at most 0.6 s; the callback must not come before it
    // ends.
    Run(0.3);
    EXPECT_FALSE(done);
    Run(0.3);
    EXPECT_TRUE(done);
    // The button's own active state is restored although the panel is closed, so it isn't left
    // switched off for the next use.
    EXPECT_TRUE(button->gameObject()->activeSelf());
    // The frame stays flat after closing, while frame_temp gets its old width back.
    EXPECT_FLOAT_EQ(frame->localScale().y, 0.0f);
    EXPECT_FLOAT_EQ(frameTemp->localScale().x, 0.8f);
}
