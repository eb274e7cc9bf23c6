/*
 * Checks how pointer and text input gets from injected screen positions to the handlers on UI and
 * scene objects. The tests build boxes on the fixture's canvas, feed input through Tap, Drag or
 * the Input injection calls, and then compare recorded event lists or ask what lies on top.
 * Raycast queries answer at once from the current hierarchy, while the pointer-over state and
 * typed text are checked after a Frame. Some tests add filters or a scene raycaster that decide
 * what may take a press.
 */
#include <vector>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Ray.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

using namespace uitest;

namespace {

// Records the events a target receives.
class Probe : public Behaviour,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
public:
    std::vector<std::string> events;
    glm::vec2 lastPressPosition{0.0f};
    void OnPointerDown(PointerEventData& d) override {
        events.push_back("down");
        lastPressPosition = d.pressPosition;
    }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData&) override {
        // Runs of drag events collapse into one entry, so the expected lists do not depend on how
        // many steps a drag takes.
        if (events.empty() || events.back() != "drag") events.push_back("drag");
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

// A scene object that only wants presses and releases, like a building.
class SceneTap : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    // With no click handler here, a full tap leaves exactly down and up.
    std::vector<std::string> events;
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
};

// Unwraps the hit's object handle so that it compares directly with gameObject(); a point with
// nothing under it gives null.
GameObject* TopAt(glm::vec2 p) { return EventSystem::RaycastTop(p).gameObject.get(); }

}  // namespace

// In x from the centre, Back spans -200 to 200, Child -50 to 50 and Front 50 to 250. So 120 lies
// on Back and Front but not on Child, -150 on Back alone and 500 on nothing.
TEST_F(UiFixture, TopMostTargetWinsInDrawOrder) {
    Transform* root = canvas->transform();
    RectTransform* back = Box("Back", root, {0, 0}, {400, 400});
    RectTransform* child = Box("Child", back, {0, 0}, {100, 100});
    RectTransform* front = Box("Front", root, {150, 0}, {200, 200});  // later sibling, overlaps Back's right part
    Frame();

    EXPECT_EQ(TopAt(Centre()), child->gameObject());                       // children over parents
    EXPECT_EQ(TopAt(Centre() + glm::vec2(120, 0)), front->gameObject());   // later siblings over earlier
    EXPECT_EQ(TopAt(Centre() + glm::vec2(-150, 0)), back->gameObject());
    EXPECT_EQ(TopAt(Centre() + glm::vec2(500, 0)), nullptr);

    // Moving Back last puts it and its child over Front.
    back->SetAsLastSibling();
    // No Frame runs between the reorder and this query, so the raycast must read the sibling order
    // as it stands now.
    EXPECT_EQ(TopAt(Centre() + glm::vec2(120, 0)), back->gameObject());

    // A canvas of higher sorting order is over the first, whatever the hierarchy.
    Canvas* popup = MakeCanvas("Popup", 5);
    RectTransform* cover = Box("Cover", popup->transform(), {0, 0}, {50, 50});
    Frame();
    EXPECT_EQ(TopAt(Centre()), cover->gameObject());
    popup->SetSortingOrder(-1);
    EXPECT_EQ(TopAt(Centre()), child->gameObject());

    // Without a raycaster a canvas takes no input.
    popup->SetSortingOrder(5);
    // The order is back at 5, so Cover would win here if the missing raycaster did not take its
    // canvas out of the search.
    Object::DestroyImmediate(popup->GetComponent<GraphicRaycaster>());
    EXPECT_EQ(TopAt(Centre()), child->gameObject());
}

TEST_F(UiFixture, CanvasGroupBlockingAndHiddenTargetsLetThePointerThrough) {
    Transform* root = canvas->transform();
    RectTransform* under = Box("Under", root, {0, 0}, {300, 300});
    RectTransform* panel = Box("Panel", root, {0, 0}, {300, 300});
    RectTransform* inner = Box("Inner", panel, {0, 0}, {100, 100});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    Frame();
    EXPECT_EQ(TopAt(Centre()), inner->gameObject());

    // The group on Panel speaks for its whole subtree: Inner stops blocking too, and Under, which
    // has the same area, is hit instead.
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(TopAt(Centre()), under->gameObject());

    // A group below that ignores its parents blocks again for its own subtree.
    auto* own = inner->gameObject()->AddComponent<CanvasGroup>();
    own->SetIgnoreParentGroups(true);
    EXPECT_EQ(TopAt(Centre()), inner->gameObject());

    group->SetBlocksRaycasts(true);
    // Panel blocks again by now, so only its being inactive lets the pointer through. Inner goes
    // with it, despite its own group.
    panel->gameObject()->SetActive(false);
    EXPECT_EQ(TopAt(Centre()), under->gameObject());
    under->GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(TopAt(Centre()), nullptr);
}

TEST_F(UiFixture, PointerOverUiFollowsThePointer) {
    Box("Panel", canvas->transform(), {0, 0}, {200, 200});
    Input::InjectPointerMove(960, 540);
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverUi());
    Input::InjectPointerMove(10, 10);
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverUi());
    // The pointer returns to a point that counted as over the UI before, so a false answer comes
    // from the disabled event system and not from the position.
    events->SetEnabled(false);
    Input::InjectPointerMove(960, 540);
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverUi());  // no current event system
}

// The movement must exceed the threshold of 5 to be a drag: 3, 4 gives exactly 5 squared and still
// clicks. Once a drag has begun the release brings no click, and up arrives before end.
TEST_F(UiFixture, TapVersusDragBySquaredMovement) {
    auto* probe = Box("Target", canvas->transform(), {0, 0}, {400, 400})->gameObject()->AddComponent<Probe>();
    events->SetPixelDragThreshold(5);
    struct Case {
        glm::vec2 move;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{3, 4}, {"down", "up", "click"}},                    // squared 25: still a tap
        {{4, 4}, {"down", "begin", "drag", "up", "end"}},     // squared 32: a drag
        {{0, 60}, {"down", "begin", "drag", "up", "end"}},
    };
    for (const auto& c : cases) {
        probe->events.clear();
        // With two steps the 4, 4 move passes through 2, 2, whose squared length of 8 is under 25,
        // so that drag begins only at the second step. The 0, 60 move begins at the first.
        Drag(Centre(), Centre() + c.move, 2);
        EXPECT_EQ(probe->events, c.expected) << "move " << c.move.x << ", " << c.move.y;
        EXPECT_EQ(probe->lastPressPosition, Centre());
    }
}

// The press stays with A: let go over B, the pointer sends its up to A and nothing to B. A click
// needs the release to be over the pressed target, so neither gets one.
TEST_F(UiFixture, ReleaseGoesToThePressedObjectClickOnlyOverIt) {
    auto* a = Box("A", canvas->transform(), {-300, 0}, {200, 200})->gameObject()->AddComponent<Probe>();
    auto* b = Box("B", canvas->transform(), {300, 0}, {200, 200})->gameObject()->AddComponent<Probe>();
    events->SetPixelDragThreshold(1000);  // no drag: the move alone must not click B
    Drag(Centre() + glm::vec2(-300, 0), Centre() + glm::vec2(300, 0));
    EXPECT_EQ(a->events, (std::vector<std::string>{"down", "up"}));
    EXPECT_TRUE(b->events.empty());
}

// A state that silences the button is set back before the next one is tried, and the count of 1
// from the first tap must hold to the end.
TEST_F(UiFixture, ButtonClickThroughInputCallsItsListenerOnce) {
    RectTransform* rt = Box("Ok", canvas->transform(), {0, -100}, {160, 60});
    auto* button = rt->gameObject()->AddComponent<Button>();
    RectTransform* label = Box("Text", rt, {0, 0}, {160, 60});  // a child takes the hit, the button the click
    (void)label;
    int clicks = 0;
    int id = button->onClick().AddListener([&] { ++clicks; });
    glm::vec2 at = Centre() + glm::vec2(0, -100);

    Tap(at);
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(false);
    Tap(at);
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);

    // The group sits on the canvas, above both the button and the label that is hit, so its flag
    // has to act down through the hierarchy.
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Tap(at);
    EXPECT_EQ(clicks, 1);
    group->SetInteractable(true);

    rt->gameObject()->SetActive(false);
    Tap(at);
    EXPECT_EQ(clicks, 1);
    rt->gameObject()->SetActive(true);

    // The button is active and interactable again, so the unchanged count shows that the listeners
    // are gone: first by the id AddListener returned, then two at once by RemoveAllListeners.
    button->onClick().RemoveListener(id);
    Tap(at);
    EXPECT_EQ(clicks, 1);
    button->onClick().AddListener([&] { ++clicks; });
    button->onClick().AddListener([&] { ++clicks; });
    button->onClick().RemoveAllListeners();
    Tap(at);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, SceneObjectsGetPressesWhenNoUiIsHit) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<Camera>();
    GameObject* building = GameObject::Create("Building");
    auto* tap = building->AddComponent<SceneTap>();
    std::vector<glm::vec3> rays;
    // Returns Building for whatever ray it gets, so only a UI hit can keep a press away from it.
    // The recorded directions show that a ray was really cast.
    EventSystem::SetSceneRaycaster([&](const Ray& r) -> GameObject* {
        rays.push_back(r.direction);
        return building;
    });
    RectTransform* hud = Box("Hud", canvas->transform(), {0, 400}, {1920, 200});

    Tap(Centre());
    EXPECT_EQ(tap->events, (std::vector<std::string>{"down", "up"}));
    ASSERT_FALSE(rays.empty());
    EXPECT_NEAR(rays.front().z, 1.0f, 1e-4f);  // through the screen centre, straight ahead

    tap->events.clear();
    Tap(glm::vec2(hud->GetScreenCenter()));
    EXPECT_TRUE(tap->events.empty());  // the UI blocks the scene
}

TEST_F(UiFixture, ToggleGroupKeepsOneOn) {
    auto* group = Box("Group", canvas->transform(), {0, 0}, {10, 10})->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        auto* t = Box("T" + std::to_string(i), canvas->transform(), {-200.0f + 200.0f * i, 200}, {100, 100})
                      ->gameObject()
                      ->AddComponent<Toggle>();
        t->SetGroup(group);
        toggles.push_back(t);
    }
    Frame();  // the group's first frame turns one on
    EXPECT_TRUE(toggles[0]->isOn());
    std::vector<bool> seen;
    // Added after the group has chosen T0, so the list holds only what the two taps cause. The
    // second tap leaves the toggle on yet still reports, which gives true twice.
    toggles[2]->onValueChanged().AddListener([&](bool on) { seen.push_back(on); });
    Tap(Centre() + glm::vec2(200, 200));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    Tap(Centre() + glm::vec2(200, 200));  // the last one on stays on
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
}

TEST_F(UiFixture, SliderFollowsThePointer) {
    RectTransform* rt = Box("Slider", canvas->transform(), {0, 0}, {400, 40});
    auto* slider = rt->gameObject()->AddComponent<Slider>();
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    slider->onValueChanged().AddListener([&](float v) { values.push_back(v); });
    // The bar spans x 760..1160: a press at 840 is 0.2 of it; the drag then passes 0.47, 0.73 and 1.
    Drag(Centre() + glm::vec2(-120, 0), Centre() + glm::vec2(200, 0), 3);
    // On a range of 0 to 10 in whole numbers, 0.2 gives 2, 0.47 gives 4.7 and rounds to 5, 0.73
    // gives 7.3 and rounds to 7, and the end gives 10. The press alone already sets the first
    // value.
    EXPECT_EQ(values, (std::vector<float>{2, 5, 7, 10}));
    slider->SetValue(-4);
    EXPECT_EQ(slider->value(), 0);
}

TEST_F(UiFixture, InputFieldTakesTypedTextWhileFocused) {
    auto* field = Box("InputField", canvas->transform(), {0, 0}, {300, 60})->gameObject()->AddComponent<InputField>();
    field->SetContentType(ContentType::IntegerNumber);
    field->SetCharacterLimit(3);
    std::vector<std::string> ends;
    field->onEndEdit().AddListener([&](const std::string& s) { ends.push_back(s); });
    Input::InjectText("12");
    Frame();
    EXPECT_EQ(field->text(), "");  // not focused

    Tap(Centre());
    EXPECT_TRUE(field->isFocused());
    // Characters are taken in turn: 4 is kept, the letter is refused by the integer type, 5 and 6
    // fill the limit of three, the backspace removes 6 and 7 takes the free place.
    Input::InjectText("4a56\b7");
    Frame();
    EXPECT_EQ(field->text(), "457");

    Tap(Centre() + glm::vec2(500, 0));  // pressing elsewhere ends the edit
    EXPECT_FALSE(field->isFocused());
    Tap(Centre());
    // The newline ends the edit and does not enter the text, so the second report carries 457
    // again.
    Input::InjectText("\n");
    Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"457", "457"}));
}

namespace {
// A screen-wide cover whose hole, a screen rectangle, lets the pointer through.
class HoleInCover : public Behaviour, public ICanvasRaycastFilter {
public:
    Rect hole;
    // False makes the raycast pass over the cover and go on to what lies beneath. The hole is
    // compared with the raycast point directly, so it must be in screen pixels.
    bool IsRaycastLocationValid(const glm::vec2& p, const Camera*) const override { return !hole.Contains(p); }
};
}  // namespace

TEST_F(UiFixture, TapInsideAHoleReachesTheButtonBeneathAndOutsideIsEaten) {
    RectTransform* button = Box("Button", canvas->transform(), {0, 0}, {400, 400});
    auto* probe = button->gameObject()->AddComponent<Probe>();
    RectTransform* cover = Box("MaskBg", canvas->transform(), {0, 0}, {1920, 1080});
    auto* hole = cover->gameObject()->AddComponent<HoleInCover>();
    // Corner first, then size: the hole spans 860 to 1060 in x and 440 to 640 in y. Button reaches
    // 1160, so a point 150 right of the centre is on it but outside the hole.
    hole->hole = Rect(Centre() - glm::vec2(100), glm::vec2(200));
    Frame();
    struct Case {
        glm::vec2 at;
        GameObject* top;
        bool clicked;
    };
    const Case cases[] = {
        {Centre(), button->gameObject(), true},                       // in the hole
        {Centre() + glm::vec2(150, 0), cover->gameObject(), false},   // on the button, outside the hole
        {Centre() + glm::vec2(600, 300), cover->gameObject(), false}, // far from both
    };
    for (const Case& c : cases) {
        probe->events.clear();
        EXPECT_EQ(TopAt(c.at), c.top);
        Tap(c.at);
        // When the cover takes the tap the probe's list stays empty, which counts as not clicked.
        EXPECT_EQ(!probe->events.empty() && probe->events.back() == "click", c.clicked) << c.at.x << "," << c.at.y;
    }
    // A filter switched off leaves the whole cover catching taps.
    hole->SetEnabled(false);
    probe->events.clear();
    Tap(Centre());
    EXPECT_TRUE(probe->events.empty());
}

// The pointer follows changes of sibling order, parents and hidden dialogs
// made after earlier raycasts.
TEST_F(UiFixture, RaycastsFollowHierarchyChangesBetweenTaps) {
    RectTransform* back = Box("Back", canvas->transform(), {0, 0}, {300, 300});
    RectTransform* front = Box("Front", canvas->transform(), {0, 0}, {300, 300});
    RectTransform* dialog = Box("Dialog", canvas->transform(), {0, 0}, {300, 300});
    dialog->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(TopAt(Centre()), front->gameObject());
    front->SetAsFirstSibling();
    EXPECT_EQ(TopAt(Centre()), back->gameObject());
    // Front had just gone below Back; as its child it is over it again.
    front->SetParent(back, false);
    EXPECT_EQ(TopAt(Centre()), front->gameObject());
    dialog->gameObject()->SetActive(true);
    EXPECT_EQ(TopAt(Centre()), dialog->gameObject());
    Input::InjectPointerMove(960, 540);
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverUi());
    Object::DestroyImmediate(dialog->gameObject());
    // Front is a child of Back by now and is destroyed with it, which leaves the centre bare.
    Object::DestroyImmediate(back->gameObject());
    EXPECT_EQ(TopAt(Centre()), nullptr);
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverUi());
}

TEST_F(UiFixture, APressFilterLetsOnlyWhatItAcceptsTakeAPress) {
    auto* allowed = Box("Allowed", canvas->transform(), {-200, 0}, {100, 100})->gameObject()->AddComponent<Probe>();
    auto* refused = Box("Refused", canvas->transform(), {200, 0}, {100, 100})->gameObject()->AddComponent<Probe>();
    // The filter gets the object under the pointer. Over empty space that is not Allowed either,
    // so such a point is refused as well.
    EventSystem::SetPressFilter([allowed](GameObject* hit) { return hit == allowed->gameObject(); });
    Frame();
    Tap(Centre() + glm::vec2(-200, 0));
    Tap(Centre() + glm::vec2(200, 0));
    // Starts on Refused and ends on empty space, so a drag that began in spite of the filter would
    // show in its list.
    Drag(Centre() + glm::vec2(200, 0), Centre() + glm::vec2(200, 300));
    EXPECT_EQ(allowed->events, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_TRUE(refused->events.empty()) << "no down, click or drag";
    // A refused point, empty or not, counts as covered: scene objects under it are not picked.
    for (glm::vec2 p : {Centre() + glm::vec2(200, 0), Centre() + glm::vec2(600, 300)}) {
        Input::InjectPointerMove(p.x, p.y);
        Frame();
        EXPECT_TRUE(EventSystem::IsPointerOverUi());
    }
    EventSystem::ClearPressFilter();
    Tap(Centre() + glm::vec2(200, 0));
    EXPECT_EQ(refused->events, (std::vector<std::string>{"down", "up", "click"}));
    Input::InjectPointerMove(Centre().x + 600, Centre().y + 300);
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverUi());
}
