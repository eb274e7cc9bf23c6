/*
 * Checks where layout groups, size fitters and scroll views put their children, and when a layout
 * is rebuilt. A test builds a parent box with cells, triggers a rebuild through LayoutRebuilder or
 * by running a Frame, and reads positions back as distances from the parent's top-left. Two of the
 * tables run their changes against one living group, so a case starts from the state the earlier
 * ones left. A subclass that counts placement steps shows which changes cost a rebuild and which
 * do not.
 */
#include <functional>

#include "UiFixture.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"

using namespace uitest;

namespace {

// Left and top edges of a child inside its parent's rectangle, measured from the parent's top-left.
glm::vec2 Inset(const RectTransform* child) {
    // rect() is relative to a rectangle's own pivot and localPosition places that pivot in the
    // parent, so their sum gives the child's edges in the parent's space. With y growing upwards,
    // the top inset is taken from yMax. A child 100 wide with a centred pivot at x -190, in a
    // parent whose xMin is -250, gives -190 - 50 + 250 = 10. Scale and rotation are not taken into
    // account.
    Rect parent = child->parentRect()->rect();
    Rect r = child->rect();
    glm::vec2 lp(child->localPosition());
    return {lp.x + r.xMin() - parent.xMin(), parent.yMax() - (lp.y + r.yMax())};
}

std::vector<RectTransform*> Children(RectTransform* parent, int n, glm::vec2 size) {
    std::vector<RectTransform*> out;
    // The cells start on top of one another at 0, 0, so the spacing seen later comes from the
    // layout alone.
    for (int i = 0; i < n; ++i) out.push_back(UiFixture::Box("Cell" + std::to_string(i), parent, {0, 0}, size));
    return out;
}

}  // namespace

TEST_F(UiFixture, HorizontalGroupPlacesItsChildren) {
    struct Case {
        bool forceExpand;
        TextAnchor alignment;
        float x[3];
        float y;
    };
    // Padding of 10, three cells of 100 and two gaps of 5 use 320 of the 500 and leave 180.
    // Without expansion the alignment moves the whole run, to 10 on the left or 10 + 180 = 190 on
    // the right. With expansion a slot is 60 wider, so starts lie 165 apart: 10, 175, 340. In y, a
    // cell of 50 centred in 100 sits 25 down.
    const Case cases[] = {
        {false, TextAnchor::MiddleLeft, {10, 115, 220}, 25},
        {true, TextAnchor::MiddleLeft, {10, 175, 340}, 25},
        {false, TextAnchor::UpperRight, {190, 295, 400}, 0},
    };
    for (const auto& c : cases) {
        RectTransform* row = Box("Row", canvas->transform(), {0, 0}, {500, 100});
        auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        group->SetPadding({10, 0, 0, 0});
        group->SetSpacing(5);
        group->SetChildAlignment(c.alignment);
        group->SetChildForceExpandWidth(c.forceExpand);
        group->SetChildForceExpandHeight(false);
        auto cells = Children(row, 3, {100, 50});
        LayoutRebuilder::ForceRebuildLayoutImmediate(row);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(Inset(cells[i]).x, c.x[i], 1e-3f) << "case with expand " << c.forceExpand << ", cell " << i;
            EXPECT_NEAR(Inset(cells[i]).y, c.y, 1e-3f);
        }
        Object::DestroyImmediate(row->gameObject());
    }
}

TEST_F(UiFixture, LayoutFollowsChangesAtTheFrameEndUnlessSwitchedOff) {
    RectTransform* column = Box("Column", canvas->transform(), {0, 0}, {200, 600});
    auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    group->SetSpacing(10);
    auto cells = Children(column, 2, {200, 50});
    Frame();
    EXPECT_EQ(Inset(cells[1]).y, 60);

    // The first cell doubles to 100, which moves the second from 50 + 10 to 100 + 10.
    cells[0]->SetSizeDelta({200, 100});
    Frame();
    EXPECT_EQ(Inset(cells[1]).y, 110);

    // A child moved by hand stays put until an input of the layout changes.
    cells[1]->SetAnchoredPosition(cells[1]->anchoredPosition() + glm::vec2(500, 0));
    Frame();
    EXPECT_EQ(Inset(cells[1]).x, 500);

    // While the group is off, hiding the first cell moves nothing. Switching it on again causes a
    // rebuild that closes the gap and also undoes the 500 shift made by hand.
    group->SetEnabled(false);
    cells[0]->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(Inset(cells[1]).y, 110);
    group->SetEnabled(true);
    Frame();
    EXPECT_EQ(Inset(cells[1]), glm::vec2(0, 0));
}

TEST_F(UiFixture, GridAndFitterSizeTheContent) {
    RectTransform* content = Box("Content", canvas->transform(), {0, 0}, {400, 10});
    content->SetPivot({0.5f, 1});
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 80});
    grid->SetSpacing({10, 20});
    grid->SetConstraint(GridConstraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(FitMode::PreferredSize);
    // The size of 1 by 1 does not matter, because the grid gives the cells its own cell size.
    auto cells = Children(content, 5, {1, 1});
    LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    EXPECT_EQ(content->rect().height, 180);  // two rows of 80 and one gap of 20
    EXPECT_EQ(cells[4]->rect().size(), glm::vec2(100, 80));
    // Rows fill from the left, so the column is the index modulo 3 and the row the index divided
    // by 3. With steps of 110 across and 100 down, cell 4 is in column 1 of row 1, at 110, 100.
    EXPECT_EQ(Inset(cells[2]), glm::vec2(220, 0));
    EXPECT_EQ(Inset(cells[4]), glm::vec2(110, 100));
}

TEST_F(UiFixture, AHiddenChildTakesNoPlaceInItsGroup) {
    // A column and a grid of three columns, each sized by a fitter; hiding
    // their second child while they run closes the gap at the frame end.
    struct Case {
        bool grid;
        glm::vec2 thirdBefore, thirdAfter;
        float heightBefore, heightAfter;
    };
    // In the column, four cells of 50 with three gaps of 10 make 230 and three cells make 170. In
    // the grid, four cells need two rows, 80 + 20 + 80 = 180; with three left one row of 80 is
    // enough, and the third cell moves from 220 to 110.
    const Case cases[] = {{false, {0, 120}, {0, 60}, 230, 170}, {true, {220, 0}, {110, 0}, 180, 80}};
    for (const auto& c : cases) {
        RectTransform* content = Box("Content", canvas->transform(), {0, 0}, {400, 10});
        content->SetPivot({0.5f, 1});
        if (c.grid) {
            auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
            grid->SetCellSize({100, 80});
            grid->SetSpacing({10, 20});
            grid->SetConstraint(GridConstraint::FixedColumnCount);
            grid->SetConstraintCount(3);
        } else {
            auto* column = content->gameObject()->AddComponent<VerticalLayoutGroup>();
            column->SetChildForceExpandHeight(false);
            column->SetChildControlHeight(false);
            column->SetSpacing(10);
        }
        content->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
        auto cells = Children(content, 4, {100, 50});
        Frame();
        const char* what = c.grid ? "grid" : "column";
        EXPECT_EQ(Inset(cells[2]), c.thirdBefore) << what;
        EXPECT_EQ(content->rect().height, c.heightBefore) << what;
        cells[1]->gameObject()->SetActive(false);
        Frame();
        EXPECT_EQ(Inset(cells[2]), c.thirdAfter) << what;
        EXPECT_EQ(content->rect().height, c.heightAfter) << what;
        Object::DestroyImmediate(content->gameObject());
    }
}

TEST_F(UiFixture, ScrollViewDragsItsContentWithinBounds) {
    RectTransform* view = Box("Scroll", canvas->transform(), {0, 0}, {300, 300});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = Box("Content", view, {0, 0}, {300, 900});
    // With the anchors and the pivot on the top edge, an anchored y of 0 shows the top of the
    // content and a larger y shows what is further down. Content of 900 in a view of 300 leaves a
    // range of 0 to 600.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 900});
    content->SetAnchoredPosition({0, 0});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->SetMovementType(MovementType::Clamped);
    std::vector<glm::vec2> changes;
    scroll->onValueChanged().AddListener([&](glm::vec2 p) { changes.push_back(p); });
    Frame();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);

    // Up by 300 in four steps; the content follows from where the drag began (after the first step).
    Drag(Centre(), Centre() + glm::vec2(40, 300));
    // The first step of 75 only starts the drag, so 225 of the 300 move the content. The
    // normalised position is 1 at the top: 1 - 225 / 600 = 0.625. The sideways 40 has no effect
    // because horizontal scrolling is off.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 225);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.625f, 1e-5f);
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back().y, 0.625f, 1e-5f);

    Drag(Centre(), Centre() + glm::vec2(0, 1000));  // far beyond the end
    // After the first step of 250 another 750 remain, and 225 + 750 is past the range, so the
    // clamped movement stops at 600.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 600);
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);

    // A dialog growing from nothing around the view leaves its content in place.
    view->SetLocalScale(glm::vec3(0, 0, 1));
    Frame();
    view->SetLocalScale(glm::vec3(1));
    Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
}

namespace {
// A column that counts its layout passes.
class CountingColumn : public VerticalLayoutGroup {
public:
    int passes = 0;
    void SetLayout(int axis) override {
        // Only the vertical axis is counted, so a rebuild that places both axes counts once.
        if (axis == 1) ++passes;
        VerticalLayoutGroup::SetLayout(axis);
    }
};
}  // namespace

// Each kind of change a layout depends on rebuilds it once, at the frame's
// end; changes it does not depend on, and idle frames, do not.
TEST_F(UiFixture, LayoutRebuildsAfterEachKindOfChangeAndNotOtherwise) {
    RectTransform* column = Box("Column", canvas->transform(), {0, 0}, {200, 600});
    auto* group = column->gameObject()->AddComponent<CountingColumn>();
    group->SetChildControlHeight(true);
    group->SetChildForceExpandHeight(false);
    RectTransform* a = Box("A", column, {0, 0}, {100, 30});
    auto* element = a->gameObject()->AddComponent<LayoutElement>();
    RectTransform* label = Box("Label", column, {0, 0}, {100, 30});
    // Without the Image the label's height comes from its text alone, which the final check of 40
    // relies on.
    Object::DestroyImmediate(label->gameObject()->GetComponent<Image>());
    auto* words = label->gameObject()->AddComponent<Text>();
    words->SetText("一");
    RectTransform* c = Box("C", column, {0, 0}, {100, 30});
    auto* image = c->gameObject()->GetComponent<Image>();
    RectTransform* nested = Box("Nested", c, {0, 0}, {10, 10});
    Frame();
    // Set by the case that adds a child and used by the two after it, so those three must keep
    // their order.
    GameObject* extra = nullptr;

    struct Case {
        const char* what;
        std::function<void()> change;
        int passes;
    };
    const Case cases[] = {
        {"an idle frame", [] {}, 0},
        {"a child's size", [&] { c->SetSizeDelta({100, 40}); }, 1},
        {"a text", [&] { words->SetText("一\n二"); }, 1},
        {"the same text again", [&] { words->SetText("一\n二"); }, 0},
        {"a font size", [&] { words->SetFontSize(20); }, 1},
        {"a text switched off", [&] { words->SetEnabled(false); }, 1},
        {"a text switched on", [&] { words->SetEnabled(true); }, 1},
        {"a sprite", [&] { image->SetSprite("ui/icon"); }, 1},
        {"a child hidden", [&] { c->gameObject()->SetActive(false); }, 1},
        {"a child shown", [&] { c->gameObject()->SetActive(true); }, 1},
        {"a child added", [&] { extra = Box("Extra", column, {0, 0}, {100, 30})->gameObject(); }, 1},
        {"children reordered", [&] { extra->transform()->SetAsFirstSibling(); }, 1},
        {"a child destroyed", [&] { Object::Destroy(extra); }, 1},
        {"a layout element", [&] { element->SetMinHeight(50); }, 1},
        {"a layout element switched off", [&] { element->SetEnabled(false); }, 1},
        {"the group's spacing", [&] { group->SetSpacing(4); }, 1},
        {"the group's own size", [&] { column->SetSizeDelta({220, 600}); }, 1},
        {"the group moved", [&] { column->SetAnchoredPosition({30, 0}); }, 0},
        {"a colour", [&] { words->SetColor(Color::red()); }, 0},
        {"a grandchild's size", [&] { nested->SetSizeDelta({20, 20}); }, 0},
    };
    for (const auto& k : cases) {
        // Reset before the change, so a rebuild run straight away would count too, as would a
        // needless second one. The second frame is there for the destroyed child, which goes at a
        // frame's end and is laid out in the next.
        group->passes = 0;
        k.change();
        Frame(2);
        EXPECT_EQ(group->passes, k.passes) << k.what;
    }
    // The rebuild placed the children from the new sizes: nothing sizes A any
    // more, and the label is two lines of 20.
    EXPECT_FLOAT_EQ(a->rect().height, 0);
    EXPECT_FLOAT_EQ(label->rect().height, 40);
    // A is 0 high, then come a gap of 4, the label's 40 and another gap of 4. Extra has been
    // destroyed and takes no place.
    EXPECT_FLOAT_EQ(Inset(c).y, 0 + 4 + 40 + 4);
}

// Reversed arrangement places the last child first, and both ways survive
// repeated passes over the same children.
TEST_F(UiFixture, ReversedColumnPlacesTheLastChildFirst) {
    RectTransform* column = Box("Column", canvas->transform(), {0, 0}, {100, 300});
    auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    auto cells = Children(column, 3, {100, 50});
    for (bool reverse : {true, false, true}) {
        group->SetReverseArrangement(reverse);
        Frame();
        for (int i = 0; i < 3; ++i) {
            // Reversed, cell 0 goes to place 2, 100 down, and cell 2 to the top. Switching back
            // and forth shows that a pass starts from the sibling order and not from the order the
            // last pass left.
            const int place = reverse ? 2 - i : i;
            EXPECT_FLOAT_EQ(Inset(cells[static_cast<size_t>(i)]).y, 50.0f * static_cast<float>(place)) << reverse << i;
        }
    }
}

// A rebuild reads each rectangle's layout components as they are in that
// frame: components added, destroyed at once or at the frame's end, and put
// in another's place since the last rebuild all count.
TEST_F(UiFixture, LayoutSeesComponentsThatCameOrWentSinceTheLastRebuild) {
    RectTransform* column = Box("Column", canvas->transform(), {0, 0}, {200, 600});
    auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetChildControlHeight(true);
    group->SetChildForceExpandHeight(false);
    RectTransform* label = Box("Label", column, {0, 0}, {100, 30});
    Object::DestroyImmediate(label->gameObject()->GetComponent<Image>());
    label->gameObject()->AddComponent<Text>()->SetText("一");  // 14 high
    RectTransform* below = Box("Below", column, {0, 0}, {100, 30});
    Frame();
    ASSERT_FLOAT_EQ(label->rect().height, 14);
    GameObject* go = label->gameObject();

    struct Case {
        const char* what;
        std::function<void()> change;
        float height;
    };
    // A line of text is 14 high, so two give 28 and three give 42. The element's minimum of 50
    // outweighs the text's 14, and so does its preferred 33; with neither component the label
    // falls to 0. A case may destroy what an earlier one added, so the order matters.
    const Case cases[] = {
        {"a layout element added", [&] { go->AddComponent<LayoutElement>()->SetMinHeight(50); }, 50},
        {"the layout element destroyed at once", [&] { Object::DestroyImmediate(go->GetComponent<LayoutElement>()); }, 14},
        {"a second element added", [&] { go->AddComponent<LayoutElement>()->SetPreferredHeight(33); }, 33},
        {"the element destroyed at the frame's end", [&] { Object::Destroy(go->GetComponent<LayoutElement>()); }, 14},
        {"the text destroyed at the frame's end", [&] { Object::Destroy(go->GetComponent<Text>()); }, 0},
        {"a new text of three lines",
         [&] { go->AddComponent<Text>()->SetText("一\n二\n三"); }, 42},
        {"that text replaced in one frame",
         [&] {
             // Destroy waits for the frame's end, so the old and the new text are on the object
             // together at first. After the two frames only the new one may count.
             Object::Destroy(go->GetComponent<Text>());
             go->AddComponent<Text>()->SetText("一\n二");
         },
         28},
    };
    for (const auto& k : cases) {
        k.change();
        Frame(2);  // a destroy at the frame's end lays out in the next
        EXPECT_FLOAT_EQ(label->rect().height, k.height) << k.what;
        // No spacing is set, so the next child starts right where the label ends.
        EXPECT_FLOAT_EQ(Inset(below).y, k.height) << k.what;
    }
}

// The placement step run on its own, outside a pass, places the children by
// their sizes of now, not those the last pass found.
TEST_F(UiFixture, APlacementStepOnItsOwnReadsTheChildrenAsTheyAre) {
    RectTransform* column = Box("Column", canvas->transform(), {0, 0}, {200, 600});
    auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    group->SetSpacing(10);
    auto cells = Children(column, 2, {200, 50});
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    ASSERT_EQ(Inset(cells[1]).y, 60);
    cells[0]->SetSizeDelta({200, 80});
    // No frame or rebuild has run since the size changed. The step must read 80 afresh to give 80
    // + 10 = 90; a height kept from the last pass would give 60 again.
    group->SetLayout(1);
    EXPECT_EQ(Inset(cells[1]).y, 90);
}
