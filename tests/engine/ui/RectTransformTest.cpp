/*
 * Checks rectangle layout under canvases by setting anchors, pivot, position and size and
 * comparing the resulting rectangles with figures worked out by hand. One table of placements
 * serves twice, under an overlay canvas and under one shown through a camera, so both paths have
 * to give the same pixels. The later tests change something afterwards, such as a parent's size, a
 * canvas's parent or the screen's resolution, and check what follows and what stays. Some call
 * Canvas::UpdateRootCanvases directly, some step frames, and others read the result straight after
 * a setter.
 */
#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"

using namespace uitest;

namespace {

// The tolerance lets the expected figures write thirds to three decimals, as in 646.667.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

// The first five members are in canvas units and screen is in pixels, so the expected figures
// carry the 2/3 scale. In the first row the right edge is 1280 - 10 * 2/3 = 1273.333 and the width
// 200 * 2/3 = 133.333, which puts x at 1140.
struct Placement {
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect screen;  // expected, on a 1280 x 720 screen for a 1920 x 1080 reference
};

const Placement kPlacements[] = {
    // Top-right corner, 10 units in.
    {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {1140, 646.667f, 133.333f, 66.667f}},
    // Stretched along the bottom with 20 units of margin.
    {{0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-40, 80}, {13.333f, 13.333f, 1253.333f, 53.333f}},
    // Centre anchor, pivot at the lower-left corner.
    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, {640, 360, 66.667f, 33.333f}},
};

RectTransform* Place(Transform* parent, const Placement& p) {
    GameObject* go = GameObject::Create("Item");
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetParent(parent, false);
    rt->SetAnchorMin(p.anchorMin);
    rt->SetAnchorMax(p.anchorMax);
    rt->SetPivot(p.pivot);
    rt->SetAnchoredPosition(p.anchoredPosition);
    rt->SetSizeDelta(p.sizeDelta);
    return rt;
}

}  // namespace

TEST_F(UiFixture, AnchorsAndPivotGiveTheScreenRectUnderACanvasScaler) {
    Screen::SetResolution(1280, 720);
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1920, 1080});
    Canvas::UpdateRootCanvases();
    // Both ratios agree, 1280 / 1920 and 720 / 1080, so the factor does not depend on which side
    // of the screen is matched.
    EXPECT_NEAR(canvas->scaleFactor(), 2.0f / 3.0f, 1e-5f);
    // The canvas measures itself in its own units, 1280 / (2/3) = 1920 wide, around an origin at
    // its centre.
    ExpectRect(canvas->rectTransform()->rect(), -960, -540, 1920, 1080);
    for (const auto& p : kPlacements) {
        RectTransform* rt = Place(canvas->transform(), p);
        ExpectRect(rt->GetScreenRect(), p.screen.x, p.screen.y, p.screen.width, p.screen.height);
        // The centre maps back into the rectangle's own space.
        glm::vec2 local;
        // An ASSERT, because local has no value until the call fills it and the next line reads
        // it.
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, p.screen.center(), nullptr, local));
        EXPECT_NEAR(local.x, rt->rect().center().x, 0.01f);
        EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, p.screen.center(), nullptr));
        // One pixel left of and below the lower-left corner has to miss.
        EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, p.screen.min() - glm::vec2(1), nullptr));
    }
}

TEST_F(UiFixture, CameraCanvasShowsRectanglesWhereTheOverlayDoes) {
    Screen::SetResolution(1280, 720);
    GameObject* camGo = GameObject::Create("UICamera");
    // The camera stands away from the origin and is turned, so the table's pixels come out only if
    // the canvas takes up the camera's position and rotation.
    camGo->transform()->SetPosition({30, -5, 12});
    camGo->transform()->SetEulerAngles({20, 35, 0});
    auto* cam = camGo->AddComponent<Camera>();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1920, 1080});
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(cam);
    EXPECT_EQ(canvas->EventCamera(), cam);
    for (const auto& p : kPlacements) {
        RectTransform* rt = Place(canvas->transform(), p);
        ExpectRect(rt->GetScreenRect(), p.screen.x, p.screen.y, p.screen.width, p.screen.height);
        EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, p.screen.center(), cam));
    }
}

TEST_F(UiFixture, ResizingAParentCarriesItsChildrenAndPositionsStayInStep) {
    RectTransform* panel = Box("Panel", canvas->transform(), {0, 0}, {400, 200});
    GameObject* go = GameObject::Create("Fill");
    auto* fill = go->AddComponent<RectTransform>();
    fill->SetParent(panel, false);
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    fill->SetSizeDelta({-20, -20});
    ExpectRect(fill->rect(), -190, -90, 380, 180);

    panel->SetSizeDelta({600, 300});
    ExpectRect(fill->rect(), -290, -140, 580, 280);
    // With anchors at both ends of the panel and a centred pivot, the child's origin stays on the
    // panel's centre whatever the panel's size.
    EXPECT_EQ(fill->localPosition(), glm::vec3(0, 0, 0));

    // Setting the local position moves the anchored position, and back.
    fill->SetLocalPosition({15, -5, 0});
    EXPECT_EQ(fill->anchoredPosition(), glm::vec2(15, -5));
    // The anchored position is kept, but the point it counts from moves with the pivot to the
    // panel's lower-left corner at (-300, -150). The local position becomes (-300 + 15, -150 - 5).
    fill->SetPivot({0, 0});
    EXPECT_EQ(fill->anchoredPosition(), glm::vec2(15, -5));
    EXPECT_EQ(fill->localPosition(), glm::vec3(-285, -155, 0));
    // A place (1, 2) from the panel's centre is (301, 152) from that corner.
    fill->SetPosition(panel->position() + glm::vec3(1, 2, 0));
    EXPECT_EQ(fill->anchoredPosition(), glm::vec2(301, 152));

    // Offsets move the edges, keeping the other one.
    fill->SetOffsetMax({0, 0});
    EXPECT_EQ(fill->offsetMax(), glm::vec2(0, 0));
    EXPECT_EQ(fill->offsetMin(), glm::vec2(301, 152));
}

TEST_F(UiFixture, CameraUnderItsOwnCanvasStaysPutAndTheCanvasSettles) {
    GameObject* camGo = GameObject::Create("UICamera");
    camGo->transform()->SetParent(canvas->transform(), false);
    camGo->transform()->SetLocalPosition({0, 0, -100});
    auto* cam = camGo->AddComponent<Camera>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(cam);
    RectTransform* box = Box("Box", canvas->transform(), {100, 50}, {10, 10});
    Frame();
    // The canvas follows a camera that is its own child, so moving one could push the other a
    // little further each frame. Positions are taken after one settling frame and compared after
    // three more, where a drift would add up.
    glm::vec3 camera = camGo->transform()->position(), root = canvas->transform()->position();
    Frame(3);
    EXPECT_LT(glm::length(camGo->transform()->position() - camera), 1e-4f);
    EXPECT_LT(glm::length(canvas->transform()->position() - root), 1e-4f);
    glm::vec2 at = box->GetScreenCenter();
    EXPECT_NEAR(at.x, 1060, 0.01f);
    EXPECT_NEAR(at.y, 590, 0.01f);
}

TEST_F(UiFixture, ANestedCanvasKeepsItsRootAsItMovesAndTakesTheRootOfANewParent) {
    // The root is kept between moves; a new parent, or a canvas switched
    // off above, gives another.
    Canvas* other = MakeCanvas("OtherRoot", 1);
    RectTransform* holder = Box("Holder", canvas->transform(), {0, 0}, {100, 100});
    Canvas* nested = holder->gameObject()->AddComponent<Canvas>();
    EXPECT_EQ(nested->rootCanvas(), canvas);
    for (int i = 0; i < 3; ++i) {
        holder->SetAnchoredPosition({10.0f * static_cast<float>(i), 0});
        Frame();
        EXPECT_EQ(nested->rootCanvas(), canvas) << "move " << i;
    }
    // No frame runs between the new parent and the check, so the root has to be right as soon as
    // it is asked for.
    holder->SetParent(other->transform(), false);
    EXPECT_EQ(nested->rootCanvas(), other);
    EXPECT_FALSE(nested->isRootCanvas());
    // With its only ancestor canvas switched off, the nested canvas counts as its own root.
    other->SetEnabled(false);
    EXPECT_EQ(nested->rootCanvas(), nested);
    // Switched on again first, so that the last check rests on the missing parent and not on a
    // disabled canvas.
    other->SetEnabled(true);
    holder->SetParent(nullptr, false);
    EXPECT_TRUE(nested->isRootCanvas());
}

// The root update passes world-space canvases over: one placed by hand keeps
// its rectangle and place among screen canvases that follow the screen, and
// takes the screen once it is switched to overlay.
TEST_F(UiFixture, RootUpdateLeavesWorldCanvasesAndFollowsTheScreen) {
    Screen::SetResolution(800, 600);
    Canvas* world = MakeCanvas("Header", 1);
    world->SetRenderMode(RenderMode::WorldSpace);
    RectTransform* wrt = world->rectTransform();
    wrt->SetSizeDelta({3, 1});
    wrt->SetPosition({5, 2, -7});
    Canvas* scaled = MakeCanvas("Scaled", 2);
    // The factor divides the screen into canvas units: 800 x 600 at factor 2 gives a rectangle of
    // 400 x 300.
    scaled->SetScaleFactor(2);
    Canvas::UpdateRootCanvases();
    ExpectRect(canvas->rectTransform()->rect(), -400, -300, 800, 600);
    ExpectRect(scaled->rectTransform()->rect(), -200, -150, 400, 300);
    ExpectRect(wrt->rect(), -1.5f, -0.5f, 3, 1);

    Screen::SetResolution(1024, 512);
    Canvas::UpdateRootCanvases();
    ExpectRect(canvas->rectTransform()->rect(), -512, -256, 1024, 512);
    ExpectRect(scaled->rectTransform()->rect(), -256, -128, 512, 256);
    EXPECT_NEAR(scaled->rectTransform()->lossyScale().x, 2, 1e-6f);
    ExpectRect(wrt->rect(), -1.5f, -0.5f, 3, 1);
    EXPECT_NEAR(glm::length(wrt->position() - glm::vec3(5, 2, -7)), 0, 1e-6f);

    world->SetRenderMode(RenderMode::ScreenSpaceOverlay);
    Screen::SetResolution(640, 480);
    Canvas::UpdateRootCanvases();
    ExpectRect(wrt->rect(), -320, -240, 640, 480);
    // An overlay canvas has its origin at the screen's centre, (320, 240) for 640 x 480, so the
    // position set by hand is gone.
    EXPECT_NEAR(glm::length(wrt->position() - glm::vec3(320, 240, 0)), 0, 1e-4f);
}
