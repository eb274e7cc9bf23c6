// The CPU side of the window: the UI walked into draw lists, and text laid out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/window/draw/RichText.h"
#include "app/window/draw/UiDrawer.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using namespace engine;
using app::window::DrawList;
using app::window::PackColor;

// The tests build a small UI, run a frame, have the drawer fill the list and then find their
// objects in it by vertex colour. That works only while each object under test has a colour of its
// own.
struct UiDrawerTest : uitest::UiFixture {
    app::window::TextEngine text;
    // Built from text, so text must stay declared above it: members are constructed in the order
    // of their declaration.
    app::window::UiDrawer drawer{text, nullptr};
    DrawList list;

    // The object must already have an Image; the result is not checked for null. The image is
    // returned so that a test can go on to set its fill.
    static Image* Colored(RectTransform* rt, const Color& c) {
        auto* img = rt->gameObject()->GetComponent<Image>();
        img->SetColor(c);
        return img;
    }
    // The commands that draw a quad of this vertex colour.
    std::vector<const app::window::DrawCommand*> CommandsOf(uint32_t rgba) const {
        std::vector<const app::window::DrawCommand*> out;
        for (const auto& cmd : list.commands())
            for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i)
                if (list.vertices()[list.indices()[i]].rgba == rgba) {
                    out.push_back(&cmd);
                    // A command is listed once however many of its vertices match, so a size of 1
                    // means one command and not one vertex.
                    break;
                }
        return out;
    }
    // Where the first vertex of this colour sits in the list (draw order).
    size_t FirstVertexOf(uint32_t rgba) const {
        for (size_t i = 0; i < list.vertices().size(); ++i)
            if (list.vertices()[i].rgba == rgba) return i;
        // Stands for "not drawn", and is larger than any real index.
        return SIZE_MAX;
    }
    glm::vec2 Extent(uint32_t rgba, glm::vec2& min) const {
        // Started inside out so that the first match sets both corners. Clipping is not taken into
        // account: these are the vertices as listed. With no match the size comes out negative.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const auto& v : list.vertices())
            if (v.rgba == rgba) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
            }
        min = lo;
        return hi - lo;
    }
};

TEST_F(UiDrawerTest, CanvasesDrawBySortingOrderThenHierarchyAndChildrenAfterParents) {
    Canvas* front = MakeCanvas("Front", 5);
    Colored(Box("Back", canvas->transform(), {0, 0}, {200, 200}), Color(1, 0, 0, 1));
    Colored(Box("Top", front->transform(), {0, 0}, {200, 200}), Color(0, 0, 1, 1));
    RectTransform* parent = Box("Parent", canvas->transform(), {300, 0}, {100, 100});
    Colored(parent, Color(0, 1, 0, 1));
    Colored(Box("Child", parent, {0, 0}, {50, 50}), Color(1, 1, 0, 1));
    Frame();
    drawer.Build(list, 0);
    const uint32_t red = PackColor({1, 0, 0, 1}), blue = PackColor({0, 0, 1, 1});
    const uint32_t green = PackColor({0, 1, 0, 1}), yellow = PackColor({1, 1, 0, 1});
    EXPECT_LT(FirstVertexOf(red), FirstVertexOf(green));
    EXPECT_LT(FirstVertexOf(green), FirstVertexOf(yellow));
    EXPECT_LT(FirstVertexOf(yellow), FirstVertexOf(blue));

    // 9 now beats the front canvas's 5, so the order turns round. No frame is run in between:
    // Build has to read the sorting order as it stands, and to replace the list's old contents.
    canvas->SetSortingOrder(9);
    drawer.Build(list, 0);
    EXPECT_LT(FirstVertexOf(blue), FirstVertexOf(red));

    // Hidden objects and disabled images draw nothing.
    parent->gameObject()->SetActive(false);
    // The front canvas's only child, the blue box. Here just the component is switched off, while
    // the green parent above goes inactive as an object and takes its yellow child with it.
    front->gameObject()->transform()->GetChild(0)->gameObject()->GetComponent<Image>()->SetEnabled(false);
    drawer.Build(list, 0);
    EXPECT_EQ(FirstVertexOf(green), SIZE_MAX);
    EXPECT_EQ(FirstVertexOf(yellow), SIZE_MAX);
    EXPECT_EQ(FirstVertexOf(blue), SIZE_MAX);
}

TEST_F(UiDrawerTest, MasksClipChildrenAndGroupsFadeThem) {
    RectTransform* masked = Box("Masked", canvas->transform(), {0, 0}, {100, 80});
    masked->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    Colored(masked, Color(1, 0, 0, 1));
    // Far larger than the 100 by 80 mask, so the clip checked below can only be the mask's
    // rectangle.
    Colored(Box("Inside", masked, {0, 0}, {400, 400}), Color(0, 1, 0, 1));
    RectTransform* faded = Box("Faded", canvas->transform(), {400, 0}, {100, 100});
    faded->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Colored(faded, Color(0, 0, 1, 1));
    Colored(Box("FadedChild", faded, {0, 0}, {50, 50}), Color(1, 1, 1, 0.5f));
    Frame();
    drawer.Build(list, 0);

    EXPECT_EQ(FirstVertexOf(PackColor({1, 0, 0, 1})), SIZE_MAX) << "the mask's own graphic is hidden";
    auto inside = CommandsOf(PackColor({0, 1, 0, 1}));
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_TRUE(inside[0]->clipped);
    // The boxes sit around the screen's centre at (960, 540), so the mask's corner is at (910,
    // 500).
    EXPECT_EQ(inside[0]->clip, Rect(960 - 50, 540 - 40, 100, 80));
    EXPECT_FALSE(CommandsOf(PackColor({0, 0, 1, 0.5f})).empty());
    // 0.5 of the group times 0.5 of the colour. The blue box carries the group itself and is faded
    // too, from 1 to 0.5.
    EXPECT_FALSE(CommandsOf(PackColor({1, 1, 1, 0.25f})).empty()) << "group alpha times the graphic's own";
}


// A scroll view without a mask still shows its rows through its viewport
// only: a named viewport, or the scroll view's own rectangle.
TEST_F(UiDrawerTest, ScrollViewsClipTheirContentToTheViewport) {
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "named viewport" : "the view's own rectangle");
        RectTransform* view = Box("Scroll", canvas->transform(), {0, 0}, {200, 100});
        auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
        // In the second pass the content hangs directly under the view and no viewport is set, so
        // the drawer has to fall back on the view's own rectangle.
        RectTransform* port = named ? Box("Viewport", view, {0, 0}, {160, 60}) : view;
        RectTransform* content = Box("Content", port, {0, 0}, {160, 600});
        Colored(content, Color(0, 1, 0, 1));
        scroll->SetContent(content);
        if (named) scroll->SetViewport(port);
        Frame();
        drawer.Build(list, 0);
        auto rows = CommandsOf(PackColor({0, 1, 0, 1}));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_TRUE(rows[0]->clipped);
        const glm::vec2 size = named ? glm::vec2(160, 60) : glm::vec2(200, 100);
        // The content is 600 high, so neither clip can be its own: the named viewport gives (880,
        // 510, 160, 60), the view (860, 490, 200, 100).
        EXPECT_EQ(rows[0]->clip, Rect(960 - size.x / 2, 540 - size.y / 2, size.x, size.y));
        // Both passes use the same green, so rows left from the first would be found again in the
        // second.
        Object::DestroyImmediate(view->gameObject());
    }
}
TEST_F(UiDrawerTest, FilledImagesCoverTheirAmount) {
    Image* h = Colored(Box("Bar", canvas->transform(), {0, 0}, {200, 20}), Color(1, 0, 0, 1));
    h->SetType(ImageType::Filled);
    h->SetFillMethod(FillMethod::Horizontal);
    h->SetFillOrigin(0);
    h->SetFillAmount(0.25f);
    Image* radial = Colored(Box("Dial", canvas->transform(), {300, 0}, {100, 100}), Color(0, 1, 0, 1));
    radial->SetType(ImageType::Filled);
    radial->SetFillMethod(FillMethod::Radial360);
    radial->SetFillOrigin(2);  // from the top
    radial->SetFillAmount(0.5f);
    Frame();
    drawer.Build(list, 0);
    glm::vec2 min;
    glm::vec2 size = Extent(PackColor({1, 0, 0, 1}), min);
    EXPECT_FLOAT_EQ(size.x, 50);
    // The bar spans 860 to 1060. Origin 0 fills from the left, so a quarter covers 860 to 910.
    EXPECT_FLOAT_EQ(min.x, 960 - 100);
    // Clockwise half from the top: the right half of the dial.
    size = Extent(PackColor({0, 1, 0, 1}), min);
    // The dial's centre is at 960 + 300. Its right half runs from there to 1310 at the full height
    // of 100.
    EXPECT_NEAR(min.x, 1260, 0.01);
    EXPECT_NEAR(size.x, 50, 0.01);
    EXPECT_NEAR(size.y, 100, 0.01);
}

TEST_F(UiDrawerTest, ToggleCheckmarksShowWhileOnAndFocusedFieldsBlinkACaret) {
    RectTransform* box = Box("Toggle", canvas->transform(), {0, 0}, {40, 40});
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    toggle->SetGraphic(Colored(Box("Check", box, {0, 0}, {20, 20}), Color(0, 1, 0, 1)));
    RectTransform* fieldBox = Box("Field", canvas->transform(), {0, 200}, {300, 40});
    auto* field = fieldBox->gameObject()->AddComponent<InputField>();
    GameObject* labelGo = GameObject::Create("Label");
    labelGo->AddComponent<RectTransform>()->SetParent(fieldBox, false);
    auto* label = labelGo->AddComponent<Text>();
    // The label has no text, so vertices of this colour can only come from the caret, which takes
    // the label's colour.
    label->SetColor(Color(1, 0, 1, 1));
    field->SetTextComponent(label);
    Frame();
    const uint32_t green = PackColor({0, 1, 0, 1}), caret = PackColor({1, 0, 1, 1});
    // The second argument is the time in seconds that the caret blinks by: at 0.2 it is in its lit
    // half, at 0.7 in its dark one.
    drawer.Build(list, 0.2f);
    EXPECT_EQ(FirstVertexOf(green), SIZE_MAX);
    EXPECT_EQ(FirstVertexOf(caret), SIZE_MAX) << "no caret before the field has the focus";
    toggle->SetIsOn(true);
    field->ActivateInputField();
    drawer.Build(list, 0.2f);
    EXPECT_NE(FirstVertexOf(green), SIZE_MAX);
    EXPECT_NE(FirstVertexOf(caret), SIZE_MAX);
    drawer.Build(list, 0.7f);
    EXPECT_EQ(FirstVertexOf(caret), SIZE_MAX) << "the caret's dark half-second";
}

TEST_F(UiDrawerTest, WorldCanvasesAreSeenThroughTheirCameraUnderTheOverlay) {
    GameObject* camGo = GameObject::Create("Main Camera");
    // Neither the canvas nor the drawer is handed this camera, so the tag is what marks it as the
    // one to look through.
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    Canvas* world = MakeCanvas("Header", 0);
    world->SetRenderMode(RenderMode::WorldSpace);
    world->rectTransform()->SetSizeDelta({2, 1});
    // A 2 by 1 canvas centred here covers (0, 0) to (2, 1) at depth 10, the two corners projected
    // below for comparison.
    world->transform()->SetPosition({1, 0.5f, 10});
    Colored(Box("Bar", world->transform(), {0, 0}, {2, 1}), Color(1, 0, 0, 1));
    Colored(Box("Hud", canvas->transform(), {0, 0}, {100, 100}), Color(0, 0, 1, 1));
    Frame();
    drawer.Build(list, 0);
    const uint32_t red = PackColor({1, 0, 0, 1});
    ASSERT_NE(FirstVertexOf(red), SIZE_MAX);
    EXPECT_LT(FirstVertexOf(red), FirstVertexOf(PackColor({0, 0, 1, 1})));
    glm::vec2 min;
    const glm::vec2 size = Extent(red, min);
    const glm::vec3 lo = cam->WorldToScreenPoint({0, 0, 10}), hi = cam->WorldToScreenPoint({2, 1, 10});
    EXPECT_NEAR(min.x, lo.x, 0.5f);
    EXPECT_NEAR(min.y, lo.y, 0.5f);
    EXPECT_NEAR(size.x, hi.x - lo.x, 0.5f);
    EXPECT_NEAR(size.y, hi.y - lo.y, 0.5f);

    // Behind the camera it is not drawn at all.
    world->transform()->SetPosition({1, 0.5f, -10});
    drawer.Build(list, 0);
    EXPECT_EQ(FirstVertexOf(red), SIZE_MAX);
}

TEST(RichTextTest, TagsMakeRunsAndLooseAnglesStay) {
    // Five runs are expected: the bold character, the red one, the larger one inside the same
    // colour, the plain text and the sprite. The angle in "a < b" opens no tag, so it stays as
    // text.
    auto runs = app::window::ParseRichText("<b>粗</b><color=#FF000080>红<size=40>大</size></color> a < b<sprite=\"goods\" name=\"jingshi\">",
                                           {1, 1, 1, 1}, 20, false, false, true);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_EQ(runs[1].text, "红");
    // The last two hex digits are the alpha: 80 is 128 of 255.
    EXPECT_EQ(runs[1].color, glm::vec4(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(runs[2].size, 40);
    EXPECT_EQ(runs[3].text, " a < b");
    // Back to the base white once the colour tag is closed.
    EXPECT_EQ(runs[3].color, glm::vec4(1));
    EXPECT_EQ(runs[4].sprite, "goods/jingshi");
    // Each digit of the short form is doubled and the alpha is full. Five digits fit no form and
    // give no colour.
    EXPECT_EQ(app::window::ParseColor("#abc"), glm::vec4(0xaa, 0xbb, 0xcc, 255) / 255.0f);
    EXPECT_FALSE(app::window::ParseColor("#12345"));
}

app::window::TextRequest Request(const std::string& text, float size, TextAnchor alignment, glm::vec2 rect) {
    app::window::TextRequest req;
    req.text = text;
    req.fontSize = size;
    req.alignment = alignment;
    req.rectSize = rect;
    return req;
}

TEST(TextEngineTest, LaysOutCjkAlignedAndWrapped) {
    app::window::TextEngine engine;
    std::string error;
    // The layout needs a real font, so a machine without the default one skips the test.
    if (!engine.LoadFont(app::window::TextEngine::DefaultFont(), error)) GTEST_SKIP() << error;
    const auto centred = engine.Layout(Request("登录", 30, TextAnchor::MiddleCenter, {300, 100}));
    ASSERT_EQ(centred.glyphs.size(), 2u);
    const float mid = (centred.glyphs.front().min.x + centred.glyphs.back().max.x) / 2;
    // The middle of the 300 wide rectangle. The slack is for the bare space beside the glyphs'
    // ink.
    EXPECT_NEAR(mid, 150, 4);
    for (const auto& g : centred.glyphs) {
        EXPECT_GT(g.min.y, 20);
        EXPECT_LT(g.max.y, 80);
        EXPECT_LT(g.uvMin.x, g.uvMax.x);
    }

    // Six ideographs of 20 in a width of 50: two a line, the lines going down.
    const auto wrapped = engine.Layout(Request("一二三四五六", 20, TextAnchor::UpperLeft, {50, 200}));
    ASSERT_EQ(wrapped.glyphs.size(), 6u);
    for (const auto& g : wrapped.glyphs) EXPECT_LE(g.max.x, 50.5f);
    for (size_t i = 0; i + 2 < 6; ++i) {
        // With two a line, glyph i + 2 stands right below glyph i: the same x, and a smaller y
        // since y runs upwards.
        EXPECT_NEAR(wrapped.glyphs[i].min.x, wrapped.glyphs[i + 2].min.x, 4) << i;
        EXPECT_LT(wrapped.glyphs[i + 2].max.y, wrapped.glyphs[i].max.y - 10) << i;
    }

    // Latin words wrap at their spaces, not inside a word.
    const auto words = engine.Layout(Request("station window", 20, TextAnchor::UpperLeft, {110, 200}));
    // Seven letters and six: the space gives no glyph, so index 6 is the last letter of "station"
    // and 7 the first of "window".
    ASSERT_EQ(words.glyphs.size(), 13u);
    EXPECT_NEAR(words.glyphs[6].min.y, words.glyphs[0].min.y, 2) << "\"station\" on one line";
    EXPECT_LT(words.glyphs[7].min.y, words.glyphs[0].min.y - 15) << "\"window\" on the next";
    EXPECT_LT(words.glyphs[7].min.x, 5);

    // A closing mark never begins a line nor an opening one ends it: the
    // character next to it goes along.
    struct Wrap {
        const char* text;
        float width;
        std::vector<std::u32string> lines;
    };
    // At size 20 a width of 80 holds four characters. The full stop would be the fifth and begin a
    // line, so the fourth character goes down with it. In the last case the opening bracket would
    // still fit as the third, but moves down to its text.
    const Wrap marks[] = {
        {"一二三四。", 80, {U"一二三", U"四。"}},
        {"一二三，四", 60, {U"一二", U"三，四"}},
        {"一二（三四", 60, {U"一二", U"（三四"}},
    };
    for (const Wrap& c : marks) {
        std::vector<std::u32string> lines;
        for (const auto& g : engine.Layout(Request(c.text, 20, TextAnchor::UpperLeft, {c.width, 200})).glyphs) {
            // Lines are rebuilt from each glyph's own line number, so the comparison shows where
            // the layout broke the text and not just how many lines it made.
            if (g.line >= static_cast<int32_t>(lines.size())) lines.resize(g.line + 1);
            lines[g.line] += static_cast<char32_t>(g.character);
        }
        EXPECT_EQ(lines, c.lines) << c.text;
    }

    // A huge label is drawn from glyphs of a capped size, scaled up: the
    // atlas page keeps what it holds.
    const uint64_t generation = engine.atlas().generation();
    const auto huge = engine.Layout(Request("大", 3000, TextAnchor::LowerLeft, {4000, 4000}));
    ASSERT_EQ(huge.glyphs.size(), 1u);
    // The cap applies to the glyph in the atlas, not to the quad, which must still come out near
    // the size asked for.
    EXPECT_GT(huge.glyphs[0].max.y - huge.glyphs[0].min.y, 2000);
    EXPECT_EQ(engine.atlas().generation(), generation);
}

}  // namespace
